// The main city's HUD host: the widgets taken from their last holder and given back, their
// places and carried-over state restored, the new-copy mark by level, idle time and
// tutorial, and the same widgets after a new login.
#include "HudFixture.h"
#include "core/EventType.h"
#include "game/city/MainCity.h"
#include "game/hud/view/HudLayout.h"
#include "game/hud/view/MainSceneUI.h"

namespace {

using namespace hud_test;

struct MainSceneUITest : HudFixture {
  // There are two ways in. When the current scene already bears the name main but the city has no
  // circle yet, that scene is shown as it stands; otherwise it is entered by name. The frame that
  // follows runs before a test looks at the widgets.
  void enterMain() {
    if (scenes->isSceneName("main") && !game::city::mainCity().circle()) {
      scenes->showCurrentScene();
    } else {
      scenes->enterScene("main");
    }
    frames(1);
  }
  // The host is found through the parent of the role head, so this works only while the host holds
  // that widget. With no parent, or a parent of another type, the cast gives null, which is why
  // the first test asserts the result before using it.
  std::shared_ptr<game::hud::MainSceneUI> host() {
    return std::dynamic_pointer_cast<game::hud::MainSceneUI>(hud().getRoleHead()->node()->getParent());
  }
};

TEST_F(MainSceneUITest, ShowTakesTheWidgetsFromTheirHolderAndCloseGivesThemBack) {
  loginAt(30, 1'500'000);
  // A borrower left the bar showing only stamina and the badge untouchable.
  auto borrower = engine::Node::create();
  // The top bar is moved under a foreign node and reduced on purpose: entering the city has to
  // undo the borrower's parent, the hidden counters and the blocked touch, not merely show widgets
  // that were already in order.
  auto top = hud().getRoleTop();
  borrower->addChild(top->node());
  top->onlyShowStrength();
  hud().getFightValue()->setTouchEnabled(false);

  enterMain();
  auto h = host();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->shown());
  EXPECT_EQ(top->node()->getParent(), h);
  EXPECT_EQ(borrower->getChildrenCount(), 0u);
  for (const char* n : game::hud::RoleTopView::kCounters) EXPECT_TRUE(top->getItem(n)->isVisible()) << n;
  EXPECT_TRUE(hud().getFightValue()->isTouchEnabled());
  EXPECT_EQ(hud().getRoleBottom()->node()->getParent(), h);
  EXPECT_EQ(hud().getMainChat()->node()->getParent(), h);
  seconds(0.6);  // after the slide-in every widget rests at its place
  EXPECT_EQ(hud().getRoleHead()->node()->getPositionX(), 3);
  EXPECT_EQ(hud().getRoleRight()->node()->getPositionY(), 198);
  EXPECT_EQ(hud().getFightValue()->node()->getPosition().x, 156);

  // The log line has to name the amount in units of 万, which is ten thousand: 1,500,000 / 10,000 =
  // 150, hence 150万.
  auto shows = t.printedOn("info");
  EXPECT_NE(std::find_if(shows.begin(), shows.end(),
                         [](const std::string& l) { return l.find("HUD shows") != std::string::npos && l.find("150万") != std::string::npos; }),
            shows.end());

  // The shared pointer h keeps the host alive past the scene change, so its state can still be
  // asked. The widgets must end with no parent at all, free for the next holder.
  scenes->enterScene("common");
  frames(1);
  EXPECT_FALSE(h->shown());
  EXPECT_EQ(top->node()->getParent(), nullptr);
  EXPECT_EQ(hud().getMainChat()->node()->getParent(), nullptr);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(MainSceneUITest, NewCopyMarkShowsAtOnceBelowTwentyAndAfterTenIdleSecondsFrom) {
  copy->next = true;
  loginAt(15);
  enterMain();
  ASSERT_NE(host()->newCopyMark(), nullptr);
  EXPECT_TRUE(host()->newCopyMark()->isVisible());
  scenes->enterScene("common");
  frames(1);

  // The level is raised while the host is off screen, so the second entry decides with 25 and the
  // mark starts hidden.
  data->user.simple.team_level = 25;
  enterMain();
  auto h = host();
  EXPECT_FALSE(h->newCopyMark()->isVisible());
  // Twelve seconds pass in the two waits, but only six since the touch, so the mark stays hidden.
  // Five more make eleven, past the ten.
  seconds(6);
  h->touched();  // a touch starts the count again
  seconds(6);
  EXPECT_FALSE(h->newCopyMark()->isVisible());
  seconds(5);
  EXPECT_TRUE(h->newCopyMark()->isVisible());
}

TEST_F(MainSceneUITest, ARunningTutorialKeepsTheMarkHidden) {
  copy->next = true;
  tutorial->running = true;
  loginAt(15);
  enterMain();
  EXPECT_FALSE(host()->newCopyMark()->isVisible());
  seconds(11);
  EXPECT_FALSE(host()->newCopyMark()->isVisible());
}

TEST_F(MainSceneUITest, CoinChangesRefreshTheWidgetsWhileShown) {
  loginAt(30, 100);
  enterMain();
  // The record is written before the event goes out, as the widgets are checked right after the
  // dispatch with no frame between. The second event carries no val, so the 5 on the badge has to
  // come from the record.
  data->user.coin.gold = 42;
  core::eventMgr().dispatch(core::EventType::UserCoinUpdate,
                            core::Value::object({{"coin", core::Value::object({{"cate", core::Value(std::int64_t{3})}, {"val", core::Value(std::int64_t{42})}})}}));
  EXPECT_EQ(game::hud::textOf(hud().getRoleTop()->counter("con_diamond").txt_num), "42");
  data->user.simple.vip_level = 5;
  core::eventMgr().dispatch(core::EventType::UserCoinUpdate,
                            core::Value::object({{"coin", core::Value::object({{"cate", core::Value(std::int64_t{10})}})}}));
  EXPECT_EQ(game::hud::textOf(hud().getRoleHead()->control("atlas_vip")), "5");
}

}  // namespace
