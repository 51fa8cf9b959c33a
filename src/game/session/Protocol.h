#pragma once
// loadProtocol: creates the message layer in the root, in start-up order:
//   1. the stand-ins of the neighbouring services that the root does not hold yet
//      (device services, platform SDK, retrying loader, message boxes, red tips,
//      window closing, player store, placard board, device-step log, loader commands);
//   2. the game connection (a net::MessageLink; a test may install its own first),
//      polled once per frame;
//   3. the reply-handler table (`trans.call`), the session's handlers (rec_system) and the
//      ledger of waited requests (WaitedRequests);
//   4. the session's own error handlers (err_system); the features add theirs when they
//      register (game/FeatureContext.h);
//   5. the incoming dispatch with its commands;
//   6. the action trail.
// It needs the runtime core in the root first: DeviceClock, ServerClock, Config,
// EventMgr, TimerMgr, LogMgr and Command.
namespace core {
class Services;
}

namespace game {

void loadProtocol(core::Services& root);

}  // namespace game
