#pragma once
// The frame scheduler as the runtime core sees it. The engine drives it once per frame;
// tests drive it with explicit ticks.
#include <cstdint>
#include <functional>

namespace core {

class Scheduler {
 public:
  using Id = std::uint64_t;  // 0 is no timer
  using Fn = std::function<void(double elapsed)>;

  virtual ~Scheduler() = default;
  // Calls fn every interval seconds (every frame for 0) with the seconds since its
  // previous call. A paused entry does not run until resumed.
  virtual Id schedule(Fn fn, double interval, bool paused) = 0;
  virtual void unschedule(Id id) = 0;
  virtual bool isScheduled(Id id) const = 0;
  virtual void setPaused(Id id, bool paused) = 0;
};

}  // namespace core
