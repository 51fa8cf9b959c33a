#pragma once
// DebugWindow: the developer window of "open debug". It exists only while the
// configuration's debug flag is on (a missing configuration counts as off): one
// see-through colour layer on the debug root layer with six buttons, made on first use
// and reused; it can be dragged around.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ui/Button.h"

namespace manager {

class DebugWindow {
 public:
  static constexpr int kRows = 6;
  static constexpr double kRowHeight = 55;
  static constexpr double kWidth = 179;
  static constexpr double kHeight = kRowHeight * kRows + 12;  // 342
  static constexpr double kButtonX = 10;
  static constexpr double kTitleSize = 22;
  static constexpr const char* kButtonImage = "btn_green_new.png";
  static constexpr const char* kReloadModule = "reload_test";
  static inline const engine::Vec2 kPosition{30, 120};
  static inline const engine::Color4B kColor{255, 255, 255, 16};
  // Button labels, top row first.
  static const std::vector<std::string>& labels();

  // Binds "open debug".
  DebugWindow();
  ~DebugWindow();
  DebugWindow(const DebugWindow&) = delete;
  DebugWindow& operator=(const DebugWindow&) = delete;

  // Shows the window at its place; nothing without the debug flag.
  void open();
  // Runs the action of the button with that label (what a tap on it does).
  void press(const std::string& label);

  // The window once made (field debugWin), and its buttons top row first.
  const std::shared_ptr<engine::LayerColor>& debugWin() const { return debugWin_; }
  const std::vector<std::shared_ptr<engine::ui::Button>>& buttons() const { return buttons_; }

 private:
  void create();
  void listenDrag();
  void reloadTest();

  std::shared_ptr<engine::LayerColor> debugWin_;
  std::vector<std::shared_ptr<engine::ui::Button>> buttons_;
  engine::Vec2 dragTouch_;
  engine::Vec2 dragOrigin_;
};

DebugWindow& debugWindow();

}  // namespace manager
