// The tutorial's entries into the equipment windows: the armour tabs, the piece tiles,
// strengthening, crafting and wearing the crafted piece; what can be crafted, from the
// model.
#include "game/InductEntry.h"
#include "game/equip/EquipNames.h"
#include "game/equip/EquipmentData.h"
#include "game/equip/view/EquipmentMadeUI.h"
#include "game/equip/view/EquipmentUI.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
// Looked up afresh on each call instead of being kept, so the callers test the result for null.
std::shared_ptr<EquipmentUI> equipWindow() { return guide::shownWindow<EquipmentUI>(EquipmentUI::kName); }
std::shared_ptr<EquipmentMadeUI> madeWindow() { return guide::shownWindow<EquipmentMadeUI>(EquipmentMadeUI::kName); }

// An entry that takes a widget of the window; nothing without the widget.
template <class F>
guide::InductCalls::Call withTile(F f) {
  // The window and the widget are resolved when the call runs, not when it is registered, so
  // registration needs no open window. The handler f is copied into the call.
  return [f](const Args& a) {
    auto tile = guide::nodeAt(a, 0);
    if (auto w = equipWindow(); w && tile) f(*w, tile);
  };
}
}  // namespace

// Declares the names that guide data may use; registerEquipInduct binds the same names to code. A
// method renamed or added in one has to change in the other and in the EquipNames tables, with the
// exact spelling.
void declareEquipInduct(guide::InductNames& names) {
  using namespace equip_names;
  names.addTable(kReachedByName);
  names.addTable(kMadeReachedByName);
  names.addClosable(kEquipmentUI);
  names.addClosable(kEquipmentMadeUI);
  names.addOpenable(kEquipmentUI, "default");
  names.addWindowGetter(kEquipmentMadeUI, "getRightButton", "");
  for (auto method : {"onButtonStrengTouche", "onButtonStrengRightTouche"}) {
    names.addWindowCall(kEquipmentUI, "", method, "");
  }
  // The "w" marks the methods that take a widget. They are the ones bound through withTile below,
  // which reads the widget from argument 0.
  for (auto method : {"onItemClicked", "onTypeButtonTouch", "onSubclassButtonTouchBegin", "onSubclassButtonTouchEnd"}) {
    names.addWindowCall(kEquipmentUI, "", method, "w");
  }
  names.addWindowCall(kEquipmentMadeUI, "", "onButtonTouch", "");
  names.addWindowCall(kEquipmentMadeUI, "", "rightButtonTouch", "");

  names.entries.addRead("canCraft", [](const Args& a) -> core::Value {
    // The model is tested first, so without one the answer is false and checkMade does not run.
    return guide::model<EquipmentData>() && EquipmentData::checkMade(guide::wholeAt(a, 0));
  });
}

// Binds each method name to the shown window. When that window is not up the calls do nothing, so
// a guide step that comes too early or too late has no effect.
void registerEquipInduct() {
  auto& calls = guide::inductCalls();
  calls.addCall(EquipmentUI::kName, "", "onTypeButtonTouch",
                withTile([](EquipmentUI& w, const engine::NodePtr& n) { w.onTypeButtonTouch(n); }));
  calls.addCall(EquipmentUI::kName, "", "onSubclassButtonTouchBegin",
                withTile([](EquipmentUI& w, const engine::NodePtr& n) { w.onSubclassButtonTouchBegin(n); }));
  calls.addCall(EquipmentUI::kName, "", "onSubclassButtonTouchEnd",
                withTile([](EquipmentUI& w, const engine::NodePtr& n) { w.onSubclassButtonTouchEnd(n); }));
  calls.addCall(EquipmentUI::kName, "", "onItemClicked",
                withTile([](EquipmentUI& w, const engine::NodePtr& n) { w.onItemClicked(n); }));
  calls.addCall(EquipmentUI::kName, "", "onButtonStrengTouche", [](const Args&) {
    if (auto w = equipWindow()) w->onButtonStrengTouche();
  });
  calls.addCall(EquipmentUI::kName, "", "onButtonStrengRightTouche", [](const Args&) {
    if (auto w = equipWindow()) w->onButtonStrengRightTouche();
  });
  calls.addCall(EquipmentMadeUI::kName, "", "onButtonTouch", [](const Args&) {
    if (auto w = madeWindow()) w->onButtonTouch();
  });
  calls.addCall(EquipmentMadeUI::kName, "", "rightButtonTouch", [](const Args&) {
    if (auto w = madeWindow()) w->rightButtonTouch();
  });
  // Gives null while the crafting window is not shown, so whoever asks for the button has to allow
  // for that.
  calls.addGetter(EquipmentMadeUI::kName, "getRightButton", [](const Args&) -> engine::NodePtr {
    auto w = madeWindow();
    return w ? w->getRightButton() : nullptr;
  });
}

}  // namespace game
