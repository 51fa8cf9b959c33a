// The tutorial's entries into the task window: its tabs, the main task's view and
// buttons, and the branch tasks' buttons; the tasks held, from the model.
#include "game/InductEntry.h"
#include "game/task/TaskData.h"
#include "game/task/TaskNames.h"
#include "game/task/view/TaskUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
// Looked up afresh on each call, so no handler below holds on to a window that has since closed;
// each of them tests for null.
std::shared_ptr<TaskUI> taskWindow() { return guide::shownWindow<TaskUI>(TaskUI::kName); }
}  // namespace

// Declares the names only; registerTaskInduct supplies the code behind the getter and the four
// window calls, so those names must stay the same in both.
void declareTaskInduct(guide::InductNames& names) {
  using task_names::kTaskUI;
  names.addTable(task_names::kReachedByName);
  names.addClosable(kTaskUI);
  names.addOpenable(kTaskUI, "default");
  names.addOpenable(kTaskUI, "special");
  names.addWindowGetter(kTaskUI, "getMainView", "", "btn_get");
  names.addWindowCall(kTaskUI, "", "setAchieveSelect", "i");
  names.addWindowCall(kTaskUI, "", "onMainViewBtnGet", "");
  names.addWindowCall(kTaskUI, "", "onMainViewBtnGo", "");
  names.addWindowCall(kTaskUI, "", "onBranchViewBtn", "w");

  // Wraps a TaskData test as a read entry: argument 0 is the task id, and without a model the
  // entry reads false.
  auto task = [](bool (TaskData::*test)(std::uint32_t) const) {
    return [test](const Args& a) -> core::Value {
      auto* tasks = guide::model<TaskData>();
      return tasks && (tasks->*test)(guide::wholeAt(a, 0));
    };
  };
  names.entries.addRead("taskHeld", task(&TaskData::hasTask));
  names.entries.addRead("taskCanFinish", task(&TaskData::checkTaskCanFinsh));
  names.entries.addRead("taskHeldOrDone", task(&TaskData::hasOrOnceTask));
}

void registerTaskInduct() {
  auto& calls = guide::inductCalls();
  calls.addGetter(TaskUI::kName, "getMainView", [](const Args&) -> engine::NodePtr {
    auto w = taskWindow();
    return w ? w->getMainView() : nullptr;
  });
  calls.addCall(TaskUI::kName, "", "setAchieveSelect", [](const Args& a) {
    // The number is a tab, and selectTab later refuses any but 1 and 2.
    if (auto w = taskWindow()) w->setAchieveSelect(static_cast<int>(guide::wholeAt(a, 0, 1)));
  });
  calls.addCall(TaskUI::kName, "", "onMainViewBtnGet", [](const Args&) {
    if (auto w = taskWindow()) w->onMainViewBtnGet();
  });
  calls.addCall(TaskUI::kName, "", "onMainViewBtnGo", [](const Args&) {
    if (auto w = taskWindow()) w->onMainViewBtnGo();
  });
  calls.addCall(TaskUI::kName, "", "onBranchViewBtn", [](const Args& a) {
    // The node picks the branch: TaskUI compares it with each panel's own btn, so a node that
    // matches none hands nothing in.
    auto button = guide::nodeAt(a, 0);
    if (auto w = taskWindow(); w && button) w->onBranchViewBtn(button);
  });
}

}  // namespace game
