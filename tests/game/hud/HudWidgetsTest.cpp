// The shared HUD widgets: built together once, their controls where the code looks, the
// top bar's counters, the bars' buttons, red-point polls and fold, the head's avatar and
// xp bars, the fight badge and the chat rule.
#include "HudFixture.h"
#include "core/EventType.h"
#include "game/hud/HudNames.h"
#include "game/hud/view/HudLayout.h"
#include "game/player/VarData.h"
#include "platform/engine/Node.h"
#include "ui/RedPoint.h"
#include "ui/UIClass.h"

namespace {

using namespace hud_test;
using game::hud::textOf;
namespace ET = core::EventType;

// Adds a log of commands to the HUD fixture, for tests that check what a widget sent.
struct HudWidgetsTest : HudFixture {
  std::vector<std::string> ran;
  // Puts a recorder in place of the real command, which then does not run. An entry is the name
  // plus the first argument as a number, such as "team avatar change 7", with -1 for an argument
  // that is not an integer. The binding keeps the pointer and not a copy, so the name must outlive
  // it, as a string literal does.
  void record(const char* name) {
    core::command().unbind(name);
    core::command().bind(name, [this, name](const core::Command::Args& a) {
      ran.push_back(name + (a.empty() ? std::string() : " " + std::to_string(a[0].intOr(-1))));
      return core::Value();
    });
  }
};

TEST_F(HudWidgetsTest, TheFirstAskBuildsAllEightOnceWithEveryNamedControl) {
  // Nothing is built by registering the feature. The first getter builds the widgets together, and
  // later calls return the same ones.
  EXPECT_FALSE(hud().built());
  auto top = hud().getRoleTop();
  EXPECT_TRUE(hud().built());
  EXPECT_EQ(hud().getRoleTop(), top);
  EXPECT_NE(hud().getMainChat(), nullptr);
  EXPECT_NE(hud().getPaomaUI(), nullptr);
  EXPECT_EQ(hud().getPaomaUI()->node()->getPosition(), (engine::Vec2{366, 530}));
  EXPECT_EQ(hud().getRoleBottom()->node()->getPositionY(), 2);
  // Each view lists the controls it looked for by name and did not find in its layout. An empty
  // list means that code and layout agree.
  for (const auto* missed : {&top->missedControls(), &hud().getRoleHead()->missedControls(),
                             &hud().getRoleBottom()->missedControls(), &hud().getRoleRight()->missedControls(),
                             &hud().getRoleSign()->missedControls()}) {
    EXPECT_TRUE(missed->empty()) << (missed->empty() ? "" : missed->front());
  }
  for (const auto& target : game::hud::kTutorialTargets) {
    EXPECT_NE(game::hud::findTutorialTarget(target.name), nullptr) << target.name;
  }
  // The sign-in bar's code-made buttons stand after the layout's, in order.
  auto sign = hud().getRoleSign();
  EXPECT_LT(sign->vipActivity()->getPositionX(), sign->firstRecharge()->getPositionX());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(HudWidgetsTest, CountersWriteAmountsStaminaStylesAndTheLevelCap) {
  // A million is the smallest amount written in ten-thousands, so gold reads 100 with its mark
  // shown.
  loginAt(95, 1'000'000);
  // 150 is exactly the cap at this level, which picks the full style in txt_num_1. One less,
  // written below, moves the number to txt_num_0.
  data->user.simple.strength = 150;
  auto top = hud().getRoleTop();
  top->updateData();
  auto& gold = top->counter("con_gold");
  EXPECT_EQ(textOf(gold.txt_num), "100");
  EXPECT_TRUE(gold.img_w->isVisible());
  auto& s = top->counter("con_strength");
  EXPECT_EQ(textOf(s.txt_num), game::hud::staminaGlyphs("/150"));  // level 95 reads the row of 90
  EXPECT_TRUE(s.txt_num_1->isVisible());
  EXPECT_FALSE(s.txt_num_0->isVisible());
  top->setValue("con_strength", 149);
  EXPECT_EQ(textOf(s.txt_num_0), game::hud::staminaGlyphs("149"));
  EXPECT_TRUE(s.txt_num_0->isVisible());
}

// An update asked again for the same amounts has nothing to change, but one asked after
// another write to the bar shows the amounts again.
TEST_F(HudWidgetsTest, AnUpdateForTheSameAmountsAfterAnotherWriteShowsThemAgain) {
  loginAt(95, 1'000'000);
  data->user.simple.strength = 150;
  auto top = hud().getRoleTop();
  top->updateData();
  // The repeat settles the bar on these amounts, so the later update asks for nothing new as far
  // as the player data goes.
  top->updateData();
  auto& s = top->counter("con_strength");
  // Changes the bar without touching the data. An update that compared only the data with its last
  // run would leave 149 standing.
  top->setValue("con_strength", 149);
  ASSERT_EQ(textOf(s.txt_num_0), game::hud::staminaGlyphs("149"));
  top->updateData();
  EXPECT_EQ(textOf(s.txt_num_0), game::hud::staminaGlyphs("150"));
  EXPECT_TRUE(s.txt_num_1->isVisible());
}

TEST_F(HudWidgetsTest, MoneyRollsFromTheLastAmountAndDiamondsNever) {
  // There is no earlier amount to roll from, so the first fill writes 5000 directly.
  loginAt(30, 5000);
  auto top = hud().getRoleTop();
  auto& gold = top->counter("con_gold");
  EXPECT_EQ(textOf(gold.txt_num), "5000");  // the first amount shows at once
  data->user.coin.money = 6000;
  data->user.coin.gold = 77;
  top->updateData();
  EXPECT_EQ(textOf(top->counter("con_diamond").txt_num), "77");
  std::vector<std::string> seen;
  // 16 frames last about 0.67 s, longer than the roll. Repeats are dropped, so the list holds each
  // text in the order it appeared.
  for (int i = 0; i < 16; ++i) {
    frames(1);
    const auto now = textOf(gold.txt_num);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  }
  EXPECT_EQ(seen.front(), "5110") << "the first amount of the roll shows at once";
  EXPECT_EQ(seen.back(), "6000");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "5150"), seen.end());

  // The roll lands 0.45 s after its start.
  data->user.coin.money = 7000;
  top->updateData();
  // Steps of 0.01 s are needed to tell 0.44 s from 0.46 s, since one normal frame is already about
  // 0.042 s.
  auto fine = [&](double s) {
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) {
      t.clock->advance(0.01);
      director->tick(0.01);
    }
  };
  fine(0.44);
  EXPECT_NE(textOf(gold.txt_num), "7000");
  fine(0.02);
  EXPECT_EQ(textOf(gold.txt_num), "7000");
}

TEST_F(HudWidgetsTest, CounterSelectionIsSavedAndRestored) {
  auto top = hud().getRoleTop();
  // Saves the stamina-only choice as well as applying it. resetShow changes only what is visible,
  // so showLastStatus can bring the choice back, and it clears the saved status when it does.
  top->onlyShowStrength();
  top->resetShow();  // the window manager lifts the bar: all four, the selection kept
  for (const char* n : game::hud::RoleTopView::kCounters) EXPECT_TRUE(top->getItem(n)->isVisible()) << n;
  top->showLastStatus();
  EXPECT_TRUE(top->getItem("con_strength")->isVisible());
  EXPECT_FALSE(top->getItem("con_gold")->isVisible());
  EXPECT_FALSE(top->oldShowStatus().has_value());
}

TEST_F(HudWidgetsTest, SpeedUpCountersAreGatedByLevelAndBuilding) {
  std::vector<std::int64_t> opened;
  // The handler writes to a local list, so it has to be removed before the test returns.
  auto h = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) { opened.push_back(v.intOr(0)); });
  core::eventMgr().addListener(ET::showSpeedStyle, h);
  // The building is missing at this level too, yet the tip names the level, so the level is
  // checked first.
  loginAt(19);
  auto top = hud().getRoleTop();
  top->onGoldTap();
  // With the level met, the missing building is what stops both taps, which gives the second and
  // third tips.
  loginAt(20);
  top->onGoldTap();
  top->onSolutionTap();
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"战队20级开放", "该功能尚未开启", "该功能尚未开启"}));
  trans::SUserBuilding mine;
  // The gold counter looks for a building of type 2 and sends that type along with the event.
  mine.building_type = 2;
  data->user.building_list.push_back(mine);
  top->onGoldTap();
  EXPECT_EQ(opened, std::vector<std::int64_t>{2});
  core::eventMgr().removeListener(ET::showSpeedStyle, h);
}

TEST_F(HudWidgetsTest, ShopOpensFromLevelTenAndFightBadgeFollowsItsTouchFlag) {
  loginAt(9);
  auto bottom = hud().getRoleBottom();
  bottom->onShop();
  EXPECT_EQ(tips->errors, std::vector<std::string>{"战队10级开启"});
  EXPECT_TRUE(shown.empty());
  loginAt(10);
  bottom->onShop();
  EXPECT_EQ(shown, std::vector<std::string>{"Store"});
  auto badge = hud().getFightValue();
  // The tap handler is called directly, so it has to look at the flag itself. With the flag off no
  // window is asked for.
  badge->setTouchEnabled(false);
  badge->onTap();
  EXPECT_EQ(shown.size(), 1u);
  badge->setTouchEnabled(true);
  badge->onTap();
  EXPECT_EQ(shown.back(), "FightPowerUI");
  badge->updateFightValue(std::nullopt);  // an absent value changes nothing
  badge->updateFightValue(4321);
  badge->updateFightValue(std::nullopt);
  EXPECT_EQ(textOf(badge->digits()), "4321");
}

TEST_F(HudWidgetsTest, FoldIgnoresATapMidSlideAndCompletesWhenDetached) {
  auto bottom = hud().getRoleBottom();
  auto scene = engine::Scene::create();
  // The bar's slide runs on the engine, so its node has to be in the running scene for frames to
  // move it.
  director->runWithScene(scene);
  scene->addChild(bottom->node());
  const double rest = bottom->restX();
  bottom->onFold();
  frames(2);
  bottom->onFold();  // still sliding: ignored
  // Direction 1 is the folded way. Had the second tap counted, it would have turned back to -1.
  EXPECT_EQ(bottom->direction(), 1);
  // 10 frames, about 0.42 s, are enough for the slide to finish.
  seconds(0.4);
  EXPECT_DOUBLE_EQ(bottom->container()->getPositionX(), rest + bottom->barWidth() + 20);
  bottom->onFold();
  frames(3);
  // A slide stops being driven once its node has left the scene. Detaching therefore puts the bar
  // and its toggle at their final places, so the next screen does not get a bar stuck halfway or
  // still busy.
  game::hud::detach(bottom->node());  // leaving halfway back: the unfold is completed
  EXPECT_FALSE(bottom->busy());
  EXPECT_DOUBLE_EQ(bottom->container()->getPositionX(), rest);
  EXPECT_EQ(bottom->toggle()->getRotation(), 0);
}

TEST_F(HudWidgetsTest, RedPointsFollowThePollOnlyWhileAttached) {
  auto bottom = hud().getRoleBottom();
  auto shop = bottom->getButtonByName("btn_shop");
  auto scene = engine::Scene::create();
  director->runWithScene(scene);
  scene->addChild(bottom->node());
  // Changing the answer does nothing by itself. The button follows at the next poll, which comes
  // within the 26 frames run here.
  store->point = true;
  seconds(1.1);
  ASSERT_NE(ui::redPointOf(*shop), nullptr);
  EXPECT_TRUE(ui::redPointOf(*shop)->isVisible());
  game::hud::detach(bottom->node());
  // The answer changes while the bar is detached, and the old mark stays through two seconds.
  // Attaching again restarts the poll, which then picks up the new answer.
  store->point = false;
  seconds(2);
  EXPECT_TRUE(ui::redPointOf(*shop)->isVisible());  // detached: nothing changes
  scene->addChild(bottom->node());
  seconds(1.1);
  EXPECT_FALSE(ui::redPointOf(*shop)->isVisible());
}

TEST_F(HudWidgetsTest, NewPlayersAvatarIsChosenOnceAndSent) {
  loginAt(5);
  data->user.simple.avatar = 0;  // never chosen
  // The recorder must be in place before the head panel is first asked for, because building it
  // already sends the choice.
  record("team avatar change");
  hud().getRoleHead();  // the panel's first fill draws the avatar
  ASSERT_EQ(ran.size(), 1u);
  // The pick is random between 1 and 7, so either is accepted, but exactly one command may be
  // sent.
  EXPECT_TRUE(ran[0] == "team avatar change 1" || ran[0] == "team avatar change 7") << ran[0];
}

TEST_F(HudWidgetsTest, XpGainsMoveTheHeadAndStartTheMiddleBarOutsideFights) {
  loginAt(30);
  auto head = hud().getRoleHead();
  auto scene = engine::Scene::create();
  director->runWithScene(scene);
  scene->addChild(head->node());
  auto& team = t.root.get<game::TeamMgr>();
  // One step inside level 30 that ends at 50 of the 100 needed, so the head's fill should stop at
  // one half.
  team.levelUpActions.push_back({{30, 31, 0, 50, 100}});
  // During a fight the head still moves, but the middle bar must not start, and the list stays
  // queued for it.
  fight->on = true;
  core::eventMgr().dispatch(ET::teamXpForAction, core::Value::object({{"path", core::Value(std::int64_t{0})}}));
  seconds(0.5);
  EXPECT_DOUBLE_EQ(head->fill()->getPositionX(), game::hud::fillPosition(0.5).x);
  EXPECT_TRUE(copy->played.empty());  // the gain waits in the queue
  EXPECT_EQ(team.levelUpActions.size(), 1u);
  fight->on = false;
  // The same event after the fight lets the middle bar take the waiting list, which empties the
  // queue.
  core::eventMgr().dispatch(ET::teamXpForAction, core::Value::object({{"path", core::Value(std::int64_t{0})}}));
  ASSERT_EQ(copy->played.size(), 1u);
  EXPECT_EQ(copy->played[0][0].xp, 50);
  EXPECT_TRUE(team.levelUpActions.empty());
  // The bar on screen leaves the next list queued for itself.
  team.levelUpActions.push_back({{30, 31, 50, 60, 100}});
  core::eventMgr().dispatch(ET::teamXpForAction, core::Value::object({{"path", core::Value(std::int64_t{0})}}));
  EXPECT_EQ(copy->played.size(), 1u);
  EXPECT_EQ(copy->barsMade, 1);
}

TEST_F(HudWidgetsTest, FirstRechargeButtonGoesOnceItsRewardIsTaken) {
  auto sign = hud().getRoleSign();
  EXPECT_TRUE(sign->firstRecharge()->isVisible());
  // Setting the variable does not redraw the button. It goes when updateFRData reads the value
  // again.
  game::VarData::setVar(game::hud::RoleSignView::kFirstPayVar, 1);
  sign->updateFRData();
  EXPECT_FALSE(sign->firstRecharge()->isVisible());
}

TEST_F(HudWidgetsTest, ChatStripFollowsTheChatFunction) {
  loginAt(9);
  // Below level 10 the check hides the strip and also closes it, which the count confirms.
  hud().checkChatShow(hud().getMainChat());
  EXPECT_FALSE(chat->strip->node()->isVisible());
  EXPECT_EQ(chat->strip->closes, 1);
  data->user.simple.team_level = 10;
  // The level was written straight into the data, so this event is what makes the HUD check again.
  // The strip must come back without a direct call to checkChatShow.
  core::eventMgr().dispatch(ET::UserSimpleUpdate, {});
  EXPECT_TRUE(chat->strip->node()->isVisible());
  EXPECT_EQ(chat->strip->shows, 1);
}

}  // namespace
