// The tutorial's entries into the temple window: the collection tab, its group list and
// the activate buttons of the group's members.
#include "game/guide/InductEntry.h"
#include "game/temple/view/TempleActModule.h"
#include "game/temple/view/TempleCollect.h"
#include "game/temple/view/TempleUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
std::shared_ptr<TempleUI> templeWindow() { return guide::shownWindow<TempleUI>(TempleUI::kName); }
}  // namespace

void registerTempleInduct() {
  auto& calls = guide::inductCalls();
  calls.addCall(TempleUI::kName, "", "setAchieveSelect", [](const Args& a) {
    if (auto w = templeWindow()) w->setAchieveSelect(static_cast<int>(guide::wholeAt(a, 0, 1)));
  });
  calls.addCall(TempleUI::kName, "", "setPercent", [](const Args&) {
    if (auto w = templeWindow()) w->setPercent();
  });
  calls.addGetter(TempleUI::kName, "getGroupName", [](const Args& a) -> engine::NodePtr {
    auto w = templeWindow();
    return w ? w->getGroupName(static_cast<int>(guide::wholeAt(a, 0)), guide::flagAt(a, 1)) : nullptr;
  });
  calls.addGetter(TempleUI::kName, "getModule", [](const Args& a) -> engine::NodePtr {
    auto w = templeWindow();
    return w ? w->getModule(static_cast<int>(guide::wholeAt(a, 0))) : nullptr;
  });
  calls.addCall(TempleUI::kName, "collect.name_list", "tableCellTouched", [](const Args& a) {
    auto w = templeWindow();
    auto cell = std::dynamic_pointer_cast<engine::ui::TableViewCell>(guide::nodeAt(a, 0));
    if (!w || !w->collect || !w->collect->name_list || !cell) return;
    w->collect->name_list->tableCellTouched(w->collect->name_list->tableView.get(), cell.get());
  });
  calls.addCall(TempleUI::kName, "collect.act_module", "onActivity", [](const Args&) {
    if (auto w = templeWindow(); w && w->collect && w->collect->act_module) w->collect->act_module->onActivity();
  });
}

}  // namespace game
