// The city's panels lent to the campaign: each borrower's places, the fly-in times, the
// material tab's locked bar, the walk's top-bar fly-in, and everything given back shown.
#include "HudFixture.h"
#include "core/DefaultUse.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/hud/HudRules.h"
#include "game/hud/view/BorrowedPanels.h"
#include "manager/SceneMgr.h"
#include "server/tables/ItemTables.h"

namespace {

using namespace hud_test;
using game::copy_ports::PanelPlace;

// Gives each test a logged-in level 30 player, the common scene already entered and ticked once,
// and a bare node on the scene layer. That node, host, plays the borrowing screen. The checks read
// positions and visibility straight from the HUD's own widgets, so they see what attach and detach
// did to the shared instances.
struct BorrowedPanelsTest : HudFixture {
  BorrowedPanelsTest() {
    loginAt(30, 1'000);
    scenes->enterScene("common");
    frames(1);
    host = engine::Node::create();
    scenes->getLayer(manager::SceneMgr::LAYER_SCENE)->addChild(host);
  }
  // Asks for the panels through the same port a borrower uses, then casts to the HUD's class. The
  // cast also checks that registering the HUD feature put its own lender behind the port.
  game::hud::BorrowedPanels& panels() {
    auto* p = dynamic_cast<game::hud::BorrowedPanels*>(&game::copy_ports::copyPanelsPort());
    EXPECT_NE(p, nullptr) << "the HUD lends the panels";
    return *p;
  }
  engine::Size screen() const { return director->getVisibleSize(); }
  double width(const engine::NodePtr& n) const { return n->getContentSize().width; }
  double height(const engine::NodePtr& n) const { return n->getContentSize().height; }
  bool allCounters() {
    for (const char* n : game::hud::RoleTopView::kCounters)
      if (!hud().getRoleTop()->getItem(n)->isVisible()) return false;
    return true;
  }
  // Each counter is compared with whether it is the stamina one, so the result is false both when
  // stamina is hidden and when another counter still shows.
  bool onlyStamina() {
    auto top = hud().getRoleTop();
    for (const char* n : game::hud::RoleTopView::kCounters)
      if (top->getItem(n)->isVisible() != (std::string(n) == "con_strength")) return false;
    return true;
  }
  engine::NodePtr host;
};

// The expected places are worked out from the visible size and each panel's own size, so they hold
// for whatever screen size the director reports.
TEST_F(BorrowedPanelsTest, EachBorrowerPlacesThePanelsAtItsOwnSpots) {
  const auto v = screen();
  auto top = hud().getRoleTop()->node();
  auto right = hud().getRoleRight()->node();
  auto head = hud().getRoleHead()->node();
  auto badge = hud().getFightValue()->node();
  auto strip = hud().getMainChat()->node();
  auto paoma = hud().getPaomaUI()->node();
  auto bottom = hud().getRoleBottom()->node();

  // Both borrowers use the same widgets one after the other, so the second attach must replace the
  // places left by the first. The strip, for example, goes from x 135 on the walk to 160 on the
  // map.
  panels().attach(host, PanelPlace::kWalk);
  for (const auto& n : {top, right, head, badge, strip, paoma, bottom}) EXPECT_EQ(n->getParent(), host);
  EXPECT_EQ(head->getPosition(), (engine::Vec2{10, v.height - height(head)}));
  EXPECT_EQ(badge->getPosition(), (engine::Vec2{163, v.height - height(head) + 11}));
  EXPECT_EQ(top->getPosition(), (engine::Vec2{v.width - width(top) - 65, v.height - height(top)}));
  EXPECT_EQ(right->getPosition(), (engine::Vec2{v.width - width(right) - 10, 198}));
  EXPECT_EQ(strip->getPositionX(), 135);
  EXPECT_EQ(paoma->getPositionX(), 366);
  EXPECT_EQ(bottom->getPositionY(), 2);
  EXPECT_GT(strip->getLocalZOrder(), top->getLocalZOrder()) << "strip and marquee above all else";
  panels().detach();

  panels().attach(host, PanelPlace::kMap);
  // On the map the badge is placed from the top bar, 100 to the left of its x. On the walk it
  // stands at a fixed x of 163 and takes its height from the head panel.
  const double topX = v.width - width(top) - 220;
  EXPECT_EQ(top->getPosition(), (engine::Vec2{topX, v.height - height(top)}));
  EXPECT_EQ(badge->getPositionX(), topX - 100);
  EXPECT_EQ(right->getPosition(), (engine::Vec2{v.width - width(right), 20}));
  EXPECT_EQ(strip->getPositionX(), 160);
  EXPECT_TRUE(hud().getFightValue()->isTouchEnabled());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(BorrowedPanelsTest, TheWalkFliesInSlowerThanTheMapAndStartsTheStrip) {
  const auto v = screen();
  auto top = hud().getRoleTop()->node();
  // The resting height is the same for both borrowers, so one value serves both slides.
  const double home = v.height - height(top);
  // Building the HUD and logging in may already have shown the strip, so the test compares with
  // the count at this point.
  const int shows = chat->strip->shows;

  panels().attach(host, PanelPlace::kMap);
  panels().slideIn();
  // No frame has run since slideIn, so the raised start must be set by the call itself and not by
  // the first tick.
  EXPECT_GT(top->getPositionY(), home) << "starts one height above its place";
  // This rounds to 8 frames, about 0.33 s, and the map's slide has to be over by then.
  seconds(0.35);
  EXPECT_EQ(top->getPositionY(), home);
  EXPECT_EQ(chat->strip->shows, shows + 1);
  panels().detach();
  EXPECT_EQ(chat->strip->closes, 1);

  panels().attach(host, PanelPlace::kWalk);
  panels().slideIn();
  seconds(0.35);
  EXPECT_NE(top->getPositionY(), home) << "the walk's slide takes half a second";
  // 5 more frames make 13 in all, about 0.54 s, just past the walk's half second.
  seconds(0.2);
  EXPECT_EQ(top->getPositionY(), home);
}

TEST_F(BorrowedPanelsTest, TheMaterialTabLocksTheBarAndHidesTheRightPanelUntilItIsLeft) {
  panels().attach(host, PanelPlace::kMap);
  // Stamina-only is set first, so that leaving the material tab can be seen to restore the earlier
  // selection and not simply show every counter.
  panels().setTopStaminaOnly(true);
  EXPECT_TRUE(onlyStamina());
  auto top = hud().getRoleTop();
  // The plus button is kept as a general node, and the touch flag belongs to Widget, hence the
  // cast.
  auto plus = std::dynamic_pointer_cast<engine::ui::Widget>(top->counter("con_strength").btn_add);
  ASSERT_NE(plus, nullptr);

  panels().setMaterialMode(true);
  for (const char* n : game::hud::RoleTopView::kCounters) EXPECT_FALSE(top->getItem(n)->isVisible()) << n;
  EXPECT_FALSE(plus->isTouchEnabled());
  EXPECT_FALSE(hud().getRoleRight()->node()->isVisible());

  panels().setMaterialMode(false);
  EXPECT_TRUE(onlyStamina());
  EXPECT_TRUE(plus->isTouchEnabled());
  EXPECT_TRUE(hud().getRoleRight()->node()->isVisible());

  // Closing on the material tab still gives everything back usable and shown.
  panels().setMaterialMode(true);
  // Detach has two states to undo here, the material lock and the stamina-only choice under it.
  // Afterwards every counter shows, not just stamina.
  panels().detach();
  EXPECT_EQ(top->node()->getParent(), nullptr);
  EXPECT_TRUE(allCounters());
  EXPECT_TRUE(plus->isTouchEnabled());
  EXPECT_TRUE(hud().getRoleRight()->node()->isVisible());
  EXPECT_EQ(errors(), 0u);
}

// The real bar starts on stamina alone while a second bar carries the other counters in. The waits
// round to 38, 17 and 14 frames, so the checks fall at about 1.58 s, 2.29 s and 2.88 s after the
// start.
TEST_F(BorrowedPanelsTest, TheWalksTopBarFlyInShowsEveryCounterForAWhile) {
  panels().attach(host, PanelPlace::kWalk);
  panels().setTopStaminaOnly(true);
  panels().flyTopBar();
  panels().flyTopBar();  // a second ask while one runs starts nothing
  // Kept in a local so the same bar can still be examined after flyingBar has gone back to null.
  auto second = panels().flyingBar();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->getItem("con_strength")->isVisible());
  EXPECT_TRUE(second->getItem("con_gold")->isVisible());

  seconds(1.6);
  EXPECT_TRUE(allCounters()) << "the real bar shows every counter once the second bar arrived";
  EXPECT_FALSE(second->node()->isVisible());
  seconds(0.7);
  EXPECT_TRUE(onlyStamina()) << "at 2.2 s the real bar is back to stamina";
  // The second bar shows again once the real one is back to stamina, and is taken off its parent
  // by the last check.
  EXPECT_TRUE(second->node()->isVisible());
  seconds(0.6);
  EXPECT_EQ(panels().flyingBar(), nullptr);
  EXPECT_EQ(second->node()->getParent(), nullptr);

  // A close during a flight drops the second bar at once.
  panels().flyTopBar();
  auto again = panels().flyingBar();
  panels().detach();
  EXPECT_EQ(again->node()->getParent(), nullptr);
  // Runs past the moment when the flight would have cut the real bar back to stamina. A step left
  // over from the dropped flight would hide counters here.
  seconds(3);
  EXPECT_TRUE(allCounters());
  EXPECT_EQ(errors(), 0u);
}

}  // namespace

namespace {

TEST_F(BorrowedPanelsTest, AWalkStepsExperienceGlidesTheHeadsBarToTheProjectedExperience) {
  panels().attach(host, PanelPlace::kWalk);
  auto head = hud().getRoleHead();
  // Five seconds of frames let any movement from the login and the attach finish before the
  // resting place is read.
  frames(120);
  ASSERT_NE(server::findLevel(80), nullptr);
  ASSERT_NE(server::findLevel(81), nullptr);
  const std::int64_t need80 = server::findLevel(80)->team_xp.value_or(0);
  const std::int64_t need81 = server::findLevel(81)->team_xp.value_or(0);
  // The first two cases end at 300 and 400, so level 80 must need more than 400 for them to stay
  // inside the level.
  ASSERT_GT(need80, 400);
  const engine::Vec2 atRest = head->fill()->getPosition();
  struct Case {
    const char* what;
    std::int64_t projected, amount;
    double fraction;  // of the level the bar ends in
  };
  // Each case starts where the one before ended: 300 - 200 = 100, then 400 - 100 = 300, then
  // need80 + 50 less its amount = 400. The last one passes the end of level 80 and stops 50 into
  // level 81, so its fraction is taken from need81.
  const Case cases[] = {
      {"within the level", 300, 200, static_cast<double>(300) / need80},
      {"a second step on top", 400, 100, static_cast<double>(400) / need80},
      {"across the level", need80 + 50, need80 + 50 - 400, static_cast<double>(50) / need81},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    panels().showExpGain(80, k.projected, k.amount);
    seconds(4);
    const engine::Vec2 end = game::hud::fillPosition(k.fraction);
    EXPECT_NEAR(head->fill()->getPositionX(), end.x, 0.01);
    EXPECT_NEAR(head->fill()->getPositionY(), end.y, 0.01);
  }
  // Shows that the bar really left its first place.
  EXPECT_NE(head->fill()->getPosition(), atRest);
  // No experience moves nothing.
  const engine::Vec2 now = head->fill()->getPosition();
  // The bar now stands 50 into level 81, so a projected 400 at level 80 would move it. Only the
  // zero amount keeps it still.
  panels().showExpGain(80, 400, 0);
  seconds(2);
  EXPECT_EQ(head->fill()->getPosition(), now);
  // The list names port methods that were answered by a default. Finding this one there would mean
  // the call never reached the HUD.
  for (const auto& use : core::defaultUses(core::Services::current()))
    EXPECT_NE(use.method, "CopyPanelsPort::showExpGain") << "the HUD answers it";
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
