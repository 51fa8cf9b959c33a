/*
 * Drives the bridge between the game and the platform's login kit through fakes: message boxes,
 * the system's exit, and the lists of setups and role data handed to the kit. Codes and window
 * names go in by direct calls, while the role data leaves in answer to events. Those events need a
 * logged-in player, so playerLoggedIn has to run before the first one is dispatched.
 */
#include "game/login/Inf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "manager/LocalDataMgr.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "game/player/GameData.h"
#include "game/session/ProtocolFixture.h"

namespace {

struct InfTest : testing_support::ProtocolFixture {
  game::Inf& bridge = t.root.get<game::Inf>();

  std::filesystem::path writable = testing_support::scratchDir("inf");
  ~InfTest() override { std::filesystem::remove_all(writable); }

  // Only fills the root and raises no event itself. The stores are added first, because listeners
  // of the record's arrival use them, and the values set here come back in the expected JSON
  // further down.
  void playerLoggedIn() {
    // Other listeners of the record's arrival keep local settings.
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{}, writable);
    t.root.emplace<manager::LocalDataMgr>();
    // The level-up watcher reads the level table at login (none here: no level-up).
    t.root.emplace<server::StaticDataMgr>();
    auto& config = t.root.get<core::Config>();
    config.server = core::Value::object({{"id", 3}, {"name", "三区"}});
    config.login_data = core::Value::object({{"aid", 42}, {"rid", 1234}});
    config.data["host"] = "acct.test:8080";
    config.platform = core::Value::object({{"name", "desktop"}});
    auto& data = t.root.get<game::GameData>();
    trans::SUserSimple simple;
    simple.name = "Hero";
    simple.team_level = 12;
    simple.vip_level = 2;
    data.id = kRole;
    data.setSimple(simple);
    data.user.coin.money = 5000;
  }
};

TEST_F(InfTest, ProgressCodesShowTheirBoxAndOnlyTheInitFailureEndsTheApp) {
  struct Case {
    std::string code, text;
    int exits;
  };
  const std::vector<Case> cases = {
      {"error_init", "初始化错误, 请与客服联系", 1},
      {"error_timeout", "响应超时, 请稍后再试 ", 0},
      {"e42", "处理失败  - e42", 0},
      {"[btn=two]x", "处理失败  - ［btn=two］x", 0},  // the platform's text opens no tag
  };
  for (const auto& c : cases) {
    // The fake system keeps counting over the whole table, so each case compares with the count
    // before it. The exit is checked after the box is answered.
    const int before = system->exits;
    EXPECT_FALSE(bridge.msg_progress(c.code));
    EXPECT_EQ(boxes->current(), "[image=alert.png][font=ZH_10]" + c.text + "[btn=one]confirm.png") << c.code;
    boxes->answer(true);
    EXPECT_EQ(system->exits - before, c.exits) << c.code;
  }
}

TEST_F(InfTest, TheLoginViewClosingReEnablesAShownLoginWindowOnly) {
  bridge.onClose("login");  // no login window: nothing, not even an unbound-command line
  EXPECT_TRUE(t.printedOn("info").empty());
  std::vector<bool> enabled;
  // Bound only after the first close, so that an unwanted command there would have met no handler
  // and left a line in the log. From here on the handler collects the flag of each call.
  t.root.get<core::Command>().bind("loading login enable", [&](const core::Command::Args& a) {
    enabled.push_back(a.at(0).boolOr(false));
    return core::Value();
  });
  // Opening the login view and closing the pay view add nothing to the list; the one entry comes
  // from closing login while it was open.
  bridge.onOpen("login");
  bridge.onClose("pay");
  bridge.onClose("login");
  EXPECT_EQ(enabled, std::vector<bool>{true});
}

TEST_F(InfTest, TheRecordAndTheRoleEventsSendTheRoleDataOnce) {
  playerLoggedIn();
  core::eventMgr().dispatch(core::EventType::UserDataLoaded);
  ASSERT_EQ(sdk->setups.size(), 1u);
  const auto setup = nlohmann::json::parse(sdk->setups[0]);
  // Both sides are parsed, so key order and spacing don't matter, but types do: the account id 42
  // has to arrive as the text "42", while the role id stays the number 1234.
  EXPECT_EQ(setup, nlohmann::json::parse(R"({"event_type":"UserDataLoaded","sid":3,"sname":"三区","aid":"42",
      "rid":1234,"rname":"Hero","level":12,"vip_level":2,"host":"acct.test:8080","platform":"desktop"})"));

  core::eventMgr().dispatch(core::EventType::InfEnterServer);
  core::eventMgr().dispatch(core::EventType::InfCreateRole);
  core::eventMgr().dispatch(core::EventType::InfLevelUp);
  // One entry for each of the three events, in the order of dispatch; they differ in _id, and the
  // balance of 5000 is the money set in the record.
  ASSERT_EQ(sdk->extData.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(sdk->extData[0]),
            nlohmann::json::parse(R"({"partyName":"无帮派","_id":"enterServer","zoneId":3,"zoneName":"三区",
      "roleId":1234,"roleName":"Hero","roleLevel":12,"vip":2,"balance":5000})"));
  EXPECT_EQ(nlohmann::json::parse(sdk->extData[1])["_id"], "createRole");
  EXPECT_EQ(nlohmann::json::parse(sdk->extData[2])["_id"], "levelUp");
}

}  // namespace
