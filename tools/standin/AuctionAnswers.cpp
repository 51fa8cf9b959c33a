#include "AuctionAnswers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Purse.h"
#include "server/JsonLoad.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Constants.h"
#include "utils/Number.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

// One row of Market.json; value is the money for one unit at 100 percent.
struct Goods {
  std::uint32_t type = 0, level = 0;
  double value = 0;
};

// Reads a count or id, using 0 for anything unusable: not a number, negative, or too large for 32
// bits. A fraction is cut, so 3.9 gives 3. The range test must come before the cast, which is
// undefined for a double outside the target type.
std::uint32_t whole(const core::Value& v) {
  auto n = core::toMyNumber(v);
  return n && *n >= 0 && *n <= 4294967295.0 ? static_cast<std::uint32_t>(*n) : 0;
}

// Tradable items by id. With a file that does not decode the map is empty, and then no item can be
// bought, matched or put up.
std::map<std::uint32_t, Goods> goodsOf(const std::string& xlsDir) {
  std::map<std::uint32_t, Goods> out;
  std::ifstream in(std::filesystem::path(xlsDir) / "Market.json", std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  auto doc = server::decodeJson(ss.str());
  if (!doc) return out;
  const core::Value& rows = doc->get("Array");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const core::Value& r = rows.at(i);
    const std::uint32_t id = whole(r.get("item_id"));
    // Id 0 is also what whole returns for an unreadable cell, so such rows are dropped. When an id
    // occurs twice the later row wins.
    if (id == 0) continue;
    out[id] = {whole(r.get("type")), whole(r.get("level")), core::toMyNumber(r.get("value")).value_or(0)};
  }
  return out;
}

// The level at which an item's tier begins, in the form the buy list request uses. Tiers up to 1
// start at 20, then each further tier lies 15 higher: tier 2 gives 35 and tier 4 gives 65.
std::uint32_t tierStart(double level) {
  const int tier = server::marketTier(level);
  return tier <= 1 ? 20 : static_cast<std::uint32_t>(35 + 15 * (tier - 2));
}

// The money a purchase of n units costs, rounded up.
std::uint32_t costOf(const Goods& g, std::uint32_t percent, std::uint32_t n) {
  // Rounding is done once on the total, not per unit: value 1.5 at 90 percent for 3 units is 4.05
  // and costs 5, where rounding each unit would make it 6.
  return static_cast<std::uint32_t>(std::ceil(g.value * percent / 100 * n));
}

// The pointer goes into the market vector, so it holds only until a listing is added or erased.
trans::SMarketSellCargo* listing(AuctionHouse& house, std::uint32_t id) {
  auto it = std::find_if(house.market.begin(), house.market.end(),
                         [id](const trans::SMarketSellCargo& g) { return g.cargo_id == id; });
  return it == house.market.end() ? nullptr : &*it;
}

// One purchase from a listing; 0 or the refusal's code.
std::uint32_t buy(testing_support::StandInGameServer& wire, AuctionHouse& house, trans::SUserData& user,
                  const std::map<std::uint32_t, Goods>& goods, std::uint32_t id, std::uint32_t n) {
  // The tests run from listing to goods row to amount, and the charge comes last, so a refusal
  // leaves bag and listing as they were. The amount test also keeps the later subtraction from
  // going below zero.
  trans::SMarketSellCargo* g = listing(house, id);
  if (!g) return e::kErrMarketCargoNoExist;
  auto row = goods.find(g->coin.objid);
  if (row == goods.end()) return e::kErrMarketCargoNoExchange;
  if (n == 0 || g->coin.val < n) return e::kErrMarketCargoNotEnough;
  Purse purse(wire, user);
  if (!purse.charge({c::kCoinMoney, 0, costOf(row->second, g->percent, n)}, c::kPathMarketBuy)) return e::kErrCoinLack;
  purse.give(g->coin.objid, n);
  g->coin.val -= n;
  trans::PRMarketBuyData update;
  update.set_type = g->coin.val == 0 ? c::kObjectDel : c::kObjectUpdate;
  // The notice takes a copy with the reduced count, and it is filled before the erase below, after
  // which g no longer points to this listing.
  update.data = *g;
  wire.sendOrdered(update);
  if (g->coin.val == 0) std::erase_if(house.market, [id](const trans::SMarketSellCargo& x) { return x.cargo_id == id; });
  return 0;
}

// The lots covering each wanted amount, cheapest percent first (then the oldest), a lot
// shared between wants of one item only as far as it goes; 0 or the market's code.
std::uint32_t matchLots(const AuctionHouse& house, const std::map<std::uint32_t, Goods>& goods,
                        const std::vector<trans::S3UInt32>& wanted, std::vector<trans::SMarketMatch>* out) {
  if (wanted.empty()) return e::kErrMarketParam;
  // Pointers into house.market save copying the lots; they stay good because the house is const
  // here.
  std::vector<const trans::SMarketSellCargo*> lots;
  for (const auto& g : house.market)
    if (g.coin.cate == c::kCoinItem && g.coin.val > 0 && goods.count(g.coin.objid)) lots.push_back(&g);
  // A stable sort keeps lots with the same percent and start time in market order, so equal
  // requests get equal answers.
  std::stable_sort(lots.begin(), lots.end(), [](const auto* a, const auto* b) {
    return a->percent != b->percent ? a->percent < b->percent : a->start_time < b->start_time;
  });
  // Two wants for the same item must not count the same units twice. With lots of 5 and 10 units,
  // wants of 4 and 3 take 4 from the first lot, then its last 1 and 2 from the second.
  std::map<std::uint32_t, std::uint32_t> used;  // cargo id to units already matched
  for (const auto& want : wanted) {
    if (want.cate != c::kCoinItem) return e::kErrMarketCargoCate;
    if (want.val == 0) continue;
    std::uint32_t left = want.val;
    for (const auto* g : lots) {
      if (left == 0) break;
      if (g->coin.objid != want.objid) continue;
      const std::uint32_t free = g->coin.val - used[g->cargo_id];
      const std::uint32_t take = std::min(free, left);
      if (take == 0) continue;
      used[g->cargo_id] += take;
      left -= take;
      out->push_back({g->cargo_id, {c::kCoinItem, want.objid, take}, g->percent});
    }
    // Lots matched so far stay in out on a failure, so callers must look at the result before
    // using them.
    if (left > 0) return e::kErrMarketCargoNotEnough;
  }
  return 0;
}

// Tells the client of an own listing added, changed or removed, as setType says.
void sellData(testing_support::StandInGameServer& wire, std::uint8_t setType, const trans::SMarketSellCargo& g) {
  trans::PRMarketSellData r;
  r.set_type = setType;
  r.data = g;
  wire.sendOrdered(r);
}

}  // namespace

AuctionHouse loadAuction(const core::Value* file, std::uint32_t now, std::uint32_t firstRole) {
  AuctionHouse h;
  if (!file) return h;
  // Shared by market and own entries. An entry without a numeric cargo_id takes the next free
  // number, so those ids follow the order of reading: market first, then own.
  auto cargoOf = [&h, now](const core::Value& v) {
    trans::SMarketSellCargo g;
    g.cargo_id = v.get("cargo_id").isNumber() ? whole(v.get("cargo_id")) : h.nextId++;
    g.coin = {c::kCoinItem, whole(v.get("item")), whole(v.get("count"))};
    // Held to 255 because the field has 8 bits; a plain cast would turn 300 into 44.
    g.percent = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(whole(v.get("percent")), 0, 255));
    const std::uint32_t ago = whole(v.get("age"));
    // Ages count back from now: with now at 1000000, an age of 600 gives 999400. An age of now or
    // more would wrap below zero, so it becomes now itself.
    g.start_time = ago < now ? now - ago : now;
    return g;
  };
  const core::Value& market = file->get("market");
  for (std::size_t i = 0; i < market.size(); ++i) h.market.push_back(cargoOf(market.at(i)));
  const core::Value& sellerRole = file->get("seller");
  auto& seller = h.sellers[sellerRole.isNumber() ? whole(sellerRole) : firstRole];
  const core::Value& own = file->get("own");
  for (std::size_t i = 0; i < own.size(); ++i) {
    auto g = cargoOf(own.at(i));
    seller.own[g.cargo_id] = g;
  }
  const core::Value& sales = file->get("sales");
  for (std::size_t i = 0; i < sales.size(); ++i) {
    const core::Value& s = sales.at(i);
    trans::SMarketLog l;
    l.name = s.get("name").isString() ? s.get("name").asString() : std::string();
    l.coin = {c::kCoinItem, whole(s.get("item")), whole(s.get("count"))};
    l.price = whole(s.get("price"));
    const std::uint32_t ago = whole(s.get("age"));
    l.time = ago < now ? now - ago : now;
    seller.sales.push_back(l);
  }
  return h;
}

bool answerAuction(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AuctionHouse& house,
                   std::uint32_t role, trans::SUserData& user, const std::string& xlsDir, std::uint32_t now,
                   const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  // Indexing creates an empty record for a role not seen before, so the branches below need no
  // test for a missing seller.
  auto& seller = house.sellers[role];
  if (const auto* q = m.as<trans::PQMarketCustomBuyList>()) {
    const auto goods = goodsOf(xlsDir);
    trans::PRMarketCustomBuyList r;
    r.equip = q->equip;
    r.level = q->level;
    for (const auto& g : house.market) {
      auto row = goods.find(g.coin.objid);
      // Items without a goods row are left out, and the level must equal the start of the tier: a
      // request for 50 finds tier 3 items only.
      if (row != goods.end() && row->second.type == q->equip && tierStart(row->second.level) == q->level)
        r.data.push_back(g);
    }
    wire.sendOrdered(r);
    say(name + ": PRMarketCustomBuyList of " + std::to_string(r.data.size()));
    return true;
  }
  if (m.as<trans::PQMarketBuyList>()) {
    trans::PRMarketBuyList r;
    for (const auto& g : house.market) r.data[g.cargo_id] = g;
    wire.sendOrdered(r);
    say(name + ": PRMarketBuyList");
    return true;
  }
  if (m.as<trans::PQMarketSellList>()) {
    trans::PRMarketSellList r;
    r.data = seller.own;
    wire.sendOrdered(r);
    // The flag is only set here, so the past sales follow the first list and are not repeated with
    // later ones.
    if (!seller.salesSent) {
      seller.salesSent = true;
      for (const auto& s : seller.sales) {
        trans::PRMarketLogData l;
        l.data = s;
        wire.sendOrdered(l);
      }
    }
    say(name + ": PRMarketSellList");
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketCargoUp>()) {
    Purse purse(wire, user);
    auto& bag = purse.bag();
    // One unflagged stack must hold the whole amount; two stacks of 3 do not serve a listing of 5.
    auto it = std::find_if(bag.begin(), bag.end(), [q](const trans::SUserItem& i) {
      return i.item_id == q->coin.objid && i.flags == 0 && i.count >= q->coin.val;
    });
    const auto goods = goodsOf(xlsDir);
    std::uint32_t item = 0;
    // takeItem stands last because it changes the bag: every other test has passed by then, and
    // the end test has made the iterator usable. The percent may be 80 to 180, both included.
    if (q->coin.cate != c::kCoinItem || !goods.count(q->coin.objid) || q->percent < 80 || q->percent > 180 ||
        it == bag.end() || !purse.takeItem(it->guid, q->coin.val, &item)) {
      refuse(wire, e::kErrMarketParam);
      say(name + ": refused");
      return true;
    }
    trans::SMarketSellCargo g;
    g.cargo_id = house.nextId++;
    g.coin = q->coin;
    g.percent = q->percent;
    g.start_time = now;
    seller.own[g.cargo_id] = g;
    sellData(wire, c::kObjectAdd, g);
    say(name + ": listed as " + std::to_string(g.cargo_id));
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketCargoDown>()) {
    auto it = seller.own.find(q->cargo_id);
    if (it == seller.own.end()) {
      refuse(wire, e::kErrMarketCargoNoExist);
      say(name + ": refused");
      return true;
    }
    // Copied first, since the erase ends the iterator while the returned units and the notice
    // still need the listing.
    const auto g = it->second;
    seller.own.erase(it);
    if (g.coin.cate == c::kCoinItem) Purse(wire, user).give(g.coin.objid, g.coin.val);
    sellData(wire, c::kObjectDel, g);
    say(name + ": withdrawn");
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketCargoChange>()) {
    auto it = seller.own.find(q->cargo_id);
    if (it == seller.own.end() || q->percent < 80 || q->percent > 180) {
      // A missing listing is reported before a bad percent when both apply.
      refuse(wire, it == seller.own.end() ? e::kErrMarketCargoNoExist : e::kErrMarketPercentRound);
      say(name + ": refused");
      return true;
    }
    it->second.percent = q->percent;
    sellData(wire, c::kObjectUpdate, it->second);
    say(name + ": repriced");
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketBuy>()) {
    trans::PRMarketBuy r;
    r.result = buy(wire, house, user, goodsOf(xlsDir), q->guid, q->count);
    r.value = q->value;
    wire.sendOrdered(r);
    say(name + ": PRMarketBuy " + std::to_string(r.result));
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketBuyAll>()) {
    // Every wanted amount from the market's lots, or nothing bought.
    const auto goods = goodsOf(xlsDir);
    std::vector<trans::SMarketMatch> lots;
    trans::PRMarketBuyAll r;
    r.value = q->value;
    r.result = matchLots(house, goods, q->coins, &lots);
    for (const auto& lot : lots) {
      // After a failed match lots may hold a part of what was wanted, so the result is checked
      // before each purchase and nothing is bought then.
      if (r.result != 0) break;
      r.result = buy(wire, house, user, goods, lot.cargo_id, lot.coin.val);
    }
    wire.sendOrdered(r);
    say(name + ": PRMarketBuyAll " + std::to_string(r.result));
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketBatchMatch>()) {
    trans::PRMarketBatchMatch r;
    r.sid = q->sid;
    r.result = matchLots(house, goodsOf(xlsDir), q->coins, &r.cargos);
    // Drops the partial lots that matchLots leaves behind when it fails.
    if (r.result != 0) r.cargos.clear();
    wire.sendOrdered(r);
    say(name + ": PRMarketBatchMatch " + std::to_string(r.result) + ", " + std::to_string(r.cargos.size()) + " lots");
    return true;
  }
  if (const auto* q = m.as<trans::PQMarketBatchBuy>()) {
    const auto goods = goodsOf(xlsDir);
    trans::PRMarketBatchBuy r;
    r.path = q->path;
    for (const auto& lot : q->cargos) {
      // Only the id and count of the named lot are used; the price comes from the listing as it
      // stands now. The first refusal ends the loop, and coins then names just the lots already
      // bought.
      const std::uint32_t result = buy(wire, house, user, goods, lot.cargo_id, lot.coin.val);
      if (result != 0) {
        r.result = result;
        break;
      }
      r.coins.push_back(lot.coin);
    }
    wire.sendOrdered(r);
    say(name + ": PRMarketBatchBuy " + std::to_string(r.result));
    return true;
  }
  return false;
}

bool answerMarketBatch(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, AuctionHouse& house,
                       trans::SUserData& user, const std::string& xlsDir, std::uint32_t now,
                       const std::function<void(const std::string&)>& say) {
  // Other market requests must be turned away here, because the forwarded call runs as role 0 and
  // would work on that role's listings.
  if (!m.as<trans::PQMarketBatchMatch>() && !m.as<trans::PQMarketBatchBuy>()) return false;
  // The batch answers buy from the market only: they touch no role's own listings.
  return answerAuction(wire, m, house, 0, user, xlsDir, now, say);
}

}  // namespace standin
