// The tutorial's entry into the unlock presentation: its open button; and the runner's
// presentation of the task list.
#include "game/InductEntry.h"
#include "game/unlock/OpenFuncMgr.h"
#include "game/unlock/UnlockNames.h"
#include "game/unlock/view/OpenFuncUI.h"

namespace game {

void declareUnlockInduct(guide::InductNames& names) {
  for (const auto& n : unlock::kTutorialNames) {
    names.addControl(n.window, n.control);
    names.addWindowCall(n.window, "", n.handler, "");
  }
  names.entries.addCall("runner", "", "openTask", [](const guide::InductCalls::Args&) {
    auto* unlock = guide::model<unlock::OpenFuncMgr>();
    if (!unlock) return;
    unlock->showFuncOpen(unlock::OpenFuncMgr::kTaskListId, [] {
      // No back-button entry: the back key must not cut the icon's flight short.
      if (auto* pops = guide::model<manager::PopMgr>())
        pops->popUpWindow(unlock::OpenFuncMgr::kTaskIconName, true, manager::MODEL, true);
    });
  });
}

void registerUnlockInduct() {
  guide::inductCalls().addCall(unlock::OpenFuncMgr::kPopName, "", "onOpenClick", [](const guide::InductCalls::Args&) {
    if (auto w = guide::shownWindow<unlock::OpenFuncUI>(unlock::OpenFuncMgr::kPopName)) w->onOpenClick();
  });
}

}  // namespace game
