#pragma once
// The first-recharge gift window "ActivityFRUI", built in code: the gift's contents (the
// Reward row named by the Global row "first_pay_coin") and one button that leads to the
// recharge window before a recharge, claims the gift after one, and hides once taken.
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class ActivityFRUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ActivityFRUI";
  static constexpr engine::Size kSize{890, 474};
  static constexpr const char* kEffect = "xck-tx-03";
  static constexpr const char* kEffectFolder = "image/armature/ui/cardui/";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  void updateData();
  void initRewardList();
  BagItemPtr createItem(const trans::S3UInt32& reward);
  void createBtnEffect(const engine::NodePtr& cell);
  void onButton();
  // The x of cell i (from 1) of n.
  static double cellX(int i, int n);

  std::vector<BagItemPtr> items;
  engine::NodePtr btn, bgImage;

 private:
  core::EventMgr::Handler onUpdate_;
};

void registerActivityFRWindow();

}  // namespace game
