/*
 * Offers developer actions in a small draggable window opened by a console command. open() checks
 * the debug flag, builds the window on first use and attaches it to the debug layer. Closing only
 * detaches it, so the same window and buttons come back on the next open(). Each button passes its
 * label to press(), which picks the action.
 */
#include "manager/DebugWindow.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"

namespace manager {

namespace {
bool debugFlag() {
  const auto* cfg = core::Services::current().find<core::Config>();
  return cfg != nullptr && cfg->is_debug();
}
}  // namespace

DebugWindow& debugWindow() {
  return core::use<DebugWindow>();
}

// press() picks the action by index into this list, so changing the order here changes what the
// buttons do. The window height counts kRows, which must match the number of labels.
const std::vector<std::string>& DebugWindow::labels() {
  static const std::vector<std::string> kLabels{"关闭",         "重载测试",     "打开涉漏检查",
                                                "关闭涉漏检查", "输出涉漏检查", "移除空闲纹理"};
  return kLabels;
}

DebugWindow::DebugWindow() {
  // The handler captures this, so the destructor has to unbind it.
  core::command().bind("open debug", [this](const core::Command::Args&) {
    open();
    return core::Value();
  });
}

DebugWindow::~DebugWindow() {
  if (auto* cmd = core::Services::current().find<core::Command>()) cmd->unbind("open debug");
  if (debugWin_) {
    // The layer may keep the window alive longer than this object, and the drag handlers capture
    // this.
    display::UIMgr::removeScriptHandler(debugWin_);
    debugWin_->removeFromParent();
  }
}

void DebugWindow::open() {
  if (!debugFlag()) return;
  if (!debugWin_) create();
  // Drag handlers are registered once per attachment; opening a window already on screen only
  // moves it back to kPosition.
  if (!debugWin_->getParent()) {
    sceneMgr().getLayer(SceneMgr::LAYER_DEBUG)->addChild(debugWin_);
    // Leaving the tree dropped the touch listener; a reattached window takes drags again.
    listenDrag();
  }
  debugWin_->setPosition(kPosition);
}

void DebugWindow::create() {
  debugWin_ = engine::LayerColor::create(kColor, kWidth, kHeight);
  const auto& names = labels();
  const int n = static_cast<int>(names.size());
  for (int i = 1; i <= n; ++i) {
    auto button =
        engine::ui::Button::create(kButtonImage, "", "", engine::ui::TextureResType::kPlist);
    button->setAnchorPoint({0, 0});
    // Positions count from the bottom edge, so the first of six rows gets y = 5 * 55 + 10 = 285
    // and the last y = 10.
    button->setPosition({kButtonX, (n - i) * kRowHeight + 10});
    button->setTitleText(names[static_cast<std::size_t>(i - 1)]);
    button->setTitleColor(engine::Color3B{255, 255, 255});
    button->setTitleFontSize(kTitleSize);
    const std::string label = names[static_cast<std::size_t>(i - 1)];
    button->addClickEventListener([this, label](engine::ui::Widget*) { press(label); });
    debugWin_->addChild(button);
    buttons_.push_back(button);
  }
}

void DebugWindow::listenDrag() {
  // Dragging: the window follows the touch's displacement from where it began.
  display::UIMgr::registerScriptHandler(
      debugWin_,
      [this](const display::TouchArgs& t) {
        if (!t.touch) return;
        dragTouch_ = t.touch->getLocation();
        dragOrigin_ = debugWin_->getPosition();
      },
      display::UIMgr::Phase::kBegan);
  display::UIMgr::registerScriptHandler(
      debugWin_,
      [this](const display::TouchArgs& t) {
        if (!t.touch) return;
        const engine::Vec2 at = t.touch->getLocation();
        // Measured from the start of the drag, so rounding does not add up: a window at (30, 120)
        // whose touch goes from (100, 200) to (130, 190) lands at (60, 110).
        debugWin_->setPosition(
            {dragOrigin_.x + at.x - dragTouch_.x, dragOrigin_.y + at.y - dragTouch_.y});
      },
      display::UIMgr::Phase::kMoved);
}

void DebugWindow::press(const std::string& label) {
  const auto& names = labels();
  if (label == names[0]) {
    // debugWin_ still holds the window, so it survives the tap on its own button.
    if (debugWin_) debugWin_->removeFromParent();
  } else if (label == names[1]) {
    reloadTest();
  } else if (label == names[2]) {
    core::command().run("memory 1");
  } else if (label == names[3]) {
    core::command().run("memory 2");
  } else if (label == names[4]) {
    core::command().run("memory 3");
  } else if (label == names[5]) {
    // Drops the textures that only the cache still holds; those in use stay.
    engine::director().getTextureCache().removeUnusedTextures();
  } else {
    core::logMgr().error("DebugWindow: no button ", label);
  }
}

// This client has no script tree to reload a module from, so the developer module is
// always missing: the button reports it the way a missing file is reported.
void DebugWindow::reloadTest() {
  core::logMgr().error("文件不存在：", kReloadModule);
}

}  // namespace manager
