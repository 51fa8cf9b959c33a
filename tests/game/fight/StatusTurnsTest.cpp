// What the status notices, the status pass, counter-attacks, rescues, transformations,
// triggered passives and the guided copies' hooks lay on the roles, over two fighters
// and small definitions: the model shown, the filters and pauses held, the marks, the
// numbers and hp, who acts and who dies, and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/EventMgr.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightFixture.h"
#include "game/fight/struct/FightConst.h"
#include "server/battle/FightTypes.h"

namespace fight_test {
namespace {

// Status rows of the fixture (tests/fixtures/fight/xls/Odd.json).
constexpr std::uint32_t kSheep = 601, kFrog = 602, kStone = 603, kSneak = 604, kTaunt = 605, kStun = 606,
                        kRevive = 607, kShield = 608, kDoubleHit = 609, kJolt = 610, kBurn = 1130;

const std::vector<std::int16_t> kOneHit{0, 100, 200, 300, 350, 550};  // first hurt at +350

trans::SPhoneData bodies() {
  trans::SPhoneData d = testBodies();
  // A passive holder whose attack has two action effects (hurt at +350 and +200).
  d.list.push_back(body("zs-02", {action("stand", 12), action("dead", 10), action("bruise", 8),
                                  action("physical1", 20,
                                         {actionEffect(0, kOneHit, "", "tx-dao-01%hit"),
                                          actionEffect(1, {0, 50, 100, 150, 200, 400}, "", "tx-area%hit")})}));
  // A fighter that walks to its target.
  f::Body walker = body("zs-03", {action("stand", 12), action("dead", 10), action("bruise", 8),
                                  action("physical1", 20, {actionEffect(0, kOneHit)})});
  walker.list.back().attribute = 1;
  d.list.push_back(walker);
  return d;
}

trans::SEffectData effects() {
  trans::SEffectData d = testEffects();
  d.DataList.push_back(effect("BUFF2-21", {item("loop", 10)}));          // RESURRECTION
  d.DataList.push_back(effect("tx-bianshen-01", {item("physical4", 12)}));  // WITCHCRAFT
  return d;
}

trans::SFightOddSet notice(std::uint32_t holder, std::uint32_t odd, std::uint8_t type, std::uint32_t statusId = 0) {
  trans::SFightOddSet n;
  n.guid = holder;
  n.set_type = type;
  n.fightOdd.id = odd;
  n.fightOdd.level = 1;
  n.fightOdd.status_id = statusId;
  return n;
}

// A left hero (guid 1, "zs-01") and a right monster (guid 2, shown with "zs-01" for its
// hurt and death actions), both in the simulation; the hero's attack hurts at +350.
class StatusTurns : public FightFixture {
 protected:
  StatusTurns() : FightFixture(bodies(), effects()) {
    tr = &world.root.emplace<f::FightAnimationMgr>();
    fight.initFight(trans::SInteger{});
    left = side(1);
    left.guid = 1;
    auto heroUnit = unit(1, tc::kAttrSoldier, 11, 4);
    heroUnit.skill_list = {{9001, 1}};
    left.soldier_list = {heroUnit};
    right = side(2, tc::kAttrMonster);
    right.guid = 2;
    auto monsterUnit = unit(2, tc::kAttrMonster, 31, 4);
    monsterUnit.skill_list = {{9001, 1}};
    right.soldier_list = {monsterUnit};
    fight.addFightUser(left);
    fight.addFightUser(right);
    mgr->theFight = &fight;
    tr->camp = 1;
    hero = &fill(left, left.soldier_list[0]);
    foe = &fill(right, right.soldier_list[0]);
    foe->body = files->getBody("zs-01");
    ae = f::getActionEffect(f::getActionByFlag(hero->body, "physical1"), 0);
  }
  ~StatusTurns() override { mgr->theFight = nullptr; }

  static trans::SFightOrderTarget line(std::uint32_t guid, std::uint32_t value = 0,
                                       std::uint16_t result = tc::kFightDicHP, std::uint16_t might = 1) {
    trans::SFightOrderTarget l;
    l.guid = guid;
    l.fight_might = might;
    l.fight_result = result;
    l.fight_type = tc::kFightCommon;
    l.fight_value = value;
    return l;
  }
  static trans::SFightLog logOf(std::uint32_t actor, std::vector<trans::SFightOrderTarget> lines) {
    trans::SFightLog log;
    log.round = 1;
    log.order.guid = actor;
    log.order.order_id = 9001;
    log.order.order_level = 1;
    log.orderTargetList = std::move(lines);
    return log;
  }
  // The foe killed by the simulation and shown dead from t.
  void killFoe(double t) {
    foe->hp = 0;
    fight.findSoldier(2)->hp = 0;
    tr->parseDear(fight.findSoldier(2), *foe, t);
    ASSERT_TRUE(foe->dear());
  }
  static std::vector<std::string> modelsAt(const f::FightRole& r, double t) {
    std::vector<std::string> out;
    for (const auto& c : r.callChangeAnimationList) {
      if (c->attr == 3 && c->startTime == t) out.push_back(c->style);
    }
    return out;
  }
  static const f::BodyAnimation* bodyEffect(const f::FightRole& r, std::string_view style) {
    for (const auto& b : r.bodyEffectAnimationList) {
      if (b->effect && b->effect->style == style) return b.get();
    }
    return nullptr;
  }
  static std::vector<std::string> sounds(const f::FightRole& r) {
    std::vector<std::string> out;
    for (const auto& s : r.soundAnimationList) out.push_back(s->sound);
    return out;
  }

  server::CFightData fight;
  trans::SFightPlayerInfo left, right;
  f::FightAnimationMgr* tr = nullptr;
  f::FightRole* hero = nullptr;
  f::FightRole* foe = nullptr;
  const f::ActionEffect* ae = nullptr;
};

// A fresh pair for one case of a table.
struct Duel final : StatusTurns {
  void TestBody() override {}
  using StatusTurns::ae;
  using StatusTurns::fight;
  using StatusTurns::files;
  using StatusTurns::foe;
  using StatusTurns::hero;
  using StatusTurns::killFoe;
  using StatusTurns::mgr;
  using StatusTurns::tr;
};

// A hit line's notices, laid at its hurt time: the looks of each status kind, and what a
// removal or an update leaves.
TEST_F(StatusTurns, TheNoticesOfAHitChangeTheLooksTheirKindsBring) {
  enum Gray { kNoGray, kGrayOpen, kGrayEnded };
  struct Case {
    const char* name;
    std::uint32_t odd;
    std::uint8_t type;
    bool addedBefore;  // the same status was added by an earlier hit (hurt at 350)
    std::vector<std::string> model;  // model swaps at the hurt time
    std::vector<std::string> sound;  // on the attacker
    bool puff;
    Gray gray;
    int marker;       // 0: none
    double opacity;   // the opacity the hit leaves laid last (-1: none)
    bool text;        // the status's name floats up
  };
  const Case cases[] = {
      {"sheep added", kSheep, tc::kObjectAdd, false, {"XG20yang"}, {"sheep"}, true, kNoGray, 0, -1, true},
      {"frog added", kFrog, tc::kObjectAdd, false, {"XG21qingwa"}, {"frog"}, true, kNoGray, 0, -1, true},
      {"sheep removed", kSheep, tc::kObjectDel, true, {"zs-01"}, {}, false, kNoGray, 0, -1, false},
      {"sheep updated", kSheep, tc::kObjectUpdate, true, {}, {}, false, kNoGray, 0, -1, true},
      {"stone added", kStone, tc::kObjectAdd, false, {}, {}, false, kGrayOpen, 0, -1, true},
      {"stone removed", kStone, tc::kObjectDel, true, {}, {}, false, kGrayEnded, 0, -1, false},
      {"taunt added", kTaunt, tc::kObjectAdd, false, {}, {}, false, kNoGray, 1, -1, true},
      {"taunt removed", kTaunt, tc::kObjectDel, true, {}, {}, false, kNoGray, 2, -1, false},
      {"sneak added", kSneak, tc::kObjectAdd, false, {}, {}, false, kNoGray, 0, 127, true},
      {"sneak removed", kSneak, tc::kObjectDel, true, {}, {}, false, kNoGray, 0, 255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel w;
    if (c.addedBefore) {
      auto first = line(2, 5);
      first.odd_list = {notice(2, c.odd, tc::kObjectAdd)};
      w.tr->parseTargetRole(*w.hero, w.ae, *w.foe, first, 0, 1, nullptr);
      w.hero->soundAnimationList.clear();
      w.foe->skillAnimationList.clear();
    }
    auto hit = line(2, 10);
    hit.odd_list = {notice(2, c.odd, c.type)};
    const double h = 1350;
    w.tr->parseTargetRole(*w.hero, w.ae, *w.foe, hit, 1000, 1, nullptr);

    EXPECT_EQ(modelsAt(*w.foe, h), c.model);
    EXPECT_EQ(sounds(*w.hero), c.sound);
    const f::BodyAnimation* puff = bodyEffect(*w.foe, "tx-bianshen-01");
    EXPECT_EQ(puff != nullptr && puff->startTime == h, c.puff);
    std::vector<std::pair<double, double>> gray, pauses;
    for (const auto& r : w.foe->filtersAnimationList) {
      if (r->attr == "gray") gray.emplace_back(r->startTime, r->endTime);
    }
    for (const auto& r : w.foe->pauseAnimationList) pauses.emplace_back(r->startTime, r->endTime);
    switch (c.gray) {
      case kNoGray:
        EXPECT_TRUE(gray.empty());
        EXPECT_TRUE(pauses.empty());
        break;
      case kGrayOpen:  // gray and still until a removal
        EXPECT_EQ(gray, (std::vector<std::pair<double, double>>{{h, 0}}));
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_EQ(pauses[0].first, h);
        break;
      case kGrayEnded:
        EXPECT_EQ(gray, (std::vector<std::pair<double, double>>{{350, h}}));
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_EQ(pauses[0].second, h);
        break;
    }
    if (c.marker == 0) {
      EXPECT_TRUE(w.foe->othersAnimationList.empty());
    } else {
      ASSERT_FALSE(w.foe->othersAnimationList.empty());
      EXPECT_EQ(w.foe->othersAnimationList.back()->type, c.marker);
      EXPECT_EQ(w.foe->othersAnimationList.back()->startTime, h);
    }
    if (c.opacity < 0) {
      EXPECT_TRUE(w.foe->opacityAnimationList.empty());
    } else {
      const auto& ops = w.foe->opacityAnimationList;
      ASSERT_FALSE(ops.empty());
      EXPECT_EQ(ops.back()->opacity, c.opacity);
      EXPECT_EQ(ops.back()->startTime, h);
      EXPECT_EQ(ops.back()->endTime, c.opacity == 127 ? 0 : h);  // half seen until removed
      if (c.addedBefore) {
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0]->endTime, h);  // the hold ends at the removal
      }
    }
    const bool named = std::any_of(w.foe->skillAnimationList.begin(), w.foe->skillAnimationList.end(),
                                   [](const auto& t) { return t->attr == 2; });
    EXPECT_EQ(named, c.text);
  }
}

// A once effect plays first and the lasting one follows it until the removal; status
// 1130 shows a second early.
TEST_F(StatusTurns, ALastingEffectFollowsItsOnceEffectUntilTheRemoval) {
  auto add = line(2, 10);
  add.odd_list = {notice(2, kShield, tc::kObjectAdd)};
  tr->parseTargetRole(*hero, ae, *foe, add, 1000, 1, nullptr);
  std::vector<std::tuple<std::string, double, double>> laid;
  for (const auto& b : foe->bodyEffectAnimationList) laid.emplace_back(b->effectType, b->startTime, b->endTime);
  // "once" has 10 frames of 25 ms.
  EXPECT_EQ(laid, (std::vector<std::tuple<std::string, double, double>>{{"once", 1350, 1600}, {"loop", 1600, 0}}));
  auto del = line(2, 10);
  del.odd_list = {notice(2, kShield, tc::kObjectDel)};
  tr->parseTargetRole(*hero, ae, *foe, del, 3000, 1, nullptr);
  EXPECT_EQ(foe->bodyEffectAnimationList[1]->endTime, 3350);

  auto burn = line(1, 10);
  burn.odd_list = {notice(1, kBurn, tc::kObjectAdd)};
  tr->parseTargetRole(*foe, ae, *hero, burn, 1000, 1, nullptr);
  ASSERT_EQ(hero->bodyEffectAnimationList.size(), 1u);
  EXPECT_EQ(hero->bodyEffectAnimationList[0]->startTime, 350);
}

// The round's status pass: damage over time, stone and sheep ending, a revival and a line
// the simulation does not know.
TEST_F(StatusTurns, TheStatusPassShowsWhatEachLineCarries) {
  struct Case {
    const char* name;
    std::uint32_t guid;
    std::uint32_t oddId;  // the line's cause
    std::uint32_t attr;
    std::vector<trans::SFightOddSet> notices;
    std::vector<double> numbers;  // starts of the numbers laid
    double hp;                    // the shown hp after
    double end;                   // the pass's end for the line
  };
  const double t = 2000;
  const Case cases[] = {
      {"damage over time without a cause", 2, 0, 0, {}, {}, 500, t},
      {"damage over time of a status", 2, kStun, 0, {}, {t}, 460, t},
      {"stone ends", 2, 0, 0, {notice(2, kStone, tc::kObjectDel)}, {}, 500, t},
      {"sheep ends", 2, 0, 0, {notice(2, kSheep, tc::kObjectDel)}, {}, 500, t},
      {"unknown to the simulation", 77, 0, 0, {notice(2, kSheep, tc::kObjectDel)}, {}, 500, t},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel w;
    // Stone and sheep were added by an earlier hit.
    auto before = line(2, 0, 0, 0);
    before.odd_list = {notice(2, kStone, tc::kObjectAdd), notice(2, kSheep, tc::kObjectAdd)};
    w.tr->parseTargetRole(*w.hero, w.ae, *w.foe, before, 0, 1, nullptr);
    w.hero->soundAnimationList.clear();
    const std::size_t bodies = w.foe->bodyEffectAnimationList.size();
    auto pass = line(c.guid, 40);
    pass.odd_id = c.oddId;
    pass.fight_attr = static_cast<std::uint16_t>(c.attr);
    pass.odd_list = c.notices;
    const auto r = w.tr->parseOdd(t, w.foe, pass);
    std::vector<double> numbers;
    for (const auto& n : w.foe->hpAnimationList) numbers.push_back(n->startTime);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(w.foe->hp, c.hp);
    EXPECT_EQ(r.endTime, c.end);
    const bool stoneEnds = c.guid == 2 && !c.notices.empty() && c.notices[0].fightOdd.id == kStone;
    const bool sheepEnds = c.guid == 2 && !c.notices.empty() && c.notices[0].fightOdd.id == kSheep;
    for (const auto& g : w.foe->filtersAnimationList) {
      if (g->attr == "gray") {
        EXPECT_EQ(g->endTime, stoneEnds ? t : 0);
      }
    }
    // The sheep ends without its puff or sound: the model only.
    EXPECT_EQ(modelsAt(*w.foe, t), sheepEnds ? std::vector<std::string>{"zs-01"} : std::vector<std::string>{});
    EXPECT_TRUE(sounds(*w.hero).empty());
    EXPECT_EQ(w.foe->bodyEffectAnimationList.size(), bodies);
  }
}

// A fighter holding a resurrection status wears its mark from its death on; the revival
// of the status pass brings it back with the glow (24 frames of 25 ms) and takes the mark
// off. The mark also comes with a status added to one already dead.
TEST_F(StatusTurns, AResurrectionMarksTheDeadAndTheRevivalEndsIt) {
  foe->fightSoldier->odd_list.resize(1);
  foe->fightSoldier->odd_list[0].id = kRevive;
  foe->fightSoldier->odd_list[0].status_id = f::statuskind::resurrection;
  killFoe(500);
  const f::BodyAnimation* mark = bodyEffect(*foe, f::fightconst::RESURRECTION);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->startTime, foe->dearTime);
  EXPECT_EQ(mark->endTime, 0);

  fight.findSoldier(2)->hp = 300;
  auto revive = line(2, 0, 0, 0);
  revive.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrRevive);
  revive.odd_list = {notice(2, kRevive, tc::kObjectDel, f::statuskind::resurrection)};
  const auto r = tr->parseOdd(3000, foe, revive);
  EXPECT_FALSE(foe->dear());
  EXPECT_EQ(r.endTime, 3600);
  const f::BodyAnimation* glow = bodyEffect(*foe, "tx-fuhuo-01");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->startTime, 3000);
  EXPECT_EQ(bodyEffect(*foe, f::fightconst::RESURRECTION)->endTime, 3000);
  EXPECT_TRUE(foe->fightSoldier->odd_list.empty());  // the role's copy lost the status

  // Added to the dead: the mark from the death on.
  Duel w;
  w.killFoe(500);
  EXPECT_EQ(bodyEffect(*w.foe, f::fightconst::RESURRECTION), nullptr);
  auto add = line(2, 0, 0, 0);
  add.odd_list = {notice(2, kRevive, tc::kObjectAdd)};
  w.tr->parseTargetRole(*w.hero, w.ae, *w.foe, add, 2000, 1, nullptr);
  ASSERT_NE(bodyEffect(*w.foe, f::fightconst::RESURRECTION), nullptr);
  EXPECT_EQ(bodyEffect(*w.foe, f::fightconst::RESURRECTION)->startTime, w.foe->dearTime);
}

// A stun stands its holder back on its station 500 ms after the log's start; a removal
// or another status does not.
TEST_F(StatusTurns, AStunStandsItsHolderBackOnItsStation) {
  struct Case {
    std::uint32_t odd;
    std::uint8_t type;
    std::size_t paths;
  };
  for (const Case c : {Case{kStun, tc::kObjectAdd, 1}, Case{kStun, tc::kObjectUpdate, 1}, Case{kStun, tc::kObjectDel, 0},
                       Case{kSheep, tc::kObjectAdd, 0}}) {
    SCOPED_TRACE(testing::Message() << c.odd << " " << int(c.type));
    Duel w;
    auto l = line(2, 10);
    l.odd_list = {notice(2, c.odd, c.type)};
    w.tr->fixDizziness(1000, logOf(1, {l}));
    ASSERT_EQ(w.foe->pathAnimationList.size(), c.paths);
    if (c.paths) {
      EXPECT_EQ(w.foe->pathAnimationList[0]->startTime, 1500);
      EXPECT_FALSE(w.foe->pathAnimationList[0]->hasPoints);  // back to the station
    }
  }
}

// Two counter lines of one striker: one attack from its station with one counter text,
// and two hits on the actor with the actor's own rage.
TEST_F(StatusTurns, CounterAttacksStrikeTheActorOncePerStriker) {
  auto own = line(1, 0, 0, 0);
  own.rage = 77;
  auto c1 = line(2, 15);
  c1.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrAntiAttack);
  auto c2 = line(2, 25);
  c2.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrCounter);
  const auto log = logOf(1, {own, line(2, 30), c1, c2});
  const auto t = tr->parseTalentAntiAttack(*hero, log, 3000);
  EXPECT_EQ(t.ackTime, 3000);
  ASSERT_EQ(foe->actionAnimationList.size(), 1u);
  EXPECT_EQ(foe->actionAnimationList[0]->type, "physical1");
  EXPECT_TRUE(foe->pathAnimationList.empty());
  ASSERT_EQ(foe->skillAnimationList.size(), 1u);
  EXPECT_EQ(foe->skillAnimationList[0]->attr, 6);
  std::vector<double> values, rages;
  for (const auto& n : hero->hpAnimationList) values.push_back(n->fight_value);
  for (const auto& n : hero->rageAnimationList) rages.push_back(n->rage);
  EXPECT_EQ(values, (std::vector<double>{-15, -25}));
  EXPECT_EQ(rages, (std::vector<double>{77, 77}));
  EXPECT_EQ(hero->hp, 460);
  EXPECT_EQ(foe->hp, 500);  // the plain line is not the counter's
  // No counter line: nothing, the timing at its start.
  Duel w;
  EXPECT_EQ(w.tr->parseTalentAntiAttack(*w.hero, logOf(1, {line(2, 30)}), 3000).endTime, 3000);
  EXPECT_TRUE(w.foe->actionAnimationList.empty());
}

// An actor that walked to its target and is killed by the counter walks home first and
// dies there.
TEST_F(StatusTurns, AnActorKilledByACounterWalksBackThenDies) {
  hero->body = files->getBody("zs-03");
  fight.findSoldier(1)->skill_list = {{9001, 1}};
  fight.findSoldier(1)->hp = 0;
  auto counter = line(2, 500);
  counter.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrAntiAttack);
  const auto [end, role] = tr->parseLog(1000, logOf(1, {line(2, 30), counter}), nullptr);
  EXPECT_EQ(role, hero);
  ASSERT_TRUE(hero->dear());
  ASSERT_GE(hero->pathAnimationList.size(), 2u);  // there and back
  const auto& home = *hero->pathAnimationList.back();
  EXPECT_EQ(home.endPT, hero->station.pos());
  EXPECT_EQ(home.endTime - home.startTime, 300);
  const auto dead = hero->getLastAction("dead");
  ASSERT_NE(dead, nullptr);
  EXPECT_GE(dead->startTime, home.endTime);
  EXPECT_EQ(hero->dearTime, dead->endTime);
  EXPECT_EQ(std::count_if(hero->actionAnimationList.begin(), hero->actionAnimationList.end(),
                          [](const auto& a) { return a->type == "dead"; }),
            1);
  EXPECT_GE(end, hero->dearTime);  // the fight ended with the actor's side
}

// A fighter its death-call status saved: the call glow and the heal at the rescue, alive
// afterwards, and its view back on its station. The simulation has healed it already, so
// the hit did not lay it dead; a replayed saved log (the simulation not asked) did.
TEST_F(StatusTurns, ADeathCallRescueHealsTheFallenAndPutsItBack) {
  for (const bool savedLog : {false, true}) {
    SCOPED_TRACE(savedLog);
    Duel w;
    w.mgr->load_fight_log = savedLog;
    w.fight.findSoldier(2)->hp = 100;
    auto rescue = line(2, 100, tc::kFightAddHP, 0);
    rescue.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrDeadCall);
    const auto log = logOf(1, {line(2, 500), rescue});
    w.tr->parseLog(1000, log, nullptr);
    EXPECT_FALSE(w.foe->dear());
    EXPECT_EQ(w.foe->hp, 100);
    // The hit's hurt reaction (8 frames from 1350) ends last; the rescue starts there.
    const double at = 1550;
    const f::BodyAnimation* glow = bodyEffect(*w.foe, f::fightconst::CALL_EFFECTID);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->startTime, at);
    ASSERT_EQ(w.foe->hpAnimationList.size(), 2u);
    EXPECT_EQ(w.foe->hpAnimationList[1]->startTime, at + 350);
    EXPECT_EQ(w.foe->hpAnimationList[1]->fight_value, 100);
    const auto dead = w.foe->getLastAction("dead");
    EXPECT_EQ(dead != nullptr, savedLog);
    // The view comes back to its station: when the death has played, or at the rescue.
    ASSERT_EQ(w.foe->pathAnimationList.size(), 1u);
    EXPECT_EQ(w.foe->pathAnimationList[0]->startTime, savedLog ? dead->endTime : at);
  }
}

// A transformed fighter plays its death, then its new form rises from below its station
// while the backdrop changes; the turn waits for the change.
TEST_F(StatusTurns, ATransformedFighterDiesAndItsNewFormRises) {
  auto second = right;
  second.guid = 3;
  second.soldier_list = {unit(40, tc::kAttrMonster, 101, 4)};
  fight.addFightUser(second);
  ASSERT_NE(fight.findSoldier(40), nullptr);
  auto change = line(2, 40, 0, 0);
  change.fight_attr = static_cast<std::uint16_t>(tc::kFightAttrChange);
  auto c = f::FightAnimationMgr::newObject(5000);
  c = tr->parseAttrChange(5000, logOf(1, {line(2, 30), change}), c);
  const auto dead = foe->getLastAction("dead");
  ASSERT_NE(dead, nullptr);
  EXPECT_EQ(dead->startTime, 5000);
  EXPECT_EQ(foe->dearTime, dead->endTime);
  ASSERT_EQ(foe->callChangeAnimationList.size(), 1u);
  const auto& form = *foe->callChangeAnimationList[0];
  EXPECT_EQ(form.attr, 1);
  ASSERT_TRUE(form.soldier);
  EXPECT_EQ(form.soldier->guid, 40u);
  EXPECT_EQ(form.startTime, foe->dearTime);
  EXPECT_EQ(c.endTime, std::max(5000.0, form.endTime));
  ASSERT_EQ(foe->pathAnimationList.size(), 1u);
  const auto& rise = *foe->pathAnimationList[0];
  EXPECT_EQ(rise.startTime, form.startTime - 100);
  EXPECT_EQ(rise.endTime, form.endTime);
  EXPECT_EQ(rise.endPT, foe->station.pos());
  EXPECT_EQ(form.pt, rise.startPT);
  EXPECT_LT(rise.startPT.y, foe->station.pos().y);
  // A new form the simulation does not have: nothing.
  Duel w;
  auto none = w.tr->parseAttrChange(5000, logOf(1, {change}), f::FightAnimationMgr::newObject(5000));
  EXPECT_EQ(none.endTime, 5000);
  EXPECT_TRUE(w.foe->callChangeAnimationList.empty());
}

// A passive a status triggers: the holder plays the action effect its row names (a bare
// flag is index 0), with the hit on each struck fighter, or on itself when none is
// listed; only while it still carries the status.
TEST_F(StatusTurns, ATriggeredPassivePlaysTheActionEffectItsRowNames) {
  struct Case {
    const char* name;
    std::uint32_t odd;
    bool carried;
    std::vector<std::uint32_t> struck;
    std::uint32_t hitOn;      // 0: nothing laid
    const char* hitStyle;
    double hitAt;
  };
  const Case cases[] = {
      {"index 1 on the struck", kDoubleHit, true, {2}, 2, "tx-area", 1200},
      {"bare flag on the holder", kJolt, true, {}, 1, "tx-dao-01", 1350},
      {"status gone", kJolt, false, {2}, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Duel w;
    w.hero->body = w.files->getBody("zs-02");
    if (c.carried) {
      w.hero->fightSoldier->odd_list.resize(1);
      w.hero->fightSoldier->odd_list[0].id = c.odd;
    }
    trans::SFightOddTriggered g;
    g.use_guid = 1;
    g.odd_id = c.odd;
    for (std::uint32_t s : c.struck) {
      trans::SFightSoldierSimple v;
      v.guid = s;
      g.targetList.push_back(v);
    }
    const double end = w.tr->parseFightingPassive(1000, g, server::findOdd(c.odd, 1));
    if (c.hitOn == 0) {
      EXPECT_EQ(end, 1000);
      EXPECT_TRUE(w.hero->actionAnimationList.empty());
      continue;
    }
    ASSERT_EQ(w.hero->actionAnimationList.size(), 1u);
    EXPECT_EQ(end, w.hero->actionAnimationList[0]->endTime);
    const f::FightRole* on = c.hitOn == 1 ? w.hero : w.foe;
    const f::FightRole* other = c.hitOn == 1 ? w.foe : w.hero;
    ASSERT_FALSE(on->effectAnimationList.empty());
    EXPECT_EQ(on->effectAnimationList[0]->effectStyle.substr(0, on->effectAnimationList[0]->effectStyle.find('%')),
              c.hitStyle);
    EXPECT_EQ(on->effectAnimationList[0]->startTime, c.hitAt);
    EXPECT_TRUE(other->effectAnimationList.empty());
  }
}

// The guided copies' hooks on an enemy turn: copy 1011 with 150 energy or more on every
// enemy turn, copy 2061 with 300 or more for the enemy at index 8 casting a rage skill,
// and once only.
TEST_F(StatusTurns, TheGuidedCopiesMarkTheEnemysTurnBeforeItsFirstHit) {
  auto& eighth = fill(right, unit(3, tc::kAttrMonster, 31, 8));
  struct Case {
    const char* name;
    std::uint32_t induct;
    double energy;
    bool enemy;
    bool atEight;
    double cost;
    std::vector<std::tuple<int, double, int>> markers;  // kind, time, value
  };
  const double path = 2000;
  const Case cases[] = {
      {"1011 enough", 1011, 150, true, false, 0, {{8, path - 100, 0}, {9, path - 110, 1}}},
      {"1011 short", 1011, 149, true, false, 0, {}},
      {"1011 own turn", 1011, 500, false, false, 0, {}},
      {"2061 enough", 2061, 300, true, true, 50, {{8, path - 80, 0}, {9, path - 90, 7}}},
      {"2061 short", 2061, 299, true, true, 50, {}},
      {"2061 not at 8", 2061, 300, true, false, 50, {}},
      {"2061 no rage", 2061, 300, true, true, 0, {}},
      {"1021", 1021, 900, true, true, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mgr->othersAnimationList.clear();
    mgr->fight_induct = c.induct;
    tr->leftTotemValue = c.energy;
    server::SkillRecord skill;
    skill.self_costrage = c.cost;
    auto a = f::FightAnimationMgr::newObject(1000);
    a.pathTime = path;
    f::FightRole& actor = !c.enemy ? *hero : c.atEight ? eighth : *foe;
    tr->induct(trans::SFightSkillObject{}, a, actor, &skill);
    std::vector<std::tuple<int, double, int>> laid;
    for (const auto& m : mgr->othersAnimationList) laid.emplace_back(m->attr, m->startTime, m->val);
    EXPECT_EQ(laid, c.markers);
  }
  // The tutorial step of 2061 comes once: its marker, when due, ends the hook.
  std::vector<std::int64_t> steps;
  auto listener =
      core::EventMgr::handler([&](const core::Value& v, const core::EventName&) { steps.push_back(v.intOr(0)); });
  world.root.get<core::EventMgr>().addListener(core::EventType::FightInduct, listener);
  mgr->othersAnimationList.clear();
  mgr->fight_induct = 2061;
  tr->leftTotemValue = 300;
  server::SkillRecord cast;
  cast.self_costrage = 50;
  auto first = f::FightAnimationMgr::newObject(1000);
  first.pathTime = path;
  tr->induct(trans::SFightSkillObject{}, first, eighth, &cast);
  mgr->runOthers(path);
  EXPECT_EQ(steps, std::vector<std::int64_t>{7});
  EXPECT_EQ(mgr->fight_induct, 0u);
  mgr->othersAnimationList.clear();
  server::SkillRecord rage;
  rage.self_costrage = 50;
  auto a = f::FightAnimationMgr::newObject(3000);
  tr->induct(trans::SFightSkillObject{}, a, eighth, &rage);
  EXPECT_TRUE(mgr->othersAnimationList.empty());
}

}  // namespace
}  // namespace fight_test
