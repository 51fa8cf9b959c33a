/*
 * Builds the fight-value badge and keeps its digits current. build creates the nodes, wires the
 * taps and subscribes to UserSimpleUpdate; each such event reads the value from UserData again and
 * writes it into the digits. The destructor ends the subscription, because the handler holds a raw
 * pointer to the view.
 */
#include "game/hud/view/FightValueView.h"

#include <string>

#include "core/EventType.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/hud/view/HudLayout.h"
#include "game/player/UserData.h"
#include "ui/ScaleButton.h"

namespace game::hud {

std::shared_ptr<FightValueView> FightValueView::create() {
  std::shared_ptr<FightValueView> view(new FightValueView());
  view->build();
  return view;
}

FightValueView::~FightValueView() {
  core::Services* r = core::Services::currentOrNull();
  // The services root may already be gone here, so a null one is accepted.
  if (auto* events = r ? r->find<core::EventMgr>() : nullptr) events->removeListener(core::EventType::UserSimpleUpdate, onSimple_);
}

void FightValueView::build() {
  node_ = engine::Node::create();
  badge_ = display::UIFactory::getSpriteFrame("main_fight.png", node_);
  digits_ = display::UIFactory::getTextAtlas(node_, "0", std::string(kHudFolder) + "main_fight_num.png", 15, 19, "0");
  if (digits_) {
    digits_->setAnchorPoint({0, 0.5});
    digits_->setPosition(-22, 11);
    // The digits react when the touch begins, the badge when it ends; both lead to onTap.
    display::UIMgr::addTouchBegin(digits_, [this](const display::TouchArgs&) { onTap(); });
  }
  ui::createScaleButton(badge_);
  ui::addTouchEnded(badge_, [this](const display::TouchArgs&) { onTap(); });
  onSimple_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateData(); });
  core::eventMgr().addListener(core::EventType::UserSimpleUpdate, onSimple_);
  updateData();
}

void FightValueView::updateData() { updateFightValue(UserData::getFightValue()); }

void FightValueView::updateFightValue(std::optional<std::uint32_t> value) {
  // Without a value the digits keep what they last showed.
  if (value) setText(digits_, std::to_string(*value));
}

void FightValueView::onTap() {
  // Saved even while touch_ is off; the flag holds back just the popup.
  saveAction("FightValueView click");
  if (touch_) showPopup("FightPowerUI");
}

}  // namespace game::hud
