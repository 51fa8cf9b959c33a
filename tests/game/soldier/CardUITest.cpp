// The altar window: the staged build, the front texts and red points, the flips and sizes,
// the counter labels, the armour-type card's info requests and closed state, the tutorial's
// road to a first draw, and what closing lets go.
#include <gtest/gtest.h>

#include "SoldierFixture.h"
#include "core/EventType.h"
#include "game/soldier/view/CardGet.h"
#include "game/soldier/view/CardUI.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"

namespace {

using namespace soldier_test;
using game::CardData;
using game::CardUI;
using game::gameData;

// A missing node or one of another kind gives "<no text>", so a label that was never built cannot
// pass for one that is built but still empty.
std::string text(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "<no text>";
}
// A null start gives null instead of a crash, so a lookup under a back not yet built can go
// straight into text(), which then fails by value.
engine::NodePtr part(const engine::NodePtr& n, std::string_view path) { return n ? ui::fieldPath(*n, path) : nullptr; }
// False covers both a node that never got a red point and one whose point is hidden.
bool red(const engine::NodePtr& n) {
  auto p = n ? ui::redPointOf(*n) : nullptr;
  return p && p->isVisible();
}

// Runs the window over the soldier fixture and records the two gold-points events in arrival order
// in announced, so tests can check both how many came and which came last.
struct CardUITest : SoldierFixture {
  CardUITest() : SoldierFixture(true) {
    for (std::string_view e : {core::EventType::ShowGoldPoints, core::EventType::HideGoldPoints}) {
      handlers.push_back(core::EventMgr::handler(
          [this, e](const core::Value&, const core::EventName&) { announced.emplace_back(e); }));
      core::eventMgr().addListener(e, handlers.back());
    }
  }
  // The handlers capture this, so they must leave the event manager before the fixture dies; the
  // indexes follow the order of the constructor's loop, show first and hide second.
  ~CardUITest() override {
    core::eventMgr().removeListener(core::EventType::ShowGoldPoints, handlers[0]);
    core::eventMgr().removeListener(core::EventType::HideGoldPoints, handlers[1]);
  }

  // Delivers an altar info reply. With coolDown the last free coin draw counts as taken right now,
  // so the wait is running; without it free_time is 0 and a free draw can be used at once.
  void info(std::uint32_t freeCount, std::uint32_t tType = 1, std::uint32_t tCount = 0, bool coolDown = true) {
    trans::PRAltarInfo r;
    r.info.free_count = freeCount;
    r.info.free_time = coolDown ? static_cast<std::uint32_t>(gameData().getServerTime()) : 0;
    r.info.gold_free_time = 0;                                                // over
    r.info.money_seed_1 = 7;
    r.info.t_type = tType;
    r.info.t_count = tCount;
    link->deliver(r);
  }
  // Opens the window through the command and waits long enough for the staged build to have made
  // all three fronts.
  std::shared_ptr<CardUI> open() {
    core::command().run("ui show", {core::Value(CardUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
    seconds(0.4);
    return std::dynamic_pointer_cast<CardUI>(pop->getWindow(CardUI::kName));
  }
  // Taps the middle of the node in world coordinates. A null node fails the test but only leaves
  // this helper, so the caller runs on.
  void tap(const engine::NodePtr& n) {
    ASSERT_NE(n, nullptr);
    const engine::Size s = n->getContentSize();
    engine::director().injectTap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
    seconds(0.02);
  }
  // A missing node gives -1, which matches neither the full scale of 1 nor the shrunk 0.5.
  static double scaleOf(const engine::NodePtr& n) { return n ? n->getScaleX() : -1; }

  std::vector<core::EventMgr::Handler> handlers;
  std::vector<std::string> announced;
};

TEST_F(CardUITest, BuildsAStepATickAndRefreshesTheFrontsOnceInfoArrives) {
  auto u = account();
  give(u, 8001, 2);  // two coin tickets
  login(u);
  const std::size_t asked = link->count("PQAltarInfo");
  core::command().run("ui show", {core::Value(CardUI::kName), core::Value(std::int64_t{manager::SPECIAL})});
  auto w = std::dynamic_pointer_cast<CardUI>(pop->getWindow(CardUI::kName));
  ASSERT_TRUE(w);
  // Stops partway through the staged build: two fronts stand and the third is still to come.
  seconds(0.11);
  EXPECT_EQ(link->count("PQAltarInfo"), asked + 1);
  EXPECT_TRUE(w->norFront && w->dimFront);
  EXPECT_FALSE(w->typeFront);
  seconds(0.5);
  ASSERT_TRUE(w->typeFront);
  EXPECT_FALSE(w->norBack);  // backs wait for their first turn
  EXPECT_EQ(text(part(w->norFront, "txtLay.cd")), "");  // no info yet: nothing refreshed

  // With no free draws left the cool-down line stays empty, although the cool-down itself is
  // running.
  info(0);
  seconds(0.06);
  EXPECT_EQ(text(part(w->norFront, "txtLay.cd")), "今日免费次数：0/5");
  EXPECT_EQ(text(part(w->norFront, "txtLay.cd2")), "");
  EXPECT_TRUE(red(w->norFrontGo));  // the tickets alone light it
  // The diamond cool-down is over but its altar is closed: free face, no red point.
  EXPECT_EQ(text(part(w->dimFront, "txtLay.cd")), "免费次数： 1");
  EXPECT_FALSE(red(w->dimFrontGo));

  info(3);
  seconds(0.06);
  EXPECT_EQ(text(part(w->norFront, "txtLay.cd2")), CardData::secondToString(cards().getNorCdLTime()) + "后可抽取");
  // A lower bound, not an exact figure, because the countdown has already begun when it is read.
  EXPECT_GT(cards().getNorCdLTime(), 590);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});
}

TEST_F(CardUITest, FlipsShrinkTheOthersAndAShrunkCardRestoresAll) {
  login(account());
  auto w = open();
  ASSERT_TRUE(w && w->typeFront);
  w->toBack(CardUI::kNor);
  seconds(0.2);
  EXPECT_EQ(CardUI::turned, CardUI::kNor);
  ASSERT_TRUE(w->norBack);
  EXPECT_TRUE(w->norBack->isVisible());
  EXPECT_FALSE(w->norFront->isVisible());
  EXPECT_DOUBLE_EQ(scaleOf(w->dimFront), 0.5);
  EXPECT_DOUBLE_EQ(scaleOf(w->typeFront), 0.5);

  // The same call that turns a card does the opposite here: while another card is turned, it
  // brings every card back to its front and full size. Only the next call, with nothing turned,
  // flips this one.
  w->toBack(CardUI::kDim);  // the shrunk diamond card
  seconds(0.2);
  EXPECT_EQ(CardUI::turned, CardUI::kNone);
  EXPECT_TRUE(w->norFront->isVisible());
  EXPECT_FALSE(w->norBack->isVisible());
  // Either outcome is fine: the back was never built, or it is built and hidden.
  EXPECT_FALSE(w->dimBack && w->dimBack->isVisible());
  for (const auto& f : {w->norFront, w->dimFront, w->typeFront}) EXPECT_DOUBLE_EQ(scaleOf(f), 1);
  EXPECT_TRUE(part(w->norFront, "txtLay")->isVisible());

  w->toBack(CardUI::kDim);
  seconds(0.2);
  EXPECT_EQ(CardUI::turned, CardUI::kDim);
  w->toFront();
  seconds(0.2);
  EXPECT_EQ(CardUI::turned, CardUI::kNone);
  EXPECT_DOUBLE_EQ(scaleOf(w->norFront), 1);
}

TEST_F(CardUITest, CounterLabelCountsDownToTheTenthDraw) {
  login(account());
  auto w = open();
  ASSERT_TRUE(w);
  w->toBack(CardUI::kNor);
  seconds(0.2);
  // The label shows 9 minus the last digit of the count: 20 gives 9 and 3 gives 6. At 9 and 19 the
  // next draw is itself the tenth, so nothing is left to count and the label hides.
  const std::pair<std::uint32_t, const char*> cases[] = {{19, nullptr}, {20, "9"}, {3, "6"}, {9, nullptr}};
  for (const auto& [count, shown] : cases) {
    gameData().user.var_map["altar_lottery_money_count"].value = count;
    // The count was written straight into the map, which tells nobody, so the event that refreshes
    // the label is sent by hand.
    core::eventMgr().dispatch(core::EventType::UserVarUpdate);
    engine::NodePtr label = part(w->norBack, "count");
    EXPECT_EQ(label->isVisible(), shown != nullptr) << count;
    if (shown) {
      EXPECT_EQ(text(label), shown) << count;
    }
  }
  EXPECT_EQ(text(part(w->norOneBtn, "useMoney.need")), "X100");
}

TEST_F(CardUITest, TheTypeCardAsksForInfoOnceAndThenOnlyAfter2s) {
  login(account());
  // The info names type 1 while the activity, three days in, is in row 2. No newer info is
  // delivered, so the mismatch lasts and the card keeps asking.
  info(5, 1, 1);
  const std::int64_t start = gameData().getServerTime() - 3 * 86400;  // row 2's period
  activity->times = game::soldier_ports::ActivityTimes{start, start + 100 * 86400};
  activity->running = true;
  const std::size_t before = link->count("PQAltarInfo");
  auto w = open();  // the opening's request, then one at once for the new period
  ASSERT_TRUE(w);
  EXPECT_EQ(link->count("PQAltarInfo"), before + 2);
  // Still within 2 s of the card's own request, so no new one; the half second after this passes
  // that mark.
  seconds(1.8);
  EXPECT_EQ(link->count("PQAltarInfo"), before + 2);
  seconds(0.5);
  EXPECT_EQ(link->count("PQAltarInfo"), before + 3);
  EXPECT_TRUE(part(w->typeFront, "yuan.mask.line")->isVisible());
  EXPECT_DOUBLE_EQ(part(w->typeFront, "yuan.mask")->getRotation(), 0);  // cloth on offer

  w->toBack(CardUI::kType);
  seconds(0.2);
  ASSERT_TRUE(w->typeBack);
  EXPECT_EQ(text(part(w->typeBack, "time")), "已购 1/3");
  EXPECT_EQ(text(part(w->typeBack, "count")), "/30");
  EXPECT_EQ(text(part(w->typeOneBtn, "useMoney.need")), "150");

  // Ended but still listed: the closed look, no hand; the gold-points check still runs.
  activity->running = false;
  // The exact list shows that the change is announced once, not on every tick, and that nothing
  // was announced before it.
  activity->goldPoints = true;
  seconds(0.1);
  EXPECT_FALSE(part(w->typeFront, "yuan.mask.line")->isVisible());
  EXPECT_EQ(text(part(w->typeFront, "txtLay.cd2")), "");
  EXPECT_EQ(text(part(w->typeBack, "limit")), "");
  EXPECT_EQ(announced, std::vector<std::string>{std::string(core::EventType::ShowGoldPoints)});
  activity->goldPoints = false;
  seconds(0.1);
  EXPECT_EQ(announced.size(), 2u);
}

TEST_F(CardUITest, TheTypeFrontRefusesBelowItsLevelOrOutsideItsActivity) {
  auto u = account();
  u.simple.team_level = 9;  // the armour-type altar opens at 10
  login(u);
  auto w = open();
  ASSERT_TRUE(w && w->typeFrontGo);
  tap(w->typeFrontGo);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "等级不足");
  // At level 9 the activity was closed as well, yet the level message came, so the level is
  // checked first. Raising the level alone uncovers the second refusal.
  gameData().user.simple.team_level = 10;
  tap(w->typeFrontGo);
  EXPECT_EQ(tips->errors.back(), "此活动未开放");
  EXPECT_EQ(CardUI::turned, CardUI::kNone);
  EXPECT_FALSE(w->typeBack);
}

TEST_F(CardUITest, TheTutorialsRoadDrawsAndClosingFreesTheAltar) {
  login(account());
  info(5, 1, 0, false);
  auto w = open();
  ASSERT_TRUE(w);
  tap(w->norFrontGo);
  seconds(0.2);
  ASSERT_EQ(CardUI::turned, CardUI::kNor);
  ASSERT_TRUE(w->norOneBtn);
  tap(w->norOneBtn);  // the first coin draw: the fixed hero, free
  auto q = link->last<trans::PQAltarLottery>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->use_type, c::kAltarLotteryUseFree);
  EXPECT_TRUE(cards().qLock);

  // The draw has had no reply, so it is the closing that frees the lock.
  pop->removeWindowByName(CardUI::kName, true);
  seconds(0.1);
  EXPECT_FALSE(cards().qLock);
  // The turned card is static and outlives the window; left set, it would carry over into the next
  // one opened.
  EXPECT_EQ(CardUI::turned, CardUI::kNone);
  EXPECT_EQ(announced.back(), core::EventType::HideGoldPoints);
}

}  // namespace
