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
// How often the holder has used statuses of that id over the whole fight (its
// limitCountAll entry, 0 when it has none).
[[gnu::noinline]] double limitCountAllOf(const SFightSoldier& holder, std::uint32_t id);
// The instance is active in that round: past its delay and within its limits. Asked of
// every status a lookup passes, so it stays inline.
inline bool checkOdd(const SFightSoldier& holder, std::uint32_t round, SFightOdd& odd) {
  const OddPtr& row = odd.findOdd();
  if (!row) return false;
  double since = static_cast<double>(round) - static_cast<double>(odd.start_round);
  double delay = num(row->delay_round);
  if (delay != 0 && !(since >= delay)) return false;
  double limit = num(row->limit_count);
  if (limit != 0 && !(static_cast<double>(odd.use_count) < limit)) return false;
  double limitAll = num(row->limit_count_all);
  if (limitAll != 0 && !(limitCountAllOf(holder, odd.id) < limitAll)) return false;
  return true;
}
// The instance has expired in that round (or has no row); asked of every status in
// every round's pass.
inline bool checkDelOdd(const SFightSoldier& holder, std::uint32_t round, SFightOdd& odd) {
  const OddPtr& row = odd.findOdd();
  if (!row) return true;
  double since = static_cast<double>(round) - static_cast<double>(odd.start_round);
  double keep = num(row->keep_round);
  if (keep != 0 && since >= keep) return true;
  double limit = num(row->limit_count);
  if (limit != 0 && static_cast<double>(odd.use_count) >= limit) return true;
  double limitAll = num(row->limit_count_all);
  if (limitAll != 0 && limitCountAllOf(holder, odd.id) >= limitAll) return true;
  return false;
}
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
