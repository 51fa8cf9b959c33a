/*
 * Shows the main-line task's name and description on a tappable strip and plays an effect when a
 * new one is added. Control comes in through the three listeners of onShow: a task-added event
 * passes its id to showChange, while a scene or window-close event calls showChange again with the
 * id kept in pending. The text changes only in updateData, which showChange runs after the effect,
 * or at once when the effect can't be made.
 */
#include "game/task/view/TaskTrackUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/UIFactory.h"
#include "game/player/GameData.h"
#include "game/player/view/TeamCommon.h"
#include "game/task/TaskData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {
constexpr int kTaskLevel = 10;

// A service that isn't registered doesn't count as busy.
bool busy() {
  auto& root = core::Services::current();
  auto* scenes = root.find<manager::SceneMgr>();
  auto* pop = root.find<manager::PopMgr>();
  return (scenes && scenes->isSceneName("fight")) || (pop && pop->hasWindowOpen());
}
}  // namespace

std::shared_ptr<TaskTrackUI> TaskTrackUI::create() {
  auto t = engine::makeNode<TaskTrackUI>();
  // Runs after makeNode because it uses shared_from_this, which needs an owning pointer to exist
  // already.
  t->build();
  return t;
}

void TaskTrackUI::build() {
  auto image = engine::ui::ImageView::create(kBg);
  bg = image;
  addChild(bg);
  auto title = engine::ui::Text::create("", "", 18);
  title->setColor({255, 255, 0});
  title->setAnchorPoint({1, 0.5});
  name = title;
  addChild(name);
  auto text = engine::ui::Text::create("", "", 16);
  text->setColor({255, 255, 255});
  text->setTextAreaSize({120, 0});
  text->setPosition({0, -24});
  desc = text;
  addChild(desc);
  idle = display::ArmatureSprite::addArmatureEx(kFolder, kIdle, "TaskTrackUI", shared_from_this(), 0, 0, {}, 0, 1);
  if (idle) idle->setSpeedScale(0.25);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  image->setTouchEnabled(true);
  // The image is a child of this node and holds the listener, so a strong pointer here would form
  // a cycle and keep both alive.
  image->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::kBegan) return;
    if (auto t = std::dynamic_pointer_cast<TaskTrackUI>(weak.lock())) t->onTouch();
  });
}

void TaskTrackUI::onTouch() {
  if (gameData().checkLevel(kTaskLevel)) {
    core::command().run("ui show", {std::string("TaskUI"), std::int64_t{manager::SPECIAL}});
  }
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", "TaskTrackUI click");
}

void TaskTrackUI::updateData() {
  auto main = taskData().getMainTask();
  if (!main) return;
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(name)) t->setString(main->name.value_or(""));
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(desc)) t->setString(main->desc.value_or(""));
}

void TaskTrackUI::showChange(std::uint32_t taskId) {
  // Scene and window-close events pass pending, which is 0 when nothing waits, so they stop here.
  if (taskId == 0) return;
  auto row = server::findTask(taskId);
  const bool main = row && row->type && static_cast<std::uint32_t>(*row->type) == trans::consts::kTaskTypeMain;
  // Only a main-line task replaces the one waiting; a branch task changes nothing.
  if (!main) return;
  if (busy()) {
    // One id is kept, the latest: if main-line tasks 5 and then 7 arrive during a fight, only 7 is
    // shown afterwards.
    pending = taskId;
    return;
  }
  // Cleared before the effect starts, or the next scene or window-close event would play it again.
  pending = 0;
  if (idle) {
    idle->setVisible(false);
    idle->stop();
  }
  if (!change) {
    change = display::ArmatureSprite::addArmatureEx(kFolder, kChange, "TaskTrackUI", shared_from_this(), 0, 0, {}, 0, 1);
  }
  changeLoops = 0;
  // With no effect there is no completion to wait for, so the text switches now and the idle
  // effect, hidden above, comes back.
  if (!change) {
    updateData();
    if (idle) {
      idle->setVisible(true);
      idle->play();
    }
    return;
  }
  change->setVisible(true);
  change->play();
  std::weak_ptr<engine::Node> weak = weak_from_this();
  change->onPlayComplete([weak](display::ArmatureSprite& a) {
    auto t = std::dynamic_pointer_cast<TaskTrackUI>(weak.lock());
    // The effect runs through twice: the first completion brings changeLoops to 1 and returns, the
    // second brings it to 2 and swaps in the new text.
    if (!t || ++t->changeLoops < 2) return;
    t->updateData();
    if (t->idle) {
      t->idle->setVisible(true);
      t->idle->play();
    }
    a.setVisible(false);
    a.stop();
  });
}

void TaskTrackUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  onAdd_ = core::EventMgr::handler([weak](const core::Value& d, const core::EventName&) {
    // A missing or negative id becomes 0, which showChange ignores.
    if (auto t = std::dynamic_pointer_cast<TaskTrackUI>(weak.lock()))
      t->showChange(static_cast<std::uint32_t>(std::max<std::int64_t>(0, d.intOr(0))));
  });
  auto again = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto t = std::dynamic_pointer_cast<TaskTrackUI>(weak.lock())) t->showChange(t->pending);
  });
  onScene_ = again;
  onClose_ = again;
  auto& events = core::eventMgr();
  events.addListener(core::EventType::TaskAdd, onAdd_);
  events.addListener(core::EventType::SceneShows, onScene_);
  events.addListener(core::EventType::CloseWindow, onClose_);
}

void TaskTrackUI::onClose() {
  core::command().run("loading wait hide", {std::string(TaskData::kWaitKey)});
  // Uses find and a null test, unlike onShow, so that the node can also close when no event
  // manager is registered.
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::TaskAdd, onAdd_);
    events->removeListener(core::EventType::SceneShows, onScene_);
    events->removeListener(core::EventType::CloseWindow, onClose_);
  }
}

}  // namespace game
