// The tutorial's entries into the temple window: the collection tab, its group list and
// the activate buttons of the group's members; the groups, from the model.
#include "game/InductEntry.h"
#include "game/temple/TempleData.h"
#include "game/temple/TempleNames.h"
#include "game/temple/view/TempleActModule.h"
#include "game/temple/view/TempleCollect.h"
#include "game/temple/view/TempleUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
// Looked up again on each call, not kept, so a step always works on the window shown at that
// moment. The handlers below test the result: with no window, a call does nothing and a getter
// returns null.
std::shared_ptr<TempleUI> templeWindow() { return guide::shownWindow<TempleUI>(TempleUI::kName); }
}  // namespace

// Declares names and argument shapes only; the handlers are bound in registerTempleInduct. The
// window, path and method strings must match there, so rename in both places.
void declareTempleInduct(guide::InductNames& names) {
  using temple_names::kTempleUI;
  names.addTable(temple_names::kReachedByName);
  names.addControl(kTempleUI, "collect");
  names.addOpenable(kTempleUI, "special");
  names.addWindowGetter(kTempleUI, "getGroupName", "i?b");
  names.addWindowGetter(kTempleUI, "getModule", "i");
  names.addWindowCall(kTempleUI, "", "setAchieveSelect", "i");
  names.addWindowCall(kTempleUI, "", "setPercent", "");
  names.addWindowCall(kTempleUI, "collect.name_list", "tableCellTouched", "n");
  names.addWindowCall(kTempleUI, "collect.act_module", "onActivity", "");

  // The model is tested first: without a TempleData the answer is false and the static group
  // lookup is never reached.
  names.entries.addRead("hasTempleGroup", [](const Args& a) -> core::Value {
    return guide::model<TempleData>() && TempleData::checkHasTempleGroup(guide::wholeAt(a, 0));
  });
}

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
    // The cast gives null for a missing node or one that is not a table cell, and the next line
    // then drops the tap.
    auto cell = std::dynamic_pointer_cast<engine::ui::TableViewCell>(guide::nodeAt(a, 0));
    if (!w || !w->collect || !w->collect->name_list || !cell) return;
    w->collect->name_list->tableCellTouched(w->collect->name_list->tableView.get(), cell.get());
  });
  calls.addCall(TempleUI::kName, "collect.act_module", "onActivity", [](const Args&) {
    // Tested from the window inwards, since each pointer is reached through the one before; if one
    // is null, nothing is activated.
    if (auto w = templeWindow(); w && w->collect && w->collect->act_module) w->collect->act_module->onActivity();
  });
}

}  // namespace game
