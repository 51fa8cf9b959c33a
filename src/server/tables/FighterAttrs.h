#pragma once
// The fighter attribute columns that the hero, monster and level tables share. Each list
// names its attributes once, in the order the tables' files give them; a record declares
// its fields from a list and its descriptor takes the list's columns from the matching
// function, so fields and columns cannot drift apart:
//
//   struct FooLvRecord { KeyNumber lv = 0; GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD) };
//   struct FooLvTable {
//     ...
//     static constexpr auto columns =
//         std::tuple_cat(std::tuple{GC_COLUMN(cost)}, fighterCombatColumns<Record>());
//   };
#include <tuple>

#include "server/StaticDataMgr.h"

// clang-format off
// Health, attacks, defences and speed.
#define GC_FIGHTER_MAIN_ATTRS(X) \
  X(hp) X(physical_ack) X(physical_def) X(magic_ack) X(magic_def) X(speed)

// The main attributes with crit, hit, dodge and parry: what every per-level table has.
#define GC_FIGHTER_COMBAT_ATTRS(X) \
  GC_FIGHTER_MAIN_ATTRS(X) \
  X(critper) X(crithurt) X(critper_def) X(crithurt_def) \
  X(hitper) X(dodgeper) X(parryper) X(parryper_dec)

// Status resistances and damage rebound.
#define GC_FIGHTER_RESIST_ATTRS(X) \
  X(stun_def) X(silent_def) X(weak_def) X(fire_def) \
  X(rebound_physical_ack) X(rebound_magic_ack)

// Heal crit and the heal and rage modifiers.
#define GC_FIGHTER_RECOVER_ATTRS(X) \
  X(recover_critper) X(recover_critper_def) \
  X(recover_add_fix) X(recover_del_fix) X(recover_add_per) X(recover_del_per) \
  X(rage_add_fix) X(rage_del_fix) X(rage_add_per) X(rage_del_per)
// clang-format on

// A record field of an attribute, and its column (comma included).
#define GC_ATTR_FIELD(attr) Number attr;
#define GC_ATTR_COLUMN(attr) GC_COLUMN(attr),

namespace server {

// The columns of each list for a record that declares its fields, to join with the
// table's own columns by std::tuple_cat.
template <class Record>
constexpr auto fighterMainColumns() {
  return std::tuple{GC_FIGHTER_MAIN_ATTRS(GC_ATTR_COLUMN)};
}
template <class Record>
constexpr auto fighterCombatColumns() {
  return std::tuple{GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_COLUMN)};
}
template <class Record>
constexpr auto fighterResistColumns() {
  return std::tuple{GC_FIGHTER_RESIST_ATTRS(GC_ATTR_COLUMN)};
}
template <class Record>
constexpr auto fighterRecoverColumns() {
  return std::tuple{GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_COLUMN)};
}

}  // namespace server
