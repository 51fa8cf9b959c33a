/*
 * Keeps the data behind the auction window: a grid of listings on offer keyed by group, armour
 * type and tier, the player's own listings, the bag goods that can be put up, and the sale log.
 * The constructor binds the server replies that fill these rows and the commands that send the
 * requests; the list replies store their data first and touch the window only if it exists. A
 * request for one cell goes through refreshbuylist to waitCell, which books it with the ledger of
 * waited requests, while asked_ and overlaid_ track which waits are open and which of them hold
 * the loading overlay. Logout empties the rows, and the destructor withdraws what was registered.
 */
#include "game/market/AuctionData.h"

#include <cmath>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/market/MarketRequests.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "server/tables/ItemTables.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
using auction::AuctionRow;
using auction::RowKind;
using Args = core::Command::Args;
namespace sa = command_args;

constexpr const char* kActiveScoreName = "手工活力";
constexpr const char* kEarlyLog = "PRMarketLogData before the player record";

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }
void waitShow() { run("loading wait show", {core::Value(AuctionData::kWaitKey)}); }
void waitHide() { run("loading wait hide", {core::Value(AuctionData::kWaitKey)}); }
void dispatch(const core::EventName& name) { core::eventMgr().dispatch(name); }

// A percent argument as the wire carries it (0 to 255), none when it is no number.
std::optional<std::uint8_t> percentArg(const core::Value& v) {
  // The comparison is negated so that NaN is refused along with negative numbers. A fraction is
  // cut off: 99.9 goes out as 99.
  if (!v.isNumber() || !(v.asNumber() >= 0) || v.asNumber() > 255) return std::nullopt;
  return static_cast<std::uint8_t>(v.asNumber());
}

// A random source registered with the services takes precedence, which lets the caller's
// environment decide the draws; the device source serves only when none is registered.
double draw() {
  if (auto* source = core::Services::current().find<core::RandomSource>()) return source->uniform();
  core::DeviceRandomSource fallback;
  return fallback.uniform();
}

}  // namespace

AuctionData::AuctionData(ReplyTable& call) {
  // A list for no cell (armour type 0) is dropped with this line.
  call.documentRefusal("PRMarketCustomBuyList", "PRMarketCustomBuyList: armour type ");
  // The cell first, then the ledger ends the oldest list request (the overlay with it).
  call.set("PRMarketCustomBuyList", [this](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMarketCustomBuyList>();
    if (!r) return;
    setUntilList(*r);
    if (windowExists()) run("refreshAuctionBuy");
    answerWaited(m);
  });
  call.on<trans::PRMarketBuyList>([this](const trans::PRMarketBuyList& r) {
    // The grid is replaced even while the window is closed, so the rows are there when it opens.
    setStorelist(r.data);
    if (!windowExists()) return;
    run("refreshAuctionBuy");
    if (gameData().loaded()) setSaleList(gameData().user.market_log);
  });
  call.on<trans::PRMarketBuyData>([this](const trans::PRMarketBuyData& r) { Changebuy(r.data); });
  call.on<trans::PRMarketSellList>([this](const trans::PRMarketSellList& r) {
    setShangjialist(r.data);
    if (windowExists()) dispatch(core::EventType::AuctionSellView);
  });
  call.on<trans::PRMarketSellData>([this](const trans::PRMarketSellData&) {
    if (windowExists()) run("salelist");
  });
  call.on<trans::PRMarketLogData>([this](const trans::PRMarketLogData& r) {
    if (!gameData().loaded()) {
      core::logMgr().error(kEarlyLog, "; the sale is not logged");
      return;
    }
    // The player record holds the log itself; the sale rows are only a view of it, rebuilt whole
    // from the record after the new entry is added.
    gameData().user.market_log.push_back(r.data);
    setSaleList(gameData().user.market_log);
    if (windowExists()) dispatch(core::EventType::AuctionRecordView);
  });
  // The batch replies keep MarketRequests' announcement; the window's follow-up is added.
  // A batch purchase is waited for by the feature that sends it: the ledger hears the
  // answer once it is announced.
  call.set("PRMarketBatchBuy", [this](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMarketBatchBuy>();
    if (!r) return;
    core::eventMgr().dispatch(core::EventType::MarketBatchBuy, core::Value::opaque(*r));
    if (windowExists()) {
      requestSelected();
      dispatch(core::EventType::AuctionSellView);
    }
    answerWaited(m);
  });
  call.on<trans::PRMarketBuyAll>([this](const trans::PRMarketBuyAll& r) {
    manager::floatingTips().showError(r.result == 0 ? "购买成功" : "购买失败");
    if (!windowExists()) return;
    requestSelected();
    dispatch(core::EventType::AuctionSellView);
  });
  // A purchase is not waited for (its answer is shown when it comes); the overlay is the
  // list request's.
  call.on<trans::PRMarketBuy>([this](const trans::PRMarketBuy& r) {
    if (r.result == 0) {
      ports::effectsPort().showSuccess("购买成功");
      if (windowExists()) {
        requestSelected();
        run("salelist");
      }
      return;
    }
    manager::messageBoxes().showMsgBox(auction::buyErrorBox(r.result), [this] {
      // The window is looked up inside the callback because it may have been closed while the
      // message box was up.
      if (!windowExists()) return;
      requestSelected();
      run("salelist");
      dispatch(core::EventType::AuctionSellView);
    });
  });
  call.documentRefusal("PRMarketLogData", kEarlyLog);
  bindCommands();
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

AuctionData::~AuctionData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  // Their ends call into this model.
  if (auto* ledger = root->find<WaitedRequests>())
    for (auto id : asked_) ledger->forget(id);
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
  if (auto* cmd = root->find<core::Command>())
    for (const char* name : kNames) cmd->unbind(name);
}

// The sending half of the model. Commands read their arguments by position from 0, return an empty
// value, and report nothing about the outcome: that comes later through the replies bound in the
// constructor.
void AuctionData::bindCommands() {
  auto& cmd = core::command();
  cmd.bind("buylist", [](const Args&) {
    session().send_msg(trans::PQMarketBuyList{});
    return core::Value();
  });
  cmd.bind("refreshbuylist", [this](const Args& a) {
    // Argument 0 is the group, which the request does not carry, so reading starts at 1. Argument
    // 3 says whether the loading overlay is wanted.
    const core::Value& type = sa::at(a, 1);
    const core::Value& tier = sa::at(a, 2);
    if (!type.isNumber() || !tier.isNumber()) {
      core::logMgr().error("refreshbuylist: needs an armour type and a tier; nothing sent");
      return core::Value();
    }
    trans::PQMarketCustomBuyList q;
    q.equip = static_cast<std::uint8_t>(sa::u32(type) & 0xff);
    // The request names a level, not a tier: the tier's start level goes out, and setUntilList
    // turns the level in the answer back into a tier.
    q.level = static_cast<std::uint16_t>(auction::tierStartLevel(static_cast<int>(tier.asNumber())));
    // No session: nothing went out, so nothing is waited for.
    if (session().send_msg(q)) waitCell(q, sa::at(a, 3).truthy());
    return core::Value();
  });
  cmd.bind("salelist", [](const Args&) {
    session().send_msg(trans::PQMarketSellList{});
    return core::Value();
  });
  cmd.bind("shangjia", [](const Args& a) {
    auto coin = sa::tripleOf(sa::at(a, 0));
    auto percent = percentArg(sa::at(a, 1));
    // Goods with a count of zero are refused here, before a request is built.
    if (!coin || !percent || coin->val == 0) {
      core::logMgr().error("shangjia: needs goods with a count and a percent; nothing sent");
      return core::Value();
    }
    trans::PQMarketCargoUp q;
    q.coin = *coin;
    q.percent = *percent;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("xiajia", [](const Args& a) {
    trans::PQMarketCargoDown q;
    q.cargo_id = sa::u32(sa::at(a, 0));
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("marketxiugai", [](const Args& a) {
    auto percent = percentArg(sa::at(a, 1));
    if (!percent) {
      core::logMgr().error("marketxiugai: needs a percent; nothing sent");
      return core::Value();
    }
    trans::PQMarketCargoChange q;
    q.cargo_id = sa::u32(sa::at(a, 0));
    q.percent = *percent;
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("auction buy", [](const Args& a) {
    trans::PQMarketBuy q;
    q.guid = sa::u32(sa::at(a, 0));
    q.count = sa::u32(sa::at(a, 1));
    q.value = sa::u32(sa::at(a, 2));
    // A percent that is missing or out of range is sent as 0, whereas shangjia and marketxiugai
    // refuse to send without one.
    q.percent = percentArg(sa::at(a, 3)).value_or(0);
    session().send_msg(q);
    return core::Value();
  });
  cmd.bind("auction buy all", [](const Args& a) {
    trans::PQMarketBuyAll q;
    q.coins = MarketRequests::coinsOf(sa::at(a, 0));
    q.percent = percentArg(sa::at(a, 1)).value_or(0);
    q.value = sa::u32(sa::at(a, 2));
    session().send_msg(q);
    return core::Value();
  });
}

bool AuctionData::windowExists() const {
  auto* pop = core::Services::current().find<manager::PopMgr>();
  return pop && pop->hasWindow(kWindow);
}

// Asks again for the cell the window has selected, so that after a purchase it shows what is left
// there. The arguments follow the order refreshbuylist reads: group, type, tier, overlay.
void AuctionData::requestSelected(bool overlay) const {
  run("refreshbuylist", {core::Value(selection.group), core::Value(selection.type), core::Value(selection.tier),
                         core::Value(overlay)});
}

// Books a list request that has already gone out, so that an answer, a refusal or a timeout ends
// its wait. Call it only after a successful send; otherwise the wait could end only by timing out.
void AuctionData::waitCell(const trans::PQMarketCustomBuyList& asked, bool overlay) {
  auto* ledger = findWaitedRequests();
  if (overlay) waitShow();
  if (!ledger) return;
  WaitedRequests::Request ask;
  ask.feature = kFeature;
  ask.kind = "PQMarketCustomBuyList";
  ask.replies = {"PRMarketCustomBuyList"};
  // The list says which armour type and level it is.
  ask.takes = [equip = asked.equip, level = asked.level](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMarketCustomBuyList>();
    return r && r->equip == equip && r->level == level;
  };
  ask.refusals.assign(std::begin(kCellRefusals), std::end(kCellRefusals));
  ask.timeout = kWaitTimeout;
  // One key for every list the window asks for: it goes once the last of them ends. The
  // overlay belongs to the window: once it is closed, its close hid the overlay.
  auto ended = [this, overlay](WaitedRequests::Id id) {
    // Shared ending of one wait. It returns true only if the request held the overlay and the
    // window still exists, which is how the timeout handler knows whether to show its tip.
    asked_.erase(id);
    if (!overlay) return false;
    // The id leaves the set before the window is checked, or a wait that ended after the close
    // would keep the overlay up for a later window. With 7 and 8 both waiting, the end of 7 leaves
    // 8 in the set and the overlay stays; the end of 8 hides it.
    overlaid_.erase(id);
    if (!windowExists()) return false;
    if (overlaid_.empty()) waitHide();
    return true;
  };
  // The server answers the lists in order and pushes none: a list answered shows that
  // every list asked before it was answered or lost on the way, so they go with it.
  ask.onReply = [this, ended](WaitedRequests::Id id, const trans::AnyMessage&) {
    auto* requests = findWaitedRequests();
    // Relies on ids that grow with each request and on asked_ being in ascending order, as the
    // loop stops at the first id that is not smaller. If 5, 6 and 7 are open and 7 is answered, 5
    // and 6 are dropped without a tip.
    for (auto it = asked_.begin(); it != asked_.end() && *it < id;) {
      if (requests) requests->forget(*it);
      overlaid_.erase(*it);
      it = asked_.erase(it);
    }
    // Comes after the loop, since the overlay is hidden only if overlaid_ is empty by then.
    // Requests newer than the answered one still keep it up.
    ended(id);
  };
  ask.onRefused = [ended](WaitedRequests::Id id, const std::string& key) {
    // A refusal is only logged here; unlike a timeout, it shows no tip from this handler.
    core::logMgr().info("auction list refused:", key);
    ended(id);
  };
  ask.onTimeout = [ended](WaitedRequests::Id id) {
    core::logMgr().info("auction list unanswered; its wait ends");
    if (ended(id)) manager::floatingTips().showError(kOverTimeText);
  };
  // The id exists only once wait returns, so the callbacks receive it as a parameter instead of
  // capturing it.
  const auto id = ledger->wait(std::move(ask));
  asked_.insert(id);
  if (overlay) overlaid_.insert(id);
}

// Prepares the data for the window's opening. The tier follows from the team level, with a missing
// level counted as 0, and is kept in the selection so that later refreshes ask for the same tier.
void AuctionData::setAuctionStore() {
  const auto team = gameData().getSimpleDataByKey("team_level");
  const int tier = auction::openingTier(team ? static_cast<double>(*team) : 0);
  selection.tier = tier;
  run("refreshbuylist", {core::Value(c::kMarketCargoTypeMaterial), core::Value(4), core::Value(tier), core::Value(true)});
  // The sale rows come from the player record and the bag rows from the bag, so both are rebuilt
  // at once; the player's own listings have to be asked for and arrive with a later reply.
  if (gameData().loaded()) setSaleList(gameData().user.market_log);
  run("salelist");
  setWshangjiaList();
  // Sent last, so listeners find the tier and the locally built rows already in place.
  core::eventMgr().dispatch(core::EventType::AuctionUIsetT, core::Value(tier));
}

// Turns a server listing into a row, or into nothing if the item has no market or item record, the
// count is zero or the price works out to zero. Callers skip such listings instead of showing an
// empty row.
std::optional<AuctionRow> AuctionData::listingRow(const trans::SMarketSellCargo& cargo) const {
  auto market = server::findMarket(cargo.coin.objid);
  auto item = server::findItem(cargo.coin.objid);
  if (!market || !item || cargo.coin.val == 0) return std::nullopt;
  const double price = auction::unitPrice(market->value.value_or(0), cargo.percent);
  if (!(price != 0)) return std::nullopt;
  AuctionRow r;
  r.shangjia = RowKind::Buy;
  r.t = getTByLevel(market->level.value_or(0));
  r.cointype = c::kCoinMoney;
  r.leixin = c::kCoinItem;
  r.coin = cargo.coin.objid;
  r.name = item->name.value_or("");
  r.coinbg = static_cast<int>(item->quality.value_or(1));
  r.count = cargo.coin.val;
  r.money = price;
  r.percent = cargo.percent;
  // Both fields get the listing's id; Changebuy later finds the row by guid.
  r.cargo_id = r.guid = cargo.cargo_id;
  r.value = cargo;
  return r;
}

// Runs on UserLogout, so rows, selection and the listing picked for a dialog do not carry over to
// the next login.
void AuctionData::clear() {
  grid_.clear();
  shang_.clear();
  wshang_.clear();
  sales_.clear();
  up_.reset();
  modify_.reset();
  selection = Selection{};
  asked_.clear();  // the logout forgot their requests
  overlaid_.clear();
  // Uppersent stays: the percent last stepped to is kept for the whole run.
}

// Replaces one cell and leaves the others alone. An answer without listings still clears its cell,
// so goods that have sold out disappear.
void AuctionData::setUntilList(const trans::PRMarketCustomBuyList& r) {
  const int tier = auction::tierOfReplyLevel(r.level);
  // A cell no request could have asked for would only pile up unseen.
  if (tier == 0 || r.equip < 1 || r.equip > 4) {
    core::logMgr().error("PRMarketCustomBuyList: armour type " + std::to_string(r.equip) + " and level " +
                         std::to_string(r.level) + " name no cell; dropped");
    return;
  }
  // The group is fixed at 1, the same group getStoreList reads. A list for armour type 2 whose
  // level belongs to tier 3 lands in cell {1, 2, 3}.
  auto& cell = grid_[{1, r.equip, tier}];
  cell.clear();
  for (const auto& cargo : r.data) {
    if (auto row = listingRow(cargo)) cell.push_back(std::move(*row));
  }
}

// Unlike setUntilList, this throws away the whole grid and sorts each listing into its cell by the
// group and type in the market table.
void AuctionData::setStorelist(const std::map<std::uint32_t, trans::SMarketSellCargo>& data) {
  grid_.clear();
  for (const auto& [id, cargo] : data) {
    auto row = listingRow(cargo);
    if (!row) continue;
    // Used without a null check because listingRow gives a row only after finding this same
    // record.
    auto market = server::findMarket(cargo.coin.objid);
    const int group = static_cast<int>(market->group.value_or(0));
    const int type = static_cast<int>(market->type.value_or(0));
    grid_[{group, type, row->t}].push_back(std::move(*row));
  }
}

// The group argument is ignored and group 1 is read. The result refers into the grid, so do not
// hold it across a reply that rebuilds the cell or across a logout; a cell that does not exist
// yields a shared empty list.
const std::vector<AuctionRow>& AuctionData::getStoreList(int, int type, int tier) const {
  static const std::vector<AuctionRow> none;
  auto it = grid_.find({1, type, tier});
  return it == grid_.end() ? none : it->second;
}

// Applies a change to one listing wherever it sits in the grid. An id found in no cell changes
// nothing: the listing is not added.
void AuctionData::Changebuy(const trans::SMarketSellCargo& cargo) {
  for (auto& [key, cell] : grid_) {
    for (auto it = cell.begin(); it != cell.end();) {
      if (it->guid != cargo.cargo_id) {
        ++it;
        continue;
      }
      it->percent = cargo.percent;
      it->count = cargo.coin.val;
      auto market = server::findMarket(it->coin);
      // The row stores only the finished price, so a new percent means working it out again from
      // the table value.
      it->money = auction::unitPrice(market ? market->value.value_or(0) : 0, cargo.percent);
      if (it->count == 0) {
        // A count of 0 means nothing is left to buy. The erase returns the next row, so the
        // iterator must not be advanced as well.
        it = cell.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Rebuilds the player's own listings. The bag rows are refreshed first, so that both lists reflect
// the same moment.
void AuctionData::setShangjialist(const std::map<std::uint32_t, trans::SMarketSellCargo>& data) {
  setWshangjiaList();
  shang_.clear();
  for (const auto& [id, cargo] : data) {
    AuctionRow r;
    r.shangjia = RowKind::Shang;
    r.cointype = c::kCoinMoney;
    r.coin = cargo.coin.objid;
    // Goods that are not items have no market record here, so their price is worked out from a
    // base value of 1.
    double value = 1;
    auto item = cargo.coin.cate == c::kCoinItem ? server::findItem(cargo.coin.objid) : nullptr;
    auto market = cargo.coin.cate == c::kCoinItem ? server::findMarket(cargo.coin.objid) : nullptr;
    // Items lacking either record are skipped, which leaves only goods of other categories for the
    // else branch below.
    if (cargo.coin.cate == c::kCoinItem && (!item || !market)) continue;
    if (item && market) {
      r.leixin = c::kCoinItem;
      r.name = item->name.value_or("");
      r.coinbg = static_cast<int>(item->quality.value_or(1));
      r.t = getTByLevel(market->level.value_or(0));
      value = market->value.value_or(0);
    } else {
      r.leixin = cargo.coin.cate == c::kCoinActiveScore ? c::kCoinActiveScore : c::kCoinItem;
      r.name = kActiveScoreName;
      r.coinbg = 1;
      r.t = 1;
    }
    r.count = cargo.coin.val;
    r.money = auction::unitPrice(value, cargo.percent);
    if (r.count == 0 || !(r.money != 0)) continue;
    r.percent = cargo.percent;
    r.cargo_id = cargo.cargo_id;
    r.start_time = cargo.start_time;
    shang_.push_back(std::move(r));
  }
}

// Lists the bag goods that can be put up. Without a loaded player record the list is left empty,
// and stacks with any flag set or without a market or item record are passed over.
void AuctionData::setWshangjiaList() {
  wshang_.clear();
  if (!gameData().loaded()) return;
  for (const auto& stack : ItemData::getTable(c::kBagFuncCommon)) {
    if (stack.flags != 0) continue;
    auto market = server::findMarket(stack.item_id);
    auto item = server::findItem(stack.item_id);
    if (!market || !item) continue;
    AuctionRow r;
    r.shangjia = RowKind::Weishang;
    r.cointype = c::kCoinMoney;
    r.leixin = c::kCoinItem;
    r.coin = stack.item_id;
    r.name = item->name.value_or("");
    r.coinbg = static_cast<int>(item->quality.value_or(1));
    r.t = getTByLevel(market->level.value_or(0));
    r.count = stack.count;
    // The plain table value, with no percent applied, as these goods are not yet listed.
    r.money = market->value.value_or(0);
    wshang_.push_back(std::move(r));
  }
}

// Rebuilds on every call, so the rows match the bag at that moment. The next rebuild, for instance
// from setShangjialist, replaces what the returned reference shows.
const std::vector<AuctionRow>& AuctionData::getWshangjiaList() {
  setWshangjiaList();
  return wshang_;
}

void AuctionData::setSaleList(const std::vector<trans::SMarketLog>& log) {
  sales_.clear();
  for (const auto& entry : log) {
    auto item = server::findItem(entry.coin.objid);
    // Entries for unknown items or with a count of zero get no row, but they remain in the
    // player's log.
    if (!item || entry.coin.val == 0) continue;
    sales_.push_back(auction::saleRowOf(entry, item->name.value_or("")));
  }
}

void AuctionData::setAuctionUp(const AuctionRow& row) {
  // The row is stored before the command runs, so it is already there when the dialog opens;
  // setModifylist keeps the same order.
  up_ = row;
  core::command().run("ui show", {core::Value("AuctionUp"), core::Value(std::int64_t{manager::SPECIAL})});
}

void AuctionData::setModifylist(const AuctionRow& row) {
  modify_ = row;
  core::command().run("ui show", {core::Value("AuctionModify"), core::Value(std::int64_t{manager::SPECIAL})});
}

// Buys one unit from one of the listings grouped in the row. True means only that the command was
// run; the outcome arrives with PRMarketBuy.
bool AuctionData::buyOne(const AuctionRow& row) {
  if (row.idlist.empty()) return false;
  // A check on the player's side that spares a request bound to fail. Exactly enough passes: 500
  // coins buy a unit priced at 500.
  if (static_cast<double>(CoinData::getCoinByCate(c::kCoinMoney)) < row.money) {
    manager::floatingTips().showError("金币不足");
    return false;
  }
  // Any listing behind the row will do, so one id is drawn at random; the empty check above
  // guarantees there is one to pick.
  const std::uint32_t id = row.idlist[auction::pickIndex(draw(), row.idlist.size())];
  run("auction buy", {core::Value(id), core::Value(1), core::Value(auction::oneUnitValue(id, row.money, row.coin)),
                      core::Value(row.percent)});
  return true;
}

bool AuctionData::buyTen(const AuctionRow& row) {
  if (row.idlist.empty()) return false;
  // The money must cover the full batch of kBuyAllUnits, not just the units that could be
  // afforded; with less, nothing is ordered.
  if (auction::kBuyAllUnits * row.money > static_cast<double>(CoinData::getCoinByCate(c::kCoinMoney))) {
    manager::floatingTips().showError("金币不足");
    return false;
  }
  run("auction buy list", {core::Value::opaque(auction::tenUnits(row)), core::Value()});
  return true;
}

AuctionData& auctionData() { return core::use<AuctionData>(); }

}  // namespace game
