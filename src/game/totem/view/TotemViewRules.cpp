/*
 * Turns totem records, row counts and finger movement into the numbers, effect names and text
 * pieces that the totem windows draw. The functions work from their arguments and fixed constants
 * and keep no state, so they can be called in any order. Levels are summed in a wide type and
 * capped before they become a percentage, and the percentages are held within 0 to 100.
 */
#include "game/totem/view/TotemViewRules.h"

#include <algorithm>
#include <cmath>

#include "core/Value.h"
#include "utils/StringTools.h"
#include "game/totem/TotemData.h"
#include "trans/gen/Constants.h"

namespace game::totem_view {

namespace c = trans::consts;

// Rounds up: 9 rows give (9 + 3) / 4 = 3 pages. No rows give 0 pages, while pageOf still answers 1
// for position 0.
int pageCount(std::size_t rows) { return static_cast<int>((rows + kPerPage - 1) / kPerPage); }

int pageOf(std::size_t position) { return position == 0 ? 1 : pageCount(position); }

int swipeTurn(double dx, double dy, int page, int pages) {
  int next = page;
  // The longer movement picks the axis; a tie counts as vertical.
  if (std::abs(dx) > std::abs(dy)) {
    if (std::abs(dx) > kSwipe) next = dx > 0 ? page - 1 : page + 1;
  } else if (std::abs(dy) > kSwipe) {
    next = dy > 0 ? page - 1 : page + 1;
  }
  return next < 1 || next > pages ? page : next;
}

double fillEnd(double centreX, double width, double percent) { return centreX + (percent - 50) / 100 * width; }

std::uint32_t blessTotal(const trans::STotem& t) {
  // Added in 64 bits, since three 32-bit levels could wrap before the cap applies.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(std::uint64_t{t.wake_lv} + t.formation_add_lv + t.speed_lv, 0xffffffffu));
}

std::uint32_t blessTotalMax(std::uint32_t stars) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(
      std::uint64_t{stars} * TotemData::levelPerStar * TotemData::ATTR_COUNT, 0xffffffffu));
}

double blessTotalPercent(const trans::STotem& t) {
  const std::uint32_t m = blessTotalMax(t.level);
  if (m == 0) return 0;
  return std::clamp(blessTotal(t) * 100.0 / m, 0.0, 100.0);
}

double chargePercent(std::int64_t held, std::int64_t need) {
  if (need <= 0) return 100;
  return std::clamp(static_cast<double>(held) * 100 / static_cast<double>(need), 0.0, 100.0);
}

std::optional<BlessChange> blessChangeOf(const trans::STotem& before, const trans::STotem& after) {
  // One change is reported even if several levels differ: wake wins over speed, and speed over
  // formation.
  if (before.wake_lv != after.wake_lv) return BlessChange{1, after.wake_lv};
  if (before.speed_lv != after.speed_lv) return BlessChange{3, after.speed_lv};
  if (before.formation_add_lv != after.formation_add_lv) return BlessChange{2, after.formation_add_lv};
  return std::nullopt;
}

std::optional<int> typeByIndex(int row) {
  switch (row) {
    case 1: return c::kTotemSkillTypeWake;
    case 2: return c::kTotemSkillTypeFormationAdd;
    case 3: return c::kTotemSkillTypeSpeed;
    default: return std::nullopt;
  }
}

const char* blessBarEffect(double percent) {
  if (percent <= 0) return "zgh-tx-01";
  if (percent >= 80) return "ygh-tx-01";
  return "zjgh-tx-01";
}

CondLine condLine(const std::string& desc, std::int64_t reached, double needed) {
  CondLine line;
  line.head = desc + "（";
  line.amount = std::to_string(reached) + "/" + core::numberText(needed);
  line.tail = "）";
  // Compares the raw numbers, not the printed ones.
  line.met = static_cast<double>(reached) >= needed;
  return line;
}

std::vector<StarFlight> starFlights(int stars) {
  std::vector<StarFlight> out;
  if (stars <= 0) return out;
  if (stars == 1) return {{1, 1, 100, 0.4, false}};
  if (stars == 2) return {{1, 1, 100, 0.4, false}, {2, 2, 100, 0.4, true}};
  // With 5 stars, 1 to 3 fly together from 50 points, then 4 and 5 follow singly from 100 with the
  // sparkle.
  out.push_back({1, stars - 2, 50, 0.2, false});
  out.push_back({stars - 1, stars - 1, 100, 0.4, true});
  out.push_back({stars, stars, 100, 0.4, true});
  return out;
}

std::vector<std::string> typingPrefixes(std::string_view text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t n = core::StringTools::charLength(static_cast<unsigned char>(text[at]));
    // A broken lead byte counts as one character of its own, so the typing ends.
    if (n == 0 || at + n > text.size()) n = 1;
    at += n;
    // Each entry repeats the text from its start: two three-byte characters give prefixes of 3 and
    // 6 bytes.
    out.emplace_back(text.substr(0, at));
  }
  return out;
}

}  // namespace game::totem_view
