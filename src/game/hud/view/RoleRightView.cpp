/*
 * Runs the right-hand buttons from game events plus a poll. init() wires the taps, registers four
 * handlers, each bound to one update method, and then calls the updates itself so the group starts
 * in the right state. updateTaskSlot() chooses between the task button and the tracker,
 * updateTaskPoint() sets the red point and passes on to updateHint(), and refresh(), which is
 * handed to the poll, renews red points without changing visibility. The destructor removes the
 * same handlers from the same events.
 */
#include "game/hud/view/RoleRightView.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/OpenFuncData.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "ui/RedPoint.h"
#include "ui/UIClass.h"
#include "ui/ScaleButton.h"

namespace game::hud {

namespace ET = core::EventType;

namespace {
// Lets the update methods, which take no arguments, serve as event handlers. The result has to be
// kept, since removeListener() is given the same handler.
core::EventMgr::Handler on(std::function<void()> fn) {
  return core::EventMgr::handler([fn = std::move(fn)](const core::Value&, const core::EventName&) { fn(); });
}
}  // namespace

std::shared_ptr<RoleRightView> RoleRightView::create() {
  std::shared_ptr<RoleRightView> group(new RoleRightView());
  group->init();
  return group;
}

RoleRightView::~RoleRightView() {
  core::Services* r = core::Services::currentOrNull();
  if (auto* events = r ? r->find<core::EventMgr>() : nullptr) {
    // These lists must match the ones in init(): an event added there but not removed here would
    // leave a handler with a dangling this. UserDataLoaded stands in two lists because it has two
    // handlers.
    for (auto e : {ET::UserTaskUpdate, ET::HOUR_EVENT, ET::UserDataLoaded}) events->removeListener(e, onTask_);
    events->removeListener(ET::SceneShows, onHint_);
    for (auto e : {ET::OpenFunc, ET::UserDataLoaded, ET::InductEnd, ET::UserTaskLogUpdate}) events->removeListener(e, onSlot_);
    for (auto e : {ET::OpenTimeRec, ET::NewDayBegain}) events->removeListener(e, onOpenTime_);
  }
}

engine::NodePtr RoleRightView::button(std::string_view name) const { return ui::fieldPath(*layout_.root(), name); }

void RoleRightView::init() {
  btn_active = layout_.need("btn_active");
  btn_opentarget = layout_.need("btn_opentarget");
  btn_task = layout_.need("btn_task");
  auto wire = [](const engine::NodePtr& b, std::function<void()> fn) {
    if (!b) return;
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
  };
  wire(btn_active, [this] { onActive(); });
  wire(btn_opentarget, [this] { onOpenTarget(); });
  wire(btn_task, [this] { onTask(); });

  onTask_ = on([this] { updateTaskPoint(); });
  onHint_ = on([this] { updateHint(); });
  onSlot_ = on([this] { updateTaskSlot(); });
  onOpenTime_ = on([this] { updateOpenTarget(); });
  auto& events = core::eventMgr();
  for (auto e : {ET::UserTaskUpdate, ET::HOUR_EVENT, ET::UserDataLoaded}) events.addListener(e, onTask_);
  events.addListener(ET::SceneShows, onHint_);
  for (auto e : {ET::OpenFunc, ET::UserDataLoaded, ET::InductEnd, ET::UserTaskLogUpdate}) events.addListener(e, onSlot_);
  for (auto e : {ET::OpenTimeRec, ET::NewDayBegain}) events.addListener(e, onOpenTime_);

  if (btn_active) ui::setButtonPoint(btn_active, ports::hudActivityPort().checkActionGeted(), engine::Vec2{55, 60});
  updateTaskPoint();
  updateTaskSlot();
  // The forced update comes before updateOpenTarget(), so the button reads the port's state after
  // it.
  ports::hudActivityPort().openTargetUpdateForce();
  updateOpenTarget();
  poll_.watch(layout_.root(), [this] { refresh(); });
}

void RoleRightView::refresh() {
  auto& act = ports::hudActivityPort();
  if (btn_active) ui::setButtonPoint(btn_active, act.checkActionGeted(), engine::Vec2{55, 60});
  if (btn_opentarget && act.openTargetIsOpen(false)) ui::setButtonPoint(btn_opentarget, act.openTargetCanGet(), engine::Vec2{55, 65});
}

void RoleRightView::updateOpenTarget() {
  auto& act = ports::hudActivityPort();
  const bool open = act.openTargetIsOpen(true);
  if (btn_opentarget) {
    btn_opentarget->setVisible(open);
    if (open) ui::setButtonPoint(btn_opentarget, act.openTargetCanGet(), engine::Vec2{55, 65});
  }
}

void RoleRightView::onlyShowTask() {
  if (btn_active) btn_active->setVisible(false);
  if (btn_opentarget) btn_opentarget->setVisible(false);
}

// The opening-target button goes back through updateOpenTarget() and not a plain show, because it
// must stay hidden while the port reports it closed.
void RoleRightView::resetShow() {
  updateOpenTarget();
  if (btn_active) btn_active->setVisible(true);
}

void RoleRightView::updateTaskPoint() {
  if (btn_task) ui::setButtonPoint(btn_task, ports::hudTaskPort().checkHaveCanFinsh(), engine::Vec2{55, 75});
  updateHint();
}

// Shows the hint only in the scene "main" while kHintTask is held. Otherwise it removes the sprite
// and clears task_up, so a later call creates a new one.
void RoleRightView::updateHint() {
  if (!btn_task) return;
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  const bool show = scenes && scenes->isSceneName("main") && ports::hudTaskPort().hasTask(kHintTask);
  if (!show) {
    if (task_up) {
      task_up->stopAllActions();
      task_up->removeFromParent();
      task_up = nullptr;
    }
    return;
  }
  if (!task_up) {
    task_up = engine::Sprite::create(kHintImage);
    btn_task->addChild(task_up, 100);
  }
  // MoveBy is relative, so a repeated call first stops the old sway and resets the position;
  // otherwise the offset reached in mid-sway would become the new start. The sprite swings between
  // x -130 and -110, with one second for a round trip.
  task_up->stopAllActions();
  task_up->setPosition(-130, 50);
  auto there = engine::EaseSineInOut::create(engine::MoveBy::create(0.5, {20, 0}));
  auto back = engine::EaseSineInOut::create(engine::MoveBy::create(0.5, {-20, 0}));
  task_up->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
}

void RoleRightView::updateTaskSlot() {
  if (!btn_task) return;
  const bool open = OpenFuncData::checkIsOpenFunc(kTaskListFunc, false).open;
  switch (taskSlot(open, ports::hudTutorialPort().checkRunEnd(kTaskTutorial))) {
    case TaskSlot::kHidden: btn_task->setVisible(false); break;
    case TaskSlot::kButton:
      btn_task->setVisible(true);
      // The tracker gets onClose() before its node is taken off the panel, and only then is the
      // object freed.
      if (tracker_) {
        tracker_->onClose();
        detach(tracker_->node());
        tracker_.reset();
      }
      break;
    case TaskSlot::kTracker:
      btn_task->setVisible(false);
      // Several events can lead here repeatedly; an existing tracker is kept and not built again.
      if (!tracker_) {
        tracker_ = ports::hudTaskPort().newTracker();
        if (tracker_ && tracker_->node()) {
          layout_.root()->addChild(tracker_->node());
          tracker_->onShow();
          tracker_->updateData();
          tracker_->node()->setPositionY(150);
        }
      }
      break;
  }
}

void RoleRightView::onActive() { showPopup("ActivityUI", "ActivityUI click btn_active"); }
void RoleRightView::onOpenTarget() { showPopup("ActivityOpenTargetUI", "ActivityOpenTargetUI click btn_opentarget"); }
void RoleRightView::onTask() { showPopup("TaskUI", "TaskUI click btn_task"); }

}  // namespace game::hud
