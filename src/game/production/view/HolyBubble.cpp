/*
 * Runs the sun well's bubble as a cycle of poll, show, collect, flight and pause. The poll holds
 * no pointer to the bubble; showing arrives through the BuildingBubbleShow event, and a collection
 * stops the poll until the pause after the flight is over. BubbleLayer carries the shared isBubble
 * flag, which has to change together with what is visible. dispose ends the cycle from whatever
 * step it is in.
 */
#include "game/production/view/HolyBubble.h"

#include <string>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/production/BuildingData.h"
#include "game/production/view/ViewKit.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/Widget.h"
#include "trans/gen/Constants.h"
#include "ui/ScatterEffects.h"
#include "ui/UIClass.h"

namespace game {

namespace pv = production_view;

BubbleLayer& bubbleLayer() { return core::use<BubbleLayer>(); }

// The layer keeps a weak reference to the newest bubble, so the caller has to hold the returned
// pointer to keep it alive.
std::shared_ptr<HolyBubble> HolyBubble::createHolyBubble() {
  auto b = display::createNode<HolyBubble>();
  bubbleLayer().current = b;
  return b;
}

// Needs a shared owner already in place, because weak_from_this yields nothing inside a C++
// constructor.
void HolyBubble::ctor() {
  auto& state = bubbleLayer();
  state.isBubble = false;
  view = ui::getLayout(kLayout);
  if (view) addChild(view);
  // A missing part is stored as null instead of being skipped, which keeps level n at index n - 1
  // and the bubble itself at index 10.
  for (int i = 1; i <= 10; ++i) list.push_back(view ? ui::fieldPath(*view, "holy_" + std::to_string(i)) : nullptr);
  bubble = view ? ui::fieldPath(*view, "bubble") : nullptr;
  list.push_back(bubble);
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(bubble)) {
    w->setTouchEnabled(true);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    w->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (type != engine::ui::TouchEventType::kEnded) return;
      auto self = std::static_pointer_cast<HolyBubble>(weak.lock());
      if (!self) return;
      pv::trail("BubbleLayer click collect_bubble");
      self->collectHolyAction();
    });
  }
  hideAll();
  pv::bob(view, {0, 0});
  // This handler captures a raw this, so it must be removed before the object dies; the destructor
  // calls dispose for that reason.
  onShow_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    onBubbleShow(v.get("isShow").truthy(), static_cast<int>(v.get("level").intOr(0)));
  });
  core::eventMgr().addListener(core::EventType::BuildingBubbleShow, onShow_);
  startPoll();
}

HolyBubble::~HolyBubble() { dispose(); }

void HolyBubble::hideAll() {
  for (const auto& part : list) pv::setShown(part, false);
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* state = root->find<BubbleLayer>()) state->isBubble = false;
  }
}

void HolyBubble::startPoll() {
  if (disposed_) return;
  core::timerMgr().addTimeFun(BubbleLayer::key, [](double) { BuildingData::judgeBubbleByTime(); });
  polling_ = true;
}

void HolyBubble::stopPoll() {
  polling_ = false;
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* timers = root->find<core::TimerMgr>()) timers->removeTimeFun(BubbleLayer::key);
  }
}


void HolyBubble::onBubbleShow(bool isShow, int level) {
  if (disposed_) return;
  if (!isShow) {
    hideAll();
    return;
  }
  // A visible bubble ignores further shows. Level 3 shows list[2]; a later level 4 returns here,
  // so two level pictures never overlap. A missing level arrives as 0 and is dropped as well.
  if (level < 1 || level > 10 || !bubble || bubble->isVisible()) return;
  bubbleLayer().isBubble = true;
  core::logMgr().info("sun well bubble at level", static_cast<std::int64_t>(level));
  pv::setShown(bubble, true);
  pv::setShown(list[static_cast<std::size_t>(level - 1)], true);
  // Level 10 is the highest picture, so polling on would change nothing; the next collection
  // starts the poll again.
  if (level == 10) stopPoll();
  pv::bob(view, {0, 0});
}

void HolyBubble::collectHolyAction() {
  if (disposed_) return;
  // The poll stops before the bubble is hidden, otherwise a tick during the flight could bring it
  // back. A pending restart from an earlier collection is cancelled for the same reason.
  stopPoll();
  rearm_ = core::timerMgr().killTimer(rearm_);
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(kSound);
  hideAll();
  core::command().run("building getoutput", {std::int64_t{kBuildingTypeWaterFactory}});
  // The tip and the log show the locally held amount; the result of the command is not used.
  const std::int64_t amount = BuildingData::getCurrProdCount(kBuildingTypeWaterFactory);
  core::logMgr().info("sun well collected, about", amount, "holy water");
  if (auto* tips = core::Services::current().find<manager::TipsMgr>()) {
    tips->showItemObtained(core::Value::array({core::Value::object(
        {{"cate", std::int64_t{trans::consts::kCoinWater}}, {"objid", std::int64_t{0}}, {"val", amount}})}));
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  pv::flyFour(
      kDrop, kFlyFrom, kFlyTo,
      [] {
        if (auto icon = pv::topBarIcon("con_solution")) ui::showScaleEffect(icon.get());
      },
      [weak] {
        auto self = std::static_pointer_cast<HolyBubble>(weak.lock());
        if (!self || self->disposed_) return;
        // Two flights may end one after the other; dropping the earlier restart leaves a single
        // one, counted from the later end.
        self->rearm_ = core::timerMgr().killTimer(self->rearm_);
        self->rearm_ = core::timerMgr().callLater(
            [weak] {
              auto me = std::static_pointer_cast<HolyBubble>(weak.lock());
              if (!me) return;
              // The timer has fired, so its id is cleared before a later killTimer could be given
              // it.
              me->rearm_ = 0;
              me->startPoll();
            },
            kRearmSeconds);
      });
}

void HolyBubble::dispose() {
  // Runs once, whether called directly or by the destructor. Setting the flag first also makes
  // late events, taps and flight callbacks return early.
  if (disposed_) return;
  disposed_ = true;
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::BuildingBubbleShow, onShow_);
  stopPoll();
  if (auto* timers = root->find<core::TimerMgr>()) rearm_ = timers->killTimer(rearm_);
  if (auto* state = root->find<BubbleLayer>()) state->isBubble = false;
  removeAllChildren();
  list.clear();
  bubble = nullptr;
  view = nullptr;
}

}  // namespace game
