#pragma once
// The engine's frame scheduler: headless and deterministic, advanced by tick(dt).
#include <cstdint>
#include <vector>

#include "core/Scheduler.h"

namespace engine {

class FrameScheduler final : public core::Scheduler {
 public:
  Id schedule(Fn fn, double interval, bool paused) override;
  void unschedule(Id id) override;
  bool isScheduled(Id id) const override;
  void setPaused(Id id, bool paused) override;

  // One frame: every live entry advances by dt and runs when its interval has passed.
  // Entries made during a tick start with the next one. Each call is protected: a
  // failing callback is logged on "error" and the others still run.
  void tick(double dt);
  std::size_t size() const;

 private:
  struct Entry {
    Id id;
    Fn fn;
    double interval;
    double elapsed = 0;
    bool paused = false;
    bool dead = false;
  };
  Entry* find(Id id);
  const Entry* find(Id id) const;

  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  Id next_ = 1;
  bool ticking_ = false;
};

}  // namespace engine
