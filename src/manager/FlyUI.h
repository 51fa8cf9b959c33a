#pragma once
// FlyUI: a queue of red texts that fly up from the middle of the screen one after another.
// `FlyTxt` makes the one FlyUI node on the effect layer when there is none and queues the
// text; the node removes itself once nothing is in flight or waiting. It is a plain node,
// never opened through the window manager: its class is registered there like every
// window class, but FlyTxt builds and places the node itself.
#include <deque>
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "ui/UIClass.h"

namespace manager {

class FlyUI : public ui::UIWindow {
 public:
  static constexpr int kZ = 999;
  static constexpr double kRaise = 30;  // below the centre of the visible screen
  static constexpr int kFontSize = 21;
  static constexpr engine::Color3B kColour{255, 0, 0};
  static constexpr engine::Color4B kGlow{30, 12, 0, 100};
  static constexpr engine::Vec2 kRiseTo{0, 170};
  static constexpr engine::Vec2 kFadeTo{0, 200};
  static constexpr double kStep = 0.3;  // rise, pause and fade each take this long

  const char* typeName() const override { return "FlyUI"; }
  // A fresh node with its hooks run, as the window factories make them.
  static std::shared_ptr<FlyUI> create();

  // Takes the oldest waiting text and sends its label on its flight.
  void startNext();

  std::deque<std::string> inList;
  std::deque<std::shared_ptr<engine::Label>> flyList;

 private:
  void landed();
};

// Registers the window class "FlyUI" (built in code, show style none); the start-up calls
// it once the window manager is loaded.
ui::WindowClassPtr registerFlyUI();

// Queues a text on the one FlyUI of the root (made and shown on the effect layer when
// there is none) and starts it when nothing is in flight.
void FlyTxt(const std::string& text);
// The root's FlyUI while texts are in flight, else none.
std::shared_ptr<FlyUI> currentFlyUI();

}  // namespace manager
