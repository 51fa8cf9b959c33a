// The opening targets against the stand-in game server, after the whole road into the
// main city: the demo server opened two days ago, so the HUD offers the targets; the
// window claims day 1's login target (the variable comes back, the row shows taken and
// the coins arrive) and buys day 1's discounted pack; a claim of a target not reached is
// refused and changes nothing.
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/opentarget/OpenTargetRules.h"
#include "game/opentarget/view/ActivityOpenTargetUI.h"
#include "game/player/GameData.h"
#include "game/player/VarData.h"
#include "game/session/Session.h"
#include "manager/PopMgr.h"
#include "GameStandIn.h"

#include <ctime>

namespace {

using game::ActivityOpenTargetUI;

struct OpenTargetOverTheWireTest : testing_support::DemoWorld {
  OpenTargetOverTheWireTest() : DemoWorld("opentarget_e2e") {}
  bool saidIn(const std::string& line) const {
    for (const auto& l : gameLog) {
      if (l.find(line) != std::string::npos) return true;
    }
    return false;
  }
};

// Whatever the hour the stand-in starts, its server stands on the third game day: days
// turn at 06:00, so a start just after midnight still counts from the day before.
TEST(OpenTargetStandInTest, TheDemoServerStandsOnItsThirdGameDayAtAnyHour) {
  const auto dateOf = [](std::int64_t t) {
    const std::time_t s = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&s, &tm);
    return core::ServerDate::fromTm(tm);
  };
  for (const int hour : {0, 3, 5, 6, 7, 10, 12, 18, 23}) {
    for (const int minute : {0, 7, 59}) {
      std::tm tm{};
      tm.tm_year = 2026 - 1900;
      tm.tm_mon = 11;
      tm.tm_mday = 29;
      tm.tm_hour = hour;
      tm.tm_min = minute;
      tm.tm_isdst = -1;
      const std::int64_t start = std::mktime(&tm);
      const std::int64_t open = standin::GameStandIn::openTimeFor(start);
      EXPECT_EQ(game::opentarget::openDay(start - game::opentarget::kDayShift, open - game::opentarget::kDayShift, dateOf), 3)
          << hour << ":" << minute;
    }
  }
}

TEST_F(OpenTargetOverTheWireTest, ALoginTargetIsClaimedAndAPackBought) {
  ASSERT_TRUE(intoTheCity());
  auto& model = game::openTargetData();
  ASSERT_TRUE(model.getIsOpen(true));
  EXPECT_EQ(model.getCurOpenDay(), 3);
  core::command().run("ui show", {std::string(ActivityOpenTargetUI::kName), std::int64_t{manager::SPECIAL}});
  auto* pop = client->services().find<manager::PopMgr>();
  std::shared_ptr<ActivityOpenTargetUI> w;
  ASSERT_TRUE(until([&] {
    w = std::dynamic_pointer_cast<ActivityOpenTargetUI>(pop->getWindow(ActivityOpenTargetUI::kName));
    return w && !w->items.empty() && w->items.front()->row;
  }));

  auto& user = game::gameData().user;
  const std::uint32_t money = user.coin.money, gold = user.coin.gold;
  std::shared_ptr<game::ActivityOpenTargetItem> login;
  for (const auto& item : w->items) {
    if (item->row && item->row->day == 1 && item->row->id == 1) login = item;
  }
  ASSERT_TRUE(login);
  w->onClaim(*login);
  ASSERT_TRUE(until([&] { return game::VarData::getVar("opent_target_take_1_1") >= 1; }));
  ASSERT_TRUE(until([&] { return user.coin.money == money + 5000 && user.coin.gold == gold + 20; }));
  EXPECT_FALSE(model.getCangetItem(*login->row));

  // Day 6's level 40 is out of reach (and its day still to come): refused, no variable.
  core::command().run("ui hide", {std::string(ActivityOpenTargetUI::kName)});
  trans::PQOpenTargetTake notYet;
  notYet.day = 6;
  notYet.guid = 2;
  game::session().send_msg(notYet);
  ASSERT_TRUE(until([&] { return saidIn("PQOpenTargetTake 6/2: refused"); }));
  EXPECT_EQ(game::VarData::getVar("opent_target_take_6_2"), 0u);

  // The pack of day 1 costs 100 diamonds.
  trans::PQOpenTargetBuy pack;
  pack.day = 1;
  pack.guid = 7;
  game::session().send_msg(pack);
  ASSERT_TRUE(until([&] { return game::VarData::getVar("opent_target_buy_1_7") >= 1; }));
  EXPECT_TRUE(until([&] { return user.coin.gold == gold + 20 - 100; }));
  // The refusal ended its claim on the ledger: no error line.
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
