/*
 * Runs the gold mine's bubble: a keyed poll updates MineData, MineBubbleShow brings the bubble up,
 * and a touch collects, starts the flight and schedules the next poll. Two flags in the shared
 * MineData go with it: isCoin is set while there is something to collect, and isget from the touch
 * until the flight ends. They outlive the bubble, so ctor resets them and the flight's end clears
 * isget even when the bubble is gone.
 */
#include "game/production/view/MineBubble.h"

#include <algorithm>
#include <string>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/production/BuildingData.h"
#include "game/production/view/HolyBubble.h"
#include "game/production/view/ViewKit.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"

namespace game {

namespace pv = production_view;

namespace {

std::weak_ptr<MineBubble>& current() { return bubbleLayer().mine; }

// Returns null when the services or the model are absent, for callbacks that can run late; the
// direct paths use buildingData() instead.
MineData* mineData() {
  core::Services* root = core::Services::currentOrNull();
  auto* model = root ? root->find<BuildingData>() : nullptr;
  return model ? &model->getMineData : nullptr;
}

}  // namespace

std::int64_t mineEstimate(std::int64_t now, std::int64_t oldtime, double prodSpeed, std::int64_t curMineCount) {
  const std::int64_t minutes = std::max<std::int64_t>(now - oldtime, 0) / 60;
  const double amount = static_cast<double>(minutes) * prodSpeed + static_cast<double>(curMineCount);
  return static_cast<std::int64_t>(std::min(amount, prodSpeed * 8 * 60));
}

std::shared_ptr<MineBubble> currentMineBubble() { return current().lock(); }

std::shared_ptr<MineBubble> MineBubble::createMineBubble() {
  auto b = display::createNode<MineBubble>();
  current() = b;
  return b;
}

void MineBubble::ctor() {
  auto& mine = buildingData().getMineData;
  mine.isCoin = false;
  // A flight cut short by leaving the city must not block collections for the run.
  mine.isget = false;
  view = ui::getLayout(kLayout);
  if (view) addChild(view);
  // Missing parts stay in the list as null so the positions hold: level n at n - 1, then bubble at
  // 10 and bubble_enough at 11.
  for (int i = 1; i <= 10; ++i) {
    list.push_back(view ? ui::fieldPath(*view, "bubble_coin" + std::to_string(i)) : nullptr);
  }
  bubble = view ? ui::fieldPath(*view, "bubble") : nullptr;
  bubble_enough = view ? ui::fieldPath(*view, "bubble_enough") : nullptr;
  list.push_back(bubble);
  list.push_back(bubble_enough);
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(bubble)) {
    w->setTouchEnabled(true);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    w->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::TouchEventType type) {
      auto self = std::static_pointer_cast<MineBubble>(weak.lock());
      if (!self) return;
      pv::trail("MineBubble click view.list[11]");
      // Collects when the finger goes down, while the sun well's bubble waits for the touch to
      // end. The later events of the same touch start nothing.
      if (type == engine::ui::TouchEventType::kBegan) self->getCoinAction();
    });
  }
  hideAll();
  pv::bob(view, {0, 0});
  // Both handlers capture a raw this and rely on dispose, which the destructor also calls, to
  // remove them in time.
  onShow_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    show(static_cast<int>(v.intOr(0)));
  });
  onHide_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { reset(); });
  core::eventMgr().addListener(core::EventType::MineBubbleShow, onShow_);
  core::eventMgr().addListener(core::EventType::HideMine, onHide_);
  startPoll();
}

MineBubble::~MineBubble() { dispose(); }

void MineBubble::hideAll() {
  for (const auto& part : list) pv::setShown(part, false);
}

void MineBubble::startPoll() {
  if (disposed_) return;
  // The callback looks the model up at each tick and captures nothing, so it does not depend on
  // this bubble being alive.
  core::timerMgr().addTimeFun(MineData::key, [](double) {
    if (auto* mine = mineData()) mine->Update();
  });
  polling_ = true;
}

void MineBubble::stopPoll() {
  polling_ = false;
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* timers = root->find<core::TimerMgr>()) timers->removeTimeFun(MineData::key);
  }
}

void MineBubble::show(int level) {
  // The level of the first show stays until the bubble is hidden: with level 4 visible, a show of
  // level 5 returns here and leaves the flags alone. The range check also guards the index level -
  // 1 below.
  if (disposed_ || level < 1 || level > 10 || !bubble || bubble->isVisible()) return;
  core::logMgr().info("gold mine bubble at level", static_cast<std::int64_t>(level));
  pv::setShown(bubble, true);
  pv::setShown(list[static_cast<std::size_t>(level - 1)], true);
  if (level == 10) {
    pv::setShown(bubble_enough, true);
    // At level 10 there is no higher picture to wait for; polling resumes after the next
    // collection.
    stopPoll();
  }
  auto& mine = buildingData().getMineData;
  mine.isCoin = true;
  mine.isget = false;
  pv::bob(view, {0, 0});
}

// Only hides the pictures; the poll and the flags in MineData stay as they are.
void MineBubble::reset() {
  if (!disposed_) hideAll();
}

void MineBubble::getCoinAction() {
  if (disposed_) return;
  auto& mine = buildingData().getMineData;
  if (mine.isget) return;
  // Set before anything else happens, so a second touch during the flight returns above and sends
  // no second request.
  mine.isget = true;
  stopPoll();
  rearm_ = core::timerMgr().killTimer(rearm_);
  hideAll();
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(kSound);
  core::command().run("building getoutput", {std::int64_t{kBuildingTypeGoldField}});
  mine.isCoin = false;
  // Computed from the fields MineData holds at this moment, for the tip and the log; the command's
  // own result is not used.
  const std::int64_t estimate = mineEstimate(gameData().getServerTime(), mine.oldtime, mine.prodSpeed, mine.curMineCount);
  core::logMgr().info("gold mine collected, about", estimate, "gold");
  if (auto* tips = core::Services::current().find<manager::TipsMgr>()) {
    tips->showItemObtained(core::Value::array({core::Value::object(
        {{"cate", std::int64_t{trans::consts::kCoinMoney}}, {"objid", std::int64_t{0}}, {"val", estimate}})}));
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  pv::flyFour(
      kCoin, kFlyFrom, kFlyTo,
      [] {
        auto icon = pv::topBarIcon("con_gold");
        if (!icon) return;
        // Coins arrive in quick succession; stopping the running pulse first keeps the scalings
        // from overlapping, and each sequence ends at scale 1.
        icon->stopAllActions();
        icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1, 1.5), engine::ScaleTo::create(0.1, 1)));
      },
      [weak] {
        // Comes before the check on the bubble: the flag lives in the shared model and would
        // otherwise stay set when the bubble is disposed of during the flight.
        if (auto* m = mineData()) m->isget = false;
        auto self = std::static_pointer_cast<MineBubble>(weak.lock());
        if (!self || self->disposed_) return;
        // Keeps at most one restart pending, so the pause counts from the latest flight.
        self->rearm_ = core::timerMgr().killTimer(self->rearm_);
        self->rearm_ = core::timerMgr().callLater(
            [weak] {
              auto me = std::static_pointer_cast<MineBubble>(weak.lock());
              if (!me) return;
              me->rearm_ = 0;
              me->startPoll();
            },
            kRearmSeconds);
      });
}

// The flag makes the destructor's call do nothing after an explicit dispose, and stops a late
// flight callback from starting the poll again.
void MineBubble::dispose() {
  if (disposed_) return;
  disposed_ = true;
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) {
    events->removeListener(core::EventType::MineBubbleShow, onShow_);
    events->removeListener(core::EventType::HideMine, onHide_);
  }
  stopPoll();
  if (auto* timers = root->find<core::TimerMgr>()) rearm_ = timers->killTimer(rearm_);
  removeAllChildren();
  list.clear();
  bubble = bubble_enough = view = nullptr;
}

}  // namespace game
