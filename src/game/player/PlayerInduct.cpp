// The tutorial's entry into the ways-to-obtain window: following one of its links.
#include "game/guide/InductEntry.h"
#include "game/player/AlteractData.h"
#include "game/player/view/AlteractyTipsUI.h"

namespace game {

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
