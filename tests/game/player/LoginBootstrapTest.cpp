// The login bootstrap, the user replies and the per-login reset on the real store.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/UserData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/rec_user.h"
#include "game/session/ports/PlayerStore.h"
#include "ui/ports/ItemData.h"

namespace {

using player_test::PlayerFixture;
namespace c = trans::consts;

// Delivers logins and user replies over the fixture's link and checks what they leave in the
// player store, the summary cache, the event order and the outgoing requests. The handlers added
// by watch write event names into seen in order of arrival. A login is two messages, the system
// login and then the compressed record, so a test can let the first succeed and the second fail.
// Commands and reports are replaced by recorders where a test needs to see which follow-up step
// ran.
struct LoginBootstrapTest : PlayerFixture {
  std::vector<std::string> seen;
  // Records from the moment of the call. Called before a login it catches the login's own events;
  // called after it, as in the summary test, it leaves them out.
  void watch(std::initializer_list<std::string_view> names) {
    for (auto name : names) {
      auto h = core::EventMgr::handler(
          [this](const core::Value&, const core::EventName& n) { seen.push_back(n.text()); });
      handlers.push_back(h);
      core::eventMgr().addListener(name, h);
    }
  }
  std::vector<core::EventMgr::Handler> handlers;
};

TEST_F(LoginBootstrapTest, ALoginFillsTheStoreAndAnnouncesItInOrder) {
  // Before a login there is no summary at all, so even level 1 does not count as reached.
  EXPECT_FALSE(game::playerStore().hasUserSimple());
  EXPECT_FALSE(ui::checkLevel(1));
  watch({core::EventType::UserDataLoaded, core::EventType::InfEnterServer, core::EventType::InfCreateRole});
  auto user = account();
  // A guild id other than 0 is what adds the second broadcast join checked below.
  user.simple.guild_id = 77;
  loginWith(user);

  EXPECT_EQ(data->id, kRole);
  EXPECT_EQ(data->user.coin.money, 1000u);
  EXPECT_EQ(game::playerStore().teamLevel(), 10u);
  EXPECT_TRUE(ui::checkLevel(10));
  // The cap comes from the tables; when its row is missing it stays at 80, as NoCapTest shows.
  EXPECT_EQ(core::config().MAX_LEVEL, 90);
  // The comparison is exact: UserDataLoaded comes first, and the other two arrive twice, in the
  // same order both times.
  EXPECT_EQ(seen, (std::vector<std::string>{"UserDataLoaded", "InfEnterServer", "InfCreateRole",
                                            "InfEnterServer", "InfCreateRole"}));
  // The guild's broadcasts are joined; copy_id 0 asked to open the next copy.
  auto joins = link->all<trans::PQBroadCastSet>();
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[1].broad_cast, c::kCastGuild);
  EXPECT_EQ(joins[1].broad_id, 77u);
  // The own summary went into the cache.
  EXPECT_EQ(game::userData().loadSimple(kRole)->name, "新玩家");
}

TEST_F(LoginBootstrapTest, AnUnreadableRecordKeepsNothingAndRunsNoLaterStep) {
  watch({core::EventType::UserDataLoaded});
  // The system login succeeds first, so the session exists and the record alone is what fails.
  trans::PRSystemLogin r;
  r.role_id = kRole;
  r.session = 7;
  link->deliver(r);
  trans::PRUserData bad;
  bad.role_id = kRole;
  // The bytes unpack correctly, so the failure comes from reading the record and not from
  // decompressing it.
  bad.data = trans::zlib::compress("not a record");
  link->deliver(bad);

  EXPECT_FALSE(data->loaded());
  // The id stays 0 although both messages carry the role, so a failed record leaves no half-filled
  // player.
  EXPECT_EQ(data->id, 0u);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(link->count("PQBroadCastSet"), 1u);  // the session's own join only
  EXPECT_EQ(boxes->current(), game::RecUser::kUnreadableBox);
  EXPECT_FALSE(t.printedOn("error").empty());
  // Its confirm takes the login's whole logout road, not the bare disconnect.
  std::vector<std::string> ran;
  for (const char* name : {"loading logout", "system logout"}) {
    // Replaces both logout commands with recorders. name is captured by value because the loop
    // variable changes, while ran must stay shared between them.
    core::command().rebind(name, [&ran, name](const core::Command::Args&) {
      ran.emplace_back(name);
      return core::Value();
    });
  }
  EXPECT_TRUE(boxes->answer(true));
  // The exact list also shows that "system logout" was not run on its own.
  EXPECT_EQ(ran, std::vector<std::string>{"loading logout"});
}

// Uses a table set of its own, because the fixture's usual tables hold the cap row.
struct NoCapTest : PlayerFixture {
  NoCapTest() : PlayerFixture(GC_FIXTURES "/xls-player-nocap") {}
};

TEST_F(NoCapTest, AMissingLevelCapRowKeepsTheCapAndSaysSo) {
  loginWith(account());
  EXPECT_TRUE(data->loaded());
  EXPECT_EQ(core::config().MAX_LEVEL, 80);
  bool said = false;
  for (const auto& line : t.printedOn("error")) said = said || line.find("team_level_max") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST_F(LoginBootstrapTest, UserSimpleReplacesTheOwnSummaryOnlyAndFillsTheCache) {
  loginWith(account());
  watch({core::EventType::UserSimpleUpdate});
  trans::PRUserSimple other;
  // A reply about another role goes into the cache and leaves the own summary and its event alone.
  // The name is kept as sent, with its markup.
  other.target_id = 99;
  other.data.name = "<b>别人</b>";
  link->deliver(other);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(data->user.simple.name, "新玩家");
  EXPECT_EQ(game::userData().loadSimple(99)->name, "<b>别人</b>");

  trans::PRUserSimple own;
  own.target_id = kRole;
  own.data.name = "改名";
  own.data.team_level = 11;
  link->deliver(own);
  EXPECT_EQ(seen.size(), 1u);
  // The level check reads the summary just replaced, so the new level counts at once.
  EXPECT_EQ(data->teamLevel(), 11u);
}

TEST_F(LoginBootstrapTest, LogoutEmptiesTheRecordButKeepsIdAndClock) {
  loginWith(account());
  // Taken before the logout, because the clock offset belongs to the server connection and has to
  // outlive the account's data.
  const auto offset = data->time().timeoffset;
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(data->loaded());
  // A missing summary gives nullopt, which a caller can tell apart from level 0.
  EXPECT_EQ(data->getSimpleDataByKey("team_level"), std::nullopt);
  EXPECT_FALSE(data->checkLevel(1));
  EXPECT_EQ(data->user.coin.money, 0u);
  EXPECT_EQ(data->id, kRole);
  EXPECT_EQ(data->time().timeoffset, offset);
  EXPECT_FALSE(game::userData().loadSimple(kRole).has_value());  // the cache went too
}

// The four reports share one list, so their order can be compared; of the arguments, just the name
// and the level are kept.
struct Reports final : game::ports::ReportsPort {
  std::vector<std::string> sent;
  void user_register(const std::string& name, int, std::int64_t) override { sent.push_back("register " + name); }
  void ad_reg(const std::string&, int, std::int64_t) override { sent.push_back("ad"); }
  void role_create(const std::string&, int, std::int64_t) override { sent.push_back("create"); }
  void role_login(std::uint32_t level) override { sent.push_back("login " + std::to_string(level)); }
};

TEST_F(LoginBootstrapTest, NewAccountsAreReportedOnceAndOnlyAnIdleCopyOpensTheNext) {
  auto& reports = *t.root.provide<game::ports::ReportsPort>(std::make_unique<Reports>());
  int opens = 0;
  // Counts the openings instead of running the real command; the counter runs on over both logins.
  core::command().bind("copy open", [&](const core::Command::Args&) {
    ++opens;
    return core::Value();
  });
  loginWith(account());
  EXPECT_EQ(reports.sent, (std::vector<std::string>{"register 新玩家", "ad", "create", "login 10"}));
  EXPECT_EQ(opens, 1);

  core::eventMgr().dispatch(core::EventType::UserLogout);
  reports.sent.clear();
  auto returning = account();
  // The stored user_step marks the account as one that has been here before, so the register, ad
  // and create reports are left out.
  returning.var_map["user_step"] = {2, 0};
  // With a copy in progress nothing is opened, and the count stays at the first login's 1.
  returning.copy.copy_id = 5;
  loginWith(returning);
  EXPECT_EQ(reports.sent, std::vector<std::string>{"login 10"});
  EXPECT_EQ(opens, 1);
}

}  // namespace
