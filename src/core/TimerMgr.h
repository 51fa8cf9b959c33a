#pragma once
// TimerMgr: the one place where the client schedules work in time. It wraps the frame
// scheduler, keeps the single one-second tick for per-second work, and turns the server
// clock into MINUTE_EVENT, HOUR_EVENT and DAY_EVENT (the game day begins at 06:00).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "core/Scheduler.h"

namespace core {

using TimerId = Scheduler::Id;  // 0: no timer

class TimerMgr {
 public:
  using Fn = std::function<void(double elapsed)>;
  using Call = std::function<void()>;
  // Keys of the per-frame and per-second registries: usually the owner's address.
  using Key = const void*;

  static constexpr double kClockCheckInterval = 30.0;

  // Starts the one-second tick and the clock check, as the module does when it loads.
  explicit TimerMgr(Scheduler& scheduler);
  ~TimerMgr();

  TimerId startTimer(Fn fn, double interval, bool paused = false);
  // Stops the timer (0 is ignored) and returns 0, so owners clear their id in one step:
  // id = timerMgr().killTimer(id);
  TimerId killTimer(TimerId id);
  TimerId callLater(Call fn, double delay);
  template <class F, class... Args>
  TimerId runNextFrame(F&& fn, Args&&... args) {
    return runNextFrameCall(
        [f = std::forward<F>(fn), ... a = std::forward<Args>(args)]() mutable { f(a...); });
  }
  TimerId runNextFrameCall(Call fn);

  void callPerFrame(Key key, Fn fn);
  void killPerFrame(Key key);
  bool hasPerFrame(Key key) const { return perFrame_.count(key) != 0; }

  void startMainTimer();
  void addTimeFun(Key key, Fn fn);
  void removeTimeFun(Key key);

  // Releases one reference the caller held on an engine object, at once.
  template <class T>
  void releaseLater(std::shared_ptr<T>& object) {
    object.reset();
  }

  // The clock check itself (run every 30 s by the timer started at load).
  void checkClock();

 private:
  void tickSecond(double elapsed);

  Scheduler& scheduler_;
  std::map<Key, TimerId> perFrame_;
  TimerId mainTimer_ = 0;
  TimerId clockTimer_ = 0;
  std::map<Key, Fn> perSecond_;
  std::optional<int> lastMinute_;
  std::optional<int> lastHour_;
};

TimerMgr& timerMgr();

}  // namespace core
