// Player reports: the level-20 gate, one request per report, the server's answers, and
// the chat-ban time the player record brings.
#include <gtest/gtest.h>

#include "../player/PlayerFixture.h"
#include "game/friend/ports/FriendPorts.h"
#include "game/report/ReportPostData.h"

namespace {

using game::ReportPostData;

// login() registers chat and report before it logs in, so both features are present when the user
// record arrives. The level is set on the record beforehand for the same reason.
struct ReportTest : player_test::PlayerFixture {
  void login(std::uint32_t level) {
    game::registerFeature(t.root, "chat");
    game::registerFeature(t.root, "report");
    trans::SUserData u = account();
    u.simple.team_level = level;
    loginWith(u);
  }
};

TEST_F(ReportTest, BelowLevelTwentyNothingIsSent) {
  login(19);
  // Sent through the friend chat's port and not the report object, which shows that the gate also
  // holds on that path. Level 19 is refused and 20, used below, passes.
  game::ports::friendChatPort().sendReportMessage(66);
  EXPECT_EQ(link->count("PQReportPostMake"), 0u);
  EXPECT_EQ(tips->errors, std::vector<std::string>{ReportPostData::kLevelGate});
}

TEST_F(ReportTest, EveryReportSendsAndEveryAnswerShows) {
  login(20);
  auto& reports = game::reportPostData();
  reports.sendReportMessage(66);
  // The same target again, with no answer in between: nothing merges the two, so two requests go
  // out.
  reports.sendReportMessage(66);
  const auto sent = link->all<trans::PQReportPostMake>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].target_id, 66u);
  trans::PRReportPostMake made;
  made.target_id = 66;
  link->deliver(made);
  link->deliver(trans::PRReportPostBan{});
  EXPECT_EQ(tips->errors, (std::vector<std::string>{ReportPostData::kReceived, ReportPostData::kBanned}));
}

TEST_F(ReportTest, TheRecordsBanTimeIsKept) {
  login(20);
  trans::PRUserOther r;
  r.other.chat_ban_endtime = 1'700'000'500;
  link->deliver(r);
  EXPECT_EQ(game::reportPostData().getTime(), 1'700'000'500u);
  // An empty time clears the ban, and getTime() then answers 0 instead of an optional.
  game::reportPostData().setTime(std::nullopt);
  EXPECT_EQ(game::reportPostData().getTime(), 0u);
}

}  // namespace
