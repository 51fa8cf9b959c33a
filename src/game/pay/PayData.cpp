/*
 * Applies pay replies to the player record and turns the pay commands into requests, then answers
 * questions about purchases and month cards from that record. Reply handlers that change
 * gameData().user do so before they dispatch their event, so listeners read the new values. The
 * getters read the same record at call time and leave the arithmetic to the functions in
 * game::pay, adding the server time where a deadline matters. The commands stay bound by name from
 * the constructor until the destructor.
 */
#include "game/pay/PayData.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/login/MorvaneMgr.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "server/tables/ItemTables.h"

namespace game {

namespace {

// A u32 argument, or none (missing, fractional, out of range, not a number).
std::optional<std::uint32_t> u32Arg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // The negated comparison also rejects NaN, and the range is tested before the cast because
  // converting a double outside the target range is undefined. 7 passes; 7.5, -1 and 4294967296
  // give none.
  if (!(n >= 0) || n > 4294967295.0 || n != std::floor(n)) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

template <class Request>
void bindTargetCommand(const char* name) {
  // The closure keeps the bare pointer, so the name must outlive the binding; the callers pass
  // string constants of the class.
  core::command().bind(name, [name](const core::Command::Args& args) {
    auto id = u32Arg(args, 0);
    if (!id) {
      core::logMgr().error(name, ": no target id; nothing sent");
      return core::Value();
    }
    Request q;
    q.target_id = *id;
    session().send_msg(q);
    return core::Value();
  });
}

}  // namespace

PayData::PayData(ReplyTable& call) {
  call.on<trans::PRPayList>([](const trans::PRPayList& r) {
    // This reply is merged into the held list, whereas the totals and month cards below replace
    // what was held.
    pay::mergePays(gameData().user.pay_list, r.list);
    core::eventMgr().dispatch(core::EventType::UserPayUpdate);
  });
  call.on<trans::PRPayInfo>([](const trans::PRPayInfo& r) {
    gameData().user.pay_info = r.data;
    core::eventMgr().dispatch(core::EventType::UserPayUpdate);
  });
  call.on<trans::PRPayMonthCardList>([](const trans::PRPayMonthCardList& r) {
    gameData().user.month_card_list = r.card_list;
    core::eventMgr().dispatch(core::EventType::PRPayMonthCardList);
  });
  call.on<trans::PRPayMonthReward>(
      [](const trans::PRPayMonthReward&) { core::eventMgr().dispatch(core::EventType::PayMonthReward); });
  call.on<trans::PRPayNotice>([](const trans::PRPayNotice& r) {
    // Without a registered manager the notice is dropped.
    if (auto* mm = core::Services::current().find<MorvaneMgr>()) {
      mm->ad_pay(std::to_string(r.uid), std::to_string(r.coin), "");
    }
  });
  bindCommands();
}

PayData::~PayData() {
  // With no current service root there is no registry to unbind from.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : {kList, kInfo, kMonthReward, kNotice}) cmd->unbind(name);
  }
}

void PayData::bindCommands() {
  bindTargetCommand<trans::PQPayList>(kList);
  bindTargetCommand<trans::PQPayNotice>(kNotice);
  core::command().bind(kInfo, [](const core::Command::Args&) {
    session().send_msg(trans::PQPayInfo{});
    return core::Value();
  });
  core::command().bind(kMonthReward, [](const core::Command::Args&) {
    session().send_msg(trans::PQPayMonthReward{});
    return core::Value();
  });
}

const std::vector<trans::SUserPay>& PayData::getPayList() const { return gameData().user.pay_list; }
const trans::SUserPayInfo& PayData::getPayInfo() const { return gameData().user.pay_info; }
const std::vector<trans::SUserMonthCard>& PayData::cards() const { return gameData().user.month_card_list; }

std::size_t PayData::countPayByCoin(double price) const { return pay::countPayByPrice(getPayList(), price); }

pay::TimedCard PayData::getMoonData() const { return pay::firstTimedCard(cards(), gameData().getServerTime()); }

pay::CardState PayData::checkCardValid(const server::PayRecord& offer) const {
  // An offer without a price is looked up as price 0.
  return pay::cardOfOffer(cards(), offer.pay.value_or(0), gameData().getServerTime());
}

bool PayData::checkForEverCard() const { return pay::hasPermanentCard(cards()); }

// Rounds to the nearest day: 11 hours left gives 0, 36 hours gives 2.
std::int64_t PayData::getCardRemainDay() const { return pay::timeDay(getMoonData().secondsLeft); }

double PayData::getGivePresent(const server::PayRecord& offer) const {
  return pay::nextPresent(offer, getPayList());
}

std::vector<pay::PrivilegeLine> PayData::obtainPrivilegeList(std::optional<int> level) const {
  int lv = 0;
  if (level) {
    lv = *level;
  } else {
    // The minimum is taken on unsigned values, so a huge stored level cannot turn negative in the
    // cast; a stored 25 gives 20. A level passed by the caller is used unclamped.
    lv = static_cast<int>(std::min<std::uint32_t>(gameData().getSimpleDataByKey("vip_level").value_or(0),
                                                  pay::kVipMax));
  }
  std::string desc;
  if (auto row = server::findLevel(lv)) desc = row->vip_rights_desc.value_or("");
  std::vector<server::VipPrivilegePtr> rows;
  if (auto table = server::GetDataList<server::VipPrivilegeTable>()) {
    for (const auto& [id, row] : *table) rows.push_back(row);
  }
  return pay::privilegeLines(desc, rows, lv);
}

std::vector<server::PayPtr> PayData::getPayDataList() const { return server::payOffersInListOrder(); }

PayData& payData() { return core::use<PayData>(); }

}  // namespace game
