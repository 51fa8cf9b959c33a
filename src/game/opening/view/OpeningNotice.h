#pragma once
// The notice screen a new account sees once: an opaque black layer that takes every
// touch, and above it a white one with the title bar, the warning and the paragraph
// (a resource of the screen) and a button at the bottom.
#include <functional>
#include <string>

#include "platform/engine/Node.h"

namespace game::opening {

struct NoticeScreen {
  engine::NodePtr black;   // underneath, swallows every touch
  engine::NodePtr white;   // the content, cascading its opacity to its children
  engine::NodePtr button;  // "btn.png", centred at the bottom
};

inline constexpr const char* kNoticeFolder = "image/ui/Opening/zhuang/";
inline constexpr const char* kNoticeTitle = "独创内容\u3000仿冒必究";
inline constexpr const char* kNoticeWarning = "警告：";
inline constexpr double kNoticeWrap = 920;
// The button's node name, for a scripted run's tap (app/PlayScript.h).
inline constexpr const char* kNoticeButtonName = "noticeButton";

// Builds both layers (the white one fully transparent) into the parent; the button calls
// onTap on every release (the caller keeps only the first).
NoticeScreen buildNotice(const engine::NodePtr& parent, const std::string& paragraph, std::function<void()> onTap);

}  // namespace game::opening
