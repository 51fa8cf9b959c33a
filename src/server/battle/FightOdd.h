#pragma once
// Status effects on a fighter: giving one (refusals, stacking, replacement, value
// conversions), removing one, the plain insertion used to move one, the tests of
// activity and expiry, and the lookups by kind and by id. Active is always judged for
// the fight's current round.
//
// Every draw, list walk and order of checks here is part of the fight: the client and
// the game server's host must take the same path for the same seed.
#include <cstdint>
#include <vector>

#include "server/battle/FightTypes.h"

namespace server {

// How deep status applications may nest (a change status applied from a stack, an
// immediate tick that gives statuses, an attribute effect whose damage gives one ...).
// A design table whose rows feed each other endlessly is refused at this depth instead
// of running the stack out; no sound table comes near it.
inline constexpr int kMaxOddNesting = 32;

// Gives the row's status to the holder; true when applied (or replaced by its change
// status), false when refused. lines is the step's line list, line the line that takes
// the notices.
bool setFightOdd(SFightSoldier& holder, const OddPtr& row, std::uint32_t round,
                 std::uint32_t casterGuid, Lines& lines, Line& line);
// Removes the first instance with the same id and level as odd; lines and line may be
// absent (their lines and notices are then dropped).
void delFightOdd(SFightSoldier& holder, const OddRef& odd, Lines* lines, Line* line);
// Appends a prepared instance unchanged (no refusal, no stacking).
void setFightOddSpe(SFightSoldier& holder, const OddRef& odd, Line& line);
// The instance is active in that round: past its delay and within its limits.
bool checkOdd(const SFightSoldier& holder, std::uint32_t round, SFightOdd& odd);
// The instance has expired in that round (or has no row).
bool checkDelOdd(const SFightSoldier& holder, std::uint32_t round, SFightOdd& odd);
// The first active instance of that kind, or null. Asked tens of thousands of times a
// fight, nearly always for a kind the holder never held: that case stays inline.
OddRef findFightOddWalk(const SFightSoldier& holder, std::uint32_t kind);
inline OddRef findFightOdd(const SFightSoldier& holder, std::uint32_t kind) {
  if (!holder.odd_list.mayHold(kind)) return nullptr;
  return findFightOddWalk(holder, kind);
}
// "The fighter holds K": its first active instance of the kind, or null.
inline OddRef holds(const SFightSoldier& holder, std::uint32_t kind) {
  return findFightOdd(holder, kind);
}
// Every active instance of that kind, in list order.
std::vector<OddRef> findFightOddList(const SFightSoldier& holder, std::uint32_t kind);
// The first active instance of that id, or null.
OddRef findFightOddById(const SFightSoldier& holder, std::uint32_t id);

}  // namespace server
