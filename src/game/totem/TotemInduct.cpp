// The tutorial's entries into the totem window: its page refresh, the shown totem and the
// bless and activate buttons; the totems owned and blessable, from the model.
#include "game/InductEntry.h"
#include "game/totem/TotemData.h"
#include "game/totem/TotemNames.h"
#include "game/totem/view/TotemUI.h"
#include "server/tables/TotemTables.h"

namespace game {

namespace {
using Args = guide::InductCalls::Args;
std::shared_ptr<TotemUI> totemWindow() { return guide::shownWindow<TotemUI>(TotemUI::kName); }
}  // namespace

// Declares the names and argument kinds the tutorial may use, without touching a window. Each
// window call and field here has its handler under the same name in registerTotemInduct, so both
// lists have to change together.
void declareTotemInduct(guide::InductNames& names) {
  using totem_names::kTotemUI;
  names.addTable(totem_names::kReachedByName);
  names.addClosable(kTotemUI);
  names.addOpenable(kTotemUI, "default");
  names.addWindowCall(kTotemUI, "", "updateData", "");
  names.addWindowCall(kTotemUI, "", "changeTotem", "t");
  names.addWindowCall(kTotemUI, "", "onUpgradeHandler", "b");
  names.addWindowCall(kTotemUI, "", "onActiveHandler", "b");
  names.addField(kTotemUI, "flushPage", "b");

  names.entries.addRead("ownsTotem", [](const Args& a) -> core::Value {
    auto* totems = guide::model<TotemData>();
    // Without a loaded model the answer is false, not an error.
    return totems && totems->hasTotem(guide::wholeAt(a, 0));
  });
  names.entries.addRead("totemCanBless", [](const Args& a) -> core::Value {
    auto* totems = guide::model<TotemData>();
    const auto* t = totems ? TotemData::getTotemById(guide::wholeAt(a, 0)) : nullptr;
    // A null model also leaves t null, so the test of t alone guards the use of totems.
    return t && totems->checkCanBless(*t);
  });
}

// Every handler looks the window up when it is called and keeps no pointer to it, so a step that
// runs while the window is not found does nothing.
void registerTotemInduct() {
  auto& calls = guide::inductCalls();
  calls.addField(TotemUI::kName, "flushPage", [](const core::Value& v) {
    if (auto w = totemWindow()) w->flushPage = v.truthy();
  });
  calls.addCall(TotemUI::kName, "", "updateData", [](const Args&) {
    if (auto w = totemWindow()) w->updateData();
  });
  // The argument names the totem row: {"totem": id}.
  calls.addCall(TotemUI::kName, "", "changeTotem", [](const Args& a) {
    const auto& id = guide::argAt(a, 0).get("totem");
    auto w = totemWindow();
    // An argument without a numeric id, or an id without a table row, leaves the shown totem as it
    // is.
    if (!w || !id.isNumber()) return;
    if (auto row = server::findTotem(id.asNumber())) w->changeTotem(row);
  });
  calls.addCall(TotemUI::kName, "", "onUpgradeHandler", [](const Args& a) {
    // This handler is a callable member that can be unset, so it is tested as well as the window.
    if (auto w = totemWindow(); w && w->onUpgradeHandler) w->onUpgradeHandler(guide::flagAt(a, 0));
  });
  calls.addCall(TotemUI::kName, "", "onActiveHandler", [](const Args& a) {
    if (auto w = totemWindow()) w->onActiveHandler(guide::flagAt(a, 0));
  });
}

}  // namespace game
