#pragma once
// NoticeUI: the notice in a scroll view with its slider (shown only when the notice is
// taller than the view).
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
  double contentHeight = 0;
};

void registerNoticeUI();

}  // namespace game
