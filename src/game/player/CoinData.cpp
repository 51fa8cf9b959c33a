/*
 * Maps currency categories to fields of the player record and builds reading, shortage checks and
 * server updates on that one map. Amounts come straight from the record in gameData(), so nothing
 * is cached here and a notice is visible to the next check. A cost check reads the amount and, if
 * it is short and not silent, passes to offer, which picks the prompt. A notice writes the record
 * first, then dispatches events, and last starts the reward effects that its path calls for.
 */
#include "game/player/CoinData.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/QualityData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "manager/FloatingTips.h"
#include "manager/MessageBoxes.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/Catalogue.h"
#include "ui/ports/ItemData.h"

namespace game {

namespace c = trans::consts;

namespace {

// Yellow marks the main currencies in getCoinC3B; white is the fallback for the rest and for ids
// without a table row.
constexpr engine::Color3B kYellow{255, 240, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

// The category map: the record field each mapped currency lives in.
std::uint32_t* field(trans::SUserData& u, std::uint32_t cate) {
  switch (cate) {
    case c::kCoinMoney: return &u.coin.money;
    case c::kCoinTicket: return &u.coin.ticket;
    case c::kCoinGold: return &u.coin.gold;
    case c::kCoinTeamXp: return &u.simple.team_xp;
    case c::kCoinVipXp: return &u.simple.vip_xp;
    case c::kCoinTeamLevel: return &u.simple.team_level;
    case c::kCoinVipLevel: return &u.simple.vip_level;
    case c::kCoinStrength: return &u.simple.strength;
    case c::kCoinWater: return &u.coin.water;
    case c::kCoinStar: return &u.coin.star;
    case c::kCoinActiveScore: return &u.coin.active_score;
    case c::kCoinMedal: return &u.coin.medal;
    case c::kCoinTomb: return &u.coin.tomb;
    case c::kCoinGuildContribute: return &u.coin.guild_contribute;
    case c::kCoinDayTaskVal: return &u.coin.day_task_val;
    default: return nullptr;
  }
}

// Relies on the equipment categories being numbered without gaps from white to orange.
bool isEquipColour(std::uint32_t cate) { return cate >= c::kCoinEquipWhite && cate <= c::kCoinEquipOrange; }

// Adds up the stacks of one item in the common bag: stacks of 99 and 5 give 104. Other bags do not
// count, and a missing bag gives 0.
std::int64_t itemCount(std::uint32_t itemId) {
  const auto& bags = gameData().user.item_map;
  auto it = bags.find(c::kBagFuncCommon);
  if (it == bags.end()) return 0;
  std::int64_t n = 0;
  for (const auto& e : it->second) {
    if (e.item_id == itemId) n += e.count;
  }
  return n;
}

}  // namespace

CoinData& coinData() { return core::use<CoinData>(); }

CoinData::CoinData(ReplyTable& call) {
  call.on<trans::PRNotifyCoin>([this](const trans::PRNotifyCoin& r) { NotifyCoin(r); });
  // The star record is replaced as a whole before the event goes out, so listeners read the new
  // values from gameData().
  call.on<trans::PRStarData>([](const trans::PRStarData& r) {
    gameData().user.star = r.data;
    core::eventMgr().dispatch(core::EventType::UserStarUpdate);
  });
}

std::int64_t CoinData::getCoinByCate(std::uint32_t cate, std::uint32_t objid) {
  auto& data = gameData();
  if (!data.loaded()) return 0;
  if (cate == c::kCoinItem) return itemCount(objid);
  std::uint32_t* f = field(data.user, cate);
  if (!f) return 0;
  if (cate == c::kCoinStrength) {
    const std::int64_t spent = ports::copyPort().strength();
    // The exploration's spending is not yet taken off the stored field, so it is subtracted here.
    // The result stops at 0: 50 stored with 60 spent reads as 0. The subtraction is signed, which
    // keeps it from wrapping.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(*f) - spent);
  }
  return *f;
}

std::optional<std::string> CoinData::fixedName(std::uint32_t cate) {
  if (cate == c::kCoinTotem) return std::string("图腾");
  // The map serves only as a test for a known currency; the value is not read, so this also works
  // before a player is loaded. Totems have no field and are named above.
  if (!field(gameData().user, cate)) return std::nullopt;
  return ui::DefaultCoinData().getCoinName(cate, 0);
}

std::optional<std::string> CoinData::getCoinName(std::uint32_t cate, std::uint32_t objid) const {
  return names_.getCoinName(cate, objid);
}

std::optional<std::string> CoinData::getCoinName(const core::Value& cate, std::uint32_t objid) const {
  // Starts at -1 so that a value that is neither a number nor text falls through to the fallback
  // name.
  std::int64_t n = -1;
  if (cate.isNumber()) {
    n = cate.asInt();
  } else if (cate.isString()) {
    const std::string& s = cate.asString();
    // Text is read up to its first non-digit, so "12x" counts as 12. Text without a leading
    // number, or with one too large, is reset to -1.
    if (std::from_chars(s.data(), s.data() + s.size(), n).ec != std::errc()) n = -1;
  }
  // The range test protects the narrowing cast below: 4294967296 would otherwise become category
  // 0. "abc" gives "货币-abc", while a number out of range gives just the prefix.
  if (n < 0 || n > 0xFFFFFFFFLL) return "货币-" + (cate.isString() ? cate.asString() : std::string());
  return getCoinName(static_cast<std::uint32_t>(n), objid);
}

engine::Color3B CoinData::getCoinC3B(std::uint32_t cate, std::uint32_t objid) {
  if (cate == c::kCoinItem) {
    // An item's colour follows its quality in the item table; an unknown id is drawn white instead
    // of failing.
    auto row = server::findItem(objid);
    return row ? ui::getItemColor(static_cast<int>(row->quality.value_or(0))) : kWhite;
  }
  if (isEquipColour(cate)) return ui::getItemColor(static_cast<int>(cate - 20));
  if (cate == c::kCoinGlyph) {
    auto row = server::findTempleGlyph(objid);
    return row ? QualityData::getColor(static_cast<int>(row->quality.value_or(0))) : kWhite;
  }
  switch (cate) {
    case c::kCoinMoney: case c::kCoinGold: case c::kCoinTeamXp: case c::kCoinVipXp:
    case c::kCoinTeamLevel: case c::kCoinVipLevel: case c::kCoinStrength: case c::kCoinWater:
    case c::kCoinTotem:
      return kYellow;
    default:
      return kWhite;
  }
}

int CoinData::getCoinQuality(std::uint32_t cate, std::uint32_t objid) {
  if (cate == c::kCoinItem) {
    auto row = server::findItem(objid);
    return row ? ui::getItemQuality(*row, nullptr) : 1;
  }
  // Equipment quality counts from 1 at white, so the next category gives 2. Everything without a
  // quality of its own also returns 1.
  if (isEquipColour(cate)) return static_cast<int>(cate - c::kCoinEquipWhite + 1);
  return 1;
}

bool CoinData::checkLackCoin(std::uint32_t cate, std::int64_t need, std::uint32_t objid,
                             bool silent) const {
  // Holding exactly the needed amount is enough. The default need of 10000000000 is above what a
  // 32-bit field can hold (4294967295), so a call without an amount is always short for a mapped
  // currency and leads straight to the offer.
  if (getCoinByCate(cate, objid) >= need) return false;
  if (!silent) offer(cate, objid);
  return true;
}

void CoinData::offer(std::uint32_t cate, std::uint32_t objid) const {
  auto& offers = ports::offerPort();
  if (cate == c::kCoinItem) {
    core::logMgr().info("item not enough: ", objid);
    auto row = server::findItem(objid);
    // An id missing from the item table is logged and gets no prompt, since there is no name to
    // show.
    if (!row) return;
    if (offers.canShow(cate, objid)) {
      offers.showByData(cate, objid);
    } else {
      manager::floatingTips().showError(fmt::format("{} 不足", row->name.value_or("")));
    }
    return;
  }
  core::logMgr().info("coin not enough: ", cate);
  // A true answer means the quick-buy prompt has taken over, so no second window or text may
  // follow.
  if (offers.showTipsByType(cate)) return;
  if (offers.canShow(cate, objid)) {
    offers.showByData(cate, objid);
  } else if (auto name = fixedName(cate)) {
    manager::floatingTips().showError(fmt::format("{}不足", *name));
  } else {
    // The last resort for a category without a fixed name: the player sees its number.
    manager::floatingTips().showError(fmt::format("{}货币不足", cate));
  }
}

bool CoinData::checkLackCoinX(const trans::S3UInt32* cost, bool silent) const {
  // A null cost means nothing to pay, so it is not a shortage.
  return cost && checkLackCoin(cost->cate, cost->val, cost->objid, silent);
}

bool CoinData::checkLackCoinList(const std::vector<trans::S3UInt32>& costs, bool silent) const {
  for (const auto& cost : costs) {
    // Stops at the first shortage, so a list with several unaffordable costs raises one offer
    // rather than a stack of them.
    if (checkLackCoinX(&cost, silent)) return true;
  }
  return false;
}

bool CoinData::isNeedBuyGold(std::int64_t need) {
  if (getCoinByCate(c::kCoinGold) >= need) return false;
  // The message box is answered later through the callback. The function returns true at once, so
  // the caller should drop its action rather than wait for a purchase.
  manager::messageBoxes().showMsgBox("钻石不足，是否购买钻石", [] {
    core::command().run("ui show", {"VipPayUI", std::int64_t{2}});
  });
  return true;
}

// These are the categories that field() maps into user.simple; the two lists must change together,
// or a change would miss its UserSimpleUpdate event.
bool CoinData::isSimpleSet(std::uint32_t cate) {
  return cate == c::kCoinTeamXp || cate == c::kCoinVipXp || cate == c::kCoinTeamLevel ||
         cate == c::kCoinVipLevel || cate == c::kCoinStrength;
}

// Gains on these paths open the reward window, which in turn reports back to the task window.
bool CoinData::isUIPath(std::uint32_t p) {
  static const std::array kSet{c::kPathSign, c::kPathActivityReward, c::kPathMainTaskFinished,
                               c::kPathBranchTaskFinished, c::kPathOtherTaskFinished,
                               c::kPathOpenTargetTake, c::kPathOpenTargetBuy};
  return std::find(kSet.begin(), kSet.end(), p) != kSet.end();
}

// Gains on these paths show neither the gain effect nor the new hero window; the record and the
// events are still updated.
bool CoinData::isSilentPath(std::uint32_t p) {
  static const std::array kSet{c::kPathCopySearch, c::kPathBuildingGetOutput, c::kPathAltar,
                               c::kPathCopyBossMopup, c::kPathTombRewardGet, c::kPathMarketAutoBuy,
                               c::kPathTaskAutoFinished, c::kPathMerge, c::kPathDayTaskValReward};
  return std::find(kSet.begin(), kSet.end(), p) != kSet.end();
}

std::string CoinData::getPathString(std::uint32_t path) {
  const auto name = trans::pathName(path);
  // A path without a known name is logged as "kPath: nil".
  return std::string("kPath: ") + (name.empty() ? std::string("nil") : std::string(name));
}

void CoinData::NotifyCoin(const trans::PRNotifyCoin& notice) {
  core::logMgr().system(getPathString(notice.path));
  auto& data = gameData();
  for (const auto& coin : notice.coins) {
    std::int64_t old = 0;
    // Without a loaded player or a mapped field nothing is written and old stays 0, but the event
    // below is still sent, so listeners hear of items and heroes too.
    if (std::uint32_t* f = data.loaded() ? field(data.user, coin.cate) : nullptr) {
      old = *f;
      if (notice.set_type == c::kObjectAdd) {
        // The server's sum never leaves the field's range; one that would is kept at its cap.
        *f = static_cast<std::uint32_t>(std::min<std::int64_t>(old + coin.val, 0xFFFFFFFFLL));
      } else if (notice.set_type == c::kObjectDel) {
        // Checked before subtracting because the field is unsigned: 5 held less 8 would wrap to a
        // huge amount.
        if (coin.val > old) {
          core::logMgr().error("PRNotifyCoin: removes more than held; kept at 0:", coin.cate,
                               "held", old, "removed", coin.val);
          *f = 0;
        } else {
          *f = static_cast<std::uint32_t>(old - coin.val);
        }
      } else {
        *f = coin.val;
      }
    }
    // Carries the amount from before the change, which listeners can no longer read from the
    // record.
    core::Value event = core::Value::object({{"coin", trans::toValue(coin)},
                                             {"old_value", old},
                                             {"set_type", static_cast<std::int64_t>(notice.set_type)},
                                             {"path", static_cast<std::int64_t>(notice.path)}});
    // Sent once per coin, right after that coin is written; later coins of the same notice still
    // have their old values at this point.
    core::eventMgr().dispatch(core::EventType::UserCoinUpdate, event);
    if (isSimpleSet(coin.cate)) core::eventMgr().dispatch(core::EventType::UserSimpleUpdate);
  }
  // Only gains have effects; removals and plain settings end here.
  if (notice.set_type != c::kObjectAdd) return;
  auto& effects = ports::effectsPort();
  if (isUIPath(notice.path)) {
    const std::uint32_t path = notice.path;
    // The path is copied into the callback, which may run after the notice is gone.
    effects.openRewardGetUI(notice.coins, true, "", [path] { ports::taskPort().taskWindowAfterReward(path); });
  } else if (!isSilentPath(notice.path)) {
    effects.showGetEffect(notice.coins);
  }
  // Heroes get their own window on top of either effect above, one for each soldier entry.
  if (!isSilentPath(notice.path)) {
    for (const auto& coin : notice.coins) {
      if (coin.cate == c::kCoinSoldier) ports::heroPort().soldierGetUI(coin.objid);
    }
  }
}

void CoinData::setSoldierItem(const core::Value& reward, const engine::NodePtr& cell,
                              const std::string& iconField, const std::string& frameField,
                              engine::Vec2 position) const {
  // The base raises the avatar by its own offset; the player's offset is the one that holds.
  const engine::Vec2 shift{TeamData::AVATAR_OFFSET.x - kAvatarOffset.x,
                           TeamData::AVATAR_OFFSET.y - kAvatarOffset.y};
  // The base adds kAvatarOffset again, which cancels the part taken off in shift. If the base
  // offset were 10 and the player's 25, shift would be 15 and the avatar would stand 25 above the
  // point.
  ui::CoinData::setSoldierItem(reward, cell, iconField, frameField,
                               engine::Vec2{position.x + shift.x, position.y + shift.y});
}

}  // namespace game
