/*
 * Shows the quick-buy prompt and keeps it current. Texts, pictures and counts come from
 * actTipsData(), and the two buttons hand their clicks back to it, so the window itself holds only
 * a layout position and its listener. Showing it subscribes to UserCoinUpdate and fills it once;
 * each coin change fills it again until closing unsubscribes.
 */
#include "game/player/view/ActTipsUI.h"

#include <fmt/format.h>

#include "core/EventType.h"
#include "game/player/ActTipsData.h"
#include "manager/ActionMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

// A node that is missing or of another type is skipped silently, so a layout without it still
// works.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(frame, engine::ui::TextureResType::kPlist);
}

}  // namespace

void ActTipsUI::ctor() {
  // The original height is saved once, as the base for the shift in onUpdateData.
  if (auto usage = field("txt_cost")) usageY_ = usage->getPositionY();
  auto cancel = field("btn_ccel");
  auto confirm = field("btn_comfirm");
  if (cancel) {
    ui::createScaleButton(cancel);
    ui::addTouchEnded(cancel, [](const display::TouchArgs&) {
      manager::actionMgr().save("UI", "ActTipsUI click btn_ccel");
      actTipsData().hideTips();
    });
  }
  if (confirm) {
    ui::createScaleButton(confirm);
    ui::addTouchEnded(confirm, [](const display::TouchArgs&) {
      manager::actionMgr().save("UI", "ActTipsUI click btn_comfirm");
      actTipsData().ComFirClick();
    });
  }
}

void ActTipsUI::onShow() {
  // The listener holds only a weak pointer, so it does not keep the window alive and does nothing
  // once the window is gone.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  onCoin_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto self = std::dynamic_pointer_cast<ActTipsUI>(weak.lock())) self->onUpdateData();
  });
  core::eventMgr().addListener(core::EventType::UserCoinUpdate, onCoin_);
  onUpdateData();
}

void ActTipsUI::onClose() {
  // The handler is empty if the window was never shown, and then there is nothing to remove.
  if (onCoin_) core::eventMgr().removeListener(core::EventType::UserCoinUpdate, onCoin_);
}

void ActTipsUI::onUpdateData() {
  auto& d = actTipsData();
  // Without a chosen type there is nothing to describe, so the window keeps its present look.
  if (!d.currentType) return;
  setFrame(field("title"), "ActTipsUI/" + d.getTitleUrl());
  // Purchases left decide between two layouts: the cost with a plain confirm label, or the VIP
  // hints with a VIP label.
  const bool left = d.getBuyLeft() > 0;
  auto cost = field("info_con.info_cost");
  if (cost) cost->setVisible(left);
  if (auto vip = field("info_con.vip_tips")) vip->setVisible(!left);
  if (auto tips = field("txt_tips")) tips->setVisible(!left);
  if (left) {
    setFrame(field("info_con.info_cost.icon_buy"), "ActTipsUI/" + d.getButItemUrl());
    setText(field("info_con.info_cost.num_cost"), std::to_string(d.getCost()));
    setText(field("info_con.info_cost.num_buy"), std::to_string(d.getBuyNum()));
    setFrame(field("btn_comfirm.txt_comfirm"), "confirm.png");
  } else {
    setFrame(field("btn_comfirm.txt_comfirm"), "ActTipsUI/txt_vip.png");
  }
  auto usage = field("txt_cost");
  if (usage) {
    // The height is computed from the saved base, not the current one, so repeated updates do not
    // add up: a base of 100 gives 100 or 80.
    usage->setPositionY(left ? usageY_ : usageY_ - 20);
    setText(usage, fmt::format("(今日已使用{}/{}次)", d.getBuyCount(), d.getBuyMax()));
  }
}

// The window name comes from ActTipsData, so the data side and this registration share one
// constant.
void registerActTipsUI() { ui::createUIClass<ActTipsUI>(ActTipsData::kWindow, ActTipsUI::kLayout, ui::kPopSmallToBig); }

}  // namespace game
