// The progress screen's bar and lines, and the commands that drive it.
#include <gtest/gtest.h>

#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "preload/PreLoadBg.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUI.h"
#include "preload/PreLoadUtils.h"
#include "support/TestRoot.h"

namespace {

using preload::PreLoadUI;

struct PreLoadTest : ::testing::Test {
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>();

  PreLoadTest() {
    t.root.emplace<core::TimerMgr>(director.getScheduler());
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"}, "");
    t.root.emplace<preload::PreLoadUtils>();
    t.root.emplace<preload::PreLoadMgr>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director.tick(1.0 / 60);
  }
  // Use this only after start has put the screen up: getInstance() without true is not the lookup
  // that returns null when there is no screen.
  double run(const char* command, std::initializer_list<core::Value> args = {}) {
    core::command().run(command, args);
    return PreLoadUI::getInstance()->percent;
  }
};

TEST_F(PreLoadTest, StartPutsBothScreensUpAndCallsReadyWithoutAnError) {
  int ready = 0;
  // The callback runs inside start, before any frame has passed, and both screens already hang in
  // the running scene by then.
  preload::preLoadMgr().start([&] { ++ready; });
  EXPECT_EQ(ready, 1);
  auto scene = director.getRunningScene();
  ASSERT_TRUE(scene);
  auto ui = PreLoadUI::getInstance(true);
  auto bg = preload::PreLoadBg::getInstance(true);
  ASSERT_TRUE(ui && bg);
  EXPECT_EQ(ui->getParent(), scene);
  EXPECT_EQ(bg->getParent(), scene);
  EXPECT_FALSE(bg->maskShown());
  bg->changeLoading(false);
  EXPECT_TRUE(bg->maskShown());
  EXPECT_EQ(ui->firstLine(), "正在更新配置");
  EXPECT_EQ(ui->secondLine(), PreLoadUI::kUpdating);
  EXPECT_TRUE(ui->light);
  EXPECT_TRUE(t.printedOn("error").empty());
  EXPECT_FALSE(preload::preLoadUtils().ArmatureMap.empty());
  // Disposing has to drop the instance as well as its entry in ArmatureMap; an entry left under
  // kOwner would outlive the screen it belongs to.
  bg->dispose();
  EXPECT_FALSE(preload::PreLoadBg::getInstance(true));
  EXPECT_EQ(preload::preLoadUtils().ArmatureMap.count(preload::PreLoadBg::kOwner), 0u);
}

TEST_F(PreLoadTest, CommandsNeitherActNorCreateWithoutTheScreen) {
  // The boot can send these commands with no screen up. They must then do nothing, while the tips,
  // which need no screen, are still handed out.
  core::command().run("loading fake percent");
  core::command().run("loading set percent", {50, "x"});
  EXPECT_FALSE(PreLoadUI::getInstance(true));
  EXPECT_FALSE(core::command().run("loading get tips").stringOr("").empty());
}

TEST_F(PreLoadTest, FakeStepsGoNineAtATimeWithATipDrawnAtZero) {
  preload::preLoadMgr().start({});
  EXPECT_EQ(run("loading fake percent"), 9);  // before any step of 0: no tip, a download line
  EXPECT_EQ(PreLoadUI::getInstance()->secondLine(), PreLoadUI::kUpdating);
  EXPECT_EQ(run("loading fake percent", {0}), 0);
  const std::string tip = PreLoadUI::getInstance()->firstLine();
  // Which tip is drawn is not fixed, so the test accepts any from the table and only checks
  // further down that the later steps keep it.
  EXPECT_NE(std::find(preload::PreLoadMgr::kTips.begin(), preload::PreLoadMgr::kTips.end(), tip),
            preload::PreLoadMgr::kTips.end());
  EXPECT_EQ(run("loading fake percent"), 9);
  EXPECT_EQ(run("loading fake percent"), 18);
  EXPECT_EQ(PreLoadUI::getInstance()->firstLine(), tip);
  EXPECT_EQ(PreLoadUI::getInstance()->secondLine(), PreLoadUI::kInitialising);
  EXPECT_EQ(PreLoadUI::getInstance()->barValue(), 18);  // a first line makes the bar jump
  // A percentage above the range is held at 100.
  EXPECT_EQ(run("loading set percent", {250, "t", "second"}), 100);
  EXPECT_EQ(PreLoadUI::getInstance()->secondLine(), "second");
}

TEST_F(PreLoadTest, DownloadReportsEaseTheBarAndANewPacketStartsItAgain) {
  preload::preLoadMgr().start({});
  auto ui = PreLoadUI::getInstance();
  // Half the bytes give 50 percent. The line counts in units of 1024 and rounds down: 5000 is
  // 4.88, shown as 4, and 10000 is 9.77, shown as 9.
  ui->setPercent(5000, 10000);
  EXPECT_EQ(ui->percent, 50);
  EXPECT_EQ(ui->firstLine(), "正在更新——4kb/9kb");
  frames(1);
  EXPECT_NEAR(ui->barValue(), 2.5, 1e-9);  // 5 % of the way
  double last = ui->barValue();
  // The bar may only rise and may not pass its target. Once less than 2 is left, 5 percent of the
  // way is under 0.1 and the minimum step takes over, so the bar comes to rest within 0.2 of 50.
  for (int i = 0; i < 2000; ++i) {
    frames(1);
    EXPECT_LE(ui->barValue(), 50);
    EXPECT_GE(ui->barValue(), std::min(50.0, last));
    last = ui->barValue();
  }
  EXPECT_GT(ui->barValue(), 49.8);  // at least 0.1 a frame while below
  ui->setPercent(3000, 2000);  // more than the total: full
  EXPECT_EQ(ui->percent, 100);
  // The frame limit turns a bar that never fills into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 3000 && ui->barValue() < 100; ++i) frames(1);
  ASSERT_EQ(ui->barValue(), 100);
  frames(1);
  EXPECT_EQ(ui->firstLine(), "正在获取更新");
  // 1 percent lies below the full bar, which is taken as a new download: the bar drops to 0
  // instead of easing backwards. The next report aims at 20, and one frame covers about 1 of it.
  ui->setPercent(100, 10000);  // the next packet's first report
  frames(1);
  EXPECT_EQ(ui->barValue(), 0);
  ui->setPercent(2000, 10000);
  frames(1);
  EXPECT_GT(ui->barValue(), 0);
  EXPECT_LT(ui->barValue(), 20);
  // Off the scene and back: the state stays.
  const double kept = ui->barValue();
  // Out of the scene the bar gets no frames, so it stands still although its target of 20 is not
  // reached. The local ui keeps the screen for the return.
  ui->removeFromParent(false);
  frames(5);
  EXPECT_EQ(ui->barValue(), kept);
  director.getRunningScene()->addChild(ui, 3);
  EXPECT_EQ(ui->percent, 20);
}

}  // namespace
