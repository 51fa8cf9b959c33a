#pragma once
// The profession requests. "paper collect" (a collect level) sends PQPaperCollect and
// "paper create" (a product item id) the making; the profession windows send the others
// directly: learning (the armour type) and levelling up (no field, so skill_type 0) with
// PQPaperLevelUp, forgetting with PQPaperForget and making a product with PQPaperCreate.
// Every rule is the server's.
//
// Learning, levelling up, forgetting and making wait on the session's ledger
// (game/session/WaitedRequests.h) until their answer (PRUserOther, or PRPaperCreate for
// the product asked), one of their refusals or their own time-out; a window that waits
// on one is told its end by the request's id, and a refusal meant for another feature's
// request never ends it.
#include <cstdint>
#include <functional>

#include "game/session/WaitedRequests.h"

namespace game {

class PaperRequests {
 public:
  static constexpr const char* kCollect = "paper collect";
  // "paper create <product item id>": the making, as `create` sends it; returns its id.
  static constexpr const char* kCreate = "paper create";
  static constexpr const char* kFeature = "paper";
  static constexpr double kTimeout = 10;  // seconds
  // A waited request's end: its answer (true), or its refusal or time-out (false).
  using Ended = std::function<void(WaitedRequests::Id, bool answered)>;

  PaperRequests();
  ~PaperRequests();
  PaperRequests(const PaperRequests&) = delete;
  PaperRequests& operator=(const PaperRequests&) = delete;

  // Each sends its request and puts it on the ledger (0: no ledger, nothing waits).
  static WaitedRequests::Id learn(std::uint32_t equipType, Ended ended = {});
  static WaitedRequests::Id levelUp(Ended ended = {});
  static WaitedRequests::Id forget(Ended ended = {});
  static WaitedRequests::Id create(std::uint32_t itemId, Ended ended = {});
};

}  // namespace game
