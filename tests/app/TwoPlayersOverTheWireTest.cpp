// Two clients logged in to one game stand-in, the established player "老玩家" (5150) and
// the game master "管理员" (5152): a world line reaches the other's strip with its
// sender's name and its markup as typed text; a private line reaches its partner, the
// sender keeping its own copy only. A founder admits the other player's application, who
// then sees the guild; a new job, a kick and an invitation reach the other client.
#include <gtest/gtest.h>

#include "TwoPlayers.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/MainChatUI.h"
#include "game/guild/GuildData.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViews.h"
#include "game/hud/MainUIMgr.h"
#include "manager/PopMgr.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kVeteran = 5150, kMaster = 5152;

struct TwoPlayersOverTheWireTest : testing_support::TwoPlayers {
  TwoPlayersOverTheWireTest() : TwoPlayers("two_players_e2e") {}
  void bothIn() {
    a = player("established");
    b = player("gm");
    ASSERT_TRUE(a && b);
    // Both subscribed to the world channel.
    ASSERT_TRUE(until(*b, [this](app::Game&) { return said("PQBroadCastSet: chat answered") >= 2; }));
    EXPECT_EQ(game.admittedRoles(), (std::vector<std::uint32_t>{kVeteran, kMaster}));
  }
  static void say(std::string text) { game::chatCommon().sendMessage(text); }
  static std::vector<game::ChatEntry> world() { return game::chatData().getWordListBy(core::Value(1)); }
};

TEST_F(TwoPlayersOverTheWireTest, WorldAndPrivateLinesReachTheOtherPlayer) {
  bothIn();
  a->in([](app::Game&) { say("大家好"); });
  ASSERT_TRUE(until(*b, [](app::Game&) { return world().size() == 1; }));
  b->in([](app::Game&) {
    const auto e = world().front();
    EXPECT_EQ(e.role_id, kVeteran);
    EXPECT_EQ(e.name, "老玩家");
    EXPECT_EQ(e.type, game::ChatData::other);
    auto strip = std::dynamic_pointer_cast<game::MainChatUI>(game::hud::mainUIMgr().getMainChat());
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->chatlist.size(), 1u);
    EXPECT_NE(strip->chatlist.front()->markup.find("老玩家"), std::string::npos) << strip->chatlist.front()->markup;
  });
  // The sender hears its own line on the channel, as everybody does.
  ASSERT_TRUE(until(*a, [](app::Game&) { return world().size() == 1 && world().front().type == game::ChatData::me; }));

  // Markup typed by one player is text on the other's strip.
  b->in([](app::Game&) { say("[color=ff0000]红字[font=ZH_9]"); });
  ASSERT_TRUE(until(*a, [](app::Game&) { return world().size() == 2; }));
  a->in([](app::Game&) {
    EXPECT_EQ(world().front().text, "[color=ff0000]红字[font=ZH_9]");
    EXPECT_EQ(world().front().name, "管理员");
    auto strip = std::dynamic_pointer_cast<game::MainChatUI>(game::hud::mainUIMgr().getMainChat());
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->chatlist.size(), 2u);
    std::string markup;
    for (const auto& row : strip->chatlist)
      if (row->data && row->data->name == "管理员") markup = row->markup;
    EXPECT_NE(markup.find("红字"), std::string::npos) << markup;
    EXPECT_EQ(markup.find("[color=ff0000]"), std::string::npos) << markup;
    EXPECT_EQ(markup.find("[font=ZH_9]"), std::string::npos) << markup;
  });

  // A private line: the partner gets it from the server; the sender stores its own copy.
  a->in([](app::Game&) {
    trans::SUserFriend partner;
    partner.friend_id = kMaster;
    game::chatData().chatWithFriend(partner);
    game::chatData().setChannel(core::Value(game::ChatData::kFriendTab));
    say("悄悄话");
  });
  ASSERT_TRUE(until(*b, [](app::Game&) {
    const auto* talk = game::chatData().getFriendChatList(kVeteran);
    return talk && talk->size() == 1;
  }));
  b->in([](app::Game&) {
    const auto& e = game::chatData().getFriendChatList(kVeteran)->front();
    EXPECT_EQ(e.text, "悄悄话");
    EXPECT_EQ(e.name, "老玩家");
    EXPECT_EQ(e.type, game::ChatData::other);
  });
  settle();
  a->in([](app::Game&) {
    const auto* talk = game::chatData().getFriendChatList(kMaster);
    ASSERT_TRUE(talk);
    ASSERT_EQ(talk->size(), 1u);  // no second copy from the server
    EXPECT_EQ(talk->front().type, game::ChatData::me);
    EXPECT_EQ(world().size(), 2u);
  });
  for (auto* p : {a.get(), b.get()}) {
    const auto lines = p->errors();
    EXPECT_TRUE(lines.empty()) << lines.front();
  }
}

TEST_F(TwoPlayersOverTheWireTest, AnApplicationIsAdmittedAndTheMemberFollowsJobKickAndInvitation) {
  bothIn();
  a->in([](app::Game&) { run("guild create", {std::string("双人公会")}); });
  ASSERT_TRUE(until(*a, [](app::Game&) { return game::guildData().getGuildId() != 0; }));
  const std::uint32_t id = a->in([](app::Game&) { return game::guildData().getGuildId(); });

  // The other player applies; the founder's applicants show it.
  b->in([id](app::Game&) { run("guild apply", {std::int64_t{id}, std::int64_t{c::kObjectAdd}}); });
  ASSERT_TRUE(until(*b, [id](app::Game&) { return game::GuildMgr::checkInApply(id); }));
  ASSERT_TRUE(until(*a, [](app::Game&) {
    const auto& list = game::guildData().applyUsersList;
    return std::find(list.begin(), list.end(), kMaster) != list.end();
  }));

  a->in([](app::Game&) { run("guild approve", {std::int64_t{kMaster}, std::int64_t{1}}); });
  const auto holds = [](std::uint32_t role) -> const trans::SGuildMember* {
    const auto* list = game::guildData().getMemberList();
    if (!list) return nullptr;
    for (const auto& m : *list)
      if (m.role_id == role) return &m;
    return nullptr;
  };
  ASSERT_TRUE(until(*a, [&](app::Game&) { return holds(kMaster) != nullptr; }));
  ASSERT_TRUE(until(*b, [id](app::Game&) { return game::guildData().getGuildId() == id; }));
  EXPECT_EQ(game.sessionOf(kMaster)->user.simple.guild_id, id);

  // The new member opens the guild window: its tabs, with both members.
  b->in([](app::Game&) {
    core::command().run("ui show", {std::string(game::GuildMainUI::kName), std::int64_t{manager::SPECIAL}});
  });
  ASSERT_TRUE(until(*b, [&](app::Game& g) {
    auto w = std::dynamic_pointer_cast<game::GuildMainUI>(g.services().get<manager::PopMgr>().getWindow(game::GuildMainUI::kName));
    return w && w->index == 1 && holds(kVeteran) && holds(kMaster);
  }));

  // A new job reaches the member's list.
  a->in([](app::Game&) { run("guild setjob", {std::int64_t{kMaster}, std::int64_t{c::kGuildJobOfficer}}); });
  ASSERT_TRUE(until(*b, [](app::Game&) { return game::GuildMgr::getJob(kMaster) == c::kGuildJobOfficer; }));

  // Removed: the other client leaves the guild.
  a->in([](app::Game&) { run("guild kick", {std::int64_t{kMaster}}); });
  ASSERT_TRUE(until(*b, [](app::Game&) { return game::guildData().getGuildId() == 0; }));
  ASSERT_TRUE(until(*a, [&](app::Game&) { return holds(kMaster) == nullptr; }));
  EXPECT_EQ(game.sessionOf(kMaster)->user.simple.guild_id, 0u);

  // Invited back: the invitation names its sender; applying to that guild joins at once.
  a->in([](app::Game&) { run("guild invite", {std::int64_t{kMaster}}); });
  ASSERT_TRUE(until(*b, [id](app::Game&) { return game::GuildMgr::getInvitedFriendFromGuild(id) == kVeteran; }));
  b->in([id](app::Game&) { run("guild apply", {std::int64_t{id}, std::int64_t{c::kObjectAdd}}); });
  ASSERT_TRUE(until(*b, [id](app::Game&) { return game::guildData().getGuildId() == id; }));
  ASSERT_TRUE(until(*a, [&](app::Game&) { return holds(kMaster) != nullptr; }));
  EXPECT_TRUE(a->errors().empty()) << a->errors().front();
  EXPECT_TRUE(b->errors().empty()) << b->errors().front();
}

// A role logged in again on a new connection replaces its old session; a lost connection
// ends its session, and the other player stays served.
TEST_F(TwoPlayersOverTheWireTest, ALostConnectionEndsItsSessionAndTheOtherStays) {
  bothIn();
  const auto conns = game.wire().connections();
  ASSERT_EQ(conns.size(), 2u);
  game.wire().drop(conns[1]);
  EXPECT_EQ(game.admittedRoles(), std::vector<std::uint32_t>{kVeteran});
  EXPECT_EQ(said("role 5152: connection closed; its session ended"), 1u);
  // The veteran still talks to the world (with no wait between its lines).
  a->in([](app::Game&) {
    run("cmd chatTime", {});
    say("还在吗");
  });
  ASSERT_TRUE(until(*a, [](app::Game&) { return world().size() == 1; }));
  // The lost client comes back on its own and goes on with its session.
  ASSERT_TRUE(until(*b, [this](app::Game&) { return said("role 5152: session resumed on a new connection") == 1; },
                    std::chrono::seconds(40)));
  EXPECT_EQ(game.admittedRoles().size(), 2u);
  // Still on the world channel: the next line reaches it.
  a->in([](app::Game&) { say("欢迎回来"); });
  ASSERT_TRUE(until(*b, [](app::Game&) {
    const auto list = world();
    return !list.empty() && list.front().text == "欢迎回来";
  }));
}

}  // namespace
