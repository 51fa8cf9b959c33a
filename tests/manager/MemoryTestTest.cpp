/*
 * Runs the memory tool through its console commands and checks three traces it leaves: calls to
 * the native object log, lines printed on the "memory" channel, and the text in memory.txt.
 * MemoryWorld joins a window world, the fake native log and the managers, and gives each test its
 * own output folder. The tool has two gates, its own switch and the debug setting, and the first
 * two tests cover them. The others follow a manual recording, an empty snapshot and the timed run
 * over windows, where the clock moves one second per step.
 */
#include "manager/MemoryTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Debug.h"
#include "core/RandomSource.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/WindowWorld.h"
#include "manager/ports/DebugModule.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace {

using manager::MemoryTest;
using window_test::mentions;

// Stands in for the native module: each recording start leaves one more live object.
struct FakeDebugModule final : manager::ports::DebugModule {
  std::vector<std::string> alive;
  std::vector<std::string> calls;
  int made = 0;
  // Empties the live list but leaves the counter, so names go on across recordings: the second
  // recording of a window run holds Layer#2, not Layer#1 again.
  void clear_ccobj_log() override {
    calls.push_back("clear");
    alive.clear();
  }
  void start_ccobj_log() override {
    calls.push_back("start");
    alive.push_back("Layer#" + std::to_string(++made));
  }
  void stop_ccobj_log() override { calls.push_back("stop"); }
  std::vector<std::string> get_ccobj_log() const override { return alive; }
};

// Members are built in the order written, so the fake module is in the root before the constructor
// body installs the default ports. The tests read the fake's calls afterwards, so it must still be
// the module in use then.
struct MemoryWorld {
  window_test::WindowWorld w;
  FakeDebugModule& native =
      w.t.root.install<manager::ports::DebugModule>(std::make_unique<FakeDebugModule>());
  core::Debug& stopwatches = w.t.root.emplace<core::Debug>();
  engine::armature::ArmatureDataManager& armatures =
      w.t.root.emplace<engine::armature::ArmatureDataManager>();
  manager::LoadMgr& pools = w.t.root.emplace<manager::LoadMgr>();
  // Null until the constructor body fills them, since these managers are created after the random
  // source and the default ports.
  manager::SoundMgr* sound = nullptr;
  manager::SceneMgr* scenes = nullptr;
  MemoryTest* tool = nullptr;
  // One folder per test: ctest runs the tests side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "gc_memorytest" /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/");

  explicit MemoryWorld(bool debug = true) {
    w.t.root.install<core::RandomSource>(
        std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.0}));
    manager::ports::installDefaultPorts(w.t.root);
    sound = &w.t.root.emplace<manager::SoundMgr>();
    scenes = &w.t.root.emplace<manager::SceneMgr>();
    scenes->registerBuiltinScenes();
    tool = &w.t.root.emplace<MemoryTest>();
    // Drops what an earlier run left, so an output file found later was written by this test.
    std::filesystem::remove_all(dir);
    w.files.setWritablePath(dir);
    w.t.root.get<core::Config>().init(core::Value::object({{"debug", debug}}));
  }
  // An empty optional means that nothing was written, which the tests tell apart from an empty
  // text.
  std::optional<std::string> output() const { return w.files.readWritable("memory.txt"); }
  std::vector<std::string> memoryLines() const { return w.t.printedOn("memory"); }
};

TEST(MemoryTestTest, SwitchedOffTheMemoryCommandsDoNothing) {
  MemoryWorld m;
  m.w.define("A");
  for (const char* name : {"memory 1", "memory 2", "memory 3", "memorytest_run_ui"}) {
    core::command().run(name);
  }
  // Longer than the one second a window run takes per step, so a run started by mistake would have
  // built A by now.
  m.w.seconds(5);
  EXPECT_TRUE(m.native.calls.empty());
  EXPECT_TRUE(m.w.journal.lines.empty());
  EXPECT_FALSE(m.output().has_value());
  EXPECT_TRUE(m.w.t.printed.empty());

  core::command().run("speed_test", {"A"});  // works without the switch
  EXPECT_EQ(m.w.journal.count("A ctor"), 1);
  auto errors = m.w.errors();
  ASSERT_FALSE(errors.empty());
  // rfind with start 0 is a prefix test; the text after the prefix is not compared.
  EXPECT_EQ(errors.back().rfind("快： ", 0), 0u) << errors.back();
}

TEST(MemoryTestTest, ReleaseConfigurationKeepsEveryToolOff) {
  MemoryWorld m(false);
  m.w.define("A");
  // The request is refused, not kept for later: the switch stays off and the log channel stays
  // shut.
  m.tool->setIsOpen(true);
  EXPECT_FALSE(m.tool->isOpen());
  EXPECT_TRUE(mentions(m.w.errors(), "debug setting"));
  EXPECT_FALSE(m.w.t.log->isOpen("memory"));
  core::command().run("memory 1");
  core::command().run("speed_test", {"A"});
  EXPECT_TRUE(m.native.calls.empty());
  EXPECT_TRUE(m.w.journal.lines.empty());

  // Turned on in a debug run, the flag going off later stops the tool as well.
  m.w.t.root.get<core::Config>().init(core::Value::object({{"debug", true}}));
  m.tool->setIsOpen(true);
  EXPECT_TRUE(m.w.t.log->isOpen("memory"));
  // The channel is still open here, so it is the debug flag at the time of the command that stops
  // "memory 1".
  m.w.t.root.get<core::Config>().init(core::Value::object({{"debug", false}}));
  core::command().run("memory 1");
  EXPECT_TRUE(m.native.calls.empty());
  m.tool->setIsOpen(false);
  EXPECT_FALSE(m.w.t.log->isOpen("memory"));
}

TEST(MemoryTestTest, StartStopShow) {
  MemoryWorld m;
  m.tool->setIsOpen(true);
  // Leftovers are planted in both lists to show that a new recording begins by emptying them.
  m.tool->logList = {"old"};
  m.tool->badUIMap["Slow"] = 0.5;
  core::command().run("memory 1");
  EXPECT_TRUE(m.tool->logList.empty());
  EXPECT_TRUE(m.tool->badUIMap.empty());
  core::command().run("memory 2");
  EXPECT_EQ(m.native.calls, (std::vector<std::string>{"clear", "start", "stop"}));

  // Added after the start, which would have wiped it.
  m.tool->badUIMap["SlowUI"] = 0.3;
  core::command().run("memory 3");
  // The count line is printed once alone and once more within the joined list. Printed lines end
  // in a blank, which the file does not have; the slow window goes to the file alone.
  EXPECT_EQ(m.memoryLines(),
            (std::vector<std::string>{"内存测试——开始记录... ", "内存测试——停止记录... ",
                                      "内存测试——显示记录... ", "内存测试 .. memory leak count: 1 ",
                                      "内存测试 .. memory leak count: 1\n"
                                      "内存测试 .. memory leak at - 1\nLayer#1 "}));
  EXPECT_EQ(m.output(),
            "内存测试 .. memory leak count: 1\n"
            "内存测试 .. memory leak at - 1\nLayer#1\n"
            "SlowUI: 0.3\n");
}

TEST(MemoryTestTest, SnapshotOfAnEmptyListAddsNothing) {
  MemoryWorld m;
  m.tool->snapshot("X");
  EXPECT_TRUE(m.tool->logList.empty());
  EXPECT_TRUE(m.memoryLines().empty());
}

// Two windows take 2 x 3 = 6 steps, one per second, and a seventh ends the run. The position
// starts at 1, so after six steps it is 7.
TEST(MemoryTestTest, WindowRunTakesThreeStepsPerWindow) {
  MemoryWorld m;
  m.w.define("A", ui::kPopNone, {.refuseClose = true});  // cannot stop the run
  m.w.define("B");
  m.tool->setIsOpen(true);
  core::command().run("memorytest_run_ui", {"A", "B"});
  EXPECT_EQ(m.scenes->getSceneName(), "test");
  EXPECT_EQ(m.tool->current, 1);

  m.w.seconds(1.0);  // open A
  EXPECT_EQ(m.w.journal.count("A ctor"), 1);
  EXPECT_TRUE(m.w.pop.isOpen("A"));
  EXPECT_TRUE(mentions(m.memoryLines(), "开始测试： A "));
  m.w.seconds(1.0);  // close A
  // A refuses to close when asked, so the run has to force it.
  EXPECT_FALSE(m.w.pop.isOpen("A"));
  m.w.seconds(1.0);  // count A
  EXPECT_EQ(m.tool->logList, (std::vector<std::string>{"A .. memory leak count: 1",
                                                       "A .. memory leak at - 1\nLayer#1"}));
  m.w.seconds(3.0);  // B
  EXPECT_EQ(m.w.journal.count("B ctor"), 1);
  EXPECT_FALSE(m.w.pop.isOpen("B"));
  EXPECT_EQ(m.tool->current, 7);
  EXPECT_FALSE(m.output().has_value());
  EXPECT_NE(m.tool->timer_id, 0u);

  m.w.seconds(1.0);  // the seventh step writes the output and stops
  EXPECT_EQ(m.tool->timer_id, 0u);
  // With no slow windows to add, the text ends without a line break.
  EXPECT_EQ(m.output(),
            "A .. memory leak count: 1\nA .. memory leak at - 1\nLayer#1\n"
            "B .. memory leak count: 1\nB .. memory leak at - 1\nLayer#2");
  m.w.seconds(3.0);
  EXPECT_EQ(m.w.journal.count("A ctor"), 1);  // nothing more happens
}

TEST(MemoryTestTest, RunWithoutNamesTakesEveryRegisteredWindow) {
  MemoryWorld m;
  m.w.define("A");
  m.w.define("B");
  m.tool->setIsOpen(true);
  core::command().run("memorytest_run_ui");
  // The list is filled by the command itself, before the clock moves. The names are defined in
  // alphabetical order, so this does not tell definition order from sorted order.
  EXPECT_EQ(m.tool->uiList, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
