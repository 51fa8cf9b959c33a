/*
 * Keeps a side table from a summoner and its first monster to the second one, filled while live
 * logs are turned into records and read when the summon is drawn. Lines must be laid before
 * secondSummon can answer for them.
 */
#include "game/fight/SecondSummons.h"

#include <map>
#include <utility>

#include "core/Services.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace {
// (summoner, first monster) -> second monster, of the summon lines laid this fight; kept
// by the root with the fight controller.
struct SecondSummonTable {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> byCall;
};

// Readers pass false, so a look-up or a clear does not create the table; without a root the answer
// is null either way.
SecondSummonTable* table(bool make) {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return nullptr;
  if (auto* t = root->find<SecondSummonTable>()) return t;
  return make ? &root->emplace<SecondSummonTable>() : nullptr;
}
}  // namespace

trans::SFightLog layLog(const server::FightLog& log) {
  for (const server::LineRef& l : log.orderTargetList) {
    if (l->fight_attr != trans::consts::kFightAttrCall || l->fight_value2 == 0) continue;
    // A later summon with the same summoner and first monster overwrites the earlier entry.
    if (SecondSummonTable* t = table(true)) t->byCall[{l->guid, l->fight_value}] = l->fight_value2;
  }
  return log.toRecord();
}

std::uint32_t secondSummon(std::uint32_t summoner, std::uint32_t first) {
  const SecondSummonTable* t = table(false);
  if (!t) return 0;
  auto it = t->byCall.find({summoner, first});
  return it == t->byCall.end() ? 0 : it->second;
}

void clearSecondSummons() {
  if (SecondSummonTable* t = table(false)) t->byCall.clear();
}

}  // namespace game::fight
