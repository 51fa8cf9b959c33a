/*
 * Binds the "copy" commands to server requests and lets the local walk run ahead of the server
 * between commits. search performs the next chunk through save_event, which moves the walk at once
 * and queues an event; commit_event sends the queue later, prompted by a fight, a refurbish or the
 * end of the walk. Queued steps have to go out before a refurbish or a close, so that the server
 * first hears how far the walk came. Refurbish and close also go on the WaitedRequests ledger,
 * whose time-outs end their waiting.
 */
#include "game/copy/copyq.h"

#include <fmt/format.h>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyArgs.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyOpenWait.h"
#include "game/copy/CopyRewardData.h"
#include "game/copy/CopyRules.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/WaitedRequests.h"
#include "game/session/Session.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
using Args = core::Command::Args;

namespace {

using copy_args::at;
using copy_args::u32;

// A null chunk is of no kind, so results of chunkAt can be passed in unchecked.
bool isKind(const trans::S3UInt32* chunk, std::uint32_t kind) { return chunk && chunk->cate == kind; }
constexpr auto kFight = static_cast<std::uint32_t>(c::kCopyEventTypeFight);
constexpr auto kMeet = static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet);
constexpr auto kGut = static_cast<std::uint32_t>(c::kCopyEventTypeGut);

void sendEvent(const QueuedEvent& e) {
  // Only the fight record has room for the fight id, the orders and the fighters; a plain step is
  // just a position and an index.
  if (e.fight) {
    trans::PQCopyCommitEventFight q;
    q.posi = e.posi;
    q.index = e.index;
    q.fight_id = e.fight_id;
    q.order_list = e.order_list;
    q.fight_info_list = e.fight_info_list;
    session().send_msg(std::move(q));
  } else {
    trans::PQCopyCommitEvent q;
    q.posi = e.posi;
    q.index = e.index;
    session().send_msg(std::move(q));
  }
}

void waitShow(const char* key, std::optional<double> delay) {
  if (delay) core::command().run("loading wait show", {core::Value(key), core::Value(*delay)});
  else core::command().run("loading wait show", {core::Value(key)});
}

void waitHide(const char* key) {
  // Hiding also happens from refusal and time-out callbacks, when the command may not be bound, so
  // that case is passed over.
  if (core::command().isBound("loading wait hide")) core::command().run("loading wait hide", {core::Value(key)});
}

// What the server refuses a refurbish with: the walk itself. The step keys (order, index,
// chunk, fight id) answer the commits a refurbish sends first, not the refurbish.
constexpr const char* kRefurbishRefusals[] = {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist",
                                              "kErrCopyEnded"};
// As long as the "copy" waiting overlay holds.
constexpr double kCopyWait = 10;

// The refurbish just sent, or its timed re-send (`resend`). Refused: the walk keeps its
// record, the re-sending stops and a walk fight waiting for it is given up. The first send
// unanswered: the overlay goes and a waiting walk fight is given up; the session's re-send
// may still bring the record (a late reply is taken, and starts nothing). The re-send goes
// on the ledger too, and its end, its time-out included, stops the re-sending.
void waitForRefurbish(bool resend = false) {
  auto* requests = findWaitedRequests();
  // Without the ledger the request still goes out, since it was sent before this call; only the
  // refusal and time-out handling is missing.
  if (!requests) return;
  WaitedRequests::Request r;
  r.feature = "copy refurbish";
  r.replies = {"PRCopyRefurbish"};
  r.refusals.assign(std::begin(kRefurbishRefusals), std::end(kRefurbishRefusals));
  r.timeout = kCopyWait;
  r.onRefused = [](WaitedRequests::Id, const std::string& key) {
    copyData().wait_ref = false;
    waitHide("copy");
    incomingDispatch().removeTimeoutMsg("PQCopyRefurbish");
    // The manager is looked up when the callback runs, not captured, so one destroyed in the
    // meantime is simply not found.
    if (auto* mgr = core::Services::current().find<CopyMgr>()) mgr->refurbishEnded("refused: " + key);
  };
  r.onTimeout = [resend](WaitedRequests::Id) {
    // On the first send's time-out the timed message stays in place, since it is what brings the
    // re-send.
    if (resend) incomingDispatch().removeTimeoutMsg("PQCopyRefurbish");
    auto* mgr = core::Services::current().find<CopyMgr>();
    // A waiting walk fight is ended through the manager. Otherwise the overlay goes, unless a boss
    // fight is being waited for: it still needs the overlay of the same "copy" key.
    if (mgr && mgr->waitsForRefurbish()) {
      mgr->refurbishEnded("the refurbish went unanswered");
    } else if (!mgr || !mgr->waitsForBossFight()) {
      waitHide("copy");
    }
  };
  requests->wait(std::move(r));
  // Only the first send sets this hook. The re-send comes in with `resend` true and skips it, so
  // it does not set another.
  if (!resend) incomingDispatch().whenResent("PQCopyRefurbish", [] { waitForRefurbish(true); });
}

// The close just sent: its reply says how it went (no refusal key); unanswered, the map is
// let go (`wait_close`, the overlay it shows while a close waits).
void waitForClose() {
  auto* requests = findWaitedRequests();
  if (!requests) return;
  WaitedRequests::Request r;
  r.feature = "copy close";
  r.replies = {"PRCopyClose"};
  r.timeout = kCopyWait;
  r.onTimeout = [](WaitedRequests::Id) {
    // The flag is cleared even when a waiting boss fight keeps the overlay up.
    copyData().wait_close = false;
    auto* mgr = core::Services::current().find<CopyMgr>();
    if (!mgr || !mgr->waitsForBossFight()) waitHide("copy");
  };
  requests->wait(std::move(r));
}

}  // namespace

void copyTrail(const std::string& text) {
  // Without an ActionMgr the text is dropped, so callers need no check of their own.
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("copy", text);
}

CopyRequests::CopyRequests() {
  auto& cmd = core::command();
  auto bind = [&](const char* name, core::Command::Handler h) {
    cmd.bind(name, std::move(h));
    // The names are kept so that the destructor unbinds just what was bound here.
    bound_.emplace_back(name);
  };
  bind("copy open", [this](const Args& a) { open(u32(at(a, 0))); return core::Value(); });
  bind("copy close", [this](const Args&) { close(); return core::Value(); });
  bind("copy refurbish", [this](const Args& a) { refurbish(at(a, 0).stringOr("")); return core::Value(); });
  bind("copy search", [this](const Args& a) { search(gutLogFromValue(at(a, 0))); return core::Value(); });
  bind("copy commit", [this](const Args&) { commit_event(); return core::Value(); });
  bind("copy commit oneMonster", [this](const Args& a) { commitOneMonster(u32(at(a, 0))); return core::Value(); });
  bind("copy fihgtBoss", [this](const Args& a) { fightBoss(u32(at(a, 0)), u32(at(a, 1))); return core::Value(); });
  bind("copy commitFightBoss", [this](const Args& a) {
    // A record arrives either as the native struct inside the value or as a plain object to
    // convert; anything else is logged and not sent.
    const auto& v = at(a, 0);
    if (const auto* rec = v.opaqueAs<trans::PQCopyBossFightCommit>()) commitFightBoss(*rec);
    else if (v.isObject()) commitFightBoss(trans::fromValue<trans::PQCopyBossFightCommit>(v));
    else core::logMgr().error("copy commitFightBoss: no fight record; nothing sent");
    return core::Value();
  });
  bind("copy saodang", [this](const Args& a) {
    saodang(u32(at(a, 0)), u32(at(a, 1)), u32(at(a, 2)));
    return core::Value();
  });
  bind("copy resetBoss", [this](const Args& a) { resetBoss(u32(at(a, 0)), u32(at(a, 1))); return core::Value(); });
  bind("copy takePresent", [this](const Args& a) {
    takePresent(u32(at(a, 0)), u32(at(a, 1)), u32(at(a, 2)));
    return core::Value();
  });
  bind("copy load fightlog", [this](const Args& a) { loadFightLog(u32(at(a, 0))); return core::Value(); });
}

CopyRequests::~CopyRequests() {
  // The handlers capture `this`, so they must be unbound before the object is gone. The command
  // service may already have been torn down, hence find and the null test.
  if (auto* cmd = core::Services::current().find<core::Command>()) {
    for (const auto& name : bound_) cmd->unbind(name);
  }
}

void CopyRequests::open(std::uint32_t trailId) {
  copyTrail("send open: " + std::to_string(trailId));
  copyData().wait_open = true;
  // The message itself is sent without the id, so this field is where it is remembered.
  copyData().askedOpen = trailId;
  incomingDispatch().sentTimeoutMsg(trans::PQCopyOpen{});
  waitShow("copy_open", 3.0);
  if (auto* wait = core::Services::current().find<CopyOpenWait>()) wait->asked();
}

void CopyRequests::close() {
  copyTrail("send close");
  copyData().wait_close = true;
  session().send_msg(trans::PQCopyClose{});
  waitForClose();
}

void CopyRequests::refurbish(const std::string& state) {
  copyTrail("send ref: state - " + state);
  auto& model = copyData();
  model.isNeedRefurish = false;
  // Sent first, so the server has heard the walk's latest position when the refurbish reaches it.
  // This stands before the test for a walk, so queued events go out even when there is none.
  if (!search_event_.empty()) commit_event();
  if (!model.copy) return;
  // A refurbish is only worth asking for while a fight lies ahead. At posi 2 of 5 chunks this
  // looks at positions 3, 4 and 5; a fight at 4 sends one request and returns. With no fight left
  // nothing is sent and wait_ref is not set.
  for (std::int64_t p = std::int64_t{model.copy->posi} + 1; p <= static_cast<std::int64_t>(model.copy->chunk.size());
       ++p) {
    const auto* chunk = model.chunkAt(p);
    if (!isKind(chunk, kFight) && !isKind(chunk, kMeet) && !(chunk && model.storyFights(*chunk))) continue;
    incomingDispatch().sentTimeoutMsg(trans::PQCopyRefurbish{});
    model.wait_ref = true;
    if (state != "enter_copy") waitShow("copy", std::nullopt);
    waitForRefurbish();
    return;
  }
}

void CopyRequests::search(const std::vector<GutStep>& log) {
  auto& model = copyData();
  if (!model.copy) return;
  const std::int64_t p = model.copy->posi;
  // `posi` counts the finished chunks, so a posi equal to the chunk count means the walk is over
  // and there is nothing to perform.
  if (p >= static_cast<std::int64_t>(model.copy->chunk.size())) return;
  const auto* chunk = model.getCurrChunk();
  if (!chunk) {
    core::logMgr().error(fmt::format("copy search: copy {} stands at posi {} outside its chunks", model.copy->copy_id, p));
    return;
  }
  switch (chunk->cate) {
    case c::kCopyEventTypeBox:
    case c::kCopyEventTypeReward:
    case c::kCopyEventTypeShop:
      save_event(p + 1, 0);
      break;
    case c::kCopyEventTypeFight: {
      // A copy, so the pointer handed to save_event stays valid even if the model's fightData
      // changes during the commit it starts. With no result, the step is logged and saved as a
      // plain one, and the walk still moves on.
      auto fight = model.fightData;
      if (!fight) core::logMgr().error(fmt::format("copy search: the fight at posi {} has no fight result", p));
      save_event(p + 1, 0, fight ? &*fight : nullptr);
      model.fightData.reset();
      break;
    }
    case c::kCopyEventTypeFightMeet:
      // An encounter takes two searches. At posi 4 the first saves (4, 0) and stays on the chunk;
      // the second, finding index 1, saves (5, 1) with the fight and moves on.
      if (model.copy->index == 0) {
        save_event(p, 0);
        // Must follow save_event, which has just written 0 into the index; set earlier, it would
        // be lost and the encounter would start over.
        model.copy->index = 1;
      } else {
        auto fight = model.fightData;
        if (!fight) core::logMgr().error(fmt::format("copy search: the encounter at posi {} has no fight result", p));
        save_event(p + 1, 1, fight ? &*fight : nullptr);
        model.fightData.reset();
      }
      break;
    case c::kCopyEventTypeGut:
      for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& step = log[i];
        // Only the last step moves the walk: three steps at posi 4 are saved with positions 4, 4
        // and 5. An empty log saves nothing, so the walk stays where it is.
        const std::int64_t to = i + 1 == log.size() ? p + 1 : p;
        if (step.type == static_cast<std::uint32_t>(c::kGutTypeFight)) {
          CopyFightData fight{step.orderList, step.fightInfoList, true};
          save_event(to, step.index, &fight);
          model.fightData.reset();  // the chunk's fight outcome is committed with its step
        } else {
          save_event(to, step.index);
        }
      }
      break;
    default:
      // No handler for this kind: logged, and the walk steps over it.
      core::logMgr().error(fmt::format("copy search: chunk {} of copy {} has unknown kind {}; skipped", p + 1,
                                       model.copy->copy_id, chunk->cate));
      save_event(p + 1, 0);
      break;
  }
}

// Moves the local walk, then queues the event, then either schedules the end of the walk or
// announces the reward and commits a fight. Without a walk nothing happens.
void CopyRequests::save_event(std::int64_t newPosi, std::int32_t newIndex, const CopyFightData* fight) {
  auto& model = copyData();
  if (!model.copy) return;
  auto& walk = *model.copy;
  const std::int32_t oldPosi = walk.posi;
  const std::int32_t oldIndex = walk.index;
  // Taken before the walk moves; afterwards posi + 1 would name the next chunk.
  const auto* acted = model.chunkAt(std::int64_t{oldPosi} + 1);

  QueuedEvent event;
  // The event pairs the old position with the new index: finishing the fifth chunk from posi 4
  // queues posi 4, not 5.
  event.posi = oldPosi;
  event.index = newIndex;
  if (fight) {
    event.fight = true;
    event.fight_id = acted ? acted->val : 0;
    event.order_list = fight->order_list;
    event.fight_info_list = fight->fight_info_list;
  }

  // Written before the progress command and event below, so that whoever answers them reads the
  // new position.
  walk.posi = static_cast<std::int32_t>(newPosi);
  walk.index = newIndex;
  if (core::command().isBound("CopyProgress update")) core::command().run("CopyProgress update");
  core::eventMgr().dispatch(ET::UpdateCopyProgress);

  queue(event);

  // The last chunk takes this branch and returns: its reward is not announced here, and a final
  // fight is not committed at once but by the delayed commit.
  if (newPosi >= static_cast<std::int64_t>(walk.chunk.size())) {
    model.pre_copy_id = gameData().user.copy.copy_id;
    core::timerMgr().callLater(
        [event] {
          auto& m = copyData();
          m.isSendMsg = true;
          copyTrail(fmt::format("send commit runLater:{}  posi:{}  index:{}", m.pre_copy_id, event.posi, event.index));
          core::command().run("copy commit");
          copyTrail(fmt::format("send close runLater:{}", m.pre_copy_id));
          core::command().run("copy close");
        },
        kCloseDelay);
    core::timerMgr().callLater(
        [] {
          if (auto* pop = core::Services::current().find<manager::PopMgr>())
            pop->checkPriorityPop("CopySearchCompleteUI", manager::Com,
                                  [] { core::command().run("show copyComplete"); });
        },
        kCompleteDelay);
    return;
  }
  if (newPosi > oldPosi) {
    // The next chunk starts at index 0. The queued event is a copy and keeps its own index.
    walk.index = 0;
    // search leaves an encounter with the old index at 1, after its fight; one left while the
    // index is still 0 gets no reward announcement.
    const bool meetingStep = isKind(acted, kMeet) && oldIndex == 0;
    if (!meetingStep) copyRewardData().showRewardAt(std::int64_t{oldPosi} + 1);
  }
  // A fight is not held back: it goes out now, along with whatever is queued before it.
  if (fight) {
    copyTrail(fmt::format("send commit save_event:{}  posi:{}  index:{}", model.pre_copy_id, event.posi, event.index));
    core::command().run("copy commit");
  }
}

// A newer event replaces the plain ones at the end of the queue, while fights stay because each
// carries its own result. Plain, plain, fight leaves just the fight; a plain step after it gives
// fight, plain. So at most the last entry added here is plain.
void CopyRequests::queue(QueuedEvent event) {
  while (!search_event_.empty() && !search_event_.back().fight) search_event_.pop_back();
  search_event_.push_back(std::move(event));
}

void CopyRequests::commit_event() {
  if (search_event_.empty()) return;
  auto& model = copyData();
  model.strength = 0;
  copy_ports::copyHudPort().resetCountCopyExp();
  if (model.copy) {
    // The player record catches up with the local walk. prePosi moves past it, so the running
    // totals start over: at posi 5 it becomes 6, and position 5 is no longer counted.
    gameData().user.copy.posi = model.copy->posi;
    gameData().user.copy.index = model.copy->index;
    copyRewardData().prePosi = std::int64_t{model.copy->posi} + 1;
  }
  // The queue is emptied before the first send, so a commit started while sending finds nothing
  // and cannot send an event twice.
  auto events = std::move(search_event_);
  search_event_.clear();
  for (const auto& e : events) sendEvent(e);
}

// Forgets the queued steps without sending them. Unlike a commit it leaves prePosi and the player
// record alone, so the running totals still include those positions.
void CopyRequests::dropQueue() {
  search_event_.clear();
  copyData().strength = 0;
}

// Commits a fight outside the walk's steps: posi and index are not set, and the walk does not
// move. Without a stored result the event carries the fight id with empty lists.
void CopyRequests::commitOneMonster(std::uint32_t fightId) {
  auto& model = copyData();
  QueuedEvent event;
  event.fight = true;
  event.fight_id = fightId;
  if (model.fightData) {
    event.order_list = model.fightData->order_list;
    event.fight_info_list = model.fightData->fight_info_list;
  }
  // Added directly, not through queue(), so plain steps already waiting stay in front of it.
  search_event_.push_back(std::move(event));
  // An elite fight stays in the queue and goes out with the next commit; only the other types
  // commit and close here.
  if (model.fightBossType == copyrules::kElite) return;
  model.pre_copy_id = gameData().user.copy.copy_id;
  model.isSendMsg = true;
  copyTrail(fmt::format("send commit copy commit oneMonster:{}  posi:0  index:0", model.pre_copy_id));
  core::command().run("copy commit");
  copyTrail(fmt::format("send close copy commit oneMonster:{}", model.pre_copy_id));
  core::command().run("copy close");
}

void CopyRequests::fightBoss(std::uint32_t type, std::uint32_t bossId) {
  trans::PQCopyBossFight q;
  q.mopup_type = static_cast<std::uint8_t>(type);
  q.boss_id = bossId;
  session().send_msg(q);
  // Its answer starts the fight only while it is waited for.
  if (auto* mgr = core::Services::current().find<CopyMgr>()) mgr->waitForBossFight(bossId);
}

void CopyRequests::commitFightBoss(const trans::PQCopyBossFightCommit& record) { session().send_msg(record); }

void CopyRequests::saodang(std::uint32_t type, std::uint32_t bossId, std::uint32_t count) {
  trans::PQCopyBossMopup q;
  q.mopup_type = static_cast<std::uint8_t>(type);
  q.boss_id = bossId;
  q.count = count;
  session().send_msg(q);
}

void CopyRequests::resetBoss(std::uint32_t type, std::uint32_t bossId) {
  trans::PQCopyMopupReset q;
  q.mopup_type = static_cast<std::uint8_t>(type);
  q.boss_id = bossId;
  session().send_msg(q);
}

void CopyRequests::takePresent(std::uint32_t type, std::uint32_t areaId, std::uint32_t areaAttr) {
  trans::PQCopyAreaPresentTake q;
  q.mopup_type = static_cast<std::uint8_t>(type);
  q.area_id = areaId;
  q.area_attr = static_cast<std::uint8_t>(areaAttr);
  session().send_msg(q);
}

void CopyRequests::loadFightLog(std::uint32_t id) {
  auto& model = copyData();
  // The record window opens right after this request and shows the list of this id.
  model.bossRecordID = id;
  auto cached = model.bossRecordData.find(id);
  // An empty cached list counts as not loaded, so it is asked for again, within the limit below.
  if (cached != model.bossRecordData.end() && !cached->second.empty()) return;
  const std::int64_t now = gameData().getServerTime();
  auto last = model.bossRecordTime.find(id);
  // A gap of exactly kFightLogThrottle still holds the request back; it has to be longer.
  if (last != model.bossRecordTime.end() && now - last->second <= kFightLogThrottle) return;
  // Noted when sending, not on the reply, so an unanswered request is held to the same interval.
  model.bossRecordTime[id] = now;
  trans::PQCopyFightLogLoad q;
  q.copy_id = id;
  session().send_msg(q);
}

std::vector<GutStep> CopyRequests::gutLogFromValue(const core::Value& log) {
  std::vector<GutStep> steps;
  // Nil means no story log and gives no steps without an error; any other value that is not a list
  // is logged.
  if (log.isNil()) return steps;
  if (!log.isArray()) {
    core::logMgr().error("copy search: the story log is not a list; no step saved");
    return steps;
  }
  for (std::size_t i = 0; i < log.size(); ++i) {
    const auto& e = log.at(i);
    // A bad entry is left out and the rest are kept. If it was the last one, the step kept before
    // it becomes the last and is the one that moves the walk on in search.
    if (!e.isObject() || !e.get("type").isNumber() || !e.get("index").isNumber()) {
      core::logMgr().error(fmt::format("copy search: story log entry {} has no type or index; left out", i + 1));
      continue;
    }
    GutStep step;
    step.type = u32(e.get("type"));
    step.index = static_cast<std::int32_t>(e.get("index").asInt());
    const auto& orders = e.get("orderList");
    // Orders that are absent or not a list leave the step's list empty; the step itself is still
    // kept.
    for (std::size_t k = 0; k < orders.size() && orders.isArray(); ++k)
      step.orderList.push_back(trans::fromValue<trans::SFightOrder>(orders.at(k)));
    const auto& info = e.get("fightInfoList");
    for (std::size_t k = 0; k < info.size() && info.isArray(); ++k)
      step.fightInfoList.push_back(trans::fromValue<trans::SFightPlayerSimple>(info.at(k)));
    steps.push_back(std::move(step));
  }
  return steps;
}

CopyRequests& copyRequests() { return core::use<CopyRequests>(); }

}  // namespace game
