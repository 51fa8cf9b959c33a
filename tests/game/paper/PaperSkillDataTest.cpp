// The crafting professions: the products a profession sees and may make, the costs, the
// next level, the windows' shared state, the requests, the replies and the error text.
#include <gtest/gtest.h>

#include <algorithm>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/paperq.h"
#include "trans/gen/Constants.h"

namespace {

namespace E = core::EventType;
using game::PaperSkillData;

// Plate 301..303 (limits 2, 3, 4; discount 1500 at level 1), mail 201, cloth 1..2, no
// leather; plate products of levels 0 to 4, a mail and a cloth product, a general one.
struct PaperSkillDataTest : player_test::PlayerFixture {
  // Login is left to the tests, because each one picks its own profession and energy.
  PaperSkillDataTest() {
    t.root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-paper", true);
    game::registerFeature(t.root, "paper");
  }
  // Logs in with a whole fresh account, so a test may call it again to change profession; skill 0
  // stands for none learned.
  void learned(std::uint32_t skill, std::uint32_t energy = 0) {
    auto u = account();
    u.other.paper_skill = skill;
    u.coin.active_score = energy;
    loginWith(u);
  }
  // Sorted, so the comparisons check which products are listed and not their order.
  static std::vector<std::uint32_t> ids(const std::vector<server::PaperCreatePtr>& list) {
    std::vector<std::uint32_t> out;
    for (const auto& p : list) out.push_back(static_cast<std::uint32_t>(p->item_id));
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PaperSkillDataTest, AProfessionSeesItsProductsUpToOneLevelAboveItsLimit) {
  learned(0);
  EXPECT_TRUE(PaperSkillData::getPaperList().empty());
  EXPECT_EQ(PaperSkillData::getPaperSkillType(), 0u);
  EXPECT_FALSE(PaperSkillData::getJSkill());

  learned(301, 85);
  EXPECT_EQ(PaperSkillData::getPaperSkillType(), 4u);
  // Plate 301 has limit 2, so plate products of levels 0 to 3 are listed and the level 4 one is
  // left out, as are the mail and cloth products. The general product 90005 is listed as well.
  EXPECT_EQ(ids(PaperSkillData::getPaperList()), (std::vector<std::uint32_t>{90005, 90400, 90401, 90402, 90403}));
  auto product = [](std::uint32_t id) { return *server::findPaperCreate(id); };
  // 101 x 0.85 is 85.85, and rounding up makes it one more than the 85 energy held; being short of
  // energy blocks a product just as a locked level does.
  EXPECT_EQ(PaperSkillData::createCostOf(product(90401)), 86);  // ceil(101 x 0.85)
  EXPECT_FALSE(PaperSkillData::canCreate(product(90401)));      // 85 energy held
  EXPECT_TRUE(PaperSkillData::canCreate(product(90402)));
  EXPECT_FALSE(PaperSkillData::canCreate(product(90403)));  // listed, locked
}

TEST_F(PaperSkillDataTest, Costs) {
  // The cost grows by 200 a level and stops at 2000, which level 10 already reaches.
  struct Forget {
    std::int64_t level, cost;
  } forgets[] = {{1, 200}, {3, 600}, {10, 2000}, {11, 2000}, {20, 2000}};
  for (const auto& k : forgets) EXPECT_EQ(PaperSkillData::forgetCost(k.level), k.cost) << k.level;
  // The reduction counts in ten-thousandths: 1500 takes off 15 %. Fractions round up, so 7 at half
  // price is 3.5 and costs 4, while a full reduction gives 0.
  struct Create {
    double score, reduce;
    std::int64_t cost;
  } creates[] = {{101, 1500, 86}, {100, 0, 100}, {100, 2500, 75}, {7, 5000, 4}, {100, 10000, 0}};
  for (const auto& k : creates) EXPECT_EQ(PaperSkillData::createCost(k.score, k.reduce), k.cost) << k.score;

  learned(0);
  // The argument is the place in the selection, not the equipment type: 1 is plate, whose type is
  // 4.
  EXPECT_EQ(PaperSkillData::getLearnCost(1), 15u);  // plate
  EXPECT_EQ(PaperSkillData::getLearnCost(2), 12u);  // mail
  EXPECT_EQ(PaperSkillData::getLearnCost(3), PaperSkillData::kNoCost);  // no leather rows
  EXPECT_EQ(PaperSkillData::getLearnCost(4), 10u);
  // Places outside 1 to 4 answer kNoCost, the same as a profession without rows.
  EXPECT_EQ(PaperSkillData::getLearnCost(0), PaperSkillData::kNoCost);
  EXPECT_EQ(PaperSkillData::getLearnCost(5), PaperSkillData::kNoCost);
  EXPECT_EQ(PaperSkillData::getCollectCost(2), 8);
  // Here the fallback is 0, not kNoCost, so a caller can't tell it from a free collection.
  EXPECT_EQ(PaperSkillData::getCollectCost(9), 0);
  EXPECT_EQ(PaperSkillData::getBaseActiveScoreLimit(), 60);
}

TEST_F(PaperSkillDataTest, NextLevelsStopAtTheProfessionsLastRow) {
  learned(0);
  // Folds a missing row and a missing next level into 0, so a last row such as 303 compares as a
  // plain number.
  auto next = [](std::uint32_t id) {
    auto row = server::findPaperSkill(id);
    auto n = row ? PaperSkillData::getNextJSkill(*row) : nullptr;
    return n ? static_cast<std::uint32_t>(n->id) : 0u;
  };
  EXPECT_EQ(next(301), 302u);
  EXPECT_EQ(next(303), 0u);
  EXPECT_EQ(next(1), 2u);
  EXPECT_EQ(next(2), 0u);
  // These lookups take the equipment type, so 4 is plate and 1 is cloth; a type with no entry,
  // such as 9, gives null.
  EXPECT_EQ(PaperSkillData::getSkillName(4), (std::pair<std::string, std::string>{"板甲制作", "板甲"}));
  EXPECT_EQ(PaperSkillData::getAbility(1), "织布能力");
  EXPECT_EQ(PaperSkillData::getData(9), nullptr);
  for (std::size_t i = 0; i < PaperSkillData::skill_desc.size(); ++i)
    EXPECT_EQ(PaperSkillData::skill_desc[i].equip_type, 4 - i);  // the index is 5 minus the type
}

TEST_F(PaperSkillDataTest, SharedWindowsTakeTheAnimationInTurnAndLogoutClears) {
  // openPopType is 0 as soon as one window is open, so a second one joins without the animation.
  // closePopType is 2 while a single window is open and 0 while two are, which leaves the closing
  // animation to the last one.
  auto& m = game::paperSkillData();
  m.setWinShow("PaperMake", true);
  EXPECT_EQ(m.openPopType, 0);
  EXPECT_EQ(m.closePopType, 2);
  m.setWinShow("PaperLevelUp", true);
  EXPECT_EQ(m.closePopType, 0);
  m.setWinShow("PaperMake", false);
  EXPECT_EQ(m.closePopType, 2);
  EXPECT_EQ(m.openPopType, 0);
  // Set to values other than 0, so that the checks after the logout prove a reset.
  m.select_to_learn = 3;
  m.level_up_star = 30;
  core::eventMgr().dispatch(E::UserLogout);
  EXPECT_TRUE(m.wins.empty());
  EXPECT_EQ(m.openPopType, 2);
  EXPECT_EQ(m.select_to_learn, 0);
  EXPECT_EQ(m.level_up_star, 0u);
}

TEST_F(PaperSkillDataTest, RequestsGoOutAsTheWindowsAsk) {
  learned(301);
  core::command().run(game::PaperRequests::kCollect, {std::int64_t{3}});
  EXPECT_EQ(link->last<trans::PQPaperCollect>()->collect_level, 3u);
  game::PaperRequests::learn(2);
  EXPECT_EQ(link->last<trans::PQPaperLevelUp>()->skill_type, 2u);
  // Learning and levelling up share one message: learn sends the type asked for, while a type of 0
  // means the profession already held.
  game::PaperRequests::levelUp();
  EXPECT_EQ(link->last<trans::PQPaperLevelUp>()->skill_type, 0u);
  game::PaperRequests::forget();
  EXPECT_EQ(link->count("PQPaperForget"), 1u);
  game::PaperRequests::create(90402);
  EXPECT_EQ(link->last<trans::PQPaperCreate>()->paper_id, 90402u);
}

TEST_F(PaperSkillDataTest, MaterialRepliesKeepTheListByLevel) {
  learned(301);
  std::vector<core::EventName> heard;
  std::uint32_t pointLevel = 0;
  core::EventMgr::EventList list;
  for (std::string_view n : {E::UpdateMaterial, E::UpdateMaterialPoint, E::PaperCreate})
    list.emplace_back(n, core::EventMgr::handler([&](const core::Value& v, const core::EventName& name) {
                        heard.push_back(name);
                        // Only an event that carries an object sets the level; the others are just
                        // counted.
                        if (v.isObject()) pointLevel = static_cast<std::uint32_t>(v.get("collect_level").intOr(0));
                      }));
  core::eventMgr().addList(list);

  trans::PRPaperCopyMaterial all;
  // Levels run from 1, so level l is stored at index l - 1.
  for (std::uint32_t l = 1; l <= 4; ++l) all.material_list.push_back({l, 30, 0});
  link->deliver(all);
  trans::PRPaperCopyMaterialPoint point;
  // The point for level 3 must replace the entry at index 2 alone; its neighbours keep their 30
  // times.
  point.info = {3, 12, 1'700'000'100};
  link->deliver(point);
  const auto& stored = data->user.copy_material_list;
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[2].left_collect_times, 12u);
  EXPECT_EQ(stored[1].left_collect_times, 30u);
  EXPECT_EQ(stored[3].left_collect_times, 30u);
  EXPECT_EQ(pointLevel, 3u);

  // A point beyond the list stands at its level; a level out of range is skipped.
  point.info = {6, 5, 0};
  // Level 6 on a list of four grows it to six, and the gap at index 4 is filled with an entry that
  // carries its own level, 5.
  link->deliver(point);
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored[4].collect_level, 5u);
  EXPECT_EQ(stored[5].left_collect_times, 5u);
  // Growing the list to fit such a level would add a huge run of entries, so the size must stay at
  // six.
  point.info = {100000, 1, 0};
  link->deliver(point);
  EXPECT_EQ(stored.size(), 6u);

  link->deliver(trans::PRPaperCreate{});
  // One event for the list, one each for the points of levels 3 and 6, and one for the making; the
  // skipped point raised none.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard.back().text(), E::PaperCreate);
  // The handlers hold references to this test's locals, so they have to come off before those go
  // out of scope.
  core::eventMgr().removeList(list);
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(PaperSkillDataTest, AGatheringWithoutTimesLeftShowsItsText) {
  learned(301);
  trans::PRSystemErrCode refused;
  refused.err_no = trans::err::kErrPaperCollectTimeLimit;
  link->deliver(refused);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "采集次数不足");
}

}  // namespace
