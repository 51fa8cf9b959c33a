#pragma once
// The tree's reward and rule windows: "ResRewardAndRuleUI" (the rewards gathered so far,
// mailed daily at 06:00, and the level rules of the current and next tree level) and
// "ResRuleUI" (the fixed rule text). Both show the model's state when they were built.
#include <string>
#include <vector>

#include "game/player/view/BagItem.h"
#include "ui/UIClass.h"

namespace game::tree::view {

class ResRewardAndRuleUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ResRewardAndRuleUI";
  static constexpr const char* kLayout = "image/ui/ResFightUI/rewardUI/ResRewardMain.ExportJson";
  static constexpr double kRowStep = 150, kCellStep = 135, kCellGap = 18;

  void ctor() override;
  void setPage(int tab);

  int index = 1;
  engine::NodePtr btns, scrollView, ruleCon, cueTxt, bg2;
  std::vector<engine::NodePtr> btnList;
  std::vector<BagItemPtr> cells;

 private:
  void buildRewards();
  void buildRules();
};

class ResRuleUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ResRuleUI";
  static constexpr const char* kLayout = "image/ui/RuleUI/ArenaRuleUI.ExportJson";
  static constexpr double kLineStep = 35, kGrowth = 290;
  void ctor() override;
  void onShow() override;
  // The rule text, one markup line each.
  static std::vector<std::string> ruleLines();
  engine::NodePtr name, scrollview;
};

void registerRewardWindows();

}  // namespace game::tree::view
