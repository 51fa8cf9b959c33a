#include "core/TimerMgr.h"

#include <chrono>
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/ServerClock.h"
#include "core/Services.h"

namespace core {

TimerMgr& timerMgr() { return use<TimerMgr>(); }

TimerMgr::TimerMgr(Scheduler& scheduler) : scheduler_(scheduler) {
  startMainTimer();
  clockTimer_ = scheduler_.schedule([this](double) { checkClock(); }, kClockCheckInterval, false);
}

TimerMgr::~TimerMgr() {
  for (auto& [key, id] : perFrame_) scheduler_.unschedule(id);
  scheduler_.unschedule(mainTimer_);
  scheduler_.unschedule(clockTimer_);
}

TimerId TimerMgr::startTimer(Fn fn, double interval, bool paused) {
  return scheduler_.schedule(std::move(fn), interval, paused);
}

TimerId TimerMgr::killTimer(TimerId id) {
  if (id != 0) scheduler_.unschedule(id);
  return 0;
}

TimerId TimerMgr::callLater(Call fn, double delay) {
  auto id = std::make_shared<TimerId>(0);
  *id = scheduler_.schedule(
      [&sched = scheduler_, id, fn = std::move(fn)](double) {
        // Stop first, so the call may start a new timer of its own. Holds the scheduler,
        // not this manager: a pending call may outlive the manager.
        sched.unschedule(*id);
        fn();
      },
      delay, false);
  return *id;
}

TimerId TimerMgr::runNextFrameCall(Call fn) {
  auto id = std::make_shared<TimerId>(0);
  *id = scheduler_.schedule(
      [&sched = scheduler_, id, fn = std::move(fn)](double) {
        sched.unschedule(*id);
        fn();
      },
      0, false);
  return *id;
}

void TimerMgr::callPerFrame(Key key, Fn fn) {
  if (perFrame_.count(key)) return;
  perFrame_[key] = scheduler_.schedule(std::move(fn), 0, false);
}

void TimerMgr::killPerFrame(Key key) {
  auto it = perFrame_.find(key);
  if (it == perFrame_.end()) return;
  scheduler_.unschedule(it->second);
  perFrame_.erase(it);
}

void TimerMgr::startMainTimer() {
  if (mainTimer_ != 0) return;
  mainTimer_ = scheduler_.schedule([this](double elapsed) { tickSecond(elapsed); }, 1.0, false);
}

void TimerMgr::addTimeFun(Key key, Fn fn) { perSecond_[key] = std::move(fn); }

void TimerMgr::removeTimeFun(Key key) { perSecond_.erase(key); }

void TimerMgr::tickSecond(double elapsed) {
  // Functions may add or remove themselves: call a snapshot, skipping the removed.
  std::vector<std::pair<Key, Fn>> snapshot(perSecond_.begin(), perSecond_.end());
  for (auto& [key, fn] : snapshot) {
    if (perSecond_.count(key)) fn(elapsed);
  }
}

namespace {
constexpr int kDayStartHour = 6;
// The game day (days since 1970) the clock check saw last, kept by the root like the
// timers themselves; absent until the first check with a server time.
struct GameDaySeen {
  std::optional<std::int64_t> day;
};
}  // namespace

void TimerMgr::checkClock() {
  Services* root = Services::currentOrNull();
  ServerClock* clock = root ? root->find<ServerClock>() : nullptr;
  if (!clock || clock->time().server_time == 0) return;
  const ServerDate date = clock->getServerDate();
  // The game day begins at 06:00: before it, the date is still the day before's. A check
  // that missed the 06:00 hour (a suspended process, a stall) still turns the day, once.
  using namespace std::chrono;
  const sys_days calendar{year{date.year} / month{static_cast<unsigned>(date.month)} /
                          day{static_cast<unsigned>(date.day)}};
  const std::int64_t gameDay =
      (calendar - days{date.hour < kDayStartHour ? 1 : 0}).time_since_epoch().count();
  GameDaySeen* seen = root->find<GameDaySeen>();
  if (!seen) seen = &root->emplace<GameDaySeen>();
  const bool dayTurned = seen->day && gameDay > *seen->day;
  seen->day = gameDay;
  auto& events = eventMgr();
  if (lastMinute_ != date.min) {
    lastMinute_ = date.min;
    events.dispatch(EventType::MINUTE_EVENT);
  }
  bool daySent = false;
  if (lastHour_ != date.hour) {
    lastHour_ = date.hour;
    events.dispatch(EventType::HOUR_EVENT, date.hour);
    if (date.hour == kDayStartHour) {
      events.dispatch(EventType::DAY_EVENT);
      daySent = true;
    }
  }
  if (dayTurned && !daySent) events.dispatch(EventType::DAY_EVENT);
}

}  // namespace core
