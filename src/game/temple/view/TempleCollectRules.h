#pragma once
// The rules of the collection tab and its unseal page as plain functions: the lists'
// scroll memory, a group row's look, the star and unseal count lines, the bonus notes and
// columns, where the portraits and stars stand, a member's unseal look and progress, and
// the attribute summary's lines. The views call them; the tests drive them headless.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "server/StaticDataMgr.h"

namespace game::temple_view {

inline constexpr engine::Color3B kGreen{126, 255, 0};
inline constexpr engine::Color3B kRed{255, 0, 0};
inline constexpr engine::Color3B kDarkText{90, 48, 41};
inline constexpr engine::Color3B kLightText{244, 198, 170};
inline constexpr const char* kStarShort = "组合星级未达到";
inline constexpr const char* kOwnedLabel = "已获得";
inline constexpr const char* kHeroHint = "获得此英雄后可解封，战队将获得以下属性";
inline constexpr const char* kTotemHint = "获得此图腾后可解封，战队将获得以下属性";
inline constexpr const char* kGroupHint = "激活组合后战队可获得以下属性";
inline constexpr int kMaxStars = 6;
inline constexpr double kStarGap = 12;
inline constexpr std::size_t kRewardCells = 4;

// --- scroll memory ----------------------------------------------------------------------
// The scroll range of the group list (60 by row against 432) and of the member list (112
// by row against 352); 0 when the rows fit.
double groupListRange(std::size_t rows);
double actListRange(std::size_t rows);
// What a scroll stores: offset / range * 100, nothing when the range is 0.
std::optional<double> storedScroll(double offset, double range);
// The offset a reload sets back: stored / 100 * range.
double restoredOffset(double stored, double range);

// --- group list -------------------------------------------------------------------------
struct GroupRowLook {
  std::string background;  // a file of the temple folder
  bool selectMark = false;
  engine::Color3B text;
};
GroupRowLook groupRowLook(bool selected, bool active);

// --- lines ------------------------------------------------------------------------------
// A line of three texts with the middle one coloured.
struct ThreePart {
  std::string head, value, tail;
  engine::Color3B colour{};
  friend bool operator==(const ThreePart&, const ThreePart&) = default;
};
// The level-up line of an active group: empty at the top level (no next row).
ThreePart starLine(std::uint32_t sum, std::optional<double> nextStar);
// The unseal count line: n of m members unsealed.
ThreePart actLine(std::size_t n, std::size_t m);

// The note after a bonus of the group panel: the next level's bonus at the same position,
// or "(满级)" without a next level.
std::string nextNote(bool hasNextRow, std::optional<double> nextBonus);
// One column for at most two bonuses, else two.
int attrColumns(std::size_t pairs);

// --- placing ----------------------------------------------------------------------------
inline constexpr double kPortraitStep = 110;  // 80 wide, 30 apart
struct PortraitRow {
  double start = 0;
  bool arrows = false;
};
// More than four members start at the left edge with the arrows shown; fewer are centred.
PortraitRow portraitRow(std::size_t members);
// The x of each of the first n stars (at most six), 12 apart, centred on centreX.
std::vector<double> starXs(std::int64_t n, double centreX);

// --- member rows --------------------------------------------------------------------------
struct UnsealLook {
  bool button = false;   // act_btn shown
  bool enabled = false;  // and touchable, not greyed
  bool label = false;    // "已获得"
  bool stamp = false;    // the unsealed stamp
  bool progress = false;
  bool stars = false;
  bool grey = false;  // avatar and frame
  friend bool operator==(const UnsealLook&, const UnsealLook&) = default;
};
UnsealLook unsealLook(bool owned, bool unsealed);
// Only an owned member not yet unsealed is sent, and only while no unseal effect plays.
bool unsealSends(bool owned, bool unsealed, bool effectPlaying);

// The soul-stone bar of an unowned hero: min(1, held / needed) * 100 and "held/needed".
struct Progress {
  double percent = 0;
  std::string text;
  friend bool operator==(const Progress&, const Progress&) = default;
};
Progress soulProgress(std::int64_t held, double needed);
Progress totemProgress(double percent);

// The first four rewards of a group.
std::vector<server::Triple> shownRewards(const server::TripleList& rewards);

// --- attribute summary --------------------------------------------------------------------
inline constexpr double kSummaryLine = 25;
// The totals sorted by effect id, two to a line.
std::vector<std::vector<server::Pair>> summaryLines(server::PairList totals);

}  // namespace game::temple_view
