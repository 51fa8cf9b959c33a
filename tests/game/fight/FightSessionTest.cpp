// The fight controller over the battle fixture's fight at 1/60 s ticks: entry, the state
// queue stepping the simulation, the role runners, the end with its report, the quit
// and the release, for the fight kinds that differ in their flags.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "FightFixture.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "game/fight/FightMessages.h"
#include "game/fight/FightEndWait.h"
#include "game/session/WaitedRequests.h"
#include "game/session/ReplyTable.h"
#include "support/StandInFightAnswers.h"
#include "trans/Catalogue.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/TimerMgr.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"

namespace fight_test {
namespace {

const std::string kData = GC_FIXTURES "/fight/whole/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Session {
  Session() {
    server::SvrConfig(root, {kData, [this](std::string_view line) { printed.emplace_back(line); }, false});
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path());
    root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(5));
    root.emplace<core::EventMgr>();
    auto& cmd = root.emplace<core::Command>();
    cmd.bind("fight clientend", [this](const core::Command::Args& a) {
      if (const auto* r = a.at(0).opaqueAs<trans::PQCommonFightClientEnd>()) reports.push_back(*r);
      return core::Value();
    });
    root.emplace<f::FightFileMgr>();
    auto& data = root.emplace<f::FightData>(1136, 640);
    root.emplace<f::FightRoleMgr>(data.stationList);
    mgr = &root.emplace<f::FightDataMgr>();
    auto& tr = root.emplace<f::FightAnimationMgr>();
    data.playSummonAction = [&tr](f::FightRole& s, const f::Action& a, double t) {
      tr.parseAckRole(s, &a, f::getActionEffect(&a, 0), nullptr, t, nullptr);
    };
    views = &root.install<f::FightViews>(std::make_unique<FakeViews>());
    record = server::readHostFight(readFile(kData + "fight_copy.json"))->fight;
    record.fight_type = tc::kFightTypeCommon;
    printed.clear();
  }
  // Ticks at 1/60 s until the fight waits for its end check or is released; the ticks.
  int play(int limit = 200000) {
    int ticks = 0;
    while (mgr->fighting() && mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT && ticks < limit) {
      mgr->idle(1.0 / 60);
      ++ticks;
    }
    return ticks;
  }
  // The same fight played by the simulation alone.
  trans::PQCommonFightClientEnd plain(bool leftAuto,
                                      const std::function<void(server::CFightData&)>& betweenSteps = {}) const {
    core::Services other;
    server::SvrConfig(other, {kData, [](std::string_view) {}, false});
    auto& fight = server::theFightList().initFight(record.fight_id, trans::SInteger{record.fight_randomseed});
    server::buildFight(fight, record);
    server::playFight(fight, leftAuto, betweenSteps);
    return server::clientReport(fight);
  }

  std::vector<std::string> printed;
  engine::FrameScheduler sched;  // outlives the root's timers (Staged below)
  core::Services root;
  f::FightDataMgr* mgr = nullptr;
  f::FightViews* views = nullptr;
  trans::SFightRecord record;
  std::vector<trans::PQCommonFightClientEnd> reports;
};

TEST(FightSession, ALiveFightPlaysOutAndReportsWhatTheHostReplays) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  EXPECT_TRUE(s.mgr->initFinish);
  EXPECT_FALSE(s.mgr->order_list);
  s.play();
  ASSERT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
  ASSERT_EQ(s.reports.size(), 1u);
  const auto& report = s.reports[0];
  const auto alone = s.plain(false);
  EXPECT_EQ(report.order_list, alone.order_list);
  EXPECT_EQ(report.fight_info_list, alone.fight_info_list);
  EXPECT_EQ(report.win_camp, alone.win_camp);
  EXPECT_EQ(report.is_roundout, alone.is_roundout);
  // The run clock moved the whole fight's length; the records that ended are gone.
  EXPECT_GT(s.mgr->runTime, 5.0);
  for (const auto& role : f::fightRoleMgr()) {
    for (const auto& r : role->hpAnimationList) EXPECT_GE(r->endTime, s.mgr->runMs() - 1) << role->guid;
    for (const auto& r : role->pathAnimationList) EXPECT_GT(r->endTime, s.mgr->runMs()) << role->guid;
  }
  // The host's replay of the report agrees.
  {
    core::Services host;
    server::SvrConfig(host, {kData, [](std::string_view) {}, false});
    server::HostFight file{s.record, report};
    EXPECT_EQ(server::replayFight(file).result.check_result, 0u);
  }
  // The check's answer shows the result (the default window closes at once) and
  // releases; a second release does nothing.
  auto& result = core::port<f::FightResultPort>();
  s.mgr->fight_quit(0, report.win_camp, {});
  EXPECT_EQ(result.shown, 1);
  EXPECT_FALSE(s.mgr->fighting());
  EXPECT_EQ(server::theFightList().find(s.record.fight_id), nullptr);
  EXPECT_EQ(s.mgr->win_camp, report.win_camp);
  s.mgr->releaseAll();
  for (const auto& line : s.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
}

TEST(FightSession, AReplayLocksTheTotemButtonsAndReplaysItsOrders) {
  Session s;
  const auto alone = s.plain(true);
  trans::SFightRecord replay = s.record;
  replay.order_list = alone.order_list;
  s.mgr->record = true;
  s.mgr->recordEnter(replay, false);
  ASSERT_TRUE(s.mgr->fighting());
  ASSERT_TRUE(s.mgr->order_list);
  EXPECT_EQ(s.mgr->order_list->size() + 1, alone.order_list.size());
  s.mgr->idle(1.0 / 60);
  EXPECT_TRUE(s.mgr->totem_btn_lock);
  // A record reports nothing and quits at once: the default window closes and releases.
  const int before = core::port<f::FightResultPort>().shown;
  s.play();
  EXPECT_TRUE(s.reports.empty());
  EXPECT_FALSE(s.mgr->fighting());
  EXPECT_EQ(core::port<f::FightResultPort>().shown, before + 1);
}

// A record played on the client makes the record's own orders and end: the totems' turns
// of a camp in automatic play are steps the simulation takes itself (an arena fight, both
// camps automatic), and only a manual camp's casts are cast where the record has them.
TEST(FightSession, ARecordPlaysToItsOwnOrdersAndEnd) {
  // The left camp's ready totems cast on request between steps.
  auto castLeftTotems = [](server::CFightData& fight) {
    for (const auto& side : fight.userList) {
      if (side->camp != tc::kFightLeft) continue;
      for (const auto& unit : side->soldier_list) {
        if (unit->isTotem() && unit->checkTotemSkill()) fight.useTotemSkill(*unit);
      }
    }
  };
  struct Case {
    const char* name;
    std::uint32_t type;
    bool leftAuto;
    bool casts;
  };
  for (const Case& c : {Case{"arena", tc::kFightTypeSingleArenaMonster, false, false},
                        Case{"left automatic", tc::kFightTypeCommon, true, false},
                        Case{"left casting", tc::kFightTypeCommon, false, true}}) {
    SCOPED_TRACE(c.name);
    Session s;
    s.record.fight_type = c.type;
    const auto alone = c.casts ? s.plain(c.leftAuto, castLeftTotems) : s.plain(c.leftAuto);
    std::size_t totemOrders = 0;
    for (const auto& o : alone.order_list) {
      for (const auto& side : s.record.fight_info_list)
        for (const auto& u : side.soldier_list)
          if (u.guid == o.guid && u.attr == tc::kAttrTotem) ++totemOrders;
    }
    ASSERT_GT(totemOrders, 0u) << "the record's totems act";
    trans::SFightRecord replay = s.record;
    replay.order_list = alone.order_list;
    s.mgr->record = true;
    s.mgr->recordEnter(replay, false);
    ASSERT_TRUE(s.mgr->fighting());
    int ticks = 0;
    while (s.mgr->fighting() && !s.mgr->checkEnd() && ticks++ < 200000) s.mgr->idle(1.0 / 60);
    ASSERT_TRUE(s.mgr->fighting());
    ASSERT_TRUE(s.mgr->checkEnd());
    const auto played = server::clientReport(*s.mgr->theFight);
    EXPECT_EQ(played.order_list, alone.order_list);
    EXPECT_EQ(played.fight_info_list, alone.fight_info_list);
    EXPECT_EQ(played.win_camp, alone.win_camp);
    s.play();
  }
}

TEST(FightSession, EntryRulesForRefusedBusyAndArenaFights) {
  Session s;
  // Fewer than two entries: refused, and the controller stays idle.
  trans::SFightRecord lone = s.record;
  lone.fight_info_list.resize(1);
  s.mgr->recordEnter(lone, true);
  EXPECT_FALSE(s.mgr->fighting());
  EXPECT_EQ(server::theFightList().find(lone.fight_id), nullptr);
  // A later fight enters; an entry while it runs is ignored.
  trans::SFightRecord arena = s.record;
  arena.fight_type = tc::kFightTypeSingleArenaPlayer;
  s.mgr->recordEnter(arena, false);
  ASSERT_TRUE(s.mgr->fighting());
  trans::SFightRecord other = s.record;
  other.fight_id = 99;
  s.mgr->recordEnter(other, true);
  EXPECT_EQ(s.mgr->fight_id, arena.fight_id);
  // Both camps fight automatically, the left first.
  const auto& orders = s.mgr->theFight->getOrderList();
  ASSERT_GE(orders.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(orders[i].guid, tc::kFightRoundAuto);
    EXPECT_EQ(orders[i].order_id, 1u) << "switched on, not off";
  }
  EXPECT_EQ(orders[0].order_level, tc::kFightLeft);
  EXPECT_EQ(orders[1].order_level, tc::kFightRight);
  for (const auto& side : s.mgr->theFight->userList) EXPECT_EQ(side->isAutoFight, 1u) << "camp " << side->camp;
  // The skip runs the rest of the fight in one tick; the next ends it.
  s.mgr->idle(1.0 / 60);
  s.mgr->autoFightFlag = true;
  s.mgr->idle(1.0 / 60);
  ASSERT_TRUE(s.mgr->fighting());
  ASSERT_NE(s.mgr->theFight, nullptr);
  EXPECT_TRUE(s.mgr->theFight->checkEnd());
  EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_END);
  EXPECT_TRUE(s.reports.empty());
  s.mgr->idle(1.0 / 60);
  EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);  // ended: its report waits for the check
  EXPECT_EQ(s.reports.size(), 1u);
}

TEST(FightSession, AnEntryRefusedAsBusyLeavesTheRunningReplayAlone) {
  Session s;
  const auto alone = s.plain(true);
  trans::SFightRecord replay = s.record;
  replay.order_list = alone.order_list;
  s.mgr->record = true;
  s.mgr->recordEnter(replay, false);
  ASSERT_TRUE(s.mgr->order_list);
  const auto orders = *s.mgr->order_list;
  ASSERT_FALSE(orders.empty());
  trans::SFightRecord live = s.record;
  live.fight_id = 99;
  s.mgr->fightEnter(live);
  s.mgr->firstShow();
  EXPECT_EQ(s.mgr->fight_id, replay.fight_id);
  ASSERT_TRUE(s.mgr->order_list);  // the replay still plays its recorded casts
  EXPECT_EQ(*s.mgr->order_list, orders);
  EXPECT_FALSE(s.mgr->collaborationist);
}

TEST(FightSession, ATrialFightEnds2000MsAfterItsLastStep) {
  Session s;
  s.record.fight_type = tc::kFightTypeTrialStrength;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  std::optional<double> queuedAt, endAt;
  while (s.mgr->fighting() && s.mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT) {
    s.mgr->idle(1.0 / 60);
    for (const auto& e : s.mgr->stateQueue) {
      if (e.state == f::FightDataMgr::FIGHT_END && !queuedAt) {
        queuedAt = s.mgr->runMs();
        endAt = e.endTime;
      }
    }
  }
  ASSERT_TRUE(queuedAt);
  EXPECT_GE(*endAt, *queuedAt + 2000);
  EXPECT_GE(s.mgr->runMs(), *endAt);
  EXPECT_EQ(s.reports.size(), 1u);
}

TEST(FightSession, TheEndOfAFinishedFightWaitsTwoSecondsInTrialsOnly) {
  using M = f::FightDataMgr;
  struct Case {
    std::uint32_t type;
    bool afterStep;
    std::optional<std::pair<double, double>> queued;  // the end entry's start and end
    int station;
  };
  const std::vector<Case> cases = {
      {tc::kFightTypeTrialStrength, true, std::pair{3500.0, 3900.0}, M::SLEEP},
      {tc::kFightTypeTrialIntelligence, false, std::pair{3000.0, 3000.0}, M::SLEEP},
      {tc::kFightTypeCommon, true, std::pair{1500.0, 1900.0}, M::SLEEP},
      {tc::kFightTypeCommon, false, std::nullopt, M::FIGHT_END},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.afterStep);
    Session s;
    s.record.fight_type = c.type;
    s.mgr->fightEnter(s.record);
    ASSERT_NE(s.mgr->theFight, nullptr);
    server::playFight(*s.mgr->theFight, false);
    ASSERT_TRUE(s.mgr->checkEnd());
    s.mgr->stateQueue.clear();
    s.mgr->station = M::SLEEP;
    std::optional<M::StateEntry> step;
    if (c.afterStep) step = M::StateEntry{1500, 1900, M::PARSE_ROUND_SKILL, nullptr, std::nullopt};
    s.mgr->check_fight_end(1000, step);
    if (c.queued) {
      ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
      EXPECT_EQ(s.mgr->stateQueue[0].state, M::FIGHT_END);
      EXPECT_EQ(s.mgr->stateQueue[0].time, c.queued->first);
      EXPECT_EQ(s.mgr->stateQueue[0].endTime, c.queued->second);
    } else {
      EXPECT_TRUE(s.mgr->stateQueue.empty());
    }
    EXPECT_EQ(s.mgr->station, c.station);
  }
}

TEST(FightSession, ALivePlayerFightPlaysTheServersStepsInOrderAndSynchronisesAfterEach) {
  Session s;
  std::vector<std::pair<std::int64_t, std::int64_t>> syns;
  s.root.get<core::Command>().bind("fight syn", [&syns](const core::Command::Args& a) {
    syns.emplace_back(a.at(0).intOr(-1), a.at(1).intOr(-1));
    return core::Value();
  });
  s.record.fight_type = tc::kFightTypeCommonPlayer;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  s.mgr->idle(1.0 / 60);
  // The server's side of the same fight, beside it, gives the steps.
  auto& host = server::theFightList().initFight(777, trans::SInteger{s.record.fight_randomseed});
  server::buildFight(host, s.record);
  const auto roundLogs = host.roundSkill();
  const trans::SFightSkillObject step = host.roundSkillSoldier();
  ASSERT_NE(step.order.guid, 0u);
  s.mgr->stateQueue.clear();
  s.mgr->station = f::FightDataMgr::SLEEP;

  game::ReplyTable call;
  f::registerFightReplies(call);
  auto deliver = [&call](const auto& m) {
    const trans::AnyMessage any(m);
    (*call.find(any.name()))(any);
  };
  auto ack = [&](std::uint32_t fightId, std::uint32_t seqno) {
    trans::PRPlayerFightAck m;
    m.fight_id = fightId;
    m.seqno = seqno;
    m.skill_obj = step;
    return m;
  };
  // Another fight's step and one out of order are dropped.
  deliver(ack(99, 1));
  deliver(ack(s.record.fight_id, 2));
  EXPECT_TRUE(s.mgr->stateQueue.empty());
  deliver(ack(s.record.fight_id, 1));
  ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
  EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::PRO_DOUBLE_ROUND_SOLDIER);
  EXPECT_EQ(s.mgr->stateQueue[0].time, std::ceil(s.mgr->runTime * 1000));
  ASSERT_TRUE(s.mgr->stateQueue[0].data);
  // Played, the step waits for its actor to reach the target, then synchronises once.
  std::optional<double> synAt;
  for (int i = 0; i < 2000 && syns.empty(); ++i) {
    s.mgr->idle(1.0 / 60);
    if (!syns.empty()) synAt = s.mgr->runMs();
  }
  ASSERT_EQ(syns.size(), 1u);
  EXPECT_EQ(syns[0], (std::pair<std::int64_t, std::int64_t>{s.record.fight_id, 1}));
  EXPECT_EQ(s.mgr->seqno, 1u);
  ASSERT_TRUE(s.mgr->vsPlayerRoundSoldier);
  EXPECT_GE(*synAt, s.mgr->vsPlayerRoundSoldier->targetTime);
  // The same step again is a duplicate.
  deliver(ack(s.record.fight_id, 1));
  EXPECT_TRUE(s.mgr->stateQueue.empty());

  // Round data: none for an empty log; the logs lie 100 ms apart after the first.
  trans::PRFightRoundData empty;
  empty.fight_id = s.record.fight_id;
  deliver(empty);
  EXPECT_TRUE(s.mgr->stateQueue.empty());
  trans::PRFightRoundData data;
  data.fight_id = s.record.fight_id;
  const auto logs = host.roundSkill();
  ASSERT_TRUE(logs);
  for (const auto& l : *logs) data.fightlog.push_back(l.toRecord());
  if (data.fightlog.empty() && roundLogs) {
    for (const auto& l : *roundLogs) data.fightlog.push_back(l.toRecord());
  }
  ASSERT_GE(data.fightlog.size(), 1u);
  data.fightlog.push_back(data.fightlog.back());
  const double t = std::ceil(s.mgr->runTime * 1000);
  deliver(data);
  ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
  EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::PRO_DOUBLE_ROUND_DATA);
  EXPECT_EQ(s.mgr->stateQueue[0].time, t);
  EXPECT_GE(s.mgr->stateQueue[0].endTime, t + 100);
  EXPECT_EQ(s.mgr->round, data.fightlog.back().round);
  // Logs that take no time of their own end 100 ms apart: three of them, 200 ms.
  s.mgr->stateQueue.clear();
  trans::PRFightRoundData instant;
  instant.fight_id = s.record.fight_id;
  for (std::uint32_t round : {7u, 8u, 9u}) {
    trans::SFightLog l;
    l.round = round;
    instant.fightlog.push_back(l);
  }
  const double t2 = std::ceil(s.mgr->runTime * 1000);
  deliver(instant);
  ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
  EXPECT_EQ(s.mgr->stateQueue[0].time, t2);
  EXPECT_EQ(s.mgr->stateQueue[0].endTime, t2 + 200);
  EXPECT_EQ(s.mgr->round, 9u);
  server::theFightList().delFight(777);
}

TEST(FightSession, ACopyFightDropsAndQuitsWithoutAReport) {
  Session s;
  auto& campaign = s.root.emplace<game::CopyData>();
  trans::SFight copy;
  copy.fight_id = s.record.fight_id;
  copy.fight_type = tc::kFightTypeCopy;
  copy.fight_info_list = s.record.fight_info_list;
  s.mgr->copyEnter(copy, s.record.fight_randomseed, {{tc::kCoinItem, 7, 2}, {tc::kCoinTeamXp, 0, 9}}, false);
  ASSERT_TRUE(s.mgr->fighting());
  EXPECT_TRUE(campaign.fightCopy);  // the result window shows the campaign's rewards
  EXPECT_EQ(campaign.fightCopyCoin.size(), 2u);
  EXPECT_EQ(s.mgr->coins.size(), 2u);
  EXPECT_TRUE(s.mgr->fight_power.value_or(false));  // no boss
  const int before = core::port<f::FightResultPort>().shown;
  s.play();
  EXPECT_TRUE(s.reports.empty());
  EXPECT_FALSE(s.mgr->fighting());
  EXPECT_EQ(core::port<f::FightResultPort>().shown, before + 1);
}

TEST(FightSession, PauseHoldsBothClocksAndTheHudSeesTheTotemClock) {
  Session s;
  s.mgr->fightEnter(s.record);
  s.mgr->idle(0.5);
  const double run = s.mgr->runTime, totem = s.mgr->totemTime;
  EXPECT_DOUBLE_EQ(run, 0.6);  // seconds x 1.2
  s.mgr->fightPause();
  s.mgr->idle(0.5);
  EXPECT_EQ(s.mgr->runTime, run);
  EXPECT_EQ(s.mgr->totemTime, totem);
  s.mgr->fightContinue();
  // A busy totem player holds the run clock only.
  s.mgr->totemIdle = [](double, std::uint32_t) { return true; };
  s.mgr->idle(0.5);
  EXPECT_EQ(s.mgr->runTime, run);
  EXPECT_DOUBLE_EQ(s.mgr->totemTime, 1.2);
  s.mgr->totemIdle = nullptr;
  s.mgr->releaseAll();
  EXPECT_FALSE(s.mgr->fighting());
  EXPECT_EQ(s.mgr->runTime, 0);
}

TEST(FightSession, TheHostsCheckShowsTheResultAndATamperedReportReleasesWithoutIt) {
  for (bool tamper : {false, true}) {
    SCOPED_TRACE(tamper);
    Session s;
    game::ReplyTable call;
    f::registerFightReplies(call);
    testing_support::StandInFightAnswers host(kData);
    host.issued[s.record.fight_id] = s.record;
    s.mgr->fightEnter(s.record);
    s.play();
    ASSERT_EQ(s.reports.size(), 1u);
    auto report = s.reports[0];
    if (tamper) report.fight_info_list[0].soldier_list[0].hp += 1;
    const auto answer = host.check(report);
    EXPECT_EQ(answer.check_result != 0, tamper);
    auto& result = core::port<f::FightResultPort>();
    const int before = result.shown;
    // Another fight's check is dropped.
    auto other = answer;
    other.fight_id += 1;
    (*call.find("PRCommonFightClientEnd"))(trans::AnyMessage(other));
    EXPECT_TRUE(s.mgr->fighting());
    // The trace of the whole fight is there for the upload, from its seed line on.
    const std::string trace = core::logMgr().get_cache_log("fight").value_or("");
    EXPECT_EQ(trace.rfind("initSeed" + std::to_string(s.record.fight_randomseed), 0), 0u) << trace.substr(0, 80);
    (*call.find("PRCommonFightClientEnd"))(trans::AnyMessage(answer));
    EXPECT_FALSE(s.mgr->fighting());
    EXPECT_EQ(result.shown, before + (tamper ? 0 : 1));
  }
}

// The session on the engine's frames: timers, the scene manager with "login", "main" and
// "fight" (whose close releases the fight, as the fight scene's does), and the scene
// changes, FightEnd and FightPowerShow noted with the frame they came in.
struct Staged : Session {
  Staged() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    if (!root.find<core::Config>()) root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::TimerMgr>(sched);
    director = &root.emplace<engine::Director>(&sched);
    root.emplace<manager::LoadMgr>();
    root.emplace<manager::SoundMgr>();
    root.emplace<manager::PopWayMgr>();
    root.emplace<manager::BackButton>();
    root.emplace<manager::PopMgr>();
    manager::ports::installDefaultPorts(root);
    scenes = &root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    for (const std::string name : {"login", "main", "fight"}) {
      auto scene = manager::GameScene::create();
      scene->onShow = [this, name](const core::Command::Args&) { note("show " + name); };
      scene->onClose = [this, name] {
        note("close " + name);
        if (name == "fight") mgr->releaseAll();
      };
      scenes->insertScene(name, scene);
    }
    scenes->enterScene("login");
    scenes->enterScene("main");
    for (const std::string e : {"FightEnd", "FightPowerShow"}) {
      handlers.push_back(core::EventMgr::handler([this, e](const core::Value&, const core::EventName&) {
        note(e + " on " + scenes->getSceneName().value_or("none"));
      }));
      root.get<core::EventMgr>().addListener(e, handlers.back());
    }
    seen.clear();
  }
  ~Staged() { mgr->releaseAll(); }
  void note(std::string what) { seen.emplace_back(frame, std::move(what)); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      director->tick(1.0 / 60);
    }
  }
  using Seen = std::vector<std::pair<int, std::string>>;

  engine::Director* director = nullptr;
  manager::SceneMgr* scenes = nullptr;
  int frame = 0;
  Seen seen;
  std::vector<core::EventMgr::Handler> handlers;
};

// A fight enters its scene; its release leaves the scene on the next frame, and FightEnd
// (with the power hint of a lost copy fight against a boss met for the first time) comes
// one frame later, over the scene that is back.
TEST(FightSession, TheReleaseLeavesTheSceneAFrameBeforeFightEndAndThePowerHint) {
  struct Case {
    const char* name;
    bool copy;
    std::optional<bool> power;  // the entry's choice (absent: a boss met for the first time)
    std::uint32_t winner;
    bool hint;
  };
  const Case cases[] = {
      {"lost copy fight, boss met first", true, std::nullopt, tc::kFightRight, true},
      {"lost copy fight, boss met before", true, true, tc::kFightRight, false},
      {"won copy fight", true, std::nullopt, tc::kFightLeft, false},
      {"lost common fight", false, std::nullopt, tc::kFightRight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Staged s;
    if (c.copy) {
      trans::SFight copy;
      copy.fight_id = s.record.fight_id;
      copy.fight_type = tc::kFightTypeCopy;
      copy.fight_info_list = s.record.fight_info_list;
      s.mgr->copyEnter(copy, s.record.fight_randomseed, {}, false);
      s.mgr->fight_power = c.power;
    } else {
      s.mgr->fightEnter(s.record);
    }
    ASSERT_TRUE(s.mgr->fighting());
    EXPECT_EQ(s.scenes->getSceneName(), "fight");
    EXPECT_EQ(s.mgr->theScene, s.scenes->getCurrentScene());
    s.frames(3);
    EXPECT_GT(s.mgr->runTime, 0);  // the fight's timer runs on the frames
    s.seen.clear();
    const int at = s.frame;
    s.mgr->fight_quit(0, c.winner, {});  // the default result window closes at once
    ASSERT_FALSE(s.mgr->fighting());
    EXPECT_EQ(s.scenes->getSceneName(), "fight");
    s.frames(4);
    Staged::Seen expected{{at + 1, "close fight"}, {at + 1, "show main"}, {at + 2, "FightEnd on main"}};
    if (c.hint) expected.emplace_back(at + 2, "FightPowerShow on main");
    EXPECT_EQ(s.seen, expected);
  }
}

// An entry while the fight waits for its end check is refused; one that comes after the
// release and before the scene is left keeps the scene, and the leave of the fight before
// it does not end it.
TEST(FightSession, AnEntryWhileAFightEndsIsRefusedOrKeepsItsScene) {
  Staged s;
  s.mgr->fightEnter(s.record);
  s.play();
  ASSERT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
  const auto queued = s.mgr->stateQueue.size();
  trans::SFightRecord next = s.record;
  next.fight_id = 99;
  s.mgr->fightEnter(next);
  EXPECT_EQ(s.mgr->fight_id, s.record.fight_id);
  EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
  EXPECT_EQ(s.mgr->stateQueue.size(), queued);
  EXPECT_EQ(s.reports.size(), 1u);

  s.seen.clear();
  const int at = s.frame;
  s.mgr->fight_quit(0, tc::kFightLeft, {});
  ASSERT_FALSE(s.mgr->fighting());
  s.mgr->fightEnter(next);  // the scene is still the fight's
  ASSERT_TRUE(s.mgr->fighting());
  s.frames(4);
  EXPECT_TRUE(s.mgr->fighting());
  EXPECT_EQ(s.mgr->fight_id, 99u);
  EXPECT_EQ(s.scenes->getSceneName(), "fight");
  EXPECT_EQ(s.mgr->theScene, s.scenes->getCurrentScene());
  EXPECT_GT(s.mgr->runTime, 0);
  EXPECT_EQ(s.seen, (Staged::Seen{{at + 2, "FightEnd on fight"}}));  // the first fight's end is told
  // Its own release leaves the scene as usual.
  s.seen.clear();
  s.mgr->releaseAll();
  s.frames(2);
  EXPECT_EQ(s.seen, (Staged::Seen{{at + 5, "close fight"}, {at + 5, "show main"}, {at + 6, "FightEnd on main"}}));
}

// The opening show ends without a report or result window; left midway (its scene closed)
// it is released once and the scene under it stays.
TEST(FightSession, TheOpeningShowEndsOrIsLeftWithoutAResult) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    Staged s;
    const int shown = core::port<f::FightResultPort>().shown;
    s.mgr->collaborationist = true;  // as the show's entry sets it
    s.mgr->fightEnter(s.record);
    ASSERT_TRUE(s.mgr->fighting());
    s.frames(5);
    s.seen.clear();
    const int at = s.frame;
    if (leave) {
      core::command().run("scene leave");
    } else {
      s.play();
    }
    EXPECT_FALSE(s.mgr->fighting());
    EXPECT_FALSE(s.mgr->collaborationist);
    EXPECT_TRUE(s.reports.empty());
    EXPECT_EQ(core::port<f::FightResultPort>().shown, shown);
    s.frames(3);
    const Staged::Seen expected =
        leave ? Staged::Seen{{at, "close fight"}, {at, "show main"}, {at + 2, "FightEnd on main"}}
              : Staged::Seen{{at + 1, "close fight"}, {at + 1, "show main"}, {at + 2, "FightEnd on main"}};
    EXPECT_EQ(s.seen, expected);
    EXPECT_EQ(s.scenes->queue(), (std::vector<std::string>{"login", "main"}));
  }
}

// A fight over before its first step (a side without fighters) ends on its first checks;
// a replay whose orders run out goes on with the simulation's own choices to its end.
TEST(FightSession, AFightWithoutStepsEndsAtOnceAndAReplayOutlivesItsOrders) {
  {
    Session s;
    trans::SFightRecord empty = s.record;
    for (auto& entry : empty.fight_info_list) {
      if (entry.camp != tc::kFightLeft) entry.soldier_list.clear();  // the waves too
    }
    s.mgr->fightEnter(empty);
    ASSERT_TRUE(s.mgr->fighting());
    EXPECT_LE(s.play(), 3);
    EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.reports[0].win_camp, tc::kFightLeft);
    EXPECT_EQ(s.mgr->round, 0u);  // no round was played
    for (const auto& line : s.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  }
  {
    Session s;
    const auto alone = s.plain(true);
    ASSERT_GT(alone.order_list.size(), 4u);
    trans::SFightRecord replay = s.record;
    replay.order_list.assign(alone.order_list.begin(), alone.order_list.begin() + 4);
    s.mgr->record = true;
    s.mgr->recordEnter(replay, false);
    ASSERT_TRUE(s.mgr->order_list);
    const int shown = core::port<f::FightResultPort>().shown;
    int ticks = 0;
    while (s.mgr->fighting() && !s.mgr->order_list->empty() && ticks++ < 100000) s.mgr->idle(1.0 / 60);
    ASSERT_TRUE(s.mgr->fighting());
    ASSERT_FALSE(s.mgr->checkEnd());
    s.play();
    EXPECT_FALSE(s.mgr->fighting());  // played out; a record quits at once
    EXPECT_EQ(core::port<f::FightResultPort>().shown, shown + 1);
    for (const auto& line : s.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  }
}

// A totem tapped once the simulation has ended drops the queued steps and ends the fight
// instead of casting.
TEST(FightSession, ATotemTappedAfterTheEndEndsTheFight) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_NE(s.mgr->theFight, nullptr);
  f::FightRole* totem = nullptr;
  for (const auto& r : f::fightRoleMgr()) {
    if (r->filled() && r->checkAttr(tc::kAttrTotem) && !r->isMirror()) totem = r.get();
  }
  for (f::FightRole* aside : f::fightRoleMgr().getAside()) {
    if (!totem && aside->filled() && !aside->isMirror()) totem = aside;
  }
  ASSERT_NE(totem, nullptr);
  server::playFight(*s.mgr->theFight, false);
  ASSERT_TRUE(s.mgr->checkEnd());
  s.mgr->stateQueue.push_back({5000, 5000, f::FightDataMgr::PARSE_ROUND_SKILL, nullptr, std::nullopt});
  s.mgr->station = f::FightDataMgr::SLEEP;
  const std::size_t orders = s.mgr->theFight->getOrderList().size();
  s.mgr->touchTotem(*totem);
  EXPECT_TRUE(s.mgr->stateQueue.empty());
  EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_END);
  EXPECT_EQ(s.mgr->theFight->getOrderList().size(), orders);  // nothing cast
}

// The end check waits on the session's ledger. Another request that lists its key and was
// sent first takes that key's refusal; the check's own refusal, or its own time-out,
// releases the fight as unchecked; its answer after that is a stray no fight waits for.
TEST(FightSession, TheEndCheckEndsByItsOwnRefusalOrTimeOutOnTheLedger) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "unanswered");
    Staged s;
    auto& ledger = s.root.emplace<game::WaitedRequests>();
    auto& wait = s.root.emplace<f::FightEndWait>(*s.mgr);
    game::ReplyTable call;
    f::registerFightReplies(call);
    int othersRefused = 0;
    game::WaitedRequests::Request other;
    other.feature = "other";
    other.refusals = {"kErrFightFailure"};
    other.timeout = 60;
    other.onRefused = [&](game::WaitedRequests::Id, const std::string&) { ++othersRefused; };
    const auto otherId = ledger.wait(std::move(other));
    s.mgr->fightEnter(s.record);
    s.play();
    ASSERT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
    ASSERT_TRUE(wait.waiting());
    const std::uint32_t id = s.record.fight_id;
    if (refused) {
      EXPECT_TRUE(ledger.refuse("kErrFightFailure"));
      EXPECT_EQ(othersRefused, 1) << "the older request's refusal";
      EXPECT_TRUE(s.mgr->fighting());
      EXPECT_TRUE(wait.waiting());
      EXPECT_TRUE(ledger.refuse("kErrFightFailure"));
    } else {
      s.frames(static_cast<int>((f::FightEndWait::kCheckWait - 0.5) * 60));
      EXPECT_TRUE(s.mgr->fighting()) << "released before its time-out";
      s.frames(60);
      EXPECT_TRUE(ledger.waiting(otherId)) << "the check's time-out is its own";
    }
    EXPECT_FALSE(wait.waiting());
    EXPECT_FALSE(s.mgr->fighting()) << "released as unchecked";
    auto& result = core::port<f::FightResultPort>();
    const int shown = result.shown;
    trans::PRCommonFightClientEnd late;
    late.fight_id = id;
    (*call.find("PRCommonFightClientEnd"))(trans::AnyMessage(late));
    EXPECT_EQ(result.shown, shown) << "a late answer shows no result";
    ledger.forget(otherId);
  }
}

}  // namespace
}  // namespace fight_test
