#pragma once
// The equipment request commands ("equip merge", "equip replace", "equip selectSuit",
// "equip intensify", "equip stone", "equip stone merge", "equip stone insert"): each sends
// its request with the arguments given, checking nothing; every rule is the server's.
//
// A craft ("equip merge") waits on the session's ledger (game/session/WaitedRequests.h),
// whoever runs the command, until PREquipMerge (handed over by rec_equip), one of its
// refusals or its own time-out; the command returns its id on the ledger. A sender that
// wants to hear its end crafts through `craft`.
#include <cstdint>

#include "game/RequestCommands.h"
#include "game/session/RequestEnds.h"
#include "game/session/WaitedRequests.h"

namespace game {

class EquipRequests {
 public:
  static constexpr const char* kCraftFeature = "equipment craft";
  static constexpr double kCraftTimeout = 10;  // seconds
  // A craft's end: its answer (true), or its refusal or time-out (false).
  using Ended = RequestEnds<bool>::Ended;

  EquipRequests();
  EquipRequests(const EquipRequests&) = delete;
  EquipRequests& operator=(const EquipRequests&) = delete;

  // Runs "equip merge" for the recipe; `ended` is told the craft's end. 0 when nothing waits.
  static WaitedRequests::Id craft(std::uint32_t recipeId, Ended ended);
  // A craft ended: its sender's end, if it asked for one, is called.
  void end(WaitedRequests::Id id, bool answered) { ends_.end(id, answered); }

 private:
  RequestCommands requests_;
  RequestEnds<bool> ends_;
};

}  // namespace game
