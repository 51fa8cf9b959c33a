// The sweep window over the composed client and the game stand-in, after the whole road into
// the main city: each of the three sweeps (a campaign boss's, a trial's, the tomb's) refused
// for lack of diamonds closes the window at once, well inside its 10 s wait, with nothing
// left on the ledger and no "error" line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/copy/view/SaoDangUI.h"
#include "game/session/WaitedRequests.h"
#include "manager/PopMgr.h"

namespace {

struct SweepWindowOverTheWireTest : testing_support::DemoWorld {
  SweepWindowOverTheWireTest() : DemoWorld("sweep_window_e2e") {}
  manager::PopMgr& pop() { return client->services().get<manager::PopMgr>(); }
  game::WaitedRequests& ledger() { return client->services().get<game::WaitedRequests>(); }
  std::shared_ptr<game::SaoDangUI> window() {
    return std::dynamic_pointer_cast<game::SaoDangUI>(pop().getWindow(game::SaoDangUI::kName));
  }
};

TEST_F(SweepWindowOverTheWireTest, ACoinRefusalOfAnySweepClosesTheWindowAtOnce) {
  struct Row {
    const char* sweep;
    const char* request;
    std::function<void(SweepWindowOverTheWireTest&)> send;  // as the sweep's own window sends it
  };
  const Row rows[] = {
      {"copy", "PQCopyBossMopup",
       [](SweepWindowOverTheWireTest& f) {
         f.run("copy saodang", {1, 101001, 3});
         core::command().run("SaoDangUI show", {core::Value("copy")});
       }},
      {"trial", "PQTrialMopUp",
       [](SweepWindowOverTheWireTest& f) {
         f.run("trial mopup", {1, 1});
         core::command().run("SaoDangUI show", {core::Value("trial")});
       }},
      {"tomb", "PQTombMopUp",
       [](SweepWindowOverTheWireTest& f) {
         f.run("tomb mop_up", {});
         core::command().run("SaoDangUI show", {core::Value("tomb")});
       }},
  };
  ASSERT_TRUE(intoTheCity());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sweep);
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(game.faults().refuseNext(row.request, "kErrCoinLack"));
    row.send(*this);
    auto w = window();
    ASSERT_TRUE(w && w->waiting()) << "the window does not wait for its sweep";
    ASSERT_TRUE(until([&] { return !game.faults().pending(row.request); }))
        << row.request << " never went";
    // Its own wait is 10 s: closed within 2 s of game time is the refusal's doing.
    EXPECT_TRUE(withinFrames(2 * 60, [&] { return !pop().isOpen(game::SaoDangUI::kName); }))
        << "the window stays after the refusal";
    EXPECT_EQ(ledger().count("sweep"), 0u);
    ASSERT_TRUE(quiet());
    if (pop().isOpen(game::SaoDangUI::kName))
      pop().removeWindowByName(game::SaoDangUI::kName, true);
    withinFrames(30, [] { return false; });
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
