// The game stand-in's sessions over raw connections: each admitted connection answers
// against its own role, a world line reaches every subscriber, a private line its partner
// only while the partner is online, and a second login of a role closes its older
// connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameStandIn.h"
#include "StandInRoles.h"
#include "core/FileUtils.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/gen/Constants.h"

namespace {

namespace fs = std::filesystem;

using Player = testing_support::WireRole;

struct GameStandInSessionsTest : ::testing::Test, testing_support::StandInRoles {
  GameStandInSessionsTest() : StandInRoles("standin_sessions", "5150 41\n5152 43\n") {}

  // A login that also listens to the world channel.
  Player& login(std::uint32_t role, std::uint32_t session) {
    Player& p = StandInRoles::login(role, session);
    trans::PQBroadCastSet world;
    world.set_type = trans::consts::kObjectAdd;
    world.broad_cast = trans::consts::kCastServer;
    p.send(world);
    return p;
  }
  std::size_t said(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : log) n += l.find(line) != std::string::npos;
    return n;
  }
};

TEST_F(GameStandInSessionsTest, LinesReachTheOtherRoleAndASecondLoginReplacesTheFirst) {
  Player& veteran = login(5150, 41);
  Player& master = login(5152, 43);
  EXPECT_EQ(game.admittedRoles(), (std::vector<std::uint32_t>{5150, 5152}));

  // Each connection is answered against its own role; another's session is ignored there.
  trans::PQVarSet v;
  v.var_key = "k";
  v.var_value = 7;
  master.send(v);
  ASSERT_TRUE(until([&] { return master.all<trans::PRVarSet>().size() == 1; }));
  EXPECT_EQ(game.sessionOf(5152)->vars.at("k"), 7u);
  EXPECT_TRUE(game.sessionOf(5150)->vars.empty());
  trans::PQVarSet stolen = v;
  stolen.role_id = 5152;
  stolen.session = 43;
  veteran.link.send(stolen);
  ASSERT_TRUE(until([&] { return said("PQVarSet: ignored"); }));

  trans::PQChatContent line;
  line.broad_cast = trans::consts::kCastServer;
  line.text = "<b>你好</b>";
  veteran.send(line);
  ASSERT_TRUE(until([&] { return master.all<trans::PRChatContent>().size() == 1; }));
  const auto heard = master.all<trans::PRChatContent>().front();
  EXPECT_EQ(heard.role_id, 5150u);
  EXPECT_EQ(heard.name, "老玩家");
  EXPECT_EQ(heard.text, "<b>你好</b>");
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRChatContent>().size() == 1; }));

  trans::PQFriendChatContent whisper;
  whisper.friend_id = 5150;
  whisper.text = "悄悄";
  master.send(whisper);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendChatContent>().size() == 1; }));
  EXPECT_EQ(veteran.all<trans::PRFriendChatContent>().front().target_id, 5152u);
  EXPECT_EQ(veteran.all<trans::PRFriendChatContent>().front().name, "管理员");
  EXPECT_TRUE(master.all<trans::PRFriendChatContent>().empty());

  // The veteran logs in again elsewhere: the old connection closes, the new one is served.
  const int before = game.wire().accepted();
  Player& again = login(5150, 41);
  EXPECT_EQ(game.wire().accepted(), before + 1);
  EXPECT_TRUE(said("PQSystemLogin role 5150: the older connection of the role closed"));
  EXPECT_EQ(game.wire().connections().size(), 2u);
  EXPECT_EQ(game.admittedRoles(), (std::vector<std::uint32_t>{5152, 5150}));
  master.send(whisper);
  ASSERT_TRUE(until([&] { return again.all<trans::PRFriendChatContent>().size() == 1; }));
  EXPECT_EQ(veteran.all<trans::PRFriendChatContent>().size(), 1u);

  // Offline, a private line goes nowhere; the sender hears nothing back.
  again.link.disconnect();
  ASSERT_TRUE(until([&] { return said("role 5150: connection closed; its session ended"); }));
  EXPECT_EQ(game.admittedRoles(), std::vector<std::uint32_t>{5152});
  ASSERT_EQ(said("PQFriendChatContent: chat answered"), 2u);
  master.send(whisper);
  ASSERT_TRUE(until([&] { return said("PQFriendChatContent: chat answered") == 3; }));
  EXPECT_TRUE(master.all<trans::PRFriendChatContent>().empty());
}

}  // namespace
