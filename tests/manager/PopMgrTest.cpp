/*
 * Opens and closes windows through PopMgr and checks what becomes of them: their parent node,
 * their mask, the hooks they ran and the events sent. Most tests define windows by name in a
 * WindowWorld, whose journal records the hooks and whose event list records the dispatches, so
 * order can be compared as well as result. Windows without an animation open and close within the
 * call; the animated ones need the clock to move, and several tests cut in halfway. The last tests
 * cover the window cache, the ports through which neighbours reach the manager, and the fallback
 * pool.
 */
#include "manager/PopMgr.h"

#include <gtest/gtest.h>

#include "core/Command.h"
#include "manager/ActionMgr.h"
#include "manager/WindowWorld.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Widget.h"
#include "support/TestRoot.h"

namespace {

using namespace window_test;
using manager::PopMgr;
using manager::PopWayMgr;

// Off the window and off the back button's corner.
const engine::Vec2 kOutside{1000, 100};

// The test library builds a new fixture for every test, so windows, events and journal start
// empty.
struct PopMgrTest : ::testing::Test {
  WindowWorld w;
};

// The plain life of a window. The screen is 1136 by 640 and the window 200 by 100, so centring
// puts its corner at 568 - 100 = 468 and 320 - 50 = 270.
TEST_F(PopMgrTest, OpensAndClosesByNameAndReleasesTheInstance) {
  w.define("BagUI");
  auto win = w.pop.popUpWindow("BagUI");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->getParent(), w.winLayer);
  EXPECT_TRUE(w.pop.getIsShow("BagUI"));
  EXPECT_FALSE(w.pop.getIsPoping("BagUI"));
  EXPECT_TRUE(w.pop.hasWindowOpen());
  // Centred on the visible screen.
  EXPECT_DOUBLE_EQ(win->getPositionX(), 1136 / 2.0 - 100);
  EXPECT_DOUBLE_EQ(win->getPositionY(), 640 / 2.0 - 50);
  // A shown window cannot be opened again.
  EXPECT_FALSE(w.pop.popUpWindow("BagUI"));

  EXPECT_TRUE(w.pop.removeWindowByName("BagUI"));
  EXPECT_FALSE(win->getParent());
  EXPECT_FALSE(w.pop.hasWindow("BagUI"));
  EXPECT_FALSE(w.pop.hasWindowOpen());
  // The order matters to windows that clean up: the question before closing comes first, then
  // onClose, and dispose last, when the instance is given up.
  EXPECT_EQ(w.journal.lines,
            (std::vector<std::string>{"BagUI ctor", "BagUI onShow", "BagUI onBeforeClose",
                                      "BagUI onClose", "BagUI dispose"}));
  EXPECT_EQ(w.events, (std::vector<std::string>{"WindowDownShow", "ShowWindow BagUI",
                                                "CloseWindow BagUI", "HideWinName BagUI"}));
  // The next opening builds a fresh instance.
  w.pop.popUpWindow("BagUI");
  EXPECT_EQ(w.journal.count("BagUI ctor"), 2);
}

// Unknown names and null give a false or empty result without an error line. A window that was
// made but not opened counts as closed already, so removing it succeeds and keeps the instance.
TEST_F(PopMgrTest, UnknownNamesAndClosedWindows) {
  EXPECT_FALSE(w.pop.popUpWindow("NoSuchUI"));
  EXPECT_FALSE(w.pop.removeWindowByName("NoSuchUI"));
  EXPECT_FALSE(w.pop.removeWindow(nullptr));
  w.define("BagUI");
  auto made = w.pop.getOrCreateWin("BagUI");
  ASSERT_TRUE(made);
  // Made but not open: closing it is a no-op that succeeds.
  EXPECT_TRUE(w.pop.removeWindow(made));
  EXPECT_TRUE(w.pop.hasWindow("BagUI"));
  EXPECT_TRUE(w.errors().empty());
}

// With isNotRelease set, closing hides the window but keeps the object, so the second opening
// returns the same pointer and runs no constructor.
TEST_F(PopMgrTest, NotReleasedWindowKeepsItsInstance) {
  w.define("MailUI", ui::kPopNone, {.isNotRelease = true});
  auto first = w.pop.popUpWindow("MailUI");
  w.pop.removeWindowByName("MailUI");
  auto second = w.pop.popUpWindow("MailUI");
  EXPECT_EQ(first, second);
  EXPECT_EQ(w.journal.count("MailUI ctor"), 1);
  EXPECT_EQ(w.journal.count("MailUI dispose"), 0);
}

TEST_F(PopMgrTest, CommandsUiShowAndUiHide) {
  w.define("ShopUI");
  // After the name come the mask type, the no-back flag, the order within the layer and the mask
  // colour, whose fourth number, 40, is the opacity.
  core::command().run("ui show", {core::Value("ShopUI"), core::Value(int64_t{1}), core::Value(true),
                                  core::Value(int64_t{5}), core::Value::array({10, 20, 30, 40})});
  auto win = w.pop.getWindow("ShopUI");
  ASSERT_TRUE(win);
  const auto* mask = w.pop.maskOf(*win);
  ASSERT_TRUE(mask);
  EXPECT_FALSE(mask->closeOnClick);
  EXPECT_EQ(mask->layer->getParent(), w.winLayer);
  EXPECT_EQ(mask->layer->getLocalZOrder(), 5);
  EXPECT_EQ(mask->layer->getOpacity(), 40);
  EXPECT_EQ(win->getParent(), mask->layer);
  // The no-back flag hides the corner button while the window is on top.
  EXPECT_EQ(w.back.getCurrState(), manager::BackButton::STATE_NONE);
  // Opening pushes a state for the corner button on top of the basic one, and closing takes it off
  // again: 2, then 1.
  EXPECT_EQ(w.back.stateList().size(), 2u);
  core::command().run("ui hide", {core::Value("ShopUI")});
  EXPECT_FALSE(w.pop.hasWindow("ShopUI"));
  EXPECT_FALSE(mask == w.pop.maskOf(*win));
  EXPECT_EQ(w.back.stateList().size(), 1u);
}

// Opening A2 of group 2 closes B3 of group 3. Group 0 and windows without a row in the table take
// no part, so C0 and Free stay.
TEST_F(PopMgrTest, GroupsCloseEachOther) {
  w.table.rows = {{"A2", 2}, {"B3", 3}, {"C0", 0}};
  for (auto n : {"A2", "B3", "C0", "Free"}) w.define(n);
  w.pop.popUpWindow("B3");
  w.pop.popUpWindow("C0");
  w.pop.popUpWindow("Free");
  w.pop.popUpWindow("A2");
  EXPECT_FALSE(w.pop.isOpen("B3"));
  EXPECT_TRUE(w.pop.isOpen("C0"));
  EXPECT_TRUE(w.pop.isOpen("Free"));
  EXPECT_TRUE(w.pop.isOpen("A2"));
  // Same group: both stay.
  w.table.rows["A2b"] = 2;
  w.define("A2b");
  w.pop.popUpWindow("A2b");
  EXPECT_TRUE(w.pop.isOpen("A2"));
}

// A window may refuse a close through onBeforeClose, and both the command and the back button
// respect that. The command's result tells the caller that the window stayed. Removing all windows
// does not take the refusal into account.
TEST_F(PopMgrTest, OnBeforeCloseRefusesUnlessForced) {
  w.define("ForgeUI", ui::kPopNone, {.refuseClose = true});
  w.define("Other");
  w.pop.popUpWindow("ForgeUI");
  EXPECT_FALSE(core::command().run("ui hide", {core::Value("ForgeUI")}).truthy());
  EXPECT_TRUE(w.pop.isOpen("ForgeUI"));
  // The back button asks too.
  w.back.clickHandler();
  EXPECT_TRUE(w.pop.isOpen("ForgeUI"));
  EXPECT_EQ(w.journal.count("ForgeUI backHandler"), 1);
  // A scene switch forces it.
  w.pop.removeAllWindow();
  EXPECT_FALSE(w.pop.isOpen("ForgeUI"));
}

TEST_F(PopMgrTest, SceneSwitchKeepsTheKeptWindowsAndPlaysNoSlideSound) {
  for (auto n : {"GutUI", "TeamUpgradeUI", "QuitConfirmUI"}) w.define(n, ui::kPopUpToBottom);
  w.define("BagUI", ui::kPopUpToBottom);
  for (auto n : {"GutUI", "TeamUpgradeUI", "QuitConfirmUI", "BagUI"})
    w.pop.popUpWindow(n, true, 0, false, 0, false);
  // Forgets the sounds of the four openings, so that whatever is left at the end came from the
  // removal.
  w.director.getAudioEngine().clearCalls();
  w.pop.removeAllWindow();
  // The second pass meets the kept windows alone and must leave them standing too.
  w.pop.removeAllWindow();
  EXPECT_FALSE(w.pop.isOpen("BagUI"));
  EXPECT_FALSE(w.pop.hasWindow("BagUI"));  // detached at once, not after a slide
  for (auto n : {"GutUI", "TeamUpgradeUI", "QuitConfirmUI"}) EXPECT_TRUE(w.pop.isOpen(n)) << n;
  EXPECT_TRUE(w.audio().empty());
  EXPECT_FALSE(w.pop.getRemoveOnce());
}

// The trait decides, not the name: VowUI stays because it declares so, and GutUI, kept in the test
// above, goes once its trait is off.
TEST_F(PopMgrTest, ASceneSwitchKeepsWhatTheWindowDeclaresNotItsName) {
  w.define("VowUI")->traits.neverRemoved = true;
  w.define("GutUI")->traits.neverRemoved = false;  // a game that lets its story go
  w.pop.popUpWindow("VowUI");
  w.pop.popUpWindow("GutUI");
  w.pop.removeAllWindow();
  EXPECT_TRUE(w.pop.isOpen("VowUI"));
  EXPECT_FALSE(w.pop.isOpen("GutUI"));
  // A logout hides it like the kept windows of the game.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(w.pop.isOpen("VowUI"));
}

// Counts the resets, so the test can tell one from none or two.
struct TutorialProbe final : manager::TutorialPort {
  int clears = 0;
  void clear() override { ++clears; }
};

// A logout asks the kept windows to close but does not force them, unlike a scene switch for
// ordinary windows. The queued pop waits behind TeamUpgradeUI, and the logout must throw it away:
// when that window is at last forced shut, three more frames pass without the callback running.
TEST_F(PopMgrTest, LogoutClosesTheKeptWindowsEmptiesTheQueuesAndResetsTheTutorial) {
  auto& tutorial = w.t.root.install<manager::TutorialPort>(std::make_unique<TutorialProbe>());
  w.define("GutUI");
  w.define("TeamUpgradeUI", ui::kPopNone, {.refuseClose = true});
  w.pop.popUpWindow("GutUI");
  w.pop.popUpWindow("TeamUpgradeUI");
  bool ran = false;
  w.pop.checkPriorityPop("FightResultUI", manager::Com, [&] { ran = true; });
  EXPECT_FALSE(ran);  // blocked by the level-up window
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(w.pop.isOpen("GutUI"));
  // Not forced: a window that refuses stays.
  EXPECT_TRUE(w.pop.isOpen("TeamUpgradeUI"));
  EXPECT_EQ(tutorial.clears, 1);
  for (const auto& q : w.pop.priorityWinList()) EXPECT_TRUE(q.empty());
  w.pop.removeWindowByName("TeamUpgradeUI", true);
  w.frames(3);
  EXPECT_FALSE(ran);
}

// Both masks report a tap outside the window, but only the SPECIAL one also closes it.
TEST_F(PopMgrTest, SpecialMaskClosesOnTapModelMaskOnlyReports) {
  w.define("TipUI", ui::kPopNone, {.size = {100, 100}});
  w.define("BoxUI", ui::kPopNone, {.size = {100, 100}});
  w.pop.popUpWindow("BoxUI", true, manager::MODEL);
  w.director.injectTap(kOutside);
  w.frames(1);
  EXPECT_TRUE(w.pop.isOpen("BoxUI"));
  EXPECT_TRUE(contains(w.events, "WindowOutClick BoxUI"));

  w.pop.removeWindowByName("BoxUI");
  w.events.clear();
  auto tip = w.pop.popUpWindow("TipUI", true, manager::SPECIAL);
  auto face = engine::ui::Widget::create();
  // Anchored at the corner and as large as the window, so this control covers it fully and takes
  // the tap at the screen's middle.
  face->setAnchorPoint({0, 0});
  face->setContentSize({100, 100});
  face->setTouchEnabled(true);
  tip->addChild(face);
  // A tap that the window's own controls take is not a tap outside.
  w.director.injectTap({1136 / 2.0, 640 / 2.0});
  w.frames(1);
  EXPECT_TRUE(w.pop.isOpen("TipUI"));
  w.director.injectTap(kOutside);
  w.frames(1);
  EXPECT_FALSE(w.pop.isOpen("TipUI"));
  EXPECT_TRUE(contains(w.events, "WindowOutClick TipUI"));
  EXPECT_TRUE(contains(w.events, "CloseWindow TipUI"));
}

// No frame has run since the opening, so the window is still animating. The tap is then neither
// reported nor acted on, though the mask is a SPECIAL one.
TEST_F(PopMgrTest, MaskTapDuringTheShowPhaseDoesNothing) {
  w.define("TipUI", ui::kPopSmallToBig, {.size = {100, 100}});
  w.pop.popUpWindow("TipUI", true, manager::SPECIAL);
  ASSERT_TRUE(w.pop.getIsPoping("TipUI"));
  w.director.injectTap(kOutside);
  w.frames(1);
  EXPECT_TRUE(w.pop.isOpen("TipUI"));
  EXPECT_FALSE(contains(w.events, "WindowOutClick TipUI"));
}

// A close in the middle of a show animation used to leave the animating flag set, so
// that no mask closed on a tap until some other show ended.
TEST_F(PopMgrTest, InterruptedShowClearsTheAnimatingFlag) {
  w.define("RankUI", ui::kPopSmallToBig);
  w.define("TipUI", ui::kPopNone, {.size = {100, 100}});
  w.pop.popUpWindow("RankUI");
  w.frames(3);
  ASSERT_TRUE(w.pop.getUiAminal());
  // Cuts the show off after three frames. The flag must drop in this call, since the end of the
  // animation, which would normally clear it, will not come.
  w.pop.removeWindowByName("RankUI");
  EXPECT_FALSE(w.pop.getUiAminal());
  EXPECT_FALSE(w.pop.getIsPoping("RankUI"));
  w.seconds(0.5);
  EXPECT_FALSE(contains(w.events, "WindowDownShow"));  // that showing never ends

  // The effect of the flag seen from outside: with it still set, the tap would not close this
  // window.
  w.pop.popUpWindow("TipUI", true, manager::SPECIAL);
  w.director.injectTap(kOutside);
  w.frames(1);
  EXPECT_FALSE(w.pop.isOpen("TipUI"));
}

// The flag is shared by all windows, so ending one show may clear it only when no other is
// running. MailUI is still growing here, and its own end clears the flag within 0.3 seconds.
TEST_F(PopMgrTest, InterruptingAnotherWindowsShowKeepsTheFlagForTheOneStillShowing) {
  w.define("RankUI", ui::kPopSmallToBig);
  w.define("MailUI", ui::kPopSmallToBig);
  w.pop.popUpWindow("RankUI");
  w.pop.popUpWindow("MailUI");
  w.pop.removeWindowByName("RankUI");
  EXPECT_TRUE(w.pop.getUiAminal());
  w.seconds(0.3);
  EXPECT_FALSE(w.pop.getUiAminal());
  EXPECT_FALSE(w.pop.getIsPoping("MailUI"));
}

// Opening during the slide out takes back the close: the same instance and the same mask go on,
// and onShow runs a second time.
TEST_F(PopMgrTest, OpeningAWindowThatIsSlidingOutReversesTheClose) {
  w.define("BagUI", ui::kPopUpToBottom);
  auto win = w.pop.popUpWindow("BagUI", true, manager::MODEL);
  w.seconds(0.5);
  const auto* mask = w.pop.maskOf(*win);
  w.pop.removeWindowByName("BagUI");
  EXPECT_TRUE(w.pop.isClosing("BagUI"));
  // Partway through the slide, so the window is still attached and its close has not been
  // completed.
  w.seconds(0.2);
  w.events.clear();
  auto again = w.pop.popUpWindow("BagUI", true, manager::MODEL);
  EXPECT_EQ(again, win);
  EXPECT_EQ(w.pop.maskOf(*win), mask);  // the same mask, still attached
  // Gives the cancelled close time to do harm: had it stayed scheduled, it would now run onClose
  // and take the window away.
  w.seconds(1.0);
  EXPECT_TRUE(w.pop.isOpen("BagUI"));
  EXPECT_EQ(w.journal.count("BagUI onClose"), 0);
  EXPECT_FALSE(contains(w.events, "CloseWindow BagUI"));
  EXPECT_EQ(w.journal.count("BagUI onShow"), 2);
}

// An error in one hook must not stop the steps after it: the events are still sent, the node is
// detached and the instance dropped.
TEST_F(PopMgrTest, FailingHooksAreLoggedAndTheGameGoesOn) {
  w.define("BrokenUI", ui::kPopNone, {.failing = {"onShow", "onClose", "dispose"}});
  auto win = w.pop.popUpWindow("BrokenUI");
  ASSERT_TRUE(win);
  EXPECT_TRUE(w.pop.isOpen("BrokenUI"));
  EXPECT_TRUE(contains(w.events, "ShowWindow BrokenUI"));
  EXPECT_TRUE(w.pop.removeWindowByName("BrokenUI"));
  EXPECT_FALSE(win->getParent());
  EXPECT_FALSE(w.pop.hasWindow("BrokenUI"));
  EXPECT_TRUE(contains(w.events, "CloseWindow BrokenUI"));
  auto errors = w.errors();
  // Wants the window's name, the hook and the word failed in the same line. This local function
  // hides the helper of the same name used in other tests.
  auto mentions = [&](const std::string& what) {
    for (const auto& e : errors) {
      if (e.find("window BrokenUI " + what) != std::string::npos &&
          e.find(what + " failed") != std::string::npos)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("onShow"));
  EXPECT_TRUE(mentions("onClose"));
  EXPECT_TRUE(mentions("dispose"));
}

TEST_F(PopMgrTest, FailingCtorStillGivesAWindow) {
  w.define("HalfUI", ui::kPopNone, {.failing = {"ctor"}});
  EXPECT_TRUE(w.pop.popUpWindow("HalfUI"));
  EXPECT_FALSE(w.errors().empty());
}

// Does the work of the base class but returns false, as an override that forgot to pass on the
// result would.
class ReplacedShow : public window_test::ProbeWindow {
 public:
  bool show() override {
    ui::UIWindow::show();
    return false;
  }
  bool close(bool noAnimation) override {
    ui::UIWindow::close(noAnimation);
    return false;
  }
};

TEST_F(PopMgrTest, ReplacedShowOrCloseThatReturnsFalseIsReported) {
  // Registered directly and not through define, so the entry with its options is made by hand.
  w.journal.options["OddUI"] = {};
  ui::createUIClassEx<ReplacedShow>("OddUI");
  w.pop.popUpWindow("OddUI");
  w.pop.removeWindowByName("OddUI");
  EXPECT_TRUE(mentions(w.errors(), "不能重写窗口的show函数OddUI"));
  EXPECT_TRUE(mentions(w.errors(), "不能重写窗口的close函数OddUI"));
  // The false result is reported and no more: the base class did its work, so the window has
  // opened and closed as usual.
  EXPECT_FALSE(w.pop.hasWindow("OddUI"));
}

// While a window stands on the upper layer, the normal window layer is hidden; closing it makes
// that layer visible again.
TEST_F(PopMgrTest, UpperLayerHidesTheWindowLayerAndSceneWindowsLeaveCommon) {
  w.define("WorldUI", ui::kPopNone, {.upLayer = true, .sceneName = "common"});
  auto win = w.pop.popUpWindow("WorldUI");
  EXPECT_EQ(win->getParent(), w.upLayer);
  EXPECT_FALSE(w.winLayer->isVisible());
  w.pop.removeWindowByName("WorldUI");
  EXPECT_TRUE(w.winLayer->isVisible());
}

TEST_F(PopMgrTest, DetachOfAWindowWithoutParentIsLogged) {
  w.define("BagUI");
  auto win = w.pop.popUpWindow("BagUI");
  // Takes the node away without telling the manager, which then finds no parent when it closes the
  // window. It logs this and still forgets the instance.
  win->removeFromParent();
  w.pop.removeWindowByName("BagUI");
  EXPECT_TRUE(mentions(w.errors(), "BagUI has already been removed"));
  EXPECT_FALSE(w.pop.hasWindow("BagUI"));
}

// The HUD's top bar as a stand-in.
struct BarStandIn final : ui::RoleTopBar, manager::HudTopBarPort {
  engine::NodePtr bar = engine::Node::create();
  int resets = 0, restores = 0;
  engine::NodePtr node() override { return bar; }
  engine::Vec2 targetPos() const override { return {7, 9}; }
  int subActionTag() const override { return 77; }
  void resetShow() override { ++resets; }
  void showLastStatus() override { ++restores; }
  std::shared_ptr<ui::RoleTopBar> getRoleTop() override {
    return std::shared_ptr<ui::RoleTopBar>(std::shared_ptr<void>(), this);
  }
};

// Two windows ask for the bar, so closing A must leave it lifted for B, and closing B sends it
// home to its old parent at (7, 9). Lifted, it stands 10 from the right edge and against the top:
// x is 1136 - 300 - 10 = 826 and y is 640 - 60 = 580. Its last state is restored once, at the end
// and not at each close.
TEST_F(PopMgrTest, TopBarIsLiftedUntilTheLastWindowThatAskedCloses) {
  auto& hud = w.t.root.install<manager::HudTopBarPort>(std::make_unique<BarStandIn>());
  hud.bar->setContentSize({300, 60});
  auto home = engine::Node::create();
  w.scene->addChild(home);
  home->addChild(hud.bar);
  w.define("A", ui::kPopNone, {.isUpRoleTopView = true});
  w.define("B", ui::kPopNone, {.isUpRoleTopView = true});
  w.pop.popUpWindow("A");
  EXPECT_EQ(hud.bar->getParent(), w.winLayer);
  EXPECT_EQ(hud.bar->getLocalZOrder(), 999);
  EXPECT_DOUBLE_EQ(hud.bar->getPositionX(), 1136 - 300 - 10);
  EXPECT_DOUBLE_EQ(hud.bar->getPositionY(), 640 - 60);
  w.pop.popUpWindow("B");
  w.pop.removeWindowByName("A");
  EXPECT_EQ(hud.bar->getParent(), w.winLayer);
  w.pop.removeWindowByName("B");
  EXPECT_EQ(hud.bar->getParent(), home);
  EXPECT_EQ(hud.bar->getPosition(), (engine::Vec2{7, 9}));
  EXPECT_EQ(hud.resets, 2);
  EXPECT_EQ(hud.restores, 1);
}

TEST_F(PopMgrTest, FixedLayersWinOverTheWindowLayer) {
  struct Layers final : manager::WindowLayersPort {
    engine::NodePtr tips = engine::Layer::create();
    // Knows the one layer the test names and gives null for the rest.
    engine::NodePtr getLayer(int i) override { return i == 8 ? tips : nullptr; }
    void leaveCommon() override {}
  };
  auto& layers = w.t.root.install<manager::WindowLayersPort>(std::make_unique<Layers>());
  w.scene->addChild(layers.tips, 8);
  w.define("TipsItemUI");
  // Binds the name to the layer before the window opens, since its parent is chosen at the
  // opening.
  w.pop.setWinNameLayer("TipsItemUI", 8);
  EXPECT_EQ(w.pop.popUpWindow("TipsItemUI")->getParent(), layers.tips);
}

}  // namespace

namespace {

using namespace window_test;

// Tries one below the limit, the limit itself and one above. The first two release nothing; the
// third releases one, the window put in first.
TEST(PopMgrCache, FullCacheReleasesTheOldestWindowOnlyWhenOnePastItsSize) {
  constexpr std::size_t size = PopMgr::kWinCacheSize;
  for (std::size_t n : {size - 1, size, size + 1}) {
    SCOPED_TRACE(n);
    WindowWorld w;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
      names.push_back("Cached" + std::to_string(i) + "UI");
      w.define(names.back());
      w.pop.addWinCache(w.pop.getOrCreateWin(names.back()));
    }
    // Makes the difference at exactly the limit: counted as a new entry, it would push out the
    // oldest window.
    w.pop.addWinCache(w.pop.getWindow(names.back()));  // already held: takes no place
    const std::size_t released = n > size ? n - size : 0;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(w.pop.hasWindow(names[i]), i >= released) << names[i];
      EXPECT_EQ(w.journal.count(names[i] + " dispose"), i < released ? 1 : 0) << names[i];
    }
  }
}

// The closer and the scene port hold no windows of their own; calls through them act on the
// world's manager, as its state afterwards shows.
TEST(PopMgrWiring, TrailAndTheNeighboursPorts) {
  WindowWorld w;
  SilentUplink uplink;
  auto& trail = w.t.root.emplace<manager::ActionMgr>(uplink);
  auto& closer =
      w.t.root.install<manager::WindowCloser>(std::make_unique<manager::PopMgrWindowCloser>());
  auto& scenes = w.t.root.install<manager::ports::SceneWindows>(
      std::make_unique<manager::PopMgrSceneWindows>());
  w.define("BagUI");
  w.define("MailUI");
  w.pop.popUpWindow("BagUI");
  EXPECT_TRUE(closer.removeWindowByName("BagUI"));
  EXPECT_EQ(std::vector<std::string>(trail.data().queue.begin(), trail.data().queue.end()),
            (std::vector<std::string>{"UI: BagUI show", "UI: BagUI hide"}));
  w.pop.popUpWindow("MailUI");
  scenes.removeAllWindow();
  EXPECT_FALSE(w.pop.isOpen("MailUI"));
  auto layer = engine::Layer::create();
  scenes.setWinLayer(layer);
  EXPECT_EQ(w.pop.getWinLayer(), layer);
}

}  // namespace

namespace {

// The window manager's fallback pool (no resource manager in the root) keeps only the
// last releases, however long the run, and still frees each window's sheets.
TEST(RecordingWindowPool, KeepsTheLastReleasesOnlyAndStillFreesTheSheets) {
  testing_support::TestRoot t;
  manager::RecordingWindowPool pool;
  pool.addPlistPool("KeptUI", "kept.plist", "kept.png", false);
  // Far more releases than are kept. If 100 were kept, the list would run from Win9900 to Win9999.
  for (int i = 0; i < 10'000; ++i) pool.releaseWindow("Win" + std::to_string(i));
  EXPECT_EQ(pool.released.size(), manager::RecordingWindowPool::kKeptReleases);
  EXPECT_EQ(pool.released.back(), "Win9999");
  EXPECT_EQ(pool.released.front(),
            "Win" + std::to_string(10'000 - manager::RecordingWindowPool::kKeptReleases));
  // The sheets were noted before the long run and must outlast it, since trimming the list of
  // releases may not touch them; they go when KeptUI itself is released.
  ASSERT_NE(pool.sheetsOf("KeptUI"), nullptr);
  pool.releaseWindow("KeptUI");
  EXPECT_EQ(pool.sheetsOf("KeptUI"), nullptr);
}

}  // namespace
