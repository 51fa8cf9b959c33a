#pragma once
// RoleSignView: the bar under the head panel with the sign-in and recharge buttons from
// its layout and the VIP-package and first-recharge buttons appended in code.
#include <memory>

#include "game/hud/view/BarPoll.h"
#include "game/hud/view/HudLayout.h"

namespace game::hud {

class RoleSignView {
 public:
  static constexpr const char* kFirstPayVar = "frist_pay_reward_flag";

  static std::shared_ptr<RoleSignView> create();

  void updateFRData();
  void updateSignData();
  void refresh();

  void onSign();
  void onPay();
  void onVipActivity();
  void onFirstRecharge();

  const engine::NodePtr& node() const { return layout_.root(); }
  const engine::NodePtr& vipActivity() const { return vip_activity; }
  const engine::NodePtr& firstRecharge() const { return btn_fr; }
  const engine::NodePtr& signButton() const { return btn_sign; }
  const std::vector<std::string>& missedControls() const { return layout_.missed(); }

 private:
  RoleSignView() : layout_("RoleSignView") {}
  void build();
  engine::NodePtr append(const std::string& frame, double width, std::function<void()> tap);

  HudLayout layout_;
  engine::NodePtr btn_sign, btn_pay, vip_activity, btn_fr;
  BarPoll poll_;
};

}  // namespace game::hud
