// The recharge model: month cards, the next purchase's bonus, the offer order, VIP
// privilege lines, the pay commands and the replies that no request asked for.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/pay/PayData.h"
#include "game/task/ports/TaskPorts.h"

namespace {

using game::pay::CardState;
using game::pay::TimedCard;
using trans::SUserMonthCard;
using trans::SUserPay;

// Checks the recharge rules at two depths. The PayRules tests call free functions on hand-made
// lists with an explicit time, so they need no login and no tables. The PayDataTest cases log an
// account in, deliver replies over the link and read the same rules back through the model, the
// quest port and the commands. Both take kNow as the present and build timed card deadlines as
// offsets from it, so expected seconds do not depend on the machine's clock.
constexpr std::int64_t kNow = 1'800'000'000;

// A card's second field is its deadline, and 0 there marks a permanent card. The search passes
// permanent and expired cards to reach the first one still running. If only expired ones turn up,
// owned stays true with 0 seconds left, which tells "ran out" from "never held".
TEST(PayRules, TimedCardIsTheFirstRunningOneAndPermanentCardsAreSkipped) {
  const auto at = [](std::int64_t s) { return static_cast<std::uint32_t>(kNow + s); };
  struct Case {
    const char* what;
    std::vector<SUserMonthCard> cards;
    std::int64_t left;
    bool owned;
  };
  const Case cases[] = {
      {"no cards", {}, 0, false},
      {"only a permanent card", {{198, 0, 100}}, 0, false},
      {"permanent then running", {{198, 0, 100}, {30, at(500), 100}}, 500, true},
      {"expired alone", {{30, at(-10), 100}}, 0, true},
      {"deadline now", {{30, at(0), 100}}, 0, true},
      // An expired first card must not hide one that still runs.
      {"expired then running", {{30, at(-10), 100}, {25, at(7200), 100}}, 7200, true},
      {"two running: the first", {{30, at(100), 100}, {25, at(7200), 100}}, 100, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const TimedCard t = game::pay::firstTimedCard(k.cards, kNow);
    EXPECT_EQ(t.secondsLeft, k.left);
    EXPECT_EQ(t.owned, k.owned);
  }
}

// Unlike the search for a running card, the lookup by price stops at the first match even when it
// has expired: of the two cards at 30, the one 5 seconds past its deadline wins over the one with
// 9 seconds left. The reward of 100 tells them apart.
TEST(PayRules, CardOfAnOfferIsTheFirstAtItsPrice) {
  const std::vector<SUserMonthCard> cards = {
      {198, 0, 100}, {30, static_cast<std::uint32_t>(kNow - 5), 100}, {30, static_cast<std::uint32_t>(kNow + 9), 1}};
  const CardState forever = game::pay::cardOfOffer(cards, 198, kNow);
  EXPECT_TRUE(forever.owned);
  EXPECT_TRUE(forever.permanent);
  EXPECT_EQ(forever.secondsLeft, 0);
  const CardState expired = game::pay::cardOfOffer(cards, 30, kNow);
  EXPECT_TRUE(expired.owned);
  EXPECT_FALSE(expired.permanent);
  EXPECT_EQ(expired.secondsLeft, 0);
  ASSERT_TRUE(expired.card);
  EXPECT_EQ(expired.card->reward, 100u);
  const CardState none = game::pay::cardOfOffer(cards, 6, kNow);
  EXPECT_FALSE(none.owned || none.permanent || none.card);
  EXPECT_TRUE(game::pay::hasPermanentCard(cards));
  EXPECT_FALSE(game::pay::hasPermanentCard({cards[1]}));
}

// Exactly half a day rounds up: 86400 + 43200 is a day and a half and gives 2. A card with less
// than 43200 seconds left therefore counts as 0 days while it still runs.
TEST(PayRules, DaysRoundAtHalfADay) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 0}, {11 * 3600, 0}, {43199, 0}, {43200, 1}, {86400 + 43200, 2}, {30 * 86400 - 1, 30}};
  for (const auto& [seconds, days] : cases) EXPECT_EQ(game::pay::timeDay(seconds), days) << seconds;
}

TEST(PayRules, HeldOrdersAreReplacedNewOnesAppended) {
  std::vector<SUserPay> list = {{1, 6, 10, 1, 0}, {2, 68, 11, 1, 0}};
  // Order 2 is held, so its row is overwritten in place. Order 3 is new and comes twice in one
  // reply, so its second copy must replace the row just appended: three orders in all, with time
  // 14 on the last.
  game::pay::mergePays(list, {{2, 68, 12, 1, 1}, {3, 6, 13, 1, 0}, {3, 6, 14, 1, 0}});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].time, 12u);
  EXPECT_EQ(list[1].flag, 1u);
  EXPECT_EQ(list[2].time, 14u);
  EXPECT_EQ(game::pay::countPayByPrice(list, 6), 2u);
}

// The number of earlier purchases at the offer's price is the index into present. Past the end the
// last entry holds, so {100, 50} gives 100 once and 50 from then on.
TEST(PayRules, BonusOfTheNextPurchaseCountsPurchasesAtThePrice) {
  server::PayRecord offer;
  offer.pay = 6;
  offer.present = {100, 50};
  std::vector<SUserPay> list;
  const double expected[] = {100, 50, 50, 50};
  for (double bonus : expected) {
    EXPECT_EQ(game::pay::nextPresent(offer, list), bonus) << list.size();
    list.push_back({static_cast<std::uint32_t>(list.size() + 1), 6, 0, 1, 0});
    list.push_back({99, 68, 0, 1, 0});  // another price counts for nothing
  }
  offer.present.clear();
  EXPECT_EQ(game::pay::nextPresent(offer, list), 0);
  // A cell the row does not give is read as 0, and a 0 is no bonus: the 6-yuan row (60, 6,
  // missing) pays nothing from its third purchase on, and a row 100, 0, 0 pays once.
  struct Case {
    server::NumberList present;
    std::size_t earlier;
    double bonus;
  };
  const Case cases[] = {
      {{60, 6, 0}, 1, 6},  {{60, 6, 0}, 2, 0},  {{60, 6, 0}, 5, 0}, {{100, 0, 0}, 0, 100},
      {{100, 0, 0}, 1, 0}, {{100, 0, 0}, 4, 0}, {{0, 0, 0}, 0, 0},  {{0, 20, 0}, 1, 20},
      {{100, 50}, 9, 50},  // two cells given and an empty third: the last entry holds
  };
  // The index rule decides these too: {60, 6, 0} after 5 purchases runs past the end and lands on
  // the last entry, the given 0, while {100, 50} after 9 lands on 50.
  for (const Case& c : cases) {
    offer.present = c.present;
    list.clear();
    for (std::size_t i = 0; i < c.earlier; ++i)
      list.push_back({static_cast<std::uint32_t>(i + 1), 6, 0, 1, 0});
    EXPECT_EQ(game::pay::nextPresent(offer, list), c.bonus)
        << ::testing::PrintToString(c.present) << " after " << c.earlier;
  }
}

// The first placeholder takes the value, %% becomes one percent sign and the rest is copied as
// text. A percent sign that starts no placeholder is kept, so in "100%掉落%d" the value goes to the
// later %d. In the last case the huge width adds no padding and the precision is cut to the zeros
// shown, which bounds the length of the result.
TEST(PayRules, PrivilegeNamesGetTheirValueAndAreNeverFormats) {
  struct Case {
    const char* name;
    double value;
    const char* shown;
  };
  const Case cases[] = {
      {"每日可购买体力%d次", 3, "每日可购买体力3次"},
      {"速度提升%.1f%%", 1.5, "速度提升1.5%"},
      {"掉落%s", 7.25, "掉落7.25"},
      {"无占位", 2, "无占位"},
      // Only one placeholder; what a formatter would read as more arguments stays text.
      {"%d与%s与%n", 4, "4与%s与%n"},
      {"100%掉落%d", 2, "100%掉落2"},
      {"尾%", 1, "尾%"},
      {"%999999999999.99999999f", 1, "1.00000000000000000000"},
  };
  for (const auto& k : cases) EXPECT_EQ(game::pay::fillPrivilege(k.name, k.value), k.shown) << k.name;
}

struct PayDataTest : player_test::RulesFixture {
  PayDataTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-pay", true);
    game::registerFeature(t.root, "pay");
    pay = &game::payData();
  }
  // Called without arguments, this is a player with no purchases, no cards and VIP level 0. The
  // time is set after the login, so deadlines built from kNow count from that second.
  void login(std::vector<SUserPay> pays = {}, std::vector<SUserMonthCard> cards = {}, std::uint32_t vip = 0) {
    auto u = account();
    u.pay_list = std::move(pays);
    u.month_card_list = std::move(cards);
    u.simple.vip_level = vip;
    loginWith(u);
    data->setServerTime(kNow, 0, 0, kNow - 86400);
  }
  game::PayData* pay = nullptr;
};

TEST_F(PayDataTest, BonusFollowsPurchasesAtTheOffersPriceAndRepliesChangeIt) {
  login({{1, 68, 0, 1, 0}});
  const auto p6 = server::findPay(1), p68 = server::findPay(3), p68b = server::findPay(5), p328 = server::findPay(6);
  ASSERT_TRUE(p6 && p68 && p68b && p328);
  EXPECT_EQ(pay->getGivePresent(*p6), 60);
  EXPECT_EQ(pay->getGivePresent(*p68), 50);  // pid 5 shares the price: one purchase counted
  EXPECT_EQ(pay->getGivePresent(*p68b), 0);  // no bonus list
  EXPECT_EQ(pay->getGivePresent(*p328), 500);  // empty cells closed up

  int updates = 0;
  auto h = core::EventMgr::handler([&updates](const core::Value&, const core::EventName&) { ++updates; });
  core::eventMgr().addListener(core::EventType::UserPayUpdate, h);
  trans::PRPayList r;
  // Orders 7 and 8 are new and order 1 is held since the login, so the total is 3. The two
  // purchases at 6 move that offer from entry 0 to entry 2 of its list.
  r.list = {{7, 6, 0, 1, 0}, {8, 6, 0, 1, 0}, {1, 68, 5, 1, 1}};
  link->deliver(r);
  link->deliver(r);  // the same orders again: nothing doubles
  frames(1);
  EXPECT_EQ(pay->getPayList().size(), 3u);
  EXPECT_EQ(pay->countPayByCoin(6), 2u);
  // Its third cell is not given, so it is a 0: no bonus from the third purchase on.
  EXPECT_EQ(p6->present, (server::NumberList{60, 30, 0}));
  EXPECT_EQ(pay->getGivePresent(*p6), 0);

  trans::PRPayInfo info;
  info.data = {74, 3};
  link->deliver(info);
  frames(1);
  EXPECT_EQ(pay->getPayInfo().pay_sum, 74u);
  // Two list replies and one info reply make 3: the event fires for the repeated list as well.
  EXPECT_EQ(updates, 3);
  // The handler writes to a local variable by reference, so it must be unregistered before the
  // test returns.
  core::eventMgr().removeListener(core::EventType::UserPayUpdate, h);
  EXPECT_TRUE(errors().empty());
}

TEST_F(PayDataTest, MonthCardsReachTheQuestsThroughTheirPort) {
  login({}, {{198, 0, 100}});
  auto& port = game::task_ports::taskPayPort();
  EXPECT_TRUE(port.checkForEverCard());
  EXPECT_FALSE(port.cardInForce());
  EXPECT_EQ(port.getCardRemainDay(), 0);

  int events = 0;
  auto h = core::EventMgr::handler([&events](const core::Value&, const core::EventName&) { ++events; });
  core::eventMgr().addListener(core::EventType::PRPayMonthCardList, h);
  trans::PRPayMonthCardList r;
  // The deadline is two and a half days ahead, and the half rounds up to the 3 days expected
  // below.
  r.card_list = {{30, static_cast<std::uint32_t>(kNow + 2 * 86400 + 43200), 100}};
  link->deliver(r);
  frames(1);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(port.checkForEverCard());  // replaced, not added to
  EXPECT_TRUE(port.cardInForce());
  EXPECT_EQ(port.getCardRemainDay(), 3);
  const auto card = pay->checkCardValid(*server::findPay(2));
  EXPECT_TRUE(card.owned);
  EXPECT_GT(card.secondsLeft, 2 * 86400);
  core::eventMgr().removeListener(core::EventType::PRPayMonthCardList, h);
}

// After the card offers 4 and 2 come 6, then 3 and 5 at one shared price, then 1. The test thus
// also fixes that 3 stands before 5 on a tie.
TEST_F(PayDataTest, OffersListCardsFirstThenByPriceDown) {
  login();
  std::vector<double> pids;
  for (const auto& row : pay->getPayDataList()) pids.push_back(row->pid);
  EXPECT_EQ(pids, (std::vector<double>{4, 2, 6, 3, 5, 1}));
}

TEST_F(PayDataTest, PrivilegeLinesOfALevel) {
  login({}, {}, 25);
  using Lines = std::vector<std::pair<double, std::string>>;
  const auto lines = [&](std::optional<int> level) {
    Lines out;
    for (const auto& l : pay->obtainPrivilegeList(level)) out.emplace_back(l.icon, l.rights);
    return out;
  };
  EXPECT_EQ(lines(1), (Lines{{0, "贵族一的说明"}, {1, "每日可购买体力1次"}}));
  EXPECT_EQ(lines(2), (Lines{{1, "每日可购买体力2次"}, {2, "扫荡速度提升1.5%"}}));
  EXPECT_EQ(lines(0), Lines{});
  // Above 20 the player's level is read as 20, where the fixture has no values.
  EXPECT_EQ(lines(std::nullopt), Lines{});
  EXPECT_EQ(lines(3).back(), (std::pair<double, std::string>{3, "100%掉落7%n"}));
}

TEST_F(PayDataTest, CommandsSendTheirRequestsAndRefuseBadTargets) {
  login();
  core::command().run(game::PayData::kList, {std::int64_t{1234}});
  core::command().run(game::PayData::kNotice, {std::int64_t{99}});
  core::command().run(game::PayData::kInfo);
  core::command().run(game::PayData::kMonthReward);
  ASSERT_TRUE(link->last<trans::PQPayList>());
  EXPECT_EQ(link->last<trans::PQPayList>()->target_id, 1234u);
  EXPECT_EQ(link->last<trans::PQPayNotice>()->target_id, 99u);
  EXPECT_EQ(link->count("PQPayInfo"), 1u);
  EXPECT_EQ(link->count("PQPayMonthReward"), 1u);
  // The count covers messages of every type, so a refused call may not send some other request
  // either. The text, -1.0 and 1.5 each leave one error line, and a total of 3 also shows that the
  // four valid calls above left none.
  const auto before = link->sent().size();
  core::command().run(game::PayData::kList, {std::string("x")});
  core::command().run(game::PayData::kNotice, {-1.0});
  core::command().run(game::PayData::kList, {1.5});
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(errors().size(), 3u);
}

}  // namespace
