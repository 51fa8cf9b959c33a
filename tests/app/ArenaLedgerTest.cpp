// The arena's requests on the session's ledger, over the composed client and the demo
// stand-ins: a challenge ends by the record the server fought, so an opponent's panel asked
// for right after it, and refused with a key the challenge's account lists as well, is the
// panel's refusal: its waiting overlay goes at once, not at its time-out.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoWorld.h"
#include "core/Command.h"
#include "game/arena/ArenaData.h"
#include "game/login/LoadingOverlays.h"
#include "game/session/WaitedRequests.h"

namespace {

struct ArenaLedgerTest : testing_support::DemoWorld {
  ArenaLedgerTest() : DemoWorld("arena_ledger") {}
  game::WaitedRequests& ledger() { return client->services().get<game::WaitedRequests>(); }
  bool onTheLedger(const std::string& kind) {
    const auto kinds = ledger().kinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  }
  bool overlayHeld(const std::string& key) {
    return client->services().get<game::LoadingOverlays>().keys().count(key) != 0;
  }
};

TEST_F(ArenaLedgerTest, APanelRefusedAfterAnAnsweredChallengeDropsItsOverlayAtOnce) {
  ASSERT_TRUE(intoTheCity());
  auto& arena = game::arenaData();
  core::command().run("arenainfo", {});
  ASSERT_TRUE(until([&] { return arena.ownRow() != nullptr; }));

  // A robot challenged: the server fights it and sends its record, which ends the challenge.
  run("fight arena", {1, 57});
  ASSERT_TRUE(answered("PQFightSingleArenaApply 57: PRCommonFightServerEnd"));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(onTheLedger("PQFightSingleArenaApply")) << "the challenge's record did not end it";

  // A real player's panel, refused with the key both accounts list.
  ASSERT_TRUE(game.faults().refuseNext("PQUserSingleArenaPanel", "kErrSingleArenaNotExist"));
  arena.waitPanel(1000001);
  ASSERT_TRUE(arena.waitingPanel());
  ASSERT_TRUE(overlayHeld(game::ArenaData::kPanelWaitKey));
  // Well inside its time-out (ten seconds of frames).
  EXPECT_TRUE(withinFrames(60, [&] { return !arena.waitingPanel() && !overlayHeld(game::ArenaData::kPanelWaitKey); }))
      << "the panel's overlay stood after its refusal";
  EXPECT_FALSE(onTheLedger("PQUserSingleArenaPanel"));
  EXPECT_EQ(arena.realrole, 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
