// The log translator's turn flow and the attacker's time line.
#include <gtest/gtest.h>

#include "core/EventMgr.h"
#include "core/RandomSource.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightFixture.h"
#include "game/fight/SecondSummons.h"
#include "game/fight/struct/FightConst.h"
#include "server/battle/FightTypes.h"

namespace fight_test {
namespace {

using FD = f::FightData;

// Puts the translator into the fixture's service root next to a random source whose draws a test
// can script. Tests call the translator directly and read the times from the lists it fills on
// roles and on the manager, so the expected values are plain sums of a start time and offsets.
class Translator : public FightFixture {
 protected:
  // Both services are owned by world.root; tr and random only borrow them and are valid as long as
  // the fixture's root is.
  Translator() {
    tr = &world.root.emplace<f::FightAnimationMgr>();
    random = &world.root.install<core::RandomSource>(std::make_unique<Scripted>());
  }
  // One target line with fight_value left at its default. The defaults describe an ordinary loss
  // of health; tests pass might 0 for a line that lands no visible hit and result 0 for a line
  // that changes no health.
  static trans::SFightOrderTarget line(std::uint32_t guid, std::uint16_t might = 1,
                                       std::uint16_t result = tc::kFightDicHP) {
    trans::SFightOrderTarget l;
    l.guid = guid;
    l.fight_might = might;
    l.fight_result = result;
    l.fight_type = tc::kFightCommon;
    return l;
  }
  // Only the round and the acting guid are set on the order. A test that needs the actor's skill
  // found must fill log.order itself, as the Turn tests do.
  static trans::SFightLog logOf(std::uint32_t actor, std::vector<trans::SFightOrderTarget> lines, std::uint32_t round = 1) {
    trans::SFightLog log;
    log.round = round;
    log.order.guid = actor;
    log.orderTargetList = std::move(lines);
    return log;
  }
  // Draws from a list, then 0.5.
  struct Scripted final : core::RandomSource {
    // Replacing v does not rewind i. A test that scripts draws a second time must set i back to 0,
    // or the new list is read from the middle or not at all.
    std::vector<double> v;
    std::size_t i = 0;
    // i moves only while scripted values remain, so it counts the scripted draws taken and stays
    // put once the 0.5 fallback is in use.
    double uniform() override { return i < v.size() ? v[i++] : 0.5; }
  };
  f::FightAnimationMgr* tr = nullptr;
  Scripted* random = nullptr;
};

// The filter returns a new log that keeps the order and just the matching lines. The source must
// keep its three lines, because the same log is filtered again for other kinds.
TEST_F(Translator, LogFilterKeepsTheKindsAskedForAndLeavesTheLog) {
  auto log = logOf(1, {line(2), line(3), line(4)});
  log.orderTargetList[1].fight_attr = static_cast<std::uint16_t>(tc::kFightAttrAntiAttack);
  // Two kinds are asked for and one line carries either of them, so a line needs to match one of
  // the kinds, not both.
  auto counters = f::FightAnimationMgr::getLogByAttr(log, {tc::kFightAttrAntiAttack, tc::kFightAttrCounter});
  ASSERT_EQ(counters.orderTargetList.size(), 1u);
  EXPECT_EQ(counters.orderTargetList[0].guid, 3u);
  EXPECT_EQ(counters.order.guid, 1u);
  EXPECT_TRUE(f::FightAnimationMgr::getLogByAttr(log, {tc::kFightAttrRevive}).orderTargetList.empty());
  EXPECT_EQ(log.orderTargetList.size(), 3u);
  EXPECT_EQ(f::FightAnimationMgr::getMightMax(log), 1);
}

// Walks back are chained one after another, not run side by side, and the returned time is the end
// of the last one. A caller can start the next turn there without a role still being on its way.
TEST_F(Translator, StrayRolesWalkBackBeforeTheNextTurn) {
  auto& a = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  auto& b = fill(side(1), unit(2, tc::kAttrSoldier, 11, 1));
  auto& next = fill(side(2), unit(3, tc::kAttrSoldier, 11, 0));
  // A role counts as stray by where its view stands, so each view is first put on its station.
  // Otherwise the first call would already lay walks and return more than 1000.
  for (auto* r : {&a, &b, &next}) {
    r->initView();
    r->playerView->node()->setPosition(r->station.pos());
  }
  trans::SFightSkillObject obj;
  obj.order.guid = 3;
  EXPECT_EQ(tr->fixOffsetAll(1000, obj), 1000);  // everyone home: unchanged
  // A walk that ends away from home, laid for this turn: the walk back follows it.
  auto away = FD::setPath(1200, a.station.pos(), {700, 300}, false, false);
  // The walk out starts at 1200 and takes 300 ms, so this role can turn back at 1500 at the
  // earliest.
  a.pathAnimationList.push_back(away);
  // A view left off its station without a path: walked back from the time reached so far.
  b.playerView->node()->setPosition(b.station.pos() + engine::Vec2{0, 80});
  // The coming actor is left alone.
  next.playerView->node()->setPosition({0, 0});
  // The sum runs 1200 + 300 for the walk out, + 300 for its way back = 1800, + 300 for the second
  // stray role = 2100.
  EXPECT_EQ(tr->fixOffsetAll(1000, obj), 2100);
  ASSERT_EQ(a.pathAnimationList.size(), 2u);
  EXPECT_EQ(a.pathAnimationList[1]->startTime, 1500);
  EXPECT_EQ(a.pathAnimationList[1]->endPT, a.station.pos());
  ASSERT_EQ(b.pathAnimationList.size(), 1u);
  EXPECT_EQ(b.pathAnimationList[0]->startTime, 1800);
  EXPECT_TRUE(next.pathAnimationList.empty());
}

// Waves are taken from fight_info_list by info_index, which counts entries from one: the first two
// are the starting sides, 3 is the wave here, and 4 means that none is left.
TEST_F(Translator, ReinforcementWavesArriveAtARoundsEnd) {
  server::CFightData fight;
  trans::SInteger seed;
  seed.value = 3;
  fight.initFight(seed);
  auto left = side(1);
  left.guid = 1;
  left.soldier_list = {unit(1, tc::kAttrSoldier, 11, 0)};
  auto right = side(2, tc::kAttrMonster);
  right.guid = 2;
  right.soldier_list = {unit(2, tc::kAttrMonster, 31, 4)};
  fight.addFightUser(left);
  fight.addFightUser(right);
  // A totem struck the wave before it came on: 20 is wounded, 21 dead. The wave's totem
  // shares the boss's station.
  auto wave = side(2, tc::kAttrMonster);
  wave.guid = 3;
  wave.soldier_list = {unit(22, tc::kAttrTotem, 1901, 4), unit(20, tc::kAttrMonster, 100, 4),
                       unit(21, tc::kAttrSoldier, 11, 1)};
  fight.addFightUser(wave);
  ASSERT_NE(fight.findSoldier(21), nullptr);
  // The wounds are set on the simulation's fighters. The roles filled later must come up with
  // these 300 and 0, which shows that a wave's health is read from the simulation at its arrival.
  fight.findSoldier(20)->hp = 300;
  fight.findSoldier(21)->hp = 0;
  mgr->theFight = &fight;
  // The manager's entries and the simulation must describe the same units, since a wave is picked
  // from this list and its health is looked up in the simulation by guid.
  mgr->fight_info_list = {left, right, wave};
  mgr->round = 1;
  tr->leftPlayerInfo = left;
  tr->camp = 1;
  auto& hero = fill(left, left.soldier_list[0]);
  fill(right, right.soldier_list[0]);

  trans::SFightSkillObject end;
  end.order.order_id = tc::kFightRoundEnd;
  // The arrival takes 1500 ms: 2000 gives 3500 here, and 5000 gives 6500 further down.
  auto timing = tr->parseRoundEnd(2000, end);
  EXPECT_EQ(timing.endTime, 3500);
  EXPECT_EQ(timing.pathTime, 3500);
  EXPECT_EQ(tr->info_index, 4u);
  // Right-hand stations lie nine places after the left-hand ones in the role list, so station 4 is
  // role 13 and station 1 is role 10.
  EXPECT_EQ((*roles)[13].guid, 20u);
  EXPECT_EQ((*roles)[13].body->style, "boss-01");
  EXPECT_EQ((*roles)[13].hp, 300);
  // A unit that died before its wave came on is still given its role, with health 0 and a death
  // action, so it appears as dead and cannot act as a living fighter.
  EXPECT_EQ((*roles)[10].guid, 21u);
  EXPECT_EQ((*roles)[10].hp, 0);
  EXPECT_TRUE((*roles)[10].dear());
  EXPECT_NE((*roles)[10].getLastAction("dead"), nullptr);
  // The totem has to be looked up by guid: it reports station number 13 like the boss, but index
  // 13 belongs to the boss, so the two must be different role objects.
  const f::FightRole* totem = roles->getRole(22);
  ASSERT_NE(totem, nullptr);
  EXPECT_TRUE(totem->checkAttr(tc::kAttrTotem));
  EXPECT_EQ(totem->station.number(), 13);
  EXPECT_NE(totem, &(*roles)[13]);
  ASSERT_EQ(hero.callChangeAnimationList.size(), 1u);
  EXPECT_EQ(hero.callChangeAnimationList[0]->attr, 2);
  // No wave left, or not a round's end: the timing ends where it began.
  EXPECT_EQ(tr->parseRoundEnd(4000, end).endTime, 4000);
  // Points back at the wave, so that the unchanged time below comes from the order not being a
  // round's end and not from the list being used up.
  tr->info_index = 3;
  trans::SFightSkillObject notEnd;
  EXPECT_EQ(tr->parseRoundEnd(4000, notEnd).endTime, 4000);
  // A round's start brings the wave only once the entries it follows have no fighter
  // left (their totem may still stand).
  trans::SFightSkillObject start;
  start.order.order_id = tc::kFightRoundInit;
  // Fighter 2 of the entry before the wave is still alive in the simulation, so neither the timing
  // nor the list of resources announces the wave.
  EXPECT_EQ(tr->parseRoundEnd(5000, start).endTime, 5000);
  EXPECT_TRUE(tr->parse_round_soldier_resource(start).empty());
  // With the last fighter gone the same order brings the wave. The resource list must name the
  // call effect by the same rule as the arrival, or the effect would be shown without having been
  // loaded.
  fight.findSoldier(2)->hp = 0;
  EXPECT_EQ(tr->parse_round_soldier_resource(start), std::vector<std::string>{std::string(f::fightconst::CALL_EFFECTID)});
  EXPECT_EQ(tr->parseRoundEnd(5000, start).endTime, 6500);
  EXPECT_EQ(tr->info_index, 4u);
  // The fight is a local of this test while the manager belongs to the fixture, which outlives it;
  // the pointer is cleared before the fight goes out of scope.
  mgr->theFight = nullptr;
}

// A summon names two monsters: the second only on the simulation's live line, which the
// view notes as it lays the log, so both come on the field at their stations.
TEST_F(Translator, ASummonBringsBothMonstersOnTheField) {
  server::CFightData fight;
  fight.initFight(trans::SInteger{});
  auto left = side(1);
  left.guid = 1;
  left.soldier_list = {unit(1, tc::kAttrSoldier, 11, 4)};
  auto right = side(2, tc::kAttrMonster);
  right.guid = 2;
  // Units 30 and 31 are known to the simulation from the start but get no role here. The call is
  // what puts them on stations 1 and 7, which are roles 10 and 16.
  right.soldier_list = {unit(2, tc::kAttrMonster, 31, 5), unit(30, tc::kAttrMonster, 31, 1),
                        unit(31, tc::kAttrMonster, 31, 7)};
  fight.addFightUser(left);
  fight.addFightUser(right);
  mgr->theFight = &fight;
  mgr->fight_info_list = {left, right};
  tr->camp = 1;
  fill(left, left.soldier_list[0]);
  f::FightRole& summoner = fill(right, right.soldier_list[0]);

  server::FightLog live;
  live.round = 3;
  live.order.guid = 2;
  server::LineRef call = server::LineRef::make();
  call->guid = 2;
  call->fight_attr = tc::kFightAttrCall;
  // fight_value names the first monster and fight_value2 the second.
  call->fight_value = 30;
  call->fight_value2 = 31;
  live.orderTargetList.push_back(call);
  // The laid line must come from layLog: createCallAnimation gets no other hint of the second
  // monster, so a line built by hand would not show that the note was taken.
  const trans::SFightLog laid = f::layLog(live);
  ASSERT_EQ(laid.orderTargetList.size(), 1u);
  f::fightData().createCallAnimation(1000, laid.orderTargetList[0], summoner, 2);
  EXPECT_EQ((*roles)[1 + 9].guid, 30u);
  EXPECT_EQ((*roles)[7 + 9].guid, 31u);
  // A monster that cannot be found or placed must not pass quietly, so the printed error channel
  // is checked as well as the roles.
  EXPECT_TRUE(world.printedOn("error").empty());
  mgr->theFight = nullptr;
}

// A hero with an attack action of one hit (shaft 0 100 200 300 350 550).
class Attack : public Translator {
 protected:
  // Which skill counts as the first is decided by its place in skill_list, so 9001 is the plain
  // attack in these tests and 9002 the one with a name to show. The role is filled from the unit,
  // so the list has to be complete before fill runs.
  Attack() {
    skillOne.id = 9001;
    skillOne.level = 1;
    skillTwo.id = 9002;
    skillTwo.level = 1;
    auto u = unit(1, tc::kAttrSoldier, 11, 4);
    u.skill_list = {{9001, 1}, {9002, 1}};
    hero = &fill(side(1), u);
    act = f::getActionByFlag(hero->body, "physical1");
    ae = f::getActionEffect(act, 0);
  }
  // The skill rows are plain members handed over by pointer; a test may change a field just before
  // a call without touching a table.
  server::SkillRecord skillOne, skillTwo;
  f::FightRole* hero = nullptr;
  const f::Action* act = nullptr;
  // act and ae point into the hero's loaded body. Tests that need other values change a copy,
  // because the body data may be shared by other roles.
  const f::ActionEffect* ae = nullptr;
};

// The shaft's offsets are added to the attack's start: the second, 100, gives effectTime 1100 and
// the fifth, 350, gives targetTime 1350. With no walk there is nothing to wait for, so pathTime
// falls on the hit itself.
TEST_F(Attack, FirstSkillShowsNoNameAndARangedActionNoPath) {
  auto t = tr->parseAckRole(*hero, act, ae, nullptr, 1000, &skillOne);
  EXPECT_EQ(t.startTime, 1000);
  EXPECT_EQ(t.ackTime, 1000);
  EXPECT_EQ(t.targetTime, 1350);
  EXPECT_EQ(t.pathTime, t.targetTime);
  EXPECT_EQ(t.effectTime, 1100);
  EXPECT_EQ(t.endTime, 1000 + 20 * 25);
  EXPECT_TRUE(hero->skillAnimationList.empty());
  EXPECT_TRUE(hero->pathAnimationList.empty());
  EXPECT_EQ(t.pathAnimation, nullptr);
  ASSERT_EQ(hero->actionAnimationList.size(), 1u);
  EXPECT_EQ(hero->actionAnimationList[0]->type, "physical1");
}

// The power effect fills the first 500 ms and pushes both the name and the attack back to 1500.
// startTime keeps the turn's original 1000, so code that needs the real beginning must not use
// ackTime.
TEST_F(Attack, SecondSkillShowsThePowerEffectThenItsName) {
  auto t = tr->parseAckRole(*hero, act, ae, nullptr, 1000, &skillTwo);
  ASSERT_EQ(hero->bodyEffectAnimationList.size(), 1u);
  EXPECT_EQ(hero->bodyEffectAnimationList[0]->startTime, 1000);
  EXPECT_EQ(hero->bodyEffectAnimationList[0]->endTime, 1500);
  ASSERT_EQ(hero->skillAnimationList.size(), 1u);
  EXPECT_EQ(hero->skillAnimationList[0]->startTime, 1500);
  EXPECT_EQ(hero->skillAnimationList[0]->attr, 1);
  EXPECT_EQ(t.ackTime, 1500);
  EXPECT_EQ(t.startTime, 1000);
}

// The attack starts 200 ms after the scaling does, and the scale is held until the attack's
// endTime; a fixed length would let the actor shrink in the middle of a longer action.
TEST_F(Attack, DisillusionScalesFromTheStartToTheAttacksEnd) {
  skillOne.disillusion = 1;
  auto t = tr->parseAckRole(*hero, act, ae, nullptr, 1000, &skillOne);
  ASSERT_EQ(hero->scaleAnimationList.size(), 1u);
  EXPECT_EQ(hero->scaleAnimationList[0]->scale, 1.8);
  EXPECT_EQ(hero->scaleAnimationList[0]->startTime, 1000);
  EXPECT_EQ(hero->scaleAnimationList[0]->endTime, t.endTime);
  EXPECT_EQ(t.ackTime, 1200);
}

// The way out is laid at once, but the way back is only handed over in the timing, since its start
// is unknown until the hits have been laid. compatibleSoldierSkill puts it on the role later.
TEST_F(Attack, WalkingAttackerGoesAndKeepsItsWayBack) {
  hero->fightSoldier->skill_list.resize(1);
  // The loaded action is constant and belongs to the body, so the walking attribute is set on a
  // copy.
  f::Action walk = *act;
  walk.attribute = 1;
  // The walk needs a role to go to: the log's line names guid 7, and this puts that unit on the
  // field.
  fill(side(2), unit(7, tc::kAttrSoldier, 11, 0));
  auto log = logOf(1, {line(7)});
  auto t = tr->parseAckRole(*hero, &walk, ae, &log, 1000, &skillOne);
  ASSERT_EQ(hero->pathAnimationList.size(), 1u);
  EXPECT_EQ(hero->pathAnimationList[0]->endTime, 1300);
  EXPECT_EQ(t.ackTime, 1300);
  ASSERT_NE(t.pathAnimation, nullptr);
  EXPECT_EQ(t.pathAnimation->endPT, hero->station.pos());
  // The way back is appended at the given time and its 300 ms are added: 5000 becomes 5300.
  EXPECT_EQ(f::FightAnimationMgr::compatibleSoldierSkill(5000, *hero, t), 5300);
  EXPECT_EQ(hero->pathAnimationList.back(), t.pathAnimation);
  // A timing that carries no way back lays nothing and returns the time unchanged, so the call can
  // be made after ranged attacks too.
  EXPECT_EQ(f::FightAnimationMgr::compatibleSoldierSkill(5000, *hero, f::FightAnimationMgr::newObject(0)), 5000);
}

// The delay grows with the number of different targets seen so far. The seen list is carried from
// line to line by the caller and must start empty for each log.
TEST_F(Attack, HitsAreDelayedOneAfterAnotherAndMightZeroHasNoHitEffect) {
  for (int i : {0, 1, 2}) fill(side(2), unit(10 + i, tc::kAttrSoldier, 11, i));
  skillOne.interval = 300;
  std::vector<std::uint32_t> seen;
  std::vector<double> delays;
  // Guid 1 is the actor itself: its line gets no delay and does not count as a target. If it did,
  // guid 10 would start at 300 instead of 0.
  for (std::uint32_t g : {1u, 10u, 11u, 12u}) delays.push_back(f::FightAnimationMgr::parseInterval(&skillOne, 1, g, seen, line(g)));
  EXPECT_EQ(delays, (std::vector<double>{0, 0, 300, 600}));
  EXPECT_EQ(f::FightAnimationMgr::parseInterval(&skillOne, 1, 10, seen, line(10, 1, 0)), 0);  // no change

  // Guid 12 has might 0. It still gets a projectile with its 600 ms delay, but nothing is shown
  // when that one arrives.
  auto log = logOf(1, {line(10), line(11), line(12, 0)});
  tr->parseEffect(*hero, act, ae, log, 1000, &skillOne);
  // One projectile each, 300 ms apart.
  ASSERT_EQ(hero->effectAnimationList.size(), 3u);
  EXPECT_EQ(hero->effectAnimationList[1]->startTime - hero->effectAnimationList[0]->startTime, 300);
  EXPECT_EQ(hero->effectAnimationList[2]->startTime - hero->effectAnimationList[0]->startTime, 600);
  // Hit effects at the projectiles' arrival, none for might 0; one fire sound.
  ASSERT_EQ((*roles)[9].effectAnimationList.size(), 2u);  // the hit and its bound effect
  EXPECT_EQ((*roles)[9].effectAnimationList[0]->startTime, hero->effectAnimationList[0]->endTime);
  EXPECT_EQ((*roles)[11].effectAnimationList.size(), 0u);
  EXPECT_EQ(hero->soundAnimationList.size(), 1u);
}

// For a skill on the whole side the effects go on the attacker's lists, one each however many
// targets are hit. The target's own effect list stays empty, or the hit would be drawn twice.
TEST_F(Attack, WholeSideSkillsLayOneEffectAtTheCentre) {
  fill(side(2), unit(10, tc::kAttrSoldier, 12, 4));
  // The names are changed on a copy of the effect; the shaft stays that of the hero's own action.
  f::ActionEffect area = *ae;
  area.fireEffect = "tx-area%fly";
  area.targetEffect = "tx-area%hit";
  // These three fields together make the skill one on a whole side; the log alone, with its single
  // line, would not tell it from an attack on one target.
  skillOne.target_range_count = 6;
  skillOne.target_range_cond = 2;
  skillOne.target_type = 1;
  auto log = logOf(1, {line(10)});
  tr->parseEffect(*hero, act, &area, log, 1000, &skillOne);
  ASSERT_EQ(hero->effectAnimationList.size(), 1u);
  // Start 1000 plus the shaft's third offset, 200. The hit below uses the fourth, 300, and so
  // starts at 1300, before the fire effect ends at 1430.
  EXPECT_EQ(hero->effectAnimationList[0]->startTime, 1200);
  EXPECT_EQ(hero->effectAnimationList[0]->endTime, 1430);
  ASSERT_EQ(hero->colonyAnimationList.size(), 1u);
  const auto& hit = *hero->colonyAnimationList[0];
  EXPECT_EQ(hit.startTime, 1300);
  EXPECT_TRUE(hit.mirror);
  EXPECT_EQ(hit.coord, (*roles)[13].station.pos());
  EXPECT_EQ(hit.proxyBody->style, "fs-01");
  EXPECT_TRUE((*roles)[13].effectAnimationList.empty());
}

// The first draw decides whether a line is spoken and the second picks it from the list. The round
// of the last spoken line is kept on the translator, so the order of the calls in this test
// matters.
TEST_F(Attack, HeroVoiceLinesComeByChanceAndRestThreeRounds) {
  auto row = std::make_shared<server::SoldierRecord>();
  row->sounds = {"a", "b"};
  hero->soldier = row;
  // Rewinds i together with the list, so that i afterwards tells how many of these draws were
  // used.
  auto draws = [&](std::vector<double> v) {
    random->v = std::move(v);
    random->i = 0;
  };
  auto said = [&] { return mgr->sceneSoundAnimationList.size(); };
  // Aims at the middle of a slot so that rounding cannot tip it into the next: for 10 it gives
  // 10.5 / 101, about 0.104, which scaled by 101 and cut down is 10 again.
  auto at = [](int r) { return (r + 0.5) / 101; };  // the fraction that draws r of 0..100
  tr->rightPlayerInfo = side(2, tc::kAttrPlayer);
  auto round = [&](std::uint32_t n) { return logOf(1, {}, n); };
  auto log1 = round(1);
  // 10 is still low enough against a player, and 0.9 of a list of two picks index 1, the line "b".
  draws({at(10), 0.9});
  tr->setAckEffect(*hero, act, ae, 100, &skillOne, &log1);
  ASSERT_EQ(said(), 1u);
  EXPECT_EQ(mgr->sceneSoundAnimationList[0]->sound, "b");
  EXPECT_EQ(tr->leftSceneSoundRound, 1u);
  // Within three rounds of the last line: no draw at all.
  auto log4 = round(4);
  draws({at(0)});
  tr->setAckEffect(*hero, act, ae, 100, &skillOne, &log4);
  EXPECT_EQ(random->i, 0u);
  EXPECT_EQ(said(), 1u);
  // 11 is too much against a player, enough against monsters.
  auto log5 = round(5);
  draws({at(11)});
  // A failed draw does not begin a new rest: the same round 5 log is used again below and does
  // lead to a spoken line.
  tr->setAckEffect(*hero, act, ae, 100, &skillOne, &log5);
  EXPECT_EQ(said(), 1u);
  tr->rightPlayerInfo = side(2, tc::kAttrMonster);
  draws({at(20), 0.1});
  tr->setAckEffect(*hero, act, ae, 100, &skillOne, &log5);
  EXPECT_EQ(said(), 2u);
  EXPECT_EQ(mgr->sceneSoundAnimationList[1]->sound, "a");
  // The attack effect's own sound at its start.
  ASSERT_FALSE(hero->soundAnimationList.empty());
  EXPECT_EQ(hero->soundAnimationList[0]->sound, "zs_ack");
}

}  // namespace
}  // namespace fight_test

namespace fight_test {
namespace {

// Starts the set-up from two side entries. Each test gets fresh ones, because gtest builds a new
// fixture per test, and fills in the soldiers it needs before calling initPlayerInfo.
class SetUp : public Translator {
 protected:
  trans::SFightPlayerInfo own = side(1), enemy = side(2, tc::kAttrMonster);
};

TEST_F(SetUp, FewerThanTwoEntriesSetUpNothing) {
  // A value other than the expected one, to show that the wave index is put back to 3 even when
  // the set-up is refused.
  tr->info_index = 9;
  EXPECT_FALSE(tr->initPlayerInfo({own}));
  EXPECT_EQ(tr->info_index, 3u);
  EXPECT_FALSE(tr->leftPlayerInfo);
  EXPECT_TRUE(mgr->stateQueue.empty());
  EXPECT_EQ(world.printedOn("FightDataMgr").size(), 0u);  // the channel is closed: nothing printed
}

TEST_F(SetUp, SidesRolesBossAndTheFirstState) {
  auto totem = unit(3, tc::kAttrTotem, 1901, 3);
  totem.totem.level = 2;
  totem.totem_glyph_list.resize(1);
  // The first hero carries 700 of at most 900 health. leftHpMax below is 700, so it takes the
  // largest current health on the left, not the largest maximum.
  own.soldier_list = {unit(1, tc::kAttrSoldier, 11, 0, 700, 900), unit(2, tc::kAttrSoldier, 12, 1, 650), totem};
  enemy.soldier_list = {unit(11, tc::kAttrMonster, 31, 0), unit(12, tc::kAttrMonster, 100, 4),
                        unit(13, tc::kAttrMonster, 31, 5)};
  auto wave = side(2, tc::kAttrMonster);
  wave.soldier_list = {unit(21, tc::kAttrMonster, 31, 1)};
  // A watched fight (neither entry is the own player's): the camp decides the sides.
  ASSERT_TRUE(tr->initPlayerInfo({enemy, own, wave}));
  // The entries come with the right side first, so camp 1 can only have been found from the
  // entries' camps and not from their order.
  EXPECT_EQ(tr->camp, 1u);
  EXPECT_EQ(tr->leftPlayerInfo->camp, 1u);
  // rightPlayerInfo ends up as the later wave although the stations are filled from the first
  // right entry; code that wants the monsters on the field must go through the roles.
  EXPECT_EQ(tr->rightPlayerInfo->soldier_list.size(), 1u);  // the last entry of the right camp
  EXPECT_EQ((*roles)[0].guid, 1u);
  EXPECT_EQ((*roles)[13].guid, 12u);
  EXPECT_EQ(tr->leftTotemCount, 1);
  EXPECT_EQ(mgr->leftHpMax, 700);
  // Three monsters of the first entry and one of the wave. The count reaches 0 only with the last
  // wave's last kill, which is when the rest of the reward is dropped.
  EXPECT_EQ(tr->monsterCount, 4);  // waves included
  EXPECT_EQ(tr->boss.role, &(*roles)[13]);
  EXPECT_EQ((*roles)[14].guid, 13u);
  // The totem's tip records.
  ASSERT_TRUE((*roles)[3].totem_glyph);
  EXPECT_EQ((*roles)[3].totem_glyph->guid, 3u);
  EXPECT_EQ((*roles)[3].totem_glyph->id, 1901u);
  EXPECT_EQ((*roles)[3].totem_glyph_list[0].totem_guid, 3u);
  // The own energy on the first hero; no bonuses: the first state at 0.
  ASSERT_EQ((*roles)[0].totemValueAnimationList.size(), 1u);
  ASSERT_EQ(mgr->stateQueue.size(), 1u);
  EXPECT_EQ(mgr->stateQueue[0].time, 0);
  EXPECT_EQ(mgr->stateQueue[0].state, f::FightDataMgr::CHECK_FIGHT_END);
}

// A totem on a hero's station, listed after or before the hero: the hero keeps the role,
// or its hits and its death are never laid, and the totem stands aside on a role of its
// own, which the next fight reuses.
TEST_F(SetUp, AHeroKeepsItsStationFromATotemStandingOnIt) {
  // Both passes use the same translator and roles. The second therefore also shows that set-up
  // clears the first, and that the role set aside is taken again: getAside still holds one.
  for (const bool totemFirst : {false, true}) {
    SCOPED_TRACE(totemFirst);
    const auto hero = unit(1, tc::kAttrSoldier, 11, 3), totem = unit(7, tc::kAttrTotem, 1901, 3);
    own.soldier_list = totemFirst ? std::vector{totem, hero} : std::vector{hero, totem};
    enemy.soldier_list = {unit(11, tc::kAttrMonster, 31, 0)};
    ASSERT_TRUE(tr->initPlayerInfo({own, enemy}));
    EXPECT_EQ((*roles)[3].guid, 1u);
    EXPECT_FALSE((*roles)[3].checkAttr(tc::kAttrTotem));
    // Looking up by guid and by station must agree for the hero, since hits find their target by
    // guid while the field is walked by station.
    EXPECT_EQ(roles->getRole(1), &(*roles)[3]);
    f::FightRole* z = roles->getRole(7);
    ASSERT_NE(z, nullptr);
    EXPECT_NE(z, &(*roles)[3]);
    EXPECT_TRUE(z->checkAttr(tc::kAttrTotem));
    EXPECT_EQ(z->station.number(), 3);
    EXPECT_FALSE(z->isMirror());
    // The totem keeps the station's number and height and is moved only sideways, by kAsideOffset
    // to the left on the left side.
    EXPECT_EQ(z->station.x(), (*roles)[3].station.x() - f::FightRoleMgr::kAsideOffset);
    EXPECT_EQ(z->station.y(), (*roles)[3].station.y());
    EXPECT_EQ(z->totem_glyph->guid, 7u);
    EXPECT_EQ(tr->leftTotemCount, 1);
    // A search by attribute must find the totem although it is not at an index of its own, while
    // getByIndex for the same station must go on returning the hero.
    EXPECT_EQ(roles->getSoldierList(std::nullopt, tc::kAttrTotem), std::vector<f::FightRole*>{z});
    EXPECT_EQ(roles->getByIndex(false, 3), &(*roles)[3]);
    EXPECT_EQ(roles->getAside().size(), 1u);
  }
}

TEST_F(SetUp, StartBonusesDelayTheFirstState) {
  auto hero = unit(1, tc::kAttrSoldier, 11, 0);
  // Entries of the same kind are added up before they are shown: 100 + 20 makes one text of 120,
  // so three entries give two texts.
  hero.glyph_list = {{1, 100}, {2, 50}, {1, 20}};
  own.soldier_list = {hero, unit(2, tc::kAttrSoldier, 12, 1)};
  enemy.soldier_list = {unit(11, tc::kAttrMonster, 31, 0)};
  mgr->load_fight_log = true;
  ASSERT_TRUE(tr->initPlayerInfo({own, enemy}));
  const auto& texts = (*roles)[0].skillAnimationList;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->startTime, 300);
  EXPECT_EQ(texts[1]->startTime, 600);
  EXPECT_EQ(texts[0]->s2->second, 120);
  EXPECT_TRUE((*roles)[1].skillAnimationList.empty());
  ASSERT_EQ(mgr->stateQueue.size(), 1u);
  // The texts start 300 ms apart, and the first state waits 1000 ms after the last of them starts:
  // 600 + 1000 = 1600.
  EXPECT_EQ(mgr->stateQueue[0].time, 1600);
  EXPECT_EQ(mgr->stateQueue[0].state, f::FightDataMgr::SLEEP);
}

TEST_F(SetUp, CarriedFormationBonusesShowTheTotemsPassive) {
  auto totem = unit(3, tc::kAttrTotem, 1901, 3);
  totem.totem.level = 2;
  auto hero = unit(1, tc::kAttrSoldier, 11, 0);
  hero.odd_list.resize(1);
  hero.odd_list[0].id = 502;
  hero.odd_list[0].level = 1;
  own.soldier_list = {totem, hero};
  enemy.soldier_list = {unit(11, tc::kAttrMonster, 31, 0)};
  // totemTime is in seconds while laid times are in milliseconds. Moving just this clock away from
  // 0 makes a time laid on the wrong clock show up by 2500 ms.
  mgr->totemTime = 2.5;
  ASSERT_TRUE(tr->initPlayerInfo({own, enemy}));
  f::FightRole& z = (*roles)[3];
  ASSERT_EQ(z.actionAnimationList.size(), 1u);
  EXPECT_EQ(z.actionAnimationList[0]->type, "faguang");
  EXPECT_EQ(z.actionAnimationList[0]->startTime, 2500);  // on the totem clock
  ASSERT_EQ(z.effectAnimationList.size(), 1u);          // the projectile to the hero
  EXPECT_EQ(z.effectAnimationList[0]->startTime, 2700);
  // The hit effect (and its bound effect) at the hurt start on the run clock.
  f::FightRole& h = (*roles)[0];
  ASSERT_EQ(h.effectAnimationList.size(), 2u);
  // The hero is drawn on the run clock, so its hit starts at 350 and not at 2850, though the
  // projectile meant for it is timed on the totem's clock.
  EXPECT_EQ(h.effectAnimationList[0]->startTime, 350);
  // The formation bonus row adds nothing to the start texts (its effect cell is empty).
  EXPECT_TRUE(h.skillAnimationList.empty());
}

}  // namespace
}  // namespace fight_test

namespace fight_test {
namespace {

// Hits on a target from a hero whose action has one hit (shaft 0 100 200 300 350 550).
class Hits : public Translator {
 protected:
  // The simulation and the roles are built from the same two entries, so a guid means the same
  // unit in both. They then change apart: hits laid by the translator lower a role's health and
  // leave the simulation's fighter as it was.
  Hits() {
    fight.initFight(trans::SInteger{});
    auto l = side(1);
    l.guid = 1;
    l.soldier_list = {unit(1, tc::kAttrSoldier, 11, 4)};
    auto r = side(2, tc::kAttrMonster);
    r.guid = 2;
    r.soldier_list = {unit(2, tc::kAttrMonster, 31, 4, 500, 800)};
    fight.addFightUser(l);
    fight.addFightUser(r);
    mgr->theFight = &fight;
    tr->camp = 1;
    attacker = &fill(l, l.soldier_list[0]);
    target = &fill(r, r.soldier_list[0]);
    // Hurt and death reactions are laid only as actions of the body, so the monster is given one
    // that has both.
    target->body = files->getBody("zs-01");  // with "bruise" and "dead"
    ae = f::getActionEffect(f::getActionByFlag(attacker->body, "physical1"), 0);
  }
  // fight is a member of this class and is destroyed before the base fixture, so the manager must
  // let go of it first.
  ~Hits() override { mgr->theFight = nullptr; }
  // The line is aimed at guid 2, the monster; a test that strikes somebody else has to change the
  // guid.
  trans::SFightOrderTarget hit(std::uint32_t value, std::uint16_t type = tc::kFightCommon,
                               std::uint16_t result = tc::kFightDicHP) {
    auto l = line(2, 1, result);
    l.fight_type = type;
    l.fight_value = value;
    return l;
  }
  server::CFightData fight;
  f::FightRole* attacker = nullptr;
  f::FightRole* target = nullptr;
  const f::ActionEffect* ae = nullptr;
};

// All three hits strike at 1000 + 350. Each number waits 100 ms after the one before so that they
// stay readable, but the hurt action is not moved with them. Health goes from 500 to 470.
TEST_F(Hits, NumbersStackAndAlternateAndTheHurtReactionPlays) {
  for (int i = 0; i < 3; ++i) tr->parseTargetRole(*attacker, ae, *target, hit(10), 1000, 1, nullptr);
  ASSERT_EQ(target->hpAnimationList.size(), 3u);
  std::vector<double> starts;
  std::vector<bool> offsets;
  for (const auto& n : target->hpAnimationList) {
    starts.push_back(n->startTime);
    offsets.push_back(n->offset);
  }
  EXPECT_EQ(starts, (std::vector<double>{1350, 1450, 1550}));
  EXPECT_EQ(offsets, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(target->hp, 470);
  EXPECT_EQ(target->rageAnimationList.size(), 3u);
  EXPECT_EQ(target->getLastAction("bruise")->startTime, 1350);
  EXPECT_FALSE(target->dear());
}

// 500 + 5000 is cut to the maximum of 800. The timing ends at the hit, 350, so the turn does not
// wait for the 500 ms tint to fade.
TEST_F(Hits, HealsTintWhiteAndStopAtTheMaximum) {
  auto t = tr->parseTargetRole(*attacker, ae, *target, hit(5000, tc::kFightCommon, tc::kFightAddHP), 0, 1, nullptr);
  EXPECT_EQ(target->hp, 800);
  ASSERT_EQ(target->filtersAnimationList.size(), 1u);
  EXPECT_EQ(target->filtersAnimationList[0]->attr, "white");
  EXPECT_EQ(target->filtersAnimationList[0]->endTime - target->filtersAnimationList[0]->startTime, 500);
  EXPECT_EQ(target->getLastAction("bruise"), nullptr);  // a heal is no hurt
  EXPECT_EQ(t.endTime, 350);
}

TEST_F(Hits, DodgesLeanOutForTheHitsAndComeBackIn50ms) {
  // The shaft describes three hits, with hurts at 350 to 550, 600 to 800 and 850 to 1050. The
  // target leans out from the first start, 1350, to the last end, 2050, instead of stepping back
  // between the hits.
  const f::ActionEffect three = actionEffect(0, {0, 100, 200, 300, 350, 550, 450, 550, 600, 800, 700, 800, 850, 1050});
  auto t = tr->parseTargetRole(*attacker, &three, *target, hit(0, tc::kFightDodge), 1000, 3, nullptr);
  ASSERT_EQ(target->pathAnimationList.size(), 2u);
  EXPECT_EQ(target->pathAnimationList[0]->startTime, 1350);
  EXPECT_EQ(target->pathAnimationList[0]->endTime, 2050);
  EXPECT_EQ(target->pathAnimationList[1]->startTime, 2050);
  EXPECT_EQ(t.endTime, 2100);
  EXPECT_EQ(target->hpAnimationList.size(), 4u);  // the line's own number and one per hit
}

TEST_F(Hits, CritsShakeAndRedScreenByTheShareOfTheLargestLeftHp) {
  // The red screen compares the damage with this value and not with the target's own 400: 60 of
  // 1000 is enough and 59 is not.
  mgr->leftHpMax = 1000;
  server::SkillRecord skill;
  skill.flash = "1%3";
  // A crit on a left hero (the right monster strikes it).
  std::swap(attacker, target);
  // After the swap the hero is the target and needs the body with the reactions; the screen
  // effects are still looked for on the striker's lists.
  target->body = files->getBody("zs-01");
  struct Case {
    std::uint32_t value;
    bool red;
  };
  for (Case c : {Case{60, true}, Case{59, false}}) {
    // Cleared so that each case counts just its own red screen. The shake and white lists are left
    // to grow, which is why they hold two entries after the loop.
    attacker->powerRedAnimationList.clear();
    auto l = hit(c.value, tc::kFightCrit);
    // hit() aims at guid 2, which is now the striker.
    l.guid = 1;
    target->hp = 400;
    tr->parseTargetRole(*attacker, ae, *target, l, 0, 1, &skill);
    EXPECT_EQ(attacker->powerRedAnimationList.size(), c.red ? 1u : 0u) << c.value;
  }
  EXPECT_EQ(attacker->diskplayAnimationList.size(), 2u);  // one per crit
  ASSERT_EQ(attacker->whiteAnimationList.size(), 2u);
  EXPECT_EQ(attacker->whiteAnimationList[0]->endTime - attacker->whiteAnimationList[0]->startTime, 80);
}

// The shown health may reach 0 before the fight has really lost the unit, so a death is laid only
// when the simulation's fighter is at 0 too. Otherwise a role could fall and then act again.
TEST_F(Hits, DeathsNeedTheSimulationsDeathToo) {
  target->hp = 5;
  tr->parseTargetRole(*attacker, ae, *target, hit(5), 0, 1, nullptr);
  EXPECT_EQ(target->hp, 0);
  EXPECT_FALSE(target->dear());  // the simulation's fighter still lives
  fight.findSoldier(2)->hp = 0;
  tr->monsterCount = 1;
  // Two units of an item and one sum of money make three pieces. Each lays an arc and a bounce,
  // hence six animations, arcs at even places and bounces at odd ones.
  mgr->coins = f::FightDataMgr::dropList({trans::S3UInt32{tc::kCoinItem, 7, 2}, trans::S3UInt32{1, 0, 50}}, false);
  const double end = tr->parseDear(fight.findSoldier(2), *target, 1000);
  EXPECT_TRUE(target->dear());
  // The death waits 50 ms past the earlier hurt reaction (its bruise ends at 550).
  EXPECT_EQ(target->dearActionStartTime, 1050);
  // The death action starts at 1050 and takes 400 ms; the returned time is where whatever follows
  // the death may begin.
  EXPECT_EQ(end, 1450);
  // The last monster drops everything: the item in single units, then the money.
  EXPECT_TRUE(mgr->coins.empty());
  ASSERT_EQ(mgr->rewardItemAnimationList1.size(), 6u);
  EXPECT_EQ(mgr->rewardItemAnimationList1[0]->startTime, 1050);
  EXPECT_EQ(mgr->rewardItemAnimationList1[2]->startTime, 1150);
  EXPECT_EQ(mgr->rewardItemAnimationList1[1]->startTime, 1550);  // the bounce 100 ms after the arc
  EXPECT_EQ(tr->monsterCount, 0);
  // Dead once: a second death lays nothing.
  EXPECT_EQ(tr->parseDear(fight.findSoldier(2), *target, 3000), 3000);
}

// The drop list cuts the reward into twenty pieces; the death lays those and cuts nothing
// again: twenty sprites in all, not twenty more for the last piece's rest.
TEST_F(Hits, AnItemDropOfMoreThanTwentyPiecesLaysTwentyTheLastCarryingTheRest) {
  // parseDear is called here without a hit before it, so the role and the simulation's fighter are
  // both put at 0 by hand.
  target->hp = 0;
  fight.findSoldier(2)->hp = 0;
  tr->monsterCount = 1;
  mgr->coins = f::FightDataMgr::dropList({trans::S3UInt32{tc::kCoinItem, 7, 23}}, false);
  // The list of sprites is emptied so that only those made by this death are counted.
  views->items.clear();
  tr->parseDear(fight.findSoldier(2), *target, 1000);
  ASSERT_EQ(views->items.size(), f::FightDataMgr::kMaxDropPieces);
  // 23 units in twenty pieces: nineteen carry 1 each and the last carries the remaining 4.
  EXPECT_EQ(views->items.front(), (trans::S3UInt32{tc::kCoinItem, 7, 1}));
  EXPECT_EQ(views->items.back(), (trans::S3UInt32{tc::kCoinItem, 7, 4}));
  EXPECT_EQ(mgr->rewardItemAnimationList1.size(), 2 * f::FightDataMgr::kMaxDropPieces);
}

TEST_F(Hits, DropsOfAnEnemyThatIsNotTheLast) {
  // With more than one monster left the drop is a matter of chance; the last one would take the
  // whole list without a draw.
  tr->monsterCount = 3;
  mgr->coins = {trans::S3UInt32{1, 0, 10}, trans::S3UInt32{1, 0, 20}, trans::S3UInt32{1, 0, 30}};
  random->v = {0.1};  // nothing drops
  EXPECT_TRUE(tr->getCoin(*target).empty());
  random->v = {0.9, 0.9};  // two are looked at: both drop, the later first
  // The call above has used a draw, so without the rewind the new list would be read from its
  // second value.
  random->i = 0;
  auto two = tr->getCoin(*target);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].val, 20u);
  // What drops is taken out of the list, so a later kill cannot give the same entry again.
  EXPECT_EQ(mgr->coins.size(), 1u);
  // A boss copy: only the boss drops, and only the first entry.
  mgr->copy_boss = true;
  // Equal to the target's own id, 31, which makes the monster the boss of this copy; the hero
  // asked last has id 11 and gets nothing.
  mgr->copy_boss_id = 31;
  mgr->coins = {trans::S3UInt32{1, 0, 1}, trans::S3UInt32{1, 0, 2}};
  EXPECT_EQ(tr->getCoin(*target).size(), 1u);
  EXPECT_EQ(tr->getCoin(*attacker).size(), 0u);
}

TEST_F(Hits, AKillByALeftHeroRaisesTheOwnEnergy) {
  tr->leftTotemCount = 1;
  // The bar holds at most 1000, so 950 + 100 stops there. The text shows a tenth of the line's
  // value, 10 for 100, and is not reduced by the cap.
  tr->AnimationleftTotemValue = 950;
  // A line with might 0 and result 0 is a note in the log and not a hit; its fight_attr tells what
  // the value means.
  auto kill = line(2, 0, 0);
  kill.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrTotemValueShow);
  kill.fight_value = 100;
  auto log = logOf(1, {hit(10), kill});
  tr->parseKillTarget(500, *attacker, log);
  EXPECT_EQ(tr->AnimationleftTotemValue, 1000);
  ASSERT_EQ(target->skillAnimationList.size(), 1u);
  EXPECT_EQ(target->skillAnimationList[0]->val, "图腾能量+10");
  // The text appears over the killed target, but the new bar value is laid on the acting hero.
  EXPECT_EQ(attacker->totemValueAnimationList.back()->value, 1000u);
  // A right actor shows nothing.
  tr->parseKillTarget(500, *target, log);
  EXPECT_EQ(target->skillAnimationList.size(), 1u);
}

TEST_F(Hits, TheRedTintCoversEveryDamagedTargetOnce) {
  auto log = logOf(1, {hit(10), hit(20), hit(5, tc::kFightCommon, tc::kFightAddHP)});
  // Moves the heal to the attacker, so that its empty tint list below shows that heals are left
  // out.
  log.orderTargetList[2].guid = 1;
  tr->parseRedHurt(1000, log, ae);
  ASSERT_EQ(target->filtersAnimationList.size(), 1u);
  EXPECT_EQ(target->filtersAnimationList[0]->attr, "paint");
  // The tint covers the hurt part of the shaft, 350 to 550 after the start. Two damaging lines on
  // one target give one tint, since two would overlap and darken it.
  EXPECT_EQ(target->filtersAnimationList[0]->startTime, 1350);
  EXPECT_EQ(target->filtersAnimationList[0]->endTime, 1550);
  EXPECT_TRUE(attacker->filtersAnimationList.empty());
}

}  // namespace
}  // namespace fight_test

namespace fight_test {
namespace {

// A turn laid from the preview and the log, with the simulation only read.
class Turn : public Hits {
 protected:
  // The skill is given to the role's copy of the unit and to the simulation's, so that the order
  // names one the actor owns in both.
  Turn() {
    attacker->fightSoldier->skill_list = {{9001, 1}};
    fight.findSoldier(1)->skill_list = {{9001, 1}};
  }
  // Tests copy this order into their log, so that the preview and the log agree on actor and
  // skill; that agreement is what lets parseLog go on from the preview's timing.
  trans::SFightSkillObject preview() {
    trans::SFightSkillObject o;
    o.round = 1;
    o.order.guid = 1;
    o.order.order_id = 9001;
    o.order.order_level = 1;
    trans::SFightSoldierSimple aim;
    aim.guid = 2;
    o.targetList = {aim};
    return o;
  }
};

TEST_F(Turn, ThePreviewLaysTheApproachAndTheLogTheHits) {
  // The preview lays the approach and returns its timing, which must be handed to parseLog for the
  // same turn. Without it the approach would be laid a second time.
  const auto timing = tr->parseFightSkillObject(1000, preview());
  EXPECT_EQ(timing.idleTime, 1000);
  EXPECT_EQ(timing.order_guid, 1u);
  EXPECT_EQ(timing.ackTime, 1000);
  EXPECT_EQ(attacker->state, "parseFightSkillObject");
  ASSERT_FALSE(mgr->othersAnimationList.empty());
  EXPECT_EQ(mgr->othersAnimationList.back()->attr, 3);
  EXPECT_EQ(mgr->ackNo, 1u);
  EXPECT_FALSE(target->effectAnimationList.empty());  // the first hit's effect, from the preview

  auto log = logOf(1, {hit(30)});
  log.order = preview().order;
  const auto [end, role] = tr->parseLog(timing.pathTime, log, &timing);
  EXPECT_EQ(role, attacker);
  EXPECT_EQ(attacker->state, "parselog");
  ASSERT_EQ(target->hpAnimationList.size(), 1u);
  // The hit stays at 1000 + 350, the time promised by the preview, although parseLog was called
  // with pathTime.
  EXPECT_EQ(target->hpAnimationList[0]->startTime, 1350);
  EXPECT_EQ(target->hp, 470);
  EXPECT_GE(end, timing.endTime);
  ASSERT_EQ(mgr->trialEndInfoAnimationList.size(), 1u);
  EXPECT_EQ(mgr->trialEndInfoAnimationList[0]->startTime, 1000);
}

TEST_F(Turn, AnActorKilledByItsOwnSkillsCostDies) {
  // Only the simulation knows of this death. The actor's line carries no damage to take off, so
  // the translator has to look at the fighter itself.
  fight.findSoldier(1)->hp = 0;  // its own line reports hp 0 without a change
  auto own = line(1, 0, 0);
  auto log = logOf(1, {own, hit(30)});
  log.order = preview().order;
  const auto [end, role] = tr->parseLog(1000, log, nullptr);
  EXPECT_EQ(role, attacker);
  EXPECT_TRUE(attacker->dear());
  EXPECT_EQ(attacker->getLastAction("dead")->endTime, attacker->dearTime);
}

TEST_F(Turn, APreviewOfAnotherActorIsIgnored) {
  auto other = tr->newObject(0);
  // The guid is what rules the timing out; if it were used all the same, the turn would be laid
  // from idleTime 0 and not from 5000.
  other.order_guid = 99;
  other.idleTime = 0;
  auto log = logOf(1, {hit(30)});
  log.order = preview().order;
  tr->parseLog(5000, log, &other);
  ASSERT_EQ(attacker->actionAnimationList.size(), 1u);
  EXPECT_EQ(attacker->actionAnimationList[0]->startTime, 5000);  // the approach laid again from t
}

TEST_F(Turn, TotemLogsStatusPassesAndFailedLookUps) {
  auto totemUnit = unit(9, tc::kAttrTotem, 1901, 3);
  auto left = side(1);
  left.soldier_list = {totemUnit};
  fight.addFightUser(left);
  fill(left, totemUnit);
  auto totemLog = logOf(9, {});
  totemLog.order.order_id = 9001;
  // A totem's log moves the time on by 100 and names no role, because a cast is not a turn on the
  // run clock.
  EXPECT_EQ(tr->parseLog(700, totemLog, nullptr), (std::pair<double, f::FightRole*>{800, nullptr}));
  auto unknown = logOf(77, {hit(1)});
  EXPECT_EQ(tr->parseLog(700, unknown, nullptr).second, nullptr);
  auto noSkill = logOf(1, {hit(1)});
  // A skill the actor does not have ends the turn before anything is laid: the time stays at 700
  // and the action list stays empty.
  noSkill.order.order_id = 4242;
  EXPECT_EQ(tr->parseLog(700, noSkill, nullptr), (std::pair<double, f::FightRole*>{700, nullptr}));
  EXPECT_TRUE(attacker->actionAnimationList.empty());
  // The status pass: every line from the same start, no role.
  auto pass = logOf(0, {line(1, 0, 0), line(2, 0, 0)});
  EXPECT_EQ(tr->parseLog(900, pass, nullptr), (std::pair<double, f::FightRole*>{900, nullptr}));
}

TEST_F(Turn, ResourcesOfATurnAndStoryEntries) {
  EXPECT_EQ(tr->parse_round_soldier_resource(preview()), (std::vector<std::string>{"tx-huoqiu-01", "tx-dao-01"}));
  std::vector<std::string> styles{"tx-dao-01"};
  // The part from the percent sign on is not part of the style, so this names a style already
  // listed and adds nothing.
  f::FightAnimationMgr::updateList(styles, "tx-dao-01%hit");
  EXPECT_EQ(styles.size(), 1u);
  trans::SFightSkillObject end;
  end.order.order_id = tc::kFightRoundEnd;
  mgr->round = 1;
  EXPECT_EQ(tr->parse_round_soldier_resource(end), (std::vector<std::string>{"szf-tx-01"}));

  std::vector<core::Value> fired;
  auto listener = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) { fired.push_back(v); });
  world.root.get<core::EventMgr>().addListener(core::EventType::FightCopyGut, listener);
  // The first number is the count of attacks at which the entry is due and the second is what the
  // event hands on. The third call fires 11; the fourth would be due for 12 but comes from the
  // same actor in the same round and is not counted as a new attack.
  mgr->gut = f::FightDataMgr::Gut{{trans::S3UInt32{3, 11, 1}, trans::S3UInt32{4, 12, 1}}};
  for (int i = 0; i < 4; ++i) tr->copyGut(preview());  // attacks 3 and 4 by one actor in one round
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].get("first").intOr(0), 11);
}

}  // namespace
}  // namespace fight_test
