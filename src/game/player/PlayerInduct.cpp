// The tutorial's entry into the ways-to-obtain window: following one of its links; and,
// from the models, the sources request, the team level, the bag, and the tutorials'
// record in the server variables.
#include "game/InductEntry.h"
#include "game/player/AlteractData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/PlayerNames.h"
#include "game/player/VarData.h"
#include "game/player/view/AlteractyTipsUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
}  // namespace

void declarePlayerInduct(guide::InductNames& names) {
  names.addTable(game::names::kReachedByName);
  names.addWindowCall(game::names::kAlteractyTipsUI, "", game::names::kAlteractyTouchHandler, "w");
  names.addObjectCall("AlteractData", "", "showByData", "k");
  names.addField("AlteractData", "need_level", "i");

  auto& e = names.entries;
  e.addCall("AlteractData", "", "showByData", [](const Args& a) {
    if (auto* d = guide::model<AlteractData>()) d->showByData(guide::wholeAt(a, 0));
  });
  e.addField("AlteractData", "need_level", [](const core::Value& v) {
    // A level the data gives out of range (negative, huge, not a number) changes nothing.
    auto* d = guide::model<AlteractData>();
    if (!d) return;
    if (const auto level = guide::wholeIn(v))
      d->need_level = *level;
    else
      core::logMgr().error("InductMgr: AlteractData.need_level is no level:", v.toText());
  });
  e.addRead("teamLevelAtLeast", [](const Args& a) -> core::Value {
    auto* g = guide::model<GameData>();
    const auto& level = guide::argAt(a, 0);
    const auto whole = guide::wholeIn(level);
    return g && whole && g->checkLevel(*whole);
  });
  e.addRead("itemCountAtLeast", [](const Args& a) -> core::Value {
    const auto& count = guide::argAt(a, 1);
    return guide::model<ItemData>() && count.isNumber() &&
           static_cast<double>(ItemData::getItemCount(guide::wholeAt(a, 0))) >= count.asNumber();
  });
  e.addRead("heroHasSkillBook", [](const Args& a) -> core::Value {
    return guide::model<ItemData>() && ItemData::getSoldierSkillBookForId(guide::wholeAt(a, 0)) != nullptr;
  });
  // The record: (key) the value, and (key, value) a new value sent to the server.
  e.addRead("VarData.getVar", [](const Args& a) -> core::Value {
    const auto& key = guide::argAt(a, 0);
    if (!guide::model<GameData>() || !key.isString()) return core::Value();
    return VarData::getVar(key.asString());
  });
  e.addCall("VarData", "", "setVar", [](const Args& a) {
    const auto& key = guide::argAt(a, 0);
    if (guide::model<GameData>() && key.isString()) VarData::setVar(key.asString(), guide::wholeAt(a, 1));
  });
}

void registerPlayerInduct() {
  guide::inductCalls().addCall(AlteractData::kWindow, "", "touchEndedHandler", [](const guide::InductCalls::Args& a) {
    auto w = guide::shownWindow<AlteractyTipsUI>(AlteractData::kWindow);
    auto node = guide::nodeAt(a, 0);
    if (!w || !node) return;
    for (const auto& e : w->items) {
      if (e && e->node == node) return w->touchEndedHandler(*e);
    }
  });
}

}  // namespace game
