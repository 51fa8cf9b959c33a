// Input through the back end: window events become the director's touches and keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "PictureWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Widget.h"

namespace {

// SDL_Event is a union, so the position goes into the member that matches the type. A motion
// event's button state stays zero: a test's drag can be told from a hover only by the press handed
// over before it.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x, e.button.y = y;
  }
  return e;
}

// With the anchor at (0, 0) the position is the box's lower left corner, so x 100 covers world 100
// to 200. The listener keeps a reference to the list and the bare name pointer; both must be alive
// whenever a touch arrives.
engine::ui::WidgetPtr touchable(const char* name, double x, double y, std::vector<std::string>& heard) {
  auto w = engine::ui::Widget::create();
  w->setName(name);
  w->setContentSize({100, 100});
  w->setAnchorPoint({0, 0});
  w->setPosition(x, y);
  w->setTouchEnabled(true);
  w->addTouchEventListener([&heard, name](engine::ui::Widget*, engine::ui::TouchEventType t) {
    heard.push_back(std::string(name) + " " + std::to_string(static_cast<int>(t)));
  });
  return w;
}

TEST(BackendInput, ClicksReachTheTopmostWidgetAtTheFittedPoint) {
  // A design twice the window's size: a click at window pixel (p) is world (2p), y up.
  GC_PICTURE_WORLD(w);
  // The scale is one half. Window y counts down from the top, so a click at (88, 640 - 88) is 88
  // pixels above the bottom edge and lands at world (176, 176), inside both boxes.
  w.director.setDesignResolutionSize({2272, 1280}, engine::ResolutionPolicy::kNoBorder);
  std::vector<std::string> heard;
  auto below = touchable("below", 100, 100, heard);
  auto above = touchable("above", 150, 150, heard);
  w.scene->addChild(below);
  w.scene->addChild(above);
  w.frame();
  // World (175, 175): both overlap there, the later one is on top.
  w.backend->handle(mouse(SDL_MOUSEBUTTONDOWN, 88, 640 - 88));
  w.backend->handle(mouse(SDL_MOUSEBUTTONUP, 88, 640 - 88));
  w.frame();
  // World (110, 110): only the lower one.
  w.backend->handle(mouse(SDL_MOUSEBUTTONDOWN, 55, 640 - 55));
  // One pixel of motion is two world units, from 110 to 112, still inside the lower box, and it
  // must be reported as a move between the press and the release.
  w.backend->handle(mouse(SDL_MOUSEMOTION, 56, 640 - 56));
  w.backend->handle(mouse(SDL_MOUSEBUTTONUP, 56, 640 - 56));
  w.frame();
  // Motion without a button held is no touch.
  w.backend->handle(mouse(SDL_MOUSEMOTION, 88, 640 - 88));
  w.frame();
  using T = engine::ui::TouchEventType;
  // Builds the same text as the listener in touchable, so the expectation doesn't depend on the
  // enum's numeric values.
  auto line = [](const char* n, T t) { return std::string(n) + " " + std::to_string(static_cast<int>(t)); };
  // The whole list is compared, so a click that also reached the covered widget, or a touch from
  // the last hover, would fail here.
  EXPECT_EQ(heard, (std::vector<std::string>{line("above", T::kBegan), line("above", T::kEnded),
                                             line("below", T::kBegan), line("below", T::kMoved),
                                             line("below", T::kEnded)}));
  EXPECT_TRUE(w.t.printedOn("error").empty());
}

TEST(BackendInput, EscapeAndTheWindowsCloseAreTheBackKey) {
  GC_PICTURE_WORLD(w);
  int backs = 0;
  auto node = engine::Node::create();
  w.scene->addChild(node);
  auto keys = engine::EventListenerKeyboard::create();
  // Releases are counted, though Escape is sent below as a key-down alone with no key-up after it.
  // The comparison adds 1 for the back key and 0 for another key.
  keys->onKeyReleased = [&](engine::KeyCode k, engine::Event&) { backs += k == engine::KeyCode::kBack; };
  w.director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, node);
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  w.backend->handle(esc);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  w.backend->handle(close);
  // The first close must leave the program running; it counts as a back key, which with Escape
  // makes the two expected below.
  EXPECT_TRUE(w.backend->pumpEvents());
  w.frame();
  EXPECT_EQ(backs, 2);
  w.backend->handle(close);  // a second close soon after ends the program
  EXPECT_FALSE(w.backend->pumpEvents());
}

TEST(BackendInput, HidingAndShowingTheWindowSendTheLifeCycleNotices) {
  GC_PICTURE_WORLD(w);
  std::vector<std::string> heard;
  // One handler serves all three names and writes down the name it was called with, so the list
  // shows the order across them.
  auto record = core::EventMgr::handler(
      [&](const core::Value&, const core::EventName& n) { heard.push_back(n.text()); });
  for (std::string_view name : {core::EventType::EnterBackground, core::EventType::EnterForeground,
                                std::string_view("reachabilityChanged")}) {
    core::eventMgr().addListener(name, record);
  }
  auto window = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  };
  w.backend->handle(window(SDL_WINDOWEVENT_SHOWN));  // already in front: nothing
  w.backend->handle(window(SDL_WINDOWEVENT_MINIMIZED));
  w.backend->handle(window(SDL_WINDOWEVENT_HIDDEN));  // one notice per stay away
  w.backend->handle(window(SDL_WINDOWEVENT_RESTORED));
  w.backend->handle(window(SDL_WINDOWEVENT_SHOWN));
  w.backend->handle(window(SDL_WINDOWEVENT_HIDDEN));
  SDL_Event back{};
  back.type = SDL_APP_DIDENTERFOREGROUND;
  // The application's own foreground event ends the second stay away, where a window event ended
  // the first.
  w.backend->handle(back);
  // Seven events give six notices: two rounds of one background, one foreground and one
  // reachability notice, in that order.
  EXPECT_EQ(heard, (std::vector<std::string>{"EnterBackground", "EnterForeground", "reachabilityChanged",
                                             "EnterBackground", "EnterForeground", "reachabilityChanged"}));
}

TEST(BackendInput, TypedTextGoesToTheEditBoxWhoseKeyboardIsOpen) {
  GC_PICTURE_WORLD(w);
  auto box = engine::ui::EditBox::create({200, 40});
  box->setPosition(300, 300);
  w.scene->addChild(box);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The size limit keeps the text within SDL's fixed array and ends it with a zero.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "名字");
  w.frame();
  w.backend->handle(text);  // no keyboard open: nowhere to go
  EXPECT_EQ(box->getText(), "");
  box->openKeyboard();
  w.frame();
  w.backend->handle(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  EXPECT_TRUE(w.backend->pumpEvents());  // starts text input for the open box
  // Backspace must take off a whole character, not one byte of its UTF-8 form: two characters
  // become one, and "A1" is then added after it.
  w.backend->handle(key);
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "A1");
  w.backend->handle(text);
  EXPECT_EQ(box->getText(), "名A1");
  // Return closes the editing and leaves the box no longer in its editing state.
  key.key.keysym.sym = SDLK_RETURN;
  w.backend->handle(key);
  EXPECT_FALSE(box->isEditing());
}

TEST(TargetFit, TheDirectorsPolicyPlacesTheWorldInTheFramebuffer) {
  // The scale is framebuffer pixels per world unit, the same on both axes; the offsets are in
  // pixels and negative where the world is cut.
  struct Case {
    engine::ResolutionPolicy policy;
    int width, height;
    double scale, offsetX, offsetY;
  };
  using P = engine::ResolutionPolicy;
  // The design is 1136x640. In a 1136x852 frame the ratios are 1 and 1.33125: no-border takes the
  // larger, making the world about 1512.3 wide and its x offset about -188.15, while show-all
  // takes the smaller and leaves (852 - 640) / 2 = 106 below and above.
  const Case cases[] = {
      {P::kNoBorder, 1136, 640, 1, 0, 0},
      {P::kNoBorder, 1136, 852, 852.0 / 640, (1136 - 1136 * 852.0 / 640) / 2, 0},  // sides cut
      {P::kShowAll, 1136, 852, 1, 0, 106},                                        // bars above and below
      {P::kShowAll, 2272, 640, 1, 568, 0},
      {P::kFixedHeight, 1280, 1280, 2, 0, 0},
      {P::kFixedWidth, 568, 640, 0.5, 0, 0},
  };
  for (const Case& c : cases) {
    // A new root and director for each case, so no policy or frame size carries over from the one
    // before.
    testing_support::TestRoot t;
    auto& d = t.root.emplace<engine::Director>();
    d.setDesignResolutionSize({1136, 640}, c.policy);
    d.setFrameSize({static_cast<double>(c.width), static_cast<double>(c.height)});
    render::Target f = render::Target::fit(d, c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_DOUBLE_EQ(f.scaleX, c.scale);
    EXPECT_DOUBLE_EQ(f.scaleY, c.scale);
    EXPECT_NEAR(f.offsetX, c.offsetX, 1e-9);
    EXPECT_NEAR(f.offsetY, c.offsetY, 1e-9);
    // The world's visible origin lands on the framebuffer's corner, or inside it with bars.
    engine::Vec2 corner = f.toWorld(0, 0);
    // In the cut case the corner is world x 188.15 / 1.33125, about 141.3, which is the visible
    // origin. With side bars the corner lies at -568, outside the world, so it is raised to 0
    // before comparing.
    EXPECT_NEAR(std::max(corner.x, 0.0), d.getVisibleOrigin().x, 1e-6);
  }
}

}  // namespace
