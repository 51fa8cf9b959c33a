/*
 * Drives the bottom bar with its four buttons, their red points and the fold button. build
 * resolves the controls, wires each button to its handler and sets a refresh that asks the totem,
 * soldier, bag and store code whether a point is due. A fold slides con_bottom sideways by an
 * action; if the bar leaves the scene meanwhile, completeFold puts it straight at the end
 * position.
 */
#include "game/hud/view/RoleBottomView.h"

#include "game/hud/HudRules.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/soldier/SoldierData.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "ui/RedPoint.h"
#include "ui/UIClass.h"
#include "ui/ScaleButton.h"

namespace game::hud {

namespace {
constexpr int kFoldTag = 4901;

// Puts the point near the upper right corner: on a button of 100 x 90 it lands at (79, 74). A
// missing button is skipped.
void point(const engine::NodePtr& button, bool on) {
  if (!button) return;
  engine::Size s = button->getContentSize();
  ui::setButtonPoint(button, on, engine::Vec2{s.width - 21, s.height - 16});
}
}  // namespace

std::shared_ptr<RoleBottomView> RoleBottomView::create() {
  std::shared_ptr<RoleBottomView> bar(new RoleBottomView());
  bar->build();
  return bar;
}

double RoleBottomView::barWidth() const { return layout_.root()->getContentSize().width; }

void RoleBottomView::build() {
  con_bottom = layout_.need("con_bottom");
  btn_play = layout_.need("btn_play");
  using Tap = void (RoleBottomView::*)();
  // Runs parallel to kButtons, and the update methods use the same indexes 0 to 3, so a change of
  // order must be made in all three.
  static constexpr std::array<Tap, 4> kTaps{&RoleBottomView::onTotem, &RoleBottomView::onHero,
                                            &RoleBottomView::onBag, &RoleBottomView::onShop};
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto b = layout_.need(std::string("con_bottom.") + kButtons[i]);
    buttonList[i] = b;
    if (!b) continue;
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [this, tap = kTaps[i]](const display::TouchArgs&) { (this->*tap)(); });
  }
  if (btn_play) {
    ui::createScaleButton(btn_play);
    ui::addTouchEnded(btn_play, [this](const display::TouchArgs&) { onFold(); });
  }
  if (con_bottom) {
    // The unfolded position, from which completeFold works out where a fold ends.
    restX_ = con_bottom->getPositionX();
    con_bottom->setNodeEventHandler([this](engine::Node&, engine::NodeEvent e) {
      if (e == engine::NodeEvent::kExit) completeFold();
    });
  }
  busy_ = false;
  updateBottomData();
  poll_.watch(layout_.root(), [this] { updateBottomData(); });
}

// Names are looked up below con_bottom, so they come without the "con_bottom." prefix used in
// build.
engine::NodePtr RoleBottomView::getButtonByName(std::string_view name) const {
  return con_bottom ? ui::fieldPath(*con_bottom, name) : nullptr;
}

void RoleBottomView::updateBottomData() {
  updateTotemData();
  updateHeroData();
  updateBagData();
  updateShopData();
}

void RoleBottomView::updateTotemData() { point(buttonList[0], ports::hudTotemPort().checkBottomRedPoint()); }
void RoleBottomView::updateHeroData() { point(buttonList[1], SoldierData::checkSoldierRedPoint()); }
void RoleBottomView::updateBagData() { point(buttonList[2], ItemData::checkBagPackage()); }
void RoleBottomView::updateShopData() { point(buttonList[3], ports::hudStorePort().getStoreRedPoint()); }

void RoleBottomView::onTotem() {
  saveAction("TotemUI click con_bottom.btn_totem");
  if (ports::hudTotemPort().isTotemOpen(true)) showPopup("TotemUI");
}

void RoleBottomView::onHero() { showPopup("SoldierUI", "SoldierUI click con_bottom.btn_hero"); }

void RoleBottomView::onBag() { showPopup("BagMain", "BagMain click con_bottom.btn_bag"); }

void RoleBottomView::onShop() {
  // Saved before the level check, so a tap on the locked shop is recorded as well.
  saveAction("Store click con_bottom.btn_shop");
  if (gameData().checkLevel(kShopLevel)) {
    showPopup("Store");
  } else {
    showRedText(kShopLocked);
  }
}

// Each tap flips direction_ and moves the bar by its width plus 20: a bar 500 wide goes 520 one
// way, then 520 back. busy_ refuses taps until the slide's last step clears it, since overlapping
// relative moves would add up.
void RoleBottomView::onFold() {
  if (busy_ || !con_bottom || !btn_play) return;
  busy_ = true;
  btn_play->runAction(engine::RotateBy::create(kFoldSeconds, 180));
  direction_ = -direction_;
  auto slide = engine::Sequence::create(engine::MoveBy::create(kFoldSeconds, {(barWidth() + 20) * direction_, 0}),
                                        engine::CallFunc::create([this] { busy_ = false; }));
  slide->setTag(kFoldTag);
  con_bottom->runAction(slide);
}

// Ends a fold at once; a bar at its rest position needs nothing.
void RoleBottomView::completeFold() {
  if (!con_bottom || con_bottom->getPositionX() == restX_) return;
  con_bottom->stopActionByTag(kFoldTag);
  if (btn_play) {
    btn_play->stopAllActions();
    // Set as an absolute angle, because a half turn cut short would leave the arrow askew for
    // later relative turns.
    btn_play->setRotation(direction_ > 0 ? 180 : 0);
  }
  // Stopping the slide also drops its closing callback, so the flag has to be cleared here or the
  // button would stay blocked.
  busy_ = false;
  con_bottom->setPositionX(foldEndX(restX_, barWidth(), direction_));
}

}  // namespace game::hud
