/*
 * Answers the window's questions from plain arguments, with no state but one constant table of
 * slots. Lookups by type go through slotOf(), on which captions and the opening slot rest. The
 * refusal functions return the text to show, or nothing when the press may go on, and the order of
 * their checks decides which text wins. Whether an activity runs or a badge shows is passed in by
 * the caller.
 */
#include "game/rank/RankRules.h"

#include "trans/gen/Constants.h"

namespace game::rank {

namespace {
namespace c = trans::consts;
}  // namespace

// Entry i holds slot i + 1. The table is static, so pointers from slotOf() stay valid.
const std::array<Slot, 11>& slots() {
  static const std::array<Slot, 11> kSlots = {{
      {1, {c::kRankingTypeTeamLevel, {}}, "战队等级"},
      {2, {c::kRankingTypeSoldier, {}}, "英雄数量"},
      {3, {c::kRankingTypeTotem, {}}, "图腾数量"},
      {4, {c::kRankingTypeCopy, {}}, "副本星数"},
      {5, {c::kRankingTypeTemple, {}}, "神殿积分"},
      {6, {c::kRankingTypeEquip, {}}, "装备评分"},
      {7, {c::kRankingTypeMarket, {}}, "拍卖行收入"},
      {8, {0, RankType::kGuild}, "公会"},
      {9, {0, RankType::kArena}, "竞技场"},
      {10, {c::kRankingTypeFightValue, {}}, "战力"},
      {11, {c::kRankingTypeGoldNum, {}}, "钻石积分"},
  }};
  return kSlots;
}

const Slot* slotOf(const RankType& type) {
  // Compares number and name together; the guild and the arena both have ranking 0 and differ only
  // by name.
  for (const Slot& s : slots())
    if (s.type == type) return &s;
  return nullptr;
}

std::string captionOf(const RankType& type) {
  const Slot* s = slotOf(type);
  return s ? s->caption : "";
}

bool isGoldNum(const RankType& type) { return type == RankType{c::kRankingTypeGoldNum, {}}; }
bool isFightValue(const RankType& type) { return type == RankType{c::kRankingTypeFightValue, {}}; }

// A level equal to the opening level is enough. With team level 20, temple 20, market 25 and no
// activity, the result is 1, 2, 3, 4, 5, 6, 9, 10.
std::vector<std::uint32_t> offeredSlots(std::uint32_t teamLevel, std::uint32_t templeOpenLevel,
                                        std::uint32_t marketOpenLevel, bool goldNumActivityRuns) {
  std::vector<std::uint32_t> out;
  for (const Slot& s : slots()) {
    if (s.index == kGuildSlot) continue;
    if (s.index == kTempleSlot && teamLevel < templeOpenLevel) continue;
    if (s.index == kMarketSlot && teamLevel < marketOpenLevel) continue;
    if (s.index == kGoldNumSlot && !goldNumActivityRuns) continue;
    out.push_back(s.index);
  }
  return out;
}

Slot initialSlot(const RankType& type, bool goldNumActivityRuns) {
  const Slot* s = slotOf(type);
  if (!s || (isGoldNum(type) && !goldNumActivityRuns)) return slots()[0];
  return *s;
}

std::optional<std::string> realTimeRefusal(const RankType& type, bool goldNumBadgeShows) {
  if (isGoldNum(type) && !goldNumBadgeShows) return std::string(kActivityOver);
  return std::nullopt;
}

std::optional<std::string> yesterdayRefusal(const RankType& type, bool goldNumBadgeShows, bool fightValueBadgeShows,
                                            bool openPassOneDay) {
  // Diamond points are settled here in every case, so they never reach the first-day check. Fight
  // value without its badge does go on to it.
  if (isGoldNum(type)) return std::string(goldNumBadgeShows ? kNoYesterdayInActivity : kActivityOver);
  if (isFightValue(type) && fightValueBadgeShows) return std::string(kNoYesterdayInActivity);
  if (!openPassOneDay) return std::string(kFirstDay);
  return std::nullopt;
}

std::optional<std::string> slotTouchRefusal(std::uint32_t slot, bool badgeShows, std::uint32_t time) {
  // Comes first so that a running activity gives its own text in yesterday's mode. Without a
  // badge, slot 11 is refused in both modes, while slot 10 passes.
  if ((slot == kGoldNumSlot || slot == kFightValueSlot) && badgeShows && time == c::kRankAttrCopy)
    return std::string(kNoYesterdayInActivity);
  if (slot == kGoldNumSlot && !badgeShows) return std::string(kActivityOver);
  return std::nullopt;
}

bool activityButtonShows(const RankType& type, bool fightValueBadgeShows, bool goldNumBadgeShows) {
  return (goldNumBadgeShows && isGoldNum(type)) || (fightValueBadgeShows && isFightValue(type));
}

PlaceMark placeMark(std::uint32_t position) {
  if (position == 1) return PlaceMark::kFirst;
  if (position == 2 || position == 3) return PlaceMark::kMedal;
  // Place 50 still gets a number; 51 and 0 fall through to off the board.
  if (position >= 4 && position <= kBoardPlaces) return PlaceMark::kNumber;
  return PlaceMark::kOffBoard;
}

Change changeOf(std::uint32_t time, std::uint32_t earlierPlace, std::uint32_t position) {
  if (time != c::kRankAttrCopy) return {Change::Kind::kYesterday, earlierPlace};
  // An earlier place of 0 shows as no change. Ruling out equality here and testing the larger side
  // next keeps the unsigned subtractions from wrapping: from 8 to 5 is a rise of 3, from 2 to 5 a
  // fall of 3.
  if (earlierPlace == 0 || earlierPlace == position) return {Change::Kind::kSame, 0};
  if (earlierPlace > position) return {Change::Kind::kRise, earlierPlace - position};
  return {Change::Kind::kFall, position - earlierPlace};
}

std::string equipText(std::int64_t level, std::int64_t armourType) {
  // Any type other than 2, 3 or 4 reads as 布甲, so an unknown value still gives a complete line.
  const char* armour = armourType == 2 ? "皮甲" : armourType == 3 ? "锁甲" : armourType == 4 ? "板甲" : "布甲";
  return "T" + std::to_string(level) + " " + armour;
}

ColumnJump columnJump(std::uint32_t index) {
  if (index <= 3) return ColumnJump::kTop;
  if (index <= 5) return ColumnJump::kMiddle;
  return ColumnJump::kBottom;
}

}  // namespace game::rank
