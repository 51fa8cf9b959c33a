#pragma once
// The once-a-second red-point poll of a HUD bar: started the first time the bar enters
// the displayed scene, it runs for the rest of the run and acts only while the bar has a
// parent. A watcher child notices the entry, since the bar's own enter hook belongs to
// the slide-in.
#include <cstdint>
#include <functional>

#include "platform/engine/Node.h"

namespace game::hud {

class BarPoll {
 public:
  BarPoll() = default;
  ~BarPoll();
  BarPoll(const BarPoll&) = delete;
  BarPoll& operator=(const BarPoll&) = delete;

  void watch(const engine::NodePtr& bar, std::function<void()> refresh);
  bool started() const { return timer_ != 0; }

 private:
  std::uint64_t timer_ = 0;
  std::weak_ptr<engine::Node> bar_;
  std::function<void()> refresh_;
};

}  // namespace game::hud
