/*
 * Registers handlers for the copy replies and puts what they carry into the player's record
 * (`gameData().user`) and the walk state in `copyData()`, then tells the views by events. The
 * packed replies pass through `unpack` first; open and data replace the server view and the walk
 * copy alike, while refurbish keeps the walk's place. A refused commit drops the queue and asks
 * "copy open", whose answer comes back through onCopyOpen and sets both views again.
 */
#include "game/copy/rec_copy.h"

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/copyq.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "manager/SceneMgr.h"
#include "trans/Record.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

// Gives nullopt for a bad stream, with the error logged under the reply's name. The callers test
// for it before they touch either copy record.
std::optional<trans::SUserCopy> unpack(const trans::SCompressData& data, const char* reply) {
  std::string error;
  auto record = trans::zlib::uncompressRecord<trans::SUserCopy>(data, &error);
  if (!record) core::logMgr().error(fmt::format("{}: the copy record does not unpack ({}); nothing changed", reply, error));
  return record;
}

// The server view and the walk copy both become the record.
void takeRecord(const trans::SUserCopy& record) {
  gameData().user.copy = record;
  copyData().setWalkCopy(record);
}

// The map is asked for its back step only while "copyUI" is the scene; elsewhere, or without a
// scene manager, nothing happens.
void backStep() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  if (scenes && scenes->isSceneName("copyUI")) copy_ports::copyMapPort().checkPushBack();
}

void waitHide(const char* key) { core::command().run("loading wait hide", {core::Value(key)}); }

// A refused step: the server's walk is the true one, so the client's is taken again.
void resynchronise(const char* reply, std::int32_t result, std::int32_t posi, std::int32_t index) {
  const auto& walk = copyData().copy;
  core::logMgr().error(fmt::format("{}: the server refused step posi {} index {} of copy {} (result {}); "
                                   "the walk is taken again from the server",
                                   reply, posi, index, walk ? walk->copy_id : 0, result));
  // Dropped before the reopen, so no queued step outlives the walk it was built on.
  if (auto* requests = core::Services::current().find<CopyRequests>()) requests->dropQueue();
  // An open already waited for will bring the record, so a second refused step sends no second
  // request. Without a walk copy the id asked for is 0.
  if (!copyData().wait_open) core::command().run("copy open", {std::int64_t{walk ? walk->copy_id : 0}});
}

}  // namespace

// The handlers are static functions, so the table holds no pointer to this object.
RecCopy::RecCopy(ReplyTable& call) {
  call.on<trans::PRCopyOpen>(&onCopyOpen);
  call.on<trans::PRCopyData>(&onCopyData);
  call.on<trans::PRCopyRefurbish>(&onCopyRefurbish);
  call.on<trans::PRCopyClose>(&onCopyClose);
  call.on<trans::PRCopyLog>(&onCopyLog);
  call.on<trans::PRCopyLogList>(&onCopyLogList);
  call.on<trans::PRCopyMopupData>(&onCopyMopupData);
  call.on<trans::PRCopyBossFight>(&onCopyBossFight);
  call.documentRefusal("PRCopyBossFight", CopyMgr::kBossFightRefused);
  call.on<trans::PRCopyBossMopup>(&onCopyBossMopup);
  call.on<trans::PRCopyAreaPresentTake>(&onCopyAreaPresentTake);
  call.on<trans::PRCopyAreaData>(&onCopyAreaData);
  call.on<trans::PRCopyCommitEvent>(&onCopyCommitEvent);
  call.on<trans::PRCopyCommitEventFight>(&onCopyCommitEventFight);
  call.on<trans::PRCopyFightLogLoad>(&onCopyFightLogLoad);
}

void RecCopy::onCopyOpen(const trans::PRCopyOpen& r) {
  waitHide("copy_open");
  answerWaited(trans::AnyMessage(r));  // the open waited for, if one waits
  // Any answer ends the wait, or a refusal would block every later open.
  copyData().wait_open = false;
  // Two results carry a record: 0 for a fresh open, and kErrCopyExist for a copy that was open
  // already, which is the answer `resynchronise` counts on. With another result the data is not
  // unpacked at all.
  const bool carriesRecord = r.result == 0 || static_cast<std::uint32_t>(r.result) == trans::err::kErrCopyExist;
  auto record = carriesRecord ? unpack(r.data, "PRCopyOpen") : std::nullopt;
  // Refusals and records that do not unpack end here alike: both copy records stay as they were,
  // and the views are still told to redraw.
  if (!record) {
    // Answered once: the map redraws without asking for the same copy again.
    copyData().refusedOpen = copyData().askedOpen;
    core::logMgr().info(fmt::format("PRCopyOpen: the server refused copy {} (result {})", copyData().askedOpen, r.result));
    core::eventMgr().dispatch(ET::UserCopyUpdate);
    return;
  }
  copyData().refusedOpen.reset();
  takeRecord(*record);
  // prePosi stands one past the record's place: posi 4 gives 5.
  copyRewardData().prePosi = std::int64_t{record->posi} + 1;
  copyTrail("recv PRCopyOpen:" + std::to_string(record->copy_id));
  core::eventMgr().dispatch(ET::UserCopyUpdate);
  core::eventMgr().dispatch(ET::UpdateCopyLog);
  // Put off to the next frame, so the replay is announced after both events above.
  core::timerMgr().runNextFrame([] { core::eventMgr().dispatch(ET::CopyNewBuildingReplay); });
}

// Replaces both records without an event: the views are not told from here.
void RecCopy::onCopyData(const trans::PRCopyData& r) {
  auto record = unpack(r.data, "PRCopyData");
  if (!record) return;
  takeRecord(*record);
  copyTrail("recv PRCopyData:" + std::to_string(record->copy_id));
}

void RecCopy::onCopyRefurbish(const trans::PRCopyRefurbish& r) {
  auto& model = copyData();
  // The wait ends before the stream is unpacked, so a bad record leaves no wait behind.
  model.wait_ref = false;
  waitHide("copy");
  answerWaited(trans::AnyMessage(r));
  auto record = unpack(r.data, "PRCopyRefurbish");
  if (!record) return;
  // The server view takes the record just as it came; only the walk copy below differs from it.
  gameData().user.copy = *record;
  trans::SUserCopy walk = *record;
  // With the walk at posi 7, index 2 and a record at posi 5, index 0, the walk copy becomes the
  // new record at 7 and 2, the server view stays at 5 and 0, and prePosi becomes 8.
  if (model.copy) {
    // The walk runs ahead of the server: its own place stands.
    walk.posi = model.copy->posi;
    walk.index = model.copy->index;
  }
  model.setWalkCopy(walk);
  copyRewardData().prePosi = std::int64_t{walk.posi} + 1;
  copyTrail("recv PRCopyRefurbish:" + std::to_string(record->copy_id));
  // Cleared before the event, so its listeners already read false.
  if (auto* mgr = core::Services::current().find<CopyMgr>()) mgr->isChange = false;
  core::eventMgr().dispatch(ET::RefreshCopyUpdate);
}

void RecCopy::onCopyClose(const trans::PRCopyClose& r) {
  copyTrail("recv PRCopyClose: result-" + std::to_string(r.result));
  waitHide("copy");
  answerWaited(trans::AnyMessage(r));
  auto& model = copyData();
  model.wait_close = false;
  // A refused close keeps the open copy in the server view and opens nothing; its wait is over all
  // the same.
  if (r.result != 0) return;
  // 0 means that no copy is open, which onCopyLogList tests for. The next normal copy is then
  // asked for at once.
  gameData().user.copy.copy_id = 0;
  core::command().run("copy open", {std::int64_t{model.getNextCopyId(copyrules::kNormal)}});
}

void RecCopy::onCopyLog(const trans::PRCopyLog& r) {
  // Adds or replaces the log of one copy, where onCopyLogList swaps the whole map.
  gameData().user.copy_log_map[r.data.copy_id] = r.data;
  ports::taskPort().searchAcceptTask();
  backStep();
}

void RecCopy::onCopyLogList(const trans::PRCopyLogList& r) {
  copyData().isSendMsg = false;
  // Entries that the reply does not hold are gone after this.
  gameData().user.copy_log_map = r.data;
  const std::uint32_t open = gameData().user.copy.copy_id;
  if (open != 0) core::eventMgr().dispatch(ET::CopyClearance, std::int64_t{open});
  ports::taskPort().searchAcceptTask();
  backStep();
}

// The attribute picks the counter and the type picks the family. A type other than elite counts as
// normal, and an attribute other than round or times writes the reset count.
void RecCopy::onCopyMopupData(const trans::PRCopyMopupData& r) {
  auto& mopup = gameData().user.mopup;
  const bool elite = r.mopup_type == copyrules::kElite;
  const std::uint32_t type = elite ? copyrules::kElite : copyrules::kNormal;
  if (r.mopup_attr == c::kCopyMopupAttrRound) {
    auto& rounds = elite ? mopup.elite_round : mopup.normal_round;
    auto it = rounds.find(r.boss_id);
    // Read before the new round is written, because getComStars compares old with new. A boss
    // without an entry counts as kNotPassedRound, not as round 0.
    const std::uint32_t old = it == rounds.end() ? copyrules::kNotPassedRound : it->second;
    rounds[r.boss_id] = r.value;
    auto& model = copyData();
    model.getComStars(copyrules::copyOfBoss(type, r.boss_id), old, r.value);
    model.addNewBoss(type, r.boss_id, r.value);
  } else if (r.mopup_attr == c::kCopyMopupAttrTimes) {
    (elite ? mopup.elite_times : mopup.normal_times)[r.boss_id] = r.value;
  } else {
    (elite ? mopup.elite_reset : mopup.normal_reset)[r.boss_id] = r.value;
  }
  core::eventMgr().dispatch(ET::UpdateCopyBoss);
  core::eventMgr().dispatch(ET::UserCopyUpdate);
}

void RecCopy::onCopyBossFight(const trans::PRCopyBossFight& r) {
  // Only the boss fight still waited for is fought: a late one starts no fight wherever the
  // player has gone since its wait ran out and put them back.
  if (!copyMgr().takeBossFight(trans::AnyMessage(r))) return;
  copyData().getBossReward = r.coins;
  // The last argument marks this as no walk fight. The coins stored above stay even when the
  // controller refuses the record, and CopyMgr hears of either outcome.
  const bool entered = copy_ports::copyFightPort().copyEnter(r.fight, r.seed, r.coins, false);
  copyMgr().bossFightArrived(entered);
}

void RecCopy::onCopyBossMopup(const trans::PRCopyBossMopup& r) {
  // Builds one inner list per sweep, in the order received: two sweeps with three rewards each
  // give two lists of three.
  core::Value lists = core::Value::array();
  for (const auto& sweep : r.coins) {
    core::Value list = core::Value::array();
    for (const auto& t : sweep) list.push(trans::toValue(t));
    lists.push(std::move(list));
  }
  answerWaited(trans::AnyMessage(r));
  core::eventMgr().dispatch(ET::ShowResultList, lists);
}

void RecCopy::onCopyAreaPresentTake(const trans::PRCopyAreaPresentTake& r) {
  core::eventMgr().dispatch(ET::GetPresent, trans::toValue(r));
}

void RecCopy::onCopyAreaData(const trans::PRCopyAreaData& r) {
  // Replaces the area's record as a whole and raises no event.
  gameData().user.area_log_map[r.data.area_id] = r.data;
}

void RecCopy::onCopyCommitEvent(const trans::PRCopyCommitEvent& r) {
  // Only the trail line needs a walk copy; a refusal below is handled without one too. The trail
  // shows the client's place, the error log the step named in the reply.
  if (const auto& walk = copyData().copy) {
    copyTrail(fmt::format("recv PRCopyCommitEvent result:{}  id:{}  posi:{}  index:{}", r.result, walk->copy_id,
                          walk->posi, walk->index));
  }
  if (r.result != 0) resynchronise("PRCopyCommitEvent", r.result, r.posi, r.index);
}

void RecCopy::onCopyCommitEventFight(const trans::PRCopyCommitEventFight& r) {
  if (const auto& walk = copyData().copy) {
    copyTrail(fmt::format("recv PRCopyCommitEventFight result:{}  id:{}  posi:{}  index:{}", r.result,
                          walk->copy_id, walk->posi, walk->index));
  }
  // A refused fight step takes the same way back as a plain one: the queue is dropped and the copy
  // reopened.
  if (r.result != 0) resynchronise("PRCopyCommitEventFight", r.result, r.posi, r.index);
}

void RecCopy::onCopyFightLogLoad(const trans::PRCopyFightLogLoad& r) {
  // Replaces an earlier list of the same copy before the event names it, so listeners find the new
  // one.
  copyData().bossRecordData[r.copy_id] = r.list;
  core::eventMgr().dispatch(ET::COPY_FIGHTLOG_LOADED, std::int64_t{r.copy_id});
}

}  // namespace game
