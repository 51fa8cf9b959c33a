#pragma once
// TeamCommon: what the account windows share (their folder, their buttons, the handler
// that opens a window with a breadcrumb) and the registration of the five windows
// "HeadSelectUI", "RenameUI", "SettingUI", "NoticeSettingUI" and "CDKeyUI".
#include <functional>
#include <string>

#include "platform/engine/Node.h"

namespace game::TeamCommon {

inline const std::string prePath = "image/ui/SettingUI/";

// Makes the widget touchable with the scale-on-press effect; the handler runs on release.
void createButton(const engine::NodePtr& widget, std::function<void()> handler);
// The breadcrumb "[owner] click [button]" on the action trail (area "UI").
void trail(const std::string& owner, const std::string& button);
// A handler that leaves the breadcrumb and runs "ui show" with the window and show type
// (the special mask when none is given).
std::function<void()> getUIShowHandler(const std::string& window, int showType,
                                       const std::string& owner, const std::string& button);

// Registers the five window classes with the window manager.
void registerWindows();

}  // namespace game::TeamCommon
