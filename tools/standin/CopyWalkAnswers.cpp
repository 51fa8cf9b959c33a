/*
 * Moves the role through the open copy and keeps the server's record in step with the client. A
 * refresh first issues the fights ahead, since a fight step is checked against the sides and seed
 * stored there. Each commit is tried on a duplicate of the walk: the order rule moves it, a fight
 * is replayed, the stamina is charged and the rewards are paid, and only then does the duplicate
 * replace the record. A refusal at any of these points leaves the stored walk as it was. Lookups
 * in the design tables need a StandInTables::Use alive around them.
 */
#include "CopyWalkAnswers.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "Purse.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "server/battle/HostEnv.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace err = trans::err;

bool isFightChunk(std::uint32_t cate) { return cate == c::kCopyEventTypeFight || cate == c::kCopyEventTypeFightMeet; }

// Points into the walk's own record, so the result is good only while that story entry stays in
// place; null means the record does not hold the story.
const std::vector<trans::S3UInt32>* storyEvents(const trans::SUserCopy& walk, const trans::S3UInt32& chunk) {
  const auto gut = walk.gut.find(chunk.objid);
  return gut == walk.gut.end() ? nullptr : &gut->second.event;
}

// A story counts as passed by the step of its last event (its steps count from 1), or by
// any step of a story the record does not hold.
bool storyEnds(const trans::SUserCopy& walk, const trans::S3UInt32& chunk, std::int32_t index) {
  const auto* events = storyEvents(walk, chunk);
  if (!events || events->empty()) return true;
  // With three events, step 2 leaves the story open and step 3 ends it; a larger index ends it as
  // well.
  return index >= static_cast<std::int32_t>(events->size());
}

// Whether the story's step (from 1) is a fight.
bool storyFightAt(const trans::SUserCopy& walk, const trans::S3UInt32& chunk, std::int32_t index) {
  const auto* events = storyEvents(walk, chunk);
  return events && index >= 1 && index <= static_cast<std::int32_t>(events->size()) &&
         (*events)[static_cast<std::size_t>(index - 1)].cate == static_cast<std::uint32_t>(c::kGutTypeFight);
}

// Whether a fight of the story lies among its steps after `done` up to `upTo`.
bool storyFightIn(const trans::SUserCopy& walk, const trans::S3UInt32& chunk, std::int32_t done, std::int32_t upTo) {
  // The range leaves out `done` and takes in `upTo`: with done 1, upTo 4 and three events, steps 2
  // and 3 are looked at. The cut to the event count lets a caller pass INT32_MAX for "to the end".
  const auto* events = storyEvents(walk, chunk);
  if (!events) return false;
  const auto last = std::min<std::int64_t>(upTo, static_cast<std::int64_t>(events->size()));
  for (std::int64_t i = std::max(done, 0) + 1; i <= last; ++i)
    if (storyFightAt(walk, chunk, static_cast<std::int32_t>(i))) return true;
  return false;
}

// The monster a chunk's fight is fought against: a fight's or encounter's own, or the one
// the fight row of a story names (its event's object without a row).
std::optional<std::uint32_t> fightMonster(const trans::SUserCopy& walk, const trans::S3UInt32& chunk) {
  if (isFightChunk(chunk.cate)) return chunk.objid;
  if (chunk.cate != c::kCopyEventTypeGut) return std::nullopt;
  const auto* events = storyEvents(walk, chunk);
  if (!events) return std::nullopt;
  // The first fight event decides, even when the story holds several, so one monster stands for
  // the whole chunk.
  for (std::size_t i = 0; i < events->size(); ++i) {
    if ((*events)[i].cate != static_cast<std::uint32_t>(c::kGutTypeFight)) continue;
    // The row is looked up by the event's position from 0, unlike the steps the client sends,
    // which count from 1.
    const auto row = server::findGut(chunk.objid, static_cast<double>(i));
    const std::uint32_t monster = row ? wholeOf(row->monster) : 0;
    return monster != 0 ? monster : (*events)[i].objid;
  }
  return std::nullopt;
}

std::string stepText(const char* name, std::int32_t posi, std::int32_t index) {
  return std::string(name) + " posi " + std::to_string(posi) + " index " + std::to_string(index);
}

// The stamina price sits in the `cate` field of the reward entry. A position with no entry costs
// nothing.
std::uint32_t entryCost(const trans::SUserCopy& walk, std::int32_t p) {
  return static_cast<std::size_t>(p) < walk.reward.size() ? walk.reward[static_cast<std::size_t>(p)].cate : 0;
}

std::uint32_t monsterStrength(std::uint32_t monster) {
  const auto row = server::findMonster(monster);
  return row ? wholeOf(row->strength) : 0;
}

// Id 0 means no reward, and an id with no row adds nothing, so one missing row does not stop the
// other rewards.
void addRow(std::vector<trans::S3UInt32>& out, std::uint32_t rewardId) {
  if (rewardId == 0) return;
  if (const auto row = server::findReward(rewardId))
    for (const auto& t : row->coins) out.push_back(coinOf(t));
}

}  // namespace

// Compares two states of the same walk and changes neither. Take an encounter with entry cost 5
// and monster strength 10: the meeting step (index 0 to 1, same posi) costs 5 through the check
// after the loop, and the fight step that leaves the chunk costs 10 inside it.
std::uint32_t copyStepStamina(const trans::SUserCopy& before, const trans::SUserCopy& after) {
  std::uint64_t cost = 0;
  const auto n = static_cast<std::int32_t>(before.chunk.size());
  // A non-zero index at the starting place means the entry cost was charged by an earlier step.
  // Without this test the fight step would charge it twice.
  const auto meetHalfPaid = [&](std::int32_t p) { return p == before.posi && before.index != 0; };
  for (std::int32_t p = std::max(before.posi, 0); p < after.posi && p < n; ++p) {
    const trans::S3UInt32& chunk = before.chunk[static_cast<std::size_t>(p)];
    if (chunk.cate == c::kCopyEventTypeFightMeet) {
      if (!meetHalfPaid(p)) cost += entryCost(before, p);
      cost += monsterStrength(chunk.objid);
    } else {
      // Other chunks are charged when they are left behind, so a story costs its entry once,
      // however many steps it takes.
      cost += entryCost(before, p);
    }
  }
  // An encounter's meeting half is paid when it is taken.
  if (after.index != 0 && after.posi >= 0 && after.posi < n &&
      before.chunk[static_cast<std::size_t>(after.posi)].cate == c::kCopyEventTypeFightMeet && !meetHalfPaid(after.posi))
    cost += entryCost(before, after.posi);
  // Summed in 64 bits and capped, so a huge total cannot wrap round to a small price.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(cost, 4294967295u));
}

std::vector<trans::S3UInt32> copyPassRewards(const trans::SUserCopy& walk, std::int32_t from, std::int32_t to) {
  std::vector<trans::S3UInt32> out;
  const auto n = static_cast<std::int32_t>(walk.chunk.size());
  // The range is half open: a step that stays on its chunk, such as a meeting or a middle story
  // step, has equal ends and earns nothing.
  for (std::int32_t p = std::max(from, 0); p < to && p < n; ++p) {
    const auto i = static_cast<std::size_t>(p);
    // The coin and reward lists may be shorter than the chunk list, so each is tested on its own.
    if (i < walk.coins.size()) out.insert(out.end(), walk.coins[i].begin(), walk.coins[i].end());
    if (i < walk.reward.size()) addRow(out, walk.reward[i].objid);
    const trans::S3UInt32& chunk = walk.chunk[i];
    // For these two kinds the chunk's own object is a reward id too, paid on top of the position's
    // reward entry.
    if (chunk.cate == c::kCopyEventTypeBox || chunk.cate == c::kCopyEventTypeReward) addRow(out, chunk.objid);
  }
  return out;
}

namespace {

// Takes the step's stamina and pays what the chunks it passed give; false, with nothing
// taken or paid, when the role's stamina is short.
bool settleStep(testing_support::StandInGameServer& wire, trans::SUserData& user, StandInTables& tables,
                const trans::SUserCopy& before, const trans::SUserCopy& after, std::uint32_t path) {
  // Stays 0 when the tables are not ready, so such a step is free and cannot fail for stamina.
  std::uint32_t cost = 0;
  std::vector<trans::S3UInt32> gained;
  if (tables.ready()) {
    StandInTables::Use host(tables);
    cost = copyStepStamina(before, after);
    gained = copyPassRewards(before, before.posi, after.posi);
  } else {
    // Without the design rows only the rolled coins are known.
    for (std::int32_t p = std::max(before.posi, 0); p < after.posi; ++p)
      if (static_cast<std::size_t>(p) < before.coins.size())
        gained.insert(gained.end(), before.coins[static_cast<std::size_t>(p)].begin(),
                      before.coins[static_cast<std::size_t>(p)].end());
  }
  Purse purse(wire, user);
  // The charge has to come before the payment, because a refusal here must leave the role with
  // nothing gained.
  if (cost > 0 && !purse.charge({c::kCoinStrength, 0, cost}, path)) return false;
  if (!gained.empty()) purse.pay(gained, path);
  return true;
}

}  // namespace

// Writes to the walk only after the last refusal, so any non-zero result leaves it unmoved. It
// reads no design tables and can run without a host root.
std::uint32_t takeCopyStep(trans::SUserCopy& walk, const CopyStep& step) {
  const auto n = static_cast<std::int32_t>(walk.chunk.size());
  if (walk.copy_id == 0) return err::kErrCopyNotExist;
  // Standing on the last chunk is allowed, but posi equal to the chunk count is not, so a finished
  // walk takes no more steps.
  if (step.posi < walk.posi || step.posi >= n) return err::kErrCopyFront;
  // The free chunks between the server's place and the step were passed with it; a story
  // passed with it has no fight left unreported.
  for (std::int32_t p = walk.posi; p < step.posi; ++p) {
    const trans::S3UInt32& passed = walk.chunk[static_cast<std::size_t>(p)];
    if (isFightChunk(passed.cate)) return err::kErrCopyFront;
    // The index reached so far belongs to the first chunk only; stories further on are searched
    // from their first step.
    if (passed.cate == c::kCopyEventTypeGut && storyFightIn(walk, passed, p == walk.posi ? walk.index : 0, INT32_MAX))
      return err::kErrCopyFront;
  }
  const trans::S3UInt32& chunk = walk.chunk[static_cast<std::size_t>(step.posi)];
  // An encounter half met stays at the server's place until its fight.
  const std::int32_t index = step.posi == walk.posi ? walk.index : 0;
  std::int32_t posi = step.posi, nextIndex = 0;
  switch (chunk.cate) {
    case c::kCopyEventTypeBox:
    case c::kCopyEventTypeReward:
    case c::kCopyEventTypeShop:
      if (step.fight) return err::kErrCopyFront;
      posi = step.posi + 1;
      break;
    // Take a story of four events with its fight at 2. Plain step 1 is taken and leaves index 1;
    // plain step 2 is refused, as it would pass the fight. Fight step 2 is searched only up to
    // step 1, so it is taken and leaves index 2. Plain step 4 then finds no fight in steps 3 and 4
    // and moves to the next chunk.
    case c::kCopyEventTypeGut:
      // Each fight of a story is reported by a fight step of its own, naming the chunk's
      // fight; the steps between are passed with the next one.
      if (storyFightIn(walk, chunk, index, step.fight ? step.index - 1 : step.index)) return err::kErrCopyFront;
      if (step.fight && (!storyFightAt(walk, chunk, step.index) || step.fightId != chunk.val)) return err::kErrCopyFront;
      if (storyEnds(walk, chunk, step.index)) posi = step.posi + 1;
      else nextIndex = step.index;
      break;
    case c::kCopyEventTypeFightMeet:
      if (!step.fight) {
        // The meeting can be taken once: a second plain step finds index 1 and is refused, so its
        // cost is not charged again.
        if (step.index != 0 || index != 0) return err::kErrCopyFront;
        nextIndex = 1;  // the meeting half
      } else {
        // The server's own index is not asked for here. When the meeting was never recorded,
        // copyStepStamina charges both halves with the fight.
        if (step.index != 1 || step.fightId != chunk.val) return err::kErrCopyFront;
        posi = step.posi + 1;
      }
      break;
    case c::kCopyEventTypeFight:
      // The step's index plays no part for a plain fight; only the fight flag and the chunk's
      // `val` count.
      if (!step.fight || step.fightId != chunk.val) return err::kErrCopyFront;
      posi = step.posi + 1;
      break;
    default:
      posi = step.posi + 1;  // a kind the walk steps over
      break;
  }
  walk.posi = posi;
  walk.index = nextIndex;
  // The end state is set by the step that passes the last chunk; any other step puts the status
  // back to 0.
  walk.status = posi >= n ? c::kCopyStateEventEnd : 0;
  return 0;
}

// Gives every distinct `val` ahead one fight. Chunks behind the walk's place keep whatever they
// had.
std::size_t refreshCopyFights(trans::SUserCopy& walk, const trans::SUserData& user, std::uint32_t role,
                              FightBook& book) {
  std::size_t issued = 0;
  std::map<std::uint32_t, bool> done;
  for (std::size_t p = static_cast<std::size_t>(std::max(walk.posi, 0)); p < walk.chunk.size(); ++p) {
    const trans::S3UInt32& chunk = walk.chunk[p];
    const auto monster = fightMonster(walk, chunk);
    // Chunks that share a `val` share one map entry, so the first one decides the fight. The mark
    // is set before the sides are built, so a `val` whose building fails is not tried again in
    // this pass.
    if (!monster || done[chunk.val]) continue;
    done[chunk.val] = true;
    FightBuilder b(c::kFightTypeCopy);
    if (!b.add(b.roleSide(user, role, attackLineUp(user, c::kFormationTypeCommon), c::kFightLeft))) continue;
    if (!b.add(b.monsterSides(*monster, c::kFightRight))) continue;
    // Numbers the record first, as the id and seed are copied out of it below.
    book.number(b.record);
    trans::SFight& fight = walk.fight[chunk.val];
    // Clears an earlier issue under this `val`, so a second refresh leaves none of the old fight's
    // fields behind.
    fight = trans::SFight{};
    fight.fight_id = b.record.fight_id;
    fight.fight_type = static_cast<std::uint16_t>(c::kFightTypeCopy);
    fight.fight_randomseed = b.record.fight_randomseed;
    fight.ack_id = role;
    fight.def_id = *monster;
    fight.fight_info_list = b.record.fight_info_list;
    // The seed is stored in its own map as well, and the fight step reads it from there for the
    // replay.
    walk.seed[chunk.val].value = b.record.fight_randomseed;
    ++issued;
  }
  return issued;
}

// Each branch sends its reply even for a refusal, with the reason in `result`; only a message of
// another kind gives false.
bool answerCopyWalk(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                    std::uint32_t role, FightBook& book, StandInTables& tables, std::uint32_t now,
                    const std::function<void(const std::string&)>& say) {
  const std::string name(m.name());
  trans::SUserCopy& walk = user.copy;
  if (m.as<trans::PQCopyRefurbish>()) {
    std::size_t issued = 0;
    if (walk.copy_id != 0 && tables.ready()) {
      StandInTables::Use host(tables);
      issued = refreshCopyFights(walk, user, role, book);
    }
    trans::PRCopyRefurbish r;
    // Packed after the refresh, so the client gets the new fights and seeds in the same record.
    r.data = trans::zlib::compressRecord(walk);
    wire.sendOrdered(r);
    say(name + ": PRCopyRefurbish copy " + std::to_string(walk.copy_id) + " with " + std::to_string(issued) +
        " fight(s) issued");
    return true;
  }
  // The second test keeps a fight step out of this branch, where it would be tried as a plain step
  // with no replay.
  if (const auto* q = m.as<trans::PQCopyCommitEvent>(); q && !m.as<trans::PQCopyCommitEventFight>()) {
    trans::PRCopyCommitEvent r;
    r.posi = q->posi;
    r.index = q->index;
    trans::SUserCopy moved = walk;
    std::uint32_t result = takeCopyStep(moved, {q->posi, q->index, false, 0});
    // Needs both states: the stored walk shows where the step began and the moved one where it
    // ended.
    if (result == 0 && !settleStep(wire, user, tables, walk, moved, c::kPathCopySearch))
      result = err::kErrCopyStrengthNotEnought;
    // Stored only once the stamina is paid; until here a refusal simply drops the duplicate.
    if (result == 0) walk = std::move(moved);
    r.result = static_cast<std::int32_t>(result);
    wire.sendOrdered(r);
    say(stepText(name.c_str(), q->posi, q->index) + ": PRCopyCommitEvent result " + std::to_string(r.result) +
        ", the copy stands at posi " + std::to_string(walk.posi));
    return true;
  }
  if (const auto* q = m.as<trans::PQCopyCommitEventFight>()) {
    trans::PRCopyCommitEventFight r;
    r.posi = q->posi;
    r.index = q->index;
    r.fight_id = q->fight_id;
    r.order_list = q->order_list;
    r.fight_info_list = q->fight_info_list;
    trans::SUserCopy moved = walk;
    // The order rule comes first, so a step out of turn is refused without a replay.
    std::uint32_t result = takeCopyStep(moved, {q->posi, q->index, true, q->fight_id});
    std::string why = result == 0 ? "" : " (out of order)";
    if (result == 0) {
      const auto fight = walk.fight.find(q->fight_id);
      const auto seed = walk.seed.find(q->fight_id);
      if (fight == walk.fight.end() || seed == walk.seed.end() || fight->second.fight_info_list.empty() ||
          !tables.ready()) {
        // Reached when no refresh has filled this fight, when its sides are empty, or when the
        // tables needed for a replay are not ready.
        result = err::kErrFightCheck;
        why = " (no fight issued)";
      } else if (q->order_list.empty() || q->fight_info_list.empty()) {
        result = err::kErrFightCheck;
        why = " (an empty report)";
      } else {
        // Sides, type, id and seed come from the server's record; the client's report supplies
        // only the orders and its own fighter list.
        server::HostFight f;
        f.fight.fight_id = fight->second.fight_id;
        f.fight.fight_type = fight->second.fight_type;
        f.fight.fight_randomseed = seed->second.value;
        f.fight.fight_info_list = fight->second.fight_info_list;
        f.report.fight_id = fight->second.fight_id;
        f.report.order_list = q->order_list;
        f.report.fight_info_list = q->fight_info_list;
        server::HostVerdict verdict;
        {
          // Ends before settleStep, which opens a scope of its own.
          StandInTables::Use host(tables);
          verdict = server::replayFight(f);
        }
        // The mismatch is tested before the winner, as the winner means little when the replay
        // differs. Both give the same error code and differ only in the text.
        if (verdict.result.check_result != 0) {
          result = err::kErrFightCheck;
          why = " (the replay does not match)";
        } else if (verdict.result.win_camp != c::kFightLeft) {
          result = err::kErrFightCheck;
          why = " (not a win)";
        }
      }
    }
    // The result is tested first, so a refused fight never reaches the purse.
    if (result == 0 && !settleStep(wire, user, tables, walk, moved, c::kPathCopyFightMeet)) {
      result = err::kErrCopyStrengthNotEnought;
      why = " (short of stamina)";
    }
    r.result = static_cast<std::int32_t>(result);
    if (result == 0) walk = std::move(moved);
    wire.sendOrdered(r);
    say(stepText(name.c_str(), q->posi, q->index) + " fight " + std::to_string(q->fight_id) +
        ": PRCopyCommitEventFight result " + std::to_string(r.result) + why + ", the copy stands at posi " +
        std::to_string(walk.posi) + " (" + std::to_string(q->order_list.size()) + " orders, " +
        std::to_string(q->fight_info_list.size()) + " fighters)");
    return true;
  }
  if (m.as<trans::PQCopyClose>()) {
    trans::PRCopyClose r;
    // Kept aside because clearing the walk below also wipes its id, which the log line still
    // needs.
    const std::uint32_t id = walk.copy_id;
    if (id == 0) {
      r.result = static_cast<std::int32_t>(err::kErrCopyNotExist);
      say(name + ": no copy open; PRCopyClose kErrCopyNotExist");
    } else if (walk.posi < static_cast<std::int32_t>(walk.chunk.size())) {
      r.result = static_cast<std::int32_t>(err::kErrCopyUndone);
      say(name + ": copy " + std::to_string(id) + " stands at posi " + std::to_string(walk.posi) + " of " +
          std::to_string(walk.chunk.size()) + "; PRCopyClose kErrCopyUndone");
    } else {
      // Keyed by copy id, so clearing the same copy again replaces the entry with the new time.
      user.copy_log_map[id] = trans::SCopyLog{id, now};
      trans::PRCopyLogList list;
      list.data = user.copy_log_map;
      wire.sendOrdered(list);
      walk = trans::SUserCopy{};
      say(name + ": copy " + std::to_string(id) + " cleared; PRCopyLogList, PRCopyClose");
    }
    wire.sendOrdered(r);
    return true;
  }
  return false;
}

}  // namespace standin
