#pragma once
// NoticeUI: the notice in a scroll view with its slider (shown only when the notice is
// taller than the view).
#include <optional>
#include <string>

#include "ui/UIClass.h"

namespace game {

class NoticeUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "NoticeUI";
  static constexpr double kWrap = 597;
  static constexpr double kMinHeight = 326;
  static constexpr double kInnerWidth = 617;
  const char* typeName() const override { return "NoticeUI"; }
  void ctor() override;
  // Lays the notice's markup out in the scroll view (none: the view stays empty), in place
  // of what it showed before.
  void showNotice(const std::optional<std::string>& markup);
  double contentHeight = 0;
  engine::NodePtr text;  // the rendered notice, at the top of the inner area
};

void registerNoticeUI();

}  // namespace game
