/*
 * Answers questions about the VIP time-limited shop from the player's purchase records, the global
 * limits and the shop table. Two server replies feed it: a week reply is passed on as an event,
 * and a buy reply updates the record list before its event goes out. Two bound commands send the
 * matching requests. The queries read the records, limits and server time at each call, so only
 * the selected level, the week and the refresh seconds are kept here. The week has to be set
 * before prices or packages are asked for, since the table is looked up by it.
 */
#include "game/vip/VipActivityData.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "server/tables/ItemTables.h"
#include "trans/AnyMessage.h"

namespace game {

namespace {

// A missing or unreadable setting is logged and read as 0, so callers always get a number.
std::int64_t globalNumber(const char* name) {
  auto row = server::findGlobal(name);
  if (!row || !row->data) {
    core::logMgr().error("Global ", name, " is missing; read as 0");
    return 0;
  }
  auto v = vip::parseGlobal(*row->data);
  if (!v) {
    core::logMgr().error("Global ", name, " is no whole number: ", *row->data, "; read as 0");
    return 0;
  }
  return *v;
}

// A whole non-negative argument, or none.
std::optional<std::uint32_t> u32Arg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // Written as !(n >= 0) so that NaN is refused too. 3 passes, while -1, 2.5 and 4294967296 give
  // none.
  if (!(n >= 0) || n > 4294967295.0 || n != std::floor(n)) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

core::Value goodsValue(const trans::SUserVipTimeLimitGoods& g) {
  return core::Value::object({{"vip_package_id", g.vip_package_id},
                              {"buyed_count", g.buyed_count},
                              {"next_buy_time", g.next_buy_time}});
}

}  // namespace

VipActivityData::VipActivityData(ReplyTable& call) {
  call.on<trans::PRVipTimeLimitShopWeek>([](const trans::PRVipTimeLimitShopWeek& r) {
    // The window's opening waits for its week on the ledger; a week no one waited for
    // opens nothing.
    answerWaited(trans::AnyMessage(r));
    // The numbers are only passed on: week_ and refreshSeconds_ change through setTimeWeek and
    // setNextRefreshTime.
    core::eventMgr().dispatch(core::EventType::VipTimeWeek,
                              core::Value::object({{"now_week", r.now_week}, {"next_refresh_time", r.next_refresh_time}}));
  });
  call.on<trans::PRVipTimeLimitShopBuy>([](const trans::PRVipTimeLimitShopBuy& r) {
    // The record is matched by vip_package_id and changed before the event is sent, so a listener
    // that asks for the bought count gets the new one.
    changeArrayByValue(gameData().user.viptimelimit_goods_list, &trans::SUserVipTimeLimitGoods::vip_package_id,
                       r.set_type, r.buyed_info, r.buyed_info.vip_package_id);
    core::eventMgr().dispatch(core::EventType::VipBuyPackage, goodsValue(r.buyed_info));
  });
  core::command().bind(kGoodsList, [](const core::Command::Args&) {
    session().send_msg(trans::PQVipTimeLimitShopWeek{});
    return core::Value();
  });
  core::command().bind(kBuy, [](const core::Command::Args& args) {
    auto level = u32Arg(args, 0);
    auto count = u32Arg(args, 1);
    // Both arguments must be valid, or no request is sent; an invalid one is not replaced by a
    // default.
    if (!level || !count) {
      core::logMgr().error(kBuy, ": needs a VIP level and a count; nothing sent");
      return core::Value();
    }
    trans::PQVipTimeLimitShopBuy q;
    q.vip_level = *level;
    q.count = *count;
    session().send_msg(q);
    return core::Value();
  });
}

// The commands are unbound only if the services and the command bus still exist, as this may run
// while they are being torn down.
VipActivityData::~VipActivityData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    cmd->unbind(kGoodsList);
    cmd->unbind(kBuy);
  }
}

vip::Globals VipActivityData::globals() {
  vip::Globals g;
  // Each limit is capped in 64 bits before it is narrowed, so a large setting cannot wrap: a buy
  // limit of 5000000000 becomes 4294967295.
  g.maxWeek = static_cast<int>(std::min<std::int64_t>(globalNumber("vip_timelimitshop_max_week"), 1'000'000));
  g.maxLevel = static_cast<int>(std::min<std::int64_t>(globalNumber("vip_timelimitshop_max_level"), 1000));
  g.buyLimit = static_cast<std::uint32_t>(std::min<std::int64_t>(globalNumber("vip_timelimitshop_buy_limit"), 4294967295));
  return g;
}

const std::vector<trans::SUserVipTimeLimitGoods>& VipActivityData::list() {
  return gameData().user.viptimelimit_goods_list;
}

std::uint32_t VipActivityData::vipLevel() { return gameData().getSimpleDataByKey("vip_level").value_or(0); }

// Sorts the player's own list in place and returns a reference to it, so the new order is seen by
// every other reader, list() included.
std::vector<trans::SUserVipTimeLimitGoods>& VipActivityData::getVipActivityList() {
  auto& l = gameData().user.viptimelimit_goods_list;
  std::stable_sort(l.begin(), l.end(),
                   [](const auto& a, const auto& b) { return a.vip_package_id < b.vip_package_id; });
  return l;
}

std::uint32_t VipActivityData::getCurrBuyCount(std::optional<int> level) const {
  const auto* r = vip::recordOf(list(), levelOr(level));
  // A level without a record counts as nothing bought.
  return r ? r->buyed_count : 0;
}

std::uint32_t VipActivityData::getNextBuyTime(std::optional<int> level) const {
  const auto* r = vip::recordOf(list(), levelOr(level));
  return r ? r->next_buy_time : 0;
}

std::int64_t VipActivityData::getTimeSplus(std::optional<int> level) const {
  return vip::secondsLeft(getNextBuyTime(level), gameData().getServerTime());
}

// True when the level is bought out under the buy limit at the current server time, not as soon as
// one package has been bought.
bool VipActivityData::isBuyPackage(std::optional<int> level) const {
  return vip::isBoughtOut(vip::recordOf(list(), levelOr(level)), globals().buyLimit, gameData().getServerTime());
}

bool VipActivityData::isMeetVipLevel(std::optional<int> level) const {
  const int l = levelOr(level);
  // A level of 0 or below is open to everyone. Testing that first also keeps a negative level from
  // the cast, where -1 would become 4294967295.
  return l <= 0 || vipLevel() >= static_cast<std::uint32_t>(l);
}

bool VipActivityData::isCanBuyPackage(std::optional<int> level) const {
  return isMeetVipLevel(level) && !isBuyPackage(level);
}

bool VipActivityData::isShowRedPoint() const {
  return vip::showRedPoint(list(), vipLevel(), globals(), gameData().getServerTime());
}

void VipActivityData::getFirstNotTake() {
  // When nothing can be bought, the present selection stays. The field is set directly, so unlike
  // setCurSelected this sends no changeSelect event.
  if (auto l = vip::firstBuyable(list(), vipLevel(), globals(), gameData().getServerTime())) selected_ = *l;
}

void VipActivityData::setCurSelected(int level) {
  // Selecting the same level again sends no event. Otherwise selected_ is changed before the
  // dispatch, so listeners already see the new level and get the old one from "prev".
  if (level == selected_) return;
  const int prev = selected_;
  selected_ = level;
  core::eventMgr().dispatch(core::EventType::changeSelect, core::Value::object({{"prev", prev}, {"curr", level}}));
}

void VipActivityData::setTimeWeek(std::optional<std::int64_t> week) { week_ = vip::cappedWeek(week, globals().maxWeek); }

void VipActivityData::setNextRefreshTime(std::optional<std::int64_t> serverTime) {
  // Stores the seconds left at the moment of the call: a refresh at 4600 with server time 1000
  // gives 3600. The value does not count down by itself, and a time already past makes it
  // negative.
  refreshSeconds_ = serverTime ? *serverTime - gameData().getServerTime() : 0;
}

server::VipTimeLimitShopPtr VipActivityData::getXlsDataByWeek(std::optional<int> level) const {
  // The result is null when the table has no such row, which getPackage turns into an empty list.
  return server::findVipTimeLimitShop(week_, levelOr(level));
}

vip::Price VipActivityData::getPrice(std::optional<int> level) const {
  return vip::priceOf(getXlsDataByWeek(level).get());
}

std::vector<server::Triple> VipActivityData::getPackage(std::optional<int> level) const {
  auto row = getXlsDataByWeek(level);
  if (!row) return {};
  // Sorted on a copy: the row is the design table's own, shared by every reader.
  auto pack = *row;
  server::sortPackItemsByValue(pack);
  return pack.item;
}

VipActivityData& vipActivityData() { return core::use<VipActivityData>(); }

}  // namespace game
