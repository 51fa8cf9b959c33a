/*
 * Plain decisions on numbers, with no state kept between calls; a value outside the known cases
 * gets a default instead of an error.
 */
#include "game/opening/OpeningRules.h"

namespace game::opening {

std::optional<OpeningStep> stepFor(std::uint32_t userStep) {
  switch (userStep) {
    case 2:
      return OpeningStep{2, StepKind::Continue, 22};
    case 3:
      return OpeningStep{3, StepKind::FirstEntry, 23};
    default:
      return std::nullopt;
  }
}

StartOfLogin startOfLogin(std::uint32_t userStep) {
  // For example, 1 gives the notice and a raise to 2, while 2 gives neither.
  if (userStep >= kFirstStep) return {};
  return {true, kFirstStep};
}

Road roadFor(std::uint32_t maxCopyId) {
  if (maxCopyId == 0) return Road::Wait;
  if (maxCopyId <= kFirstCopy) return Road::FirstFight;
  if (maxCopyId < kMainCityCopy) return Road::CampaignMap;
  return Road::MainCity;
}

// Compares before adding, so 94.9 still rises to 95.1 and then holds.
double nextFakePercent(double percent) { return percent < kFakeCeiling ? percent + kFakeStep : percent; }

double settingSeconds(std::optional<double> setting, double fallback) {
  return setting && *setting > 0 ? *setting : fallback;
}

}  // namespace game::opening
