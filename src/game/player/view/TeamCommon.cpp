/*
 * Gives the account windows one way to make buttons, log clicks and open each other by window name
 * through the "ui show" command. The action log is optional here, so a button does its work
 * whether or not one is running.
 */
#include "game/player/view/TeamCommon.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/Services.h"
#include "game/player/view/CDKeyUI.h"
#include "game/player/view/HeadSelectUI.h"
#include "game/player/view/NoticeSettingUI.h"
#include "game/player/view/RenameUI.h"
#include "game/player/view/SettingUI.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ui/Widget.h"
#include "ui/ScaleButton.h"

namespace game::TeamCommon {

void createButton(const engine::NodePtr& widget, std::function<void()> handler) {
  // A null widget is ignored, so callers can pass the result of field() unchecked.
  if (!widget) return;
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(widget)) w->setTouchEnabled(true);
  ui::createScaleButton(widget);
  // The handler moves into the listener, which lives as long as the widget keeps it; an empty one
  // is allowed and does nothing.
  ui::addTouchEnded(widget, [handler = std::move(handler)](const display::TouchArgs&) {
    if (handler) handler();
  });
}

void trail(const std::string& owner, const std::string& button) {
  core::Services* root = core::Services::currentOrNull();
  if (auto* actions = root ? root->find<manager::ActionMgr>() : nullptr) {
    actions->save("UI", fmt::format("[{}] click [{}]", owner, button));
  }
}

std::function<void()> getUIShowHandler(const std::string& window, int showType,
                                       const std::string& owner, const std::string& button) {
  // Captured by value on purpose: the parameters are references that may be gone when the button
  // is tapped.
  return [=] {
    trail(owner, button);
    core::command().run("ui show", {window, static_cast<std::int64_t>(showType)});
  };
}

void registerWindows() {
  registerHeadSelectUI();
  registerRenameUI();
  registerSettingUI();
  registerNoticeSettingUI();
  registerCDKeyUI();
}

}  // namespace game::TeamCommon
