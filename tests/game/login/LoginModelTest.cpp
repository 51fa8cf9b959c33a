// The login's pure rules: server list rows, the saved choice, the notice markup, the
// registration checks and the server pages.
#include <gtest/gtest.h>

#include "game/login/LoadingData.h"
#include "game/login/NoticeData.h"
#include "game/login/view/LoadingUI.h"
#include "support/TestRoot.h"

namespace {

using game::LoadingData;
using game::ServerEntry;

// The port is 17000 plus the base when that is given and not 0, otherwise plus the id: server 12
// with base 5 gets 17005, server 1 with base 0 gets 17001, and server 9 without a base gets 17009.
// Id 70000 with base 0 would give 87000, more than a port can hold, so the row goes.
TEST(LoginModelTest, ServerRowsTakeTheirPortFromTheBaseOrTheIdAndBadRowsAreDropped) {
  testing_support::TestRoot t;
  auto list = LoadingData::parseServerList(
      R"({"data": [[1, "一区", "h1", 0, 2], [12, "十二区", "h12", 5], ["7", "七区", "h7", "3", "x"],)"
      R"( [9, "九区", "h9"], [70000, "坏区", "hx", 0, 1], "not a row", [3, 4, "h3", 1, 1],)"
      R"( [9223372036854775807, "大区", "hb", 0, 1], [5, "负区", "hn", -9223372036854775807, 1]]})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 4u);
  EXPECT_EQ((*list)[0], (ServerEntry{1, "一区", "h1", 17001, 2}));
  EXPECT_EQ((*list)[1], (ServerEntry{12, "十二区", "h12", 17005, 1}));  // no state: normal
  EXPECT_EQ((*list)[2], (ServerEntry{7, "七区", "h7", 17003, 1}));      // texts as numbers
  EXPECT_EQ((*list)[3], (ServerEntry{9, "九区", "h9", 17009, 1}));      // no base: the id
  // The port past 65535, the text row, the nameless row, and the two ports past the 64-bit range.
  EXPECT_EQ(t.printedOn("error").size(), 5u);
  // A text without a usable data array gives no list at all, which a caller can tell from a list
  // that lost some rows.
  for (const char* bad : {"", "[]", "{\"list\": []}", "{\"data\": 3}", "not json"}) {
    EXPECT_FALSE(LoadingData::parseServerList(bad)) << bad;
  }
}

TEST(LoginModelTest, TheSavedChoicePicksItsServerElseTheNewestAndKeepsNoPassword) {
  testing_support::TestRoot t;
  LoadingData data;
  data.serverList = *LoadingData::parseServerList(R"({"data": [[1, "a", "h", 1, 1], [2, "b", "h", 2, 1]]})");
  data.chooseServer(R"({"serverId": 1, "account": {"name": "rin", "pwd": "old"}})");
  EXPECT_EQ(data.lastServer->id, 1);
  EXPECT_EQ(data.account.name, "rin");
  EXPECT_TRUE(data.account.pwd.empty());

  // Server 99 is not in the list, so the choice falls back to another server, yet the account name
  // is still taken over.
  LoadingData gone;
  gone.serverList = data.serverList;
  gone.chooseServer(R"({"serverId": 99, "account": {"name": "kai"}})");
  EXPECT_EQ(gone.lastServer->id, 2);  // the newest
  EXPECT_EQ(gone.account.name, "kai");

  LoadingData broken;
  broken.serverList = data.serverList;
  broken.chooseServer("{not json");
  EXPECT_EQ(broken.lastServer->id, 2);
  // One line for all three choices together: a saved server that no longer exists is not reported
  // as an error.
  EXPECT_EQ(t.printedOn("error").size(), 1u);

  // The password lives in memory only. It is neither read from the saved text, as shown above with
  // "old", nor written back to it.
  data.account.pwd = "secret";
  EXPECT_EQ(data.savedChoice().find("secret"), std::string::npos);
  EXPECT_NE(data.savedChoice().find("\"serverId\":1"), std::string::npos);
}

TEST(LoginModelTest, TheNoticeBecomesMarkupInTheRightOrder) {
  // Square brackets in the notice turn full-width before the braces turn into tags; the other way
  // round the new font tag would be changed too. Both line endings give one [br], and each row
  // opens with DLGG_1 again, so the red font of the first row ends there. Here the middle row is
  // indented by eight blanks and the last is not.
  EXPECT_EQ(game::NoticeData::toMarkup("[新]活动{font=DLGG_2}红\r\n二\n三"),
            "[font=DLGG_1]【新】活动[font=DLGG_2]红[br][font=DLGG_1]        二[br][font=DLGG_1]三");
  EXPECT_EQ(game::NoticeData::toMarkup(""), "[font=DLGG_1]");
}

TEST(LoginModelTest, RegistrationReportsTheFirstFailingCheck) {
  struct Case {
    std::string account, p1, p2;
    std::optional<std::string> why;
  };
  // The rows follow the order of the checks, as several can fail at once. They also mark the
  // limits: an account of 3 or 51 characters fails and one of 4 passes, a password of 5 or 17
  // fails and one of 6 passes.
  const std::vector<Case> cases = {
      {"", "a", "b", "账号不能为空"},
      {"abcd", "x", "", "两次输入的密码不同"},  // before the empty password
      {"abcd", "", "", "密码不能为空"},
      {"abc", "123456", "123456", "账号长度不对"},
      {std::string(51, 'a'), "123456", "123456", "账号长度不对"},
      {"abcd", "12345", "12345", "密码长度不对"},
      {"abcd", std::string(17, '1'), std::string(17, '1'), "密码长度不对"},
      {"abcd", "123456", "123456", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(game::RegisterUI::check(c.account, c.p1, c.p2), c.why) << c.account;
}

TEST(LoginModelTest, ServerStatesAndPageTabs) {
  EXPECT_EQ(game::serverLook(3).tag, "火爆");
  EXPECT_EQ(game::serverLook(3).tagColor, (engine::Color3B{255, 0, 0}));
  EXPECT_EQ(game::serverLook(2).tag, "新服");
  EXPECT_EQ(game::serverLook(4).tag, "维护");
  EXPECT_TRUE(game::serverLook(1).tag.empty());
  // Pages count from 1 and hold ten servers: page 3 starts at (3 - 1) * 10 + 1 = 21 and ends at
  // 30.
  EXPECT_EQ(game::ServerUI::tabText(3), "21-30服");
  EXPECT_EQ(game::ServerUI::tabText(1), "1-10服");
}

}  // namespace
