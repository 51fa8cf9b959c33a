// The sign-in model: day indexes from the opening with the 06:00 turn, signing only
// today, the cumulative targets, the luxury reward and the replies.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/player/VarData.h"
#include "game/sign/SignData.h"
#include "support/ReplacePort.h"
#include "support/TimeZone.h"

namespace {

struct SignDataTest : player_test::RulesFixture {
  SignDataTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-sign", true);
    game::registerFeature(t.root, "sign");
    sign = &game::signData();
  }
  std::int64_t at(int month, int day, int hour, int minute = 0) const {
    return data->parseServerTime(2026, month, day, hour, minute);
  }
  // The server clock at a local time, the server opened at another.
  void clockAt(std::int64_t now, std::int64_t open) { data->setServerTime(now, 0, 0, open); }
  void login(trans::SSignInfo info = {}) {
    auto u = account();
    u.sign_info = std::move(info);
    loginWith(u);
  }
  game::SignData* sign = nullptr;
  testing_support::ZoneClock zoned{*t.clock};  // the test clock's time, the process's zone
};

// Under a zone whose clocks move in late March, whatever the machine's zone: the device's
// calendar is the zone's, and a week over the change is an hour short of 7 × 86400 s, so
// only calendar days count it right.
TEST_F(SignDataTest, DayIndexesTurnAtSixFromTheOpening) {
  testing_support::ZoneScope zone(testing_support::kBerlinRule);
  testing_support::replacePort<core::ServerClock>(t.root, std::make_unique<game::GameClock>(zoned));
  const auto local = [](int month, int day, int hour, int minute = 0) {
    return testing_support::ZoneScope::localTime(2026, month, day, hour, minute);
  };
  ASSERT_EQ(local(4, 1, 10) - local(3, 25, 10), 7 * 86400 - 3600) << "the zone has no spring clock change";
  login();
  struct Case {
    const char* what;
    std::int64_t open, now;
    int index;
  };
  const Case cases[] = {
      {"opened 10:00, 07:00 of that date", local(3, 10, 10), local(3, 10, 7), 1},
      {"opened 10:00, 05:59 next date", local(3, 10, 10), local(3, 11, 5, 59), 1},
      {"opened 10:00, 06:00 next date", local(3, 10, 10), local(3, 11, 6), 2},
      {"opened 10:00, two days on", local(3, 10, 10), local(3, 12, 12), 3},
      {"opened 05:00, 05:30 that date", local(3, 10, 5), local(3, 10, 5, 30), 1},
      {"opened 05:00, 06:00 that date", local(3, 10, 5), local(3, 10, 6), 2},
      {"before the opening date", local(3, 10, 10), local(3, 9, 12), 0},
      // Across the spring clock change (29 March): calendar days, not seconds.
      {"a week over late March", local(3, 25, 10), local(4, 1, 10), 8},
      {"over the change, 05:59 after it", local(3, 28, 10), local(3, 30, 5, 59), 2},
      {"over the change, 06:00 after it", local(3, 28, 10), local(3, 30, 6), 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    clockAt(k.now, k.open);
    EXPECT_EQ(sign->getCountInOpenDay(), k.index);
    EXPECT_EQ(sign->canSign(), k.index > 0);
  }
  clockAt(local(3, 10, 12), 0);  // no open time yet
  EXPECT_EQ(sign->getCountInOpenDay(), 0);
  EXPECT_FALSE(sign->canSign());
}

TEST_F(SignDataTest, SigningTodayMovesTheShownRowAndTheRedPoint) {
  login();
  clockAt(at(3, 12, 12), at(3, 10, 10));  // day 3
  EXPECT_TRUE(sign->getCanGet(true));
  EXPECT_EQ(sign->getCurJSinData(false)->id, 3);
  trans::PRSign r;
  r.sign = {3, 1, 0};
  link->deliver(r);
  frames(1);
  EXPECT_TRUE(sign->hasSign());
  EXPECT_FALSE(sign->canSign());
  EXPECT_EQ(sign->getCurJSinData(false)->id, 4);  // tomorrow's reward
  // Yesterday was missed: it stays unsigned and cannot be signed.
  const auto yesterday = sign->getCurrentSeverTime() - 86400;
  EXPECT_FALSE(sign->hasSign(yesterday));
  EXPECT_FALSE(sign->canSign(yesterday));
  // The week runs Monday to Sunday around today.
  const auto week = sign->getItemTimeList();
  ASSERT_EQ(week.size(), 7u);
  EXPECT_EQ(data->getServerDate(week[0]).wday, 2);
  EXPECT_EQ(data->getServerDate(week[6]).wday, 1);
  // Past the table the last row shows, and no row means not signed.
  clockAt(at(3, 30, 12), at(3, 10, 10));
  EXPECT_EQ(sign->getCurJSinData(false)->id, 7);
  EXPECT_FALSE(sign->hasSign());
}

TEST_F(SignDataTest, CumulativeTargetsAndTheLuxuryReward) {
  trans::SSignInfo info;
  info.sign_list = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  info.sum_list = {1, 2};
  login(info);
  clockAt(at(3, 12, 12), at(3, 10, 10));
  EXPECT_EQ(sign->getNextCount(), 3u);
  EXPECT_TRUE(sign->canGetSum());
  trans::PRTakeSignSumReward taken;
  taken.reward_id = 3;
  link->deliver(taken);
  frames(1);
  EXPECT_EQ(sign->getNextCount(), 4u);
  EXPECT_FALSE(sign->canGetSum());
  sign->getServerData().sum_list = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(sign->getNextCount(), 7u);
  EXPECT_FALSE(sign->canGetSum());

  // Luxury: the day's recharges reach the threshold (2), then the taken flag drops it.
  auto var = [&](const char* key, std::uint32_t value) {
    trans::PRVarSet r;
    r.set_type = 1;
    r.var_key = key;
    r.var_value = value;
    link->deliver(r);
    frames(1);
  };
  EXPECT_FALSE(sign->canGetHaoHua());
  var(game::SignData::kRecharge, 2);
  EXPECT_TRUE(sign->canGetHaoHua());
  EXPECT_TRUE(sign->getCanGet());
  var(game::SignData::kHaohuaTaken, 1700000000);
  EXPECT_FALSE(sign->canGetHaoHua());
  EXPECT_EQ(sign->getCurJSinData(true)->id, 4);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
