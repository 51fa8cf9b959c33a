#pragma once
// The opening's road as plain functions: what `user_step` asks for at the start of a
// login, which pending step a value names, where a campaign position leads, and the fake
// progress. OpeningMgr runs them; tests run them as tables.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::opening {

// The server variable that holds the opening's progress.
inline constexpr std::string_view kUserStep = "user_step";
// Below this value an account is new: the notice screen is due and the value is raised.
inline constexpr std::uint32_t kFirstStep = 2;
// The first copy: a campaign at or below it starts the first fight at once.
inline constexpr std::uint32_t kFirstCopy = 1011;
// A campaign at or past this copy lands in the main city, below it on the campaign map.
inline constexpr std::uint32_t kMainCityCopy = 3000;
// The start-up milestone of entering the opening scene.
inline constexpr int kDeviceStepOpening = 19;

enum class StepKind { Continue, FirstEntry };

// One row of the step table `OpeningMgr.data`, keyed by the value of `user_step`.
struct OpeningStep {
  std::uint32_t key = 0;
  StepKind kind = StepKind::Continue;
  int deviceStep = 0;  // the milestone reported when the step runs
};

// The pending step for a value of `user_step`, none when the opening is done (4 and
// above) or the value names no step.
std::optional<OpeningStep> stepFor(std::uint32_t userStep);

// What a login's start does with the stored value: a new account sees the notice and
// gets the value raised to kFirstStep first.
struct StartOfLogin {
  bool needShowB = false;
  std::optional<std::uint32_t> raiseTo;
};
StartOfLogin startOfLogin(std::uint32_t userStep);

// Where the campaign position (`CopyData.getMaxCopyId`) leads once it is known.
enum class Road {
  Wait,         // 0: no copy open and none passed yet; poll again next frame
  FirstFight,   // up to the first copy: the copy's fight at once
  CampaignMap,  // below kMainCityCopy: the campaign map above the main city
  MainCity,
};
Road roadFor(std::uint32_t maxCopyId);

// The fake progress: rises by 0.2 per tick while below 95, then holds.
inline constexpr double kFakeStep = 0.2;
inline constexpr double kFakeCeiling = 95;
inline constexpr double kFakeInterval = 0.2;
double nextFakePercent(double percent);

// The design tables preloaded one per frame, in this order.
inline constexpr std::array<std::string_view, 6> kPreloadTables = {"Monster", "SoldierEquip", "Odd",
                                                                   "Skill",   "Item",         "TotemAttr"};

// How long the opening may wait for the line-up or the first fight's copy steps before it
// gives up (setting "opening_overtime", seconds). A missing, non-number or non-positive
// setting takes the default.
inline constexpr double kOverTimeDefault = 30;
double settingSeconds(std::optional<double> setting, double fallback);

}  // namespace game::opening
