// Battle roles: filling by unit kind with its fallbacks, views and bars, emptying, new
// units in mid-fight, and the insertion rules of the record lists.
#include <gtest/gtest.h>

#include "core/Config.h"
#include "game/fight/FightFixture.h"

namespace fight_test {
namespace {

using FD = f::FightData;

TEST_F(FightFixture, InitFindsTheBodyByKind) {
  auto& hero = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  EXPECT_EQ(hero.body->style, "zs-01");
  EXPECT_EQ(hero.sound, files->getSound("zs-01"));
  EXPECT_EQ(hero.hp, 500);
  EXPECT_EQ(hero.maxHp, 800);
  EXPECT_EQ(hero.camp, 1u);
  EXPECT_TRUE(hero.playerInfo->soldier_list.empty());

  auto& monster = fill(side(2, tc::kAttrMonster), unit(2, tc::kAttrMonster, 100, 4));
  EXPECT_EQ(monster.body->style, "boss-01");
  EXPECT_EQ(monster.sound, nullptr);

  // Totems: the level picks the model; an enemy totem of a non-player side shows level 5.
  auto totemUnit = unit(3, tc::kAttrTotem, 1901, 3);
  totemUnit.totem.level = 2;
  totemUnit.skill_list = {{9001, 1}};
  auto& own = fill(side(1), totemUnit);
  // The level is appended to the model's name, so level 2 shows tt-huo2 and the forced level 5
  // below shows tt-huo5.
  EXPECT_EQ(own.body->style, "tt-huo2");
  EXPECT_EQ(own.totem_level, 2u);
  ASSERT_NE(own.skill, nullptr);
  EXPECT_EQ(own.skill->id, 9001);
  ASSERT_NE(own.totemOdd, nullptr);
  EXPECT_EQ(own.totemOdd->id, 502);
  auto& enemy = fill(side(2, tc::kAttrMonster), totemUnit);
  EXPECT_EQ(enemy.totem_level, 5u);
  EXPECT_EQ(enemy.body->style, "tt-huo5");
  // This unit has the same side and position as the enemy totem above and so takes over its role.
  // The checks on that one have to come before this fill.
  auto& arena = fill(side(2, tc::kAttrPlayer), totemUnit);  // another player's totem keeps its level
  EXPECT_EQ(arena.totem_level, 2u);
  auto water = unit(4, tc::kAttrTotem, 1902, 6);
  water.totem.level = 1;
  auto& w = fill(side(1), water);
  EXPECT_EQ(w.skill, nullptr);
  EXPECT_EQ(w.totemOdd, nullptr);  // its row has no formation bonus
  EXPECT_TRUE(world.printedOn("error").empty());
}

TEST_F(FightFixture, InitFallsBackAndTakesTheNewUnitsHpWithoutAnyBody) {
  // A row whose model the definitions lack: the fallback body.
  auto& r = fill(side(1), unit(1, tc::kAttrSoldier, 13, 0));
  EXPECT_EQ(r.body->style, f::fallbackBodyStyle());
  // A kind without rows keeps the body the role had (a row-less unit).
  r.init(side(1), unit(2, tc::kAttrPlayer, 0, 0));
  EXPECT_EQ(r.body->style, f::fallbackBodyStyle());
  // The fallback missing too: an error line, no sound, and this unit's hp, not the last.
  world.root.get<core::Config>().data["fallbackBodyStyle"] = "nowhere";
  auto& hero = fill(side(1), unit(5, tc::kAttrSoldier, 11, 1));
  ASSERT_NE(hero.sound, nullptr);
  hero.releaseAll();
  hero.init(side(1), unit(6, tc::kAttrSoldier, 13, 1, 120, 300));
  EXPECT_EQ(hero.body, nullptr);
  EXPECT_EQ(hero.sound, nullptr);
  // The earlier unit had 500 of 800 hp, so 120 of 300 proves that the numbers are taken even
  // though no body was found.
  EXPECT_EQ(hero.hp, 120);
  EXPECT_EQ(hero.maxHp, 300);
  // The count covers the whole test: a model replaced by a working fallback prints nothing, and
  // only the missing fallback adds a line.
  EXPECT_EQ(world.printedOn("error").size(), 1u);
}

TEST_F(FightFixture, ViewsBarsAndRelease) {
  auto& hero = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  auto& wolf = fill(side(2, tc::kAttrMonster), unit(2, tc::kAttrMonster, 31, 0));
  auto totemUnit = unit(3, tc::kAttrTotem, 1901, 3);
  totemUnit.totem.level = 2;
  auto& totem = fill(side(1), totemUnit);
  hero.initView();
  wolf.initView();
  totem.initView();
  // Views are recorded in the order of the initView calls: hero, wolf, totem. The index into the
  // list depends on that order.
  auto heroView = views->lent[0];
  EXPECT_EQ(heroView->style(), "zs-01");
  EXPECT_FALSE(heroView->facing);
  EXPECT_EQ(heroView->quality, 4u);
  ASSERT_NE(hero.hpView, nullptr);
  EXPECT_EQ(hero.hpView->maxHp, 800);
  EXPECT_EQ(hero.hpView->hp, 500);
  EXPECT_EQ(hero.hpView->lastRage, 30);
  EXPECT_NE(hero.layer, nullptr);
  EXPECT_TRUE(views->lent[1]->facing);
  EXPECT_EQ(views->lent[1]->quality, tc::kQualityGreen);  // monsters' bars are green
  EXPECT_EQ(totem.hpView, nullptr);
  EXPECT_EQ(totem.layer, nullptr);
  // A second initView gives the first view back.
  hero.initView();
  EXPECT_EQ(views->returned.size(), 1u);

  // Records with attached nodes are detached when the role empties.
  auto parent = engine::Node::create();
  auto effect = FD::createEffectAnimation(nullptr, 0, "tx-dao-01%hit", &hero, false).first;
  // The nodes are attached by hand, since creating a record does not draw it. Without them the
  // release would have nothing to take off the parent.
  effect->uiEffect = engine::Node::create();
  parent->addChild(effect->uiEffect);
  hero.effectAnimationList.push_back(effect);
  auto text = FD::createSkillName(&hero, 0, 1, nullptr, nullptr, std::nullopt, std::nullopt, "");
  text->text = engine::Node::create();
  parent->addChild(text->text);
  hero.skillAnimationList.push_back(text);
  hero.dearTime = 900;
  // The second initView replaced the hero's first view, so the one to be released is the last lent
  // and no longer heroView.
  auto current = views->lent.back();
  hero.releaseAll();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_TRUE(hero.effectAnimationList.empty());
  EXPECT_FALSE(hero.filled());
  EXPECT_EQ(hero.playerView, nullptr);
  EXPECT_EQ(hero.dearTime, f::kAliveTime);
  EXPECT_EQ(current->touchRemoved, 1);
  EXPECT_EQ(views->returned.back(), current);
  EXPECT_NE(hero.layer, nullptr);  // the layer goes only with releaseLayer
  hero.releaseLayer();
  EXPECT_EQ(hero.layer, nullptr);
}

TEST_F(FightFixture, AttrCallEndsTheOldRecordsAndShowsTheAppearEffect) {
  auto& r = fill(side(2, tc::kAttrMonster), unit(1, tc::kAttrMonster, 31, 4));
  r.initView();
  for (auto* list : {&r.actionAnimationList}) list->push_back(FD::createActionAnimation(nullptr, 100));
  r.pauseAnimationList.push_back(f::newAnimation<f::PauseAnimation>());
  r.effectAnimationList.push_back(FD::createEffectAnimation(nullptr, 100, "tx-dao-01%hit", &r, false).first);
  trans::SFightOrderTarget hit;
  auto number = FD::createSubValueAnimation(hit, 100);
  number->number = engine::Node::create();
  r.hpAnimationList.push_back(number);
  r.callChangeAnimationList.push_back(f::newAnimation<f::ChangeAnimation>());
  // These shared pointers keep the old records reachable, whatever attrCall does to the lists that
  // hold them.
  auto oldAction = r.actionAnimationList[0];
  auto oldPause = r.pauseAnimationList[0];
  auto oldEffect = r.effectAnimationList[0];
  r.dearTime = 4000;

  auto layer = engine::Node::create();
  r.attrCall(layer, 5000, side(2, tc::kAttrMonster), unit(7, tc::kAttrMonster, 100, 4));
  // Records still running on the old unit are cut 10 ms before the new one appears, 5000 - 10 =
  // 4990, whether they had an end of their own or not. Numbers and pending model changes are
  // dropped instead, and the number's node goes back to the view pool.
  for (double end : {oldAction->endTime, oldPause->endTime, oldEffect->endTime}) EXPECT_EQ(end, 4990);
  EXPECT_TRUE(r.hpAnimationList.empty());
  EXPECT_TRUE(r.callChangeAnimationList.empty());
  EXPECT_EQ(views->numbers.size(), 1u);
  EXPECT_EQ(r.guid, 7u);
  EXPECT_EQ(r.body->style, "boss-01");
  EXPECT_EQ(r.dearTime, f::kAliveTime);
  ASSERT_NE(r.playerView, nullptr);
  EXPECT_EQ(r.playerView->node()->getParent().get(), layer.get());
  EXPECT_EQ(r.playerView->node()->getPosition(), r.station.pos());
  ASSERT_EQ(r.bodyEffectAnimationList.size(), 1u);  // the appear effect, 24 frames
  EXPECT_EQ(r.bodyEffectAnimationList[0]->startTime, 5000);
  // The appear effect has 24 frames of 25 ms, which makes 600 ms from the call at 5000.
  EXPECT_EQ(r.bodyEffectAnimationList[0]->endTime, 5600);
  // The bar hangs on the new view above the head.
  ASSERT_NE(r.hpView, nullptr);
  EXPECT_EQ(r.hpView->node->getParent().get(), r.playerView->node().get());
  EXPECT_EQ(r.hpView->node->getPosition(), (engine::Vec2{-40, 40 - 160}));
}

TEST_F(FightFixture, AttrChangeAndAttrModelSwapTheShownModel) {
  auto& boss = fill(side(2, tc::kAttrMonster), unit(1, tc::kAttrMonster, 100, 4));
  boss.initView();
  boss.dearTime = 3000;
  boss.attrChange(unit(2, tc::kAttrMonster, 101, 4), {600, 300});
  EXPECT_EQ(boss.body->style, "boss-02");
  // Only the shown body changes. The name from the first fill stays, so code that compares
  // animation_name with the body's style sees a difference after a change.
  EXPECT_EQ(boss.animation_name, "boss-01");  // kept
  EXPECT_EQ(boss.hp, 500);
  EXPECT_EQ(boss.dearTime, f::kAliveTime);
  EXPECT_EQ(boss.playerView->style(), "boss-02");
  // The new view stands at the point passed in and not at the role's station.
  EXPECT_EQ(boss.playerView->node()->getPosition(), (engine::Vec2{600, 300}));
  boss.attrChange(unit(3, tc::kAttrMonster, 102, 4), {0, 0});  // its model is missing
  // A change has a fallback style of its own, separate from the one that init uses.
  EXPECT_EQ(boss.body->style, f::changeFallbackBodyStyle());

  // A model change, and back to the own style before the next attack.
  auto& hero = fill(side(1), unit(5, tc::kAttrSoldier, 11, 0));
  auto layer = engine::Node::create();
  hero.initView();
  hero.attrModel(layer, "zs-01");  // already shown: nothing happens
  // Returned views are counted over the whole test, and the boss's changes above add none. The 0
  // here and the 1 after the next call therefore belong to the hero alone.
  EXPECT_EQ(views->returned.size(), 0u);
  hero.attrModel(layer, "yang");
  EXPECT_EQ(views->returned.size(), 1u);
  EXPECT_EQ(hero.playerView->style(), "yang");
  EXPECT_EQ(views->lent.back()->action, "stand");
  EXPECT_EQ(hero.playerView->node()->getParent().get(), layer.get());
  EXPECT_EQ(hero.hpView->node->getParent().get(), hero.playerView->node().get());
  // recoverStyle does not swap the view at once. It queues a change record at the given time that
  // names the role's own style.
  hero.recoverStyle(900);
  ASSERT_EQ(hero.callChangeAnimationList.size(), 1u);
  EXPECT_EQ(hero.callChangeAnimationList[0]->style, "zs-01");
  EXPECT_EQ(hero.callChangeAnimationList[0]->startTime, 900);
}

TEST_F(FightFixture, QuestionsAboutTheUnit) {
  f::FightRole& empty = (*roles)[5];
  EXPECT_FALSE(empty.isStatus(6));
  EXPECT_FALSE(empty.checkAttr(tc::kAttrSoldier));
  EXPECT_EQ(empty.getNormalSkill(1), nullptr);
  auto u = unit(1, tc::kAttrSoldier, 11, 0);
  u.skill_list = {{9001, 1}, {9002, 1}};
  u.odd_list = {trans::SFightOdd{}, trans::SFightOdd{}};
  // Both entries share the id 70 and differ only in status, which lets the removal below show that
  // it takes one entry and not every entry with that id.
  u.odd_list[0].id = 70;
  u.odd_list[0].status_id = 6;
  u.odd_list[1].id = 70;
  u.odd_list[1].status_id = 36;
  auto& r = fill(side(1), u);
  EXPECT_EQ(r.getNormalSkill(2)->id, 9002);
  EXPECT_EQ(r.getNormalSkill(3), nullptr);
  // Skill positions count from 1, so 0 is free to mean that nothing matched. The second number has
  // to match as well: 9002 is found with 1 but not with 2.
  EXPECT_EQ(r.getSkillIndex(9002, 1), 2);
  EXPECT_EQ(r.getSkillIndex(9002, 2), 0);
  EXPECT_TRUE(r.isStatus(36));
  trans::SFightOddSet del;
  del.set_type = tc::kObjectDel;
  del.fightOdd.id = 70;
  r.setOdd(del);  // the first instance of that id only
  EXPECT_FALSE(r.isStatus(6));
  EXPECT_TRUE(r.isStatus(36));
  // Hp is held between 0 and the unit's maximum of 800, so neither an overkill nor an excessive
  // heal leaves the range.
  r.setHp(-900);
  EXPECT_EQ(r.hp, 0);
  r.setHp(5000);
  EXPECT_EQ(r.hp, 800);
  EXPECT_FALSE(r.getMirror(0));
  EXPECT_TRUE((*roles)[9].getMirror(123456));
}

TEST_F(FightFixture, TextSpacingNumberAlternationAndHurtTimes) {
  f::AnimList<f::TextAnimation> list;
  auto text = [](double t) {
    return FD::createSkillName(nullptr, t, 1, nullptr, nullptr, std::nullopt, std::nullopt, "");
  };
  std::vector<double> starts;
  // Texts keep 200 ms between their starts. The second 1000 moves to 1200, and 1100 then moves to
  // 1200 + 200 = 1400, since the distance is measured from the moved start. 5000 is far enough
  // away and stays. The end moves along with the start, so each text keeps its 1350 ms.
  for (double t : {1000.0, 1000.0, 1100.0, 5000.0}) {
    auto r = text(t);
    f::FightRole::deferAnimation(list, r, 50);
    starts.push_back(r->startTime);
    EXPECT_EQ(r->endTime - r->startTime, 1350);
  }
  EXPECT_EQ(starts, (std::vector<double>{1000, 1200, 1400, 5000}));
  f::AnimList<f::TextAnimation> later;
  f::FightRole::deferAnimation(later, text(1000));
  auto early = text(900);
  // A text that asks for a time before the last one is not slotted in front of it; it too goes 200
  // ms behind, to 1200.
  f::FightRole::deferAnimation(later, early);
  EXPECT_EQ(early->startTime, 1200);

  auto& r = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  EXPECT_EQ(r.updateHurtTime(1000), 1000);
  std::vector<bool> offsets;
  for (double t : {1000.0, 1000.0, 1000.0, 1000.0}) {
    auto n = FD::createSubValueAnimation(trans::SFightOrderTarget{}, t);
    r.filterHp(n);
    offsets.push_back(n->offset);
  }
  EXPECT_EQ(offsets, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(r.updateHurtTime(1000), 1100);
  // Only the newest number matters here. Once it starts before the asked time, even by 1 ms, the
  // time comes back unchanged instead of being pushed on by 100.
  r.hpAnimationList.back()->startTime = 999;
  EXPECT_EQ(r.updateHurtTime(1000), 1000);
}

TEST_F(FightFixture, ActionEffectPauseFilterAndEnergyLists) {
  auto& r = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  auto act = [](const char* type, double s, double e) {
    auto a = f::newAnimation<f::ActionAnimation>();
    a->type = type;
    a->startTime = s;
    a->endTime = e;
    return a;
  };
  struct Case {
    const char* type;
    double start, end;
    bool joins;
  };
  ASSERT_TRUE(r.filterAction(act("bruise", 1000, 1300)));
  // A bruise must start strictly after the end of the last bruise: 1300 is refused and 1301 is
  // accepted, unless its own end lies before its start. The death joins although it overlaps the
  // first bruise, so the types do not block each other.
  for (Case c : {Case{"bruise", 1300, 1500, false}, Case{"bruise", 1301, 1300, false},
                 Case{"dead", 1100, 1500, true}, Case{"bruise", 1301, 1600, true}}) {
    EXPECT_EQ(r.filterAction(act(c.type, c.start, c.end)), c.joins) << c.type << " " << c.start;
  }
  EXPECT_EQ(r.getLastAction("bruise")->startTime, 1301);
  // The latest end in the list is 1600, and 50 is added to it. The 100 passed in lies earlier and
  // has no effect.
  EXPECT_EQ(r.getLastActionEndTime(100), 1650);
  r.filterAction(act("dead", 2000, 2400));
  r.delAction("dead", 0);
  EXPECT_EQ(r.getLastAction("dead")->startTime, 2000);
  // The number is larger than the count of deaths in the list, and both of them go. After the call
  // with 0 the later one was still there.
  r.delAction("dead", 99);
  EXPECT_EQ(r.getLastAction("dead"), nullptr);

  auto e1 = FD::createEffectAnimation(nullptr, 500, "tx-dao-01%hit", &r, false).first;
  r.filterEffect(e1);
  r.filterEffect(FD::createEffectAnimation(nullptr, 500, "tx-dao-01%hit", &r, false).first);
  // An equal effect at the same start is dropped as a duplicate, but a difference of 1 ms is
  // enough to join.
  r.filterEffect(FD::createEffectAnimation(nullptr, 501, "tx-dao-01%hit", &r, false).first);
  EXPECT_EQ(r.effectAnimationList.size(), 2u);

  trans::SFightOddSet add, del;
  add.set_type = tc::kObjectAdd;
  del.set_type = tc::kObjectDel;
  r.filterPetrifaction(add, "gray", 100, 0);
  r.filterPetrifaction(add, "white", 100, 300);
  // The removal closes the open gray filter at 700. The white one has another name and was given
  // its end on creation, so it keeps 300.
  r.filterPetrifaction(del, "gray", 700, 0);
  EXPECT_EQ(r.filtersAnimationList[0]->endTime, 700);
  EXPECT_EQ(r.filtersAnimationList[1]->endTime, 300);
  r.filterPause(add, 100);
  r.filterPause(add, 200);
  r.filterPause(del, 900);
  for (const auto& p : r.pauseAnimationList) EXPECT_EQ(p->endTime, 900);

  auto energy = [](double t, std::uint32_t v) {
    auto e = f::newAnimation<f::TotemValueAnimation>();
    e->startTime = e->endTime = t;
    e->value = v;
    return e;
  };
  // The second entry repeats the value 300 and is dropped. The third carries a new value but an
  // earlier time, so its start moves to 1000 + 10 = 1010 to keep the list in order. Its end is
  // left at 900, so an end before the start is possible here.
  for (auto [t, v] : {std::pair{1000.0, 300u}, {2000.0, 300u}, {900.0, 400u}, {3000.0, 500u}}) r.filterTotemValue(energy(t, v));
  ASSERT_EQ(r.totemValueAnimationList.size(), 3u);
  EXPECT_EQ(r.totemValueAnimationList[1]->startTime, 1010);
  EXPECT_EQ(r.totemValueAnimationList[1]->endTime, 900);
  EXPECT_EQ(r.totemValueAnimationList[2]->value, 500u);
  auto& totem = fill(side(1), unit(2, tc::kAttrTotem, 1901, 3));
  totem.filterTotemValue(energy(1000, 300));
  totem.filterTotemValue(energy(500, 300));
  // A totem treats a repeated value differently: one record remains, and it takes the earlier of
  // the two times, 500.
  ASSERT_EQ(totem.totemValueAnimationList.size(), 1u);
  EXPECT_EQ(totem.totemValueAnimationList[0]->startTime, 500);
}

// Body effects: once effects, lasting effects, removals, clearing and side-wide ones.
class BodyEffects : public FightFixture {
 protected:
  // Builds a body record for one status. The flag once decides which of the two effect fields is
  // filled, and that field is what later tells a once effect from a lasting one. The end is
  // overwritten after creation: 0 leaves it open, any other value gives the record a fixed end.
  std::shared_ptr<f::BodyAnimation> rec(f::FightRole& role, double start, double end, const char* id,
                                        std::uint8_t setType, const char* effect, bool once, double sideWide = 0,
                                        const char* flag = nullptr) {
    auto odd = std::make_shared<f::BodyOdd>();
    odd->id = id;
    (once ? odd->onceeffect : odd->buffeffect) = effect;
    odd->buff_only = sideWide;
    trans::SFightOddSet set;
    set.set_type = setType;
    auto r = FD::createBodyAnimation(start, set, odd, files->getEffect(effect), &role,
                                     flag ? std::optional<std::string>(flag) : std::nullopt);
    r->endTime = end;
    r->role = &role;
    return r;
  }
  // Member initializers run in the constructor, after the base fixture's but before SetUp. fill
  // therefore has to work as soon as the fixture is constructed.
  f::FightRole& hero = fill(side(1), unit(1, tc::kAttrSoldier, 11, 0));
  f::FightRole& mate = fill(side(1), unit(2, tc::kAttrSoldier, 12, 1));
};

TEST_F(BodyEffects, OnceEffectsStartAtTheNextFreeTime) {
  auto a = rec(hero, 2000, 0, "7", tc::kObjectAdd, "BUFF-xuanyun", true);  // 16 frames
  // A once effect returns the time at which it is over, so that a following effect can start
  // there: 2000 + 16 * 25 = 2400.
  EXPECT_EQ(hero.filterBodyEffectAdd(a), 2400);
  EXPECT_EQ(a->startTime, 2000);
  EXPECT_EQ(a->endTime, 2400);
  auto b = rec(hero, 2000, 2000, "7", tc::kObjectAdd, "BUFF-xuanyun", true);
  // This record arrives with an end of 2000 already set, so it starts 1 ms after that end and runs
  // its 400 ms from there.
  EXPECT_EQ(hero.filterBodyEffectAdd(b), 2001 + 400);
  EXPECT_EQ(b->startTime, 2001);
  // A once effect without its item shows nothing and gives its start back.
  auto c = rec(hero, 3000, 0, "8", tc::kObjectAdd, "BUFF-none", true);
  EXPECT_EQ(hero.filterBodyEffectAdd(c), 3000);
  EXPECT_EQ(hero.bodyEffectAnimationList.size(), 2u);
  // A removal closes the earlier records of its status.
  auto d = rec(hero, 5000, 0, "7", tc::kObjectDel, "BUFF-xuanyun", true);
  // The removal rewrites the ends of both records to 5000, although they had already run out at
  // 2400 and 2401.
  EXPECT_EQ(hero.filterBodyEffectOnce(d), 5000);
  EXPECT_EQ(a->endTime, 5000);
  EXPECT_EQ(b->endTime, 5000);
}

TEST_F(BodyEffects, LastingEffectsOpenOnceAndCloseOnRemoval) {
  auto first = rec(hero, 1000, 0, "9", tc::kObjectAdd, "BUFF-hudun", false);
  EXPECT_EQ(hero.filterBodyEffectAdd(first), 1000);
  EXPECT_EQ(first->endTime, 0);
  auto again = rec(hero, 1500, 0, "9", tc::kObjectAdd, "BUFF-hudun", false);
  // The refused record still returns its start, so the return value does not tell whether it
  // joined.
  EXPECT_EQ(hero.filterBodyEffectAdd(again), 1500);
  EXPECT_EQ(hero.bodyEffectAnimationList.size(), 1u);  // joined once
  // A removal with an end changes nothing; an open removal closes at T.
  EXPECT_EQ(hero.filterBodyEffectBuff(rec(hero, 1800, 1900, "9", tc::kObjectDel, "BUFF-hudun", false)), 1901);
  EXPECT_EQ(first->endTime, 0);
  EXPECT_EQ(hero.filterBodyEffectBuff(rec(hero, 2000, 0, "9", tc::kObjectDel, "BUFF-hudun", false)), 2000);
  EXPECT_EQ(first->endTime, 2000);
  auto later = rec(hero, 2500, 0, "9", tc::kObjectAdd, "BUFF-hudun", false);
  // The earlier record is closed by now, so the same status may open a second one.
  hero.filterBodyEffectAdd(later);
  EXPECT_EQ(hero.bodyEffectAnimationList.size(), 2u);
  // The once effect of a status that also lasts: the lasting one follows where it ends.
  auto once = rec(hero, 3000, 0, "10", tc::kObjectAdd, "BUFF-hudun", true, 0, "once");
  const double next = hero.filterBodyEffectAdd(once);
  EXPECT_EQ(next, 3250);
  auto buff = rec(hero, next, 0, "10", tc::kObjectAdd, "BUFF-hudun", false);
  EXPECT_EQ(hero.filterBodyEffectAdd(buff), 3250);
  EXPECT_EQ(buff->startTime, 3250);

  // A clearing record (a status with neither effect) closes everything, open ones too.
  auto clearOdd = std::make_shared<f::BodyOdd>();
  trans::SFightOddSet set;
  set.set_type = tc::kObjectDel;
  auto clear = FD::createBodyAnimation(4000, set, clearOdd, nullptr, &hero, std::nullopt);
  EXPECT_EQ(hero.filterBodyEffectBuff(clear), 4000);
  for (const auto& r : hero.bodyEffectAnimationList) EXPECT_EQ(r->endTime, 4000);
}

TEST_F(BodyEffects, SideWideEffectsShowOncePerSide) {
  auto& colony = mgr->colonyBuffAnimationList;
  fill(side(1), unit(4, tc::kAttrSoldier, 12, 4));  // the centre: its body anchors the effect
  auto a = rec(hero, 1000, 0, "11", tc::kObjectAdd, "BUFF-hudun", false, 1);
  auto b = rec(mate, 1000, 0, "11", tc::kObjectAdd, "BUFF-hudun", false, 1);
  EXPECT_EQ(hero.filterBodyEffectAdd(a), 1000);
  // The mate's record finds an open one for the same status and side, and is not added. Side-wide
  // records live in the manager's list, shared by both sides, and not in the list of the role.
  EXPECT_EQ(mate.filterBodyEffectAdd(b), 1000);
  ASSERT_EQ(colony.size(), 1u);
  EXPECT_TRUE(a->decorated);
  EXPECT_FALSE(a->mirror);
  EXPECT_EQ(a->proxyBody->style, "fs-01");
  EXPECT_EQ(a->coord, (*roles)[4].station.pos());
  EXPECT_TRUE(hero.bodyEffectAnimationList.empty());
  // The other side has its own.
  auto& enemy = fill(side(2), unit(9, tc::kAttrSoldier, 11, 0));
  enemy.filterBodyEffectAdd(rec(enemy, 1000, 0, "11", tc::kObjectAdd, "BUFF-hudun", false, 1));
  ASSERT_EQ(colony.size(), 2u);
  EXPECT_EQ(colony[1]->proxyBody->style, "zs-01");  // no centre there: its own body
  // A removal for either role closes its side's record only.
  mate.filterBodyEffectBuff(rec(mate, 3000, 0, "11", tc::kObjectDel, "BUFF-hudun", false, 1));
  EXPECT_EQ(colony[0]->endTime, 3000);
  EXPECT_EQ(colony[1]->endTime, 0);
  // Side-wide once effects join once per role.
  hero.filterBodyEffectAdd(rec(hero, 5000, 0, "12", tc::kObjectAdd, "BUFF-xuanyun", true, 1));
  mate.filterBodyEffectAdd(rec(mate, 5000, 0, "12", tc::kObjectAdd, "BUFF-xuanyun", true, 1));
  // Two lasting records, one for each side, plus one once effect for each of the two roles.
  EXPECT_EQ(colony.size(), 4u);
}

}  // namespace
}  // namespace fight_test
