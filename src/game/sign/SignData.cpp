/*
 * Derives the sign-in state from the player record, the day's variables and the server tables.
 * Replies write into that record, then dispatch an event for listeners and refresh the cached
 * canGet_ flag; variable, day and open-time events refresh it too. The date questions build on
 * getCountInOpenDay, which turns a shifted time into a day number counted from 1. The cumulative
 * rewards build on getNextCount and getNextTotalReward, which call each other with care over the
 * default argument.
 */
#include "game/sign/SignData.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/session/ReplyTable.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Sprite.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {

// A table that is not loaded counts as zero rows.
std::size_t rowCount(const auto& table) { return table ? table->size() : 0; }

}  // namespace

SignData::SignData(ReplyTable& call) {
  call.on<trans::PRSign>([this](const trans::PRSign& r) {
    // The record is written before the event goes out, so listeners that read the model see the
    // new sign.
    addMarkLog(r.sign);
    core::eventMgr().dispatch(core::EventType::UserMarkUpdate);
    if (auto* tips = core::Services::current().find<manager::TipsMgr>()) {
      tips->floatingNode(engine::Sprite::create(kSigned));
    }
    // No announcement is needed here, since the event was dispatched above.
    recompute(false);
  });
  call.on<trans::PRTakeSignSumReward>([this](const trans::PRTakeSignSumReward& r) {
    addRewardLog(r.reward_id);
    core::eventMgr().dispatch(core::EventType::UserMarkReward);
    recompute(false);
  });
  // Nothing is recorded from this reply: whether the luxury reward was taken is read from the
  // kHaohuaTaken variable, whose own update event triggers a recompute.
  call.on<trans::PRTakeHaohuaReward>([this](const trans::PRTakeHaohuaReward&) {
    core::eventMgr().dispatch(core::EventType::UserMarkReward);
    recompute(false);
  });
  onVar_ = core::EventMgr::handler([this](const core::Value& key, const core::EventName&) {
    const std::string k = key.stringOr("");
    if (k == kRecharge || k == kHaohuaTaken) recompute(true);
  });
  onDay_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { recompute(true); });
  // Both events need the same reaction, so they share one handler, registered under two event
  // types.
  onOpen_ = onDay_;
  auto& events = core::eventMgr();
  events.addListener(core::EventType::UserVarUpdate, onVar_);
  events.addListener(core::EventType::DAY_EVENT, onDay_);
  events.addListener(core::EventType::OpenTimeRec, onOpen_);
}

SignData::~SignData() {
  core::Services* root = core::Services::currentOrNull();
  // The handlers capture this, so they must be removed while the event manager still exists; if it
  // is already gone, there is nothing to detach from.
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::UserVarUpdate, onVar_);
    events->removeListener(core::EventType::DAY_EVENT, onDay_);
    events->removeListener(core::EventType::OpenTimeRec, onOpen_);
  }
}

void SignData::recompute(bool announce) {
  // Before the player record there is nothing to sign.
  if (!gameData().loaded()) {
    canGet_.reset();
    return;
  }
  getCanGet(true);
  if (announce) core::eventMgr().dispatch(core::EventType::UserMarkUpdate);
}

// Hands out a mutable reference into the player record even from a const method, so what
// addMarkLog writes is what the getters read.
trans::SSignInfo& SignData::getServerData() const { return gameData().user.sign_info; }

std::int64_t SignData::getCurrentSeverTime() const { return gameData().getServerTime() - kShift; }

std::int64_t SignData::getCurrentOpenTime() const {
  const std::int64_t open = gameData().getOpenTime();
  // Zero means the opening is unknown and must stay zero; shifting it would give -21600, which
  // would pass for a real time.
  return open == 0 ? 0 : open - kShift;
}

core::ServerDate SignData::getCurrentSeverDate(std::int64_t shifted) const { return gameData().getServerDate(shifted); }

bool SignData::isOneDay(std::int64_t a, std::int64_t b) const {
  return core::dayNumber(getCurrentSeverDate(a)) == core::dayNumber(getCurrentSeverDate(b));
}

int SignData::getDifDay(std::int64_t a, std::int64_t b) const {
  if (a == 0 || b == 0) return 0;
  return static_cast<int>(core::dayNumber(getCurrentSeverDate(a)) - core::dayNumber(getCurrentSeverDate(b)));
}

// Day number of a shifted time, with the opening date as day 1 and 0 for earlier dates. Example:
// the server opens at 10:00 on the 10th, shifted to 04:00 the same day. At 05:00 on the 12th the
// shifted time is 23:00 on the 11th, so the difference is 1 and the result is day 2.
int SignData::getCountInOpenDay(std::optional<std::int64_t> t) const {
  const std::int64_t open = getCurrentOpenTime();
  if (gameData().getOpenTime() == 0) return 0;  // no opening known: no day
  const std::int64_t at = t.value_or(getCurrentSeverTime());
  if (at < open && isOneDay(at, open)) return 1;
  const int d = getDifDay(at, open);
  if (d == 0) return 1;
  return d > 0 ? d + 1 : 0;
}

const trans::SSign* SignData::getServerDay(std::uint32_t dayId) const {
  const auto& list = getServerData().sign_list;
  auto it = std::find_if(list.begin(), list.end(), [dayId](const trans::SSign& s) { return s.day_id == dayId; });
  return it == list.end() ? nullptr : &*it;
}

bool SignData::getServerReward(std::uint32_t sumId) const {
  const auto& list = getServerData().sum_list;
  return std::find(list.begin(), list.end(), sumId) != list.end();
}

bool SignData::hasSign(std::optional<std::int64_t> t) const {
  const int i = getCountInOpenDay(t);
  if (i <= 0) return false;
  auto row = server::findSignDay(i);
  return row && getServerDay(static_cast<std::uint32_t>(row->id)) != nullptr;
}

bool SignData::canSign(std::optional<std::int64_t> t) const {
  const std::int64_t at = t.value_or(getCurrentSeverTime());
  // Signing is limited to the current game day, so a missed day cannot be made up and a later one
  // cannot be taken early.
  return getCountInOpenDay(at) > 0 && isOneDay(at, getCurrentSeverTime()) && !hasSign(at);
}

std::size_t SignData::getCount() const { return getServerData().sign_list.size(); }

// Finds the reward row for exactly n signed days. The early exit at a larger sum_days relies on
// the rows coming in ascending order: with rows for 3 and 7 days, n = 5 stops at the second row
// and returns null.
server::SignSumPtr SignData::getNextTotalReward(std::optional<std::uint32_t> count) const {
  const std::uint32_t n = count ? *count : getNextCount();
  auto rows = server::GetDataList<server::SignSumTable>();
  if (!rows) return nullptr;
  for (const auto& [id, row] : *rows) {
    const double days = row->sum_days.value_or(0);
    if (days == n) return server::findSignSum(row->id);
    if (days > n) return nullptr;
  }
  return nullptr;
}

// Smallest day count whose reward exists and is not yet taken, capped at the number of table rows.
// With seven rows for days 1 to 7 and the first two taken, it returns 3. The cap also ends the
// loop once everything is taken.
std::uint32_t SignData::getNextCount() const {
  const std::size_t rows = rowCount(server::GetDataList<server::SignSumTable>());
  for (std::uint32_t n = 1;; ++n) {
    if (rows <= n) return n;
    // The count must be passed: the default argument would call back into this method without end.
    auto row = getNextTotalReward(n);
    if (row && !getServerReward(static_cast<std::uint32_t>(row->id))) return n;
  }
}

bool SignData::canGetSum() const {
  const std::uint32_t next = getNextCount();
  if (next > getCount()) return false;
  auto row = getNextTotalReward(next);
  // The taken check is repeated because getNextCount returns its cap without looking at whether
  // that reward was taken.
  return row && !getServerReward(static_cast<std::uint32_t>(row->id));
}

bool SignData::isRechargeHaoHua() const {
  auto row = server::findGlobal("sign_haohua_reward_recharge_count");
  double need = 0;
  try {
    // A missing row or value means a threshold of 0, while text that std::stod cannot read is
    // logged and refuses the reward.
    need = row && row->data ? std::stod(*row->data) : 0;
  } catch (...) {
    core::logMgr().error("Global sign_haohua_reward_recharge_count is no number");
    return false;
  }
  return VarData::getVar(kRecharge) >= need;
}

bool SignData::hasGetHaoHua() const { return VarData::getVar(kHaohuaTaken) != 0; }

// Picks the row whose rewards are on display: today's, or tomorrow's once today's part is taken.
// On day 3 after signing, the normal row is 4 while the luxury row stays 3 until that reward is
// taken. The index is held at the last row when the days run past the table.
server::SignDayPtr SignData::getCurJSinData(bool luxury) const {
  int i = getCountInOpenDay();
  if (i <= 0) i = 1;
  if (!luxury && getServerDay(static_cast<std::uint32_t>(i))) ++i;
  if (luxury && hasGetHaoHua()) ++i;
  const auto rows = static_cast<int>(rowCount(server::GetDataList<server::SignDayTable>()));
  if (i >= rows) i = rows;
  return server::findSignDay(i);
}

std::vector<std::int64_t> SignData::getItemTimeList() const {
  const std::int64_t now = getCurrentSeverTime();
  const int wday = getCurrentSeverDate(now).wday;  // 1 Sunday
  // Turns a Sunday-first weekday into a Monday-first one. On a Wednesday wday is 4 and w is 3, so
  // the list runs from two days back to four days ahead.
  const int w = wday == 1 ? 7 : wday - 1;
  std::vector<std::int64_t> out;
  for (int k = 1; k <= 7; ++k) out.push_back(now + static_cast<std::int64_t>(k - w) * 86400);
  return out;
}

void SignData::addMarkLog(const trans::SSign& sign) {
  auto& list = getServerData().sign_list;
  // A repeated day replaces its entry, because getCount takes the list's size as the number of
  // signed days.
  auto it = std::find_if(list.begin(), list.end(), [&](const trans::SSign& s) { return s.day_id == sign.day_id; });
  if (it != list.end()) *it = sign;
  else list.push_back(sign);
}

void SignData::addRewardLog(std::uint32_t sumId) { getServerData().sum_list.push_back(sumId); }

bool SignData::getCanGet(bool force) {
  // The value is cached, so the passing of time alone does not change it; a forced call or a reset
  // is what makes it fresh.
  if (force || !canGet_) canGet_ = canSign() || canGetSum() || canGetHaoHua();
  return *canGet_;
}

SignData& signData() { return core::use<SignData>(); }

}  // namespace game
