// Input through the back end: window events become the director's touches and keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "PictureWorld.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/ui/Widget.h"

namespace {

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
  w.backend->handle(mouse(SDL_MOUSEMOTION, 56, 640 - 56));
  w.backend->handle(mouse(SDL_MOUSEBUTTONUP, 56, 640 - 56));
  w.frame();
  // Motion without a button held is no touch.
  w.backend->handle(mouse(SDL_MOUSEMOTION, 88, 640 - 88));
  w.frame();
  using T = engine::ui::TouchEventType;
  auto line = [](const char* n, T t) { return std::string(n) + " " + std::to_string(static_cast<int>(t)); };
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
  EXPECT_TRUE(w.backend->pumpEvents());
  w.frame();
  EXPECT_EQ(backs, 2);
  w.backend->handle(close);  // a second close soon after ends the program
  EXPECT_FALSE(w.backend->pumpEvents());
}

}  // namespace
