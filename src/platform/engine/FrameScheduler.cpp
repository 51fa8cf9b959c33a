/*
 * Runs timed callbacks from one tick per frame. While a tick runs, new entries wait in added_ and
 * unscheduled ones are only marked dead, so entries_ keeps its layout under the walk; the end of
 * the tick sweeps and merges.
 */
#include "platform/engine/FrameScheduler.h"

#include <algorithm>

#include "core/Protected.h"

namespace engine {

FrameScheduler::Id FrameScheduler::schedule(Fn fn, double interval, bool paused) {
  // A negative interval becomes 0, which means a run on every tick.
  Entry e{next_++, std::move(fn), interval < 0 ? 0 : interval};
  e.paused = paused;
  Id id = e.id;
  (ticking_ ? added_ : entries_).push_back(std::move(e));
  return id;
}

FrameScheduler::Entry* FrameScheduler::find(Id id) {
  for (auto* list : {&entries_, &added_}) {
    for (Entry& e : *list) {
      if (e.id == id && !e.dead) return &e;
    }
  }
  return nullptr;
}

const FrameScheduler::Entry* FrameScheduler::find(Id id) const {
  return const_cast<FrameScheduler*>(this)->find(id);
}

void FrameScheduler::unschedule(Id id) {
  if (Entry* e = find(id)) {
    e->dead = true;
    if (!ticking_) std::erase_if(entries_, [](const Entry& x) { return x.dead; });
  }
}

bool FrameScheduler::isScheduled(Id id) const { return find(id) != nullptr; }

void FrameScheduler::setPaused(Id id, bool paused) {
  if (Entry* e = find(id)) e->paused = paused;
}

std::size_t FrameScheduler::size() const {
  std::size_t n = 0;
  for (const auto* list : {&entries_, &added_}) {
    n += static_cast<std::size_t>(std::count_if(list->begin(), list->end(), [](const Entry& e) { return !e.dead; }));
  }
  return n;
}

void FrameScheduler::tick(double dt) {
  ticking_ = true;
  // Index walk: entries_ does not grow during the tick (new entries wait in added_).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Paused entries gain no time, so a resumed one carries on from where it stopped.
    if (e.dead || e.paused) continue;
    e.elapsed += dt;
    // The tolerance absorbs rounding: ten ticks of 0.1 add up to slightly under 1.0, yet an
    // interval of 1.0 fires on the tenth.
    if (e.interval > 0 && e.elapsed + 1e-9 < e.interval) continue;
    double elapsed = e.elapsed;
    // Overshoot is not carried over: interval 0.5 with ticks of 0.2 fires at 0.6, then counts from
    // 0.
    e.elapsed = 0;
    Fn fn = e.fn;  // the entry may be unscheduled by its own call
    core::protectedCall("timer", [&] { fn(elapsed); });
  }
  ticking_ = false;
  std::erase_if(entries_, [](const Entry& x) { return x.dead; });
  for (Entry& e : added_) {
    if (!e.dead) entries_.push_back(std::move(e));
  }
  added_.clear();
}

}  // namespace engine
