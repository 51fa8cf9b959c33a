// The fight requests and replies, and the live player fight that the server steps with a
// sequence counter.
#include "game/fight/FightMessages.h"

#include <cmath>
#include <string>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/ActionMgr.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

void trail(const std::string& text) { manager::saveTrail("fight", text); }

// Reads a command argument as an unsigned id or count. The range is tested before the cast, which
// would be undefined outside it: 7.9 gives 7, while -1, 4294967296, infinity and a non-number give
// 0.
std::uint32_t u32(const core::Value& v) {
  const double d = v.numberOr(0);
  return std::isfinite(d) && d > 0 && d < 4294967296.0 ? static_cast<std::uint32_t>(d) : 0;
}

const core::Value& arg(const core::Command::Args& a, std::size_t i) {
  // Static, so the reference returned for a missing argument stays valid. Through u32 such an
  // argument reads as 0.
  static const core::Value none;
  return i < a.size() ? a[i] : none;
}

void send(auto message) {
  // Without a session the message is dropped silently.
  if (auto* s = core::Services::current().find<Session>()) s->send_msg(std::move(message));
}

void loadActor(const trans::SFightSkillObject& object) {
  auto* effects = core::Services::current().find<view::FightEffectMgr>();
  if (!effects) return;
  // Starts loading the effects the skill will need; nothing here waits for them.
  for (const auto& name : fightAnimationMgr().parse_round_soldier_resource(object)) effects->loadAsync(name);
}

}  // namespace

trans::SCompressData packFightLog(const std::string& text) { return trans::zlib::compress(text); }

// Binds each request to a command that fills its message from arguments by position. The handlers
// capture nothing, so they do not depend on this object's lifetime.
FightRequests::FightRequests(core::Command& cmd) {
  using Args = core::Command::Args;
  cmd.bind("fight apply", [](const Args& a) {
    trans::PQPlayerFightApply m;
    m.target_id = u32(arg(a, 0));
    send(m);
    return core::Value();
  });
  cmd.bind("fight common_apply", [](const Args& a) {
    trans::PQCommonFightApply m;
    m.attr = u32(arg(a, 0));
    m.target_id = u32(arg(a, 1));
    send(m);
    return core::Value();
  });
  cmd.bind("fight syn", [](const Args& a) {
    trans::PQPlayerFightSyn m;
    m.fight_id = u32(arg(a, 0));
    m.seqno = u32(arg(a, 1));
    send(m);
    return core::Value();
  });
  cmd.bind("fight ack", [](const Args& a) {
    trans::PQPlayerFightAck m;
    m.fight_id = u32(arg(a, 0));
    m.fight_order.guid = u32(arg(a, 1));
    m.fight_order.order_id = u32(arg(a, 2));
    // Capped before narrowing to 16 bits: 65536 becomes 65535, where a plain cast would wrap it to
    // 0.
    m.fight_order.order_level = static_cast<std::uint16_t>(std::min<std::uint32_t>(u32(arg(a, 3)), 65535));
    send(m);
    return core::Value();
  });
  // One argument: the whole report (server::clientReport of the played fight).
  cmd.bind("fight clientend", [](const Args& a) {
    // A missing argument or one that holds another type gives no report, and nothing is sent.
    const auto* report = arg(a, 0).opaqueAs<trans::PQCommonFightClientEnd>();
    if (!report) {
      core::logMgr().error("fight clientend: no report; nothing sent");
      return core::Value();
    }
    // The report is read-only here, so a copy is made to blank fight_info_game before sending.
    trans::PQCommonFightClientEnd m = *report;
    m.fight_info_game = trans::SFight{};
    send(m);
    return core::Value();
  });
  cmd.bind("fight arena", [](const Args& a) {
    trans::PQFightSingleArenaApply m;
    m.attr = u32(arg(a, 0));
    m.target_id = u32(arg(a, 1));
    send(m);
    return core::Value();
  });
  cmd.bind("fight replay", [](const Args& a) {
    trans::PQFightRecordGet m;
    m.guid = u32(arg(a, 0));
    send(m);
    return core::Value();
  });
  cmd.bind("fight quit", [](const Args& a) {
    trans::PQPlayerFightQuit m;
    m.fight_id = u32(arg(a, 0));
    send(m);
    return core::Value();
  });
  cmd.bind("fight common_auto", [](const Args& a) {
    trans::PQCommonFightAuto m;
    m.target_id = u32(arg(a, 0));
    send(m);
    return core::Value();
  });
}

namespace {
// The fights that come only as the answer of a window's entry (the tomb, the trials).
bool askedByAnEntry(std::uint32_t fightType) {
  // Only these types are dropped when no wait is open for them; any other type may start without
  // one.
  switch (fightType) {
    case tc::kFightTypeTrialSurvival:
    case tc::kFightTypeTrialStrength:
    case tc::kFightTypeTrialAgile:
    case tc::kFightTypeTrialIntelligence:
    case tc::kFightTypeTomb: return true;
    default: return false;
  }
}
}  // namespace

// Routes each reply to the controller. A reply can arrive at any time, so the handlers here or the
// methods they call test the fight's state before they act.
void registerFightReplies(ReplyTable& call) {
  call.on<trans::PRCommonFightInfo>([](const trans::PRCommonFightInfo& m) {
    core::logMgr().debug(">>>>>>>>>>>>>FightInfo..........");
    trail("fight_type[" + std::to_string(m.fight_type) + "]");
    // A fight is the answer of the entry that asked for it (a tomb stage, a trial). One
    // answered after its entry's wait ran out finds the player put back on another screen:
    // it starts nothing there.
    if (!answerWaited(trans::AnyMessage(m)) && askedByAnEntry(m.fight_type)) {
      // answerWaited stands first in the test above so that it runs for every fight info and
      // closes an open wait. A tomb fight with no wait left ends here; a type outside the list
      // goes on.
      core::logMgr().info("fight: a late fight (type", m.fight_type, ") after its entry's wait ran out; not started");
      return;
    }
    trans::SFightRecord rec;
    rec.fight_id = m.fight_id;
    rec.fight_type = m.fight_type;
    rec.fight_randomseed = m.fight_randomseed;
    rec.fight_info_list = m.fight_info_list;
    fightDataMgr().fightEnter(rec);
  });
  call.on<trans::PRCommonFightClientEnd>([](const trans::PRCommonFightClientEnd& m) {
    auto& mgr = fightDataMgr();
    // The check's wait on the ledger ends by its answer; a late one (its wait ran out and
    // released the fight) finds no fight waiting below.
    answerWaited(trans::AnyMessage(m));
    // Only the loaded fight's check, while it waits for it.
    if (!mgr.fighting() || mgr.fight_id != m.fight_id || mgr.station != FightDataMgr::FIGHT_WAIT_QUIT) return;
    if (mgr.fight_info_list.size() > 1) {
      trail("PRCommonFightClientEnd check_result:" + std::to_string(m.check_result) +
            " type:" + std::to_string(mgr.fight_type) + "  win_camp:" + std::to_string(m.win_camp) +
            "  id:" + std::to_string(m.fight_id) +
            "  player_guid:" + std::to_string(mgr.fight_info_list[1].player_guid) +
            "  guid:" + std::to_string(mgr.fight_info_list[1].guid));
    }
    // On a failed check the cached fight log is packed and sent before fight_quit releases the
    // fight. An empty or missing log sends nothing.
    if (m.check_result != 0) {
      const auto text = core::logMgr().get_cache_log("fight");
      if (text && !text->empty()) {
        trans::PQFightErrorLog upload;
        upload.data = packFightLog(*text);
        send(upload);
      }
    }
    // From here the server's winner and coins count, not the winner worked out locally in
    // fight_end.
    mgr.fight_quit(m.check_result, m.win_camp, m.coins_list);
  });
  call.on<trans::PRFightRecordGet>([](const trans::PRFightRecordGet& m) {
    // Sent before the test below, so listeners hear of the answer even when the record is not
    // entered.
    if (auto* events = core::Services::current().find<core::EventMgr>()) events->dispatch("FightRecordGet");
    auto& mgr = fightDataMgr();
    // A running fight refuses the entry; it keeps its own kind.
    if (mgr.fighting()) return;
    // Set only after the test above: on a running fight the flag would make fight_end take the
    // record branch and skip its end check. It is set before the entry so that the entry already
    // sees it.
    mgr.record = true;
    mgr.recordEnter(m.fight_record, false);
  });
  call.on<trans::PRCommonFightServerEnd>([](const trans::PRCommonFightServerEnd& m) {
    auto& mgr = fightDataMgr();
    if (mgr.fighting()) return;
    // A fight the server has fought is played as a record too, so its end sends no report.
    mgr.record = true;
    mgr.SingleArenaEnter(m);
  });
  call.on<trans::PRFightRoundData>([](const trans::PRFightRoundData& m) { fightDataMgr().roundDataPro(m); });
  call.on<trans::PRPlayerFightAck>([](const trans::PRPlayerFightAck& m) { fightDataMgr().roundSoldierPro(m); });
}

// Takes a step only if it directly follows the last one: with seqno 4 only 5 is accepted, while a
// repeat of 4 or a jump to 6 is dropped. The counter itself moves in sendSeqno, not here.
void FightDataMgr::roundSoldierPro(const trans::PRPlayerFightAck& m) {
  core::logMgr().debug("roundSoldierPro");
  if (!fighting() || fight_id != m.fight_id || m.seqno != seqno + 1) return;
  station = SLEEP;
  // The queue counts in thousandths of runTime, rounded up so that an entry never starts in the
  // past: 1.2341 gives 1235.
  const double t = std::ceil(runTime * 1000);
  stateQueue.push_back({t, t, PRO_DOUBLE_ROUND_SOLDIER, nullptr, m.skill_obj});
  loadActor(m.skill_obj);
}

// Lays a round's logs on the time line. A round opened by a totem takes its own path and returns
// early; any other becomes one queue entry that spans all its logs.
void FightDataMgr::roundDataPro(const trans::PRFightRoundData& m) {
  core::logMgr().debug("roundDataPro");
  if (!fighting() || fight_id != m.fight_id || m.fightlog.empty()) return;
  station = SLEEP;
  const double t = std::ceil(runTime * 1000);
  const auto& first = m.fightlog.front();
  // A guid of 0 names no role, so the totem test is skipped.
  if (first.order.guid != 0) {
    if (FightRole* role = fightRoleMgr().getRole(first.order.guid); role && role->checkAttr(tc::kAttrTotem)) {
      if (auto* totems = core::Services::current().find<FightTotemMgr>()) {
        totems->parseTotem(t, *role, m.fightlog, false);
      } else {
        double at = t;
        // Each log starts at the latest end so far; max keeps the time from running backwards.
        for (const auto& l : m.fightlog) at = std::max(at, fightAnimationMgr().parseLog(at, l, nullptr).first);
      }
      return;
    }
  }
  StateEntry entry{t, t, PRO_DOUBLE_ROUND_DATA, nullptr, std::nullopt};
  auto& log = core::logMgr();
  double at = t;
  bool firstLog = true;
  for (const auto& l : m.fightlog) {
    // A gap of 100 parts one log from the next, with none before the first: if the first log ends
    // at 2600, the second starts at 2700.
    if (!firstLog) at += 100;
    firstLog = false;
    at = fightAnimationMgr().parseLog(at, l, vsPlayerRoundSoldier.get()).first;
    // After the loop, round holds the number from the last log.
    round = l.round;
    log.log("FightDataMgr", "当前回合：" + std::to_string(round));
  }
  // The end is known only after all logs are laid, and push_back copies the entry, so it is set
  // first.
  entry.endTime = at;
  stateQueue.push_back(entry);
}

// Counts up before sending, so the server gets the new number: from 4 it sends 5, and
// roundSoldierPro then accepts 6.
void FightDataMgr::sendSeqno() {
  ++seqno;
  core::command().run("fight syn", {core::Value(fight_id.value_or(0)), core::Value(seqno)});
  core::logMgr().debug("fight syn " + std::to_string(seqno));
}

}  // namespace game::fight
