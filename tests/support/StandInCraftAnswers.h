#pragma once
// The crafting, auction and gem answers of the stand-in game server, by small rules over
// the account's record (bags, money, diamonds, slot records), which they change:
// - PQMarketBatchMatch: system stock (cargo 0) for every wanted item that has a price,
//   else refused (kErrItemDataNotExist);
// - PQMarketBatchBuy: the lots at 250 % of their price, paid in money (kErrCoinLack when
//   short), the items into the common bag;
// - PQEquipMerge: the recipe's item materials and money taken, a green piece (main factor
//   2500, first secondary attribute) into the waiting bag (kErrItemDataNotExist for a
//   missing material, kErrItemMergeLevel below the recipe's level, as PRSystemErrCode);
// - PQEquipReplace: wear the waiting piece (the worn one of the same item goes) or keep
//   the worn one (the waiting one goes);
// - PQEquipStone: inlay one gem of the given stack into an open gem slot, or take the gem
//   back to the bag;
// - PQEquipStoneMergeAndInsert: the inlaid gem and count - 1 more from the bag become the
//   upgraded gem; a chance below 50 % fails and gives one gem back, the guarantee
//   (diamonds) makes it sure.
// Every change goes out as the game server sends it: PRItemSet / PRNotifyCoin first, then
// PREquipSubclass, then the outcome.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/Catalogue.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace testing_support {

struct CraftRules {
  struct Recipe {
    std::uint32_t id = 0, product = 0, limitLevel = 0;
    std::vector<trans::S3UInt32> materials;
  };
  struct GemUp {
    std::uint32_t id = 0, gem = 0, count = 0, successRate = 0;
    trans::S3UInt32 extra;
  };
  std::vector<Recipe> recipes;
  std::vector<GemUp> gemUps;
  std::map<std::uint32_t, std::uint32_t> prices;  // base price of the system stock by item
};

class StandInCraftAnswers {
 public:
  StandInCraftAnswers(StandInGameServer& wire, trans::SUserData& user, const CraftRules& rules)
      : s_(wire), user_(user), rules_(rules) {}

  // True when the request was one of these (answered or refused).
  bool answer(const trans::AnyMessage& m) {
    if (const auto* q = m.as<trans::PQMarketBatchMatch>()) return match(*q);
    if (const auto* q = m.as<trans::PQMarketBatchBuy>()) return buy(*q);
    if (const auto* q = m.as<trans::PQEquipMerge>()) return merge(*q);
    if (const auto* q = m.as<trans::PQEquipReplace>()) return replace(*q);
    if (const auto* q = m.as<trans::PQEquipStone>()) return stone(*q);
    if (const auto* q = m.as<trans::PQEquipStoneMergeAndInsert>()) return upgrade(*q);
    return false;
  }

 private:
  using Bag = std::vector<trans::SUserItem>;
  static constexpr std::uint32_t kSystemPercent = 250;

  Bag& bag(std::uint32_t n) { return user_.item_map[n]; }
  std::int64_t count(std::uint32_t item) {
    std::int64_t n = 0;
    for (const auto& e : bag(trans::consts::kBagFuncCommon))
      if (e.item_id == item) n += e.count;
    return n;
  }
  std::uint32_t nextGuid() {
    std::uint32_t top = 0;
    for (const auto& [n, list] : user_.item_map)
      for (const auto& e : list) top = std::max(top, e.guid);
    return top + 1;
  }
  void itemSet(std::uint32_t setType, const trans::SUserItem& item) {
    trans::PRItemSet r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.item = item;
    s_.sendOrdered(r);
  }
  // Adds to the first stack of the item in the common bag, or makes one.
  void give(std::uint32_t item, std::uint32_t n) {
    for (auto& e : bag(trans::consts::kBagFuncCommon)) {
      if (e.item_id != item) continue;
      e.count += n;
      itemSet(trans::consts::kObjectUpdate, e);
      return;
    }
    trans::SUserItem e;
    e.guid = nextGuid();
    e.item_id = item;
    e.count = n;
    e.bag_type = static_cast<std::uint8_t>(trans::consts::kBagFuncCommon);
    bag(trans::consts::kBagFuncCommon).push_back(e);
    itemSet(trans::consts::kObjectAdd, e);
  }
  void take(std::uint32_t item, std::int64_t n) {
    auto& list = bag(trans::consts::kBagFuncCommon);
    for (auto it = list.begin(); it != list.end() && n > 0;) {
      if (it->item_id != item) {
        ++it;
        continue;
      }
      const auto used = static_cast<std::uint32_t>(std::min<std::int64_t>(n, it->count));
      it->count -= used;
      n -= used;
      if (it->count == 0) {
        itemSet(trans::consts::kObjectDel, *it);
        it = list.erase(it);
      } else {
        itemSet(trans::consts::kObjectUpdate, *it);
        ++it;
      }
    }
  }
  void coin(std::uint32_t setType, std::uint32_t cate, std::uint32_t amount) {
    trans::PRNotifyCoin r;
    r.set_type = static_cast<std::uint8_t>(setType);
    r.coins = {{cate, 0, amount}};
    s_.sendOrdered(r);
  }
  void refuse(std::uint32_t code) {
    trans::PRSystemErrCode r;
    r.err_no = code;
    s_.sendOrdered(r);
  }
  bool refused(std::uint32_t code) {
    refuse(code);
    return true;
  }

  bool match(const trans::PQMarketBatchMatch& q) {
    trans::PRMarketBatchMatch r;
    for (const auto& want : q.coins) {
      if (!rules_.prices.count(want.objid)) {
        r.result = trans::err::kErrItemDataNotExist;
        r.cargos.clear();
        break;
      }
      trans::SMarketMatch lot;
      lot.coin = want;
      r.cargos.push_back(lot);
    }
    s_.sendOrdered(r);
    return true;
  }

  bool buy(const trans::PQMarketBatchBuy& q) {
    trans::PRMarketBatchBuy r;
    r.path = q.path;
    std::uint64_t cost = 0;
    for (const auto& lot : q.cargos) {
      auto it = rules_.prices.find(lot.coin.objid);
      if (it == rules_.prices.end()) {
        r.result = trans::err::kErrItemDataNotExist;
        break;
      }
      cost += std::uint64_t{it->second} * lot.coin.val * kSystemPercent / 100;
    }
    if (r.result == 0 && cost > user_.coin.money) r.result = trans::err::kErrCoinLack;
    if (r.result == 0) {
      user_.coin.money -= static_cast<std::uint32_t>(cost);
      coin(trans::consts::kObjectDel, trans::consts::kCoinMoney, static_cast<std::uint32_t>(cost));
      for (const auto& lot : q.cargos) {
        give(lot.coin.objid, lot.coin.val);
        r.coins.push_back(lot.coin);
      }
      r.value = static_cast<std::uint32_t>(cost);
    }
    s_.sendOrdered(r);
    return true;
  }

  bool merge(const trans::PQEquipMerge& q) {
    const CraftRules::Recipe* recipe = nullptr;
    for (const auto& r : rules_.recipes)
      if (r.id == q.id) recipe = &r;
    if (!recipe) return refused(trans::err::kErrItemDataNotExist);
    if (user_.simple.team_level < recipe->limitLevel) return refused(trans::err::kErrItemMergeLevel);
    for (const auto& mat : recipe->materials) {
      if (mat.cate == trans::consts::kCoinItem && count(mat.objid) < mat.val)
        return refused(trans::err::kErrItemDataNotExist);
      if (mat.cate == trans::consts::kCoinMoney && user_.coin.money < mat.val)
        return refused(trans::err::kErrCoinLack);
    }
    for (const auto& mat : recipe->materials) {
      if (mat.cate == trans::consts::kCoinItem) take(mat.objid, mat.val);
      if (mat.cate == trans::consts::kCoinMoney) {
        user_.coin.money -= mat.val;
        coin(trans::consts::kObjectDel, trans::consts::kCoinMoney, mat.val);
      }
    }
    trans::SUserItem piece;
    piece.guid = nextGuid();
    piece.item_id = recipe->product;
    piece.count = 1;
    piece.bag_type = static_cast<std::uint8_t>(trans::consts::kBagFuncSoldierEquipTemp);
    piece.main_attr_factor = 2500;
    piece.slave_attrs = {1};
    bag(trans::consts::kBagFuncSoldierEquipTemp).push_back(piece);
    itemSet(trans::consts::kObjectAdd, piece);
    trans::PREquipMerge r;
    r.item = piece;
    s_.sendOrdered(r);
    return true;
  }

  bool replace(const trans::PQEquipReplace& q) {
    auto& waiting = bag(trans::consts::kBagFuncSoldierEquipTemp);
    auto it = std::find_if(waiting.begin(), waiting.end(), [&](const auto& e) { return e.guid == q.equip_guid; });
    if (it == waiting.end()) return refused(trans::err::kErrItemGuidNotExist);
    trans::SUserItem fresh = *it;
    waiting.erase(it);
    itemSet(trans::consts::kObjectDel, fresh);
    if (q.is_replace == 1) {
      auto& worn = bag(trans::consts::kBagFuncSoldierEquip);
      auto old = std::find_if(worn.begin(), worn.end(), [&](const auto& e) { return e.item_id == fresh.item_id; });
      if (old != worn.end()) {
        itemSet(trans::consts::kObjectDel, *old);
        worn.erase(old);
      }
      fresh.bag_type = static_cast<std::uint8_t>(trans::consts::kBagFuncSoldierEquip);
      worn.push_back(fresh);
      itemSet(trans::consts::kObjectAdd, fresh);
    }
    trans::PREquipReplace r;
    r.is_replace = q.is_replace;
    s_.sendOrdered(r);
    return true;
  }

  trans::SUserEquipSubclass& slotOf(std::uint32_t type, std::uint8_t subclass) {
    for (auto& r : user_.equip_subclass_list)
      if (r.equip_type == type && r.subclass == subclass) return r;
    trans::SUserEquipSubclass fresh;
    fresh.equip_type = type;
    fresh.subclass = subclass;
    user_.equip_subclass_list.push_back(fresh);
    return user_.equip_subclass_list.back();
  }
  bool gemSlotOpen(std::uint32_t index) const {
    return index >= 1 && index <= 4 && (static_cast<double>(user_.simple.team_level) - 20) / 15 + 1 > index;
  }
  void slotChanged(const trans::SUserEquipSubclass& slot) {
    trans::PREquipSubclass r;
    r.subclass_info = slot;
    s_.sendOrdered(r);
  }

  bool stone(const trans::PQEquipStone& q) {
    trans::PREquipStone r;
    r.set_type = q.set_type;
    r.equip_type = q.equip_type;
    r.subclass = q.subclass;
    r.index = q.index;
    if (q.equip_type < 1 || q.equip_type > 4 || q.subclass < 1 || q.subclass > 6) {
      r.err = trans::err::kErrEquipWrongSubclass;
    } else if (!gemSlotOpen(q.index)) {
      r.err = trans::err::kErrEquipStoneIndexNotOpen;
    } else {
      auto& slot = slotOf(q.equip_type, q.subclass);
      if (slot.stones.size() < 4) slot.stones.resize(4, 0);
      std::uint32_t& hole = slot.stones[q.index - 1];
      if (q.set_type == trans::consts::kObjectAdd) {
        const auto& common = bag(trans::consts::kBagFuncCommon);
        auto gem = std::find_if(common.begin(), common.end(), [&](const auto& e) { return e.guid == q.stone_guid; });
        if (gem == common.end() || hole != 0) {
          r.err = trans::err::kErrEquipWrongData;
        } else {
          hole = gem->item_id;
          take(gem->item_id, 1);
          slotChanged(slot);
        }
      } else if (hole == 0) {
        r.err = trans::err::kErrEquipWrongStoneIndex;
      } else {
        give(hole, 1);
        hole = 0;
        slotChanged(slot);
      }
    }
    s_.sendOrdered(r);
    return true;
  }

  bool upgrade(const trans::PQEquipStoneMergeAndInsert& q) {
    trans::PREquipStoneMerge r;
    r.id = q.id;
    const CraftRules::GemUp* up = nullptr;
    for (const auto& g : rules_.gemUps)
      if (g.id == q.id) up = &g;
    trans::SUserEquipSubclass* slot = nullptr;
    for (auto& rec : user_.equip_subclass_list)
      if (rec.equip_type == q.equip_type && rec.subclass == q.subclass) slot = &rec;
    const bool holds = slot && q.index >= 1 && q.index <= slot->stones.size() && up &&
                       slot->stones[q.index - 1] == up->gem;
    if (!holds) {
      r.err = trans::err::kErrEquipWrongData;
    } else if (up->count == 0 || count(up->gem) < up->count - 1) {
      r.err = trans::err::kErrEquipWrongData;
    } else if (q.will_success == 1 && up->extra.cate == trans::consts::kCoinGold && user_.coin.gold < up->extra.val) {
      r.err = trans::err::kErrCoinLack;
    } else {
      const bool sure = q.will_success == 1;
      if (sure) {
        user_.coin.gold -= up->extra.val;
        coin(trans::consts::kObjectDel, trans::consts::kCoinGold, up->extra.val);
      }
      take(up->gem, up->count - 1);
      if (sure || up->successRate >= 5000) {
        slot->stones[q.index - 1] = up->id;
      } else {
        slot->stones[q.index - 1] = 0;
        give(up->gem, 1);  // one gem back
        r.err = trans::err::kErrSystem;
      }
      slotChanged(*slot);
    }
    s_.sendOrdered(r);
    return true;
  }

  StandInGameServer& s_;
  trans::SUserData& user_;
  const CraftRules& rules_;
};

}  // namespace testing_support
