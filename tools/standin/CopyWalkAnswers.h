#pragma once
// The stand-in game server's answers to the walk through an open copy (the role's
// `user.copy`, which "copy open" set):
// - PQCopyRefurbish: every fight of the chunks still ahead (fight and encounter chunks,
//   and stories with a fight step, keyed by the chunk's `val`) gets its sides, the role's
//   line-up on the left and the monster rows on the right (the chunk's monster, or the one
//   the story's fight row names in the Gut table), and a fresh fight id and seed
//   (FightBook::number); PRCopyRefurbish carries the whole record. A copy with no fight
//   ahead, or none open, is answered with the record as it stands.
// - PQCopyCommitEvent / PQCopyCommitEventFight: a step is taken only in walk order. The
//   client sends every fight step but only the latest plain step, so the free chunks
//   between the server's place and the step (box, reward, shop, story) count as passed
//   with it; a fight or encounter on the way, a place behind the server's or past the end,
//   a plain step on a fight chunk and a fight step on a plain one are refused
//   (kErrCopyFront), nothing recorded. A story's steps count from 1 and its last one
//   passes it; each of its fight steps must come as a fight step of its own (a step or a
//   chunk passed over an unreported story fight is refused the same way). A fight step
//   (of a fight, an encounter or a story) names its chunk's `val` and is checked
//   by replaying its orders with the battle host against the fight the refresh issued; an
//   empty report, one that fails the check or one that is not a win of the left side is refused
//   (kErrFightCheck). A passed step moves `posi`/`index`, takes its stamina and pays what
//   the chunks it passed give (copyStepStamina, copyPassRewards); a role short of the
//   stamina is refused (kErrCopyStrengthNotEnought), nothing taken, paid or recorded.
// - PQCopyClose: a copy whose chunks are all passed is cleared: it joins `copy_log_map`
//   (PRCopyLogList, so the client learns it before the close), the open copy becomes none
//   and PRCopyClose answers 0; an unfinished copy is refused (kErrCopyUndone), none open
//   is kErrCopyNotExist.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FightAnswers.h"
#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// The result of a step against the server's copy: 0 when taken (posi and index moved).
struct CopyStep {
  std::int32_t posi = 0, index = 0;
  bool fight = false;
  std::uint32_t fightId = 0;  // the chunk's val, for a fight step
};
// The order rule alone (no replay): 0, or the refusal; on 0 the walk has moved.
std::uint32_t takeCopyStep(trans::SUserCopy& walk, const CopyStep& step);

// The stamina of a step from the walk `before` to `after`, on the current host root: each
// chunk passed costs the `cate` of its reward entry and an encounter's fight the monster's
// strength besides; an encounter's meeting half is paid when it is taken, not again.
std::uint32_t copyStepStamina(const trans::SUserCopy& before, const trans::SUserCopy& after);
// What passing the chunks [from, to) gives, on the current host root: each position's
// rolled coins, its reward entry's row, and a box's or a find's own row.
std::vector<trans::S3UInt32> copyPassRewards(const trans::SUserCopy& walk, std::int32_t from, std::int32_t to);

// Fills the sides, ids and seeds of the fights ahead on the current host root; returns
// how many fights were issued.
std::size_t refreshCopyFights(trans::SUserCopy& walk, const trans::SUserData& user, std::uint32_t role,
                              FightBook& book);

// True when the request was a walk request (answered or refused).
bool answerCopyWalk(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                    std::uint32_t role, FightBook& book, StandInTables& tables, std::uint32_t now,
                    const std::function<void(const std::string&)>& say);

}  // namespace standin
