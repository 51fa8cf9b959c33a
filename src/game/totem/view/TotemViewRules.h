#pragma once
// The totem windows' own rules as plain functions: list pages and swipes, the bars and
// their markers, the bless feedback, the star flights and the typing of the reveal. What
// the totems themselves allow is TotemData's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "trans/gen/Records.h"

namespace game::totem_view {

inline constexpr int kPerPage = 4;
inline constexpr double kSwipe = 30;  // points a swipe must pass to turn a page
inline constexpr int kModelLook = 4;  // the window and the tip show at most the four-star look

inline constexpr engine::Color3B kMet{114, 255, 0};
inline constexpr engine::Color3B kUnmet{84, 0, 0};

// Pages for n rows, and the page (from 1) of the row at position k (from 1).
int pageCount(std::size_t rows);
int pageOf(std::size_t position);

// The page a swipe ends on (dy positive when the finger moved up): right or up goes back,
// left or down goes on; 30 points or less, or a step past either end, stays.
int swipeTurn(double dx, double dy, int page, int pages);

// The end of a bar's fill: its centre plus (percent - 50) / 100 of its width.
double fillEnd(double centreX, double width, double percent);

// The bless panel's total: the three levels over 5 x stars x 3; 0 for 0 stars.
std::uint32_t blessTotal(const trans::STotem& t);
std::uint32_t blessTotalMax(std::uint32_t stars);
double blessTotalPercent(const trans::STotem& t);

// The charge bar: held over needed, at most 100; a need of 0 is covered in full.
double chargePercent(std::int64_t held, std::int64_t need);

// The attribute a bless changed: row (1 wake, 2 formation, 3 speed) and its new level.
struct BlessChange {
  int row;
  std::uint32_t level;
};
std::optional<BlessChange> blessChangeOf(const trans::STotem& before, const trans::STotem& after);
// The attribute type of a row, none outside 1 to 3.
std::optional<int> typeByIndex(int row);
// The bar effect a bless plays from the old bar's percent.
const char* blessBarEffect(double percent);

// The condition line of the activation panel: the text before, the coloured amount, the
// closing bracket, and whether it is met.
struct CondLine {
  std::string head, amount, tail;
  bool met = false;
};
CondLine condLine(const std::string& desc, std::int64_t reached, double needed);

// One step of the star-up flight: stars first..last fly in from `from` points to the
// right in `time` seconds, each with the sparkle when `sparkle`.
struct StarFlight {
  int first, last;
  double from, time;
  bool sparkle;
};
std::vector<StarFlight> starFlights(int stars);

// The growing prefixes the reveal types, one whole character more at each step.
std::vector<std::string> typingPrefixes(std::string_view text);

}  // namespace game::totem_view
