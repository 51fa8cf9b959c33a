// The campaign's, fights', trials', tomb's, arena's, story's, quests', boards' and tree's
// plain requests, each sent as the player sends it through the composed client, end as
// their accounts say (PlainAccountsSweep).
#include <gtest/gtest.h>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "utils/Json.h"

namespace {

using testing_support::PlainAccountsSweep;

// The established account with the tomb's first stage beaten and its box still closed.
std::filesystem::path firstTombStageBeaten(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  account["tomb_info"]["win_count"] = core::Value(std::int64_t{1});
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

struct PlainAccountsFightsTest : PlainAccountsSweep {
  PlainAccountsFightsTest() : PlainAccountsSweep("plain_accounts_fights", firstTombStageBeaten) {}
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
      // The second stage's player: its panel, then a swap of it (twenty diamonds each).
      {"PQUserTombPanel", [](PlainAccountsSweep&) { cmd("tomb panel", {1000002}); }},
      {"PQTombPlayerReset", [](PlainAccountsSweep&) { cmd("tomb player_reset", {1}); }},
      // The beaten stage's box, then the day's one restart (which closes the boxes again).
      {"PQTombRewardGet", [](PlainAccountsSweep&) { cmd("tomb reward", {1}); }},
      {"PQTombReset", [](PlainAccountsSweep&) { cmd("tomb reset"); }},
      // Goes in silently: swept for its refusal.
      {"PQTrialUpdate", [](PlainAccountsSweep&) { cmd("trial update"); }},
      {"PQTrialRewardList", [](PlainAccountsSweep&) { cmd("trial reward_list", {1}); }},
      {"PQTrialRewardGet", [](PlainAccountsSweep&) { cmd("trial reward_get", {1, 1}); }},
      {"PQTrialRewardEnd", [](PlainAccountsSweep&) { cmd("trial reward_end", {1}); }},
      // The first campaign boss's sweep count reset, then an area box.
      {"PQCopyMopupReset", [](PlainAccountsSweep&) { cmd("copy resetBoss", {1, 101001}); }},
      {"PQCopyAreaPresentTake", [](PlainAccountsSweep&) { cmd("copy takePresent", {1, 1, 1}); }},
      {"PQGutInfo", [](PlainAccountsSweep&) { cmd("gut info"); }},
      {"PQGutCommitEvent", [](PlainAccountsSweep&) { cmd("gut commit", {1}); }},
      // A box claimed twice is answered all the same, with its failed result.
      {"PQTaskDayValReward", [](PlainAccountsSweep&) { cmd("task dayval reward", {1}); }},
      {"PQTreeInfo", [](PlainAccountsSweep&) { cmd("tree info"); }},
      {"PQTreeSimple", [](PlainAccountsSweep&) { cmd("tree simple"); }},
      // A ladder player's tree; the own tree blessed, a looting bought, the friend asked to
      // protect and protected: each is answered, with its failed result once spent.
      {"PQTreePanel", [](PlainAccountsSweep&) { cmd("tree panel", {1000001}); }},
      {"PQTreeBless", [](PlainAccountsSweep&) { cmd("tree bless", {1, 0}); }},
      {"PQTreeAddHarryTime", [](PlainAccountsSweep&) { cmd("tree andharrytime", {1}); }},
      {"PQTreeInviteProtect", [](PlainAccountsSweep&) { cmd("tree inviteprotect", {1000001}); }},
      {"PQTreeProtect", [](PlainAccountsSweep&) { cmd("tree protect", {1000001}); }},
      // Go in silently: swept for their refusals.
      {"PQTreeEventOperate", [](PlainAccountsSweep&) { cmd("tree eventoperate", {1}); }},
      {"PQTreeCancelProtect", [](PlainAccountsSweep&) { cmd("tree cancelprotect", {0, 1000001}); }},
      {"PQTreeDelLog", [](PlainAccountsSweep&) { cmd("tree treedellog", {1, 1000001}); }},
  });
}

}  // namespace
