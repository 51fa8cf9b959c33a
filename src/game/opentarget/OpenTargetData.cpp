/*
 * Works out which rows of the open-target table can be claimed or bought, and how far each has
 * come, for the days opened so far up to the seventh. getIsOpen caches the open day and starts or
 * stops the event listening as that day enters or leaves 1 to 10. Each listened event runs
 * updateForce, which rereads the day, rebuilds cangetDayMap and valueMap through updateCanget and
 * then announces the change. getCanget, getCangetDay, getCangetItem and getRateCountItem read only
 * those stored results, so they answer false or 0 until updateCanget has run. Table rows are
 * grouped once per day and kept.
 */
#include "game/opentarget/OpenTargetData.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/copy/CopyData.h"
#include "game/opentarget/OpenTargetRules.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/soldier/SoldierData.h"
#include "game/temple/TempleData.h"
#include "game/tomb/TombData.h"
#include "game/totem/TotemData.h"
#include "manager/ports/EquipmentTips.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace rules = opentarget;
using rules::num;

// The events on which an open model recomputes everything.
constexpr std::array kEvents{
    core::EventType::InfLevelUp,      core::EventType::UserSimpleUpdate, core::EventType::UserTotemUpdate,
    core::EventType::OpenTimeRec,     core::EventType::UserTotemChange,  core::EventType::UserPayUpdate,
    core::EventType::UserVarUpdate,   core::EventType::DAY_EVENT,        core::EventType::TeamLevelUp,
    core::EventType::ArenaRole,       core::EventType::TotemSlotResult,  core::EventType::UserEquipMerge,
    core::EventType::UserSoldierEquipExt, core::EventType::UserItemUpdate, core::EventType::TempleInfo,
};

constexpr std::uint32_t kEquipTypes = 4;
constexpr std::uint32_t kEquipLevels = 4;
// getEquiptCount counts a type and level as one set from this many items upward.
constexpr int kFullSet = 6;

std::uint32_t idOf(const OpenTargetData::Row& row) { return static_cast<std::uint32_t>(row.id); }

// The campaign's model; none in a root without the campaign (its kinds then read 0).
const CopyData* campaign() { return core::Services::current().find<CopyData>(); }

}  // namespace

OpenTargetData::OpenTargetData() {
  // The handler captures this, so it must be off the event manager before the model dies. The one
  // stored object serves both adding and removing.
  onEvent_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateForce(); });
}

OpenTargetData::~OpenTargetData() {
  // At shutdown the service root or its event manager may already be gone; the listeners are
  // removed only while both still exist.
  core::Services* root = core::Services::currentOrNull();
  if (root && root->find<core::EventMgr>()) removeListener();
}

int OpenTargetData::dayOf(const Row& row) { return static_cast<int>(row.day); }

// --- open day and listening -------------------------------------------------------------

int OpenTargetData::getCurOpenDay(bool force) {
  // The day is computed on the first call and then kept, so it does not turn by itself at 06:00.
  // Only a forced call moves it on, as updateForce does on each event.
  if (force || !cur_openday) {
    const auto& data = gameData();
    if (data.getOpenTime() == 0) {
      cur_openday = 0;  // no opening known: no day
    } else {
      // Both times are moved back by six hours, so that comparing plain calendar dates makes the
      // day turn at 06:00.
      const std::int64_t now = data.getServerTime() - rules::kDayShift;
      cur_openday = rules::openDay(now, getCurrentOpenTime(),
                                   [&data](std::int64_t t) { return data.getServerDate(t); });
    }
  }
  return *cur_openday;
}

bool OpenTargetData::getIsOpen(bool force) {
  const int day = getCurOpenDay(force);
  if (day >= 1 && day <= rules::kLastDay) {
    // The flag keeps the listeners from being registered twice and sends the temple request once
    // per start of listening, however often this is polled.
    if (!hasListning) {
      addListener();
      sendMsg();
      hasListning = true;
    }
    return true;
  }
  if (hasListning) {
    removeListener();
    hasListning = false;
  }
  return false;
}

bool OpenTargetData::getCanget() const {
  const int open = cur_openday.value_or(0);
  // Reads the stored sets only, which keeps it cheap enough to poll. On open day 9 it still looks
  // at days 1 to 7.
  for (int day = 1; day <= open && day <= rules::kShownDays; ++day) {
    if (getCangetDay(day)) return true;
  }
  return false;
}

void OpenTargetData::updateForce() {
  // The first test uses the kept day, if there is one. Once that day is 0 or past 10, events do
  // nothing here until some other caller forces getIsOpen.
  if (!getIsOpen()) return;
  getIsOpen(true);  // the forced day; past day 10 this stops the listening
  updateCanget();
  core::eventMgr().dispatch(core::EventType::actOpenTargetUpdate);
}

void OpenTargetData::updateCanget() {
  // Cleared before the range check, so that a closed or unknown day leaves no old claims or
  // progress behind.
  cangetDayMap.clear();
  valueMap.clear();
  const int open = cur_openday.value_or(0);
  if (open < 1 || open > rules::kLastDay) return;
  for (int day = 1; day <= std::min(open, rules::kShownDays); ++day) {
    // Each row's value once: the other targets first, whose done count is the value of
    // the day's all-done rows.
    const std::int64_t count = getDayCount(day);
    std::int64_t doneCount = 0;
    std::vector<std::pair<const Row*, std::int64_t>> rows;
    for (const Group& group : getJOpenTargetDay(day)) {
      for (const auto& row : group) {
        // The value of an all-done row is the number of other rows done, which is not known until
        // the whole day has been walked. It gets 0 here and its real value in the second pass.
        if (num(row->if_type) == c::kOpenTargetIfTypeAll) {
          rows.emplace_back(row.get(), 0);
          continue;
        }
        const std::int64_t value = getValueByData(*row);
        if (rules::countsForDay(*row) && rules::isDone(*row, value, count)) ++doneCount;
        rows.emplace_back(row.get(), value);
      }
    }
    for (auto& [row, value] : rows) {
      // With four counted rows of which three are done, the value is 3 against a count of 4 and
      // the row stays closed; the fourth makes it claimable.
      if (num(row->if_type) == c::kOpenTargetIfTypeAll) value = doneCount;
      valueMap[day][idOf(*row)] = value;
      const bool claimable = num(row->a_type) != typeBuy && !hasGetItem(*row) && rules::isDone(*row, value, count);
      // A purchase enters the set through getCanBuyItem alone, whatever its condition value, and
      // stays there until it is bought.
      if (claimable || getCanBuyItem(*row)) cangetDayMap[day].insert(idOf(*row));
    }
  }
}

// --- days and groups ----------------------------------------------------------------------

const OpenTargetData::Groups& OpenTargetData::getJOpenTargetDay(std::optional<int> day) {
  const int d = day.value_or(selectDay);
  // The reference handed out stays valid while other days are added, because a std::map does not
  // move its elements and a cached day is not assigned again.
  if (auto it = JOpenTargetMap.find(d); it != JOpenTargetMap.end()) return it->second;
  Group rows;
  std::int64_t count = 0;
  if (auto table = server::GetDataList<server::OpenTargetTable>()) {
    if (const auto* inner = table->get(d)) {
      for (const auto& [id, row] : *inner) {  // ascending id
        if (!row) continue;
        if (rules::countsForDay(*row)) ++count;
        rows.push_back(row);
      }
    }
  }
  // Stored together with the groups, since getDayCount calls this method first and then reads the
  // count from here.
  countDayMap[d] = count;
  return JOpenTargetMap[d] = rules::groupRows(rows);
}

std::size_t OpenTargetData::getLenDayData(int day) { return getJOpenTargetDay(day).size(); }

const OpenTargetData::Group* OpenTargetData::getJOpenTarget(std::optional<int> day, std::optional<int> index) {
  const Groups& groups = getJOpenTargetDay(day.value_or(selectDay));
  const int i = index.value_or(selectIndex);
  // Indexes start at 1: with three groups, 1 to 3 are valid, while 0 and 4 give a null pointer.
  // The result points into the cached day.
  if (i < 1 || static_cast<std::size_t>(i) > groups.size()) return nullptr;
  return &groups[static_cast<std::size_t>(i - 1)];
}

void OpenTargetData::getSorJopenTarget(Group& rows) const {
  // Purchases still open sort with the claimable rows, because getCangetItem reads a set that
  // holds both.
  rules::sortLines(
      rows, [this](const Row& r) { return getCangetItem(r); }, [](const Row& r) { return hasGetItem(r); });
}

std::int64_t OpenTargetData::getDayCount(int day) {
  getJOpenTargetDay(day);
  return countDayMap[day];
}

// --- claims --------------------------------------------------------------------------------

bool OpenTargetData::getCangetDay(std::optional<int> day) const {
  const int d = day.value_or(selectDay);
  if (d > cur_openday.value_or(0)) return false;
  auto it = cangetDayMap.find(d);
  return it != cangetDayMap.end() && !it->second.empty();
}

bool OpenTargetData::getCangetIndex(int day, int index) {
  const Group* group = getJOpenTarget(day, index);
  if (!group) return false;
  return std::any_of(group->begin(), group->end(), [this](const auto& r) { return getCangetItem(*r); });
}

bool OpenTargetData::getDoneIndex(int day, int index) {
  const Group* group = getJOpenTarget(day, index);
  if (!group) return false;
  // A group holds at least one row, so all_of cannot be true merely because there was nothing to
  // test.
  return std::all_of(group->begin(), group->end(), [](const auto& r) {
    return num(r->a_type) == typeBuy ? hasBuyItem(*r) : hasGetItem(*r);
  });
}

bool OpenTargetData::getCangetItem(const Row& row) const {
  const int day = dayOf(row);
  if (day > cur_openday.value_or(0)) return false;
  auto it = cangetDayMap.find(day);
  return it != cangetDayMap.end() && it->second.count(idOf(row)) > 0;
}

bool OpenTargetData::getCangetItemType(const Row& row) {
  // Unlike getCangetItem, this computes the row's value afresh instead of reading the set from the
  // last updateCanget.
  if (num(row.a_type) == typeBuy || hasGetItem(row)) return false;
  return getDoneItemType(row);
}

bool OpenTargetData::getDoneItemType(const Row& row) {
  const std::int64_t value = getValueByData(row);
  return rules::isDone(row, value, getDayCount(dayOf(row)));
}

std::int64_t OpenTargetData::getValueByData(const Row& row) {
  const std::uint32_t param = num(row.if_value_2);
  const auto& user = gameData().user;
  switch (num(row.if_type)) {
    case c::kOpenTargetIfTypeAddPay: return user.pay_info.pay_sum;
    // The two campaign kinds differ only in the mode passed, 1 or 2. getRateStr uses the same
    // pair, so the two places must stay in step.
    case c::kOpenTargetIfTypeMainCopy: return campaign() ? campaign()->getCopyStars(param, 1).first : 0;
    case c::kOpenTargetIfTypePefectCopy: return campaign() ? campaign()->getCopyStars(param, 2).first : 0;
    case c::kOpenTargetIfTypeTeamLevel: return user.simple.team_level;
    // A parameter of 0 or 1 means the white band itself, and 3 means two bands above it. The test
    // keeps the unsigned subtraction from wrapping at 0.
    case c::kOpenTargetIfTypeEquip: return getEquiptCount(c::kCoinEquipWhite + (param > 0 ? param - 1 : 0));
    case c::kOpenTargetIfTypeSoldier: return getSoldierCount(param);
    case c::kOpenTargetIfTypeSingleare: return user.other.single_arena_rank;
    case c::kOpenTargetIfTypeTomb: return TombData::info().history_win_count;
    case c::kOpenTargetIfTypeTotem: return getTotemCount(param);
    case c::kOpenTargetIfTypeSoldierTeam: return getSoldierList();
    case c::kOpenTargetIfTypeGlyph: return getSoueStone(param);
    // Evaluates the day's other rows again. updateCanget avoids this by counting during its own
    // walk.
    case c::kOpenTargetIfTypeAll: return getAllDoneByDay(dayOf(row));
    default: return 0;  // kOpenTargetIfTypeLogin and unknown kinds
  }
}

std::int64_t OpenTargetData::getRateCountItem(const Row& row) const {
  auto day = valueMap.find(dayOf(row));
  if (day == valueMap.end()) return 0;
  auto it = day->second.find(idOf(row));
  return it == day->second.end() ? 0 : it->second;
}

std::string OpenTargetData::getRateStr(const Row& row) {
  const std::uint32_t kind = num(row.if_type);
  const std::int64_t target = num(row.if_value_1);
  if (kind == c::kOpenTargetIfTypeLogin) return {};
  // In this group the target selects a campaign copy instead of being a goal to reach, so the text
  // names that copy. Team level is the exception and shows a ratio from the live value.
  if (num(row.a_type) == rules::kGroupCampaign) {
    if (kind == c::kOpenTargetIfTypeTeamLevel) return rules::ratioText(getValueByData(row), target);
    const std::uint32_t mode = kind == c::kOpenTargetIfTypeMainCopy ? 1 : 2;
    const std::uint32_t copy = campaign() ? campaign()->getMaxPassCopyStart(static_cast<int>(target), mode) : 0;
    std::optional<std::string> name;
    if (copy != 0) {
      if (auto r = server::findCopy(copy)) name = r->name;
    }
    return rules::campaignText(copy, name);
  }
  // An all-done row is measured against the day's count, not its own if_value_1: three of four
  // done reads "3/4".
  const std::int64_t goal = kind == c::kOpenTargetIfTypeAll ? getDayCount(dayOf(row)) : target;
  return rules::ratioText(getRateCountItem(row), goal);
}

bool OpenTargetData::hasGetItem(const Row& row) {
  return VarData::getVar(rules::takeVarName(static_cast<std::uint32_t>(row.day), idOf(row))) >= 1;
}

bool OpenTargetData::hasBuyItem(const Row& row) {
  return VarData::getVar(rules::buyVarName(static_cast<std::uint32_t>(row.day), idOf(row))) >= 1;
}

bool OpenTargetData::getCanBuyItem(const Row& row) const {
  return num(row.a_type) == typeBuy && dayOf(row) <= cur_openday.value_or(0) && !hasBuyItem(row);
}

std::int64_t OpenTargetData::getAllDoneByDay(int day) {
  std::int64_t done = 0;
  for (const Group& group : getJOpenTargetDay(day)) {
    for (const auto& row : group) {
      // countsForDay also prevents endless recursion: an all-done row passed to getDoneItemType
      // would come back here through getValueByData.
      if (rules::countsForDay(*row) && getDoneItemType(*row)) ++done;
    }
  }
  return done;
}

// --- condition values ----------------------------------------------------------------------

std::int64_t OpenTargetData::getEquiptCount(std::uint32_t band) {
  // Tests 16 pairs of type and level, each adding at most 1. Six items of type 1 level 2 and five
  // of type 1 level 3 make one set, and twelve of one pair are still one.
  std::int64_t sets = 0;
  for (std::uint32_t type = 1; type <= kEquipTypes; ++type) {
    for (std::uint32_t level = 1; level <= kEquipLevels; ++level) {
      if (manager::ports::getEquipmentCountForQuality(static_cast<int>(type), static_cast<int>(level),
                                                      static_cast<int>(band)) >= kFullSet)
        ++sets;
    }
  }
  return sets;
}

std::int64_t OpenTargetData::getSoldierCount(std::uint32_t star) {
  std::int64_t n = 0;
  for (const auto& [guid, hero] : SoldierData::getTable()) {
    if (hero.star >= star) ++n;
  }
  return n;
}

std::int64_t OpenTargetData::getTotemCount(std::uint32_t level) {
  std::int64_t n = 0;
  for (const auto& totem : TotemData::getData()) {
    if (totem.level >= level) ++n;
  }
  return n;
}

std::int64_t OpenTargetData::getSoldierList() {
  return static_cast<std::int64_t>(TempleData::getData().group_list.size());
}

std::int64_t OpenTargetData::getSoueStone(std::uint32_t quality) {
  std::int64_t n = 0;
  for (const auto& rune : TempleData::getData().glyph_list) {
    // Only runes with an embed_type above 0 count, whatever the quality of the others.
    if (rune.embed_type > 0 && TempleData::qualityOf(rune) >= static_cast<int>(quality)) ++n;
  }
  return n;
}

// --- texts and selection -------------------------------------------------------------------

std::int64_t OpenTargetData::getCurrentOpenTime() const { return gameData().getOpenTime() - rules::kDayShift; }

std::string OpenTargetData::getActivitTimeStr() const {
  const auto& data = gameData();
  if (data.getOpenTime() == 0) return {};
  const std::int64_t from = getCurrentOpenTime();
  // The end is ten full days after the shifted opening. Opened on the 1st at 08:00, the period
  // runs from the 1st to the 11th at 06:00, which is when day 10 ends.
  return rules::periodText(data.getServerDate(from), data.getServerDate(from + rules::kLastDay * 86400LL));
}

void OpenTargetData::setSelectIndex(int index) {
  if (index == selectIndex) return;
  selectIndex = index;
  core::eventMgr().dispatch(core::EventType::actOpenTargetUpdate);
}

void OpenTargetData::setSelectDay(int day) {
  if (day == selectDay) return;
  selectDay = day;
  getJOpenTargetDay(day);
  // Exactly one update goes out on either path. setSelectIndex announces nothing when the index is
  // already 1, so that case dispatches here.
  if (selectIndex != 1) {
    setSelectIndex(1);
  } else {
    core::eventMgr().dispatch(core::EventType::actOpenTargetUpdate);
  }
}

void OpenTargetData::addListener() {
  auto& events = core::eventMgr();
  for (auto e : kEvents) events.addListener(e, onEvent_);
}

void OpenTargetData::removeListener() {
  // Must walk the same list with the same handler as addListener, or some events would keep
  // calling the model.
  auto& events = core::eventMgr();
  for (auto e : kEvents) events.removeListener(e, onEvent_);
}

void OpenTargetData::sendMsg() { core::command().run(kTempleInfo); }

OpenTargetData& openTargetData() { return core::Services::current().get<OpenTargetData>(); }

}  // namespace game
