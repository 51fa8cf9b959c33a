/*
 * Turns the vendible table and the player's purchase log into the lists the shop windows show.
 * entryOf makes one display entry from one table row; updateData rebuilds the table-based lists,
 * while updateCount rebuilds the kind chosen in StoreDataType plus the two achievement lists and
 * announces the result. Server replies registered in the constructor drive updateCount and
 * setDailyData, and the bound commands send the requests. Bought counts are read from the shop log
 * in the game data, so new log entries must be merged before a list is built. Logout empties the
 * lists.
 */
#include "game/store/StoreData.h"

#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/VarData.h"
#include "game/session/ReplyTable.h"
#include "game/store/view/ShopRules.h"
#include "game/session/Session.h"
#include "game/totem/TotemData.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;

// Drops the fraction, so the table's double can be compared with the Type values.
constexpr int typeOf(double shopType) { return static_cast<int>(shopType); }

bool ownsTotem(std::uint32_t id) {
  auto* totems = core::Services::current().find<TotemData>();
  // With no TotemData service the totem counts as not owned, and the goods stay listed.
  return totems && totems->hasTotem(id);
}

// A whole number argument within u32, or none.
std::optional<std::uint32_t> u32Arg(const core::Command::Args& args, std::size_t i) {
  if (i >= args.size() || !args[i].isNumber()) return std::nullopt;
  const double n = args[i].asNumber();
  // Written as !(n >= 0) so that NaN is refused along with negatives. 3 passes; 2.5, -1 and
  // 4294967296 do not.
  if (!(n >= 0) || n > 4294967295.0 || n != std::floor(n)) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

std::vector<server::VendiblePtr> vendibleRows() {
  std::vector<server::VendiblePtr> rows;
  // Without the table the result is empty, and the lists built from it are empty too.
  if (auto table = server::GetDataList<server::VendibleTable>()) {
    for (const auto& [id, row] : *table) rows.push_back(row);
  }
  return rows;
}

}  // namespace

StoreData::StoreData(ReplyTable& call) {
  call.on<trans::PRShopLog>([this](const trans::PRShopLog& r) {
    updateCount(r.log);
    core::eventMgr().dispatch(core::EventType::UpdataXZCount);
  });
  call.on<trans::PRShopLogSet>([this](const trans::PRShopLogSet& r) {
    // A single changed entry is wrapped in a list, so it goes through the same merge as the full
    // log.
    updateCount(std::vector<trans::SUserShopLog>{r.log});
    core::eventMgr().dispatch(core::EventType::UpdataXZCount);
  });
  call.on<trans::PRShopMysteryGoods>([this](const trans::PRShopMysteryGoods& r) {
    setDailyData(r.goods_list);
    core::eventMgr().dispatch(core::EventType::UpdataXZCount);
  });
  call.on<trans::PRShopBuy>([this](const trans::PRShopBuy& r) {
    // Only a successful purchase of a totem shows the totem; the list rebuild below runs whatever
    // the status.
    if (r.status == 1) {
      auto row = server::findVendible(r.id);
      if (row && row->goods && row->goods->cate == c::kCoinTotem) {
        if (auto* totems = core::Services::current().find<TotemData>()) {
          totems->showTotemGet(static_cast<std::uint32_t>(row->goods->objid));
        }
      }
    }
    // Called without entries, this rebuilds the lists from the log as it stands.
    updateCount();
    core::eventMgr().dispatch(core::EventType::UpdataXZCount);
  });
  // The handler is kept as a member because the destructor needs the same one to remove it, and it
  // captures this.
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
  bindCommands();
}

StoreData::~StoreData() {
  // At shutdown the services may be gone before this object, so their absence is accepted here and
  // each one is looked up before use.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
  if (auto* cmd = root->find<core::Command>()) {
    // This list has to match the names bound in bindCommands. The tomb refresh command captures
    // this, so leaving it bound would let it run on a destroyed object.
    for (const char* name : {kBuy, kRefreshDaily, kRefreshTomb, kLog}) cmd->unbind(name);
  }
}

void StoreData::bindCommands() {
  core::command().bind(kBuy, [](const core::Command::Args& args) {
    auto id = u32Arg(args, 0);
    auto count = u32Arg(args, 1);
    // A missing, malformed or zero argument stops here, so no request leaves with a count of 0.
    if (!id || !count || *count == 0) {
      core::logMgr().error(kBuy, ": needs a goods id and a count of at least 1; nothing sent");
      return core::Value();
    }
    trans::PQShopBuy q;
    q.id = *id;
    q.count = *count;
    session().send_msg(q);
    return core::Value();
  });
  core::command().bind(kRefreshDaily, [](const core::Command::Args&) {
    session().send_msg(trans::PQShopRefresh{});
    return core::Value();
  });
  core::command().bind(kRefreshTomb, [this](const core::Command::Args&) {
    // The count updates that follow rebuild the courage list.
    StoreDataType = Type::DJ;
    session().send_msg(trans::PQShopTombRefresh{});
    return core::Value();
  });
  core::command().bind(kLog, [](const core::Command::Args&) {
    session().send_msg(trans::PQShopLog{});
    return core::Value();
  });
}

// Returns nothing when the row cannot be shown: its goods have no table row, it is a totem the
// player owns and skipOwnedTotem is set, or its medal is out of range. Callers then skip the row.
std::optional<ShopGoodsEntry> StoreData::entryOf(const server::VendibleRecord& row, bool skipOwnedTotem) const {
  const server::Triple goods = row.goods.value_or(server::Triple{});
  const auto cate = static_cast<std::uint32_t>(goods.cate);
  const auto objid = static_cast<std::uint32_t>(goods.objid);
  ShopGoodsEntry e;
  e.coin = objid;
  // Stays 1 for currencies and other goods without a quality of their own. For items, totems and
  // glyphs the table value replaces it, or 0 if the column is empty.
  double quality = 1;
  if (cate == c::kCoinItem) {
    auto item = server::findItem(objid);
    if (!item) return std::nullopt;
    e.name = item->name.value_or("");
    quality = item->quality.value_or(0);
    e.leixin = c::kCoinItem;
  } else if (cate == c::kCoinTotem) {
    auto totem = server::findTotem(objid);
    if (!totem) return std::nullopt;
    if (skipOwnedTotem && ownsTotem(objid)) return std::nullopt;
    e.name = totem->name.value_or("");
    quality = totem->quality.value_or(0);
    e.leixin = c::kCoinTotem;
  } else if (cate == c::kCoinGlyph) {
    auto glyph = server::findTempleGlyph(objid);
    if (!glyph) return std::nullopt;
    e.name = glyph->name.value_or("");
    quality = glyph->quality.value_or(0);
    e.leixin = c::kCoinGlyph;
  } else if (cate == c::kCoinMoney || cate == c::kCoinGold || cate == c::kCoinWater) {
    e.name = cate == c::kCoinMoney ? "金币" : cate == c::kCoinGold ? "钻石" : "圣水";
    e.leixin = cate;
  } else {
    // Both builds name an unknown category alike, as the coin names do.
    e.name = coinData().getCoinName(cate, objid).value_or("");
    e.leixin = cate;
  }
  const double shopType = row.shop_type.value_or(0);
  const double medal = row.medal_type.value_or(0);
  // The medal later serves as an index into xz_, so it must be a whole number from 1 to 4. A row
  // with 0 or 2.5 is dropped here, before anyone indexes with it.
  if (typeOf(shopType) == static_cast<int>(Type::XZ) && !(medal >= 1 && medal <= 4 && medal == std::floor(medal))) {
    return std::nullopt;
  }
  e.id = static_cast<std::uint32_t>(row.id);
  e.goods = goods;
  e.count = goods.val;
  e.bgid = e.coinbg = quality;
  e.type = static_cast<std::uint32_t>(row.fake_price.value_or(server::Triple{}).cate);
  const double price = row.price.value_or(server::Triple{}).val;
  const int kind = typeOf(shopType);
  // The price goes into one of two fields depending on the shop type; the other keeps its default.
  if (kind == static_cast<int>(Type::DJ) || kind == static_cast<int>(Type::GH)) {
    e.money = price;
  } else {
    e.xunzhan = price;
  }
  // Reads the log at the time of the call, so an entry built before a merge carries the old count.
  e.buyedcount = store::boughtCount(gameData().user.shop_log, e.id);
  e.limitcount = e.daylimit = row.daily_limit_count.value_or(0);
  e.hislimit = row.history_limit_count.value_or(0);
  e.serverlimit = row.server_limit_count.value_or(0);
  e.winlimit = row.win_times_limit.value_or(0);
  // Other kinds keep the default medal type, even if their row has one.
  if (kind == static_cast<int>(Type::XZ) || kind == static_cast<int>(Type::JJ) || kind == static_cast<int>(Type::MD)) {
    e.medal_type = medal;
  }
  return e;
}

void StoreData::readWinTime() {
  // Before the game data is loaded the last value is kept.
  if (gameData().loaded()) winTime_ = gameData().user.other.single_arena_win_times;
}

void StoreData::updateData() {
  readWinTime();
  jj_.clear();
  md_.clear();
  // The daily goods come from the player's data and not from the table loop below, so they are
  // filled only when still empty. Filling them also sends ShowMeiriStore.
  if (mr_.empty() && gameData().loaded()) setDailyData(gameData().user.mystery_goods_list);
  for (auto& l : xz_) l.clear();
  yx_.clear();
  dj_.clear();
  gh_.clear();
  for (const auto& row : vendibleRows()) {
    // A full build leaves out owned totems in every kind of shop, unlike updateCount.
    auto e = entryOf(*row, true);
    if (!e) continue;
    switch (static_cast<Type>(typeOf(row->shop_type.value_or(0)))) {
      case Type::XZ: xz_[static_cast<std::size_t>(e->medal_type)].push_back(*e); break;
      case Type::YX: yx_.push_back(*e); break;
      case Type::DJ: dj_.push_back(*e); break;
      case Type::GH: gh_.push_back(*e); break;
      case Type::JJ: jj_.push_back(*e); break;
      case Type::MD: md_.push_back(*e); break;
      default: break;
    }
  }
  built_ = true;
}

// Partial rebuild after a purchase or log change. The two achievement lists are always renewed,
// the others only when StoreDataType names them. With Type::DJ chosen, rows of kind DJ, JJ and MD
// are built again and the rest stay untouched.
void StoreData::updateCount(const std::optional<std::vector<trans::SUserShopLog>>& entries) {
  readWinTime();
  jj_.clear();
  md_.clear();
  const Type kind = StoreDataType;
  if (kind == Type::XZ) {
    for (auto& l : xz_) l.clear();
  }
  if (kind == Type::YX) yx_.clear();
  if (kind == Type::DJ) dj_.clear();
  if (kind == Type::GH) gh_.clear();
  // Must come before the loop, because entryOf takes its bought counts from this log.
  if (entries) store::mergeShopLog(gameData().user.shop_log, *entries);
  for (const auto& row : vendibleRows()) {
    const auto rowKind = static_cast<Type>(typeOf(row->shop_type.value_or(0)));
    const bool achievement = rowKind == Type::JJ || rowKind == Type::MD;
    if (!achievement && rowKind != kind) continue;
    // Owned totems leave only the medal lists here: one bought elsewhere stays until the
    // next full build.
    auto e = entryOf(*row, rowKind == Type::XZ);
    if (!e) continue;
    switch (rowKind) {
      case Type::XZ: xz_[static_cast<std::size_t>(e->medal_type)].push_back(*e); break;
      case Type::YX: yx_.push_back(*e); break;
      case Type::DJ: dj_.push_back(*e); break;
      case Type::GH: gh_.push_back(*e); break;
      case Type::JJ: jj_.push_back(*e); break;
      case Type::MD: md_.push_back(*e); break;
      default: break;
    }
  }
  auto& events = core::eventMgr();
  switch (kind) {
    case Type::XZ: {
      // Listeners receive just the list of the medal being viewed; a TypeXZ outside 1 to 4 gives
      // them an empty one.
      const ShopList shown = TypeXZ >= 1 && TypeXZ <= 4 ? xz_[static_cast<std::size_t>(TypeXZ)] : ShopList{};
      events.dispatch(core::EventType::UpdateStoreDataXZ, core::Value::opaque(shown));
      break;
    }
    case Type::YX: events.dispatch(core::EventType::UpdateStoreDataYX, core::Value::opaque(yx_)); break;
    case Type::DJ: events.dispatch(core::EventType::UpdateStoreDataDJ, core::Value::opaque(dj_)); break;
    case Type::GH: events.dispatch(core::EventType::UpdateStoreDataGH, core::Value::opaque(gh_)); break;
    // Other kinds send no list from here; the reply handlers still dispatch UpdataXZCount
    // afterwards.
    default: break;
  }
}

void StoreData::setDailyData(const std::vector<trans::SUserMysteryGoods>& list) {
  mr_.clear();
  for (const auto& g : list) {
    auto row = server::findVendible(g.id);
    if (!row) continue;
    const auto cate = static_cast<std::uint32_t>(row->goods.value_or(server::Triple{}).cate);
    // Daily goods are limited to items, totems and glyphs; rows of another category are skipped.
    if (cate != c::kCoinItem && cate != c::kCoinTotem && cate != c::kCoinGlyph) continue;
    auto e = entryOf(*row, true);
    if (!e) continue;
    // Replaces what entryOf took from the general shop: both prices are kept side by side, the
    // bought count comes from the daily list instead of the shop log, and the limit is one.
    e->oldmoney = row->fake_price.value_or(server::Triple{}).val;
    e->nowmoney = row->price.value_or(server::Triple{}).val;
    e->xunzhan = 0;
    e->buyedcount = g.buyed_count;
    e->limitcount = 1;
    mr_.push_back(*e);
  }
  core::eventMgr().dispatch(core::EventType::ShowMeiriStore, core::Value::opaque(mr_));
}

// Fills in the condition texts and the open state of one achievement list and returns a sorted
// copy of what is still unbought. It also sets StoreDataType, so the next updateCount rebuilds the
// matching shop kind. An Achieve value other than the two below gives an empty list and changes
// nothing.
ShopList StoreData::getShowAchData() {
  ShopList* source = nullptr;
  if (Achieve == "JJ") {
    StoreDataType = Type::XZ;
    source = &jj_;
  } else if (Achieve == "MD") {
    StoreDataType = Type::DJ;
    source = &md_;
  }
  if (!source) return {};
  const bool loaded = gameData().loaded();
  const auto& user = gameData().user;
  auto progress = [&](int kind) -> double {
    // Before the player's data has arrived progress counts as 0.
    if (!loaded) return 0;
    switch (kind) {
      case c::kASCondArenaWinTimes: return user.other.single_arena_win_times;
      case c::kASCondArenaRank: return user.other.single_arena_rank;
      case c::kASCondMedalConsume: return VarData::getVar("medal_history_consume");
      case c::kASCondTombWinTimes: return user.tomb_info.history_win_count;
      case c::kASCondTombReset: return user.tomb_info.history_reset_count;
      case c::kASCondTombPass: return user.tomb_info.history_pass_count;
      default: return 0;
    }
  };
  std::vector<std::size_t> kept;
  std::vector<store::AchievementCandidate> candidates;
  for (std::size_t i = 0; i < source->size(); ++i) {
    // A reference, so the texts are stored in the member list as well as in the copy returned.
    auto& e = (*source)[i];
    auto row = server::findAchievementGoods(e.id);
    if (!row || !row->cond) continue;
    const int kind = static_cast<int>(row->cond->first);
    const double target = row->cond->second;
    const double value = progress(kind);
    auto texts = store::achievementTexts(kind, target, value, store::kTombFinalBoss);
    if (!texts) continue;
    e.string = texts->string;
    e.string1 = texts->string1;
    e.string2 = texts->string2;
    e.string3 = texts->string3;
    // Checked after the texts are set, so a bought entry has its texts in the member list but is
    // left out of the result.
    if (e.buyedcount != 0) continue;
    e.open = server::achievementCondMet(*row->cond, value);
    // kept and candidates grow together, so a position in one stands for the same entry in the
    // other.
    kept.push_back(i);
    candidates.push_back({kind, e.open});
  }
  ShopList out;
  // The order refers to positions among the candidates, and kept leads back to the source list.
  // With kept {0, 2, 5} and order {2, 0, 1} the result is source entries 5, 0 and 2.
  for (std::size_t k : store::achievementOrder(candidates)) out.push_back((*source)[kept[k]]);
  return out;
}

void StoreData::setAutoList() {
  // Emptied before the load check, so a call without player data leaves no old entries.
  auto_.clear();
  if (!gameData().loaded()) return;
  // Makes one entry per bag slot, not per item kind: the same item in two slots gives two entries
  // with their own guid and count.
  for (const auto& it : ItemData::getTable(c::kBagFuncCommon)) {
    auto row = server::findItem(it.item_id);
    if (!row || row->auto_sell.value_or(0) != 1) continue;
    AutoSellEntry e;
    e.quality = row->quality.value_or(0);
    e.coin = row->coin.value_or(server::Triple{});
    e.name = row->name.value_or("");
    e.itemid = it.item_id;
    e.count = it.count;
    e.guid = it.guid;
    auto_.push_back(std::move(e));
  }
}

std::array<bool, 4> StoreData::getRedPoint() {
  readWinTime();
  return {false, false, false, false};
}

bool StoreData::getStoreRedPoint() {
  // clear() resets the flag, so the first query after a logout builds the lists anew.
  if (!built_) updateData();
  getRedPoint();
  return false;
}

std::uint32_t StoreData::getYongqineed() const { return VarData::getVar("tomb_refreshed_times"); }

// Empties the lists and the win count for the next player. StoreDataType, TypeXZ and Achieve keep
// their values.
void StoreData::clear() {
  for (auto& l : xz_) l.clear();
  yx_.clear();
  mr_.clear();
  dj_.clear();
  gh_.clear();
  jj_.clear();
  md_.clear();
  auto_.clear();
  winTime_ = 0;
  built_ = false;
}

StoreData& storeData() { return core::use<StoreData>(); }

}  // namespace game
