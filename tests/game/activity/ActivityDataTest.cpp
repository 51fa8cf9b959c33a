// The server activities model: the running test, reading reward lines, the factor kinds,
// sorted and claimable lines, families and the window's selection, the end watch, the
// rank places, the first-recharge gift and the request commands.
#include <gtest/gtest.h>

#include "ActivityFixture.h"
#include "game/activity/ActivityRules.h"
#include "game/rank/ports/RankPorts.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;
using activity_test::ActivityFixture;
using game::ActivityData;
namespace rules = game::activity;

struct ActivityDataTest : ActivityFixture {};

TEST(ActivityRulesTest, LineEntriesParseStrictly) {
  struct Case {
    const char* entry;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> line;
  };
  const Case cases[] = {
      {"3%5", std::pair{3u, 5u}},
      {"3%b7", std::pair{3u, 0u}},  // a reward guid with letters reads 0; the line stays
      {"4294967295%1", std::pair{4294967295u, 1u}},
      {"0%5", std::nullopt},
      {"a1%5", std::nullopt},  // factor not a number: 0
      {"4294967296%1", std::nullopt},
      {"", std::nullopt},
      {"35", std::nullopt},
      {"3%", std::nullopt},
      {"%5", std::nullopt},
      {"3%5%6", std::nullopt},
      {" 3%5", std::nullopt},
      {"-3%5", std::nullopt},
      {"\xEF\xBC\x93%5", std::nullopt},  // a full-width digit
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.entry);
    auto got = rules::parseLine(k.entry);
    ASSERT_EQ(got.has_value(), k.line.has_value());
    if (got) {
      EXPECT_EQ(got->factor, k.line->first);
      EXPECT_EQ(got->reward, k.line->second);
    }
  }
}

TEST(ActivityRulesTest, TextsFillBySubstitutionAndAmountsShortenToTenThousands) {
  EXPECT_EQ(rules::substitute("拥有%s个%s品质的英雄", {"3", "紫色"}), "拥有3个紫色品质的英雄");
  EXPECT_EQ(rules::substitute("%d%% %n %s", {"x"}), "%d%% %n x");  // no format is run
  EXPECT_EQ(rules::substitute("%s-%s", {"1"}), "1-");
  EXPECT_EQ(rules::amountText(20000), "2/");
  EXPECT_EQ(rules::amountText(15000), "15000");
  EXPECT_EQ(rules::amountText(10000), "1/");
  EXPECT_EQ(rules::amountText(0), "0");
  EXPECT_EQ(rules::rankBand(1, 1), "1");
  EXPECT_EQ(rules::rankBand(4, 10), "4-10");
}

TEST_F(ActivityDataTest, RunningTestEndsIncludedAndPermanentEntries) {
  login();
  addActivity("ends_now", 1, 0, 18, {}, kNow - 10, kNow);
  addActivity("later", 2, 0, 18, {}, kNow + 60, kNow + 600);
  addActivity("forever", 3, 0, 18, {}, kNow - 10, 0);
  addActivity("forever_later", 4, 0, 18, {}, kNow + 10, 0);
  addActivity("ends_now", 5, 0, 18, {}, kNow - 10, kNow + 9999);  // a second entry: the first answers
  infos.list.push_back({"no_run", static_cast<std::uint32_t>(kNow - 1), static_cast<std::uint32_t>(kNow + 1)});
  send();
  EXPECT_TRUE(model->checkIsInActivity("ends_now"));
  EXPECT_FALSE(model->checkIsInActivity("later"));
  EXPECT_TRUE(model->checkIsInActivity("forever"));
  EXPECT_FALSE(model->checkIsInActivity("forever_later"));
  EXPECT_TRUE(model->checkIsInActivity("no_run"));  // from its info entry alone
  EXPECT_FALSE(model->checkIsInActivity("unknown"));
  ASSERT_NE(model->findActionInfo("ends_now"), nullptr);
  EXPECT_EQ(model->findActionInfo("ends_now")->end_time, kNow);
  clockAt(kNow + 1);
  EXPECT_FALSE(model->checkIsInActivity("ends_now"));
  EXPECT_TRUE(model->checkIsInActivity("forever"));
  // "no_run" is in no family; the others with runs are.
  EXPECT_EQ(model->getInfoListByFamily(0).size(), 5u);
}

TEST_F(ActivityDataTest, EveryFactorKindReadsItsCurrentValue) {
  login();
  auto& simple = data->user.simple;
  simple.team_level = 30;
  simple.vip_level = 4;
  data->user.tomb_info.win_count = 7;
  const std::string n = "act";
  struct Case {
    std::uint32_t kind;
    std::string key;  // the variable set to 5 ("" for none)
    std::uint32_t value, value1;
    bool met;
    std::optional<std::int64_t> current;
  };
  const Case cases[] = {
      {1, "", 1, 0, false, std::nullopt},
      {2, "activity_actadd_pay", 5, 0, true, 5},
      {2, "activity_actadd_pay", 6, 0, false, 5},
      {3, "", 30, 0, true, 30},
      {4, "login_continuous_day", 5, 0, true, 5},
      {5, "", 1, 0, false, 0},
      {6, "", 0, 3, true, 0},
      {7, "", 1, 0, false, 0},
      {8, "", 0, 0, true, 0},
      {9, "", 8, 0, false, 7},
      {10, "", 4, 0, true, 4},
      {11, "activity_acttime_tatal_gold", 5, 0, true, 5},
      {12, "day_cost_gold", 5, 0, true, 5},
      {13, "activity_acttime_tatal_money", 5, 0, true, 5},
      {14, "day_cost_money", 5, 0, true, 5},
      {15, "activity_acttime_tatal_bet_gold", 5, 0, true, 5},
      {16, "day_bet_gold", 5, 0, true, 5},
      {17, "activity_acttime_tatal_bet_money", 5, 0, true, 5},
      {18, "day_bet_money", 5, 0, true, 5},
      {19, "activity_day_times_pay_times_gold_2", 5, 2, true, 5},  // no activity name
      {19, "activity_day_times_pay_times_gold_2", 5, 3, false, 0},
      {20, "", 0, 0, false, std::nullopt},
      {22, "activity_actpay_add_day", 5, 0, true, 5},
      {23, "activity_actadd_pay_add_day", 5, 0, true, 5},
      {24, "activity_actday_add_pay", 999, 0, true, 5},  // any current above 0
      {25, "activity_acttatal_gold_add_day", 5, 0, true, 5},
      {26, "", 0, 0, false, std::nullopt},
      {99, "", 0, 0, false, std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << k.kind << " value1 " << k.value1);
    game::VarData::getVarData().clear();
    if (!k.key.empty()) var(k.key, 5);
    trans::SActivityFactor f;
    f.type = k.kind;
    f.value = k.value;
    f.value1 = k.value1;
    const auto got = model->checkFactor(n, f);
    EXPECT_EQ(got.met, k.met);
    EXPECT_EQ(got.current, k.current);
  }
  // Kind 21: taken count against have count.
  trans::SActivityFactor pay;
  pay.type = 21;
  var("activity_act_present_pay_gold_take", 2);
  var("activity_act_pay_gold_have", 3);
  EXPECT_TRUE(model->checkFactor(n, pay).met);
  EXPECT_EQ(model->checkFactor(n, pay).current, 2);
  var("activity_act_present_pay_gold_take", 3);
  EXPECT_FALSE(model->checkFactor(n, pay).met);
  // Kind 24 with nothing paid today is not met.
  game::VarData::getVarData().clear();
  trans::SActivityFactor day;
  day.type = 24;
  EXPECT_FALSE(model->checkFactor(n, day).met);
}

TEST_F(ActivityDataTest, LinesSortMetThenWaitingThenTakenAndSkipBadEntries) {
  login();
  data->user.simple.team_level = 20;
  addFactor(1, 3, 10);  // met
  addFactor(2, 3, 50);  // not met
  addFactor(3, 3, 5);   // met, taken
  addFactor(4, 22, 1);  // kind 22: sorts by its own taken flag
  addActivity("lv", 1, 0, 18, {"2%0", "bad", "0%1", "1%9", "3%0", "77%1", "4%0"});
  send();
  var("activity_lv_present_4", 1);           // line 5 (factor 3) taken
  var("activity_lvpay_add_day", 1);          // kind 22 met
  var("activity_lvcheck_pay_add_day", 1);    // ... and taken for the sort
  const auto* run = model->findOpenData("lv");
  const auto* d = model->findAData(1);
  ASSERT_TRUE(run && d);
  const auto lines = model->getCondintionListBySort(*run, *d);
  std::vector<int> order;
  for (const auto& l : lines) order.push_back(l.index);
  EXPECT_EQ(order, (std::vector<int>{4, 1, 5, 7}));
  EXPECT_TRUE(lines[0].meetCondition);
  EXPECT_EQ(lines[0].curVar, 20);
  EXPECT_EQ(lines[1].second, 0u);
  // The red point reads "_present_%d" for every kind: the kind 22 line (index 6) is claimable.
  EXPECT_TRUE(model->hasGeted(*run, *d));
  EXPECT_TRUE(model->checkActionGeted());
  var("activity_lv_present_6", 1);
  var("activity_lv_present_3", 1);
  EXPECT_FALSE(model->hasGeted(*run, *d));
  EXPECT_FALSE(model->checkActionGeted());
}

// The lookups are indexed; a reply of the same length (its storage reused) must still be
// read anew, and a repeated key answers with its first entry as a walk of the list would.
TEST_F(ActivityDataTest, LookupsReadEachReplacedListAndTakeTheFirstOfARepeatedKey) {
  login();
  addActivity("a", 1, 0, 18, {});
  addActivity("b", 2, 0, 18, {});
  addActivity("a", 3, 0, 18, {});
  send();
  ASSERT_NE(model->findOpenData("a"), nullptr);
  EXPECT_EQ(model->findOpenData("a")->data_id, 1u);
  EXPECT_EQ(model->findAData(3)->guid, 3u);
  EXPECT_EQ(model->findOpenData("c"), nullptr);

  list.activity_open_list[0].name = "c";
  list.activity_data_list[1].guid = 7;
  send();
  EXPECT_EQ(model->findOpenData("c")->data_id, 1u);
  EXPECT_EQ(model->findOpenData("a")->data_id, 3u);
  EXPECT_EQ(model->findAData(7)->type, 18u);
  EXPECT_EQ(model->findAData(2), nullptr);
}

TEST_F(ActivityDataTest, FamiliesAndTheSelectionByType) {
  login();
  addActivity("a", 1, 0, 18, {});
  addActivity("rank", 2, 2, 19, {});
  addActivity("b", 3, 2, 24, {});
  addActivity("c", 4, 2, 19, {});
  trans::SActivityData orphan;  // no run, no info entry
  orphan.guid = 9;
  orphan.family = 1;
  orphan.type = 22;
  list.activity_data_list.push_back(orphan);
  send();
  EXPECT_EQ(model->getFamilyForShow(), (std::vector<std::uint32_t>{0, 2}));
  model->curSelectType(19);
  EXPECT_EQ(model->getCurFamily(), 2u);
  EXPECT_EQ(model->getCurIndex(), 3);  // the last match wins
  model->curSelectType(5);  // no data entry of that type
  EXPECT_EQ(model->getCurFamily(), 2u);
  EXPECT_EQ(model->getCurIndex(), 3);
  model->curSelectType(22);  // found, but in no info entry of its family
  EXPECT_EQ(model->getCurFamily(), 1u);
  EXPECT_EQ(model->getCurIndex(), 3);
  EXPECT_TRUE(ActivityData::checkIsRankAct(17));
  EXPECT_FALSE(ActivityData::checkIsRankAct(18));
  EXPECT_TRUE(ActivityData::checkIsWonderfulAct(23));
  EXPECT_FALSE(ActivityData::checkIsWonderfulAct(25));
  EXPECT_EQ(ActivityData::iconOf(24), "image/icon/actvity/24.png");
}

TEST_F(ActivityDataTest, EndWatchArmsAtLoginAndAsksAgainWhenTheNearestEndPassed) {
  login();
  ASSERT_EQ(link->count("PQActivityList"), 1u);  // the record's load asks
  ASSERT_EQ(link->count("PQActivityInfoList"), 1u);
  addActivity("soon", 1, 0, 18, {}, kNow - 10, kNow + 120);
  addActivity("late", 2, 0, 18, {}, kNow - 10, kNow + 600);
  addActivity("forever", 3, 0, 18, {}, kNow - 10, 0);
  addActivity("over", 4, 0, 18, {}, kNow - 100, kNow - 10);
  // At login the activity list comes first, while no info list is held yet.
  link->deliver(list);
  frames(1);
  EXPECT_FALSE(model->endWatchArmed());
  link->deliver(infos);
  frames(1);
  EXPECT_TRUE(model->endWatchArmed());
  EXPECT_EQ(model->firstEnd, kNow + 120);
  core::eventMgr().dispatch(core::EventType::MINUTE_EVENT);
  EXPECT_EQ(link->count("PQActivityList"), 1u);  // not yet
  clockAt(kNow + 120);
  core::eventMgr().dispatch(core::EventType::MINUTE_EVENT);
  EXPECT_EQ(link->count("PQActivityList"), 2u);
  EXPECT_EQ(link->count("PQActivityInfoList"), 2u);
  EXPECT_FALSE(model->endWatchArmed());
  core::eventMgr().dispatch(core::EventType::MINUTE_EVENT);
  EXPECT_EQ(link->count("PQActivityList"), 2u);  // disarmed until the next reply
  // Nothing pending: the day's turn asks for both lists.
  infos.list.clear();
  link->deliver(infos);
  frames(1);
  EXPECT_EQ(model->firstEnd, 0);
  core::eventMgr().dispatch(core::EventType::DAY_EVENT);
  EXPECT_EQ(link->count("PQActivityList"), 3u);
  EXPECT_EQ(link->count("PQActivityInfoList"), 3u);
}

TEST_F(ActivityDataTest, RankPlacesClaimsAndTheFirstRechargeGift) {
  login();
  EXPECT_EQ(model->getRankIndex(9), -1);
  Counter ranks(core::EventType::RankIndex);
  trans::PRRankIndex r;
  r.rank_type = 9;
  r.index = 0;
  game::rank::ports::activityRankPort().setRankData(r);  // a reply the leaderboards did not ask for
  EXPECT_EQ(ranks.payloads.size(), 1u);
  EXPECT_EQ(model->getRankIndex(9), 0);
  EXPECT_EQ(model->getRankIndex(10), -1);

  Counter claims(core::EventType::activityGetReward);
  core::command().run(ActivityData::kTakeReward, {std::int64_t{101}, std::int64_t{2}});
  auto q = link->last<trans::PQActivityTakeReward>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->open_guid, 101u);
  EXPECT_EQ(q->index, 2u);
  trans::PRActivityTakeReward taken;
  taken.open_guid = 101;
  taken.index = 2;
  link->deliver(taken);
  frames(1);
  EXPECT_EQ(claims.payloads.size(), 1u);
  // Bad arguments send nothing and say so.
  const auto before = link->count("PQActivityTakeReward");
  core::command().run(ActivityData::kTakeReward, {std::int64_t{101}, std::int64_t{-1}});
  core::command().run(ActivityData::kTakeReward, {std::int64_t{101}});
  EXPECT_EQ(link->count("PQActivityTakeReward"), before);
  EXPECT_EQ(errors().size(), 2u);

  EXPECT_FALSE(ActivityData::isCanGet());
  data->user.pay_info.pay_count = 1;
  EXPECT_TRUE(ActivityData::hasFirstRecharge());
  EXPECT_TRUE(ActivityData::isCanGet());
  var(ActivityData::kFirstPayFlag, 1);
  EXPECT_TRUE(ActivityData::hasGetedFR());
  EXPECT_FALSE(ActivityData::isCanGet());
  core::command().run(ActivityData::kFirstRecharge);
  EXPECT_TRUE(link->last<trans::PQPayFristPayReward>());
}

}  // namespace
