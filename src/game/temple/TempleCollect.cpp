// The collection side of TempleData: groups and members, the new marks, the badges, the
// attribute totals, the score and its rewards.
#include <algorithm>

#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/soldier/SoldierData.h"
#include "game/temple/TempleData.h"
#include "game/totem/TotemData.h"
#include "server/tables/HeroTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

namespace {

// Table numbers arrive as doubles. The negated test also sends NaN to 0, and the upper bound is
// checked before the cast because casting an out-of-range double is undefined: 3.9 gives 3, -2
// gives 0 and 5e9 gives 4294967295.
std::uint32_t whole(double v) {
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(v);
}

// Reads as 0 while no team level is known, so a level gate above 0 stays closed.
std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }

struct ScoreKind {
  const char* title;
  const char* icon;
  const char* before;  // the line text around the day's count
  const char* after;
};
// Kind n sits at index n - 1, so the order of the rows is fixed by the kind numbers.
constexpr std::array<ScoreKind, 9> kScoreKinds{{
    {"txt_add_hero", "score_icon_hero", "本日解封", "个英雄"},
    {"txt_train_hero", "score_icon_hero", "本日英雄升级", "次"},
    {"txt_hero_upgrade", "score_icon_hero", "本日英雄进阶", "次"},
    {"txt_hero_star", "score_icon_hero", "本日英雄升星", "次"},
    {"txt_add_totem", "score_icon_totem", "本日解封", "个图腾"},
    {"txt_totem_star", "score_icon_totem", "本日图腾升星", "次"},
    {"txt_train_totem", "score_icon_totem", "本日图腾升级", "次"},
    {"txt_add_group", "score_icon_group", "本日收集组合", "个"},
    {"txt_upgrade_group", "score_icon_group", "本日组合升级", "次"},
}};

// The range test comes before the subtraction, so kind 0 or 10 yields null and the text getters
// turn that into an empty string.
const ScoreKind* scoreKind(int kind) {
  return kind >= 1 && kind <= 9 ? &kScoreKinds[static_cast<std::size_t>(kind - 1)] : nullptr;
}

// The first number of the pair selects the lookup: kCoinSoldier goes to the heroes, any other
// value to the totems.
bool owned(const server::Pair& member) {
  const std::uint32_t id = whole(member.second);
  if (whole(member.first) == c::kCoinSoldier) return SoldierData::getSoldierBySId(id) != nullptr;
  return TotemData::getTotemById(id) != nullptr;
}

// The points are the second number of each entry. The sum is 64-bit because nine 32-bit values can
// exceed 32 bits.
std::int64_t sumPoints(const std::map<std::uint32_t, trans::S2UInt32>& map) {
  std::int64_t sum = 0;
  // Only the nine score kinds count.
  for (const auto& [kind, entry] : map)
    if (kind >= 1 && kind <= 9) sum += entry.second;
  return sum;
}

}  // namespace

// --- groups and members ----------------------------------------------------------------

const trans::STempleGroup* TempleData::getTempleGroupById(std::uint32_t id) {
  // The pointer leads into the live record, so it must not be kept across SetGroupInfo or setData,
  // which can move or replace the list.
  for (const auto& g : getData().group_list)
    if (g.id == id) return &g;
  return nullptr;
}

// A known id is overwritten in place and keeps its position; a new id goes to the end, so the list
// holds one entry per id as long as groups are added here.
void TempleData::SetGroupInfo(const trans::STempleGroup& group) {
  auto& list = getData().group_list;
  auto it = std::find_if(list.begin(), list.end(), [&](const trans::STempleGroup& g) { return g.id == group.id; });
  if (it == list.end()) {
    list.push_back(group);
  } else {
    *it = group;
  }
}

bool TempleData::checkIsGet(std::uint32_t id) {
  const auto& list = getData().get_list;
  return std::any_of(list.begin(), list.end(), [id](const trans::S2UInt32& e) { return e.second == id; });
}

// Counts members already in get_list, not members the player merely owns. An unknown group counts
// 0.
std::size_t TempleData::getGroupActNum(std::uint32_t groupId) {
  auto row = server::findTempleGroup(groupId);
  if (!row) return 0;
  std::size_t n = 0;
  for (const server::Pair& m : row->members) n += checkIsGet(whole(m.second)) ? 1 : 0;
  return n;
}

// Heroes contribute their star and totems their level; a member the player does not own adds
// nothing. A three-star hero plus a level 5 totem gives 8.
std::uint32_t TempleData::getGroupStar(const server::TempleGroupPtr& row) {
  if (!row) return 0;
  std::uint64_t sum = 0;
  for (const server::Pair& m : row->members) {
    const std::uint32_t id = whole(m.second);
    if (whole(m.first) == c::kCoinSoldier) {
      if (const auto* hero = SoldierData::getSoldierBySId(id)) sum += hero->star;
    } else if (const auto* totem = TotemData::getTotemById(id)) {
      sum += totem->level;
    }
  }
  // Summed in 64 bits and capped here, so a huge total cannot wrap round to a small one.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
}

bool TempleData::CheckIsCanLvUp(std::uint32_t groupId) {
  const auto* group = getTempleGroupById(groupId);
  if (!group) return false;
  // The level becomes a double before 1 is added, so the largest 32-bit level does not wrap to 0.
  // No row for the next level means the group is at its top.
  auto next = server::findTempleGroupLevelUp(groupId, static_cast<double>(group->level) + 1);
  if (!next) return false;
  // A next row without a star requirement counts as 0 and is met at once.
  return getGroupStar(server::findTempleGroup(groupId)) >= next->star.value_or(0);
}

// Three answers: nullopt when the member is not owned, true when it is owned but not yet
// collected, false once it is in get_list.
std::optional<bool> TempleData::isActRed(const server::Pair& member) {
  if (!owned(member)) return std::nullopt;
  return !checkIsGet(whole(member.second));
}

bool TempleData::CheckIsCanAct(std::uint32_t groupId) {
  if (checkHasTempleGroup(groupId)) return false;
  auto row = server::findTempleGroup(groupId);
  if (!row) return false;
  // One owned but uncollected member is enough. Otherwise the group qualifies when its members
  // have all been collected and only the group itself is still to be activated.
  for (const server::Pair& m : row->members)
    if (isActRed(m).value_or(false)) return true;
  return getGroupActNum(groupId) >= row->members.size();
}

// Searches the whole group table, since one member can belong to several groups. With
// leaveOutSelected the group in curSelectGroup_ is skipped, so the group being looked at gets no
// mark of its own.
std::vector<TempleMark> TempleData::getInGroup(std::uint32_t memberId, bool leaveOutSelected) const {
  std::vector<TempleMark> out;
  for (const auto& [id, row] : *server::GetDataList<server::TempleGroupTable>()) {
    const std::uint32_t group = whole(id);
    if (leaveOutSelected && group == curSelectGroup_) continue;
    const bool member = std::any_of(row->members.begin(), row->members.end(),
                                    [memberId](const server::Pair& m) { return whole(m.second) == memberId; });
    if (member) out.push_back({group, memberId});
  }
  return out;
}

std::vector<TempleMark> getInGroup(std::uint32_t memberId, bool leaveOutSelected) {
  return templeData().getInGroup(memberId, leaveOutSelected);
}

void TempleData::SetGetInfo(std::uint32_t kind, std::uint32_t id) {
  // Group marks leave out the selected group while member marks include it. For a member of groups
  // 3 and 7 with 7 selected, newGroups_ gains one mark and newMembers_ two.
  for (const auto& m : getInGroup(id, true)) newGroups_.push_back(m);
  for (const auto& m : getInGroup(id, false)) newMembers_.push_back(m);
  getData().get_list.push_back({kind, id});
  // Dispatched last, so that handlers already find the marks and the new get_list entry.
  core::eventMgr().dispatch(core::EventType::TempleActSoldier);
}

bool TempleData::checkHasNewAct(std::uint32_t groupId) const {
  return std::any_of(newGroups_.begin(), newGroups_.end(), [groupId](const TempleMark& m) { return m.group == groupId; });
}

bool TempleData::isNewActSoldier(std::uint32_t groupId, std::uint32_t memberId) const {
  return std::find(newMembers_.begin(), newMembers_.end(), TempleMark{groupId, memberId}) != newMembers_.end();
}

void TempleData::removeActGroup(std::uint32_t groupId) {
  // Erases one mark per call. After two new members in the same group, checkHasNewAct stays true
  // until the second call.
  auto it = std::find_if(newGroups_.begin(), newGroups_.end(), [groupId](const TempleMark& m) { return m.group == groupId; });
  if (it != newGroups_.end()) newGroups_.erase(it);
}

void TempleData::removeActSoldier(std::uint32_t groupId) {
  // Unlike removeActGroup, this drops the marks of all members of the group at once.
  std::erase_if(newMembers_, [groupId](const TempleMark& m) { return m.group == groupId; });
}

// --- badges ----------------------------------------------------------------------------

bool TempleData::checkCollectIsRed() {
  // Stops at the first group that can be levelled up or activated; each test reads the live
  // record, so the result is never stale.
  for (const auto& [id, row] : *server::GetDataList<server::TempleGroupTable>()) {
    const std::uint32_t group = whole(id);
    if (CheckIsCanLvUp(group) || CheckIsCanAct(group)) return true;
  }
  return false;
}

bool TempleData::isRedPoint() const {
  const std::uint32_t level = teamLevel();
  // The level is tested first, which spares the walk over the group table while the collection is
  // still closed.
  if (level >= kCollectBadgeLevel && checkCollectIsRed()) return true;
  return level >= getRuneOpenLevel() && checkRuneIsRed();
}

// --- attribute totals ------------------------------------------------------------------

server::PairList TempleData::getSoldierAttr() {
  server::PairList out;
  // Adds up per entry of get_list, whether or not the hero or totem is still owned. Entries
  // without a table row are passed over.
  for (const auto& e : getData().get_list) {
    if (e.first == c::kCoinSoldier) {
      if (auto row = server::findSoldier(e.second)) mergeAttrs(out, row->get_attr);
    } else if (auto row = server::findTotem(e.second)) {
      mergeAttrs(out, row->get_attr);
    }
  }
  return out;
}

server::PairList TempleData::getGroupAttr() {
  server::PairList out;
  for (const auto& g : getData().group_list) {
    // Uses the row of the group's current level alone, so each level row must carry the full
    // attributes and not just the gain over the level before.
    if (auto row = server::findTempleGroupLevelUp(g.id, g.level)) mergeAttrs(out, row->attrs);
  }
  return out;
}

server::PairList TempleData::getTotalAttr() {
  server::PairList out = getSoldierAttr();
  mergeAttrs(out, getGroupAttr());
  return out;
}

bool TempleData::sortAttrFunc(const server::Pair* a, const server::Pair* b) {
  // A null pointer sorts after a real one, and two nulls compare as equal, which keeps the strict
  // ordering std::sort relies on.
  if (!a || !b) return a && !b;
  return a->first < b->first;
}

// --- score and rewards -----------------------------------------------------------------

std::int64_t TempleData::getRewardScore(int which) {
  const auto& t = getData();
  // 1 selects the current score; any other value selects yesterday's.
  return sumPoints(which == 1 ? t.score_current : t.score_yesterday);
}

bool TempleData::getIsTakenReward(std::uint32_t id) {
  const auto& list = getData().score_taken_list;
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Returns the first row in table order that the score reaches and that has not been taken. With
// rows at 10, 20 and 30, the first one taken and a score of 25, the row at 20 comes back.
server::TempleScoreRewardPtr TempleData::getReward(std::int64_t score) {
  for (const auto& [id, row] : *server::GetDataList<server::TempleScoreRewardTable>()) {
    if (row->score.value_or(0) <= static_cast<double>(score) && !getIsTakenReward(whole(id)))
      return server::findTempleScoreReward(id);
  }
  return nullptr;
}

server::TempleScoreRewardPtr TempleData::getNextReward() {
  const double total = static_cast<double>(getRewardScore(1));
  for (const auto& [id, row] : *server::GetDataList<server::TempleScoreRewardTable>()) {
    // Strictly above the total, so a row whose score is exactly reached belongs to getReward and
    // not to this search.
    if (row->score.value_or(0) > total && !getIsTakenReward(whole(id))) return server::findTempleScoreReward(id);
  }
  return nullptr;
}

bool TempleData::checkIsCanTakeReward() { return getReward(getRewardScore(1)) != nullptr; }

std::string TempleData::getScoreTxtUrl(int kind) {
  const ScoreKind* k = scoreKind(kind);
  return k ? k->title : "";
}

std::string TempleData::getScoreIconUrl(int kind) {
  const ScoreKind* k = scoreKind(kind);
  return k ? k->icon : "";
}

// Kind 1 with a count of 3 reads "本日解封3个英雄".
std::string TempleData::getScoreTxt(int kind, std::int64_t count) {
  const ScoreKind* k = scoreKind(kind);
  return k ? std::string(k->before) + std::to_string(count) + k->after : "";
}

// The day's gain is the current entry minus yesterday's, taken separately for both numbers: {5,
// 50} against {3, 30} gives {2, 20}. Without a baseline the current entry counts in full, and an
// unknown or absent kind gives the default value.
trans::S2UInt32 TempleData::getDayScore(int kind) {
  const auto& t = getData();
  trans::S2UInt32 out;
  if (kind < 1 || kind > 9) return out;
  const auto key = static_cast<std::uint32_t>(kind);
  auto cur = t.score_current.find(key);
  if (cur == t.score_current.end()) return out;
  out = cur->second;
  if (auto base = t.score_yesterday.find(key); base != t.score_yesterday.end()) {
    // A baseline above the current figure reads as no gain.
    out.first = out.first > base->second.first ? out.first - base->second.first : 0;
    out.second = out.second > base->second.second ? out.second - base->second.second : 0;
  }
  return out;
}

}  // namespace game
