/*
 * Answers a client's shop and item-sale messages out of the player's in-memory data, with goods
 * and sale prices taken from the JSON tables in a folder. answerStore picks the handler by message
 * type and builds a short-lived Answers around the wire and the user record, so what one request
 * changes is there for the next. The tables are read again for each purchase, refresh or sale, so
 * an edited table counts from the next such request. Handlers check first and then change
 * balances, bag and logs, which they do directly in the shared user record, before sending the
 * replies that show the new state.
 */
#include "StoreAnswers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "Purse.h"
#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"
#include "utils/Number.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace e = trans::err;

// One sellable row of Vendible.json. A daily or history limit of 0 means no limit, which is also
// what a row without that column gets.
struct Goods {
  std::uint32_t id = 0, shopType = 0;
  trans::S3UInt32 goods, price;
  std::uint32_t daily = 0, history = 0;
};

// A file that cannot be opened gives empty text, not an error.
std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<std::uint32_t> whole(const core::Value& v) {
  auto n = core::toMyNumber(v);
  if (!n || *n < 0 || *n > 4294967295.0) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

// Splits "cate%objid%val" text: "8%1001%5" gives {8, 1001, 5}. Fewer than two '%' signs, or a part
// that whole rejects, gives nothing.
std::optional<trans::S3UInt32> triple(const core::Value& v) {
  if (!v.isString()) return std::nullopt;
  std::array<std::uint32_t, 3> parts{};
  std::size_t at = 0;
  std::string text = v.asString();
  for (std::size_t i = 0; i < 3; ++i) {
    // The last part runs to the end of the text, so only the first two need a '%' after them.
    const std::size_t end = i < 2 ? text.find('%', at) : text.size();
    if (end == std::string::npos) return std::nullopt;
    auto n = whole(core::Value(text.substr(at, end - at)));
    if (!n) return std::nullopt;
    parts[i] = *n;
    at = end + 1;
  }
  return trans::S3UInt32{parts[0], parts[1], parts[2]};
}

// A table that does not decode counts as one without rows, so callers then find no goods or items.
std::vector<core::Value> rowsOf(const std::filesystem::path& file) {
  std::vector<core::Value> out;
  auto doc = server::decodeJson(readText(file));
  if (!doc) return out;
  const core::Value& rows = doc->get("Array");
  for (std::size_t i = 0; i < rows.size(); ++i) out.push_back(rows.at(i));
  return out;
}

// Keyed by id in an ordered map, whose ascending order refreshDaily relies on. Of rows with the
// same id the last one wins.
std::map<std::uint32_t, Goods> goodsOf(const std::string& xlsDir) {
  std::map<std::uint32_t, Goods> out;
  for (const auto& row : rowsOf(std::filesystem::path(xlsDir) / "Vendible.json")) {
    Goods g;
    auto id = whole(row.get("id"));
    auto goods = triple(row.get("goods"));
    auto price = triple(row.get("price"));
    auto fake = triple(row.get("fake_price"));
    // A row needs all four of these to be offered; the columns read further down fall back to 0.
    if (!id || !goods || !price || !fake) continue;
    g.id = *id;
    g.shopType = whole(row.get("shop_type")).value_or(0);
    g.goods = *goods;
    // With price "1%0%30" and fake_price "2%0%50" the goods cost 30 of currency 2.
    g.price = {fake->cate, 0, price->val};  // the currency is the former price's
    g.daily = whole(row.get("daily_limit_count")).value_or(0);
    g.history = whole(row.get("history_limit_count")).value_or(0);
    out[g.id] = g;
  }
  return out;
}

// An item's sale terms: its price per unit, none when the row gives it no worth or says
// it cannot be sold.
struct Sale {
  std::optional<trans::S3UInt32> price;
};

std::map<std::uint32_t, Sale> saleTerms(const std::string& xlsDir) {
  std::map<std::uint32_t, Sale> out;
  for (const auto& row : rowsOf(std::filesystem::path(xlsDir) / "Item.json")) {
    auto id = whole(row.get("id"));
    if (!id) continue;
    Sale sale;
    auto coin = triple(row.get("coin"));
    const core::Value& canSell = row.get("can_sell");
    // Only a can_sell that reads as 0 bars the sale; a missing or non-numeric one does not.
    const bool barred = !canSell.isNil() && whole(canSell) == std::optional<std::uint32_t>(0);
    if (coin && coin->val > 0 && !barred) sale.price = coin;
    // Items without a price are stored too, so sell can tell an item it doesn't know from one that
    // is not for sale.
    out[*id] = sale;
  }
  return out;
}

// The reason code that goes with a coin change. Unlisted shop types, including the 0 of a row
// without shop_type, count as the medal shop.
std::uint32_t pathOf(std::uint32_t shopType) {
  switch (shopType) {
    case c::kShopTypeCommon: return c::kPathCommonShop;
    case c::kShopTypeMystery: return c::kPathMysteryShop;
    case c::kShopTypeTomb: return c::kPathTombShop;
    case c::kShopTypeGuild: return c::kPathGuildShop;
    case c::kShopTypeAchievementMedal: return c::kPathAchievementMedalShop;
    case c::kShopTypeAchievementTomb: return c::kPathAchievementTombShop;
    default: return c::kPathMedalShop;
  }
}

constexpr std::uint32_t kTicket = 8;
constexpr std::uint32_t kDailyRefreshDiamonds = 50;
// Indexed by the refreshes already made: the first costs 20, the third 50, and from the seventh on
// each costs 200.
constexpr std::array<std::uint32_t, 7> kTombRefreshCosts = {20, 20, 50, 50, 100, 100, 200};

class Answers {
 public:
  Answers(testing_support::StandInGameServer& wire, trans::SUserData& user, const std::string& xlsDir,
          const std::function<void(const std::string&)>& say, std::string name)
      : s_(wire), user_(user), xls_(xlsDir), say_(say), name_(std::move(name)) {}

  void refuse(std::uint32_t code, const std::string& why) {
    // The qualified name is needed: this method hides the free function of the same name.
    standin::refuse(s_, code);
    say_(name_ + ": refused (" + why + ")");
  }
  void coins(std::uint32_t setType, std::uint32_t path, std::vector<trans::S3UInt32> list) {
    purse_.coins(setType, path, std::move(list));
  }
  std::vector<trans::SUserItem>& bag() { return purse_.bag(); }
  void give(std::uint32_t item, std::uint32_t n) { purse_.give(item, n); }
  bool takeItem(std::uint32_t guid, std::uint32_t n, std::uint32_t* itemId) { return purse_.takeItem(guid, n, itemId); }
  // Finds the log row of these goods or appends a zeroed one. The reference points into a vector,
  // so another append to shop_log may invalidate it.
  trans::SUserShopLog& logOf(std::uint32_t id) {
    auto it = std::find_if(user_.shop_log.begin(), user_.shop_log.end(),
                           [id](const trans::SUserShopLog& l) { return l.id == id; });
    if (it != user_.shop_log.end()) return *it;
    user_.shop_log.push_back({id, 0, 0});
    return user_.shop_log.back();
  }
  void boughtNothing(std::uint32_t id, std::uint32_t count) {
    trans::PRShopBuy r;
    r.status = 0;
    r.id = id;
    r.count = count;
    s_.sendOrdered(r);
  }

  void buy(const trans::PQShopBuy& q) {
    const auto all = goodsOf(xls_);
    auto it = all.find(q.id);
    // The comma operator runs refuse before boughtNothing, so the client gets the error first and
    // then a PRShopBuy with status 0.
    if (it == all.end()) return refuse(e::kErrShopNoStaticData, "unknown goods"), boughtNothing(q.id, q.count);
    const Goods& g = it->second;
    if (q.count == 0 || q.count > 9999) return refuse(e::kErrShopNoStaticData, "count"), boughtNothing(q.id, q.count);
    // Stays null unless the goods are daily ones; otherwise it points into the user's own list, so
    // the mark set after payment lands there.
    trans::SUserMysteryGoods* daily = nullptr;
    if (g.shopType == c::kShopTypeMystery) {
      for (auto& d : user_.mystery_goods_list) {
        if (d.id == q.id) daily = &d;
      }
      // Daily goods must be in the current offer, and each can be bought once, one unit at a time.
      if (!daily || daily->buyed_count >= 1 || q.count != 1) {
        return refuse(e::kErrShopNoStaticData, "not on offer"), boughtNothing(q.id, q.count);
      }
    }
    auto& log = logOf(q.id);
    // With a limit of 5 and 3 already bought, 2 more pass and 3 more are refused.
    if ((g.daily && log.daily_count + q.count > g.daily) || (g.history && log.history_count + q.count > g.history)) {
      return refuse(e::kErrShopNoStaticData, "limit reached"), boughtNothing(q.id, q.count);
    }
    std::uint32_t* funds = Purse::slot(user_.coin, g.price.cate);
    // Widened to 64 bits because 1000000 x 9999 is beyond 32. Once the cost is known not to exceed
    // the 32-bit balance, narrowing it loses nothing.
    const std::uint64_t cost = std::uint64_t{g.price.val} * q.count;
    if (!funds || *funds < cost) return refuse(e::kErrCoinLack, "coins short"), boughtNothing(q.id, q.count);
    *funds -= static_cast<std::uint32_t>(cost);
    coins(c::kObjectDel, pathOf(g.shopType), {{g.price.cate, 0, static_cast<std::uint32_t>(cost)}});
    const std::uint64_t amount = std::uint64_t{g.goods.val} * q.count;
    if (g.goods.cate == c::kCoinItem) {
      give(g.goods.objid, static_cast<std::uint32_t>(amount));
    } else if (std::uint32_t* gets = Purse::slot(user_.coin, g.goods.cate)) {
      *gets += static_cast<std::uint32_t>(amount);
      coins(c::kObjectAdd, pathOf(g.shopType), {{g.goods.cate, 0, static_cast<std::uint32_t>(amount)}});
    }
    // Counted before the row is copied into the reply, so the client sees totals that include this
    // purchase.
    log.daily_count += q.count;
    log.history_count += q.count;
    trans::PRShopLogSet set;
    set.log = log;
    s_.sendOrdered(set);
    if (daily) {
      daily->buyed_count = 1;
      trans::PRShopMysteryGoods list;
      list.goods_list = user_.mystery_goods_list;
      s_.sendOrdered(list);
    }
    trans::PRShopBuy r;
    r.status = 1;
    r.id = q.id;
    r.count = q.count;
    s_.sendOrdered(r);
    say_(name_ + " " + std::to_string(q.id) + " x" + std::to_string(q.count) + ": bought");
  }

  // Pays with one ticket if the bag holds any, otherwise with diamonds, then moves the offer on.
  void refreshDaily() {
    std::uint32_t tickets = 0;
    for (const auto& i : bag()) {
      if (i.item_id == kTicket) tickets += i.count;
    }
    if (tickets > 0) {
      for (const auto& i : bag()) {
        if (i.item_id != kTicket) continue;
        std::uint32_t id = 0;
        takeItem(i.guid, 1, &id);
        // Leaves the loop at once: takeItem works on the bag being iterated, and one ticket is the
        // whole price.
        break;
      }
    } else if (user_.coin.gold >= kDailyRefreshDiamonds) {
      user_.coin.gold -= kDailyRefreshDiamonds;
      coins(c::kObjectDel, c::kPathMysteryShop, {{c::kCoinGold, 0, kDailyRefreshDiamonds}});
    } else {
      return refuse(e::kErrCoinLack, "no ticket, diamonds short");
    }
    // The next three daily goods after the first one now offered, in id order.
    std::vector<std::uint32_t> ids;
    for (const auto& [id, g] : goodsOf(xls_)) {
      if (g.shopType == c::kShopTypeMystery) ids.push_back(id);
    }
    std::vector<trans::SUserMysteryGoods> next;
    if (!ids.empty()) {
      const std::uint32_t first = user_.mystery_goods_list.empty() ? 0 : user_.mystery_goods_list.front().id;
      auto at = std::find(ids.begin(), ids.end(), first);
      // With ids 11 to 15 and 14 offered first, start is 4 and the new offer is 15, 11, 12. A
      // first id that is no longer in the table starts over at the lowest.
      std::size_t start = at == ids.end() ? 0 : static_cast<std::size_t>(at - ids.begin()) + 1;
      // Capped at the number of ids so that a short table does not offer the same goods twice.
      for (std::size_t k = 0; k < std::min<std::size_t>(3, ids.size()); ++k) {
        next.push_back({ids[(start + k) % ids.size()], 0});
      }
    }
    user_.mystery_goods_list = next;
    trans::PRShopMysteryGoods r;
    r.goods_list = next;
    s_.sendOrdered(r);
    say_(name_ + ": new daily goods");
  }

  void refreshTomb() {
    // The first use creates the counter in the user's var_map; the reference lets the increment
    // below update it in place.
    auto& var = user_.var_map["tomb_refreshed_times"];
    const std::uint32_t cost = kTombRefreshCosts[std::min<std::size_t>(var.value, kTombRefreshCosts.size() - 1)];
    if (user_.coin.gold < cost) return refuse(e::kErrCoinLack, "diamonds short");
    user_.coin.gold -= cost;
    coins(c::kObjectDel, c::kPathTombShopRefresh, {{c::kCoinGold, 0, cost}});
    ++var.value;
    trans::PRVarSet v;
    v.set_type = static_cast<std::uint8_t>(c::kObjectUpdate);
    v.var_key = "tomb_refreshed_times";
    v.var_value = var.value;
    s_.sendOrdered(v);
    for (const auto& [id, g] : goodsOf(xls_)) {
      if (g.shopType != c::kShopTypeTomb) continue;
      for (auto& l : user_.shop_log) {
        // Only the daily count is cleared, so the history limit still holds after a refresh.
        if (l.id == id) l.daily_count = 0;
      }
    }
    trans::PRShopLog r;
    r.log = user_.shop_log;
    s_.sendOrdered(r);
    say_(name_ + ": courage goods refreshed for " + std::to_string(cost));
  }

  // All or nothing: one unknown guid, short count, unknown item or unsellable item refuses
  // the whole sale before anything leaves the bag.
  void sell(const trans::PQItemSell& q) {
    const auto terms = saleTerms(xls_);
    std::map<std::uint32_t, std::uint32_t> asked;
    // Adds up repeated guids, so two entries of 3 units are checked as 6 against the stack instead
    // of passing one by one.
    for (const auto& pair : q.item_list) asked[pair.first] += pair.second;
    if (asked.empty()) return refuse(e::kErrItemGuidNotExist, "nothing listed");
    for (const auto& [guid, count] : asked) {
      const auto& list = bag();
      auto it = std::find_if(list.begin(), list.end(), [guid = guid](const trans::SUserItem& i) { return i.guid == guid; });
      if (it == list.end() || count == 0 || it->count < count) return refuse(e::kErrItemGuidNotExist, "no such units");
      auto t = terms.find(it->item_id);
      if (t == terms.end()) return refuse(e::kErrItemDataNotExist, "unknown item");
      // The currency needs a balance slot as well as a price; the second pass dereferences both
      // without checking again.
      if (!t->second.price || !Purse::slot(user_.coin, t->second.price->cate)) return refuse(e::kErrItemNoSell, "not for sale");
    }
    // Summed by currency, so the reply has one entry for each however many items were sold.
    std::map<std::uint32_t, std::uint32_t> earned;
    for (const auto& [guid, count] : asked) {
      std::uint32_t item = 0;
      takeItem(guid, count, &item);
      const trans::S3UInt32& price = *terms.at(item).price;
      earned[price.cate] += price.val * count;
    }
    std::vector<trans::S3UInt32> list;
    for (const auto& [cate, amount] : earned) {
      *Purse::slot(user_.coin, cate) += amount;
      list.push_back({cate, 0, amount});
    }
    coins(c::kObjectAdd, c::kPathSell, list);
    say_(name_ + ": sold");
  }

 private:
  testing_support::StandInGameServer& s_;
  trans::SUserData& user_;
  std::string xls_;
  const std::function<void(const std::string&)>& say_;
  std::string name_;
  // Built from s_ and user_, so it must stay declared after them: members are initialised in
  // declaration order.
  Purse purse_{s_, user_};
};

}  // namespace

// Returns false, with nothing sent, for a message that is not handled here. A refused request
// still returns true, because the refusal is its answer.
bool answerStore(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::string& xlsDir, const std::function<void(const std::string&)>& say) {
  Answers a(wire, user, xlsDir, say, std::string(m.name()));
  if (const auto* q = m.as<trans::PQShopBuy>()) {
    a.buy(*q);
  } else if (m.as<trans::PQShopRefresh>()) {
    a.refreshDaily();
  } else if (m.as<trans::PQShopTombRefresh>()) {
    a.refreshTomb();
  } else if (m.as<trans::PQShopLog>()) {
    trans::PRShopLog r;
    r.log = user.shop_log;
    wire.sendOrdered(r);
    say(std::string(m.name()) + ": PRShopLog");
  } else if (const auto* s = m.as<trans::PQItemSell>()) {
    a.sell(*s);
  } else {
    return false;
  }
  return true;
}

}  // namespace standin
