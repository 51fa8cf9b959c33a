// A copy over the real connection against the stand-in game server: the login opens the
// next copy, the walk takes its box and wins its fight, the win goes out with its orders,
// and the close opens the copy after it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/Command.h"
#include "game/copy/CopyData.h"
#include "game/player/GameData.h"
#include "platform/net/MessageLink.h"
#include "support/StandInCopyAnswers.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"
#include "trans/Zlib.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

trans::SUserCopy copyOf(std::uint32_t id, std::vector<trans::S3UInt32> chunks) {
  trans::SUserCopy w;
  w.copy_id = id;
  for (const auto& ch : chunks) {
    w.chunk.push_back(ch);
    w.reward.push_back({1, 902, 0});
    w.coins.emplace_back();
  }
  // A fight chunk's fight and seed stand under the chunk's value.
  for (const auto& ch : chunks) {
    if (ch.cate != c::kCopyEventTypeFight) continue;
    w.fight[ch.val].fight_id = ch.val;
    w.seed[ch.val].value = 77;
  }
  return w;
}

struct CopyOverTheWireTest : testing_support::OverTheWire {
  testing_support::StandInCopyAnswers copies;
  trans::SUserData record;

  CopyOverTheWireTest() : OverTheWire("copy-wire", 0.05) {
    buildCore({GC_FIXTURES "/xls-copy"});
    loadFeatures({"player", "copy"});
    record.simple.name = "行者";
    record.simple.team_level = 5;
    record.simple.strength = 40;
    copies.toOpen = {copyOf(1011, {{c::kCopyEventTypeBox, 901, 0}, {c::kCopyEventTypeFight, 7001, 4}}),
                     copyOf(1012, {{c::kCopyEventTypeShop, 0, 0}})};
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (copies.answer(s, m)) return;
      s.answerLogin(m, record);
    };
  }
};

TEST_F(CopyOverTheWireTest, ACopyIsOpenedWalkedWonCommittedAndTheNextOpened) {
  net::messageLink().connect("127.0.0.1", server.port());
  trans::PQSystemLogin login;
  login.role_id = 808;
  login.session = 9;
  net::messageLink().send(login, true);

  auto& model = game::copyData();
  ASSERT_TRUE(until([&] { return model.copy && model.copy->copy_id == 1011; })) << "the login opens a copy";
  EXPECT_FALSE(model.wait_open);
  EXPECT_EQ(game::gameData().user.copy.copy_id, 1011u);

  core::command().run("copy search");  // the box
  game::CopyFightData win;
  win.isWin = true;
  win.order_list = {trans::SFightOrder{1, 3001, 1}, trans::SFightOrder{2, 3002, 1}};
  win.fight_info_list.resize(2);
  model.fightData = win;
  core::command().run("copy search");  // the won fight, the last chunk
  EXPECT_EQ(model.copy->posi, 2);

  ASSERT_TRUE(until([&] { return model.copy && model.copy->copy_id == 1012; })) << "the close opens the next copy";
  ASSERT_EQ(copies.fights.size(), 1u);
  EXPECT_EQ(copies.fights[0].posi, 1);
  EXPECT_EQ(copies.fights[0].fight_id, 4u);
  EXPECT_EQ(copies.fights[0].order_list, win.order_list);
  EXPECT_TRUE(copies.refused.empty());
  EXPECT_EQ(copies.cleared, std::vector<std::uint32_t>{1011});
  EXPECT_TRUE(game::gameData().user.copy_log_map.count(1011));
  EXPECT_TRUE(model.checkClearance(1011));
  EXPECT_FALSE(model.isSendMsg);
  for (const auto& line : t.printedOn("error")) EXPECT_EQ(line.find("copy"), std::string::npos) << line;
}

}  // namespace
