// The tutorial's entries into the task window: its tabs, the main task's view and
// buttons, and the branch tasks' buttons.
#include "game/guide/InductEntry.h"
#include "game/task/view/TaskUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
std::shared_ptr<TaskUI> taskWindow() { return guide::shownWindow<TaskUI>(TaskUI::kName); }
}  // namespace

void registerTaskInduct() {
  auto& calls = guide::inductCalls();
  calls.addGetter(TaskUI::kName, "getMainView", [](const Args&) -> engine::NodePtr {
    auto w = taskWindow();
    return w ? w->getMainView() : nullptr;
  });
  calls.addCall(TaskUI::kName, "", "setAchieveSelect", [](const Args& a) {
    if (auto w = taskWindow()) w->setAchieveSelect(static_cast<int>(guide::wholeAt(a, 0, 1)));
  });
  calls.addCall(TaskUI::kName, "", "onMainViewBtnGet", [](const Args&) {
    if (auto w = taskWindow()) w->onMainViewBtnGet();
  });
  calls.addCall(TaskUI::kName, "", "onMainViewBtnGo", [](const Args&) {
    if (auto w = taskWindow()) w->onMainViewBtnGo();
  });
  calls.addCall(TaskUI::kName, "", "onBranchViewBtn", [](const Args& a) {
    auto button = guide::nodeAt(a, 0);
    if (auto w = taskWindow(); w && button) w->onBranchViewBtn(button);
  });
}

}  // namespace game
