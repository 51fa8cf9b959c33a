// The tutorial's entry into the unlock presentation: its open button.
#include "game/guide/InductEntry.h"
#include "game/unlock/OpenFuncMgr.h"
#include "game/unlock/view/OpenFuncUI.h"

namespace game {

void registerUnlockInduct() {
  guide::inductCalls().addCall(unlock::OpenFuncMgr::kPopName, "", "onOpenClick", [](const guide::InductCalls::Args&) {
    if (auto w = guide::shownWindow<unlock::OpenFuncUI>(unlock::OpenFuncMgr::kPopName)) w->onOpenClick();
  });
}

}  // namespace game
