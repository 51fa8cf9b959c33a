/*
 * Fills the building window for one building type and keeps its countdown and figures current
 * while it is open. ctor fixes the type, the art and the speed button; onShow starts the
 * one-second countdown, draws the figures and listens for activity changes, which redraw them.
 * onClose releases both the timer and the listener, and dispose goes through it too, so a window
 * dropped while open leaves neither behind.
 */
#include "game/production/view/BuildingUI.h"

#include <cmath>

#include "core/EventType.h"
#include "core/Services.h"
#include "core/Value.h"
#include "display/UIFactory.h"
#include "game/production/BuildingData.h"
#include "game/production/BuildingMgr.h"
#include "game/production/ports/ProductionPorts.h"
#include "game/production/view/ViewKit.h"
#include "game/session/DoubleBadges.h"
#include "manager/FloatingTips.h"
#include "platform/engine/ui/LoadingBar.h"
#include "ui/ScaleButton.h"

namespace game {

namespace pv = production_view;

namespace {

// `ActivityDoubleData.updateTargetFla`: the watcher's badge sits on the widget while the
// activity runs.
void updateTargetFla(const engine::NodePtr& widget, const std::string& activity, engine::Vec2 at) {
  double_badges::updateTargetFla(widget, activity, at, [](const std::string& name) {
    return production::ports::activityDoublePort().isRunning(name);
  });
}

}  // namespace

// The type is read from the manager once, here, so buildingType has to be set before the window is
// built; a later change to it does not reach this window.
void BuildingUI::ctor() {
  type = buildingMgr().buildingType;
  pv::setFile(field("icon"), std::string(BuildingMgr::prePath) + "holy_greed_bg.png");
  pv::setFile(field("info"), std::string(BuildingMgr::prePath) + "holy_yellow_bottom.png");
  if (layout) display::UIFactory::getTitleTriangle(layout);
  const BuildingInfo info = BuildingMgr::getInfoByType(type);
  pv::setFrame(field("icon_bg.icon"), info.icon);
  pv::setFrame(field("title_bg.title"), info.title);
  pv::setFrame(field("info_bg.coin_prod"), info.prod);
  pv::setFrame(field("info_bg.coin_cotainer"), info.container);
  pv::setFrame(field("info_bg.coin_icon"), info.coin);
  // The handlers below hold the window weakly: one that outlives it finds nothing and returns, and
  // the window is not kept alive by its own button.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (auto button = field("btn_speed")) {
    ui::createScaleButton(button);
    ui::addTouchEnded(button, [weak](const display::TouchArgs&) {
      if (auto w = std::static_pointer_cast<BuildingUI>(weak.lock())) w->onSpeed();
    });
  }
  onDouble_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = std::static_pointer_cast<BuildingUI>(weak.lock())) w->updateFigures();
  });
}

void BuildingUI::onShow() {
  // A fraction of a second of fill shows as a whole second more to wait.
  remaining = std::ceil(BuildingMgr::CDTIME - BuildingData::timeInterval(type).second);
  showCountdown();
  // When the fill has already passed CDTIME, by 5 seconds for example, remaining is -5 and no
  // timer starts.
  if (remaining > 0) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    timer_ = core::timerMgr().startTimer(
        [weak](double) {
          auto w = std::static_pointer_cast<BuildingUI>(weak.lock());
          if (!w) return;
          // The wait is counted down by ticks and is not read from BuildingData again until the
          // next onShow.
          w->remaining -= 1;
          w->showCountdown();
        },
        1);
  }
  updateFigures();
  core::eventMgr().addListener(core::EventType::ActivityDoubleUpdate, onDouble_);
  listening_ = true;
}

// Labels and timer follow the same running flag, so the tick that ends the wait hides the clock
// and also stops the timer, from inside its own callback.
void BuildingUI::showCountdown() {
  auto [running, clock] = BuildingMgr::getCDTime(type, remaining);
  pv::setShown(field("icon_bg.obtain_time"), running);
  pv::setShown(field("icon_bg.surplus_time"), running);
  if (running) {
    pv::setText(field("icon_bg.surplus_time"), clock);
  } else {
    stopTimer();
  }
}

void BuildingUI::updateFigures() {
  const BuildingFigures f = BuildingMgr::figures(type);
  auto n = [](double v) { return core::numberText(v); };
  pv::setText(field("icon_bg.lev_bg.lev_num"), std::to_string(f.level));
  pv::setText(field("info_bg.txt_speed"), n(f.speed) + "/分钟");
  // The bracket shows the difference to the next level, not its value: a speed of 10 with a next
  // speed of 12 gives a gain of 2. The store line below works the same way.
  pv::setText(field("info_bg.txt_add_speed"), "(下一级+" + n(f.nextSpeed - f.speed) + ")");
  pv::setText(field("info_bg.txt_cotainer"), std::to_string(f.stored) + "/" + n(f.cap));
  pv::setText(field("info_bg.txt_add_container"), "(下一级+" + n(f.nextCap - f.cap) + ")");
  if (auto bar = fieldAs<engine::ui::LoadingBar>("info_bg.prog_bg.prog_bar")) bar->setPercent(f.percent);
  pv::setText(field("desc"), BuildingMgr::getBuildingDesc(type));
  pv::setText(field("upgrade"), BuildingMgr::getUpgradeCondition(type));
  updateTargetFla(field("btn_speed"), BuildingMgr::getInfoByType(type).activity, {54, 36});
}

void BuildingUI::onSpeed() {
  pv::trail(pv::clickText(BuildingMgr::getInfoByType(type).word, "btn_speed"));
  auto [allowed, message] = BuildingMgr::isOpenSpeedPanel(type);
  if (!allowed) {
    manager::floatingTips().showError(message);
    return;
  }
  // Every type other than the sun well opens the speed-up window for the gold mine.
  const std::int64_t target = type == kBuildingTypeWaterFactory ? kBuildingTypeWaterFactory : kBuildingTypeGoldField;
  core::eventMgr().dispatch(core::EventType::showSpeedStyle, core::Value(target));
}

// Looks the services up without requiring them, since this also runs from dispose, when they may
// be gone. Keeping killTimer's result in timer_ replaces the spent id.
void BuildingUI::stopTimer() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timer_ = timers->killTimer(timer_);
}

void BuildingUI::onClose() {
  stopTimer();
  // The flag makes a second call harmless, as when dispose follows a normal close, and skips the
  // removal for a window that was never shown.
  if (!listening_) return;
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::ActivityDoubleUpdate, onDouble_);
  }
  listening_ = false;
}

void BuildingUI::dispose() { onClose(); }

void registerBuildingWindows() { ui::createUIClass<BuildingUI>(BuildingUI::kName, BuildingUI::kLayout, ui::kPopSmallToBig); }

}  // namespace game
