// The sign-in window headless: the opening week's cells, signing today, and the luxury
// button leading to the recharge window.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/FileUtils.h"
#include "game/sign/SignData.h"
#include "game/sign/view/SignUI.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "ui/RedPoint.h"

namespace {

using game::SignUI;

struct SignWindowTest : player_test::RulesFixture {
  SignWindowTest() {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-sign", true);
    game::registerFeature(t.root, "sign");
  }
  std::shared_ptr<SignUI> open() {
    show(SignUI::kName);
    return window<SignUI>(SignUI::kName);
  }
};

TEST_F(SignWindowTest, TodaySignsOnceAndThePanelsMoveToTomorrow) {
  loginWith(account());
  // Opened on Wednesday 2026-03-11 at 10:00; now Thursday 12:00 (day 2).
  data->setServerTime(data->parseServerTime(2026, 3, 12, 12), 0, 0, data->parseServerTime(2026, 3, 11, 10));
  auto w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->missedFields().empty()) << w->missedFields().front();
  ASSERT_EQ(w->items.size(), 7u);
  // Monday and Tuesday come before the opening: blank.
  EXPECT_FALSE(w->items[0]->btn->isVisible());
  EXPECT_FALSE(w->items[1]->fla_day->isVisible());
  EXPECT_TRUE(w->items[2]->fla_day->isVisible());  // the opening day's flag
  auto& today = *w->items[3];
  EXPECT_TRUE(today.btn->isVisible());
  EXPECT_TRUE(ui::redPointOf(*today.btn) && ui::redPointOf(*today.btn)->isVisible());
  EXPECT_EQ(game::signData().cangetIndex, 4);
  ASSERT_NE(w->glow, nullptr);
  EXPECT_TRUE(w->items[4]->btn->isVisible());  // Friday waits
  EXPECT_FALSE(w->field("txt_getted_normal")->isVisible());

  today.onPress();
  ASSERT_TRUE(link->last<trans::PQSign>());
  trans::PRSign r;
  r.sign = {2, 1, 0};
  link->deliver(r);
  frames(2);
  EXPECT_TRUE(today.fla_done->isVisible());
  EXPECT_EQ(w->glow, nullptr);
  EXPECT_EQ(game::signData().cangetIndex, 0);
  EXPECT_TRUE(w->field("txt_getted_normal")->isVisible());
  auto amount = std::dynamic_pointer_cast<engine::ui::Text>(w->field("normal.normal_1.num"));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->getString(), "3000");  // day 3's reward

  // Not recharged enough: the recharge button closes the window.
  EXPECT_TRUE(w->field("btn_haohua")->isVisible());
  w->onHaohua();
  seconds(0.5);
  EXPECT_FALSE(pop->getIsShow(SignUI::kName));
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The window stays open over the game day's turn at 06:00: the next day's cell waits until
// then and becomes the one to sign, with its red point and the glow over it.
TEST_F(SignWindowTest, TheDaysTurnWhileOpenMakesTheNextDaySignable) {
  loginWith(account());
  // Opened on Wednesday 2026-03-11 at 10:00; now Thursday 12:00 (day 2).
  data->setServerTime(data->parseServerTime(2026, 3, 12, 12), 0, 0, data->parseServerTime(2026, 3, 11, 10));
  auto w = open();
  ASSERT_NE(w, nullptr);
  w->items[3]->onPress();
  trans::PRSign r;
  r.sign = {2, 1, 0};
  link->deliver(r);
  frames(2);
  ASSERT_TRUE(w->items[3]->fla_done->isVisible());
  ASSERT_EQ(w->glow, nullptr);
  auto& friday = *w->items[4];
  auto signable = [&] {
    auto point = ui::redPointOf(*friday.btn);
    return game::signData().cangetIndex == 5 && point && point->isVisible() && w->glow &&
           w->glow->getParent() == friday.node;
  };

  // Friday 05:59: still Thursday's game day; Friday waits.
  t.clock->advance(17 * 3600 + 59 * 60);
  seconds(31);
  EXPECT_TRUE(friday.btn->isVisible());
  EXPECT_FALSE(signable());
  EXPECT_EQ(w->glow, nullptr);
  // 06:00: the day turns with the window open.
  seconds(31);
  ASSERT_TRUE(pop->getIsShow(SignUI::kName));
  EXPECT_TRUE(signable());
  EXPECT_TRUE(w->items[3]->fla_done->isVisible()) << "Thursday stays signed";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
