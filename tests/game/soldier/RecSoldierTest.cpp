// The hero requests and replies, played against the in-memory link: what each command
// sends, and what each reply stores, dispatches and asks of the neighbours.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/Command.h"
#include "core/EventType.h"

namespace {

using namespace soldier_test;
using game::gameData;
using game::SoldierData;
namespace ET = core::EventType;

// Logs the names of six events in the order they arrive, so a test can compare the whole sequence
// that a reply dispatches, not just its presence. A test logs in, delivers replies through the
// link, then reads the stored game data, the event log and what the formation and top bar doubles
// recorded. The exact comparisons straight after a login rely on the login itself raising none of
// the six.
struct RecSoldierTest : SoldierFixture {
  RecSoldierTest() {
    for (auto name : {ET::UserSoldierUpdate, ET::UserCopyUpdate, ET::SoldierLevelUp, ET::UserFightExtAbleUpdate,
                      ET::UserSoldierRecruit, ET::UserSimpleUpdate})
      listeners.emplace_back(name, core::EventMgr::handler([this](const core::Value&, const core::EventName& n) {
                               events.push_back(n.text());
                             }));
    core::eventMgr().addList(listeners);
  }
  // The handlers capture this fixture, so they are taken off with the same list before the base
  // fixture is torn down; left in place, they would point at a destroyed object.
  ~RecSoldierTest() override { core::eventMgr().removeList(listeners); }

  // The type says what happened to the hero and the path says why. Both matter: an update on the
  // level-up path also raises SoldierLevelUp.
  void set(std::uint32_t setType, std::uint32_t path, const trans::SUserSoldier& h) {
    trans::PRSoldierSet r;
    r.set_type = setType;
    r.set_path = path;
    r.soldier = h;
    link->deliver(r);
  }
  core::EventMgr::EventList listeners;
  std::vector<std::string> events;
};

TEST_F(RecSoldierTest, CommandsSendTheirRequestsAndRefuseAMissingHeroPair) {
  login(account());
  auto& cmd = core::command();
  const core::Value pair = core::Value::object({{"first", 1}, {"second", 7}});
  cmd.run("soldier soldierLvUp", {pair});
  ASSERT_TRUE(link->last<trans::PQSoldierLvUp>());
  EXPECT_EQ(link->last<trans::PQSoldierLvUp>()->soldier, (trans::S2UInt32{1, 7}));
  // The list mixes a proper triple with a bare string; the string is dropped and the triple is
  // still sent.
  cmd.run("soldier addxp", {pair, core::Value::array({core::Value::array({4, 7001, 3}), core::Value("x")})});
  EXPECT_EQ(link->last<trans::PQSoldierQualityAddXp>()->coin_list, (std::vector<trans::S3UInt32>{{4, 7001, 3}}));
  cmd.run("soldier recruit", {2});
  EXPECT_EQ(link->last<trans::PQSoldierRecruit>()->id, 2u);
  cmd.run("extable list", {std::int64_t{c::kAttrSoldier}});
  EXPECT_EQ(link->last<trans::PQFightExtAbleList>()->attr, c::kAttrSoldier);

  // A bare number where a hero pair is due and the value 70000 must both send nothing, so the
  // count of sent messages has to stand still.
  const std::size_t before = link->sent().size();
  cmd.run("soldier starup", {core::Value(5)});
  cmd.run("soldier add", {core::Value(70000)});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_TRUE(mentions(t.printedOn("error"), "soldier starup: no hero pair"));
}

TEST_F(RecSoldierTest, OnlyAFirstArrivingCommonHeroJoinsTheLineUp) {
  login(account());
  set(c::kObjectAdd, c::kPathSoldierAdd, hero(2, 201));
  EXPECT_EQ(formation->placed, (std::vector<Formation::Call>{{c::kFormationTypeCommon, 2, c::kAttrSoldier, true}}));
  set(c::kObjectAdd, c::kPathSoldierAdd, hero(2, 201));  // now present
  set(c::kObjectAdd, c::kPathSoldierAdd, hero(3, 202));
  auto tomb = hero(1, 203);
  tomb.soldier_type = c::kSoldierTypeTombSelf;
  set(c::kObjectAdd, c::kPathSoldierAdd, tomb);
  set(c::kObjectUpdate, c::kPathSoldierAdd, hero(1, 203));  // an update is no arrival
  // The four deliveries after the first must leave the single recorded call as it was.
  EXPECT_EQ(formation->placed.size(), 1u);
  // Heroes are looked up by guid within a soldier type, so the tomb hero with guid 1 is asked for
  // together with its type.
  EXPECT_EQ(SoldierData::getSoldier(1, c::kSoldierTypeTombSelf)->soldier_id, 203u);

  // Drops what the arrivals logged, so the removal's two events are compared alone.
  events.clear();
  set(c::kObjectDel, c::kPathSoldierDel, hero(3, 202));
  EXPECT_EQ(SoldierData::getSoldier(3), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"UserSoldierUpdate", "UserCopyUpdate"}));
}

TEST_F(RecSoldierTest, LevelUpShowsTheSpentWaterOnlyAfterARequestSetIt) {
  login(account());
  set(c::kObjectUpdate, c::kPathSoldierLvUp, hero(1, 201, 7));
  EXPECT_TRUE(top->reduced.empty());
  // The level-up event comes ahead of the two general updates, which a removal raises as well.
  EXPECT_EQ(events, (std::vector<std::string>{"SoldierLevelUp", "UserSoldierUpdate", "UserCopyUpdate"}));
  // Stands for the cost a level-up request leaves behind. The first reply found none and left the
  // top bar alone; the next one reports 300 as spent.
  soldiers().lvUpNeed = 300;
  set(c::kObjectUpdate, c::kPathSoldierLvUp, hero(1, 201, 8));
  EXPECT_EQ(top->reduced, (std::vector<std::pair<std::string, std::uint32_t>>{{"con_solution", 300}}));
}

TEST_F(RecSoldierTest, QualityStepRaisesTheFlagOnlyFromStepTwo) {
  login(account());
  auto& define = game::soldierDefine();
  define.qStepQualify = 1;
  set(c::kObjectUpdate, c::kPathSoldierQualityUp, hero(1, 201, 1, 1, 2));
  EXPECT_FALSE(define.stepUp);
  // The same kind of reply now raises the flag and keeps the hero as delivered, with quality 3;
  // just the step differs from the delivery before.
  define.qStepQualify = 2;
  set(c::kObjectUpdate, c::kPathSoldierQualityUp, hero(1, 201, 1, 1, 3));
  EXPECT_TRUE(define.stepUp);
  EXPECT_EQ(define.stepUpSoldier->quality, 3u);
}

TEST_F(RecSoldierTest, AttributeBlocksAreReplacedRemovedAndRecountTheLineUp) {
  login(account());
  // Hero 1 and totem 9 stand in the line-up and hero 2 does not, so hero 2's block is stored
  // without counting towards the total.
  formation->lineUp = std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, c::kAttrSoldier}, {9, c::kAttrTotem}};
  auto entry = [](std::uint32_t guid, std::uint32_t attr, std::uint32_t hp) {
    trans::SFightExtAbleInfo e;
    e.guid = guid;
    e.attr = attr;
    e.able.hp = hp;
    return e;
  };
  trans::PRFightExtAbleList list;
  list.attr = c::kAttrSoldier;
  list.fightextable_list = {entry(1, c::kAttrSoldier, 1000), entry(2, c::kAttrSoldier, 500)};
  link->deliver(list);
  // With hp alone set, the value is 0.4 per point: hero 1's 1000 gives 400, and hero 2's 500 would
  // have made it 600.
  EXPECT_EQ(gameData().simple()->fight_value, 400u);

  trans::PRFightExtAbleList totems;
  totems.attr = c::kAttrTotem;
  totems.fightextable_list = {entry(9, c::kAttrTotem, 100)};
  link->deliver(totems);
  // A list reply replaces the blocks of its own attribute, so both hero blocks outlive the totem
  // list; the totem's 100 hp then adds 40 to the 400.
  EXPECT_EQ(gameData().user.fightextable_map.at(c::kAttrSoldier).size(), 2u);
  EXPECT_EQ(gameData().simple()->fight_value, 440u);

  trans::PRFightExtAbleSet set;
  set.set_type = c::kObjectUpdate;
  set.fightextable = entry(1, c::kAttrSoldier, 2000);
  link->deliver(set);
  EXPECT_EQ(SoldierData::getFightValue(1, c::kAttrSoldier), 800u);
  // The same message with another type removes the block. Hero 1's 800 leaves the total and the
  // totem's 40 remains.
  set.set_type = c::kObjectDel;
  link->deliver(set);
  EXPECT_EQ(SoldierData::getSoldierFightExtAble(1), nullptr);
  EXPECT_EQ(gameData().simple()->fight_value, 40u);
}

TEST_F(RecSoldierTest, RecruitReplyWithTheRosterClosedKeepsTheTopBarAndEquipShareIsKept) {
  login(account());
  trans::PRSoldierRecruit r;
  r.id = 1;
  link->deliver(r);
  r.id = 77;  // no such row: no popup, the events all the same
  link->deliver(r);
  EXPECT_TRUE(top->visible.empty());
  // Each reply raises the update and then the recruit event, so two replies give the pair twice.
  EXPECT_EQ(events, (std::vector<std::string>{"UserSoldierUpdate", "UserSoldierRecruit", "UserSoldierUpdate",
                                              "UserSoldierRecruit"}));
  trans::PRSoldierEquipExt ext;
  // The second number is the guid under which the shared block is found again.
  ext.soldier = {1, 4};
  ext.able.hp = 30;
  link->deliver(ext);
  ASSERT_NE(soldiers().getEquipExtByGuid(4), nullptr);
  EXPECT_EQ(soldiers().getEquipExtByGuid(4)->hp, 30u);
}

}  // namespace
