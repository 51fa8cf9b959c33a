// The recharge window's rules: the upgrade line of the header and of a browsed level, the
// browsable levels, the bar and a pay entry's texts.
#include <gtest/gtest.h>

#include "game/vip/view/VipPayRules.h"

namespace {

namespace vp = game::vip_pay;

// vip_xp of the Level rows 0 to 20 as a late table might have them.
double levelXp(int r) {
  static const double xp[] = {100, 500, 2000, 5000, 10000, 20000, 30000, 50000, 70000, 100000, 150000,
                              200000, 300000, 400000, 600000, 800000, 1000000, 1500000, 2000000, 3000000, 0};
  return r >= 0 && r <= 20 ? xp[r] : 0;
}

TEST(VipPayRulesTest, HeaderLine) {
  struct Case {
    int v;
    double missing;
    vp::UpgradeLine want;
  };
  const Case cases[] = {
      {0, 100, {"再充值", "10元", "1天", "VIP1", true}},
      {3, 55, {"再充值", "5.5元", "1天", "VIP4", true}},
      {11, 250, {"再充值", "25元", "3天", "VIP12", true}},
      {12, 250, {"再充值", "25元", "3天", "VIP13", false}},
      {20, 999, {"再充值", "0元", "0天", "VIP20", false}},
      {4, -30, {"再充值", "0元", "0天", "VIP5", true}},  // more than needed: nothing missing
  };
  for (const auto& c : cases) {
    const auto got = vp::headerLine(c.v, c.missing);
    EXPECT_EQ(got.first, c.want.first) << c.v;
    EXPECT_EQ(got.rmb, c.want.rmb) << c.v;
    EXPECT_EQ(got.day, c.want.day) << c.v;
    EXPECT_EQ(got.vipLev, c.want.vipLev) << c.v;
    EXPECT_EQ(got.midShown, c.want.midShown) << c.v;
  }
}

TEST(VipPayRulesTest, BrowsableLevelsAndStepButtons) {
  EXPECT_EQ(vp::browseLimit(0), 10);
  EXPECT_EQ(vp::browseLimit(3), 10);
  EXPECT_EQ(vp::browseLimit(10), 11);
  EXPECT_EQ(vp::browseLimit(15), 16);
  EXPECT_EQ(vp::browseLimit(20), 20);
  for (int p : {0, 3, 15, 20}) {
    EXPECT_FALSE(vp::stepButtons(1, p).prev) << p;
    EXPECT_TRUE(vp::stepButtons(1, p).next) << p;
    EXPECT_TRUE(vp::stepButtons(vp::browseLimit(p), p).prev) << p;
    EXPECT_FALSE(vp::stepButtons(vp::browseLimit(p), p).next) << p;
  }
}

TEST(VipPayRulesTest, BrowsedLevelLine) {
  // Below the player's level the line stays.
  EXPECT_FALSE(vp::browsedLine(4, 5, 1000, levelXp));
  // The player's own level: what is still missing.
  auto own = vp::browsedLine(5, 5, 1000, levelXp);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->first, "再充值");
  EXPECT_EQ(own->rmb, "1900元");  // (20000 - 1000) / 10
  EXPECT_EQ(own->vipLev, "VIP6");
  // Above it: the sum of rows 0 to s - 1.
  auto above = vp::browsedLine(6, 5, 1000, levelXp);
  ASSERT_TRUE(above);
  EXPECT_EQ(above->first, "累计充值");
  EXPECT_EQ(above->rmb, "3760元");  // 100 + 500 + 2000 + 5000 + 10000 + 20000
  EXPECT_EQ(above->day, "376天");
  EXPECT_EQ(above->vipLev, "VIP6");
  // VIP 0: level 1 is what is missing, any other level the sum.
  EXPECT_EQ(vp::browsedLine(1, 0, 40, levelXp)->rmb, "6元");
  EXPECT_EQ(vp::browsedLine(1, 0, 40, levelXp)->vipLev, "VIP1");
  EXPECT_EQ(vp::browsedLine(3, 0, 40, levelXp)->first, "累计充值");
  EXPECT_EQ(vp::browsedLine(3, 0, 40, levelXp)->rmb, "260元");
  // The middle texts go past level 11; a player at 20 aims at 20.
  EXPECT_FALSE(vp::browsedLine(12, 10, 0, levelXp)->midShown);
  EXPECT_EQ(vp::browsedLine(20, 20, 0, levelXp)->vipLev, "VIP20");
}

TEST(VipPayRulesTest, Bar) {
  EXPECT_EQ(vp::barPercent(0, 100), 0);
  EXPECT_EQ(vp::barPercent(50, 200), 25);
  EXPECT_EQ(vp::barPercent(300, 200), 100);
  EXPECT_EQ(vp::barPercent(10, 0), 100);  // the top level needs nothing
}

TEST(VipPayRulesTest, EntryTexts) {
  server::PayRecord card;
  card.pay = 25;
  card.name = "月卡";
  card.icon = 1;
  game::pay::CardState none;
  auto t = vp::entryTexts(card, true, none, 0);
  EXPECT_EQ(t.title, "月卡(未购买)");
  EXPECT_EQ(t.cost, "￥25");
  EXPECT_EQ(t.give.value_or(""), "每天赠送120钻石");
  EXPECT_EQ(t.icon, "image/ui/VipUI/1.png");

  game::pay::CardState running{11 * 3600, true, std::nullopt, false};
  EXPECT_EQ(vp::entryTexts(card, true, running, 0).title, "月卡(剩余0天)");
  running.secondsLeft = 3 * 86400 + 13 * 3600;
  EXPECT_EQ(vp::entryTexts(card, true, running, 0).title, "月卡(剩余4天)");
  game::pay::CardState expired{0, true, std::nullopt, false};
  t = vp::entryTexts(card, true, expired, 0);
  EXPECT_EQ(t.title, "月卡(已过期)");
  EXPECT_EQ(t.cost, "已购买");
  game::pay::CardState forever{0, true, std::nullopt, true};
  EXPECT_EQ(vp::entryTexts(card, true, forever, 0).title, "月卡(已购买)");

  server::PayRecord pack;
  pack.pay = 6;
  pack.name = "60钻石";
  t = vp::entryTexts(pack, false, none, 60);
  EXPECT_EQ(t.title, "60钻石");
  EXPECT_EQ(t.give.value_or(""), "额外赠送60钻石");
  EXPECT_EQ(t.cost, "￥6");
  EXPECT_EQ(t.diamonds, "60");
  EXPECT_EQ(t.icon, "image/ui/VipUI/2.png");  // no picture of its own
  pack.icon = -3;  // no picture either: a number no file can carry
  EXPECT_EQ(vp::entryTexts(pack, false, none, 0).icon, "image/ui/VipUI/2.png");
  EXPECT_FALSE(vp::entryTexts(pack, false, none, 0).give);

  EXPECT_EQ(vp::confirmText(card, true), "[image=diamond.png][font=ZH_5]是否花费[font=ZH_3]25[font=ZH_5]元购买月卡?");
  EXPECT_EQ(vp::confirmText(pack, false), "[image=diamond.png][font=ZH_5]是否花费[font=ZH_3]6[font=ZH_5]元购买钻石?");
  // A card's name from the table cannot add a button or a picture to the box.
  auto tagged = card;
  tagged.name = "卡[btn=two][image=x.png]";
  const auto text = vp::confirmText(tagged, true);
  EXPECT_EQ(text.find("[btn=two]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[image=x.png]"), std::string::npos) << text;
}

TEST(VipPayRulesTest, WhatThePlatformIsHanded) {
  EXPECT_EQ(vp::callbackUrl(vp::kDefaultCallbackUrl, "acc.example:8080", "test").value_or("none"),
            "http://acc.example:8080/platform/test/pay_callback.php");
  EXPECT_EQ(vp::callbackUrl("https://{host}/pay/{platform}", "h", "p").value_or("none"), "https://h/pay/p");
  // A platform name may not climb out of its folder nor name another.
  for (const char* bad : {"", "a/b", "..", "x..y", "../admin"}) {
    EXPECT_FALSE(vp::callbackUrl(vp::kDefaultCallbackUrl, "h", bad)) << bad;
  }
  // The name is JSON text, whatever it holds.
  EXPECT_EQ(vp::extraData(5150, "月\"卡"), "{\"name\":\"月\\\"卡\",\"rid\":5150}");
}

}  // namespace
