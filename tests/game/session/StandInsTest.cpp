// The stand-ins of the neighbouring services that the message layer installs until
// their subsystems exist: they keep state the way the real ones will.
#include <gtest/gtest.h>

#include "core/Command.h"
#include "game/session/ports/DeviceLog.h"
#include "game/session/ports/LoadingCommands.h"
#include "game/session/ports/PlacardBoard.h"
#include "manager/MessageBoxes.h"
#include "manager/WindowCloser.h"
#include "platform/device/SystemServices.h"
#include "support/TestRoot.h"

namespace {

TEST(StackedMessageBoxes, TheNewestShowsAndEachAnswerCallsOnlyItsOwnFunction) {
  manager::StackedMessageBoxes boxes;
  std::vector<std::string> calls;
  for (const char* name : {"a", "b", "c"}) {
    // The name is captured by value because the loop variable changes with each box, while the
    // list is shared by reference.
    boxes.showMsgBox(
        name, [&calls, name] { calls.push_back(std::string(name) + " ok"); },
        [&calls, name] { calls.push_back(std::string(name) + " no"); });
  }
  EXPECT_EQ(boxes.current(), "c");
  EXPECT_TRUE(boxes.answer(true));
  EXPECT_EQ(boxes.current(), "b");
  EXPECT_TRUE(boxes.answer(false));
  EXPECT_EQ(boxes.current(), "a");
  // A box without functions closes quietly; the stack was already popped when it runs.
  boxes.showMsgBox("d");
  // The first answer closes "d" and adds no call, the second closes "a", and the third finds the
  // stack empty and returns false.
  EXPECT_TRUE(boxes.answer(true));
  EXPECT_TRUE(boxes.answer(true));
  EXPECT_FALSE(boxes.answer(true));
  EXPECT_EQ(calls, (std::vector<std::string>{"c ok", "b no", "a ok"}));
  // The history keeps answered boxes as well: "a", "b", "c" and "d".
  EXPECT_EQ(boxes.history().size(), 4u);
}

TEST(OpenWindowList, ClosesOnlyWhatIsOpen) {
  manager::OpenWindowList windows;
  EXPECT_FALSE(windows.removeWindowByName("SaoDangUI"));
  windows.open("SaoDangUI");
  // The result tells whether a window was closed, so the same call returns false the second time.
  EXPECT_TRUE(windows.removeWindowByName("SaoDangUI"));
  EXPECT_FALSE(windows.removeWindowByName("SaoDangUI"));
}

TEST(MemoryPlacardBoard, OrderedPlacardsGoSecondWhileALineShows) {
  game::MemoryPlacardBoard board;
  auto placard = [](std::uint8_t order, std::string text) {
    trans::PRSystemPlacard p;
    p.placard_order = order;
    p.text = std::move(text);
    return p;
  };
  board.receiveData(placard(0, "first"));  // nothing showing: shows at once
  board.receiveData(placard(0, "second"));
  board.receiveData(placard(1, "urgent"));
  const std::string font = game::MemoryPlacardBoard::kMarqueeFont;
  EXPECT_EQ(board.showing, font + "first");
  // The line that shows is not in the queue, which holds "urgent" and then "second": order 1 went
  // ahead of the waiting line but did not interrupt "first".
  ASSERT_EQ(board.queue.size(), 2u);
  EXPECT_EQ(board.queue[0], font + "urgent");
  board.lineDone();
  EXPECT_EQ(board.showing, font + "urgent");
  board.lineDone();
  // After "urgent" it takes two more calls: one brings up "second", the other ends it and leaves
  // nothing showing.
  board.lineDone();
  EXPECT_FALSE(board.showing);
}

TEST(MemoryDeviceLog, ReportsAStepOnlyAboveEveryStepBefore) {
  game::MemoryDeviceLog log;
  for (int s : {17, 18, 17, 18, 20}) log.commit_device_log(s);
  // The second 17 and 18 are left out because 18 had already been reached.
  EXPECT_EQ(log.reported, (std::vector<int>{17, 18, 20}));
}

TEST(LoadingCommands, TheBarAndTheOverlayFollowTheCommands) {
  testing_support::TestRoot t;
  auto& loading = t.root.emplace<game::LoadingCommands>();
  core::command().run("loading fake percent");
  core::command().run("loading fake percent");
  EXPECT_DOUBLE_EQ(loading.percent, 18);
  core::command().run("loading fake percent", {95});
  core::command().run("loading fake percent");
  // The bar stops at 100 however far the steps would carry it.
  EXPECT_DOUBLE_EQ(loading.percent, 100);
  core::command().run("loading disconnect show");
  EXPECT_TRUE(loading.disconnectShowing);
  core::command().run("loading disconnect hide");
  EXPECT_FALSE(loading.disconnectShowing);
}

TEST(StateHas, TestsBitsOfAFlagSet) {
  // 9 is 8 + 1, so bits 1 and 8 are found and bit 2 is not.
  EXPECT_TRUE(device::state_has(9, 1));
  EXPECT_TRUE(device::state_has(9, 8));
  EXPECT_FALSE(device::state_has(9, 2));
  // An empty mask counts as not present, so a test that merely compared the masked value with the
  // mask would give the wrong answer here.
  EXPECT_FALSE(device::state_has(9, 0));
}

}  // namespace
