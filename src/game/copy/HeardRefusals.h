#pragma once
// HeardRefusals: the refusal keys of one request in flight, heard only while it waits. A
// refusal ends the wait through the given call; once the wait ends the keys are heard no
// more at once, and taken off the event manager a frame later, so a refusal being
// dispatched right now still counts as heard and the session writes no unknown-refusal
// line for it.
#include <functional>
#include <memory>
#include <span>

#include "core/EventMgr.h"

namespace game {

class HeardRefusals {
 public:
  using OnRefused = std::function<void(const core::EventName& key)>;

  HeardRefusals() = default;
  ~HeardRefusals();
  HeardRefusals(const HeardRefusals&) = delete;
  HeardRefusals& operator=(const HeardRefusals&) = delete;

  // Hears the keys from now on; nothing when already hearing.
  void listen(std::span<const char* const> keys, OnRefused onRefused);
  // The wait ended: its keys are no longer its.
  void stop();
  bool listening() const { return !list_.empty(); }

 private:
  core::EventMgr::EventList list_;
  std::shared_ptr<bool> live_;  // false once the wait ended (the list goes a frame later)
};

}  // namespace game
