/*
 * Drives the engine's widgets headlessly: injects touches into the director, ticks frames of a
 * fixed length and checks callbacks, positions and renderers against figures worked out by hand.
 * The fixture owns the engine root and one shared log, to which the listeners set by its helpers
 * add "name phase" lines, so the order of calls across several widgets can be compared as one
 * list. A second fixture builds on it with a scroll view and its event list. Tests inject first
 * and tick afterwards; where motion is timed, the number of ticks is part of what is being tested.
 */
#include "platform/engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/PageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The frame counts in the timed tests rest on this step: 18 frames make 0.3 s and 30 make 0.5 s.
// With another step those counts and the release speeds would no longer fit.
constexpr double kDt = 1.0 / 60;

// Has no default case; a value outside the four phases falls through to "?", which would show up
// in the log as a mismatch.
const char* phaseName(TouchEventType t) {
  switch (t) {
    case TouchEventType::kBegan:
      return "began";
    case TouchEventType::kMoved:
      return "moved";
    case TouchEventType::kEnded:
      return "ended";
    case TouchEventType::kCanceled:
      return "canceled";
  }
  return "?";
}

// Tries both renderer kinds in turn, because a widget hands out its renderer as a plain node. A
// null pointer fails both casts, so null and other node types give an empty name.
std::string frameOf(const Node* n) {
  if (auto* s = dynamic_cast<const Sprite*>(n)) return s->getSpriteFrameName();
  if (auto* s9 = dynamic_cast<const Scale9Sprite*>(n)) return s9->getSpriteFrameName();
  return "";
}

// The log grows until a test clears it, so tests with several gestures clear it between them to
// compare each one alone.
struct Widgets : ::testing::Test {
  engine_test::EngineRoot e;
  std::vector<std::string> log;

  Widgets() {
    // Has to come before the sprite frames are loaded: the plist is named by a path relative to
    // the fixtures folder given here.
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_widgets/");
    e.director.getSpriteFrameCache().addSpriteFrames("image/ui/WidgetUI/WidgetUI0.plist");
  }

  // The name is read from the sender when the event comes, not captured here. A clone that carries
  // the same callback and name therefore logs the same text as its source.
  void record(Widget& w) {
    w.addTouchEventListener([this](Widget* sender, TouchEventType t) {
      log.push_back(sender->getName() + " " + phaseName(t));
    });
  }
  // Position is the button's centre in its parent's coordinates. Without a parent it goes straight
  // into the scene, where the two coordinate systems agree in these tests. The listener is already
  // set on return, so a test can go straight to touches.
  ButtonPtr button(const std::string& name, Vec2 at, const NodePtr& parent = nullptr) {
    auto b = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png",
                            TextureResType::kPlist);
    b->setName(name);
    b->setPosition(at);
    (parent ? parent : NodePtr(e.scene))->addChild(b);
    record(*b);
    return b;
  }
  // Touches injected since the last call show their effect after this one, so checks come after
  // it.
  void frame() { e.director.tick(kDt); }
  // Press and release both fall into one frame, with no move between them.
  void tap(Vec2 at) {
    e.director.injectTap(at);
    frame();
  }
};

// --- touch phases ----------------------------------------------------------------------

TEST_F(Widgets, PhasesFollowTheFingerAndAReleaseOffTheWidgetCancels) {
  // The touch points below are chosen from this box: {300, 300} misses it on both axes, while
  // {240, 210} is inside by 10 on each.
  auto b = button("ok", {200, 200});  // 100 x 40 about its centre: 150..250 x 180..220
  int clicks = 0;
  b->addClickEventListener([&](Widget*) { ++clicks; });

  e.director.injectTouchBegan(1, {200, 200});
  frame();
  EXPECT_TRUE(b->isHighlighted());
  e.director.injectTouchMoved(1, {300, 300});  // off the button
  frame();
  EXPECT_FALSE(b->isHighlighted());
  // Coming back before the release makes it count as a click again: where the finger lifts decides
  // between ended and canceled, not where it has been.
  e.director.injectTouchMoved(1, {240, 210});  // back on it
  e.director.injectTouchEnded(1, {240, 210});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"ok began", "ok moved", "ok moved", "ok ended"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b->getTouchBeganPosition(), (Vec2{200, 200}));
  EXPECT_EQ(b->getTouchEndPosition(), (Vec2{240, 210}));

  // Only the log is emptied here. The click count runs on, so the check for 1 after this gesture
  // shows that a canceled touch adds no click.
  log.clear();
  e.director.injectTouchBegan(1, {200, 200});
  e.director.injectTouchMoved(1, {400, 200});
  e.director.injectTouchEnded(1, {400, 200});
  frame();
  EXPECT_EQ(log, (std::vector<std::string>{"ok began", "ok moved", "ok canceled"}));
  EXPECT_EQ(clicks, 1);

  log.clear();
  // The box is half-open on this side: x = 250 equals the right edge 150 + 100 and already counts
  // as a miss.
  tap({250, 200});  // on the right edge: outside
  EXPECT_TRUE(log.empty());
}

TEST_F(Widgets, SwallowingWidgetsKeepTheTouchFromThoseBelow) {
  // The two boxes overlap: low spans x 150..250 and high 170..270, so a tap at 210 lies in both
  // and only the draw order and swallowing decide who hears it.
  auto low = button("low", {200, 200});
  auto high = button("high", {220, 200});
  high->setLocalZOrder(1);
  tap({210, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"high began", "high ended"}));

  log.clear();
  high->setSwallowTouches(false);
  tap({210, 200});
  // Each phase goes through both widgets, top one first, before the next phase starts; otherwise
  // "high ended" would come ahead of "low began".
  EXPECT_EQ(log, (std::vector<std::string>{"high began", "low began", "high ended", "low ended"}));

  log.clear();
  high->setTouchEnabled(false);  // no longer takes touches: the one below does
  tap({210, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"low began", "low ended"}));
}

TEST_F(Widgets, DisabledAncestorsAndClippingLayoutsStopTouches) {
  auto panel = Layout::create();
  panel->setContentSize({100, 100});
  e.scene->addChild(panel);
  // Choosing 90 puts the button across the panel's right edge at 100, so x = 120 hits the button
  // but not the panel, and x = 60 hits both.
  auto b = button("b", {90, 50}, panel);  // sticks out of the panel on the right: 40..140

  tap({120, 50});
  EXPECT_EQ(log.size(), 2u);  // no clipping: the part outside counts

  log.clear();
  // Clipping cuts touches as well as drawing: the point must now lie in the panel too, which 120
  // does not and 60 does.
  panel->setClippingEnabled(true);
  tap({120, 50});
  EXPECT_TRUE(log.empty());
  tap({60, 50});
  EXPECT_EQ(log.size(), 2u);

  log.clear();
  panel->setEnabled(false);
  tap({60, 50});
  EXPECT_TRUE(log.empty());
  // The block comes from looking up through the parents at touch time, not from writing the flag
  // down into the children, so enabling the panel again needs no repair of the child.
  EXPECT_TRUE(b->isEnabled());  // its own flag is untouched
}

TEST_F(Widgets, AWidgetTakesTouchesAgainAfterLeavingWithCleanUp) {
  // This pointer keeps the button alive while it is out of the scene. Its touch callback survives
  // as well, so the same log lines come back once it is added again, without a second call to
  // record.
  auto b = button("b", {200, 200});
  b->removeFromParent();  // clean-up drops its listener
  tap({200, 200});
  EXPECT_TRUE(log.empty());
  e.scene->addChild(b);
  tap({200, 200});
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
}

// --- button looks ----------------------------------------------------------------------

TEST_F(Widgets, ButtonShowsItsLookForTheStateAndZoomsWhilePressed) {
  auto b = button("b", {200, 200});
  // Without this the press would change the image only; the 1.1 scale checked below on both image
  // and title belongs to this option.
  b->setPressedActionEnabled(true);
  b->setTitleText("确定");
  EXPECT_EQ(b->getContentSize(), (Size{100, 40}));
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_normal.png");

  e.director.injectTouchBegan(1, {200, 200});
  frame();
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_pressed.png");
  EXPECT_DOUBLE_EQ(b->getVirtualRenderer()->getScaleX(), 1.1);
  EXPECT_DOUBLE_EQ(b->getTitleRenderer()->getScaleX(), 1.1);
  e.director.injectTouchEnded(1, {200, 200});
  frame();
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_normal.png");
  EXPECT_DOUBLE_EQ(b->getVirtualRenderer()->getScaleX(), 1);

  // Dimmed: the disabled image, but touches still come.
  b->setBright(false);
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_disabled.png");
  log.clear();
  tap({200, 200});
  EXPECT_EQ(log.size(), 2u);
  // A press on a dimmed button must not swap in another look: the disabled image is still there
  // after the touch has come and gone.
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_disabled.png");

  // Disabled: dimmed and deaf.
  b->setEnabled(false);
  log.clear();
  tap({200, 200});
  EXPECT_TRUE(log.empty());
  // The button was dimmed by hand before it was disabled, yet it comes back with the normal image:
  // enabling also makes it bright and does not restore the earlier dimming.
  b->setEnabled(true);
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_normal.png");

  // Without a pressed image the normal one shows while pressed.
  b->loadTexturePressed("");
  e.director.injectTouchBegan(2, {200, 200});
  frame();
  EXPECT_EQ(frameOf(b->getVirtualRenderer()), "btn_normal.png");
}

TEST_F(Widgets, RenderersAreDrawnWithTheWidgetAndAreNotItsChildren) {
  // The last draw pass records what was drawn and in which order, so hidden renderers are missing
  // from it and the stacking can be read off the indexes.
  auto b = button("b", {200, 200});
  b->setTitleText("Go");
  auto child = Sprite::create();
  b->addChild(child);
  frame();
  const DrawPass& pass = e.director.getLastDrawPass();
  ASSERT_TRUE(pass.contains(*b->getNormalRenderer()));
  EXPECT_FALSE(pass.contains(*b->getPressedRenderer()));  // hidden until pressed
  // Order from back to front is the widget, its image, its title, then its children, so a child
  // added to a button covers the button's own text.
  EXPECT_LT(pass.indexOf(*b), pass.indexOf(*b->getNormalRenderer()));
  EXPECT_LT(pass.indexOf(*b->getTitleRenderer()), pass.indexOf(*child));
  EXPECT_EQ(b->getChildrenCount(), 1u);
  // Clears just the child list. Renderers are held apart from it, which is why the count above was
  // 1 although images and title were there too.
  b->removeAllChildren();
  EXPECT_EQ(b->getRenderers().size(), 4u);  // three images and the title stay

  // Renderers live with the widget: a fade on one runs while the widget runs.
  b->setOpacity(128);
  EXPECT_EQ(b->getNormalRenderer()->getDisplayedOpacity(), 128);
  EXPECT_TRUE(b->getNormalRenderer()->isRunning());
}

// --- sizes and layouts -----------------------------------------------------------------

TEST_F(Widgets, ImagesFollowTheirImageUntilASizeIsSet) {
  auto plain = ImageView::create("icon.png", TextureResType::kPlist);
  EXPECT_EQ(plain->getContentSize(), (Size{48, 32}));
  // For a plain image the set size turns into a scale on the renderer: 96 / 48 = 2 across and 16 /
  // 32 = 0.5 down.
  plain->setContentSize({96, 16});
  EXPECT_DOUBLE_EQ(plain->getVirtualRenderer()->getScaleX(), 2);
  EXPECT_DOUBLE_EQ(plain->getVirtualRenderer()->getScaleY(), 0.5);
  plain->loadTexture("bg_panel.png", TextureResType::kPlist);  // a set size stays
  EXPECT_EQ(plain->getContentSize(), (Size{96, 16}));
  // Gives the set size up again, and the widget takes the size of the image loaded last, 60 x 60,
  // not that of the first one.
  plain->ignoreContentAdaptWithSize(true);
  EXPECT_EQ(plain->getContentSize(), (Size{60, 60}));

  auto nine = ImageView::create("bg_panel.png", TextureResType::kPlist);
  nine->setScale9Enabled(true);
  nine->setCapInsets({20, 20, 20, 20});
  nine->setContentSize({300, 200});
  // Turning nine-slice on changes the renderer's type, so it is fetched after that call. It takes
  // the full size itself and keeps scale 1, where a plain image would be stretched by 300 / 60 =
  // 5.
  auto* s9 = dynamic_cast<Scale9Sprite*>(nine->getVirtualRenderer());
  ASSERT_NE(s9, nullptr);
  EXPECT_EQ(s9->getContentSize(), (Size{300, 200}));
  EXPECT_DOUBLE_EQ(s9->getScaleX(), 1);
  EXPECT_EQ(s9->getPosition(), (Vec2{150, 100}));

  auto text = Text::create("abcd", "fonts/default.ttf", 20);
  EXPECT_EQ(text->getContentSize(), (Size{40, 24}));  // 4 x 10 wide, 1.2 x 20 high
  // Two characters of 10 fit into a width of 20, so "abcd" breaks into two lines, and the widget
  // keeps the size it was given instead of following the text.
  text->setContentSize({20, 100});                    // a text area: the line wraps
  EXPECT_EQ(text->getLabel()->getStringNumLines(), 2u);
  EXPECT_EQ(text->getContentSize(), (Size{20, 100}));
}

TEST_F(Widgets, LinearLayoutsPlaceWidgetChildrenInOrder) {
  auto v = Layout::create();
  v->setContentSize({200, 300});
  v->setLayoutType(Layout::Type::kVertical);
  auto a = ImageView::create("btn_normal.png", TextureResType::kPlist);  // 100 x 40
  // Margins run left, top, right, bottom. This widget is anchored at its centre, so x = 10 + 100 /
  // 2 = 60 and y = 300 - 5 - 40 / 2 = 275.
  a->setLayoutMargin({10, 5, 0, 2});
  auto b = ImageView::create("icon.png", TextureResType::kPlist);  // 48 x 32
  // Anchored at the lower left corner to show that placing goes by the box, not by the anchor. The
  // box above ends at 255 and its margin at 253, so y = 253 - 32 = 221; x = 200 - 4 - 48 = 148.
  b->setAnchorPoint({0, 0});
  b->setLayoutGravity(LinearGravity::kRight);
  b->setLayoutMargin({0, 0, 4, 0});
  v->addChild(a);
  v->addChild(Sprite::create());  // not a widget: left alone
  v->addChild(b);
  EXPECT_EQ(a->getPosition(), (Vec2{60, 275}));   // top 300 - 5, box 40 about the centre
  EXPECT_EQ(b->getPosition(), (Vec2{148, 221}));  // below a and its bottom margin 2

  auto h = Layout::create();
  h->setContentSize({300, 100});
  h->setLayoutType(Layout::Type::kHorizontal);
  auto c = ImageView::create("icon.png", TextureResType::kPlist);
  c->setLayoutMargin({5, 0, 5, 0});
  c->setLayoutGravity(LinearGravity::kCenterVertical);
  auto d = ImageView::create("icon.png", TextureResType::kPlist);
  h->addChild(c);
  h->addChild(d);
  // Half of 48 after the left margin gives 5 + 24 = 29. The second image starts at 58, so its
  // centre is 82, and at the top it sits at 100 - 16 = 84. No frame runs before these checks, so
  // the layout must not wait for a tick.
  EXPECT_EQ(c->getPosition(), (Vec2{29, 50}));
  EXPECT_EQ(d->getPosition(), (Vec2{82, 84}));  // after 5 + 48 + 5; at the top
}

TEST_F(Widgets, LoadingBarShowsThePercentFromItsEdge) {
  auto bar = LoadingBar::create("bar.png", TextureResType::kPlist, 25);  // 200 x 20
  auto* s = dynamic_cast<Sprite*>(bar->getVirtualRenderer());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(bar->getContentSize(), (Size{200, 20}));
  // The image lies at {0, 120} in its texture. At 25 percent the bar shows 200 x 0.25 = 50 of it
  // by cutting the rectangle, not by scaling the sprite.
  EXPECT_EQ(s->getTextureRect(), (Rect{0, 120, 50, 20}));
  EXPECT_EQ(s->getPosition(), (Vec2{0, 10}));
  // From the right the last 50 are shown, starting at 200 - 50 = 150, and the sprite moves to x =
  // 200 so that its right side stays put while the bar grows.
  bar->setDirection(LoadingBar::Direction::kRight);
  EXPECT_EQ(s->getTextureRect(), (Rect{150, 120, 50, 20}));
  EXPECT_EQ(s->getPosition(), (Vec2{200, 10}));
  // Percents above 100 are held at 100; without that the rectangle would be 300 wide and reach
  // past the image.
  bar->setPercent(150);
  EXPECT_DOUBLE_EQ(bar->getPercent(), 100);
  EXPECT_EQ(s->getTextureRect(), (Rect{0, 120, 200, 20}));
}

TEST_F(Widgets, CloneCopiesPropertiesCallbacksAndWidgetChildren) {
  auto panel = Layout::create();
  panel->setName("panel");
  panel->setContentSize({300, 200});
  panel->setBackGroundColorType(Layout::BackGroundColorType::kSolid);
  panel->setBackGroundColor({1, 2, 3});
  auto b = button("b", {50, 60}, panel);
  b->setTag(9);
  b->setTitleText("Go");
  panel->addChild(Sprite::create());

  // The original panel is never added to the scene, so the touches at the end can reach nothing
  // but the copy.
  auto copy = std::dynamic_pointer_cast<Layout>(panel->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getContentSize(), (Size{300, 200}));
  EXPECT_EQ(copy->getBackGroundColor(), (Color3B{1, 2, 3}));
  ASSERT_EQ(copy->getChildrenCount(), 1u);  // the sprite is not a widget
  auto cb = std::dynamic_pointer_cast<Button>(copy->getChildren()[0]);
  ASSERT_NE(cb, nullptr);
  EXPECT_NE(cb, b);
  EXPECT_EQ(cb->getName(), "b");
  EXPECT_EQ(cb->getTag(), 9);
  EXPECT_EQ(cb->getPosition(), (Vec2{50, 60}));
  EXPECT_EQ(cb->getTitleText(), "Go");
  // Moving the copied button must leave the source where it was: the copy owns its children and
  // shares none with the original.
  cb->setPosition(0, 0);
  EXPECT_EQ(b->getPosition(), (Vec2{50, 60}));

  copy->setPosition(400, 0);
  e.scene->addChild(copy);
  tap({400, 0});  // the copy's button (at its parent's origin) reports to the same callback
  EXPECT_EQ(log, (std::vector<std::string>{"b began", "b ended"}));
}

// --- scroll views ----------------------------------------------------------------------

struct Scrolling : Widgets {
  ScrollViewPtr list;
  std::vector<ScrollView::EventType> events;

  Scrolling() {
    list = ScrollView::create();
    list->setName("list");
    list->setContentSize({200, 100});
    list->setInnerContainerSize({200, 300});
    e.scene->addChild(list);
    // The two kinds left out accompany the movement itself; the lists compared below keep to
    // edges, bounces and ends.
    list->addEventListener([this](ScrollView*, ScrollView::EventType t) {
      if (t != ScrollView::EventType::kScrolling && t != ScrollView::EventType::kContainerMoved)
        events.push_back(t);
    });
  }
  // Rises as the content scrolls towards its bottom: here y = -200 + 2 x percent, so 25 percent is
  // -150.
  double y() const { return list->getInnerContainerPosition().y; }
  // One move per frame, each by dy.
  void drag(Vec2 from, double dy, int moves, bool release = true) {
    // Press, each move and release get a frame of their own. The release frame already counts
    // towards the motion it starts, so timed checks need one frame less than the duration
    // suggests. Passing release = false leaves the finger down for the caller to lift.
    e.director.injectTouchBegan(1, from);
    frame();
    Vec2 at = from;
    for (int i = 0; i < moves; ++i) {
      at.y += dy;
      e.director.injectTouchMoved(1, at);
      frame();
    }
    if (release) {
      e.director.injectTouchEnded(1, at);
      frame();
    }
  }
};

TEST_F(Scrolling, ANewViewShowsTheTopAndPercentsRunTopToBottom) {
  EXPECT_DOUBLE_EQ(y(), -200);
  EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 0);
  list->jumpToPercentVertical(100);
  EXPECT_DOUBLE_EQ(y(), 0);
  EXPECT_DOUBLE_EQ(list->getScrolledPercentVertical(), 100);
  list->jumpToPercentVertical(25);
  EXPECT_DOUBLE_EQ(y(), -150);
  EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::kScrollToBottom}));
  // A larger inner container keeps the distance of its top from the view's top.
  list->setInnerContainerSize({200, 500});
  // Before the change the container's top was at -150 + 300 = 150, which is 50 above the view's
  // top. With a height of 500, y = 150 - 500 = -350 keeps it there, so the visible rows do not
  // jump.
  EXPECT_DOUBLE_EQ(y(), -350);
  // Children go into the inner container.
  auto item = Widget::create();
  list->addChild(item);
  EXPECT_EQ(item->getParent(), list->getInnerContainer());
  EXPECT_EQ(list->getLayoutChildren().size(), 1u);
}

TEST_F(Scrolling, TheContainerFollowsTheFingerPastTheThreshold) {
  list->setInertiaScrollEnabled(false);
  e.director.injectTouchBegan(1, {100, 50});
  e.director.injectTouchMoved(1, {100, 55});  // 5: under the threshold
  frame();
  EXPECT_DOUBLE_EQ(y(), -200);
  EXPECT_FALSE(list->isTouchMoved());
  // The movement is taken from the previous point, not from the start: 65 - 55 = 10 is applied and
  // the 5 made under the threshold are never caught up.
  e.director.injectTouchMoved(1, {100, 65});  // 15 from the start: this move counts whole
  frame();
  EXPECT_DOUBLE_EQ(y(), -190);
  e.director.injectTouchMoved(1, {130, 85});  // sideways moves do not count
  e.director.injectTouchEnded(1, {130, 85});
  frame();
  EXPECT_DOUBLE_EQ(y(), -170);
  EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::kScrollingEnded}));
}

TEST_F(Scrolling, InertiaCarriesTheReleaseSpeedOverHalfASecond) {
  // Three moves of 10 take y from -200 to -170, and 30 points in 3/60 s give the speed. The carry
  // ends at -70, clear of both edges, so no bounce mixes in.
  drag({100, 20}, 10, 3);  // 10, 10, 10 in three frames: 600 points per second
  EXPECT_TRUE(list->isAutoScrolling());
  for (int i = 0; i < 14; ++i) frame();  // 0.25 s after release (its frame counts): 7/8
  // The slide eases out along a cubic: at half its time 1 - 0.5^3 = 0.875 of the 100 points are
  // done.
  EXPECT_NEAR(y(), -170 + 100 * 0.875, 1e-6);
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_DOUBLE_EQ(y(), -70);  // 600 x 0.5 / 3 = 100 further
  EXPECT_FALSE(list->isAutoScrolling());
  EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::kAutoscrollEnded}));

  // A finger held still for three frames before release leaves no speed.
  events.clear();
  e.director.injectTouchBegan(1, {100, 20});
  e.director.injectTouchMoved(1, {100, 40});
  frame();
  // The speed is taken from the latest frames only. Three empty ones push the 20-point move out,
  // so the release ends the scroll at once instead of starting a slide.
  for (int i = 0; i < 3; ++i) frame();
  e.director.injectTouchEnded(1, {100, 40});
  frame();
  EXPECT_DOUBLE_EQ(y(), -50);
  EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::kScrollingEnded}));
}

TEST_F(Scrolling, ABouncingViewGoesPastTheEdgeAtHalfSpeedAndReturns) {
  drag({100, 80}, -20, 4, false);  // down 80 from the top edge: 20 + 3 x 20 counted
  EXPECT_DOUBLE_EQ(y(), -200);     // bounce is off: stuck at the edge
  e.director.injectTouchEnded(1, {100, 0});
  frame();

  list->setBounceEnabled(true);
  events.clear();
  drag({100, 80}, -20, 4, false);
  EXPECT_DOUBLE_EQ(y(), -240);  // 80 of finger, 40 of container
  e.director.injectTouchEnded(1, {100, 0});
  frame();
  EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::kBounceTop}));
  // The return takes 0.3 s. The release frame and these 16 make 17, one short of the end, which
  // pins the duration to the frame.
  for (int i = 0; i < 16; ++i) frame();
  EXPECT_LT(y(), -200);
  frame();  // 18 frames with the release's: 0.3 s
  EXPECT_DOUBLE_EQ(y(), -200);
  EXPECT_EQ(events.back(), ScrollView::EventType::kAutoscrollEnded);
}

TEST_F(Scrolling, TimedScrollsMoveLinearlyOrEaseOut) {
  list->scrollToPercentVertical(50, 1.0, false);
  for (int i = 0; i < 30; ++i) frame();
  // Going from -200 to -100 in one second, the linear scroll is at -150 after 30 frames. The
  // second scroll starts from -100 and has 100 to go, so its eased halfway point is -12.5.
  EXPECT_NEAR(y(), -150, 1e-6);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_DOUBLE_EQ(y(), -100);
  list->scrollToBottom(1.0, true);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NEAR(y(), -100 + 100 * 0.875, 1e-6);
  // A touch stops it.
  e.director.injectTouchBegan(1, {100, 50});
  frame();
  double held = y();
  frame();
  EXPECT_DOUBLE_EQ(y(), held);
  EXPECT_FALSE(list->isAutoScrolling());
}

TEST_F(Scrolling, ADragThatStartsOnAButtonScrollsAndCancelsTheButton) {
  list->setInertiaScrollEnabled(false);
  // On screen the button's centre is at 250 - 200 = 50, right under the finger that starts the
  // drag.
  auto b = button("row", {100, 250}, list);  // in view: container y -200
  int clicks = 0;
  b->addClickEventListener([&](Widget*) { ++clicks; });
  drag({100, 50}, 6, 3);  // 6 (kept), 12 (over the threshold), 18
  // The first 6 points still belong to the button, which logs a move. At 12 the view takes the
  // touch over and the button gets a cancel, so the release brings neither an ended nor a click.
  EXPECT_EQ(log, (std::vector<std::string>{"row began", "row moved", "row canceled"}));
  EXPECT_DOUBLE_EQ(y(), -188);  // the last two moves, 6 each
  EXPECT_EQ(clicks, 0);

  log.clear();
  tap({100, 62});  // the button now sits 12 higher
  EXPECT_EQ(log, (std::vector<std::string>{"row began", "row ended"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_DOUBLE_EQ(y(), -188);
}

TEST_F(Scrolling, AWidgetRemovedDuringADragDoesNotLeaveTheViewStuck) {
  list->setInertiaScrollEnabled(false);
  auto b = button("row", {100, 250}, list);
  drag({100, 50}, 10, 2, false);  // the list follows the finger over the button
  EXPECT_DOUBLE_EQ(y(), -180);
  // The touch began on this button, and the view was following it through the button. Once the
  // button is gone its release reaches nobody, so the view has to let go of the touch here for the
  // next drag to work.
  b->removeFromParent();  // the list is rebuilt under the finger: no release will come
  e.director.injectTouchEnded(1, {100, 70});
  frame();
  drag({100, 50}, 10, 2);  // a new drag moves it again
  EXPECT_DOUBLE_EQ(y(), -160);
}

TEST_F(Widgets, PagesTurnWhenTheDragPassesTheThreshold) {
  auto pages = PageView::create();
  pages->setContentSize({100, 50});
  for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
  e.scene->addChild(pages);
  int turns = 0;
  pages->addEventListener([&](PageView*, PageView::EventType) { ++turns; });
  EXPECT_EQ(pages->getPages()[2]->getPosition(), (Vec2{200, 0}));

  auto swipe = [&](double dx) {
    e.director.injectTouchBegan(1, {60, 25});
    e.director.injectTouchMoved(1, {60 + dx, 25});
    e.director.injectTouchEnded(1, {60 + dx, 25});
    frame();
  };
  // A quarter of the 100 wide view is 25, so 20 springs back and 40 turns the page. Each swipe
  // uses one frame, which is also the first frame of the turn that follows.
  swipe(-20);  // under a quarter of the width: back to page 0
  for (int i = 0; i < 18; ++i) frame();
  EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
  EXPECT_DOUBLE_EQ(pages->getInnerContainerPosition().x, 0);
  EXPECT_EQ(turns, 0);

  swipe(-40);
  // The index changes with the release, while the event waits for the page to arrive: 1 + 16
  // frames are 17 of the 18 in a 0.3 s turn.
  EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
  for (int i = 0; i < 16; ++i) frame();
  EXPECT_EQ(turns, 0);  // still turning
  frame();
  EXPECT_EQ(turns, 1);
  EXPECT_DOUBLE_EQ(pages->getInnerContainerPosition().x, -100);

  // An index past the end is held at the last page, here 2 of 0..2.
  pages->setCurrentPageIndex(9);
  EXPECT_EQ(pages->getCurrentPageIndex(), 2u);
}

// --- slider and edit box ---------------------------------------------------------------

TEST_F(Widgets, SliderPercentFollowsTheTouchAndOnlyTouchesSendEvents) {
  auto s = Slider::create("bar.png", "ball.png", TextureResType::kPlist);
  s->setPosition(300, 300);  // 200 wide: 200..400
  e.scene->addChild(s);
  std::vector<std::string> events;
  s->addEventListener([&](Slider* sender, Slider::EventType t) {
    // Indexed by the numeric value of the event type, so the order of these names must match the
    // order of the enum.
    static const char* kNames[] = {"changed", "down", "up", "cancel"};
    events.push_back(std::string(kNames[static_cast<int>(t)]) + " " +
                     std::to_string(sender->getPercent()));
  });
  s->setPercent(10);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(s->getBallRenderer()->getPosition(), (Vec2{20, 10}));

  e.director.injectTouchBegan(1, {250, 300});
  e.director.injectTouchMoved(1, {450, 300});
  e.director.injectTouchMoved(1, {460, 280});  // still 100
  e.director.injectTouchEnded(1, {460, 280});
  frame();
  // The down event comes before the percent changes, hence "down 10". Then (250 - 200) / 200 gives
  // 25, and 450 is held at 100. The move to 460 changes nothing and sends nothing, though the
  // slider still follows the finger outside its own box.
  EXPECT_EQ(events, (std::vector<std::string>{"down 10", "changed 25", "changed 100", "up 100"}));
  EXPECT_EQ(s->getBallRenderer()->getPosition(), (Vec2{200, 10}));
}

TEST_F(Widgets, EditBoxFiltersTypingByModeAndLength) {
  // A maxLength of 0 means no limit. The limit counts characters, not bytes: three Chinese
  // characters pass a limit of 3 although they take nine bytes in UTF-8. Filtered characters are
  // dropped and the rest kept, so the decimal case loses just its second dot.
  struct Case {
    EditBox::InputMode mode;
    int maxLength;
    std::string typed, kept;
  };
  const Case cases[] = {
      {EditBox::InputMode::kAny, 0, "a\nb", "a\nb"},
      {EditBox::InputMode::kSingleLine, 0, "a\nb", "ab"},
      {EditBox::InputMode::kNumeric, 0, "12a3.4", "1234"},
      {EditBox::InputMode::kDecimal, 0, "1.2.3", "1.23"},
      {EditBox::InputMode::kPhoneNumber, 0, "+86 (10)x", "+86 (10)"},
      {EditBox::InputMode::kAny, 3, "abcdef", "abc"},
      {EditBox::InputMode::kAny, 3, "你好吗呀", "你好吗"},
  };
  for (const Case& c : cases) {
    auto box = EditBox::create({200, 40});
    box->setInputMode(c.mode);
    box->setMaxLength(c.maxLength);
    box->typeText(c.typed);
    EXPECT_EQ(box->getText(), c.kept) << c.typed;
  }
}

TEST_F(Widgets, EditBoxReportsTheKeyboardAndShowsWhatItShould) {
  auto box = EditBox::create({200, 40}, "image/ui/WidgetUI/edit.png");
  box->setPosition(300, 100);
  box->setPlaceHolder("请输入文字");
  e.scene->addChild(box);
  std::vector<std::string> events;
  box->registerScriptEditBoxHandler([&](const std::string& ev, EditBox* sender) {
    events.push_back(ev + " " + sender->getText());
  });
  EXPECT_EQ(box->getDisplayedText(), "请输入文字");
  box->setText("set");  // from code: no event
  EXPECT_TRUE(events.empty());

  tap({300, 100});
  EXPECT_TRUE(box->isEditing());
  box->typeText("!");
  box->deleteBackward();
  box->deleteBackward();
  box->pressReturn();
  EXPECT_FALSE(box->isEditing());
  // Each event is sent after the text has changed, so it carries the new text. Return closes the
  // editing first and reports itself last.
  EXPECT_EQ(events, (std::vector<std::string>{"began set", "changed set!", "changed set",
                                              "changed se", "ended se", "return se"}));
  box->setInputFlag(EditBox::InputFlag::kPassword);
  // The mask has one star per character, so two Chinese characters and two digits give four.
  box->setText("密码12");
  EXPECT_EQ(box->getDisplayedText(), "****");
  EXPECT_EQ(box->getLabel()->getString(), "****");
}

}  // namespace
