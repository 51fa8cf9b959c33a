// The record factory: durations, effect lookups and layers, numbers, texts, drops,
// paths, dodges and projectiles.
#include <gtest/gtest.h>

#include "game/fight/FightFixture.h"
#include "server/battle/FightTypes.h"

namespace fight_test {
namespace {

using FD = f::FightData;

// The 300 ms span divided by 40 frames gives 7.5 ms to a frame, and a frame just begun counts as a
// whole one: 1150 gives 150 / 7.5 = 20, while 1001 is only 0.13 of a frame and already gives 1.
// From 1300 on the answer holds at 40, so a late question never runs past the last frame.
TEST(FrameAtTime, RoundsUpAndHoldsAtTheEnd) {
  f::Animation r{1000, 1300};
  struct Case {
    double t;
    int frame;
  };
  for (Case c : {Case{1150, 20}, Case{1001, 1}, Case{1300, 40}, Case{1400, 40}, Case{99999, 40}}) {
    EXPECT_EQ(FD::getNowFrame(r, 40, c.t), c.frame) << c.t;
  }
  f::Animation instant{500, 500};
  EXPECT_EQ(FD::getNowFrame(instant, 25, 501), 25);  // no division by a zero span
  EXPECT_TRUE(FD::isIndex({1, 4, 7}, {0, 3, 7}));
  EXPECT_FALSE(FD::isIndex({1, 4}, {0, 3, 6}));
}

TEST_F(FightFixture, EffectRecordsFindTheirItemLayerAndBinding) {
  auto& role = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  // Without a view: the item and its binding are found, but there is no layer to draw on.
  auto [plain, unseen] = FD::createEffectAnimation(nullptr, 1000, "tx-dao-01%hit", &role, true);
  EXPECT_EQ(plain->endTime, 1250);
  EXPECT_EQ(plain->sprite, nullptr);
  ASSERT_NE(unseen, nullptr);
  EXPECT_EQ(unseen->sprite, nullptr);

  role.initView();
  auto view = views->lent.back();
  auto [front, bound] = FD::createEffectAnimation(nullptr, 1000, "tx-dao-01%hit", &role, true);
  EXPECT_EQ(front->sprite, view->sprite());
  ASSERT_NE(bound, nullptr);
  // The second record of the pair is the binding that the item names. It has its own style, layer
  // and length: it ends 100 ms after the common start, at 1100, and not at 1250 like the main
  // effect.
  EXPECT_EQ(bound->effectStyle, "tx-bind%glow");
  EXPECT_EQ(bound->sprite, view->backgroundLayer());
  EXPECT_EQ(bound->endTime, 1100);
  EXPECT_FALSE(bound->mirror);
  // The bound item names a binding of its own, which is never followed.
  auto [again, none] = FD::createEffectAnimation(nullptr, 0, "tx-bind%glow", &role, false);
  EXPECT_EQ(none, nullptr);
  auto back = FD::createEffectAnimation(nullptr, 0, "tx-dao-01%back", &role, true).first;
  EXPECT_EQ(back->sprite, view->backgroundLayer());
  // The target variant mirrors the main effect but leaves its binding as it is, so the two records
  // of a pair do not share the flag.
  auto target = FD::createTargetEffectAnimation(nullptr, 0, "tx-dao-01%hit", &role);
  EXPECT_TRUE(target.first->mirror);
  EXPECT_FALSE(target.second->mirror);
  // Without a role, effects go on the fight's effect layer.
  EXPECT_EQ(FD::createEffectAnimation(nullptr, 0, "tx-dao-01%hit", nullptr, true).first->sprite,
            mgr->getLayerEffect());

  struct Bad {
    const char* style;
  };
  // The four styles fail in different ways: no separator, two separators, an effect the
  // definitions lack, and a known effect without that item. Each still yields a record, whose end
  // equals its start at 700, so the caller gets a valid pointer to an effect without any length.
  for (Bad b : {Bad{"abc"}, Bad{"a%b%c"}, Bad{"missing%hit"}, Bad{"tx-dao-01%nope"}}) {
    auto [r, extra] = FD::createEffectAnimation(nullptr, 700, b.style, &role, true);
    EXPECT_EQ(r->endTime, 700) << b.style;
    EXPECT_EQ(r->effectItem, nullptr) << b.style;
    EXPECT_EQ(extra, nullptr) << b.style;
  }
  EXPECT_EQ(FD::createEffectAnimation(nullptr, 0, "abc", &role, true).first->effect, nullptr);
}

TEST_F(FightFixture, BodyRecordsTakeTheNamedOrFirstItem) {
  auto& role = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  role.initView();
  auto view = views->lent.back();
  const f::Effect* shield = files->getEffect("BUFF-hudun");
  trans::SFightOddSet add;
  add.set_type = tc::kObjectAdd;
  // With nullopt the first item is taken, here the looping one. Its end of 0 marks an effect that
  // stays open until a removal closes it, so it must not be read as a time before the start at 10.
  auto first = FD::createBodyAnimation(10, add, f::BodyOdd::once("x"), shield, &role, std::nullopt);
  EXPECT_EQ(first->effectType, "loop");
  EXPECT_EQ(first->sprite, view->backgroundLayer());  // layer 1
  EXPECT_EQ(first->endTime, 0);
  auto named = FD::createBodyAnimation(10, add, f::BodyOdd::once("x"), shield, &role, std::string("once"));
  EXPECT_EQ(named->sprite, view->sprite());
  // A name that matches no item does not fall back to the first one.
  auto missing = FD::createBodyAnimation(10, add, f::BodyOdd::once("x"), shield, &role, std::string("nope"));
  EXPECT_EQ(missing->effectItem, nullptr);
  EXPECT_EQ(FD::createBodyAnimation(10, add, nullptr, nullptr, &role, std::nullopt)->effect, nullptr);
}

TEST(NumberRecords, SignAndDurationFollowTheHit) {
  struct Case {
    std::uint16_t type, result, might;
    std::uint32_t value;
    double change, length;
  };
  // The hit's value is unsigned, so the sign has to come from the result: a loss of 300 becomes
  // -300, while a heal of 500 stays 500. The length is 1350 for the crit, 1050 for the common hit
  // of might 2 and 850 for the others, the dodge included.
  for (Case c : {Case{tc::kFightCrit, tc::kFightAddHP, 1, 500, 500, 1350},
                 Case{tc::kFightCommon, tc::kFightDicHP, 2, 300, -300, 1050},
                 Case{tc::kFightCommon, tc::kFightDicHP, 0, 300, -300, 850},
                 Case{tc::kFightCommon, tc::kFightAddHP, 1, 40, 40, 850},
                 Case{tc::kFightDodge, 0, 1, 0, 0, 850}}) {
    trans::SFightOrderTarget e;
    e.fight_type = c.type;
    e.fight_result = c.result;
    e.fight_might = c.might;
    e.fight_value = c.value;
    e.rage = 70;
    auto r = FD::createSubValueAnimation(e, 2000);
    EXPECT_EQ(r->fight_value, c.change);
    EXPECT_EQ(r->hp, c.change);
    EXPECT_EQ(r->rage, 70);
    EXPECT_EQ(r->endTime - r->startTime, c.length) << c.type << "/" << c.result << "/" << c.might;
    EXPECT_EQ(r->endPT.y, 150);
  }
}

TEST(TextRecords, AwakeningIsShorterThanTheOtherKinds) {
  for (int kind = 0; kind <= 7; ++kind) {
    auto r = FD::createSkillName(nullptr, 100, kind, nullptr, nullptr, std::nullopt, std::nullopt, "");
    EXPECT_EQ(r->endTime, kind == 0 ? 1325 : 1450) << kind;
  }
}

TEST_F(FightFixture, DropsDodgesAndPathsFollowTheSide) {
  auto& left = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));      // (494, 328)
  auto& right = fill(side(2), unit(2, tc::kAttrMonster, 31, 4));     // (829 - 1136 + ..) station 13
  // The last drop stage flies to the centre of this box, which must therefore be placed and sized
  // before that record is made: 900 + 60 / 2 = 930 and 40 + 20 / 2 = 50.
  mgr->box = engine::Node::create();
  mgr->box->setPosition({900, 40});
  mgr->box->setContentSize({60, 20});

  // The fourth argument adds to the sideways distance from the station: 50 + 12 = 62 here, to the
  // left for side 1. Side 2 goes to the right, where 5 gives the second stage a start at 50 + 5 =
  // 55.
  auto d1 = FD::createItemRewardFloor1(left, 0, -0.008, 12, trans::S3UInt32{});
  EXPECT_EQ(d1->endPT.x, 494 - 62);
  EXPECT_EQ(d1->endPT.y, 338);
  EXPECT_EQ(d1->endTime, 400);
  EXPECT_NE(d1->itemView, nullptr);
  auto d2 = FD::createItemRewardFloor2(right, 0, -0.003, 5, nullptr);
  const f::Station& s13 = right.station;
  EXPECT_EQ(d2->startPT.x, s13.x() + 55);
  EXPECT_EQ(d2->endPT.x, s13.x() + 80);
  EXPECT_EQ(d2->endPT.y, s13.y() + 10);
  EXPECT_EQ(d2->endTime, 300);
  auto d3 = FD::createItemRewardFloor3(left, 0, -0.0015, 0, nullptr);
  EXPECT_EQ(d3->startPT.x, 494 - 70);
  EXPECT_EQ(d3->endPT.x, 930);
  EXPECT_EQ(d3->endPT.y, 50);
  EXPECT_EQ(d3->endTime, 500);

  EXPECT_EQ(*FD::createDodgeDisplacement(left, 0, nullptr, 1, 0)->dodgeOffset, (engine::Vec2{-50, 25}));
  EXPECT_EQ(*FD::createDodgeDisplacement(right, 0, nullptr, 1, 1)->dodgeOffset, (engine::Vec2{50, 25}));
  // The ten times are offsets from the start that is passed in. The dodge opens at 1000 + 350 and
  // lasts to 1000 + 950, so one record spans the whole action.
  const f::ActionEffect two = actionEffect(0, {0, 100, 200, 300, 350, 550, 600, 700, 750, 950});
  auto dodge = FD::createDodgeDisplacement(left, 1000, &two, 99, 0);
  EXPECT_EQ(dodge->startTime, 1350);
  EXPECT_EQ(dodge->endTime, 1950);  // the last hit's hurt end

  auto back = FD::setPath(0, {10, 20}, {110, 30}, false, true);
  EXPECT_EQ(back->startPTto, (engine::Vec2{-40, 20}));
  EXPECT_EQ(back->endPTto, (engine::Vec2{160, 30}));
  EXPECT_EQ(back->endTime, 300);
  auto snap = FD::createPathOffsetAnimation(5, left, {1, 1});
  EXPECT_FALSE(snap->hasPoints);

  right.body = files->getBody("boss-01");  // footY 40
  auto boss = FD::createSceneBossPathAnimation(100, right, 3000);
  EXPECT_EQ(boss->pathLong, 680);
  EXPECT_TRUE(boss->alpha);
  EXPECT_EQ(boss->startPT, (engine::Vec2{s13.x(), s13.y() - 160}));
  EXPECT_EQ(boss->endPTto, boss->startPT);
  EXPECT_EQ(boss->endPT, s13.pos());
}

TEST_F(FightFixture, HopPathChoosesItsDestinationByTheSkillsRange) {
  auto& actor = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));  // body zs-01, bodyX 0
  // On side 2 a unit at index i stands in role 9 + i and gets the guid 200 + i, so guid 207 is
  // found in role 16. Indexes 2, 6 and 8 stay empty.
  for (int i : {0, 1, 3, 4, 5, 7}) fill(side(2), unit(200 + i, tc::kAttrMonster, 31, i));
  f::Action act = action("physical1", 20);
  act.targetFocusX = 60;
  trans::SFightLog log;
  log.order.guid = 1;
  auto target = [](std::uint32_t g) {
    trans::SFightOrderTarget e;
    e.guid = g;
    return e;
  };
  log.orderTargetList = {target(1), target(207), target(201)};
  server::SkillRecord skill;
  struct Case {
    double cond, count;
    int destStation;
  };
  // The actor's own guid leads the target list and is passed over. Conditions 1, and 11 with a
  // count of 1, then go to the first real target, 207 in role 16. The other cases go to index 4,
  // role 9 + 4 = 13, although guid 204 is not a target at all: 207 and 201 stand at 7 and 1, in
  // the lane of index 4.
  for (Case c : {Case{2, 0, 13}, Case{11, 2, 13}, Case{11, 1, 16}, Case{5, 0, 13}, Case{1, 0, 16}}) {
    skill.target_range_cond = c.cond;
    skill.target_range_count = c.count;
    auto r = FD::createPathAnimation(1000, &actor, &act, &log, &skill, false);
    const f::Station& dest = (*roles)[c.destStation].station;
    ASSERT_TRUE(r->hasPoints) << c.cond;
    EXPECT_EQ(r->endPT, (engine::Vec2{dest.destX(60), dest.y() - 3})) << c.cond;
    EXPECT_EQ(r->startPT, actor.station.pos());
    EXPECT_EQ(r->startPTto.x, r->startPT.x + 50);
    EXPECT_EQ(r->endPTto.x, r->endPT.x - 50);
    EXPECT_EQ(r->endTime, 1300);
  }
  // Targets in the lanes of index 0, 3 or 6 send the actor to index 3.
  log.orderTargetList = {target(200), target(205)};
  skill.target_range_cond = 6;
  EXPECT_EQ(FD::createPathAnimation(0, &actor, &act, &log, &skill, false)->endPT.x,
            (*roles)[12].station.destX(60));
  // Back from there: reversed.
  auto back = FD::createPathAnimation(0, &actor, &act, &log, &skill, true);
  EXPECT_EQ(back->endPT, actor.station.pos());
  EXPECT_EQ(back->startPTto.x, back->startPT.x - 50);
  // No destination: a snap-back without points.
  log.orderTargetList = {target(1)};
  // The only target left is the actor itself, which cannot be a destination.
  skill.target_range_cond = 1;
  EXPECT_FALSE(FD::createPathAnimation(0, &actor, &act, &log, &skill, false)->hasPoints);
  EXPECT_FALSE(FD::createPathAnimation(0, nullptr, &act, &log, &skill, false)->hasPoints);
}

TEST_F(FightFixture, ProjectileFliesAndRetimesTheTargetsBruise) {
  // Shooter zs-01 (bodyX 0, bodyY 80), target fs-01 (bodyY 90): d = (40, 10).
  auto& shooter = fill(side(1), unit(1, tc::kAttrSoldier, 11, 4));
  auto& target = fill(side(2), unit(2, tc::kAttrSoldier, 12, 4));
  // Put the target 110 points in front of the launch point at the aim height.
  data->stationList.setPos(14, shooter.station.x() + 40 + 110, shooter.station.y() + 10);
  auto bruise = FD::createActionAnimation(f::getActionByFlag(target.body, "stand"), 0);
  bruise->type = "bruise";
  // The bruise must be in the target's list before the shot is made, because parseFire looks it up
  // there by type and moves it to the impact.
  target.actionAnimationList.push_back(bruise);
  const f::Action* act = f::getActionByFlag(shooter.body, "physical1");
  const f::ActionEffect* ae = f::getActionEffect(act, 0);
  auto p = FD::parseFire(1000, shooter, target, act, ae, 20, 3, false);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->startTime, 1220);  // shaft[3] + t + delay
  EXPECT_EQ(p->endPT, (engine::Vec2{110, 0}));
  EXPECT_EQ(p->endTime - p->startTime, 50);
  EXPECT_EQ(p->angle, 0);
  EXPECT_FALSE(p->mirror);  // the target stands on the right
  EXPECT_EQ(p->sprite, mgr->getLayerEffect());
  EXPECT_EQ(shooter.effectAnimationList.back(), p);
  // The shot flies from 1220 to 1270, so the bruise starts at 1220, and its length is set anew
  // from the shaft.
  EXPECT_EQ(bruise->startTime, p->endTime - 50);
  EXPECT_EQ(bruise->endTime - bruise->startTime, 200);  // shaft[6] - shaft[5]
  ASSERT_EQ(shooter.soundAnimationList.size(), 1u);
  EXPECT_EQ(shooter.soundAnimationList[0]->sound, "zs_fire");
  EXPECT_EQ(shooter.soundAnimationList[0]->startTime, p->startTime + 40);

  auto totemShot = FD::parseFireTotem(5000, 800, shooter, target, act, ae, 0, 3);
  ASSERT_NE(totemShot, nullptr);
  EXPECT_EQ(totemShot->startTime, 5200);
  // For a totem the bruise follows the second time, 800, plus the 50 ms of flight, while the
  // projectile itself counts from the first: 5000 + 200.
  EXPECT_EQ(bruise->startTime, 0 + 800 + 50);
  EXPECT_EQ(shooter.soundAnimationList.size(), 2u);

  // No fire effect, or one the definitions lack: nothing at all.
  f::ActionEffect none = *ae;
  none.fireEffect = "";
  f::ActionEffect unknown = *ae;
  unknown.fireEffect = "missing%fly";
  for (const f::ActionEffect* bad : {&none, &unknown}) {
    const auto before = bruise->startTime;
    EXPECT_EQ(FD::parseFire(0, shooter, target, act, bad, 0, 3, false), nullptr);
    EXPECT_EQ(bruise->startTime, before);
  }
  EXPECT_EQ(shooter.soundAnimationList.size(), 2u);
}

TEST_F(FightFixture, SoundsModelChangesAndSceneVoices) {
  auto& role = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  EXPECT_EQ(FD::createSound(role, 100, nullptr), nullptr);
  EXPECT_TRUE(role.soundAnimationList.empty());
  trans::SEffectSound s{f::ACK, 40, "zs_ack"};
  auto r = FD::createSound(role, 100, &s);
  EXPECT_EQ(r->startTime, 140);
  EXPECT_EQ(r->endTime, 140);
  EXPECT_EQ(role.soundAnimationList.size(), 1u);
  auto change = FD::createChangeModelAnimation(300, role, "yang");
  EXPECT_EQ(change->attr, 3);
  EXPECT_EQ(role.callChangeAnimationList.back(), change);
  FD::createSceneSound(0, "hello");
  ASSERT_EQ(mgr->sceneSoundAnimationList.size(), 1u);
  EXPECT_EQ(mgr->sceneSoundAnimationList[0]->file, "talk");
  struct Backdrop final : f::FightBackdrop {
    double getChangeTime() const override { return 1.5; }
  } bg;
  // The manager holds a bare pointer to this local object, so it is cleared again before the test
  // returns. The 1.5 is in seconds and becomes 1500 ms: 200 + 1500 = 1700.
  mgr->bg = &bg;
  EXPECT_EQ(FD::createAttrChangeAnimation(200, unit(9, tc::kAttrMonster, 101, 4))->endTime, 1700);
  mgr->bg = nullptr;
}

}  // namespace
}  // namespace fight_test

namespace fight_test {
namespace {

TEST_F(FightFixture, SummonsFillTheirStationsAndShowTheCallEffect) {
  server::CFightData fight;
  trans::SInteger seed;
  seed.value = 7;
  fight.initFight(seed);
  auto enemy = side(2, tc::kAttrMonster);
  enemy.guid = 2;
  enemy.soldier_list = {unit(300, tc::kAttrMonster, 31, 4), unit(301, tc::kAttrMonster, 31, 2),
                        unit(302, tc::kAttrMonster, 31, 12)};
  fight.addFightUser(enemy);
  mgr->theFight = &fight;

  auto& summoner = fill(enemy, unit(300, tc::kAttrMonster, 31, 4));
  summoner.body = files->getBody("gw-03");
  std::vector<double> played;
  data->playSummonAction = [&](f::FightRole& who, const f::Action& a, double at) {
    EXPECT_EQ(&who, &summoner);
    EXPECT_EQ(a.flag, "call1");
    played.push_back(at);
  };
  trans::SFightOrderTarget line;
  // For a summon the value field carries the guid of the called unit, not an amount. The unit
  // itself is looked up in the fight's own list, which is why theFight is set first.
  line.fight_value = 301;
  const double end = data->createCallAnimation(1000, line, summoner, 2);
  EXPECT_EQ(played, std::vector<double>{1000});
  EXPECT_EQ(end, 1000 + 350 + 10);  // the call action's hurt start, then 10 ms
  ASSERT_EQ(summoner.callChangeAnimationList.size(), 1u);
  EXPECT_EQ(summoner.callChangeAnimationList[0]->attr, 2);
  f::FightRole& called = (*roles)[11];
  EXPECT_EQ(called.guid, 301u);
  ASSERT_EQ(called.bodyEffectAnimationList.size(), 2u);  // the appear glow, then the call effect
  EXPECT_EQ(called.bodyEffectAnimationList[1]->effectType, "physical1");
  EXPECT_EQ(called.bodyEffectAnimationList[1]->startTime, 1350);
  EXPECT_EQ(called.bodyEffectAnimationList[1]->endTime, 1350 + 16 * 25);

  // Unknown guids and stations past 8 are skipped with a line on "error".
  line.fight_value = 999;
  data->createCallAnimation(2000, line, summoner, 2);
  line.fight_value = 302;
  data->createCallAnimation(2000, line, summoner, 2);
  EXPECT_EQ(world.printedOn("error").size(), 2u);
  // The change record on the summoner is added even when the called unit is skipped: one from the
  // good call and two from the failing ones.
  EXPECT_EQ(summoner.callChangeAnimationList.size(), 3u);
  mgr->theFight = nullptr;
}

}  // namespace
}  // namespace fight_test
