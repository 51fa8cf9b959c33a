#pragma once
// The arithmetic and choices of the hero detail window and its panels (attribute sheet,
// skill list, suit panel, level and star panel, page buttons) and of the growth result
// windows, as plain functions over records and rows, so the windows only draw them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"

namespace game::soldier_rules {

// --- attribute sheet ---------------------------------------------------------------------

// The owned hero's 14 keys, or the 11 a not-recruited hero's virtual block fills.
const std::vector<std::string_view>& sheetKeys(bool notRecruited);
// The stored field of a key (0 for an unknown key).
std::int64_t attrField(const trans::SFightExtAble& able, std::string_view key);
// The shown value: hit is stored over a base of 10000.
std::int64_t attrShown(const trans::SFightExtAble& able, std::string_view key);

struct SheetRow {
  std::string_view key;
  std::string label;  // with "："
  std::int64_t value = 0;
  std::string add;    // "+n" for the equipment's share, else empty
};
// With an equipment part the value leaves out its share, which `add` shows when above 0.
std::vector<SheetRow> sheetRows(const std::vector<std::string_view>& keys, const trans::SFightExtAble& able,
                                const trans::SFightExtAble* equip);

// --- skill list --------------------------------------------------------------------------

inline constexpr int kSkillCells = 6;
inline constexpr double kSkillCellHeight = 100;
inline constexpr double kSkillViewHeight = 375;
inline constexpr double kSkillScrollRange = -(kSkillCellHeight * kSkillCells - kSkillViewHeight + 10);

struct SkillCell {
  std::uint32_t skillId = 0;  // 0: nothing in this cell
  bool passive = false;
  std::uint32_t level = 1;
  const char* label = "";
  int typeIcon = 0;
  std::string unlockText;  // empty when open
  engine::Color3B unlockColour{255, 255, 255};
  bool open() const { return unlockText.empty(); }
};
// The six cells: skills[1], skills[3], skills[2], then three passives. Without a hero
// record every cell is open at level 1; without a quality row all passives are open.
std::array<SkillCell, kSkillCells> skillCells(const server::SoldierRecord& row, const trans::SUserSoldier* hero,
                                              const server::SoldierQualityRecord* quality);
int skillScrollPercent(double offsetY);
double skillScrollOffset(int percent);

// --- suit panel --------------------------------------------------------------------------

// Slot k (1 to 6): two per column, top then bottom, three columns.
engine::Vec2 suitSlotPosition(int slot);
// The suit level the slots show: the hero level's, or the team's own suit level of the
// armour type when that is known and not above it.
std::uint32_t suitLevel(std::uint32_t heroSuitLevel, std::optional<std::uint32_t> teamSuitLevel);
// The heading waits for the hero when the team is past level 20 and the hero is not.
bool suitNeedsHeroLevel(std::uint32_t teamLevel, std::uint32_t heroLevel);
inline constexpr std::uint32_t kSuitOpenLevel = 20;

// --- level and star panel ----------------------------------------------------------------

// The star bar: held over need in percent (full at no need or at the top star).
double starBarPercent(std::int64_t held, std::uint32_t need);
// The star-up question (money, the star reached).
std::string starUpAsk(std::int64_t money, std::uint32_t nextStar);

enum class LevelUpStep { Nothing, AtCap, Send };
LevelUpStep levelUpStep(std::uint32_t heroLevel, const server::SoldierLvRecord* lvRow,
                        const server::LevelRecord* teamRow);

// --- quality step panel -----------------------------------------------------------------

// The state picture number (1 to 4) of a book not worn, none when it is neither held nor
// can be made; and whether it earns the slot's red point.
std::optional<int> bookState(bool held, bool mergeable, bool levelEnough);
bool bookStatePoint(bool held, bool mergeable, bool levelEnough);

// --- the detail window -------------------------------------------------------------------

// The tab selected when the tab buttons are built: suit from hero level 20.
int defaultTab(std::uint32_t soldierLevel);
struct PageButtons {
  bool pre = false;   // `btnPre` shown (else its disabled look)
  bool next = false;
};
PageButtons pageButtons(int pageIndex, int dataLen);
inline constexpr std::uint32_t kTopQuality = 15;

// --- result windows ----------------------------------------------------------------------

// The typing steps of a text: one per byte, each cut back to its last whole character.
std::vector<std::string> typingSteps(std::string_view text);
// Ideographic spaces that cover a label of that width.
int coverSpaces(double labelWidth, double spaceWidth);
// The skill a quality step opens (before and after rows): the second active skill on the
// step to quality 2, else the passive the after row newly activates (id 0 when the hero
// row has no such entry); none when the step opens nothing.
struct OpenedSkill {
  std::uint32_t id = 0;
  std::uint32_t level = 1;
  bool passive = false;
};
std::optional<OpenedSkill> stepOpenedSkill(const server::SoldierRecord& row, const trans::SUserSoldier& hero,
                                           const server::SoldierQualityRecord& before,
                                           const server::SoldierQualityRecord& after);

}  // namespace game::soldier_rules
