/*
 * Presents a newly obtained hero in stages, first building its nodes over timer ticks and then
 * playing a chain of animations. Hero data and the build can finish in either order: updateData
 * gives up until both the hero id and the fifth tick are there, so setCloseCB, the card event and
 * the last tick can all call it. It then fills the window and starts showName, which leads to
 * showStar for one star after another and at last to the close button. onClose undoes the timer,
 * events and model and runs the callback handed in.
 */
#include "game/soldier/view/SoldierGetUI.h"

#include <fmt/format.h>

#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "game/player/ItemData.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/HeroTables.h"
#include "ui/FieldOf.h"
#include "ui/ScaleButton.h"

namespace game {

namespace {

manager::SoundMgr* sounds() { return core::Services::current().find<manager::SoundMgr>(); }

// A null node, or one of another widget type, fails the cast and is passed over, so absent layout
// parts do no harm here.
void loadImage(const engine::NodePtr& node, const std::string& file) {
  if (auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(node)) image->loadTexture(file);
}

void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setString(text);
}

// A scale pop from nothing to 1.5 and back to 1, each step 0.1 s.
void pop(const engine::NodePtr& node, std::function<void()> after = {}) {
  // With a null node `after` is never called, so a caller whose next stage hangs on it has to
  // start that stage itself, as showName does.
  if (!node) return;
  node->setVisible(true);
  node->stopAllActions();
  node->setScale(0);
  auto grow = engine::ScaleTo::create(0.1, 1.5);
  auto settle = engine::ScaleTo::create(0.1, 1);
  if (after) {
    node->runAction(engine::Sequence::create(grow, settle, engine::CallFunc::create(std::move(after))));
  } else {
    node->runAction(engine::Sequence::create(grow, settle));
  }
}

}  // namespace

void SoldierGetUI::ctor() {
  bg_ = field("bg");
  nameBg_ = field("nameBg");
  name_ = field("name");
  isGet_ = field("isGet");
  isGetTxt_ = field("isGet.txt");
  isGetIcon_ = field("isGet.icon");
  image13_ = field("Image_13");
  if (isGet_) isGet_->setVisible(false);
  if (isGetIcon_) isGetIcon_->setScale(0.4);
  loadImage(bg_, kCardFolder + "soldier_bg.jpg");
  loadImage(nameBg_, kCardFolder + "card_name_bg2.png");
  if (engine::NodePtr button = field("btnGet")) {
    btn_get = ui::createScaleButton(button);
    btn_get->setAnchorPoint({1, 0});
    // 10 px in from the visible screen's bottom-right corner.
    const engine::Size v = engine::director().getVisibleSize();
    btn_get->setPosition({v.width - 10, 10});
    btn_get->setVisible(false);
    ui::setFieldOf(*this, "btn_get", btn_get);  // the tutorial's name for it
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::addTouchEnded(btn_get, [weak](const display::TouchArgs&) {
      if (!weak.lock()) return;
      // Removal waits for the next frame, so the window is not torn down inside its own button's
      // touch handler. The lambda captures no window and finds it by name.
      core::timerMgr().runNextFrame([] {
        if (auto* pm = core::Services::current().find<manager::PopMgr>()) pm->removeWindowByName(kName);
      });
    });
  }
}

void SoldierGetUI::onShow() {
  if (auto* s = sounds()) s->playUI("ui_getrole");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  events_.emplace_back(core::EventType::UserCardUpdate,
                       core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
                         if (auto self = std::dynamic_pointer_cast<SoldierGetUI>(weak.lock())) self->updateData();
                       }));
  core::eventMgr().addList(events_);
  // The timer holds the window weakly, so a tick that comes after the window is gone does nothing.
  timer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = std::dynamic_pointer_cast<SoldierGetUI>(weak.lock())) self->onTick();
      },
      kTick);
}

// Spreads the building over ticks of 0.05 s: the stars at 0.05 s, the first effect at 0.15 s, the
// other two at 0.25 s. Ticks 2 and 4 only pass time.
void SoldierGetUI::onTick() {
  ++ticks_;
  if (ticks_ == 1) {
    starLay = engine::Node::create();
    addChild(starLay, kStarZ);
    for (auto& star : starList) {
      star = engine::Sprite::create(kCardFolder + "card_star2.png");
      star->setVisible(false);
      starLay->addChild(star);
    }
  } else if (ticks_ == 3) {
    display::ArmatureSprite::addArmatureEx(kEffectFolder, "dtyg-tx-01", kName, bg_, 0, 654, {}, 0, 1);
  } else if (ticks_ == 5) {
    display::ArmatureSprite::addArmatureEx(kEffectFolder, "wjdg-tx-01", kName, bg_, 568, 380, {}, 0, 1);
    display::ArmatureSprite::addArmatureEx(kEffectFolder, "ztxg-tx-01", kName, image13_, 180, 56, {}, 0, 1);
    // Must be cleared before the updateData call below, which returns at once while it is set.
    isInitSplit = false;
    timer_ = core::timerMgr().killTimer(timer_);
    updateData();
  }
}

void SoldierGetUI::setCloseCB(std::function<void()> onClose, std::uint32_t soldierId,
                              std::optional<trans::S3UInt32> reward) {
  getCallBack = std::move(onClose);
  soldier_id = soldierId;
  replaceReward = reward;
  updateData();
}

void SoldierGetUI::updateData() {
  if (isInitSplit || soldier_id == 0) return;  // hero ids count from 1
  auto row = server::findSoldier(soldier_id);
  if (!row) return;
  // Sits ahead of the isRunAction test and has its own flag, so the hero's line is spoken once
  // however often updates arrive.
  if (!playSound) {
    playSound = true;
    if (auto* s = sounds()) s->playSoldierTalk(std::to_string(soldier_id));
  }
  // Once the display has started, further card updates must not restart it; onClose clears the
  // flag.
  if (isRunAction) return;

  if (isGet_) isGet_->setVisible(replaceReward.has_value());
  if (replaceReward) {
    setText(isGetTxt_, fmt::format("已有此英雄，转化为{}灵魂石", replaceReward->val));
    if (auto url = ItemData::getItemUrl(replaceReward->objid)) loadImage(isGetIcon_, *url);
  }
  // A missing star value counts as 0 and anything above 6 is cut to 6, which keeps showStar's
  // index inside starList.
  starNum = static_cast<int>(std::clamp<double>(row->star.value_or(0), 0, kStars));

  auto& models = soldier_ports::modelPort();
  styleView = models.useModel(row->animation_name.value_or(""));
  if (styleView) {
    styleView->setPosition({568, 240});
    styleView->setScale(1.5);
    addChild(styleView, kModelZ);
    models.playOne(styleView, "physical1");
  }
  setText(name_, row->name.value_or(""));
  if (btn_get) btn_get->setVisible(false);

  if (starLay) {
    for (int i = 1; i <= kStars; ++i) {
      const engine::NodePtr& star = starList[i - 1];
      star->setPosition({i <= starNum ? kStarStep * i : 0, 0});
      star->setVisible(i <= starNum);
    }
    // Centres the row by its star count: with 3 stars it counts as 62 * 3 + 58 = 244 wide, so the
    // layer starts 122 left of the middle and its stars sit at x 62, 124 and 186.
    starLay->setPosition({getContentSize().width / 2 - (kStarStep * starNum + 58) / 2, 180});
    for (auto& star : starList) star->setVisible(false);
  }
  isRunAction = true;
  showName();
}

void SoldierGetUI::showName() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  pop(name_);
  pop(nameBg_, [weak] {
    if (auto self = std::dynamic_pointer_cast<SoldierGetUI>(weak.lock())) self->showStar(1);
  });
  // Without a name background there is no pop to end, so the stars are started directly.
  if (!nameBg_) showStar(1);
}

// Shows star i and calls itself for i + 1 when that star's animation ends. With starNum 3 the call
// with 4 reveals the close button; with starNum 0 the first call already does.
void SoldierGetUI::showStar(int i) {
  if (i > starNum || !starLay) {
    if (btn_get) btn_get->setVisible(true);
    return;
  }
  if (auto* s = sounds()) s->playUI("star");
  const engine::NodePtr& star = starList[i - 1];
  star->setVisible(true);
  // The star starts transparent and at five times its size, then shrinks and fades in together
  // within 0.1 s.
  star->setOpacity(0);
  star->setScale(5);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  star->runAction(engine::Sequence::create(
      engine::Spawn::create(engine::ScaleTo::create(0.1, 1), engine::FadeIn::create(0.1)),
      engine::CallFunc::create([weak, i] {
        if (auto self = std::dynamic_pointer_cast<SoldierGetUI>(weak.lock())) self->showStar(i + 1);
      })));
}

void SoldierGetUI::onClose() {
  core::eventMgr().removeList(events_);
  events_.clear();
  // Carries the hero's id, so it has to come before soldier_id is zeroed below.
  core::eventMgr().dispatch(core::EventType::SoldierGetUIClose, std::int64_t{soldier_id});
  // The callback is moved out and the member emptied before the call, so it runs at most once even
  // if it leads back here.
  std::function<void()> fn = std::move(getCallBack);
  getCallBack = nullptr;
  if (fn) fn();
  soldier_id = 0;
  if (styleView) {
    soldier_ports::modelPort().recoverModel(styleView);
    styleView = nullptr;
  }
  // Still running only when the window closes before the fifth tick.
  if (timer_) timer_ = core::timerMgr().killTimer(timer_);
  isRunAction = false;
}

ui::WindowClassPtr registerSoldierGetUI() {
  return ui::createUIClass<SoldierGetUI>(SoldierGetUI::kName, SoldierGetUI::kLayout, ui::kPopSmallToBig);
}

}  // namespace game
