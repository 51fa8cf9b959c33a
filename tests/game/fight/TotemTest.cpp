// The totem player over the battle fixture's fight, its totems moved to stations of their
// own: casts play on the totem clock while the run clock stands still, tapped casts are
// accepted by the host's replay, cooldowns, refusals and energy, and the plan after a
// cast.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "FightFixture.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "server/battle/HostEnv.h"

namespace game::fight {
std::shared_ptr<FightHud>& currentHud();
}

namespace fight_test {
namespace {

const std::string kData = GC_FIXTURES "/fight/totem/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A HUD that hands out a darkening sheet.
class SheetHud final : public f::FightHud {
 public:
  engine::NodePtr getTotemBlackView() override { return sheet; }
  engine::NodePtr sheet = engine::Node::create();
};
class SheetHudMaker final : public f::FightHudMaker {
 public:
  std::shared_ptr<f::FightHud> create() override {
    last = std::make_shared<SheetHud>();
    return last;
  }
  std::shared_ptr<SheetHud> last;
};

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
    totems = &root.emplace<f::FightTotemMgr>();
    f::installTotemPlayer(*mgr, *totems);
    auto& tr = root.emplace<f::FightAnimationMgr>();
    data.playSummonAction = [&tr](f::FightRole& s, const f::Action& a, double t) {
      tr.parseAckRole(s, &a, f::getActionEffect(&a, 0), nullptr, t, nullptr);
    };
    views = &root.install<f::FightViews>(std::make_unique<FakeViews>());
    hud = &root.install<f::FightHudMaker>(std::make_unique<SheetHudMaker>());
    record = server::readHostFight(readFile(GC_FIXTURES "/fight/whole/fight_copy.json"))->fight;
    record.fight_type = tc::kFightTypeCommon;
    // The totems stand on stations of their own.
    const std::map<std::uint32_t, std::uint32_t> stations{{7, 2}, {8, 6}, {26, 2}};
    for (auto& side : record.fight_info_list) {
      for (auto& u : side.soldier_list) {
        if (auto it = stations.find(u.guid); it != stations.end()) {
          u.fight_index = it->second;
          u.totem.level = 2;
        }
      }
    }
    printed.clear();
  }
  f::FightRole& role(std::uint32_t guid) { return *f::fightRoleMgr().getRole(guid); }
  server::SFightSoldier* unit(std::uint32_t guid) { return mgr->theFight->findSoldier(guid); }

  std::vector<std::string> printed;
  core::Services root;
  f::FightDataMgr* mgr = nullptr;
  f::FightTotemMgr* totems = nullptr;
  FakeViews* views = nullptr;
  SheetHudMaker* hud = nullptr;
  trans::SFightRecord record;
  std::vector<trans::PQCommonFightClientEnd> reports;
};

// A cast log of a totem on one target.
trans::SFightLog castLog(std::uint32_t totem, std::uint32_t skill, std::uint32_t target, std::uint32_t damage) {
  trans::SFightLog log;
  log.round = 1;
  log.order.guid = totem;
  log.order.order_id = skill;
  log.order.order_level = 1;
  trans::SFightOrderTarget line;
  line.guid = target;
  line.fight_might = 1;
  line.fight_result = tc::kFightDicHP;
  line.fight_value = damage;
  log.orderTargetList.push_back(line);
  return log;
}

TEST(TotemPlayer, CastsPlayOnTheTotemClockAndTheHostAcceptsTheTappedOrders) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  for (std::uint32_t guid : {7u, 8u, 26u}) {
    const f::FightRole* z = f::fightRoleMgr().getRole(guid);
    ASSERT_TRUE(z && z->checkAttr(tc::kAttrTotem) && z->playerView) << guid;
  }
  int activeTicks = 0, taps = 0, lifted = 0;
  int ticks = 0;
  while (s.mgr->fighting() && s.mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT && ticks < 200000) {
    for (std::uint32_t guid : {7u, 8u}) {
      auto* u = s.unit(guid);
      if (!s.totems->busy() && u && u->checkTotemSkill() && !s.mgr->checkEnd()) {
        const std::size_t before = s.totems->totemAnimationList.size();
        s.mgr->touchTotem(s.role(guid));
        if (s.totems->totemAnimationList.size() > before) ++taps;
      }
    }
    const double run = s.mgr->runTime, totem = s.mgr->totemTime;
    s.mgr->idle(1.0 / 60);
    ++ticks;
    if (s.totems->flagTotem.value_or(false)) {
      ++activeTicks;
      // The run clock stands still; the totem clock goes on; the caster is lifted.
      EXPECT_EQ(s.mgr->runTime, run);
      EXPECT_GT(s.mgr->totemTime, totem);
      EXPECT_TRUE(s.mgr->totem_btn_right_lock);
      ASSERT_TRUE(s.hud->last);
      EXPECT_EQ(s.hud->last->sheet->getParent(), s.mgr->getLayerBlackground());
      for (const auto& rec : s.totems->totemAnimationList) {
        if (rec->startTime <= std::floor(s.mgr->totemTime * 1000) && rec->role->playerView->node()->getParent() ==
                                                                          s.mgr->getLayerBlackRole())
          ++lifted;
      }
    } else if (s.mgr->fighting() && s.mgr->initFinish && !s.mgr->pause) {
      EXPECT_GT(s.mgr->runTime, run);
    }
  }
  ASSERT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
  EXPECT_GT(taps, 0);
  EXPECT_GT(activeTicks, 0);
  EXPECT_GT(lifted, 0);
  // The totem clock ran ahead by the playbacks' length.
  EXPECT_GT(s.mgr->totemTime, s.mgr->runTime);
  // Every totem view is back on the role layer, the sheet is gone.
  for (std::uint32_t guid : {7u, 8u, 26u}) {
    EXPECT_EQ(s.role(guid).playerView->node()->getParent(), s.mgr->getLayerRole()) << guid;
  }
  EXPECT_EQ(s.hud->last->sheet->getParent(), nullptr);
  // The orders, tapped casts included, replay to the same end on the host.
  ASSERT_EQ(s.reports.size(), 1u);
  {
    core::Services host;
    server::SvrConfig(host, {kData, [](std::string_view) {}, false});
    server::HostFight file{s.record, s.reports[0]};
    EXPECT_EQ(server::replayFight(file).result.check_result, 0u);
  }
  // Exactly the fighters the simulation killed are shown dead.
  for (const auto& r : f::fightRoleMgr()) {
    if (!r->filled() || r->checkAttr(tc::kAttrTotem)) continue;
    const auto* u = s.unit(r->guid);
    if (!u) continue;
    EXPECT_EQ(r->dear(), u->hp == 0) << r->guid;
  }
  for (const auto& line : s.printed) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  s.mgr->releaseAll();
  EXPECT_FALSE(s.totems->busy());
  EXPECT_EQ(s.totems->dearTime, 0);
}

TEST(TotemPlayer, AKillDropsAtMostTwentyPiecesOfAnItemTheLastCarryingTheRest) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  auto& tr = f::fightAnimationMgr();
  f::FightRole* foe = nullptr;
  for (const auto& r : f::fightRoleMgr()) {
    if (r->filled() && !r->checkAttr(tc::kAttrTotem) && r->camp != tr.camp && s.unit(r->guid) &&
        f::getActionByFlag(r->body, "dead")) {
      foe = r.get();
      break;
    }
  }
  ASSERT_NE(foe, nullptr);
  foe->hp = 0;
  s.unit(foe->guid)->hp = 0;
  tr.monsterCount = 1;
  s.mgr->coins = f::FightDataMgr::dropList({trans::S3UInt32{tc::kCoinItem, 7, 23}}, false);
  s.views->items.clear();
  s.totems->parseDear(s.unit(foe->guid), *foe, 1000);
  ASSERT_EQ(s.views->items.size(), f::FightDataMgr::kMaxDropPieces);
  EXPECT_EQ(s.views->items.front(), (trans::S3UInt32{tc::kCoinItem, 7, 1}));
  EXPECT_EQ(s.views->items.back(), (trans::S3UInt32{tc::kCoinItem, 7, 4}));
  s.mgr->releaseAll();
}

TEST(TotemPlayer, CooldownRefusalAndOwnEnergy) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(s.mgr->fighting());
  auto& tr = f::fightAnimationMgr();
  auto& left = s.role(7);
  auto& right = s.role(26);
  // A left totem in cooldown is refused unless forced; nothing is queued or counted.
  left.totemCool = 1;
  const auto log = castLog(7, 1901, 21, 40);
  EXPECT_EQ(s.totems->parseTotem(100, left, std::vector<trans::SFightLog>{log}, false), 100);
  EXPECT_FALSE(s.totems->busy());
  EXPECT_EQ(left.lastSkillRound, 0u);
  // Forced (a replayed order) it plays: its end lies past its start, the energy bar
  // shows the own energy less the cost at the playback's start.
  tr.leftTotemValue = 600;
  const double end = s.totems->parseTotem(100, left, std::vector<trans::SFightLog>{log}, true);
  EXPECT_GT(end, 100);
  ASSERT_EQ(s.totems->totemAnimationList.size(), 1u);
  const auto& rec = *s.totems->totemAnimationList[0];
  EXPECT_EQ(rec.startTime, 100);
  EXPECT_EQ(rec.endTime, end);
  EXPECT_EQ(rec.list.count(21), 1u);
  EXPECT_EQ(tr.leftTotemValue, 300);
  ASSERT_EQ(left.totemValueAnimationList.size(), 1u);
  EXPECT_EQ(left.totemValueAnimationList[0]->value, 300u);
  EXPECT_EQ(left.totemValueAnimationList[0]->startTime, 100);
  EXPECT_EQ(left.lastSkillRound, 1u);
  // The target's number is drawn from the totem's own list, over the target.
  ASSERT_FALSE(left.hpAnimationList.empty());
  EXPECT_EQ(left.hpAnimationList.back()->role, &s.role(21));
  EXPECT_TRUE(s.role(21).hpAnimationList.empty());
  // An enemy totem is never refused for its cooldown.
  right.totemCool = 5;
  const auto enemy = castLog(26, 1903, 1, 40);
  EXPECT_GT(s.totems->parseTotem(100, right, std::vector<trans::SFightLog>{enemy}, false), 100);
  EXPECT_EQ(s.totems->totemAnimationList.size(), 2u);
  // A unit the simulation does not know plays nothing.
  left.guid = 999;
  EXPECT_EQ(s.totems->parseTotem(100, left, std::vector<trans::SFightLog>{log}, true), 100);
  left.guid = 7;
  EXPECT_EQ(s.totems->totemAnimationList.size(), 2u);
}

TEST(TotemPlayer, ANoTargetCastShowsItsTextForTwoSeconds) {
  Session s;
  s.mgr->fightEnter(s.record);
  auto& left = s.role(7);
  // An enemy-target skill whose only line lands on its own side.
  const auto log = castLog(7, 1901, 1, 40);
  s.totems->parseTotem(0, left, std::vector<trans::SFightLog>{log}, true);
  ASSERT_EQ(s.totems->othersAnimationList.size(), 1u);
  const double from = s.totems->othersAnimationList[0]->startTime;
  EXPECT_EQ(s.totems->othersAnimationList[0]->endTime, from + 2000);
  auto hud = f::currentHud();
  ASSERT_TRUE(hud);
  s.totems->idle(from + 1, 1);
  EXPECT_TRUE(hud->totemTextVisible[7]);
  s.totems->idle(from + 2001, 1);
  EXPECT_FALSE(hud->totemTextVisible[7]);
  EXPECT_TRUE(s.totems->othersAnimationList.empty());
}

// A live fight's round data: logs led by a totem's cast are that totem's cast on the
// totem clock and queue no step; other logs queue one step of the main timeline.
TEST(TotemPlayer, RoundDataLedByATotemsCastPlaysOnTheTotemClock) {
  struct Case {
    const char* what;
    std::uint32_t leader;  // the first log's order guid
    std::uint32_t skill;
    bool cast;
  };
  const Case cases[] = {
      {"the own totem", 7, 1901, true},
      {"the enemy totem", 26, 1903, true},
      {"the round's status pass", 0, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Session s;
    s.mgr->fightEnter(s.record);
    ASSERT_TRUE(s.mgr->fighting());
    f::fightAnimationMgr().leftTotemValue = 600;
    s.mgr->stateQueue.clear();
    trans::PRFightRoundData m;
    m.fight_id = s.record.fight_id;
    m.fightlog = {castLog(k.leader, k.skill, k.leader == 26 ? 1 : 21, 40)};
    m.fightlog.front().round = 2;
    m.fightlog.push_back(castLog(k.leader, k.skill, k.leader == 26 ? 1 : 21, 10));
    s.mgr->roundDataPro(m);
    if (k.cast) {
      EXPECT_TRUE(s.mgr->stateQueue.empty());
      ASSERT_EQ(s.totems->totemAnimationList.size(), 1u);
      EXPECT_EQ(s.totems->totemAnimationList[0]->role, &s.role(k.leader));
    } else {
      EXPECT_TRUE(s.totems->totemAnimationList.empty());
      ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
      EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::PRO_DOUBLE_ROUND_DATA);
    }
  }
}

struct CoolCase {
  std::uint32_t lastSkillRound, round, cool, canSkillRound;
};

TEST(TotemPlayer, CooldownRoundsInALiveFight) {
  Session s;
  s.mgr->fightEnter(s.record);
  auto& z = s.role(7);
  auto skill = std::make_shared<server::SkillRecord>(*z.skill);
  skill->start_round = 3;
  skill->cooldown = 2;
  z.skill = skill;
  s.mgr->fight_type = tc::kFightTypeCommonPlayer;
  for (const CoolCase c : {CoolCase{0, 1, 2, 3}, CoolCase{0, 3, 0, 3}, CoolCase{0, 5, 0, 3}, CoolCase{4, 4, 2, 6},
                           CoolCase{4, 5, 1, 6}, CoolCase{4, 6, 0, 6}, CoolCase{4, 9, 0, 6}}) {
    SCOPED_TRACE(testing::Message() << c.lastSkillRound << " " << c.round);
    z.lastSkillRound = c.lastSkillRound;
    EXPECT_EQ(f::FightTotemMgr::updateTotemCoolRound(z, c.round), c.cool);
    EXPECT_EQ(z.totemCool, c.cool);
    EXPECT_EQ(z.canSkillRound, c.canSkillRound);
  }
  // Outside a live fight the cooldown is 0 once the simulation lets the totem cast, and
  // counts the rounds as in a live fight while it does not.
  s.mgr->fight_type = tc::kFightTypeCommon;
  z.lastSkillRound = 4;
  auto* u = s.unit(7);
  ASSERT_NE(u->side(), nullptr);
  s.mgr->theFight->round = 10;  // long past the skill's start round
  u->side()->totem_value = 0;   // below the skill's energy cost
  ASSERT_FALSE(u->checkTotemSkill());
  EXPECT_EQ(f::FightTotemMgr::updateTotemCoolRound(z, 4), 2u);
  EXPECT_EQ(z.canSkillRound, 6u);
  u->side()->totem_value = 1000;
  ASSERT_TRUE(u->checkTotemSkill());
  EXPECT_EQ(f::FightTotemMgr::updateTotemCoolRound(z, 4), 0u);
  EXPECT_EQ(z.totemCool, 0u);
  // No skill row: no cooldown.
  z.skill = nullptr;
  EXPECT_EQ(f::FightTotemMgr::updateTotemCoolRound(z, 1), 0u);
}

// Plays until an actor walks towards its target (its turn queued first).
bool untilAWalk(Session& s) {
  for (int i = 0; i < 20000 && s.mgr->fighting(); ++i) {
    s.mgr->idle(1.0 / 60);
    if (!s.mgr->stateQueue.empty() && s.mgr->stateQueue.front().state == f::FightDataMgr::PARSE_ROUND_SKILL &&
        s.mgr->last_role_guid != 0 && s.mgr->round >= 2)
      return true;
  }
  return false;
}

TEST(TotemReplan, AfterACastThatChangedNobodyThePlanStays) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(untilAWalk(s));
  const auto queue = s.mgr->stateQueue;
  const std::uint32_t walker = s.mgr->last_role_guid;
  f::TotemAnimation rec;
  s.totems->parseDisillusionAnimation(rec);
  ASSERT_EQ(s.mgr->stateQueue.size(), queue.size());
  EXPECT_EQ(s.mgr->stateQueue.front().endTime, queue.front().endTime);
  EXPECT_EQ(s.mgr->last_role_guid, walker);
  // A replay is never re-planned, whoever the preview names.
  s.mgr->record = true;
  s.mgr->last_role_guid = 999;
  s.totems->parseDisillusionAnimation(rec);
  EXPECT_EQ(s.mgr->stateQueue.size(), queue.size());
}

TEST(TotemReplan, WhenAnotherUnitNowActsFirstItsWalkReplacesTheQueue) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(untilAWalk(s));
  const std::uint32_t walker = s.mgr->last_role_guid;
  auto& shown = s.role(walker);
  // The shown walk no longer matches the simulation: another guid was previewed last.
  std::uint32_t other = 0;
  for (f::FightRole* r : f::fightRoleMgr().getAllSoldier()) {
    if (r->guid != walker && !r->dear()) other = r->guid;
  }
  ASSERT_NE(other, 0u);
  s.mgr->last_role_guid = other;
  s.role(other).playerView->node()->setPosition(500, 500);
  const double now = s.mgr->runMs();
  const auto walk = shown.pathAnimationList;
  const auto effects = shown.effectAnimationList;
  f::TotemAnimation rec;
  s.totems->parseDisillusionAnimation(rec);
  // Every walk was cut at now - 1, the stray one goes home from now - 1, and the queue
  // holds the previewed actor's turn after its new approach.
  for (const auto& p : walk) EXPECT_EQ(p->endTime, now - 1);
  for (const auto& e : effects) EXPECT_EQ(e->endTime, now - 1);
  bool home = false;
  for (const auto& p : s.role(other).pathAnimationList) home |= p->startTime == now - 1 && p->endPT == s.role(other).station.pos();
  EXPECT_TRUE(home);
  EXPECT_EQ(s.mgr->last_role_guid, walker);
  ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
  EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::PARSE_ROUND_SKILL);
  ASSERT_TRUE(s.mgr->stateQueue[0].obj);
  EXPECT_EQ(s.mgr->stateQueue[0].obj->order_guid, walker);
  EXPECT_GE(s.mgr->stateQueue[0].endTime, now - 1);
}

TEST(TotemReplan, ACastThatEndsTheFightQueuesOnlyTheEndCheckAfterItsDeaths) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(untilAWalk(s));
  for (const auto& side : s.record.fight_info_list) {
    if (side.camp != tc::kFightRight) continue;
    for (const auto& u : side.soldier_list) {
      if (auto* unit = s.unit(u.guid)) unit->hp = 0;
    }
  }
  ASSERT_TRUE(s.mgr->checkEnd());
  const double now = s.mgr->runMs();
  for (double dear : {now + 700, now - 50}) {
    s.totems->dearTime = dear;
    for (int awakened : {0, 1}) {
      f::TotemAnimation rec;
      rec.disillusion = awakened;
      s.totems->parseDisillusionAnimation(rec);
      ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
      EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::CHECK_FIGHT_END);
      EXPECT_EQ(s.mgr->stateQueue[0].endTime, std::max(dear, now));
    }
  }
}

TEST(TotemReplan, AnAwakenedTurnIsShownAtOnceBetweenItsMarkers) {
  Session s;
  s.mgr->fightEnter(s.record);
  ASSERT_TRUE(untilAWalk(s));
  const std::uint32_t walker = s.mgr->last_role_guid;
  const double now = s.mgr->runMs();
  const std::size_t markers = s.mgr->othersAnimationList.size();
  f::TotemAnimation rec;
  rec.disillusion = 2;  // two awakened units: the walking one's queued turn goes
  rec.disillusionList = {{walker, 1}};
  s.totems->parseDisillusionAnimation(rec);
  // The walking actor was the next one: its walk was cut, it went home, its turn was
  // shown from now (the simulation ran it) and the next preview follows everything shown.
  EXPECT_EQ(s.role(walker).state, "parselog");
  EXPECT_GE(s.role(walker).lastTime, now);
  ASSERT_EQ(s.mgr->othersAnimationList.size(), markers + 2);
  const auto& open = *s.mgr->othersAnimationList[markers];
  const auto& close = *s.mgr->othersAnimationList[markers + 1];
  EXPECT_EQ(open.attr, 5);
  EXPECT_EQ(open.endTime, now);
  EXPECT_EQ(close.attr, 6);
  EXPECT_GT(close.endTime, now);
  ASSERT_EQ(s.mgr->stateQueue.size(), 1u);
  EXPECT_EQ(s.mgr->stateQueue[0].state, f::FightDataMgr::PARSE_ROUND_SOLDIER);
  double last = close.endTime;
  for (f::FightRole* r : f::fightRoleMgr().getAllSoldier()) last = std::max(last, r->lastTime);
  EXPECT_EQ(s.mgr->stateQueue[0].endTime, last + 1);
  // The fight goes on to its end from there.
  int ticks = 0;
  while (s.mgr->fighting() && s.mgr->station != f::FightDataMgr::FIGHT_WAIT_QUIT && ticks++ < 200000) s.mgr->idle(1.0 / 60);
  EXPECT_EQ(s.mgr->station, f::FightDataMgr::FIGHT_WAIT_QUIT);
}

}  // namespace
}  // namespace fight_test
