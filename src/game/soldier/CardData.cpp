/*
 * Runs the altar draws: each draw is predicted and shown on the client, then confirmed, corrected
 * or withdrawn. norQ, dimQ and typeQ check what their altar demands and choose how the draw is
 * paid; cardQ then takes the lock, predicts through Lottery, shows the result through rewardProcc,
 * sends the request and registers the wait. The wait ends in drawGranted or drawWithdrawn, and a
 * grant that no wait took goes to lateGrant. These paths share info_ (the server's last record),
 * virRewardData (the result on show), qLock and shownDraw_, which names the draw that owns the
 * screen.
 */
#include "game/soldier/CardData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Config.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/VarData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "server/AltarDraw.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/Registry.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
using namespace command_args;

namespace {

constexpr const char* kWaitKey = "cardq";
// The errors a draw is refused with: the diamond altar before its copy, a price or a
// free draw short, a draw the tables cannot make.
constexpr const char* kDrawRefusals[] = {"kErrAltarCopyNotPassed", "kErrCoinLack", "kErrItemDataNotExist"};

// A missing row and an empty cell both give none, so the caller picks the default.
std::optional<double> globalNumber(std::string_view name) {
  auto row = server::findGlobal(name);
  if (!row || !row->data) return std::nullopt;
  return server::cellNumber(*row->data);
}
using server::altar::globalWhole;
std::uint32_t whole(const server::Number& n) {
  return static_cast<std::uint32_t>(std::clamp<double>(n.value_or(0), 0, 4294967295.0));
}

std::int64_t now() { return gameData().getServerTime(); }
// An unknown level counts as 0, which is below any opening level above 0.
std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }

void waitShow() { core::command().run("loading wait show", {core::Value(kWaitKey)}); }
void waitHide() { core::command().run("loading wait hide", {core::Value(kWaitKey)}); }

// The draw's trace beside the server's answer.
void actionLog(const std::string& text) { core::logMgr().debug(text); }

void floatingError(const std::string& text) { manager::floatingTips().showError(text); }

std::string rewardText(const trans::S3UInt32& r) { return fmt::format("{}x{}", r.objid, r.val); }

}  // namespace

CardData& cardData() { return core::use<CardData>(); }

// Read once, on first need: the tables may arrive with an update after the start.
void CardData::readGlobals() const {
  if (globalsRead_) return;
  // Set before the reads, so a global missing now keeps its default for the life of this object.
  globalsRead_ = true;
  // The const getters call this on first need, while define and goldCopyId_ are not mutable, hence
  // the cast.
  auto& self = const_cast<CardData&>(*this);
  self.define.cdInterval = globalNumber("altar_lottery_free_interval").value_or(0);
  self.define.cdDimInterval = globalNumber("altar_lottery_gold_free_interval").value_or(0);
  self.goldCopyId_ = globalWhole("altar_lottery_gold_copy_passed_id");
}

CardData::CardData(ReplyTable& call) {

  auto& cmd = core::command();
  cmd.bind("altar info", [](const core::Command::Args&) {
    session().send_msg(trans::PQAltarInfo{});
    return core::Value();
  });
  cmd.bind("altar lottery", [](const core::Command::Args& a) {
    // The order type, count, use type is the one cardQ passes its arguments in; change both
    // together.
    trans::PQAltarLottery q;
    q.lottery_type = u32(at(a, 0));
    q.lottery_count = u32(at(a, 1));
    q.use_type = u32(at(a, 2));
    session().send_msg(q);
    return core::Value();
  });
  call.on<trans::PRAltarInfo>([this](const trans::PRAltarInfo& r) {
    addInfo(r);
    core::eventMgr().dispatch(ET::UserCardUpdate);
  });
  // The server's word first (the new info); then the ledger says whose answer it is.
  call.set("PRAltarLottery", [this](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRAltarLottery>();
    if (!r) return;
    actReward(*r);
    // answer() returning true means a waiting draw took the reply through its onReply. Otherwise
    // nothing waits for it any more, and lateGrant handles it.
    if (!waitedRequests().answer(m)) lateGrant(*r);
  });

  // The handler is kept in logout_ because the destructor needs the same one to remove it.
  logout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { forget(); });
  core::eventMgr().addListener(ET::UserLogout, logout_);
}

CardData::~CardData() {
  // At shutdown the service root, or a service in it, may already be gone, so each is looked up
  // and skipped when absent. The logout listener captures this and must not outlive the object.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(ET::UserLogout, logout_);
  if (auto* cmd = root->find<core::Command>()) {
    cmd->unbind("altar info");
    cmd->unbind("altar lottery");
  }
}

void CardData::addInfo(const trans::PRAltarInfo& r) { info_ = r.info; }
void CardData::actReward(const trans::PRAltarLottery& r) { info_ = r.info; }

void CardData::logReply(const trans::PRAltarLottery& r, const VirReward* predicted) const {
  actionLog("card：：：：：：serverback----------------");
  if (r.soldier_id != 0) {
    actionLog("card：getsoldier::::::" + std::to_string(r.soldier_id));
  } else {
    for (std::size_t i = 0; i < r.reward_list.size(); ++i) {
      std::string client;
      // Without a prediction, or when it is shorter than the server's list, the client column
      // stays blank.
      if (predicted && i < predicted->reward_list.size()) client = rewardText(predicted->reward_list[i]);
      actionLog(fmt::format("{}server:{}          client:{}", i + 1, rewardText(r.reward_list[i]), client));
    }
  }
  actionLog(std::string(44, '-'));
}

// Only the draw named by shownDraw_ may free the lock. If draw 7 is on screen and the grant names
// draw 6, the overlay, the lock and draw 7's prediction all stay as they are.
void CardData::drawGranted(WaitedRequests::Id id, const trans::PRAltarLottery& r) {
  if (id != shownDraw_) {
    // A draw let go by the window's closing: its result was shown then; the record has
    // the server's word now.
    logReply(r, nullptr);
    core::logMgr().info("altar draw: granted after the altar window closed");
    core::eventMgr().dispatch(ET::UserCardUpdate);
    return;
  }
  shownDraw_ = 0;
  qLock = false;
  waitHide();
  logReply(r, virRewardData ? &*virRewardData : nullptr);
  // A hero result is compared by its id alone; otherwise the rewards and ids must match in number
  // and order. A missing prediction also counts as different, but then there is nothing on show to
  // correct.
  const bool differs = !virRewardData ||
                       (r.soldier_id != 0 ? virRewardData->soldier_id != r.soldier_id
                                          : virRewardData->reward_list != r.reward_list ||
                                                virRewardData->id_list != r.id_list);
  // The server decided; a prediction that missed is a fault to see, and its result is shown.
  if (differs && virRewardData) {
    core::logMgr().error("altar draw: the server's result differs from the prediction");
    // Replaced before updateData, which takes no argument and so cannot carry the corrected result
    // itself.
    virRewardData = VirReward{r.id_list, r.reward_list, r.extra_reward_list, r.soldier_id};
    if (auto* pop = core::Services::current().find<manager::PopMgr>()) {
      if (auto* w = dynamic_cast<CardGetTarget*>(pop->getWindow("CardGet").get())) w->updateData();
    }
  }
  core::eventMgr().dispatch(ET::UserCardUpdate);
}

void CardData::drawWithdrawn(WaitedRequests::Id id, const std::string& why) {
  // Logged before the id check, so the end of a draw that was let go leaves a trace too.
  core::logMgr().log("altar", why);
  // Only the draw on screen has something to withdraw; one let go showed nothing since.
  if (id != shownDraw_) return;
  shownDraw_ = 0;
  refuse();
}

bool CardData::atAltar() {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  return pop && pop->isOpen("CardUI") && !pop->getIsHide("CardUI") && !pop->isClosing("CardUI");
}

// By now actReward has already stored the new info, so only the display is left to decide. qLock
// is tested as well as the window, because showing this result would overwrite the prediction of
// the draw that holds the lock.
void CardData::lateGrant(const trans::PRAltarLottery& r) {
  logReply(r, nullptr);
  // Its wait ran out, so its result was withdrawn; the player paid, and the record has the
  // server's word. It is shown only where the player still is: at the altar, no draw on screen.
  if (atAltar() && !qLock) {
    core::logMgr().info("altar draw: granted after its wait ran out; shown");
    virRewardData = VirReward{r.id_list, r.reward_list, r.extra_reward_list, r.soldier_id};
    rewardProcc();
  } else {
    core::logMgr().info("altar draw: granted after its wait ran out; not shown (the player left the altar)");
  }
  core::eventMgr().dispatch(ET::UserCardUpdate);
}

void CardData::refuse() {
  qLock = false;
  waitHide();
  virRewardData.reset();
  // Whatever the draw showed goes: the result screen, and the hero popup of a first draw.
  for (const char* shown : {"CardGet", "SoldierGetUI"}) {
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (pop && !pop->getIsHide(shown)) core::command().run("ui hide", {core::Value(shown), core::Value(true)});
  }
}

// Unlike refuse, this keeps virRewardData and hides no result window. With shownDraw_ at 0, a
// later grant or refusal of the same draw fails the id check and leaves the screen alone.
void CardData::releaseLock() {
  qLock = false;
  shownDraw_ = 0;
  waitHide();
}

double CardData::drawTimeout() {
  const core::Value& setting = core::config().data.get("altar_draw_timeout");
  // A setting that is missing, not a number, zero or negative falls back to kDrawTimeout.
  if (setting.isNumber() && setting.asNumber() > 0) return setting.asNumber();
  return kDrawTimeout;
}

void CardData::forget() {
  shownDraw_ = 0;
  qLock = false;
  virRewardData.reset();
}

// Seconds until the next free draw; zero or less means the cool-down is over. With free_time 1000
// and an interval of 600, 100 are left at 1500 and 0 at 1600. Without info the answer is also 0,
// which is why checkNormalFree tests info_ first.
std::int64_t CardData::getNorCdLTime() const {
  readGlobals();
  if (!info_) return 0;
  return static_cast<std::int64_t>(info_->free_time + define.cdInterval) - now();
}

std::int64_t CardData::getDimCdLTime() const {
  readGlobals();
  if (!info_) return 0;
  return static_cast<std::int64_t>(info_->gold_free_time + define.cdDimInterval) - now();
}

bool CardData::checkNormalFree() const {
  return info_ && info_->free_count > 0 && getNorCdLTime() <= 0;
}

// Needs a ticket whose item exists in the item table, and at least ticket->val of it in the
// player's hands.
bool CardData::getEnItem(const std::optional<trans::S3UInt32>& ticket) {
  if (!ticket || !server::findItem(ticket->objid)) return false;
  return ItemData::getItemCount(ticket->objid) >= ticket->val;
}

std::optional<trans::S3UInt32> CardData::ticketOf(std::uint32_t lotteryType) {
  return server::altar::ticketOf(lotteryType);
}

bool CardData::checkItemFreeForNor() const { return getEnItem(ticketOf(c::kAltarLotteryByMoney)); }
bool CardData::checkItemFreeForDim() const { return getEnItem(ticketOf(c::kAltarLotteryByGold)); }

std::optional<trans::S3UInt32> CardData::nextTypePrice() const {
  if (!info_) return std::nullopt;
  return server::altar::typePrice(*info_);
}

std::optional<double> CardData::nextTypeProb() const {
  if (!info_) return std::nullopt;
  return server::altar::typeChance(*info_);
}

bool CardData::isDimOpen() const {
  // goldCopyId_ holds 0 until the globals are read, so this has to come before the lookup.
  readGlobals();
  auto t = soldier_ports::campaignPort().copyLogTime(goldCopyId_);
  return t && *t > 0;
}

// True when some draw costs no coins or diamonds: a free draw or a held ticket. The diamond altar
// counts only once it is open, and the armour-type altar is not considered.
bool CardData::Free() const {
  return checkNormalFree() || (isDimOpen() && (getDimCdLTime() <= 0 || checkItemFreeForDim())) ||
         checkItemFreeForNor();
}

void CardData::norQ(std::uint32_t times, std::uint32_t singlePrice, std::uint32_t tenPrice) {
  // A further press while a draw is in flight starts nothing and only brings up the waiting
  // overlay.
  if (qLock) return waitShow();
  if (teamLevel() < globalWhole("altar_lottery_open_lv")) {
    // The draw stops here whatever checkLackCoin returns, so its result is not used.
    coinData().checkLackCoin(c::kCoinTeamLevel, globalWhole("altar_lottery_open_lv"));
    return;
  }
  // Filled before the price check, so qInfo describes the last draw asked for, even one that a
  // short purse then stopped.
  define.qInfo.type = c::kAltarLotteryByMoney;
  define.qInfo.times = times;
  std::uint32_t use = c::kAltarLotteryUseDefault;
  if (times == 1) {
    define.qInfo.need = singlePrice;
    // A single draw uses the free draw first, then a ticket, then coins. The first two skip the
    // price check, as no coins are spent.
    if (checkNormalFree()) return cardQ(c::kAltarLotteryByMoney, 1, c::kAltarLotteryUseFree);
    if (checkItemFreeForNor()) {
      use = c::kAltarLotteryUseItem;
    } else if (coinData().checkLackCoin(c::kCoinMoney, singlePrice)) {
      return;
    }
  } else {
    // Any count other than 1 is priced at tenPrice and never uses the free draw or a ticket.
    define.qInfo.need = tenPrice;
    if (coinData().checkLackCoin(c::kCoinMoney, tenPrice)) return;
  }
  cardQ(c::kAltarLotteryByMoney, times, use);
}

void CardData::dimQ(std::uint32_t times, std::uint32_t singlePrice, std::uint32_t tenPrice) {
  if (qLock) return waitShow();
  if (teamLevel() < globalWhole("altar_lottery_open_lv")) {
    coinData().checkLackCoin(c::kCoinTeamLevel, globalWhole("altar_lottery_open_lv"));
    return;
  }
  if (!isDimOpen()) return floatingError("亲别急，先开荒副本吧");
  define.qInfo.type = c::kAltarLotteryByGold;
  define.qInfo.times = times;
  std::uint32_t use = c::kAltarLotteryUseDefault;
  if (times == 1) {
    define.qInfo.need = singlePrice;
    // Here the cool-down alone decides whether the draw is free; there is no free_count test as at
    // the coin altar. While it runs, a ticket goes before diamonds.
    if (getDimCdLTime() > 0) {
      if (checkItemFreeForDim()) {
        use = c::kAltarLotteryUseItem;
      } else if (coinData().checkLackCoin(c::kCoinGold, singlePrice)) {
        return;
      }
    } else {
      use = c::kAltarLotteryUseFree;
    }
  } else {
    define.qInfo.need = tenPrice;
    if (coinData().checkLackCoin(c::kCoinGold, tenPrice)) return;
  }
  cardQ(c::kAltarLotteryByGold, times, use);
}

// The price is that of the next purchase in info_, so nothing happens before the info has arrived.
// A count other than 1 passes here, but Lottery rejects it and cardQ then sends nothing.
void CardData::typeQ(std::uint32_t times) {
  if (qLock) return waitShow();
  if (!info_) return;
  if (server::altar::typeDrawsUsedUp(*info_)) return floatingError("已达最大购买次数");
  auto price = server::altar::typePrice(*info_);
  if (!price) return;
  if (coinData().checkLackCoinX(&*price)) return;
  define.qInfo = {c::kAltarLotteryByType, times, price->val};
  cardQ(c::kAltarLotteryByType, times, c::kAltarLotteryUseDefault);
}

void CardData::cardQ(std::uint32_t type, std::uint32_t count, std::uint32_t useType) {
  virRewardData.reset();
  // Taken before the prediction, and given back at once if Lottery yields none; in that case
  // nothing is shown or sent.
  qLock = true;
  virRewardData = Lottery(type, count, useType);
  if (!virRewardData) {
    qLock = false;
    return;
  }
  actionLog("CardData.cardQ：：" + std::to_string(virRewardData->reward_list.size()));
  actionLog(fmt::format("CardData.cardQ_data******type:{}   count:{}  use_type:{}", type, count, useType));
  // The result goes on screen before the request leaves, so the player does not wait for the
  // reply.
  rewardProcc();
  core::command().run("altar lottery", {core::Value(std::int64_t{type}), core::Value(std::int64_t{count}),
                                        core::Value(std::int64_t{useType})});
  WaitedRequests::Request draw;
  draw.feature = "altar";
  draw.replies = {"PRAltarLottery"};
  draw.refusals.assign(std::begin(kDrawRefusals), std::end(kDrawRefusals));
  draw.timeout = drawTimeout();
  // Each end names its draw: a later draw's screen is never taken by an earlier one's end.
  draw.onReply = [this](WaitedRequests::Id id, const trans::AnyMessage& m) {
    if (const auto* r = m.as<trans::PRAltarLottery>()) drawGranted(id, *r);
  };
  draw.onRefused = [this](WaitedRequests::Id id, const std::string& key) { drawWithdrawn(id, "draw refused: " + key); };
  draw.onTimeout = [this](WaitedRequests::Id id) { drawWithdrawn(id, "draw unanswered: its wait ends"); };
  // The ledger's id becomes the owner of the screen; drawGranted and drawWithdrawn compare their
  // id with it.
  shownDraw_ = waitedRequests().wait(std::move(draw));
}

void CardData::rewardProcc() {
  if (!virRewardData) return;
  if (virRewardData->soldier_id != 0) return SoldierData::soldierGetUI({}, virRewardData->soldier_id);
  auto* pop = core::Services::current().find<manager::PopMgr>();
  // A result screen that already exists is refreshed in place instead of being opened again.
  if (pop && pop->getWindow("CardGet")) {
    if (auto* w = dynamic_cast<CardGetTarget*>(pop->getWindow("CardGet").get())) w->updateData();
    return;
  }
  core::command().run("ui show", {core::Value("CardGet"), core::Value(std::int64_t{manager::SPECIAL})});
}

// Predicts the draw from the player's counters, the tables and the announced info. None means it
// cannot be made, and cardQ then gives it up.
std::optional<CardData::VirReward> CardData::Lottery(std::uint32_t type, std::uint32_t count,
                                                     std::uint32_t useType) {
  const trans::SAltarInfo* info = getInfo();
  if (type == c::kAltarLotteryByType) {
    if (count != 1 || !info) return std::nullopt;
    if (server::altar::typeDrawsUsedUp(*info)) {
      floatingError("等级不符合");
      return std::nullopt;
    }
  }
  // Stays 0 for multiple draws and the armour-type altar; only single coin and diamond draws are
  // numbered.
  std::uint32_t ordinal = 0;
  std::uint32_t firstGet = 0;
  bool first = false;
  if (type == c::kAltarLotteryByMoney && count == 1) {
    // The counter holds the draws already made, so 0 gives ordinal 1, the only one that can bring
    // the fixed first hero.
    ordinal = VarData::getVar("altar_lottery_money_count") + 1;
    if (ordinal == 1) firstGet = globalWhole("altar_lottery_money_first_get");
  } else if (type == c::kAltarLotteryByGold && count == 1) {
    // Only a single draw paid with diamonds can be the first paid one; a free draw or a ticket
    // leaves this false.
    first = useType == c::kAltarLotteryUseDefault && VarData::getVar("altar_lottery_first_cost_gold_time") == 0;
    ordinal = VarData::getVar("altar_lottery_gold_count") + 1;
    if (ordinal == 1) firstGet = globalWhole("altar_lottery_gold_first_get");
  } else if (type == c::kAltarLotteryByGold) {
    first = VarData::getVar("altar_lottery_first_ten_count_time") == 0;
  } else if (type == c::kAltarLotteryByType) {
    // The next purchase needs its own Level row: with t_count 4, row 5 must exist. info is not
    // null here, as the check at the top has already turned that case away.
    if (!server::findLevel(static_cast<double>(info->t_count) + 1)) return std::nullopt;
  }
  if (firstGet > 0) {
    VirReward v;
    // The reward lists stay empty; a soldier_id other than 0 is what marks a hero result for
    // rewardProcc and logReply.
    v.soldier_id = firstGet;
    return v;
  }
  server::altar::DrawRequest q;
  q.info = info;
  q.teamLevel = teamLevel();
  q.lotteryType = type;
  q.count = count;
  q.ordinal = ordinal;
  q.first = first;
  q.owns = [](std::uint32_t soldierId) { return !SoldierData::notHaveSoldier(soldierId); };
  server::altar::SeededSource seeded;
  // A source set through setRandomSource replaces the seeded one, which is otherwise made afresh
  // for each prediction.
  auto result = server::altar::RandomRewards(q, random_ ? *random_ : seeded);
  if (!result) {
    core::logMgr().debug("客户端生成抽卡数据有问题");
    return std::nullopt;
  }
  VirReward v;
  v.id_list = std::move(result->id_list);
  v.reward_list = std::move(result->reward_list);
  v.extra_reward_list = std::move(result->extra_reward_list);
  return v;
}

// Finds the running offer period by laying the table's rows end to end from the activity's start
// and repeating them. With rows of 3 and 4 days, on day 19 two whole cycles are skipped to day 14;
// row 1 ends on day 17, row 2 on day 21, so the result is end 21, start 17, row 2.
CardData::TypeTime CardData::getTypeTime() const {
  auto act = soldier_ports::activityPort().findActionInfo("type_altar");
  const std::int64_t t = now();
  if (!act || act->end_time <= t) return std::nullopt;
  auto rows = server::GetDataList<server::AltarTypeTable>();
  const std::size_t n = rows->size();
  std::int64_t days = 0;
  for (const auto& [id, row] : *rows) days += static_cast<std::int64_t>(whole(row->day));
  // Periods that last no time at all would never end the walk.
  if (n == 0 || days == 0) {
    core::logMgr().error("AltarType: the offer periods last no day at all");
    return std::nullopt;
  }
  // Whole cycles first, then the walk through the last one.
  const std::int64_t cycle = days * 86400;
  std::int64_t end = act->start_time;
  // Integer division drops the part cycle, so the walk below starts less than one cycle before t,
  // however long the activity has run.
  if (t >= end + cycle) end += (t - end) / cycle * cycle;
  std::size_t k = 0;
  std::int64_t span = 0;
  for (;;) {
    span = static_cast<std::int64_t>(whole(rows->at(k).second->day)) * 86400;
    // A row of 0 days moves nothing, so the walk passes over it.
    end += span;
    if (t < end) break;
    k = (k + 1) % n;
  }
  // The end is cut to the activity's own end, while the start is taken from the uncut one. Row
  // numbers count from 1.
  return std::make_tuple(std::min(end, act->end_time), end - span, static_cast<std::uint32_t>(k + 1));
}

// The first row in table order with this type wins; null when there is none.
server::AltarTypePtr CardData::findAltarType(std::uint32_t armourType) {
  for (const auto& [id, row] : *server::GetDataList<server::AltarTypeTable>()) {
    if (whole(row->t_type) == armourType) return server::findAltarType(id);
  }
  return nullptr;
}

// Hours appear only when there are some: 3725 gives "01:02:05" and 65 gives "01:05". A negative
// time, such as a cool-down already over, reads "00:00".
std::string CardData::secondToString(std::int64_t s) {
  if (s < 0) s = 0;
  const std::int64_t h = s / 3600, m = (s / 60) % 60, sec = s % 60;
  return (h != 0 ? fmt::format("{:02}:", h) : std::string()) + fmt::format("{:02}:{:02}", m, sec);
}

}  // namespace game
