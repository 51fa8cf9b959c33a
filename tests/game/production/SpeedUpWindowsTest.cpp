// The speed-up window and its results against the tables of tests/fixtures/xls-city (VIP
// v allows v + 2 gold-mine speed-ups; the n-th costs 5 n diamonds; one gives 1000 gold a
// level): the ten gate, the purchase checks, the wait for a result or a refusal, the
// floating words and the ten-results window.
#include "ProductionFixture.h"
#include "game/production/view/BuildingSpeedStyle.h"
#include "game/production/view/ProdCount.h"
#include "game/production/SpeedUpRequests.h"
#include "game/session/WaitedRequests.h"
#include "support/OtherRequest.h"

namespace {

using namespace production_test;
using game::BuildingSpeedStyle;
using game::ProdCount;

struct SpeedUpWindowsTest : ProductionFixture {
  std::shared_ptr<BuildingSpeedStyle> open(std::uint32_t type) {
    core::eventMgr().dispatch(core::EventType::showSpeedStyle, core::Value(static_cast<std::int64_t>(type)));
    seconds(0.5);
    return window<BuildingSpeedStyle>(BuildingSpeedStyle::kName);
  }
  void result(std::uint32_t type, std::vector<std::uint32_t> crits, std::uint32_t total) {
    trans::PRBuildingSpeedOutput r;
    r.building_type = type;
    r.list_crit_times = std::move(crits);
    r.add_value = total;
    link->deliver(r);
    frames(1);
  }
  void refuse(std::uint32_t err) {
    trans::PRSystemErrCode e;
    e.err_no = err;
    link->deliver(e);
    frames(1);
  }
  std::size_t wordsShown(const BuildingSpeedStyle& w) {
    std::size_t n = 0;
    for (const auto& word : w.words) n += word->node->getParent() != nullptr;
    return n;
  }
};

TEST_F(SpeedUpWindowsTest, TheTenRowOpensAtVipTwo) {
  for (std::uint32_t vip : {1u, 2u}) {
    login({building(2, 3, 0, kLogin)}, 30, vip);
    auto w = open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
    EXPECT_EQ(textOf(w->field("bg2.note.sunwell")), "金矿");
    EXPECT_EQ(textOf(w->field("bg2.levleNote.level")), "3");
    EXPECT_EQ(textOf(w->field("bg3.oneBg.frame.num")), "3000");
    EXPECT_EQ(textOf(w->field("bg3.moreBg.frame.num")), "30000");
    EXPECT_EQ(textOf(w->field("bg3.oneBg.diaNum")), "X5");
    EXPECT_EQ(textOf(w->field("bg3.moreBg.diaNum")), "X275");  // rows 1 to 10
    const bool ten = vip >= 2;
    EXPECT_EQ(w->vipText->isVisible(), !ten) << vip;
    EXPECT_EQ(textOf(w->vipText), "VIP2开启");
    for (const char* path : {"bg3.moreBg.more", "bg3.moreBg.expend", "bg3.moreBg.dia", "bg3.moreBg.diaNum"}) {
      EXPECT_EQ(w->field(path)->isVisible(), ten) << path << " at VIP " << vip;
    }
    w->close(true);
    frames(2);
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(SpeedUpWindowsTest, ChecksRefuseInTheirOrderAndLetTheServerDecideTheTen) {
  struct Case {
    std::uint32_t bought, diamonds;
    std::string refusal;  // "" sends
  };
  // VIP 2 allows 4; the next single costs 5 (bought + 1) x 5.
  for (const Case& c : {Case{4, 99999, BuildingSpeedStyle::kTooMany}, Case{4, 0, BuildingSpeedStyle::kTooMany},
                        Case{0, 4, BuildingSpeedStyle::kNoDiamond}, Case{3, 20, ""}}) {
    login({building(2, 3, 0, kLogin)}, 30, 2, c.diamonds);
    bought(2, c.bought);
    auto w = open(2);
    ASSERT_NE(w, nullptr);
    for (auto fn : {&BuildingSpeedStyle::onOne, &BuildingSpeedStyle::onMore}) {
      tips->errors.clear();
      link->clearSent();
      ((*w).*fn)();
      if (c.refusal.empty()) {
        EXPECT_EQ(sent("PQBuildingSpeedOutput"), 1u);
        EXPECT_FALSE(w->canSpeed);
        w->canSpeed = true;  // as a result would
      } else {
        EXPECT_EQ(sent("PQBuildingSpeedOutput"), 0u) << c.refusal;
        EXPECT_EQ(tips->errors, std::vector<std::string>{c.refusal});
        EXPECT_TRUE(w->canSpeed);
      }
    }
    w->close(true);
    frames(2);
  }
}

TEST_F(SpeedUpWindowsTest, AWaitingWindowIsFreedByAResultOrARefusal) {
  login({building(6, 2, 0, kLogin)});
  auto w = open(6);
  ASSERT_NE(w, nullptr);
  w->onOne();
  ASSERT_EQ(sent("PQBuildingSpeedOutput"), 1u);
  EXPECT_EQ(link->last<trans::PQBuildingSpeedOutput>()->times, 1u);
  w->onOne();  // in flight: nothing
  w->onMore();
  EXPECT_EQ(sent("PQBuildingSpeedOutput"), 1u);
  result(6, {3}, 100);
  EXPECT_TRUE(w->canSpeed);
  ASSERT_EQ(w->words.size(), 1u);
  EXPECT_FALSE(w->words[0]->critNum->isVisible());  // a server multiplier is never shown
  EXPECT_EQ(textOf(w->words[0]->holyNum), "100");  // the output of one sun-well speed-up at level 2

  for (std::uint32_t err : {trans::err::kErrCoinLack, trans::err::kErrBuildingSpeedError}) {
    w->onOne();
    ASSERT_FALSE(w->canSpeed);
    refuse(err);
    EXPECT_TRUE(w->canSpeed) << err;
  }
  w->onOne();
  EXPECT_EQ(sent("PQBuildingSpeedOutput"), 4u);

  // No answer: its own wait frees the window; a result after it is still shown here.
  seconds(game::SpeedUpRequests::kTimeout + 0.5);
  EXPECT_TRUE(w->canSpeed);
  EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 0u);
  result(6, {1}, 100);
  EXPECT_EQ(w->words.size(), 2u);
  EXPECT_TRUE(w->canSpeed);
  EXPECT_TRUE(errors().empty());
}

// Another feature's request a lack of coin can end too (a draw, a guided bless), sent before
// or after the speed-up: the server answers in order, so a refusal ends the older one only
// and the other keeps its wait for its own answer; the speed-up's own time-out ends it
// alone.
TEST_F(SpeedUpWindowsTest, ASpeedUpAndAnotherRequestEachEndByTheirOwnAnswerRefusalOrTimeOut) {
  using testing_support::OtherRequest;
  using End = OtherRequest::End;
  struct Case {
    const char* what;
    bool speedUpFirst;
    std::uint32_t refusal;  // 0: none comes
  };
  for (const Case& k : {Case{"the speed-up first, refused", true, trans::err::kErrCoinLack},
                        Case{"the other first, refused", false, trans::err::kErrCoinLack},
                        Case{"the speed-up first, unanswered", true, 0},
                        Case{"the other first, then the speed-up unanswered", false, 0}}) {
    SCOPED_TRACE(k.what);
    login({building(6, 2, 0, kLogin)});
    auto w = open(6);
    ASSERT_NE(w, nullptr);
    std::unique_ptr<OtherRequest> other;
    if (!k.speedUpFirst) other = std::make_unique<OtherRequest>();
    w->onOne();
    ASSERT_FALSE(w->canSpeed);
    if (k.speedUpFirst) other = std::make_unique<OtherRequest>();
    if (k.refusal) {
      refuse(k.refusal);
      EXPECT_EQ(w->canSpeed, k.speedUpFirst);
      EXPECT_EQ(*other->end, k.speedUpFirst ? End::kWaiting : End::kRefused);
    } else {
      seconds(game::SpeedUpRequests::kTimeout + 0.5);
      EXPECT_TRUE(w->canSpeed);
      EXPECT_TRUE(other->waiting());
    }
    if (other->waiting()) {
      EXPECT_TRUE(other->answer());
      EXPECT_EQ(*other->end, End::kAnswered);
    } else {
      EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 1u);
      result(6, {1}, 100);  // its own result, shown
      EXPECT_TRUE(w->canSpeed);
      EXPECT_EQ(w->words.size(), 1u);
    }
    EXPECT_EQ(game::waitedRequests().size(), 0u);
    EXPECT_TRUE(errors().empty()) << errors().front();
    w->close(true);
    frames(2);
  }
}

// A speed-up sent without the window (the activity tip's runs the command) is on the ledger
// all the same: its refusal never ends a request sent after it.
TEST_F(SpeedUpWindowsTest, ASpeedUpByCommandTakesItsOwnRefusal) {
  login({building(2, 3, 0, kLogin)});
  const core::Value id = core::command().run("building output", {std::int64_t{2}, std::int64_t{1}});
  ASSERT_TRUE(id.isNumber());
  EXPECT_TRUE(game::waitedRequests().waiting(static_cast<game::WaitedRequests::Id>(id.asInt())));
  testing_support::OtherRequest other;
  refuse(trans::err::kErrCoinLack);
  EXPECT_TRUE(other.waiting());
  EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 0u);
  // A result of another building is not its answer.
  core::command().run("building output", {std::int64_t{2}, std::int64_t{1}});
  result(6, {1}, 100);
  EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 1u);
  result(2, {1}, 3000);
  EXPECT_EQ(game::waitedRequests().count(game::SpeedUpRequests::kFeature), 0u);
  EXPECT_TRUE(other.waiting());
}

TEST_F(SpeedUpWindowsTest, TenResultsRevealRowByRowThenTheTotal) {
  login({building(2, 3, 0, kLogin)});
  auto w = open(2);
  ASSERT_NE(w, nullptr);
  w->onMore();
  EXPECT_EQ(link->last<trans::PQBuildingSpeedOutput>()->times, 10u);
  result(2, std::vector<std::uint32_t>(10, 2), 30000);
  auto list = window<ProdCount>(ProdCount::kName);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->missedFields().empty()) << list->missedFields().front();
  ASSERT_EQ(list->rows.size(), 10u);
  EXPECT_EQ(list->rows[0]->getChildByName("multiple"), nullptr);
  EXPECT_EQ(textOf(list->rows[0]->getChildByName("num")), "3000");
  EXPECT_EQ(list->shownRows, 0u);
  EXPECT_EQ(wordsShown(*w), 1u);
  seconds(0.55);
  EXPECT_EQ(list->shownRows, 1u);
  EXPECT_FALSE(pop->removeWindowByName(ProdCount::kName));  // not before the total
  EXPECT_FALSE(list->field("bg1.confirm")->isVisible());
  seconds(2.0);
  EXPECT_EQ(w->words.size(), 4u);  // 0.8 s apart behind it
  seconds(3.0);
  EXPECT_EQ(list->shownRows, 10u);
  EXPECT_TRUE(list->isClose);
  EXPECT_TRUE(list->field("bg3.container")->isVisible());
  EXPECT_EQ(textOf(list->field("bg3.container.holyCount")), "30000");
  list->onConfirm();
  seconds(0.5);
  EXPECT_EQ(pop->getWindow(ProdCount::kName), nullptr);
  seconds(2.0);
  EXPECT_EQ(w->words.size(), 10u);
  EXPECT_TRUE(errors().empty());
}

TEST_F(SpeedUpWindowsTest, ATenResultWithoutRowsShowsItsTotalAtOnce) {
  login({building(2, 3, 0, kLogin)});
  auto w = open(2);
  w->onMore();
  result(2, {}, 0);
  auto list = window<ProdCount>(ProdCount::kName);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isClose);
  EXPECT_TRUE(list->field("bg1.confirm")->isVisible());
  EXPECT_TRUE(pop->removeWindowByName(ProdCount::kName));
}

TEST_F(SpeedUpWindowsTest, AListLongerThanTheTimesAskedIsCutToThem) {
  struct Case {
    const char* what;
    bool ten;
    std::size_t sent, kept;
  };
  const Case cases[] = {{"one asked", false, 5000, 1}, {"ten asked", true, 5000, 10}, {"ten, three sent", true, 3, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    login({building(2, 3, 0, kLogin)});
    auto w = open(2);
    ASSERT_NE(w, nullptr);
    const std::size_t before = errors().size();
    k.ten ? w->onMore() : w->onOne();
    result(2, std::vector<std::uint32_t>(k.sent, 1), 100);
    EXPECT_EQ(w->multipliers.size(), k.kept);
    EXPECT_EQ(errors().size() - before, k.sent > k.kept ? 1u : 0u) << "the rest is logged";
    if (auto list = window<ProdCount>(ProdCount::kName)) {
      EXPECT_EQ(list->rows.size(), k.kept);
      list->onConfirm();
    }
    seconds(10);
    pop->removeWindowByName(ProdCount::kName);
    pop->removeWindowByName(BuildingSpeedStyle::kName);
    seconds(0.5);
  }
}

TEST_F(SpeedUpWindowsTest, ABuildingThatDoesNotCountShowsButBuysNothing) {
  login({building(2, 3, 0, kLogin)}, 4);  // the gold mine opens at team level 5
  auto w = open(2);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->canSpeed);
  w->onOne();
  w->onMore();
  EXPECT_EQ(sent("PQBuildingSpeedOutput"), 0u);
  result(2, {1}, 3000);
  EXPECT_TRUE(w->words.empty());
}

}  // namespace
