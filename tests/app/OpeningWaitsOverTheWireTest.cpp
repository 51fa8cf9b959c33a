// The new account's opening against the stand-ins when the campaign's answers do not come:
// the copy asked for at login and the first fight's refresh, refused or lost. No wait
// outlives the waiting overlay's time-out, no "error" line is written, the player is left
// where the road goes on (the city, or the campaign map with the red tip), and the next
// request of that kind is answered.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RedTips.h"
#include "RefusalSweep.h"
#include "core/Command.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"

namespace {

using testing_support::RefusalSweep;

struct OpeningWaits : RefusalSweep {
  OpeningWaits() : RefusalSweep("opening_waits") {}

  // A new account's login, its notice taken away as a player does.
  void login() {
    app::GameOptions o = options("new", "w" + std::to_string(++logins));
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client.reset();
    client = std::make_unique<app::Game>(o);
    client->start();
    ASSERT_TRUE(tapWhenShown("noticeButton", 60));
  }
  // Game seconds framed until the condition holds (the limit when it never does), the red
  // tips floated meanwhile kept.
  double secondsUntil(double limit, const std::function<bool()>& done) {
    double t = 0;
    while (t < limit && !done()) {
      frame();
      t += kFrame;
      collectTips(engine::director().getRunningScene());
    }
    return t;
  }
  void collectTips(const engine::NodePtr& node) { testing_support::collectRedTips(node, tips); }
  game::CopyData& copies() { return client->services().get<game::CopyData>(); }

  int logins = 0;
  std::set<std::string> tips;
};

TEST_F(OpeningWaits, ACopyRefusedOrLostAtLoginLeavesTheNewPlayerInTheCity) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "lost");
    errors.clear();
    if (refused) {
      ASSERT_TRUE(game.faults().refuseNext("PQCopyOpen", "kErrCopyNotExist"));
    } else {
      game.faults().dropNext("PQCopyOpen");
    }
    login();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(game.faults().pending("PQCopyOpen"));
    const double waited = secondsUntil(game::LoadingOverlays::kOverTime + 10,
                                       [&] { return shown("main") && waits().empty(); });
    ASSERT_TRUE(shown("main") && waits().empty()) << where();
    // A refusal is answered at once; a loss only by the overlay's time-out.
    if (refused) {
      EXPECT_LT(waited, game::LoadingOverlays::kOverTime - 2.0);
    } else {
      EXPECT_GT(waited, game::LoadingOverlays::kOverTime - 5.0);
    }
    EXPECT_EQ(copies().copy ? copies().copy->copy_id : 0u, 0u);
    EXPECT_TRUE(quiet());
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_FALSE(wayBack().empty()) << where();

    const std::size_t asked = answeredCount("PQCopyOpen");
    core::command().run("NCopyUI show default", {});
    if (refused) {
      // A refused copy is not asked for again in that login; the next login asks anew.
      within(3, [] { return false; });
      EXPECT_EQ(answeredCount("PQCopyOpen"), asked);
      login();
      ASSERT_FALSE(HasFatalFailure());
    }
    // The next request of the kind is answered, and the copy comes.
    EXPECT_TRUE(within(30, [&] { return copies().copy && copies().copy->copy_id == 1011; }))
        << where();
    EXPECT_GT(answeredCount("PQCopyOpen"), asked);
    EXPECT_EQ(errors, std::vector<std::string>{});
  }
}

TEST_F(OpeningWaits, ALostFirstFightRefreshPutsTheNewPlayerOnTheMapWithTheTip) {
  game.faults().dropNext("PQCopyRefurbish");
  login();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(within(60, [&] { return !game.faults().pending("PQCopyRefurbish"); })) << where();
  const double waited = secondsUntil(game::LoadingOverlays::kOverTime + 10,
                                     [&] { return shown("copyUI") && waits().empty(); });
  ASSERT_TRUE(shown("copyUI") && waits().empty()) << where();
  EXPECT_GT(waited, game::LoadingOverlays::kOverTime - 2.0)
      << "the wait ended before the overlay's time-out";
  secondsUntil(2, [&] { return tips.count(game::CopyMgr::kFightFailed) != 0; });
  EXPECT_TRUE(tips.count(game::CopyMgr::kFightFailed)) << ::testing::PrintToString(tips);
  EXPECT_FALSE(client->services().get<game::CopyMgr>().waitsForRefurbish());
  EXPECT_TRUE(quiet());
  EXPECT_EQ(errors, std::vector<std::string>{});

  // The next refresh is answered: into the copy from the map.
  const std::size_t before = answeredCount("PQCopyRefurbish");
  core::command().run("cmd enter copy", {});
  EXPECT_TRUE(within(20, [&] { return answeredCount("PQCopyRefurbish") > before; }))
      << where() << "\n"
      << tail();
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
