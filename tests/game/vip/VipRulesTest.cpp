// The weekly VIP packs' rules: bought out and buyable against the clock, the red point,
// the strip's scrolling, the week cap, the countdown and the reward cells' amounts.
#include <gtest/gtest.h>

#include "game/vip/VipRules.h"

namespace {

namespace vip = game::vip;
using Goods = trans::SUserVipTimeLimitGoods;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::uint32_t at(std::int64_t s) { return static_cast<std::uint32_t>(kNow + s); }

TEST(VipRules, BoughtOutNeedsTheLimitAndATimeAhead) {
  struct Case {
    const char* what;
    std::optional<Goods> record;
    std::uint32_t limit;
    bool out;
  };
  const Case cases[] = {
      {"no record", std::nullopt, 1, false},
      {"at the limit, an hour ahead", Goods{3, 1, at(3600)}, 1, true},
      {"at the limit, time passed", Goods{3, 1, at(-1)}, 1, false},
      {"at the limit, time is now", Goods{3, 1, at(0)}, 1, false},
      {"below the limit, far ahead", Goods{3, 1, at(86400 * 30)}, 2, false},
      {"above the limit", Goods{3, 5, at(10)}, 2, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(vip::isBoughtOut(k.record ? &*k.record : nullptr, k.limit, kNow), k.out);
  }
  EXPECT_EQ(vip::secondsLeft(at(3600), kNow), 3600);
  EXPECT_EQ(vip::secondsLeft(at(-50), kNow), 0);
}

TEST(VipRules, RedPointAndFirstBuyableWalkLevelsFromZero) {
  const vip::Globals g{3, 10, 1};
  const std::vector<Goods> zeroOut = {{0, 1, at(3600)}};
  // A VIP 0 player sees the level-0 pack; once it is bought out nothing is in reach.
  EXPECT_TRUE(vip::showRedPoint({}, 0, g, kNow));
  EXPECT_FALSE(vip::showRedPoint(zeroOut, 0, g, kNow));
  EXPECT_EQ(vip::firstBuyable(zeroOut, 0, g, kNow), std::nullopt);
  // An hour later the same record is buyable again without any message.
  EXPECT_TRUE(vip::showRedPoint(zeroOut, 0, g, kNow + 3600));
  // Levels 0 to 4 bought out: a VIP 5 player's first buyable level is 5.
  std::vector<Goods> low;
  for (std::uint32_t l = 0; l < 5; ++l) low.push_back({l, 1, at(100)});
  EXPECT_EQ(vip::firstBuyable(low, 5, g, kNow), 5);
  EXPECT_EQ(vip::firstBuyable(low, 4, g, kNow), std::nullopt);
  // The top level bounds the walk.
  EXPECT_EQ(vip::firstBuyable(low, 20, vip::Globals{3, 4, 1}, kNow), std::nullopt);
}

TEST(VipRules, StripScrollsByDirectionAndTopLevel) {
  struct Case {
    int from, to, top;
    bool scroll;
    int index;
  };
  const Case cases[] = {
      {3, 4, 10, true, 3},  {8, 9, 10, true, 7},  {1, 0, 10, true, 0},  {5, 4, 10, true, 2},
      {9, 9, 10, false, 0}, {0, 1, 10, false, 0}, {0, 5, 10, true, 4},  {2, 9, 20, true, 8},
      {0, 3, 4, true, 7},  // moving up onto the last two: a fixed 7, whatever the top
      {9, 8, 10, true, 6},
  };
  for (const auto& k : cases) {
    const auto m = vip::isMove(k.from, k.to, k.top);
    EXPECT_EQ(m.scroll, k.scroll) << k.from << "->" << k.to;
    if (k.scroll) {
      EXPECT_EQ(m.index, k.index) << k.from << "->" << k.to;
    }
  }
  EXPECT_DOUBLE_EQ(vip::stripPercent(4, 1250), (4 * 112 - 6) / 800.0 * 100);
  EXPECT_EQ(vip::stripPercent(0, 1250), 0);          // never left of the start
  EXPECT_EQ(vip::stripPercent(8, 1250), 100);        // nor past its end
  EXPECT_EQ(vip::stripPercent(3, 450), 0);           // a strip that does not overflow
  EXPECT_FALSE(vip::inTouchBand(300));
  EXPECT_TRUE(vip::inTouchBand(338));
  EXPECT_TRUE(vip::inTouchBand(790));
  EXPECT_FALSE(vip::inTouchBand(791));
}

TEST(VipRules, WeekGlobalsAndTexts) {
  EXPECT_EQ(vip::cappedWeek(7, 3), 3);
  EXPECT_EQ(vip::cappedWeek(2, 3), 2);
  EXPECT_EQ(vip::cappedWeek(std::nullopt, 3), 1);
  EXPECT_EQ(vip::cappedWeek(0, 3), 0);  // only an absent week becomes 1

  EXPECT_EQ(vip::parseGlobal("10"), 10);
  EXPECT_EQ(vip::parseGlobal(" 3 "), 3);
  for (const char* bad : {"", "x", "1.5", "-2", "3%0%1"}) EXPECT_EQ(vip::parseGlobal(bad), std::nullopt) << bad;

  EXPECT_EQ(vip::cdText(65), "1分5秒");
  EXPECT_EQ(vip::cdText(0), "0秒");
  EXPECT_EQ(vip::cdText(-5), "0秒");
  EXPECT_EQ(vip::cdText(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2天3时4分5秒");

  struct Amount {
    double n;
    const char* digits;
    bool w;
  };
  for (const auto& k : {Amount{20000, "2", true}, Amount{9999, "9999", false}, Amount{10000, "1", true},
                        Amount{15000, "1.5", true}, Amount{0, "0", false}}) {
    const auto a = vip::amountText(k.n);
    EXPECT_EQ(a.digits, k.digits) << k.n;
    EXPECT_EQ(a.tenThousands, k.w) << k.n;
  }
}

TEST(VipRules, BuyChecksRunInOrder) {
  using C = vip::BuyCheck;
  EXPECT_EQ(vip::checkBuy(2, 3, 0, 100, true), C::LevelTooLow);  // level first
  EXPECT_EQ(vip::checkBuy(3, 3, 99, 100, true), C::TooFewDiamonds);
  EXPECT_EQ(vip::checkBuy(3, 3, 100, 100, true), C::BoughtOut);
  EXPECT_EQ(vip::checkBuy(3, 3, 100, 100, false), C::Send);
  EXPECT_EQ(vip::checkBuy(0, 0, 0, 0, false), C::Send);
  using S = vip::BuyState;
  EXPECT_EQ(vip::buyState(2, 3, true), S::OutOfReach);
  EXPECT_EQ(vip::buyState(3, 3, true), S::BoughtOut);
  EXPECT_EQ(vip::buyState(0, 0, false), S::Buyable);

  const auto row = vip::centredRow(3, 121);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_DOUBLE_EQ(row[0], -181.5);
  EXPECT_DOUBLE_EQ(row[2] + 121, 181.5);
  server::VipTimeLimitShopRecord r;
  r.discount_price = server::Triple{3, 0, 88};
  const auto p = vip::priceOf(&r);
  EXPECT_EQ(p.real, 0);
  EXPECT_EQ(p.paid, 88);
  EXPECT_EQ(vip::priceOf(nullptr).paid, 0);
}

}  // namespace
