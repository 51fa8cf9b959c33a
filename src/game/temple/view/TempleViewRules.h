#pragma once
// The rules of the temple window and its rune screens as plain functions: which tab may
// be chosen, when the score rise animates, how a hole box and a row pip look, which cost
// opens a hole, the same-attribute check of a type's holes, the grids' sizes, the page
// turns, taps, the upgrade page's feeding checks, the scroll memory and the suit rows
// listed. The windows call them; the tests drive them without a screen.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trans/gen/Records.h"

namespace game::temple_view {

// --- window and tabs ------------------------------------------------------------------
inline constexpr const char* kRuneClosed = "神符功能";
inline constexpr const char* kRuneClosedEnd = "级开放!";
// The floating text of a rune tab chosen too early, or none when the tab may be chosen.
std::optional<std::string> runeTabRefusal(std::uint32_t teamLevel, std::uint32_t openLevel);

// The score rise check: a window never animates the first rise it sees.
struct ScoreCheck {
  bool animate = false;  // play the effect and the floating text
  bool record = false;   // store the total as the recorded score (and clear isFirst)
  std::int64_t gain = 0;
};
ScoreCheck scoreCheck(std::int64_t total, std::int64_t recorded, bool isFirst);

// --- holes ------------------------------------------------------------------------------
enum class Overlay { None, Selected, Add, LockOpenable, LockFar };
struct HoleLook {
  std::string background;  // a file of the temple folder
  Overlay overlay = Overlay::None;
  bool icon = false;
};
// Hole k (1 to 8) of a type with `open` open holes; `quality` of the rune in it, if any.
HoleLook holeLook(std::uint32_t k, std::uint32_t open, std::optional<int> quality, bool reachable,
                  bool selected);
// The pip frame of hole k in a type row.
std::string pipFrame(std::uint32_t k, std::uint32_t open, std::optional<int> quality);

// Which cost the open-hole prompt's confirmation pays: 1 the item, 0 the coins, none when
// neither is affordable. The item goes whenever there is enough of it.
std::optional<int> openHolePay(bool itemEnough, bool coinEnough);

// The rune in a hole (0-based index) among a type's embedded runes.
const trans::STempleGlyph* runeInHole(const std::vector<trans::STempleGlyph>& embedded, std::uint32_t index);

// The main attribute of a rune: the effect of the first pair of its level row.
std::optional<double> mainAttrOf(const trans::STempleGlyph& rune);
// The same-attribute check over one type's embedded runes: the 0-based hole of the first
// rune, outside the given hole, whose main attribute is the picked rune's; -1 for none.
int sameAttrHole(const std::vector<trans::STempleGlyph>& embedded, const trans::STempleGlyph& picked,
                 int holeIndex);

// --- grids and pages --------------------------------------------------------------------
// Lines of a grid of `columns` for n runes, never fewer than `minLines`.
std::size_t gridLines(std::size_t n, std::size_t columns, std::size_t minLines);
// A page position 1 to 4 stepped by one, wrapping.
int stepPage(int page, int delta);
// A touch counts as a tap within 10 points along both axes.
bool isTap(double dx, double dy);

// --- upgrade page -----------------------------------------------------------------------
enum class Feed { NoMain, Eaten, Locked, AtCap, AskHigher, Feed };
struct FeedInput {
  bool hasMain = false;
  bool foodEaten = false;
  bool foodLocked = false;
  std::uint32_t mainLevel = 0;
  std::uint32_t cap = 0;
  int mainQuality = 0;
  int foodQuality = 0;
};
// The checks of a tap on a bag rune, in order.
Feed feedCheck(const FeedInput& in);
enum class OneKey { NoMain, Nothing, AtCap, Send };
OneKey oneKeyCheck(bool hasMain, bool anyCandidate, std::uint32_t mainLevel, std::uint32_t cap);
// The experience bar of the main rune: exp over the next level's, 0 without a next level.
double expPercent(double exp, std::optional<double> nextExp);
// The three pieces of a one-key quality label.
struct QualityLabel {
  std::string head, name, tail;
};
QualityLabel qualityLabel(int quality);

// --- scroll memory ----------------------------------------------------------------------
// The grid's remembered position: s = -innerY / (grid height - view height) * 100; a
// negative s is kept as 0, 0 clears the memory.
std::optional<double> upgradeScrollMemory(double innerY, double gridHeight, double viewHeight);

// --- suits ------------------------------------------------------------------------------
// Which of a suit kind's rows (their ids or thresholds, ascending) are listed: the rows
// after the fifth once `beyondFifth`, else the first five.
std::vector<std::size_t> listedSuitRows(std::size_t rows, bool beyondFifth);
// A suit percentage: the bonus over 100 in its shortest form.
std::string percentText(double val);

}  // namespace game::temple_view
