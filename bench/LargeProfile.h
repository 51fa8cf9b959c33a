#pragma once
// The large player profile the record benchmarks share: four bags of 150 items, 120
// heroes, 300 server variables and 200 copy logs.
#include <string>

#include "trans/Catalogue.h"

namespace bench_profile {

inline trans::SUserData makePlayer() {
  trans::SUserData u;
  u.simple.name = "player name";
  u.simple.team_level = 55;
  for (std::uint32_t bag = 1; bag <= 4; ++bag) {
    for (std::uint32_t i = 0; i < 150; ++i) {
      trans::SUserItem& it = u.item_map[bag].emplace_back();
      it.guid = bag * 1000 + i;
      it.item_id = 20000 + i;
      it.count = i % 99 + 1;
      it.slave_attrs = {1, 4, 9};
      it.slotattr = {{1, 2}, {3, 4}};
    }
  }
  for (std::uint32_t i = 0; i < 120; ++i) {
    trans::SUserSoldier& s = u.soldier_map[i % 4 + 1][5000 + i];
    s.guid = 5000 + i;
    s.soldier_id = 100 + i;
    s.level = 60;
    s.skill_list.resize(4);
  }
  for (std::uint32_t i = 0; i < 300; ++i) u.var_map["var.key." + std::to_string(i)] = {i, i * 7};
  for (std::uint32_t i = 0; i < 200; ++i) u.copy_log_map[i].copy_id = 1000 + i;
  return u;
}

}  // namespace bench_profile
