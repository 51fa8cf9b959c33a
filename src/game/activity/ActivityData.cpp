/*
 * Joins the server's activity lists by key: an info entry's name finds its opening, the opening's
 * data_id finds the activity data, and that data's value_list names a factor and a reward per
 * line. A join that fails skips the entry, so the two separately requested lists may disagree for
 * a while. checkFactor is the one condition test, shared by the sorted line list and the red-point
 * walk, and it reads progress from the player data at the moment of the call.
 * checkActivityFirstEnd has to run again after activityInfoList changes, or the minute watch keeps
 * waiting for the old end.
 */
#include "game/activity/ActivityData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/activity/ActivityRules.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/soldier/SoldierData.h"
#include "game/tomb/TombData.h"
#include "game/totem/TotemData.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

namespace {

std::uint32_t var(const std::string& key) { return VarData::getVar(key); }
// Nothing is put between name and rest, so rest brings any separator itself: name "foo" with
// "_present_" gives "activity_foo_present_".
std::string key(std::string_view name, const char* rest) { return "activity_" + std::string(name) + rest; }

// The first %s takes the factor's value and the second its value1, so the wording must keep that
// order. Kind 20 and unknown kinds give null, which factorText turns into an empty string.
const char* factorDesc(std::uint32_t kind) {
  switch (kind) {
    case 1: return "首充%s";
    case 2: return "累计充值%s元";
    case 3: return "战队等级达到%s级";
    case 4: return "连续登录%s天";
    case 5: return "搜集%s个英雄";
    case 6: return "拥有%s个%s品质的英雄";
    case 7: return "拥有%s个图腾";
    case 8: return "图腾总星级达到%s级";
    case 9: return "大墓地通过第%s关";
    case 10: return "VIP等级达到%s级";
    case 11: return "累计消耗%s钻石";
    case 12: return "每日消耗%s钻石";
    case 13: return "累计消耗%s金币";
    case 14: return "每日消耗%s金币";
    case 15: return "进行%s次钻石抽卡";
    case 16: return "每日进行%s次钻石抽卡";
    case 17: return "进行%s次普通抽卡";
    case 18: return "每日进行%s次普通抽卡";
    case 19: return "每日第%s次单笔充值%s钻石";
    case 21: return "单笔充值%s元";
    case 22: return "累积%s天每日单笔充值%s元或以上";
    case 23: return "累积%s天每日累积充值%s元或以上";
    case 24: return "每日累积充值%s元或以上";
    case 25: return "累积%s天单日累积消费%s元或以上";
    default: return nullptr;
  }
}

// The current value a kind compares with, none for kinds without one (and for 21 and
// 24, answered apart).
std::optional<std::int64_t> currentOf(std::string_view name, const trans::SActivityFactor& f) {
  // Counters built with key() belong to one activity, while names such as "day_cost_gold" carry no
  // activity name and are shared by every activity that has such a factor.
  const auto& user = gameData().user;
  switch (f.type) {
    case c::kActivityFactorTypeAddPay: return var(key(name, "add_pay"));
    case c::kActivityFactorTypeLevel: return user.simple.team_level;
    case c::kActivityFactorTypeSerialLogin: return var("login_continuous_day");
    case c::kActivityFactorTypeGetSoldier: return static_cast<std::int64_t>(SoldierData::getCount());
    case c::kActivityFactorTypeUpSoldier: return static_cast<std::int64_t>(SoldierData::getSoldierByQuality(f.value1));
    case c::kActivityFactorTypeGetTotem: return static_cast<std::int64_t>(TotemData::getCount());
    case c::kActivityFactorTypeMaxStartTotem: return TotemData::getStarCount();
    case c::kActivityFactorTypePassTomb: return TombData::info().win_count;
    case c::kActivityFactorTypeVipLevel: return user.simple.vip_level;
    case c::kActivityFactorTypeTimeTatalGold: return var(key(name, "time_tatal_gold"));
    case c::kActivityFactorTypeDayTatalGold: return var("day_cost_gold");
    case c::kActivityFactorTypeTimeTatalMoney: return var(key(name, "time_tatal_money"));
    case c::kActivityFactorTypeDayTatalMoney: return var("day_cost_money");
    case c::kActivityFactorTypeTimeTatalBetGold: return var(key(name, "time_tatal_bet_gold"));
    case c::kActivityFactorTypeDayTatalBetGold: return var("day_bet_gold");
    case c::kActivityFactorTypeTimeTatalBetMoney: return var(key(name, "time_tatal_bet_money"));
    case c::kActivityFactorTypeDayTatalBetMoney: return var("day_bet_money");
    case c::kActivityFactorTypeDayTimesPayTimesGold:
      return var("activity_day_times_pay_times_gold_" + std::to_string(f.value1));
    case c::kActivityFactorTypePayAddDay: return var(key(name, "pay_add_day"));
    case c::kActivityFactorTypeAddPayAddDay: return var(key(name, "add_pay_add_day"));
    case c::kActivityFactorTypeTatalGoldAddDay: return var(key(name, "tatal_gold_add_day"));
    default: return std::nullopt;
  }
}

// The taken flag the sorted lines read; the red point reads "_present_%d" for every kind.
bool sortTaken(std::string_view name, std::uint32_t kind, int index0) {
  switch (kind) {
    case c::kActivityFactorTypePayAddDay: return var(key(name, "check_pay_add_day")) > 0;
    case c::kActivityFactorTypeAddPayAddDay: return var(key(name, "check_add_pay_add_day")) > 0;
    case c::kActivityFactorTypeDayAddPay: return var(key(name, "_present_day_add_pay_take")) > 0;
    case c::kActivityFactorTypeTatalGoldAddDay: return var(key(name, "check_tatal_gold_add_day")) > 0;
    default: return ActivityData::lineTaken(name, index0);
  }
}

// Maps an activity type to the ranking type used by the rank reward table; 0 stands for a type
// that is not a rank activity.
std::uint32_t rankingOf(std::uint32_t type) {
  if (type == c::kActivityDataTypeFightValue) return c::kRankingTypeFightValue;
  if (type == c::kActivityDataTypeGoldNum) return c::kRankingTypeGoldNum;
  return 0;
}

}  // namespace

ActivityData::ActivityData(ReplyTable& call) {
  bindCommands();
  bindReplies(call);
  // One handler serves both the day event and the minute event. It is kept in a member because
  // removing a listener needs the same handler again.
  onEnd_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { endCheck(); });
  core::eventMgr().addListener(core::EventType::DAY_EVENT, onEnd_);
}

// The handler captures this, so it must be off both events before the object goes. The event
// manager is looked up without assuming it still exists, since the services may already be coming
// down.
ActivityData::~ActivityData() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::DAY_EVENT, onEnd_);
    events->removeListener(core::EventType::MINUTE_EVENT, onEnd_);
  }
}

// The running test and the end watch both take server time from here, so they agree on when an
// activity is over.
std::int64_t ActivityData::now() { return gameData().getServerTime(); }

// The index is tied to listsReplaced_: code that replaces activityList must also raise that
// counter, or lookups may answer from the former list. The same holds for findAData and
// findFactorData.
const trans::SActivityOpen* ActivityData::findOpenData(std::string_view name) const {
  return openIndex_.find(activityList.activity_open_list, name, listsReplaced_);
}

const trans::SActivityData* ActivityData::findAData(std::uint32_t guid) const {
  return dataIndex_.find(activityList.activity_data_list, guid, listsReplaced_);
}

const trans::SActivityFactor* ActivityData::findFactorData(std::uint32_t guid) const {
  return factorIndex_.find(activityList.activity_factor_list, guid, listsReplaced_);
}

// A plain walk is enough, as the once-a-second poll never looks at rewards. The result points into
// activityList and must not be kept across a replacement of the list.
const trans::SActivityReward* ActivityData::findRewardData(std::uint32_t guid) const {
  for (const auto& e : activityList.activity_reward_list) {
    if (e.guid == guid) return &e;
  }
  return nullptr;
}

// Several entries may share a type; the first in list order wins.
const trans::SActivityData* ActivityData::findADataByType(std::uint32_t type) const {
  for (const auto& e : activityList.activity_data_list) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

const trans::SActivityInfo* ActivityData::findActionInfo(std::string_view name) const {
  for (const auto& e : activityInfoList) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// An unknown name counts as not running.
bool ActivityData::checkIsInActivity(std::string_view name) const {
  const auto* info = findActionInfo(name);
  return info && activity::isRunning(*info, now());
}

// Keeps the order of activityInfoList. curSelectType counts positions in this result, so a change
// of order or filter here also moves the selected index.
std::vector<trans::SActivityInfo> ActivityData::getInfoListByFamily(std::uint32_t family) const {
  std::vector<trans::SActivityInfo> out;
  for (const auto& info : activityInfoList) {
    const auto* run = findOpenData(info.name);
    const auto* data = run ? findAData(run->data_id) : nullptr;
    if (data && data->family == family) out.push_back(info);
  }
  return out;
}

// Gives the families that have at least one entry, in ascending order: with activities in 0 and 2
// only, the result is {0, 2}. A new family number has to be added to this loop to appear.
std::vector<std::uint32_t> ActivityData::getFamilyForShow() const {
  std::vector<std::uint32_t> out;
  for (std::uint32_t f : {0u, 1u, 2u}) {
    if (!getInfoListByFamily(f).empty()) out.push_back(f);
  }
  return out;
}

bool ActivityData::checkIsWonderfulAct(std::uint32_t type) {
  return type == c::kActivityDataTypeTypeCopy || type == c::kActivityDataTypeTenTimes ||
         type == c::kActivityDataTypeTenOpen || type == c::kActivityDataTypeSinglearenaTimes ||
         type == c::kActivityDataTypeTypeAltar;
}

bool ActivityData::checkIsRankAct(std::uint32_t type) {
  return type == c::kActivityDataTypeFightValue || type == c::kActivityDataTypeGoldNum;
}

std::optional<std::string> ActivityData::getFactorDescByType(std::uint32_t kind) {
  if (const char* d = factorDesc(kind)) return std::string(d);
  return std::nullopt;
}

// The %s is left in the text for the caller to fill with the place.
std::optional<std::string> ActivityData::getAchieveDescByType(std::uint32_t type) {
  if (type == c::kActivityDataTypeFightValue) return std::string("战力排行第%s名");
  if (type == c::kActivityDataTypeGoldNum) return std::string("钻石积分排行第%s名");
  return std::nullopt;
}

std::string ActivityData::factorText(const trans::SActivityFactor& factor) {
  const auto desc = getFactorDescByType(factor.type);
  if (!desc) return {};
  std::string second = std::to_string(factor.value1);
  // For the hero quality kind value1 is a number the player would not understand, so the quality's
  // name takes its place.
  if (factor.type == c::kActivityFactorTypeUpSoldier) second = SoldierData::getSoldierQualityColor(factor.value1).first;
  return activity::substitute(*desc, {std::to_string(factor.value), second});
}

std::vector<server::RankRewardPtr> ActivityData::getRankRewardList(std::uint32_t type) {
  std::vector<server::RankRewardPtr> out;
  const auto ranking = rankingOf(type);
  for (const auto& [id, row] : *server::GetDataList<server::RankRewardTable>()) {
    if (row && static_cast<std::uint32_t>(row->type.value_or(0)) == ranking) out.push_back(row);
  }
  return out;
}

// Type 7 gives "image/icon/actvity/7.png".
std::string ActivityData::iconOf(std::uint32_t type) {
  return activity::substitute(path3, {std::to_string(type)});
}

// Two kinds do not compare with f.value. For the pay-gold kind the line is met while fewer gifts
// were taken than earned, and the value reported is the number taken: taken 1 of 3 gives {true,
// 1}. For the daily top-up kind, anything above 0 is enough.
ActivityData::FactorCheck ActivityData::checkFactor(std::string_view name, const trans::SActivityFactor& f) const {
  if (f.type == c::kActivityFactorTypePayGold) {
    const std::int64_t taken = var(key(name, "_present_pay_gold_take"));
    const std::int64_t have = var(key(name, "_pay_gold_have"));
    return {taken < have, taken};
  }
  if (f.type == c::kActivityFactorTypeDayAddPay) {
    const std::int64_t cur = var(key(name, "day_add_pay"));
    return {cur > 0, cur};
  }
  auto cur = currentOf(name, f);
  // A kind without a current value can never be met, and the empty optional tells the caller there
  // is no progress to show.
  if (!cur) return {false, std::nullopt};
  // Reaching the target exactly counts: value 30 is met at 30 and not at 29.
  return {static_cast<std::int64_t>(f.value) <= *cur, cur};
}

bool ActivityData::lineTaken(std::string_view name, int index0) {
  return var(key(name, "_present_") + std::to_string(index0)) > 0;
}

// Claimable lines come first, then unmet ones, then taken ones, each group in list order. With
// four entries where 1 is taken, 2 cannot be parsed, 3 is unmet and 4 is met, the result holds the
// indexes 4, 3, 1.
std::vector<ActivityData::Line> ActivityData::getCondintionListBySort(const trans::SActivityOpen& run,
                                                                      const trans::SActivityData& data) const {
  std::vector<Line> ready, waiting, taken;
  int i = 0;
  for (const auto& entry : data.value_list) {
    // Counted before any skip, so an unusable entry still uses up its number and the later indexes
    // keep matching value_list.
    ++i;
    auto ref = activity::parseLine(entry);
    const auto* factor = ref ? findFactorData(ref->factor) : nullptr;
    if (!factor) continue;
    // index counts from 1 while the taken flags count from 0, hence i - 1.
    Line line{i, ref->factor, ref->reward, sortTaken(run.name, factor->type, i - 1), false, std::nullopt};
    const auto check = checkFactor(run.name, *factor);
    line.meetCondition = check.met;
    line.curVar = check.current;
    (line.isGeted ? taken : line.meetCondition ? ready : waiting).push_back(line);
  }
  ready.insert(ready.end(), waiting.begin(), waiting.end());
  ready.insert(ready.end(), taken.begin(), taken.end());
  return ready;
}

bool ActivityData::hasGeted(const trans::SActivityOpen& run, const trans::SActivityData& data) const {
  // Polled every second over every line: the taken key is built in one buffer and looked
  // up directly, not made anew for each line.
  std::string takenKey = key(run.name, "_present_");
  const std::size_t base = takenKey.size();
  const auto& vars = VarData::getVarData();
  int i = 0;
  for (const auto& entry : data.value_list) {
    ++i;
    auto ref = activity::parseLine(entry);
    const auto* factor = ref ? findFactorData(ref->factor) : nullptr;
    if (!factor) continue;
    // Cuts off the previous line's number before the next is added; without it, 0 and then 1 would
    // read as "01".
    takenKey.resize(base);
    takenKey += std::to_string(i - 1);
    // A variable that is absent means not taken. This cheap test comes before checkFactor, which
    // may build further keys.
    if (auto it = vars.find(takenKey); it != vars.end() && it->second.value > 0) continue;
    if (checkFactor(run.name, *factor).met) return true;
  }
  return false;
}

// Stops at the first activity with a claimable line, so the full walk happens only when there is
// nothing to claim.
bool ActivityData::checkActionGeted() const {
  for (const auto& info : activityInfoList) {
    const auto* run = findOpenData(info.name);
    const auto* data = run ? findAData(run->data_id) : nullptr;
    if (data && hasGeted(*run, *data)) return true;
  }
  return false;
}

// isCanGet joins this with the flag below: pay_count 1 and flag 0 offer the gift, and flag 1 ends
// the offer for good.
bool ActivityData::hasFirstRecharge() { return gameData().user.pay_info.pay_count >= 1; }
bool ActivityData::hasGetedFR() { return VarData::getVar(kFirstPayFlag) >= 1; }

// An unknown type leaves the selection untouched. Otherwise the family comes from the type and the
// index is the activity's place in that family's list, counted from 1; if several match, the last
// one wins.
void ActivityData::curSelectType(std::uint32_t type) {
  const auto* data = findADataByType(type);
  if (!data) return;
  curFamily_ = data->family;
  const auto list = getInfoListByFamily(curFamily_);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const auto* run = findOpenData(list[k].name);
    const auto* d = run ? findAData(run->data_id) : nullptr;
    if (d && d->type == type) curIndex_ = static_cast<int>(k + 1);
  }
}

void ActivityData::setRankData(const trans::PRRankIndex& reply) {
  // Stored before the event goes out, so listeners calling getRankIndex see the new place. Each
  // rank type keeps only its latest reply.
  rankIndexList[reply.rank_type] = reply;
  core::eventMgr().dispatch(core::EventType::RankIndex);
}

// -1 means no reply has been stored for this rank type.
std::int64_t ActivityData::getRankIndex(std::uint32_t rankType) const {
  auto it = rankIndexList.find(rankType);
  return it == rankIndexList.end() ? -1 : it->second.index;
}

void ActivityData::checkActivityFirstEnd() {
  auto& events = core::eventMgr();
  // Taken off first, so repeated calls never leave the handler registered twice. When there is no
  // end to wait for, firstEnd is 0 and the minute event stays unwatched.
  events.removeListener(core::EventType::MINUTE_EVENT, onEnd_);
  minuteArmed_ = false;
  firstEnd = activity::nearestEnd(activityInfoList, now());
  if (firstEnd != 0) {
    events.addListener(core::EventType::MINUTE_EVENT, onEnd_);
    minuteArmed_ = true;
  }
}

void ActivityData::endCheck() {
  // With firstEnd at 1000, a minute event at 990 does nothing and one at 1020 asks for the lists.
  // A firstEnd of 0 passes this test, so the day event asks when no end is being watched.
  if (now() < firstEnd) return;
  // Disarmed before asking, so later minute events do not send the requests again while the
  // replies are on their way. checkActivityFirstEnd arms the watch anew.
  core::eventMgr().removeListener(core::EventType::MINUTE_EVENT, onEnd_);
  minuteArmed_ = false;
  core::command().run(kActivityList);
  core::command().run(kInfoList);
}

ActivityData& activityData() { return core::use<ActivityData>(); }

}  // namespace game
