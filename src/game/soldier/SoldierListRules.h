#pragma once
// The arithmetic and choices of the hero roster, its list and the hero tip popup, as plain
// functions over counts, records and rows, so the windows only draw what these answer.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Records.h"

namespace game::soldier_rules {

// --- roster tabs -------------------------------------------------------------------------

struct RosterTab {
  int index;               // 1 to 5, top to bottom
  std::uint32_t equipType; // 0 = all
  const char* title;       // sprite frames without ".png"
  const char* selectedTitle;
  const char* icon;
};
inline constexpr std::array<RosterTab, 5> kRosterTabs{{
    {1, 0, "soldiern_mainbtn_a1", "soldiern_mainbtn_a2", "soldiern_mainbtn_a"},
    {2, 4, "soldiern_mainbtn_b1", "soldiern_mainbtn_b2", "soldiern_mainbtn_b"},
    {3, 3, "soldiern_mainbtn_c1", "soldiern_mainbtn_c2", "soldiern_mainbtn_c"},
    {4, 2, "soldiern_mainbtn_d1", "soldiern_mainbtn_d2", "soldiern_mainbtn_d"},
    {5, 1, "soldiern_mainbtn_e1", "soldiern_mainbtn_e2", "soldiern_mainbtn_e"},
}};

// Tab index to armour type (0 for an index out of range, i.e. all).
std::uint32_t getEquipType(int index);
// Armour type to tab index (1 for all and for unknown types).
int getIndex(std::uint32_t equipType);

// What lights a tab, per armour type 1 to 4.
struct TypeAttention {
  std::set<std::uint32_t> recruit, level, star;  // armour types with such a hero
  std::array<bool, 5> stepUp{};                  // by armour type (index 0 unused)
  std::array<bool, 5> bookDress{};
};
// Red points by tab index 1 to 5 (index 0 unused): a type's tab when something of the
// type needs attention, tab 1 when any type does.
std::array<bool, 6> tabRedPoints(const TypeAttention& a);

// --- the list's grid ---------------------------------------------------------------------

inline constexpr double kColumnPitch = 360;
inline constexpr double kRowHeight = 141;
inline constexpr double kSplitHeight = 46;

struct ListGrid {
  double height = 0;  // content height H
  double raise = 0;   // b: how far short content is lifted to sit at the top
  std::vector<engine::Vec2> owned, notOwned;  // lower-left corners, list order
  std::optional<double> splitOffY;            // the section bar's lower edge; none without owned
};
ListGrid layoutGrid(std::size_t owned, std::size_t notOwned, double viewHeight);

// Vertical percentage (0 = top) that brings a cell whose lower edge is y into view.
double scrollPercentFor(double y, double contentHeight, double viewHeight);

// Whether the header is the mode bar (else the not-recruited bar): `visibleTop` is the
// top edge of the visible area, measured upward from the content's bottom.
bool headerIsModeBar(bool anyOwned, double visibleTop, std::optional<double> splitOffY);

// --- hold to repeat ----------------------------------------------------------------------

// One counter per press: a tick adds one; at or above the threshold (or once the threshold
// has fallen below 0) it fires, restarts at 1 and the threshold drops by one.
class HoldRepeat {
 public:
  explicit HoldRepeat(int threshold = 18) : threshold_(threshold) {}
  bool tick();
  int count() const { return count_; }
  int threshold() const { return threshold_; }

 private:
  int count_ = 0;
  int threshold_;
};

// --- owned cells -------------------------------------------------------------------------

struct LevelLook {
  std::string label;  // sprite frame of `lvLabel`
  bool blinks = false;
  bool enLevelUpMarker = false;
};
LevelLook levelLook(std::uint32_t level, std::uint32_t cap, bool normalMode);

// The book slot mark of a hero without a worn book; none when the book is neither held
// nor mergeable.
std::optional<std::string> bookSlotMark(bool held, bool mergeable, bool levelEnough);

// Star i (1 to 6) of a cell's arc: x offset from the portrait's centre and y lift.
engine::Vec2 starArcPosition(int i, int stars);

// --- recruiting --------------------------------------------------------------------------

enum class RecruitStep { OpenDetail, AskMoney, Send };
RecruitStep recruitStep(std::int64_t stonesHeld, std::uint32_t stonesNeed, bool moneyCost);

// The stone bar: held over need in percent, full when nothing is needed.
double stonePercent(std::int64_t held, std::uint32_t need);

// --- the hero tip popup ------------------------------------------------------------------

struct TipSkillRow {
  std::uint32_t skillId = 0;   // 0: no skill in this slot
  bool passive = false;
  const char* label = "";      // `desc`
  int typeIcon = 0;
  bool open = true;
  std::string lockText;        // the step that opens it
  engine::Color3B lockColour{255, 255, 255};
};
// The six rows: the active skills as skills[1], skills[3], skills[2], then three passives.
std::array<TipSkillRow, 6> tipSkillRows(const server::SoldierRecord& row, const trans::SUserSoldier& hero,
                                        const server::SoldierQualityRecord& quality);

inline constexpr int kTipSkillRows = 6;
inline constexpr double kTipSkillRowHeight = 95;
inline constexpr double kTipSkillViewHeight = 335;
// S: the offset at the bottom of the skill page (negative).
inline constexpr double kTipSkillScrollSpan = -(kTipSkillRowHeight * kTipSkillRows - kTipSkillViewHeight + 10);
int tipScrollPercent(double offsetY);
double tipScrollOffset(int percent);

struct TipAttrRow {
  const char* key;
  std::string label;  // with "："
  std::int64_t value;
};
std::array<TipAttrRow, 14> tipAttrRows(const trans::SFightExtAble& able);

}  // namespace game::soldier_rules
