// The campaign's, fights', trials', tomb's, arena's, story's, quests', boards' and tree's
// plain requests, each sent as the player sends it through the composed client, end as
// their accounts say (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"

namespace {

using testing_support::PlainAccountsSweep;

struct PlainAccountsFightsTest : PlainAccountsSweep {
  PlainAccountsFightsTest() : PlainAccountsSweep("plain_accounts_fights") {}
};

void cmd(const char* command, core::Command::Args args = {}) { core::command().run(command, args); }

TEST_F(PlainAccountsFightsTest, EachEndsAsItsAccountSays) {
  sweep({
      {"PQSingleArenaInfo", [](PlainAccountsSweep&) { cmd("arenainfo"); }},
      {"PQSingleArenaRefresh", [](PlainAccountsSweep&) { cmd("arenarefresh"); }},
      {"PQSingleArenaClearCD", [](PlainAccountsSweep&) { cmd("arenaclear"); }},
      {"PQSingleArenaAddTimes", [](PlainAccountsSweep&) { cmd("arenaaddtimes"); }},
      {"PQSingleArenaRank", [](PlainAccountsSweep&) { cmd("arenarank", {1, 50}); }},
      {"PQSingleArenaMyRank", [](PlainAccountsSweep&) { cmd("arenamyrank"); }},
      {"PQTombInfo", [](PlainAccountsSweep&) { cmd("tomb info"); }},
      {"PQTombTargetList", [](PlainAccountsSweep&) { cmd("tomb target_list"); }},
      // Goes in silently: swept for its refusal.
      {"PQTrialUpdate", [](PlainAccountsSweep&) { cmd("trial update"); }},
      {"PQGutInfo", [](PlainAccountsSweep&) { cmd("gut info"); }},
      {"PQGutCommitEvent", [](PlainAccountsSweep&) { cmd("gut commit", {1}); }},
      // A box claimed twice is answered all the same, with its failed result.
      {"PQTaskDayValReward", [](PlainAccountsSweep&) { cmd("task dayval reward", {1}); }},
      {"PQTreeInfo", [](PlainAccountsSweep&) { cmd("tree info"); }},
      {"PQTreeSimple", [](PlainAccountsSweep&) { cmd("tree simple"); }},
  });
}

}  // namespace
