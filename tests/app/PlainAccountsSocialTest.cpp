// The plain requests of the shops, the buildings, friends, guilds and mail, each sent as the player sends it
// through the composed client against the game stand-in, end as their accounts say:
// answered by a message the account names, refused by each of its keys.
#include <gtest/gtest.h>

#include "DemoAccounts.h"
#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/chat/ChatData.h"
#include "game/friend/FriendData.h"
#include "game/guild/GuildData.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

using testing_support::PlainAccountsSweep;
using testing_support::PlainSend;

struct PlainAccountsSocialTest : PlainAccountsSweep {
  PlainAccountsSocialTest() : PlainAccountsSweep("plain_accounts_social") {}
};

namespace c = trans::consts;

PlainSend command(const char* kind, const char* name, std::vector<core::Value> args,
                  std::function<void(PlainAccountsSweep&)> before = {}) {
  return {kind, [name, args](PlainAccountsSweep&) { core::command().run(name, args); }, std::move(before)};
}

core::Value id(std::uint32_t n) { return core::Value(std::int64_t{n}); }

// The demo relations of the established player (5150): 5152 a friend both ways, 5153 a
// stranger, both past the friends' level gate.
constexpr std::uint32_t kFriend = 5152, kStranger = 5153;

// The player's relations as the server has them (fetched once).
void relationsKnown(PlainAccountsSweep& s) {
  auto& friends = game::friendData();
  if (!friends.friend_list.empty()) return;
  core::command().run("friend list");
  ASSERT_TRUE(s.until([&] { return !friends.friend_list.empty(); }));
}

std::uint8_t groupOfStranger() {
  const auto* other = game::friendData().getFriendDataByRoleId(kStranger);
  return other ? other->friend_group : 0;
}

// The stranger is one again (off the blacklist an earlier row put it on), by a group move:
// the row's own kind is left to the refuse knob.
void strangerAgain(PlainAccountsSweep& s) {
  relationsKnown(s);
  auto& friends = game::friendData();
  const auto* other = friends.getFriendDataByRoleId(kStranger);
  if (other && other->friend_group == c::kFriendGroupStranger) return;
  core::command().run("frined update_group", {id(kStranger), id(c::kObjectUpdate), id(c::kFriendGroupStranger)});
  ASSERT_TRUE(s.until([&] {
    const auto* now = friends.getFriendDataByRoleId(kStranger);
    return now && now->friend_group == c::kFriendGroupStranger;
  }));
}

// The player heads a guild of its own (founded at the first row that needs it).
void leadingAGuild(PlainAccountsSweep& s) {
  if (game::guildData().getGuildId() != 0) return;
  core::command().run("guild create", {std::string("公告之家")});
  ASSERT_TRUE(s.until([] { return game::guildData().getGuildId() != 0; }));
}

// A voice line said once on the world channel: the server keeps its clip.
void ownClipSaid(PlainAccountsSweep& s) {
  if (game::chatData().sound_index != 0) return;
  core::command().run("chatsound", {core::Value::object({{"type", id(c::kCastServer)},
                                                          {"msg", core::Value(std::string("RIFF"))},
                                                          {"text", core::Value(std::string("你好"))},
                                                          {"time", core::Value(2500.0)}})});
  ASSERT_TRUE(s.quiet());
}

// The demo's second guild: no "auto_accept".
constexpr std::uint32_t kApprovingGuild = 802;

TEST_F(PlainAccountsSocialTest, ShopAndBuildingRequestsEndAsTheirAccountsSay) {
  sweep({
      command("PQShopRefresh", "refresh meiri", {}),
      command("PQShopTombRefresh", "refresh tomb", {}),
      // The gold field: its output is collected whenever asked, none left or some.
      command("PQBuildingGetOutput", "building getoutput", {core::Value(std::int64_t{2})}),
      // The guild shop, the one building of the table the player lacks and may have; once
      // built, the refusals still end it.
      command("PQBuildingAdd", "building add", {id(52), core::Value::array({id(3), id(4)})}),
      // The gold field (guid 7) from level 3 to 4: team level 30 of the 20 it needs.
      command("PQBuildingUpgrade", "building upgrade", {id(2), id(7)}),
      // 1011: 30 medals a piece, no limit; the player holds 800.
      command("PQShopBuy", "buy thing", {id(1011), id(1)}),
  });
}

TEST_F(PlainAccountsSocialTest, FriendGuildAndMailRequestsEndAsTheirAccountsSay) {
  sweep({
      // Asking a stranger again only asks again: the asker's copy answers each time.
      command("PQFriendRequest", "frined make", {id(kStranger)}),
      command("PQFriendMake", "frined make_group", {id(kStranger), id(c::kFriendGroupFriend)}),
      command("PQFriendMakeByName", "frined make_name", {std::string("书童")}),
      {"PQFriendMakeAll",
       [](PlainAccountsSweep&) {
         core::command().run("frined make_all", {core::Value::opaque(std::vector<std::uint32_t>{kStranger})});
       }},
      // The stranger moved onto the blacklist, or back off it where an earlier send put it.
      {"PQFriendUpdate",
       [](PlainAccountsSweep&) {
         const auto to = groupOfStranger() == c::kFriendGroupBlack ? c::kFriendGroupStranger : c::kFriendGroupBlack;
         core::command().run("frined update_group", {id(kStranger), id(c::kObjectUpdate), id(to)});
       },
       relationsKnown},
      command("PQFriendBlack", "frined FriendBlack", {id(kStranger)}, strangerAgain),
      // Ten active score to a friend; the demo limits leave no cooldown running.
      command("PQFriendGive", "friend give", {id(kFriend), id(c::kFriendGiveOne), id(10)}),
      // To a guild that admits by approval: the application only waits, and asking again
      // asks again.
      command("PQGuildApply", "guild apply", {id(kApprovingGuild)}),
      // The only member of its own guild leaves it (the guild ends); founded again for the
      // next send.
      command("PQGuildQuit", "guild quit", {}, leadingAGuild),
      command("PQGuildPost", "guild post", {std::string("每天记得捐献"), id(2)}, leadingAGuild),
      command("PQGuildImg", "guild img", {id(3)}, leadingAGuild),
      // The player's own clip, kept by the server since it was said, fetched by its number.
      {"PQChatSound",
       [](PlainAccountsSweep&) {
         core::command().run("getsound", {id(5150), id(game::chatData().sound_index)});
       },
       ownClipSaid},
      // Nothing comes back to the writer: swept for its refusals.
      command("PQMailWrite", "mail write", {id(kFriend), std::string("你好"), std::string("明天见")}),
  });
}

// The established player masters a guild of its own with xp for a level, two common
// members and two applicants, and the stranger has asked it for friendship.
constexpr std::uint32_t kOwnGuild = 890, kToKick = 7300, kToAppoint = 7301, kApplicant = 7100;

std::filesystem::path withOwnGuild(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto read = [](const std::filesystem::path& file) {
    return core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  };
  core::Value account = read(to / "established-account.json");
  account["simple"]["guild_id"] = id(kOwnGuild);
  core::FileUtils::writeFile(to / "established-account.json", core::table2json(account));

  const auto member = [](std::uint32_t role, const char* name, std::uint32_t job) {
    return core::Value::object({{"id", id(role)}, {"name", core::Value(std::string(name))}, {"job", id(job)},
                                {"team_level", id(25)}, {"avatar", id(1)}});
  };
  core::Value guilds = read(to / "guilds.json");
  guilds["guilds"].asArray().push_back(core::Value::object({
      {"id", id(kOwnGuild)},
      {"name", core::Value(std::string("老玩家之家"))},
      {"level", id(1)},
      {"creator", id(5150)},
      {"xp", id(1500)},
      {"members", core::Value::array({member(5150, "老玩家", c::kGuildJobMaster),
                                      member(kToKick, "成员9-1", c::kGuildJobCommon),
                                      member(kToAppoint, "成员9-2", c::kGuildJobCommon)})},
      {"applicants", core::Value::array({id(kApplicant), id(7101)})},
  }));
  core::FileUtils::writeFile(to / "guilds.json", core::table2json(guilds));

  core::Value friends = read(to / "friends.json");
  friends["requests"].asArray().push_back(core::Value::object({{"from", id(kStranger)}, {"to", id(5150)}}));
  core::FileUtils::writeFile(to / "friends.json", core::table2json(friends));
  return to;
}

struct PlainAccountsSocialStatesTest : PlainAccountsSweep {
  PlainAccountsSocialStatesTest() : PlainAccountsSweep("plain_accounts_social_states", withOwnGuild) {}
};

TEST_F(PlainAccountsSocialStatesTest, AMastersGuildAndAnAcceptedAskEndAsTheirAccountsSay) {
  sweep({
      // The stranger's pending ask accepted: friends both ways.
      command("PQFriendOK", "frined accept", {id(kStranger)}),
      // The gold gift, three a day for a master: one is taken, the refusals take none.
      command("PQGuildContribute", "guild contribute", {id(1)}),
      // 1500 xp of the 1000 the first level asks.
      command("PQGuildLevelup", "guild levelup", {}),
      // Made an officer, again and again.
      command("PQGuildSetJob", "guild setjob", {id(kToAppoint), id(c::kGuildJobOfficer)}),
      command("PQGuildApprove", "guild approve", {id(kApplicant), id(1)}),
      command("PQGuildKick", "guild kick", {id(kToKick)}),
  });
}

}  // namespace
