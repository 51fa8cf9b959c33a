#pragma once
// SpeedUpRequests: a speed-up waits on the session's ledger (game/session/WaitedRequests.h)
// from its send to its result, its refusal (a building error or a lack of coin) or its own
// time-out, so a refusal meant for another feature's request never ends it, and its own
// never ends another's. The "building output" command puts it there, whoever runs it (the
// speed-up window, the activity tip's speed-up); the result's handler (BuildingData) hands
// the result to the ledger. A sender that wants to hear its end asks through `send`.
#include <cstdint>

#include "game/session/RequestEnds.h"
#include "game/session/WaitedRequests.h"

namespace game {

class SpeedUpRequests {
 public:
  static constexpr const char* kFeature = "speed-up";
  static constexpr double kTimeout = 10;  // seconds
  using Ended = RequestEnds<>::Ended;

  SpeedUpRequests() = default;
  SpeedUpRequests(const SpeedUpRequests&) = delete;
  SpeedUpRequests& operator=(const SpeedUpRequests&) = delete;

  // Puts a speed-up of the building type just sent on the ledger; 0 without a ledger.
  static WaitedRequests::Id wait(std::uint32_t type);
  // Runs "building output" for `times` speed-ups of the building type; `ended` is told the
  // request's id at its end (result, refusal or time-out). 0 when nothing waits.
  static WaitedRequests::Id send(std::uint32_t type, std::int64_t times, Ended ended);
  // A speed-up ended: its sender's end, if it asked for one, is called.
  void end(WaitedRequests::Id id) { ends_.end(id); }

 private:
  RequestEnds<> ends_;
};

}  // namespace game
