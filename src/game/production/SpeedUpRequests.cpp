/*
 * Puts speed-ups on the ledger of waited requests and tells their senders when they end. The
 * sender's path runs the "building output" command, takes the request's id from its result and
 * files the callback under that id. The ledger entry's reply, refusal and time-out handlers all
 * lead to the same helper, which calls the filed callback.
 */
#include "game/production/SpeedUpRequests.h"

#include <iterator>
#include <string>
#include <utility>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace game {

namespace {

// The server's refusals of a speed-up: no building of the type, no speed-up left or a
// wrong count, diamonds short.
constexpr const char* kRefusals[] = {"kErrBuildingDataNotExist", "kErrBuildingSpeedError", "kErrCoinLack"};

core::Services* root() { return core::Services::currentOrNull(); }

// Looks the service up when the request ends instead of capturing it, so an end that comes after
// teardown does nothing.
void ended(WaitedRequests::Id id) {
  if (auto* r = root()) {
    if (auto* requests = r->find<SpeedUpRequests>()) requests->end(id);
  }
}

}  // namespace

WaitedRequests::Id SpeedUpRequests::wait(std::uint32_t type) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return 0;
  WaitedRequests::Request r;
  r.feature = kFeature;
  r.kind = "PQBuildingSpeedOutput";
  r.replies = {"PRBuildingSpeedOutput"};
  r.refusals.assign(std::begin(kRefusals), std::end(kRefusals));
  // Matched by building type, so a result for one building leaves a wait on the other running.
  r.takes = [type](const trans::AnyMessage& m) {
    const auto* reply = m.as<trans::PRBuildingSpeedOutput>();
    return reply && reply->building_type == type;
  };
  r.timeout = kTimeout;
  r.onReply = [](WaitedRequests::Id id, const trans::AnyMessage&) { ended(id); };
  r.onRefused = [](WaitedRequests::Id id, const std::string& key) {
    core::logMgr().debug("speed-up refused:", key);
    ended(id);
  };
  r.onTimeout = [](WaitedRequests::Id id) { ended(id); };
  return ledger->wait(std::move(r));
}

WaitedRequests::Id SpeedUpRequests::send(std::uint32_t type, std::int64_t times, Ended ended) {
  const auto id = RequestEnds<>::idOf(core::command().run("building output", {static_cast<std::int64_t>(type), times}));
  if (auto* self = root() ? root()->find<SpeedUpRequests>() : nullptr) self->ends_.leave(id, std::move(ended));
  return id;
}

}  // namespace game
