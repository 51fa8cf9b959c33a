/*
 * Keeps a short rolling list of trail lines and sends it through the uplink once recording pauses.
 * save() appends a line and restarts one timer; that timer, or the move to the background, runs
 * upload(), which also decides on the keep-alive. An upload leaves the lines queued, while a
 * logout drops them together with the pending timer.
 */
#include "manager/ActionMgr.h"

#include "core/Clock.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "trans/Catalogue.h"

namespace manager {

ActionMgr& actionMgr() {
  return core::use<ActionMgr>();
}

ActionMgr::ActionMgr(TrailUplink& uplink) : uplink_(uplink) {
  events_ = {
      {core::EventType::EnterBackground,
       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { upload(); })},
      {core::EventType::UserLogout,
       core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); })},
  };
  core::eventMgr().addList(events_);
}

ActionMgr::~ActionMgr() {
  core::Services* root = core::Services::currentOrNull();
  // The root or its services may already be gone when this runs, so they are looked up rather than
  // required.
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeList(events_);
  if (auto* timers = root->find<core::TimerMgr>()) timers->killTimer(data_.timer_id);
}

void ActionMgr::save(std::string_view area, std::string_view text) {
  std::string line = std::string(area) + ": " + std::string(text);
  core::logMgr().log("action", "[action] " + line);
  while (data_.queue.size() >= kMaxLines) data_.queue.pop_front();
  data_.queue.push_back(std::move(line));

  auto& timers = core::timerMgr();
  // Each line restarts the delay: lines saved at 0, 1 and 1.5 s give one upload at 3.5 s.
  timers.killTimer(data_.timer_id);
  data_.timer_id = timers.callLater(
      [this] {
        data_.timer_id = 0;
        if (!uplink_.hasSendMsg()) return;  // the message layer is not up: the lines wait
        upload();
      },
      kUploadDelay);
}

void ActionMgr::upload() {
  // Without a session nothing can go out; the keep-alive time stays for the next try.
  if (!uplink_.hasUserSimple() || !uplink_.hasSendMsg()) return;
  std::optional<std::uint32_t> level = uplink_.teamLevel();
  // An unknown level counts as below the limit, so the trail is still sent.
  if (!level || *level < kTeamLevelLimit) {
    trans::PQUserActionSave save;
    for (const std::string& line : data_.queue) {
      save.last_action += line;
      save.last_action += '\n';
    }
    uplink_.send_msg(trans::AnyMessage(std::move(save)));
  }
  const std::int64_t now = core::use<core::DeviceClock>().timeSec();
  // Strictly greater: 60 s after the last keep-alive sends nothing, 61 s does.
  if (now - data_.last_online_time > kOnlineInterval) {
    data_.last_online_time = now;
    uplink_.send_msg(trans::AnyMessage(trans::PQSystemOnline{}));
  }
}

void ActionMgr::clear() {
  data_.queue.clear();
  data_.timer_id = core::timerMgr().killTimer(data_.timer_id);
}

void saveTrail(std::string_view area, std::string_view text) {
  if (auto* trail = core::Services::current().find<ActionMgr>()) trail->save(area, text);
}

}  // namespace manager
