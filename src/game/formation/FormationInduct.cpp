// The tutorial's entries into the line-up window: the side panel's hero and totem nodes,
// the fight button, the close fields and the close; and its readiness while the side
// panel slides; from the model, the line-up's slots, attribute and confirm, the opponent
// it was opened with and the heroes that may join it.
#include "game/InductEntry.h"
#include "game/formation/FormationData.h"
#include "game/formation/view/FormationWin.h"
#include "game/soldier/SoldierData.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
// Null while the line-up window isn't shown, so a caller tests it before reading or writing a
// field.
std::shared_ptr<FormationWin> formationWindow() { return guide::shownWindow<FormationWin>(FormationWin::kName); }
}  // namespace

// Lists the names tutorial steps may use and, under `entries`, the code that runs for the model's
// names. The window's own getters, fields and close are named here but bound in
// registerFormationInduct, so a name changed in one place must change in the other.
void declareFormationInduct(guide::InductNames& names) {
  const std::string_view win = FormationWin::kName;
  names.addControl(win, "btn_fight");
  names.addControl(win, "ui.item_br.btn");
  names.addWindowGetter(win, "getSoldierNodeForId", "i");
  names.addWindowGetter(win, "getShenMingTotemNode", "");
  names.addWindowGetter(win, "getBtnFight", "");
  names.addWindowCall(win, "", "doHide", "");
  names.addField(win, "closeResult", "b");
  names.addField(win, "style", "k");
  names.addConstant("FormationData.STYLE_TWO", FormationData::STYLE_TWO);
  names.addObjectCall("FormationData", "", "switchIndex", "kii");
  names.addField("FormationData", "attr", "k");
  names.addField("FormationData", "okFun", "e");
  names.addValueField("FormationData.oppExData");

  auto& e = names.entries;
  // The three values are passed on as line-up type, from slot and to slot. switchIndex's result is
  // dropped, so a refused move looks the same to the step as one that was made.
  e.addCall("FormationData", "", "switchIndex", [](const Args& a) {
    if (auto* f = guide::model<FormationData>()) f->switchIndex(guide::wholeAt(a, 0, 1), guide::wholeAt(a, 1), guide::wholeAt(a, 2));
  });
  // A value that isn't a number leaves the attribute as it was.
  e.addField("FormationData", "attr", [](const core::Value& v) {
    if (auto* f = guide::model<FormationData>(); f && v.isNumber()) f->attr = static_cast<std::uint32_t>(v.asNumber());
  });
  // The value given is ignored: the confirm callback becomes a function that does nothing. It is
  // replaced rather than emptied, so code that tests okFun before calling it still finds one.
  e.addField("FormationData", "okFun", [](const core::Value&) {
    if (auto* f = guide::model<FormationData>()) f->okFun = [] {};
  });
  // A presence: whether the window was opened with an opponent.
  e.addRead("FormationData.oppExData", [](const Args&) -> core::Value {
    // Without a model the answer is an empty value, which differs from the false given when the
    // model has no opponent data.
    auto* f = guide::model<FormationData>();
    return f ? core::Value(f->oppExData.has_value()) : core::Value();
  });
  e.addRead("heroCanJoinLineup", [](const Args& a) -> core::Value {
    auto* f = guide::model<FormationData>();
    const auto id = guide::wholeAt(a, 0);
    // The order matters: both models must exist before the hero is looked up, and getCanUpById is
    // asked only about a hero that passes notHaveSoldier. If any test fails the answer is false,
    // not an empty value.
    return f && guide::model<SoldierData>() && !SoldierData::notHaveSoldier(id) && f->getCanUpById(id);
  });
}

void registerFormationInduct() {
  auto& calls = guide::inductCalls();
  // An empty result means no window, kept apart from false, which means the window is up and its
  // panel is at rest.
  calls.addFlag(FormationWin::kName, "isUIMoving", []() -> std::optional<bool> {
    auto w = formationWindow();
    return w ? std::optional<bool>(w->isUIMoving) : std::nullopt;
  });
  calls.addGetter(FormationWin::kName, "getSoldierNodeForId", [](const Args& a) -> engine::NodePtr {
    auto w = formationWindow();
    // Null covers two cases: no window, or a window whose panel has no item for this hero.
    const auto* item = w ? w->getSoldierNodeForId(guide::wholeAt(a, 0)) : nullptr;
    return item ? item->node : nullptr;
  });
  calls.addGetter(FormationWin::kName, "getShenMingTotemNode", [](const Args&) -> engine::NodePtr {
    auto w = formationWindow();
    const auto* item = w ? w->getShenMingTotemNode() : nullptr;
    return item ? item->node : nullptr;
  });
  calls.addGetter(FormationWin::kName, "getBtnFight", [](const Args&) { return FormationWin::getBtnFight(); });
  calls.addField(FormationWin::kName, "closeResult", [](const core::Value& v) {
    if (auto w = formationWindow()) w->closeResult = v.truthy();
  });
  calls.addField(FormationWin::kName, "style", [](const core::Value& v) {
    // This is the shown window's own `style`, not the field of the same name in FormationData,
    // which stays unchanged.
    if (auto w = formationWindow(); w && v.isNumber()) w->style = static_cast<int>(v.asNumber());
  });
  calls.addCall(FormationWin::kName, "", "doHide", [](const Args&) {
    if (auto w = formationWindow()) w->doHide();
  });
}

}  // namespace game
