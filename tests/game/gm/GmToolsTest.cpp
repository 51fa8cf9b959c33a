// The game masters' tools: bound only for a game master with the debug setting, run from
// the chat console with literal arguments, each sending "$$ " texts on the world channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../chat/ChatFixture.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/FileUtils.h"
#include "game/gm/Local.h"
#include "game/gm/ports/GmPorts.h"
#include "game/task/TaskData.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"

namespace {

struct GmToolsTest : chat_test::ChatFixture {
  explicit GmToolsTest(bool gm = true) : ChatFixture(gm) {
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-task", true);
    game::registerFeature(t.root, "task");
    game::registerFeature(t.root, "gm");
    local = &game::gmLocal();
  }
  std::vector<trans::PQChatContent> sent() const { return link->all<trans::PQChatContent>(); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& m : sent()) out.push_back(m.text);
    return out;
  }
  // A console line, after the world cooldown of the texts before it.
  void console(std::string line) {
    chat->addChatNum(15);
    common->sendMessage(line);
  }
  game::Local* local = nullptr;
};

struct NotGmToolsTest : GmToolsTest {
  NotGmToolsTest() : GmToolsTest(false) {}
};

TEST_F(GmToolsTest, ConsoleLinesSendTheirDollarTextsWithLiteralArgumentsOnly) {
  core::config().data["debug"] = true;
  local->check();
  ASSERT_TRUE(core::command().isBound("glyph add"));
  console("## glyph add 5001 3");
  EXPECT_EQ(texts(), std::vector<std::string>(3, "$$ totemglyph add 5001"));
  console("## glyph add 5001");
  EXPECT_EQ(texts().size(), 13u);
  console("## $$ 7");
  ASSERT_EQ(texts().size(), 14u);
  EXPECT_EQ(texts().back(), "$$ 7");
  for (const auto& m : sent()) EXPECT_EQ(m.broad_cast, 1);
  // A word that is neither a number nor quoted runs nothing; neither does a line without
  // a console command. Each is the parser's error line.
  const auto before = t.printedOn("error").size();
  console("## fight monster abc");
  console("## glyph add five");
  console("## no such thing");
  EXPECT_EQ(texts().size(), 14u);
  const auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), before + 3);
  EXPECT_EQ(errors[before], "Command parse error: fight monster abc ");
  EXPECT_EQ(errors[before + 2], "Command parse error: no such thing ");
  console("## $$ 'x' \"y\"");  // quoted words are texts
  EXPECT_EQ(texts().back(), "$$ x y");
}

struct Tutorial final : game::ports::GmTutorialPort {
  void setOpen(bool open) override { opens.push_back(open); }
  std::vector<bool> opens;
};

// Team xp from the current level (10: the table's row 10) to 40, money, gold, VIP xp from
// the current VIP level (0: rows 1 and 10) to 10, the tutorial off, then every hero not
// owned (the one row of the table), in that order and nothing else.
TEST_F(GmToolsTest, TheOneKeyRaiseSendsItsMessagesInOrder) {
  auto& tutorial = t.root.install<game::ports::GmTutorialPort>(std::make_unique<Tutorial>());
  core::config().data["debug"] = true;
  local->check();
  local->oneKeyRaise();
  EXPECT_EQ(texts(), (std::vector<std::string>{"$$ role add coin 7 0 800", "$$ role add money 50000000",
                                               "$$ role add gold 500000", "$$ role add coin 8 0 20",
                                               "$$ role add coin 8 0 2000", "$$ soldier add 10202"}));
  EXPECT_EQ(tutorial.opens, std::vector<bool>{false});
  for (const auto& m : sent()) EXPECT_EQ(m.broad_cast, 1);
}

// A main-line task the server never finishes is asked for three times, not for ever; a
// task that is finished gives way to the next.
TEST_F(GmToolsTest, TheTaskFinisherStopsOnATaskThatStays) {
  core::config().data["debug"] = true;
  local->check();
  auto& tasks = t.root.get<game::TaskData>();
  tasks.taskData()[10001] = trans::SUserTask{10001, 0, 0};
  local->finishTasks();
  frames(24 * 3);
  EXPECT_EQ(texts(), std::vector<std::string>(3, "$$ task finish 10001"));
  // Finished at the second ask: the next main task follows.
  link->clearSent();
  local->finishTasks();
  tasks.taskData().erase(10001);
  tasks.taskData()[10002] = trans::SUserTask{10002, 0, 0};
  frames(8);
  tasks.taskData().erase(10002);
  frames(24);
  EXPECT_EQ(texts(), (std::vector<std::string>{"$$ task finish 10001", "$$ task finish 10002"}));
}

TEST_F(GmToolsTest, WithoutTheDebugSettingNothingIsBound) {
  core::config().data["debug"] = false;
  local->check();
  EXPECT_FALSE(core::command().isBound("glyph add"));
  EXPECT_FALSE(core::command().isBound("open gm"));
  console("## glyph add 5001 3");
  EXPECT_TRUE(texts().empty());
}

TEST_F(NotGmToolsTest, AnotherPlayerGetsNoToolsAndHisDollarTextIsFiltered) {
  core::config().data["debug"] = true;
  local->check();
  EXPECT_FALSE(core::command().isBound("$$"));
  console("## glyph add 5001 3");
  ASSERT_EQ(texts().size(), 1u);  // ordinary chat, not run
  EXPECT_EQ(texts()[0], "## glyph add 5001 3");
}

// The panel on the debug layer: three buttons from the top, a raise from its button,
// dragged by a touch on its margin, closed by its button and back with "open gm".
struct GmPanelTest : GmToolsTest {
  GmPanelTest() {
    if (auto running = engine::director().getRunningScene()) {
      scene = running;
    } else {
      auto made = engine::Scene::create();
      engine::director().runWithScene(made);
      scene = made;
    }
    auto& scenes = t.root.emplace<manager::SceneMgr>();
    debugLayer = scenes.getLayer(manager::SceneMgr::LAYER_DEBUG);
    scene->addChild(debugLayer);
  }
  std::shared_ptr<engine::ui::Button> button(const std::string& title) const {
    for (const auto& c : local->gm_win->getChildren()) {
      auto b = std::dynamic_pointer_cast<engine::ui::Button>(c);
      if (b && b->getTitleText() == title) return b;
    }
    return nullptr;
  }
  void touch(engine::Vec2 from, std::optional<engine::Vec2> to = std::nullopt) {
    engine::Touch finger(1, from);
    engine::eventDispatcher().dispatchTouchBegan(finger, scene);
    if (to) {
      finger.moveTo(*to);
      engine::eventDispatcher().dispatchTouchMoved(finger);
    }
    engine::eventDispatcher().dispatchTouchEnded(finger);
  }
  void tap(const engine::NodePtr& node) {
    const engine::Size s = node->getContentSize();
    touch(node->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  engine::NodePtr scene;
  engine::NodePtr debugLayer;
};

TEST_F(GmPanelTest, ThePanelRaisesIsDraggedClosesAndComesBack) {
  core::config().data["debug"] = true;
  local->check();
  auto panel = local->gm_win;
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getParent(), debugLayer);
  EXPECT_EQ(panel->getContentSize(), (engine::Size{179, 177}));
  EXPECT_EQ(panel->getPosition(), (engine::Vec2{30, 120}));
  const std::pair<const char*, double> rows[] = {{"关闭", 120}, {"一键飞升", 65}, {"完成任务", 10}};
  for (const auto& [title, y] : rows) {
    auto b = button(title);
    ASSERT_TRUE(b) << title;
    EXPECT_EQ(b->getPosition(), (engine::Vec2{10, y})) << title;
  }

  tap(button("一键飞升"));
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().front(), "$$ role add coin 7 0 800");

  // A touch on the margin left of the buttons drags the panel by the touch's way.
  touch({35, 125}, engine::Vec2{50, 115});
  EXPECT_EQ(panel->getPosition(), (engine::Vec2{45, 110}));

  tap(button("关闭"));
  EXPECT_FALSE(local->gm_win);
  EXPECT_EQ(panel->getParent(), nullptr);
  console("## open gm");
  ASSERT_TRUE(local->gm_win);
  EXPECT_EQ(local->gm_win->getParent(), debugLayer);
  EXPECT_EQ(local->gm_win->getPosition(), (engine::Vec2{30, 120}));
}

}  // namespace
