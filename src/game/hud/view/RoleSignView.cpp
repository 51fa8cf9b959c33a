/*
 * Builds a bar with two buttons from the layout and two appended in code, and sets their red
 * points from the activity port. refresh(), handed to the poll, covers the sign-in and VIP-package
 * points; the first-recharge button changes only through updateFRData(), which build() calls once
 * and refresh() does not.
 */
#include "game/hud/view/RoleSignView.h"

#include "core/Command.h"
#include "display/UIFactory.h"
#include "game/hud/HudRules.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/VarData.h"
#include "ui/RedPoint.h"
#include "ui/ScaleButton.h"

namespace game::hud {

namespace {
constexpr engine::Vec2 kPoint{46, 46};

void wire(const engine::NodePtr& b, std::function<void()> fn) {
  if (!b) return;
  ui::createScaleButton(b);
  ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
}
}  // namespace

std::shared_ptr<RoleSignView> RoleSignView::create() {
  std::shared_ptr<RoleSignView> bar(new RoleSignView());
  bar->build();
  return bar;
}

void RoleSignView::build() {
  btn_sign = layout_.need("btn_sign");
  btn_pay = layout_.need("btn_pay");
  wire(btn_sign, [this] { onSign(); });
  wire(btn_pay, [this] { onPay(); });
  vip_activity = append("main_vip_package.png", 57, [this] { onVipActivity(); });
  btn_fr = append("activity_fr.png", 83, [this] { onFirstRecharge(); });
  updateSignData();
  updateFRData();
  poll_.watch(layout_.root(), [this] { refresh(); });
}

// Places the button 20 past the bar's right edge and widens the bar to match, so the order of
// calls sets the order on screen. On a bar 200 wide, the first button (57) starts at 220 and the
// bar grows to 277; the second (83) starts at 297 and the bar ends at 380.
engine::NodePtr RoleSignView::append(const std::string& frame, double width, std::function<void()> tap) {
  const auto& bar = layout_.root();
  engine::Size size = bar->getContentSize();
  auto button = display::UIFactory::getSpriteFrame(frame, bar, size.width + 20, 3);
  button->setAnchorPoint({0, 0});
  wire(button, std::move(tap));
  bar->setContentSize({size.width + width + 20, size.height});
  return button;
}

void RoleSignView::refresh() {
  updateSignData();
  if (vip_activity && vip_activity->getParent()) {
    ui::setButtonPoint(vip_activity, ports::hudActivityPort().vipActivityRedPoint(), kPoint);
  }
}

void RoleSignView::updateSignData() {
  if (btn_sign) ui::setButtonPoint(btn_sign, ports::hudActivityPort().signCanGet(), kPoint);
}

void RoleSignView::updateFRData() {
  if (!btn_fr) return;
  const auto rule = hud::firstRecharge(VarData::getVar(kFirstPayVar) >= 1, ports::hudActivityPort().isCanGet());
  btn_fr->setVisible(rule.visible);
  if (rule.visible) ui::setButtonPoint(btn_fr, rule.point, kPoint);
}

void RoleSignView::onSign() { showPopup("SignUI", "SignUI click btn_sign"); }
void RoleSignView::onPay() { showPopup("VipPayUI", "VipPayUI click btn_pay"); }
void RoleSignView::onVipActivity() {
  // This tap opens its window by command and not through showPopup(), so it records the action
  // itself.
  saveAction("vipActivityUI click vip_activity");
  core::command().run("show VipActivity", {});
}
void RoleSignView::onFirstRecharge() { showPopup("ActivityFRUI", "VipPayUI click btn_fr"); }

}  // namespace game::hud
