#pragma once
// The player fixture over the equipment tables of tests/fixtures/xls-equip with the
// equipment feature registered. Cloth (1) pieces 101xx (suit 1, limit 10) and 102xx (suit
// 2, limit 30) for slots 1..6, each main 1%100 and 1%10 and secondary pool 2%10, 4%40;
// plate helm 40101; gems 50001 -> 50002 (two needed), 50008 (level 8, the top), armour gem
// 52001 (slot 2); stone 60001; market prices cloth 70001 40 and thread 70002 10; cloth 70001, thread
// 70002; "Intensify" slot 1 and 2, levels 0..60, cost level + 1 stones, bonus 1%(level*5).
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/EventMgr.h"
#include "game/equip/EquipmentData.h"
#include "game/player/ports/Neighbours.h"
#include "trans/gen/Constants.h"
#include "support/ReplacePort.h"

namespace equip_test {

namespace c = trans::consts;

struct Effects final : game::ports::EffectsPort {
  void showSuccess(const std::string& text) override { successes.push_back(text); }
  std::vector<std::string> successes;
};

class EquipFixture : public player_test::PlayerFixture {
 protected:
  EquipFixture() : PlayerFixture(GC_FIXTURES "/xls-equip") {
    effects = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());
    game::registerFeature(t.root, "equip");
  }

  static trans::SUserItem piece(std::uint32_t guid, std::uint32_t itemId, std::uint32_t factor = 0,
                                std::uint32_t bag = c::kBagFuncSoldierEquip) {
    trans::SUserItem p;
    p.guid = guid;
    p.item_id = itemId;
    p.main_attr_factor = factor;
    p.count = 1;
    p.bag_type = static_cast<std::uint8_t>(bag);
    return p;
  }
  static trans::SUserItem stack(std::uint32_t guid, std::uint32_t itemId, std::uint32_t count) {
    auto p = piece(guid, itemId, 0, c::kBagFuncCommon);
    p.count = count;
    return p;
  }
  static trans::SUserEquipSubclass slotRecord(std::uint32_t type, std::uint32_t slot, std::uint32_t level,
                                              std::vector<std::uint32_t> stones = {}) {
    trans::SUserEquipSubclass r;
    r.equip_type = type;
    r.subclass = static_cast<std::uint8_t>(slot);
    r.level = static_cast<std::uint8_t>(level);
    r.stones = std::move(stones);
    return r;
  }
  // The cloth suit 1 worn in the given slots, each piece with the factor.
  static std::vector<trans::SUserItem> clothSuit(std::vector<std::uint32_t> slots, std::uint32_t factor = 0) {
    std::vector<trans::SUserItem> out;
    for (std::uint32_t s : slots) out.push_back(piece(100 + s, 10100 + s, factor));
    return out;
  }

  struct Bags {
    std::vector<trans::SUserItem> worn, waiting, common;
  };
  void loginAt(std::uint32_t level, Bags bags = {}, std::vector<trans::SUserEquipSubclass> slots = {},
               std::vector<std::uint32_t> suits = {1, 1, 1, 1}) {
    auto u = account();
    u.simple.team_level = level;
    if (!bags.worn.empty()) u.item_map[c::kBagFuncSoldierEquip] = bags.worn;
    if (!bags.waiting.empty()) u.item_map[c::kBagFuncSoldierEquipTemp] = bags.waiting;
    if (!bags.common.empty()) u.item_map[c::kBagFuncCommon] = bags.common;
    u.equip_subclass_list = std::move(slots);
    u.equip_suit_level = std::move(suits);
    loginWith(u);
  }

  // Records every dispatch of the names with its payload.
  struct Heard {
    core::EventName name;
    core::Value payload;
  };
  void hear(std::vector<core::EventName> names) {
    for (auto& n : names) {
      listeners.emplace_back(n, core::EventMgr::handler([this](const core::Value& v, const core::EventName& name) {
                               heard.push_back({name, v});
                             }));
    }
    core::eventMgr().addList(listeners);
  }

  game::EquipmentData& ed() { return game::equipmentData(); }

  Effects* effects = nullptr;
  core::EventMgr::EventList listeners;
  std::vector<Heard> heard;
};

}  // namespace equip_test
