#pragma once
// CommonRuleUI: the rules popup of a feature (TipsMgr.showRules). A 518 by 278 panel with
// a title at its top edge, rows of rule text hanging down from (40, 220) and the hint
// "点击任意位置关闭" near the bottom; a touch anywhere closes it.
#include <memory>
#include <string>

#include "core/Value.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Scale9Sprite.h"
#include "ui/UIClass.h"

namespace manager::tips {

class CommonRuleUI : public ui::UIWindow, public manager::RulesRender {
 public:
  static constexpr double kWidth = 518, kHeight = 278;
  static constexpr double kRowsX = 40, kRowsY = 220, kRowsWidth = 470, kRowGap = 10;
  static constexpr double kTitleX = 256, kTitleY = 278;
  static inline const std::string kBgFrame = "grid_rule.png";
  static inline const std::string kHint = "点击任意位置关闭";

  const char* typeName() const override { return "CommonRuleUI"; }
  void ctor() override;
  // Texts: one text or a list of texts (joined with "[br]").
  void setData(const core::Value& texts, const std::string& title, bool titleIsImage,
               bool hintShown, double offsetY) override;

  std::shared_ptr<engine::Scale9Sprite> bg;
  engine::NodePtr richCon;
  engine::NodePtr hint;
  engine::NodePtr title;  // the current title, a picture or a text

 protected:
  CommonRuleUI() = default;
};

// Makes the window class "CommonRuleUI" (small-to-big) that TipsMgr.showRules opens.
ui::WindowClassPtr registerCommonRuleUI();

}  // namespace manager::tips
