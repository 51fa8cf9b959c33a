// The arena's names for the tutorial (its window's controls, the values its conditions
// test) and the runner's arena fight: the line-up against the tutorial's opponent, then
// the fight itself.
#include "game/InductEntry.h"
#include "game/arena/ArenaData.h"
#include "game/arena/ArenaNames.h"
#include "game/formation/FormationData.h"

namespace game {

namespace {

using Args = guide::InductCalls::Args;

// The monster line-up the tutorial's arena fight is against.
constexpr std::uint32_t kTutorialOpponent = 300;

// A value of the arena's model; nil without it.
template <class F>
guide::InductCalls::Read arenaValue(F get) {
  return [get](const Args&) -> core::Value {
    auto* arena = guide::model<ArenaData>();
    return arena ? core::Value(get(*arena)) : core::Value();
  };
}

}  // namespace

void declareArenaInduct(guide::InductNames& names) {
  using arena_names::kArenaUI;
  names.addTable(arena_names::kReachedByName);
  names.addClosable(kArenaUI);
  names.addOpenable(kArenaUI, "default");
  auto& e = names.entries;
  for (auto field : {"ArenaData.localrank", "ArenaData.outShowFlag", "ArenaData.lishiflag"}) names.addValueField(field);
  e.addRead("ArenaData.localrank", arenaValue([](const ArenaData& a) { return static_cast<double>(a.localrank); }));
  e.addRead("ArenaData.outShowFlag", arenaValue([](const ArenaData& a) { return a.outShowFlag ? 1 : 0; }));
  e.addRead("ArenaData.lishiflag", arenaValue([](const ArenaData& a) { return a.lishiflag ? 1 : 0; }));

  e.addCall("runner", "", "runJJCFormation", [](const Args&) {
    if (!guide::model<FormationData>()) return;
    guide::runBound("formation show arena",
                    {core::Value::opaque(FormationData::getMonsterFormation(kTutorialOpponent))});
  });
  e.addCall("runner", "", "runJJCFight", [](const Args&) {
    if (auto* arena = guide::model<ArenaData>()) arena->outShowFlag = true;
    guide::runBound("fight common_auto", {core::Value(static_cast<std::int64_t>(kTutorialOpponent))});
  });
}

}  // namespace game
