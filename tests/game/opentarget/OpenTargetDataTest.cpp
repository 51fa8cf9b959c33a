// The opening targets' model over a small table: which days and rows are claimable as the
// days go by, the kinds read from the player, purchases, the selection's announcements and
// the listening that starts and stops with the open days.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/player/VarData.h"
#include "support/ReplacePort.h"
#include "support/TimeZone.h"

namespace {

struct OpenTargetDataTest : player_test::RulesFixture {
  OpenTargetDataTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-opentarget", true);
    game::registerFeature(t.root, "opentarget");
    model = &game::openTargetData();
    updates = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { ++announced; });
    core::eventMgr().addListener(core::EventType::actOpenTargetUpdate, updates);
  }
  ~OpenTargetDataTest() override { core::eventMgr().removeListener(core::EventType::actOpenTargetUpdate, updates); }

  std::int64_t at(int day, int hour) const { return data->parseServerTime(2026, 3, day, hour); }
  // The server opened on 2026-03-01 at 10:00; now is `day` of March at noon.
  void dayOfMarch(int day) {
    data->setServerTime(at(day, 12), 0, 0, at(1, 10));
    model->updateForce();
  }
  void login(std::uint32_t level = 10, std::uint32_t arenaRank = 0) {
    auto u = account();
    u.simple.team_level = level;
    u.other.single_arena_rank = arenaRank;
    loginWith(u);
  }
  static void setVar(const std::string& key, std::uint32_t v) { game::VarData::getVarData()[key] = {v, 0}; }
  const game::OpenTargetData::Row& rowOf(int day, int group, std::size_t k) {
    return *model->getJOpenTarget(day, group)->at(k);
  }

  game::OpenTargetData* model = nullptr;
  core::EventMgr::Handler updates;
  int announced = 0;
  testing_support::ZoneClock zoned{*t.clock};  // the test clock's time, the process's zone
};

TEST_F(OpenTargetDataTest, DaysOpenInTurnAndStayClaimableUntilDayTen) {
  login(25);
  data->setServerTime(at(3, 12), 0, 0, at(1, 10));  // day 3
  EXPECT_TRUE(model->getIsOpen(true));
  model->updateForce();
  EXPECT_EQ(model->getCurOpenDay(), 3);
  EXPECT_TRUE(model->getCangetDay(1));
  EXPECT_TRUE(model->getCangetDay(3));   // its login
  EXPECT_FALSE(model->getCangetDay(4));  // later days are not looked at
  EXPECT_FALSE(model->getCanBuyItem(rowOf(4, 2, 0)));
  EXPECT_TRUE(model->getCanget());

  dayOfMarch(9);  // day 9: days 1 to 7 still count
  EXPECT_EQ(model->getCurOpenDay(), 9);
  EXPECT_TRUE(model->getCangetDay(4));
  EXPECT_TRUE(model->getCanBuyItem(rowOf(4, 2, 0)));

  dayOfMarch(11);  // day 11: closed, the claimable sets empty
  EXPECT_FALSE(model->getIsOpen());
  EXPECT_FALSE(model->getCanget());
  EXPECT_FALSE(model->isListening());
}

// Under a zone whose clocks move on 29 March (02:00 -> 03:00) and 25 October, whatever the
// machine's zone: the open day counts calendar days of the times six hours back, so a week
// over the spring change (an hour short of 7 x 86400 s) is still seven days, the change's
// Sunday turns at 07:00 (six hours before 06:00 is 23:00 on Saturday), and the model
// closes at 06:00 of day 11.
TEST_F(OpenTargetDataTest, TheOpenDayCountsCalendarDaysOverAClockChange) {
  testing_support::ZoneScope zone(testing_support::kBerlinRule);
  testing_support::replacePort<core::ServerClock>(t.root, std::make_unique<game::GameClock>(zoned));
  const auto local = [](int month, int day, int hour, int minute = 0) {
    return testing_support::ZoneScope::localTime(2026, month, day, hour, minute);
  };
  ASSERT_EQ(local(4, 3, 10) - local(3, 27, 10), 7 * 86400 - 3600) << "the zone has no spring clock change";
  login(25);
  struct Case {
    const char* what;
    std::int64_t open, now;
    int day;
  };
  const Case cases[] = {
      {"opened Friday 10:00, 05:59 on the change's Sunday", local(3, 27, 10), local(3, 29, 5, 59), 2},
      {"opened Friday 10:00, 06:00 on the change's Sunday", local(3, 27, 10), local(3, 29, 6), 2},
      {"opened Friday 10:00, 07:00 on the change's Sunday", local(3, 27, 10), local(3, 29, 7), 3},
      {"a week over the change", local(3, 27, 10), local(4, 3, 10), 8},
      {"the last day, 05:59 before its end", local(3, 27, 10), local(4, 6, 5, 59), 10},
      {"day 11 at 06:00", local(3, 27, 10), local(4, 6, 6), 11},
      {"over the autumn change, 05:59 after it", local(10, 24, 10), local(10, 26, 5, 59), 2},
      {"over the autumn change, 06:00 after it", local(10, 24, 10), local(10, 26, 6), 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    data->setServerTime(k.now, 0, 0, k.open);
    EXPECT_EQ(model->getCurOpenDay(true), k.day);
    EXPECT_EQ(model->getIsOpen(true), k.day <= 10);
  }
}

TEST_F(OpenTargetDataTest, RowsReadThePlayerAndKindHundredWaitsForTheOthers) {
  login(25, 101);
  dayOfMarch(1);
  const auto& login = rowOf(1, 1, 0);
  const auto& level = rowOf(1, 1, 1);
  const auto& arena = rowOf(1, 2, 0);
  const auto& noTarget = rowOf(1, 2, 1);
  const auto& all = rowOf(1, 2, 2);
  EXPECT_TRUE(model->getCangetItem(login));
  EXPECT_TRUE(model->getCangetItem(level));
  EXPECT_EQ(model->getRateStr(level), "25/20");
  EXPECT_FALSE(model->getCangetItem(arena));  // rank 101 of 100
  EXPECT_FALSE(model->getCangetItem(noTarget));
  // Four rows count for the day (login, level, arena, the level row without a target).
  EXPECT_EQ(model->getDayCount(1), 4);
  EXPECT_EQ(model->getAllDoneByDay(1), 2);
  EXPECT_EQ(model->getRateStr(all), "2/4");
  EXPECT_FALSE(model->getCangetItem(all));

  // Taking a row hides its claim; the list puts it last.
  setVar("opent_target_take_1_1", 1);
  core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  EXPECT_FALSE(model->getCangetItem(login));
  EXPECT_TRUE(model->getCangetItem(level));
  game::OpenTargetData::Group lines = *model->getJOpenTarget(1, 1);
  model->getSorJopenTarget(lines);
  EXPECT_EQ(lines.front()->id, 2);
  EXPECT_EQ(lines.back()->id, 1);
  EXPECT_FALSE(model->getDoneIndex(1, 1));
  setVar("opent_target_take_1_2", 1);
  core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  EXPECT_TRUE(model->getDoneIndex(1, 1));
  EXPECT_FALSE(model->getCangetIndex(1, 1));
}

TEST_F(OpenTargetDataTest, APurchaseIsARedPointUntilItIsBought) {
  login(1);
  dayOfMarch(1);
  setVar("opent_target_take_1_1", 1);  // the login taken: only the purchase is left
  core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  const auto& buy = rowOf(1, 3, 0);
  EXPECT_TRUE(model->getCanBuyItem(buy));
  EXPECT_TRUE(model->getCangetItem(buy));
  EXPECT_TRUE(model->getCanget());
  EXPECT_FALSE(model->getDoneIndex(1, 3));
  setVar("opent_target_buy_1_6", 1);
  core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  EXPECT_FALSE(model->getCanBuyItem(buy));
  EXPECT_TRUE(model->getDoneIndex(1, 3));
  EXPECT_FALSE(model->getCanget());
}

TEST_F(OpenTargetDataTest, SelectionAnnouncesOnlyChangesAndADayResetsTheGroup) {
  login();
  dayOfMarch(2);
  announced = 0;
  model->setSelectIndex(2);
  EXPECT_EQ(announced, 1);
  model->setSelectIndex(2);
  model->setSelectDay(1);  // the same day: nothing
  EXPECT_EQ(announced, 1);
  model->setSelectDay(2);
  EXPECT_EQ(model->selectIndex, 1);
  EXPECT_EQ(announced, 2);
  model->setSelectDay(1);  // group 1 already: one announcement
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(model->getLenDayData(1), 3u);
  EXPECT_EQ(model->getJOpenTarget(1, 4), nullptr);
  EXPECT_EQ(model->getLenDayData(6), 0u);
  EXPECT_FALSE(model->getDoneIndex(6, 1));
}

TEST_F(OpenTargetDataTest, ListeningStopsOnceAfterDayTenAndStartsAgainForANewServer) {
  login();
  dayOfMarch(10);
  ASSERT_TRUE(model->isListening());
  announced = 0;
  core::eventMgr().dispatch(core::EventType::TeamLevelUp);
  EXPECT_EQ(announced, 1);
  // 06:00 of day 11: the day's event is the forced computation that closes the model.
  data->setServerTime(at(11, 6), 0, 0, at(1, 10));
  core::eventMgr().dispatch(core::EventType::DAY_EVENT);
  EXPECT_FALSE(model->isListening());
  announced = 0;
  core::eventMgr().dispatch(core::EventType::TeamLevelUp);
  EXPECT_EQ(announced, 0);
  // Another server opened yesterday.
  data->setServerTime(at(11, 12), 0, 0, at(10, 10));
  EXPECT_TRUE(model->getIsOpen(true));
  EXPECT_EQ(model->getCurOpenDay(), 2);
  core::eventMgr().dispatch(core::EventType::TeamLevelUp);
  EXPECT_EQ(announced, 1);
  // No open time known: closed, not day one.
  data->setServerTime(at(11, 12), 0, 0, 0);
  EXPECT_FALSE(model->getIsOpen(true));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
