/*
 * Refreshes a bar by timer: a watcher child starts it on its first entry, and the destructor kills
 * it.
 */
#include "game/hud/view/BarPoll.h"

#include "core/Services.h"
#include "core/TimerMgr.h"

namespace game::hud {

BarPoll::~BarPoll() {
  core::Services* r = core::Services::currentOrNull();
  if (auto* timers = r ? r->find<core::TimerMgr>() : nullptr) timers->killTimer(timer_);
}

void BarPoll::watch(const engine::NodePtr& bar, std::function<void()> refresh) {
  bar_ = bar;
  refresh_ = std::move(refresh);
  auto watcher = engine::Node::create();
  watcher->setNodeEventHandler([this](engine::Node&, engine::NodeEvent e) {
    if (e != engine::NodeEvent::kEnter || timer_ != 0) return;
    timer_ = core::timerMgr().startTimer(
        [this](double) {
          // Held weakly, so the timer does not keep the bar alive and skips the refresh once it is
          // gone or detached.
          auto held = bar_.lock();
          if (held && held->getParent() && refresh_) refresh_();
        },
        1);
  });
  bar->addChild(watcher);
}

}  // namespace game::hud
