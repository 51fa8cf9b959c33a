/*
 * Checks two developer overlays that live on the debug layer: a label with the newest log lines
 * and a window of debug buttons. Both are driven through commands, as the program would do it, and
 * then inspected through their nodes. OverlayWorld builds the services, sets the debug flag and
 * shows a scene so that the layer exists. The flag decides whether error lines reach the label and
 * whether the window opens at all.
 */
#include "manager/LogViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Command.h"
#include "core/Config.h"
#include "core/LogMgr.h"
#include "display/FontStyle.h"
#include "manager/DebugWindow.h"
#include "manager/ManagerWorld.h"
#include "platform/engine/SpriteFrameCache.h"

namespace {

using manager::DebugWindow;
using manager::LogViewer;
using manager::SceneMgr;

// The services are made in member order, and the constructor body runs after them. The debug flag
// is therefore set when viewer and window already exist, so they have to read it when they are
// used and not when they are made.
struct OverlayWorld {
  manager_test::ManagerWorld w;
  manager::LoadMgr& pools = w.t.root.emplace<manager::LoadMgr>();
  manager::SoundMgr& sound = w.t.root.emplace<manager::SoundMgr>();
  SceneMgr& scenes = w.t.root.emplace<SceneMgr>();
  LogViewer& viewer = w.t.root.emplace<LogViewer>();
  DebugWindow& window = w.t.root.emplace<DebugWindow>();

  explicit OverlayWorld(bool debug) {
    w.t.root.get<core::Config>().init(core::Value::object({{"debug", debug}}));
    // A shown scene puts the root layers on the running engine scene.
    scenes.registerBuiltinScenes();
    scenes.enterScene("common", {""});
    // Half a second lets the scene change settle before a test looks at the layer.
    w.run(0.5);
  }
  engine::NodePtr debugLayer() { return scenes.getLayer(SceneMgr::LAYER_DEBUG); }
};

TEST(LogViewerTest, KeepsTheNewestTwentyLinesOnTheDebugLayer) {
  OverlayWorld o(true);
  EXPECT_FALSE(o.viewer.isAttached());  // made at load, attached on first use
  for (int i = 1; i <= 23; ++i) core::command().run("logviewer", {"line", i});

  ASSERT_EQ(o.viewer.lines().size(), LogViewer::kMaxLines);
  EXPECT_EQ(o.viewer.lines().front(), "line 4 ");
  EXPECT_EQ(o.viewer.lines().back(), "line 23 ");
  const auto& label = o.viewer.label();
  const std::string text = label->getString();
  // Two lines of 7 characters and the line break between them make 15.
  EXPECT_EQ(text.substr(0, 15), "line 4 \nline 5 ");
  EXPECT_EQ(text.substr(text.size() - 8), "line 23 ");
  EXPECT_EQ(label->getParent(), o.debugLayer());
  EXPECT_EQ(label->getLocalZOrder(), LogViewer::kZOrder);
  EXPECT_EQ(label->getPosition().x, 10);
  EXPECT_EQ(label->getPosition().y, 110);
  EXPECT_EQ(label->getAnchorPoint().x, 0);
  EXPECT_EQ(label->getAnchorPoint().y, 0);
  // The default font at size 20, outlined in black.
  EXPECT_EQ(label->getFontName(), display::FontNames::HEITI);
  EXPECT_EQ(label->getFontSize(), 20);
  EXPECT_TRUE(label->getEffects().outline);
  EXPECT_EQ(label->getEffects().outlineSize, 1);
  EXPECT_EQ(label->getEffects().outlineColor, (engine::Color4B{0, 0, 0, 255}));
}

TEST(LogViewerTest, ClearAndSwitch) {
  OverlayWorld o(false);
  // The overlay starts out visible, so the first switch attaches it and hides it, and the second
  // shows it again.
  core::command().run("logviewer_switch");  // attaches even before any line
  EXPECT_TRUE(o.viewer.isAttached());
  EXPECT_FALSE(o.viewer.isVisible());
  EXPECT_FALSE(o.viewer.label()->isVisible());
  core::command().run("logviewer_switch");
  EXPECT_TRUE(o.viewer.label()->isVisible());

  core::command().run("logviewer", {"a"});
  // Both the kept lines and the label's text must be emptied; if the lines stayed, "a " would
  // return with the next line.
  core::command().run("logviewer_clear");
  EXPECT_TRUE(o.viewer.lines().empty());
  EXPECT_EQ(o.viewer.label()->getString(), "");
  core::command().run("logviewer", {"b"});
  EXPECT_EQ(o.viewer.label()->getString(), "b ");  // no stale line comes back
}

TEST(LogViewerTest, ErrorLinesReachTheOverlayOnlyInADebugConfiguration) {
  for (bool debug : {true, false}) {
    // Each pass gets a world of its own, so no line from the debug pass can show up in the other
    // one.
    OverlayWorld o(debug);
    core::logMgr().error("boom", 3);
    // An info line stays off the overlay even with the debug flag set, which is why only the error
    // is expected.
    core::logMgr().info("quiet");
    std::vector<std::string> expected;
    if (debug) expected.push_back("boom 3 ");
    EXPECT_EQ(std::vector<std::string>(o.viewer.lines().begin(), o.viewer.lines().end()), expected)
        << "debug " << debug;
  }
}

TEST(DebugWindowTest, NothingWithoutTheDebugFlag) {
  OverlayWorld o(false);
  core::command().run("open debug");
  EXPECT_EQ(o.window.debugWin(), nullptr);
  // The layer is completely empty: no window was made, and the log label is not attached either,
  // as no line has been sent to it.
  EXPECT_TRUE(o.debugLayer()->getChildren().empty());
}

// No configuration at all must not switch developer tools on, in any build.
TEST(DebugWindowTest, NothingWithoutAConfiguration) {
  core::Services root;
  // The sink discards the log output; this root has neither a Config nor a scene.
  root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
  root.emplace<core::Command>();
  auto& window = root.emplace<DebugWindow>();
  EXPECT_NO_THROW(core::command().run("open debug"));  // no SceneMgr needed either
  EXPECT_EQ(window.debugWin(), nullptr);
}

TEST(DebugWindowTest, LayoutAndReuse) {
  OverlayWorld o(true);
  core::command().run("open debug");
  auto win = o.window.debugWin();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->getParent(), o.debugLayer());
  EXPECT_EQ(win->getPosition().x, 30);
  EXPECT_EQ(win->getPosition().y, 120);
  EXPECT_EQ(win->getContentSize().width, 179);
  EXPECT_EQ(win->getContentSize().height, 342);
  EXPECT_EQ(win->getColor().r, 255);
  EXPECT_EQ(win->getOpacity(), 16);

  const auto& buttons = o.window.buttons();
  ASSERT_EQ(buttons.size(), 6u);
  const std::vector<std::string> labels{"关闭",         "重载测试",     "打开涉漏检查",
                                        "关闭涉漏检查", "输出涉漏检查", "移除空闲纹理"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(buttons[i]->getTitleText(), labels[i]);
    EXPECT_EQ(buttons[i]->getPosition().x, 10);
    // The buttons are stacked from the top down, 55 apart: the first is at (6 - 1) * 55 + 10 = 285
    // and the last at 10.
    EXPECT_EQ(buttons[i]->getPosition().y, static_cast<double>(6 - (i + 1)) * 55 + 10);
    EXPECT_EQ(buttons[i]->getTitleFontSize(), 22);
    EXPECT_EQ(buttons[i]->getTitleColor().g, 255);
    EXPECT_EQ(buttons[i]->getNormalSource().name, "btn_green_new.png");
    EXPECT_EQ(buttons[i]->getParent(), win);
  }

  // The window is moved away first, so that the check after reopening proves that the position is
  // reset and not just unchanged.
  win->setPosition({300, 300});
  o.window.press("关闭");
  EXPECT_EQ(win->getParent(), nullptr);
  core::command().run("open debug");
  EXPECT_EQ(o.window.debugWin(), win);  // the same window serves again, back in place
  EXPECT_EQ(win->getParent(), o.debugLayer());
  EXPECT_EQ(win->getPosition().x, 30);
  // Counting the children shows that reopening did not add the window a second time.
  int windows = 0;
  for (const auto& child : o.debugLayer()->getChildren()) windows += child == win ? 1 : 0;
  EXPECT_EQ(windows, 1);
}

TEST(DebugWindowTest, DragMovesByTheTouchDisplacement) {
  OverlayWorld o(true);
  core::command().run("open debug");
  // Beside the buttons (they take their own touches).
  o.w.director.injectTouchBegan(1, {150, 150});
  // The finger goes from (150, 150) to (180, 100), a shift of +30 and -50, which takes the window
  // from (30, 120) to (60, 70).
  o.w.director.injectTouchMoved(1, {180, 100});
  o.w.run(0.5);
  EXPECT_EQ(o.window.debugWin()->getPosition().x, 60);
  EXPECT_EQ(o.window.debugWin()->getPosition().y, 70);
  // This step counts from the last touch point: -40 and +60 lead to (20, 130). Measured from the
  // start of the touch it is -10 and +10, which gives the same place.
  o.w.director.injectTouchMoved(1, {140, 160});
  o.w.director.injectTouchEnded(1, {140, 160});
  o.w.run(0.5);
  EXPECT_EQ(o.window.debugWin()->getPosition().x, 20);
  EXPECT_EQ(o.window.debugWin()->getPosition().y, 130);

  // Detached and shown again, it still follows drags.
  o.window.press("关闭");
  core::command().run("open debug");
  // Reopening has put the window back at (30, 120), so a shift of +5 and +10 ends at (35, 130).
  o.w.director.injectTouchBegan(2, {150, 150});
  o.w.director.injectTouchMoved(2, {155, 160});
  o.w.run(0.5);
  EXPECT_EQ(o.window.debugWin()->getPosition().x, 35);
  EXPECT_EQ(o.window.debugWin()->getPosition().y, 130);
}

TEST(DebugWindowTest, TappingTheTopButtonClosesTheWindow) {
  OverlayWorld o(true);
  auto& director = o.w.director;
  // The frame gives the buttons an area of 160 by 50 that a touch can hit. It has to be in the
  // cache before the window is opened and its buttons are made.
  director.getSpriteFrameCache().addSpriteFrame(
      engine::SpriteFrame::create(director.getTextureCache().addImage("ui/btn.png"),
                                  {{0, 0}, {160, 50}}),
      "btn_green_new.png");
  core::command().run("open debug");
  const auto& top = o.window.buttons().front();
  // A point just inside the button's corner is converted to world space, so the tap lands on it
  // wherever the window stands. Beginning and ending at the same point makes it a tap and not a
  // drag.
  const engine::Vec2 at = top->convertToWorldSpace({5, 5});
  o.w.director.injectTouchBegan(1, at);
  o.w.director.injectTouchEnded(1, at);
  o.w.run(0.5);
  EXPECT_EQ(o.window.debugWin()->getParent(), nullptr);
}

TEST(DebugWindowTest, ButtonActions) {
  OverlayWorld o(true);
  std::vector<std::string> ran;
  for (const char* name : {"memory 1", "memory 2", "memory 3"}) {
    // The name is captured by value because the loop variable changes with each pass, while ran is
    // shared by all three commands.
    core::command().bind(name, [&ran, name](const core::Command::Args&) {
      ran.emplace_back(name);
      return core::Value();
    });
  }
  core::command().run("open debug");
  o.window.press("打开涉漏检查");
  o.window.press("关闭涉漏检查");
  o.window.press("输出涉漏检查");
  EXPECT_EQ(ran, (std::vector<std::string>{"memory 1", "memory 2", "memory 3"}));

  // There is no reload_test file here, so the button's effect is visible as the error about the
  // missing file.
  o.window.press("重载测试");
  auto errors = o.w.t.printedOn("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "文件不存在： reload_test ");

  auto& cache = o.w.director.getTextureCache();
  // The local variable keeps this texture in use, while unused.png is held by nothing but the
  // cache. The button sweeps at once, without any run of the world in between.
  auto kept = cache.addImage("image/kept.png");
  cache.addImage("image/unused.png");
  o.window.press("移除空闲纹理");
  EXPECT_NE(cache.getTextureForKey("image/kept.png"), nullptr);
  EXPECT_EQ(cache.getTextureForKey("image/unused.png"), nullptr);
}

}  // namespace
