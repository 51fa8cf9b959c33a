#pragma once
// ActionMgr: the action trail. Windows, scenes and runners record short breadcrumbs
// ("UI: SoldierUI show"); the latest ten go to the game server 2 s after the last of a
// burst (PQUserActionSave, while the team level is below 20), and the same upload sends
// the keep-alive PQSystemOnline at most once per 60 s. Going to the background uploads
// at once. A logout empties the trail, so one account's lines never reach the next.
//
// The trail reaches the message layer and the player store through TrailUplink, which
// the composition root gives it (the game layer implements it).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "trans/AnyMessage.h"

namespace manager {

class TrailUplink {
 public:
  virtual ~TrailUplink() = default;
  // Whether the stamping send `trans.send_msg` is installed.
  virtual bool hasSendMsg() const = 0;
  virtual bool send_msg(const trans::AnyMessage& message) = 0;
  // Whether `gameData.user.simple` is present, and its `team_level`.
  virtual bool hasUserSimple() const = 0;
  virtual std::optional<std::uint32_t> teamLevel() const = 0;
};

class ActionMgr {
 public:
  static constexpr std::size_t kMaxLines = 10;
  static constexpr double kUploadDelay = 2.0;
  static constexpr std::uint32_t kTeamLevelLimit = 20;
  static constexpr std::int64_t kOnlineInterval = 60;

  struct Data {
    std::deque<std::string> queue;      // oldest first
    core::TimerId timer_id = 0;         // the pending upload, 0 when none
    std::int64_t last_online_time = 0;  // device seconds of the last keep-alive
  };

  // Listens to EnterBackground and UserLogout.
  explicit ActionMgr(TrailUplink& uplink);
  ~ActionMgr();
  ActionMgr(const ActionMgr&) = delete;
  ActionMgr& operator=(const ActionMgr&) = delete;

  void save(std::string_view area, std::string_view text);
  void upload();

  const Data& data() const { return data_; }

 private:
  void clear();

  TrailUplink& uplink_;
  Data data_;
  core::EventMgr::EventList events_;
};

ActionMgr& actionMgr();

// A breadcrumb on the current root's trail; nothing in a root without one (tests, tools).
void saveTrail(std::string_view area, std::string_view text);

}  // namespace manager
