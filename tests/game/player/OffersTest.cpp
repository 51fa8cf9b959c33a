// The shortage offers: the quick-buy prompt's rules and window, and the item sources'
// rows, opening rules, texts, attempts, jumps and window.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "RulesFixture.h"
#include "game/InductNames.h"
#include "game/player/ActTipsData.h"
#include "game/player/AlteractData.h"
#include "game/player/CoinData.h"
#include "game/player/PlayerNames.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/player/view/ActTipsUI.h"
#include "game/player/view/AlteractyTipsUI.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "support/ReplacePort.h"

namespace {

using game::ActTipsData;
using game::AlteractData;
using player_test::RulesFixture;
namespace c = trans::consts;

// A window that stands for a neighbour's screen.
class Target : public ui::UIWindow {};

// Gives one answer for all building ids, so a test can take the building condition away without
// touching the level condition.
struct Buildings final : game::ports::BuildingPort {
  bool exists = true;
  bool checkBuildingExist(std::uint32_t) const override { return exists; }
};
// Without a level there is no building record, and the money amount is then worked out as for
// level 1.
struct Levels final : game::ports::BuildingLevelPort {
  std::optional<std::uint32_t> level;
  std::optional<std::uint32_t> infoLevel(std::uint32_t) const override { return level; }
};
// All copies, areas and trials are open, so a row that is closed in a test is closed by its own
// rule. The sweeps left can be changed by a test.
struct Campaign final : game::ports::CampaignPort {
  std::int64_t sweepsLeft = 0;
  bool checkOpenCopyBy(std::uint32_t, std::uint32_t) const override { return true; }
  bool checkOpenAreaBy(std::uint32_t) const override { return true; }
  std::int64_t getLeftSaoTimesByCopyId(std::uint32_t, std::uint32_t) const override { return sweepsLeft; }
  // The totals appear as the second number of the attempts text: an elite copy with none left of 3
  // reads 0/3.
  std::int64_t getTotalSaoTimes(std::uint32_t kind) const override { return kind == c::kCopyMopupTypeElite ? 3 : 20; }
  bool trialOpenToday(std::uint32_t) const override { return true; }
  // Trial 2 has one try used and the others none, which makes it visible which open trial a row
  // counts: 4/5 for trial 2.
  std::int64_t getTrialTryCount(std::uint32_t id) const override { return id == 2 ? 1 : 0; }
};
// Day 5 keeps the first-day rule out of the way until a test sets the day to 1.
struct Activity final : game::ports::ActivityPort {
  bool taken = false;
  std::int64_t day = 5;
  bool hasGetedFR() const override { return taken; }
  std::int64_t getCurOpenDay() const override { return day; }
};
// These two numbers come back as the arena row's attempts text, 2/5.
struct Arena final : game::ports::ArenaPort {
  std::optional<Own> ownEntry() const override { return Own{2, 5}; }
};
struct Shop final : game::ports::ShopJumpPort {
  std::vector<int> pages;
  void setSelectType(int t) override { pages.push_back(t); }
};
// One list for both windows, because the return from a fight has to open the hero's info before
// the merge window.
struct HeroWindows final : game::ports::HeroWindowsPort {
  std::vector<std::string> calls;
  void showSoldierInfo(std::uint32_t guid) override { calls.push_back("info " + std::to_string(guid)); }
  void showSkillBookMerge(std::uint32_t book, std::uint32_t guid) override {
    calls.push_back("merge " + std::to_string(book) + " " + std::to_string(guid));
  }
};
struct Effects final : game::ports::EffectsPort {
  std::vector<std::string> success;
  void showSuccess(const std::string& t) override { success.push_back(t); }
};

// A missing node or another node type gives "?", which fails the comparison without a crash.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string("?");
}
std::string imageOf(const engine::NodePtr& n) {
  auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n);
  return i ? i->getImageSource().name : std::string("?");
}

// The root owns the ports and the members are references into it, so a test can change an answer
// after login. They are installed while the fixture is built, before any login can ask them.
struct OffersTest : RulesFixture {
  Buildings& buildings = t.root.install<game::ports::BuildingPort>(std::make_unique<Buildings>());
  Levels& levels = t.root.install<game::ports::BuildingLevelPort>(std::make_unique<Levels>());
  Campaign& campaign = t.root.install<game::ports::CampaignPort>(std::make_unique<Campaign>());
  Activity& activity = t.root.install<game::ports::ActivityPort>(std::make_unique<Activity>());
  Shop& shop = t.root.install<game::ports::ShopJumpPort>(std::make_unique<Shop>());
  Arena& arena = t.root.install<game::ports::ArenaPort>(std::make_unique<Arena>());
  Effects& effects = testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Effects>());

  OffersTest() {
    for (const char* name : {"VipPayUI", "TestTargetUI", "Store", "ArenaUI", "TrialMainUI"}) {
      ui::createUIClassEx<Target>(name, ui::kPopNone);
    }
  }
  void login(std::uint32_t level, std::uint32_t vip = 0, std::uint32_t gold = 50) {
    auto u = account();
    u.simple.team_level = level;
    u.simple.vip_level = vip;
    u.coin.gold = gold;
    loginWith(u);
  }
  static AlteractData::RowPtr row(double id) { return server::findAlternacts(id); }
};

// --- quick-buy ----------------------------------------------------------------------------

TEST_F(OffersTest, TheDailyMaximumTakesTheNearestNonZeroRowAtOrBelowTheVipLevel) {
  struct Case {
    std::uint32_t vip, cate, max;
  } cases[] = {
      {3, c::kCoinStrength, 4},           // VIP 3 allows 0: VIP 2's 4
      {5, c::kCoinStrength, 6},           // no row 5: row 4
      {0, c::kCoinStrength, 1},
      {4294967295u, c::kCoinStrength, 9},  // past the table, in one pass: the last row
      {4, c::kCoinMoney, 3},
      {4, c::kCoinWater, 5},
      {3, c::kCoinWater, 1},  // down to row 0
  };
  login(30);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.vip);
    // Changes the VIP level in the stored record, so one login serves all cases and getBuyMax must
    // read the level at each call.
    data->user.simple.vip_level = k.vip;
    auto& d = game::actTipsData();
    d.currentType = k.cate;
    EXPECT_EQ(d.getBuyMax(), k.max);
  }
}

TEST_F(OffersTest, PriceAndAmountFallBackToTheNearestLowerRow) {
  login(30);
  auto& d = game::actTipsData();
  struct Case {
    std::uint32_t cate;
    std::uint32_t used;
    std::int64_t cost;
  } cases[] = {
      {c::kCoinStrength, 0, 10}, {c::kCoinStrength, 2, 20},  // row 3 costs 0: row 2
      {c::kCoinStrength, 10, 40}, {c::kCoinMoney, 2, 20},    // no row 3: row 2
      {c::kCoinMoney, 10, 100},   {c::kCoinWater, 0, 15},
  };
  for (const Case& k : cases) {
    d.currentType = k.cate;
    // The variable holds the purchases already made, and the price is that of the next one: 2 used
    // asks for row 3, which costs 0 for strength, so row 2's 20 applies. 10 used asks for row 11
    // and falls back to a lower row.
    game::VarData::setVar(ActTipsData::usedVarOf(k.cate), k.used);
    EXPECT_EQ(d.getCost(), k.cost) << k.cate << " after " << k.used;
  }
  d.currentType = c::kCoinStrength;
  EXPECT_EQ(d.getBuyNum(), 120);
  d.currentType = c::kCoinMoney;
  EXPECT_EQ(d.getBuyNum(), 1000);  // no building record: level 1
  levels.level = 7;                 // five entries only: the fifth
  EXPECT_EQ(d.getBuyNum(), 5000);
  d.currentType = c::kCoinWater;
  EXPECT_EQ(d.getBuyNum(), 50);
}

TEST_F(OffersTest, WhichShortagesOpenThePrompt) {
  login(19, 1);
  auto& d = game::actTipsData();
  EXPECT_FALSE(d.showTipsByType(c::kCoinMoney));
  // A refused shortage must leave no type behind, or the next reader would take the prompt as open
  // for money.
  EXPECT_FALSE(d.currentType.has_value());
  EXPECT_TRUE(d.showTipsByType(c::kCoinStrength));
  frames(30);
  EXPECT_TRUE(pop->isOpen(ActTipsData::kWindow));
  d.hideTips();
  data->user.simple.team_level = 20;
  // At level 20 the level no longer stands in the way of water, so the answer changes with the
  // building alone.
  buildings.exists = false;
  EXPECT_FALSE(d.showTipsByType(c::kCoinWater));
  buildings.exists = true;
  EXPECT_TRUE(d.showTipsByType(c::kCoinWater));
  EXPECT_EQ(d.currentType, c::kCoinWater);
}

TEST_F(OffersTest, ThePromptBuysOrSendsThePlayerToRecharge) {
  login(10, 1, 5);  // VIP 1: two purchases, the first costs 10
  auto& d = game::actTipsData();
  d.showTipsByType(c::kCoinStrength);
  // The prompt is not there in the same frame; the time lets it open before its fields are read.
  seconds(0.5);
  auto win = window<game::ActTipsUI>(ActTipsData::kWindow);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->field("info_con.info_cost")->isVisible());
  EXPECT_EQ(textOf(win->field("info_con.info_cost.num_cost")), "10");
  EXPECT_EQ(textOf(win->field("info_con.info_cost.num_buy")), "120");
  EXPECT_EQ(textOf(win->field("txt_cost")), "(今日已使用0/2次)");

  // Too few diamonds: the box; cancelling keeps the prompt.
  tapOn(win->field("btn_comfirm"));
  // 5 diamonds do not cover the price of 10, so confirm leads to the box and no purchase request
  // goes out.
  EXPECT_EQ(boxes->current(), ActTipsData::kNoGold);
  boxes->answer(false);
  frames(2);
  EXPECT_TRUE(pop->isOpen(ActTipsData::kWindow));
  EXPECT_EQ(link->count("PQStrengthBuy"), 0u);

  data->user.coin.gold = 100;
  tapOn(win->field("btn_comfirm"));
  seconds(0.5);
  // One request in total: the attempt with too few diamonds sent none, and this one closes the
  // prompt and clears its type.
  EXPECT_EQ(link->count("PQStrengthBuy"), 1u);
  EXPECT_FALSE(pop->isOpen(ActTipsData::kWindow));
  EXPECT_FALSE(d.currentType.has_value());

  // All used: the VIP tip, and confirm opens recharge.
  game::VarData::setVar("strength_day_buy_count", 2);
  d.showTipsByType(c::kCoinStrength);
  seconds(0.5);
  // The first prompt was closed by the purchase, so the pointer has to be fetched again for the
  // new window.
  win = window<game::ActTipsUI>(ActTipsData::kWindow);
  ASSERT_NE(win, nullptr);
  EXPECT_FALSE(win->field("info_con.info_cost")->isVisible());
  EXPECT_TRUE(win->field("info_con.vip_tips")->isVisible());
  // The confirm button changes its caption picture along with its action, from buying to
  // recharging.
  EXPECT_EQ(imageOf(win->field("btn_comfirm.txt_comfirm")), "ActTipsUI/txt_vip.png");
  tapOn(win->field("btn_comfirm"));
  seconds(0.5);
  EXPECT_TRUE(pop->isOpen("VipPayUI"));
  EXPECT_FALSE(pop->isOpen(ActTipsData::kWindow));

  // The purchase reply's notice.
  trans::PRStrengthBuy reply;
  reply.value = 120;
  link->deliver(reply);
  EXPECT_EQ(effects.success, std::vector<std::string>{"购买成功！获得 体力：120"});
}

// --- item sources -------------------------------------------------------------------------

TEST_F(OffersTest, WhetherThereIsAnythingToShow) {
  login(14);
  EXPECT_TRUE(AlteractData::canShow(c::kCoinItem, 2001));
  EXPECT_FALSE(AlteractData::canShow(c::kCoinItem, 2002));
  EXPECT_TRUE(AlteractData::canShow(c::kCoinItem, 3002));  // a soul stone without rows
  EXPECT_FALSE(AlteractData::canShow(c::kCoinMoney));      // money from level 15
  data->user.simple.team_level = 15;
  EXPECT_TRUE(AlteractData::canShow(c::kCoinMoney));
  // The shortage check goes through: a money shortage at 15 opens the sources.
  EXPECT_TRUE(game::coinData().checkLackCoin(c::kCoinMoney, 5000));
  frames(30);
  EXPECT_TRUE(pop->isOpen(AlteractData::kWindow));
}

TEST_F(OffersTest, OpeningRulesTextsAndAttempts) {
  login(20);
  // An expected left of "" stands for a row that has no attempts text. open and desc are separate
  // on purpose: rows 3 and 6 are open although their text reads as not open.
  struct Case {
    double id;
    bool open;
    std::string desc, name, left;
  } cases[] = {
      {1, true, "去扫荡", "幽暗密林", "（0/3）"},   // elite copy: the copy's own name
      {2, false, "战队25级开放", "竞技场商店", ""},  // level rule
      {3, true, "未开启", "", ""},                  // building unlock, open type without link text
      {8, true, "去竞技", "竞技场", "（2/5）"},
      {9, true, "点击进入", AlteractData::kTrialTitle, "（4/5）"},  // the last open trial counts
      {6, true, "未开启", "", ""},                                   // first-recharge gift not taken
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    auto r = row(k.id);
    // The later lines dereference the row, so an id missing from the tables has to stop here.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(AlteractData::cheakOpen(*r).open, k.open);
    EXPECT_EQ(AlteractData::getLinkDesc(*r), k.desc);
    EXPECT_EQ(AlteractData::getName(*r), k.name);
    EXPECT_EQ(AlteractData::getLeftNum(*r).text.value_or(""), k.left);
  }
  // The flag tells whether attempts remain, apart from the text: 0 of 3 sweeps gives false, and
  // setting 2 turns it true.
  EXPECT_FALSE(AlteractData::getLeftNum(*row(1)).left);
  campaign.sweepsLeft = 2;
  EXPECT_TRUE(AlteractData::getLeftNum(*row(1)).left);
  activity.day = 1;  // the building row with icon 10 on the first day
  EXPECT_FALSE(AlteractData::cheakOpen(*row(3)).open);
  EXPECT_EQ(AlteractData::getLinkDesc(*row(3)), "开服第一天不开放");
  // The gift can be fetched once; after that the row closes, and its text changes from not open to
  // already taken.
  activity.taken = true;
  EXPECT_FALSE(AlteractData::cheakOpen(*row(6)).open);
  EXPECT_EQ(AlteractData::getLinkDesc(*row(6)), "已领取");
}

TEST_F(OffersTest, JumpsOpenOnlyRegisteredWindowsAndCloseTheCaller) {
  login(20);
  auto& model = game::alteractData();
  model.goToFinsh(*row(5));
  frames(30);
  EXPECT_TRUE(pop->isOpen("TestTargetUI"));
  model.goToFinsh(*row(7));  // names a window that is not ours
  frames(30);
  EXPECT_FALSE(pop->isOpen("NoSuchWindowUI"));
  // Guards the call to back(), which is not allowed on an empty list.
  ASSERT_FALSE(errors().empty());
  EXPECT_NE(errors().back().find("NoSuchWindowUI"), std::string::npos);
  // This row leads to the shop, where the jump also has to pick the page through the port.
  model.goToFinsh(*row(4));
  EXPECT_EQ(shop.pages, std::vector<int>{game::ports::ShopJumpPort::MR});
}

TEST_F(OffersTest, TheWindowShowsTheRequestAndItsEntriesAnswerTouches) {
  login(20);
  auto& model = game::alteractData();
  // Must be set before the window is shown, because showing it uses the value up.
  model.need_level = 25;
  model.showByData(c::kCoinTeamXp);
  seconds(0.5);
  auto win = window<game::AlteractyTipsUI>(AlteractData::kWindow);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(textOf(win->field("bg_num.txt_num")), "当前等级：");
  // The team level of 20 against the needed 25. Once the needed level is used up, an update shows
  // 20 alone.
  EXPECT_EQ(textOf(win->field("item_count")), "20/25");
  EXPECT_EQ(textOf(win->field("bg_name.txt_name")), "25级开启下个区域");
  EXPECT_FALSE(model.need_level.has_value());
  // The second update runs without a needed level and must replace both texts rather than keep the
  // first ones.
  win->updateData();
  EXPECT_EQ(textOf(win->field("bg_name.txt_name")), "下个区域未开启");
  EXPECT_EQ(textOf(win->field("item_count")), "20");

  // The tutorial's first entry, pressed through the handler: an open row jumps and closes.
  auto first = win->entry(game::names::kAlteractyFirstEntry);
  ASSERT_NE(first, nullptr);
  // Calls the handler directly, as the tutorial does with the entry it looked up by name.
  win->touchEndedHandler(*first);
  seconds(0.5);
  EXPECT_TRUE(pop->isOpen("TestTargetUI"));
  EXPECT_FALSE(pop->isOpen(AlteractData::kWindow));

  // A closed entry, touched: its text floats in red.
  model.showByData(c::kCoinItem, 2001);
  seconds(0.5);
  win = window<game::AlteractyTipsUI>(AlteractData::kWindow);
  ASSERT_NE(win, nullptr);
  // The exact count also guards the indexed access to the first two entries below.
  ASSERT_EQ(win->items.size(), 6u);
  tapOn(win->items[1]->node);  // row 2: level 25
  seconds(0.2);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "战队25级开放");
  // A closed row gives its reason and leaves the window open, unlike the open row above.
  EXPECT_TRUE(pop->isOpen(AlteractData::kWindow));
  // The first entry is the elite copy of row 1, which carries this extra mark.
  EXPECT_TRUE(ui::fieldPath(*win->items[0]->node, "bg_elipt")->isVisible());

  // A soul stone without rows says so.
  pop->removeWindowByName(AlteractData::kWindow, true);
  seconds(0.5);
  model.showByData(c::kCoinItem, 3002);
  seconds(0.5);
  win = window<game::AlteractyTipsUI>(AlteractData::kWindow);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->items.empty());
  EXPECT_EQ(textOf(win->emptyText), game::AlteractyTipsUI::kEmptySoulStone);
}

TEST_F(OffersTest, TheSkillBookLinkBringsThePlayerBackAfterTheFight) {
  auto& heroes = t.root.install<game::ports::HeroWindowsPort>(std::make_unique<HeroWindows>());
  login(20);
  auto& model = game::alteractData();
  // The book and the hero have to be remembered before the jump, because the return after the
  // fight is built from them: info for 7, then merge of 4000 for 7.
  model.linkItemId = 4000;
  model.linkGuid = 7;
  model.linkSoldierGuid = 7;
  // The second argument names the calling window; coming from the merge window is what sets the
  // link flag.
  model.goToFinsh(*row(1), "SkillBookMergeUI");  // the copy jump from the merge window
  EXPECT_TRUE(model.skillBookLinkFla);
  // The boss window turns the flag into the fight mark and listens.
  model.skillBookLinkFla = false;
  model.showInfoFla = true;
  core::eventMgr().addListener(core::EventType::SceneShow, model.showUiByKeyListener());
  // The return needs two scenes in order: "fight" sets canShowLink, and the "main" after it opens
  // the windows. A "copy" scene in between opens nothing.
  core::eventMgr().dispatch(core::EventType::SceneShow, "copy");
  EXPECT_TRUE(heroes.calls.empty());
  core::eventMgr().dispatch(core::EventType::SceneShow, "fight");
  EXPECT_TRUE(model.canShowLink);
  core::eventMgr().dispatch(core::EventType::SceneShow, "main");
  EXPECT_EQ(heroes.calls, (std::vector<std::string>{"info 7", "merge 4000 7"}));
  // The listener takes itself out after the return, so the next visit to the main scene does not
  // open the windows again.
  EXPECT_FALSE(core::eventMgr().hasListener(core::EventType::SceneShow, model.showUiByKeyListener()));
}

}  // namespace

namespace {

// The tutorial sets the level the next area needs through its field entry: a value out of
// a level's range (negative, past 32 bits, not a number) changes nothing and says so.
TEST_F(OffersTest, TheTutorialsNeedLevelTakesOnlyAWholeLevel) {
  login(20);
  const auto& entries = game::guide::inductNames().entries;
  auto& model = game::alteractData();
  struct Case {
    double value;
    std::optional<std::uint32_t> kept;
  };
  // The limits are tested on both sides: 4294967295 is the largest 32-bit level and is kept, one
  // more is refused. 0 is a valid level, and 30.7 loses its fraction and becomes 30.
  const Case cases[] = {{-1, 25u},           {4294967296.0, 25u},         {1e300, 25u},
                        {std::nan(""), 25u}, {4294967295.0, 4294967295u}, {0, 0u},
                        {30.7, 30u}};
  std::size_t bad = errors().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Starts each case from 25, so a refused value shows as 25 and not as what the case before
    // left behind.
    model.need_level = 25;
    // True means that the entry exists, not that the value was taken; the refused values return
    // true as well.
    ASSERT_TRUE(entries.set("AlteractData", "need_level", core::Value(c.value)));
    EXPECT_EQ(model.need_level, c.kept);
    // NaN fails both comparisons, so the negated range counts it as refused; asking for below 0 or
    // above the limit would miss it. Four of the seven cases add an error line.
    if (!(c.value >= 0 && c.value <= 4294967295.0)) ++bad;
  }
  EXPECT_EQ(errors().size(), bad);
}

}  // namespace
