// The plain requests of the shops, the buildings, friends, guilds and mail, each sent as the player sends it
// through the composed client against the game stand-in, end as their accounts say:
// answered by a message the account names, refused by each of its keys.
#include <gtest/gtest.h>

#include "PlainAccountsSweep.h"
#include "core/Command.h"
#include "game/friend/FriendData.h"
#include "game/guild/GuildData.h"
#include "trans/gen/Constants.h"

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

TEST_F(PlainAccountsSocialTest, ShopAndBuildingRequestsEndAsTheirAccountsSay) {
  sweep({
      command("PQShopRefresh", "refresh meiri", {}),
      command("PQShopTombRefresh", "refresh tomb", {}),
      // The gold field: its output is collected whenever asked, none left or some.
      command("PQBuildingGetOutput", "building getoutput", {core::Value(std::int64_t{2})}),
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
      command("PQGuildPost", "guild post", {std::string("每天记得捐献"), id(2)}, leadingAGuild),
      command("PQGuildImg", "guild img", {id(3)}, leadingAGuild),
      // Nothing comes back to the writer: swept for its refusals.
      command("PQMailWrite", "mail write", {id(kFriend), std::string("你好"), std::string("明天见")}),
  });
}

}  // namespace
