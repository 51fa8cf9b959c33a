#include "CopyWalkAnswers.h"

#include "Purse.h"
#include "server/battle/HostEnv.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;
namespace err = trans::err;

bool isFightChunk(std::uint32_t cate) { return cate == c::kCopyEventTypeFight || cate == c::kCopyEventTypeFightMeet; }

// A story counts as passed by the step of its last event (or any step of a story the
// record does not hold).
bool storyEnds(const trans::SUserCopy& walk, const trans::S3UInt32& chunk, std::int32_t index) {
  const auto gut = walk.gut.find(chunk.objid);
  if (gut == walk.gut.end() || gut->second.event.empty()) return true;
  return index + 1 >= static_cast<std::int32_t>(gut->second.event.size());
}

std::string stepText(const char* name, std::int32_t posi, std::int32_t index) {
  return std::string(name) + " posi " + std::to_string(posi) + " index " + std::to_string(index);
}

// The coins the server rolled for the chunks passed, [from, to).
void payChunks(Purse& purse, const trans::SUserCopy& walk, std::int32_t from, std::int32_t to, std::uint32_t path) {
  for (std::int32_t p = std::max(from, 0); p < to; ++p) {
    if (static_cast<std::size_t>(p) < walk.coins.size() && !walk.coins[static_cast<std::size_t>(p)].empty())
      purse.pay(walk.coins[static_cast<std::size_t>(p)], path);
  }
}

}  // namespace

std::uint32_t takeCopyStep(trans::SUserCopy& walk, const CopyStep& step) {
  const auto n = static_cast<std::int32_t>(walk.chunk.size());
  if (walk.copy_id == 0) return err::kErrCopyNotExist;
  if (step.posi < walk.posi || step.posi >= n) return err::kErrCopyFront;
  // The free chunks between the server's place and the step were passed with it.
  for (std::int32_t p = walk.posi; p < step.posi; ++p) {
    if (isFightChunk(walk.chunk[static_cast<std::size_t>(p)].cate)) return err::kErrCopyFront;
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
    case c::kCopyEventTypeGut:
      // A story's fight steps carry no fight of the record: they count as its steps.
      if (storyEnds(walk, chunk, step.index)) posi = step.posi + 1;
      else nextIndex = step.index;
      break;
    case c::kCopyEventTypeFightMeet:
      if (!step.fight) {
        if (step.index != 0 || index != 0) return err::kErrCopyFront;
        nextIndex = 1;  // the meeting half
      } else {
        if (step.index != 1 || step.fightId != chunk.val) return err::kErrCopyFront;
        posi = step.posi + 1;
      }
      break;
    case c::kCopyEventTypeFight:
      if (!step.fight || step.fightId != chunk.val) return err::kErrCopyFront;
      posi = step.posi + 1;
      break;
    default:
      posi = step.posi + 1;  // a kind the walk steps over
      break;
  }
  walk.posi = posi;
  walk.index = nextIndex;
  walk.status = posi >= n ? c::kCopyStateEventEnd : 0;
  return 0;
}

std::size_t refreshCopyFights(trans::SUserCopy& walk, const trans::SUserData& user, std::uint32_t role,
                              FightBook& book) {
  std::size_t issued = 0;
  std::map<std::uint32_t, bool> done;
  for (std::size_t p = static_cast<std::size_t>(std::max(walk.posi, 0)); p < walk.chunk.size(); ++p) {
    const trans::S3UInt32& chunk = walk.chunk[p];
    if (!isFightChunk(chunk.cate) || done[chunk.val]) continue;
    done[chunk.val] = true;
    FightBuilder b(c::kFightTypeCopy);
    if (!b.add(b.roleSide(user, role, attackLineUp(user, c::kFormationTypeCommon), c::kFightLeft))) continue;
    if (!b.add(b.monsterSides(chunk.objid, c::kFightRight))) continue;
    book.number(b.record);
    trans::SFight& fight = walk.fight[chunk.val];
    fight = trans::SFight{};
    fight.fight_id = b.record.fight_id;
    fight.fight_type = static_cast<std::uint16_t>(c::kFightTypeCopy);
    fight.fight_randomseed = b.record.fight_randomseed;
    fight.ack_id = role;
    fight.def_id = chunk.objid;
    fight.fight_info_list = b.record.fight_info_list;
    walk.seed[chunk.val].value = b.record.fight_randomseed;
    ++issued;
  }
  return issued;
}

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
    r.data = trans::zlib::compressRecord(walk);
    wire.sendOrdered(r);
    say(name + ": PRCopyRefurbish copy " + std::to_string(walk.copy_id) + " with " + std::to_string(issued) +
        " fight(s) issued");
    return true;
  }
  if (const auto* q = m.as<trans::PQCopyCommitEvent>(); q && !m.as<trans::PQCopyCommitEventFight>()) {
    trans::PRCopyCommitEvent r;
    r.posi = q->posi;
    r.index = q->index;
    const std::int32_t from = walk.posi;
    r.result = static_cast<std::int32_t>(takeCopyStep(walk, {q->posi, q->index, false, 0}));
    if (r.result == 0) {
      Purse purse(wire, user);
      payChunks(purse, walk, from, walk.posi, c::kPathCopySearch);
    }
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
    std::uint32_t result = takeCopyStep(moved, {q->posi, q->index, true, q->fight_id});
    std::string why = result == 0 ? "" : " (out of order)";
    const bool story = result == 0 && q->posi < static_cast<std::int32_t>(walk.chunk.size()) &&
                       walk.chunk[static_cast<std::size_t>(q->posi)].cate == c::kCopyEventTypeGut;
    if (result == 0 && !story) {
      const auto fight = walk.fight.find(q->fight_id);
      const auto seed = walk.seed.find(q->fight_id);
      if (fight == walk.fight.end() || seed == walk.seed.end() || fight->second.fight_info_list.empty() ||
          !tables.ready()) {
        result = err::kErrFightCheck;
        why = " (no fight issued)";
      } else {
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
          StandInTables::Use host(tables);
          verdict = server::replayFight(f);
        }
        if (verdict.result.check_result != 0) {
          result = err::kErrFightCheck;
          why = " (the replay does not match)";
        } else if (verdict.result.win_camp != c::kFightLeft) {
          result = err::kErrFightCheck;
          why = " (not a win)";
        }
      }
    }
    r.result = static_cast<std::int32_t>(result);
    if (result == 0) {
      Purse purse(wire, user);
      payChunks(purse, walk, walk.posi, moved.posi, c::kPathCopyFightMeet);
      walk = std::move(moved);
    }
    wire.sendOrdered(r);
    say(stepText(name.c_str(), q->posi, q->index) + " fight " + std::to_string(q->fight_id) +
        ": PRCopyCommitEventFight result " + std::to_string(r.result) + why + ", the copy stands at posi " +
        std::to_string(walk.posi));
    return true;
  }
  if (m.as<trans::PQCopyClose>()) {
    trans::PRCopyClose r;
    const std::uint32_t id = walk.copy_id;
    if (id == 0) {
      r.result = static_cast<std::int32_t>(err::kErrCopyNotExist);
      say(name + ": no copy open; PRCopyClose kErrCopyNotExist");
    } else if (walk.posi < static_cast<std::int32_t>(walk.chunk.size())) {
      r.result = static_cast<std::int32_t>(err::kErrCopyUndone);
      say(name + ": copy " + std::to_string(id) + " stands at posi " + std::to_string(walk.posi) + " of " +
          std::to_string(walk.chunk.size()) + "; PRCopyClose kErrCopyUndone");
    } else {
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
