// The login bootstrap over the real connection against the stand-in game server: the
// client connects, logs in, receives the demo account's player record and reaches
// UserDataLoaded with the models filled.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/TeamData.h"
#include "game/player/UserData.h"
#include "game/session/Session.h"
#include "server/JsonLoad.h"
#include "support/StandInGameServer.h"
#include "support/OverTheWire.h"
#include "trans/Zlib.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

constexpr std::uint32_t kRole = 5150;
constexpr std::uint32_t kSession = 77;

struct LoginOverTheWireTest : testing_support::OverTheWire {
  std::vector<std::string> loaded;  // "UserDataLoaded team_level"
  core::EventMgr::Handler onLoaded =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
        loaded.push_back("loaded " + std::to_string(game::gameData().teamLevel().value_or(0)));
      });
  trans::SUserData record = testing_support::newDemoAccount();

  LoginOverTheWireTest() : OverTheWire("player-wire") {
    buildCore({GC_FIXTURES "/xls-player"});
    loadFeatures({"player"});
    core::eventMgr().addListener(core::EventType::UserDataLoaded, onLoaded);
    // The server logs the client in and sends its record, as the game server does.
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      s.answerLogin(m, record);
    };
  }
  ~LoginOverTheWireTest() override {
    core::eventMgr().removeListener(core::EventType::UserDataLoaded, onLoaded);
  }

  void login() {
    sendLogin(server, kRole, kSession);
  }
};

TEST_F(LoginOverTheWireTest, TheRecordArrivesAndFillsTheModels) {
  ASSERT_EQ(record.simple.name, "新玩家") << "the demo account did not read";
  EXPECT_FALSE(game::gameData().loaded());
  login();
  ASSERT_TRUE(until([&] { return !loaded.empty(); }));

  EXPECT_EQ(loaded, std::vector<std::string>{"loaded 1"});
  auto& data = game::gameData();
  EXPECT_EQ(data.id, kRole);
  EXPECT_EQ(data.simple()->name, "新玩家");
  EXPECT_EQ(data.getServerTime(), 1'700'000'000);
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinMoney), 5000);
  EXPECT_EQ(game::CoinData::getCoinByCate(c::kCoinGold), 100);
  EXPECT_EQ(game::ItemData::getItemCount(60), 2);
  EXPECT_TRUE(game::TeamData::checkOwnAvatar(data.simple()->avatar));
  EXPECT_EQ(game::userData().loadSimple(kRole)->name, "新玩家");
  // Requests after the record go out stamped with the session the login created.
  ASSERT_TRUE(until([&] { return server.count("PQBroadCastSet") >= 1; }));
  EXPECT_EQ(server.last<trans::PQBroadCastSet>()->session, kSession);
}

}  // namespace
