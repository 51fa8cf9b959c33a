// Altar draws over the real connection against the stand-in game server, which draws with
// the server library over the same tables: every coin single and ten draw the client shows
// before the reply equals what the server drew, over many seeds; a draw the server refuses
// frees the altar for the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game/player/GameData.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/CardGet.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "support/OverTheWire.h"
#include "support/StandInAltarAnswers.h"
#include "support/StandInGameServer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;
namespace c = trans::consts;

// The client believes the diamond altar open; the server has not seen the copy cleared.
struct ClearedCampaign final : game::soldier_ports::CampaignPort {
  std::optional<std::uint32_t> copyLogTime(std::uint32_t) const override { return 5; }
};

trans::SUserData account() {
  trans::SUserData u;
  u.simple.name = "祭坛";
  u.simple.team_level = 40;  // every coin row, the level-30 one too
  u.coin.money = 10'000'000;
  u.coin.gold = 10'000'000;
  u.var_map["altar_lottery_gold_count"].value = 3;
  return u;
}

struct AltarOverTheWireTest : testing_support::WindowsOverTheWire {
  testing_support::StandInAltarAnswers altar;
  trans::SUserData record = account();

  AltarOverTheWireTest() : WindowsOverTheWire("altar-wire") {
    buildRoot(GC_FIXTURES "/xls-soldier");
    loadFeatures({"player", "soldier"});
    t.root.install<game::soldier_ports::CampaignPort>(std::make_unique<ClearedCampaign>());
    scenes->enterScene("main");
    t.log->open("debug");

    altar.teamLevel = record.simple.team_level;
    altar.info.free_count = 5;
    altar.vars["altar_lottery_gold_count"] = 3;
    altar.reseed();
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      if (altar.answer(s, m)) return;
      s.answerLogin(m, record);
    };
  }

  void logIn() {
    WindowsOverTheWire::logIn(4243, 11);
    if (HasFatalFailure()) return;
    core::command().run("altar info");
    ASSERT_TRUE(until([] { return game::cardData().getInfo() != nullptr; }));
  }
  // One draw: the prediction shown at once, then the server's answer.
  std::optional<game::CardData::VirReward> draw(const std::function<void()>& start) {
    auto& cards = game::cardData();
    const std::size_t before = altar.drawn.size() + altar.refused.size();
    start();
    std::optional<game::CardData::VirReward> shown = cards.virRewardData;
    EXPECT_TRUE(until([&] { return altar.drawn.size() + altar.refused.size() > before && !cards.qLock; }));
    return shown;
  }
};

TEST_F(AltarOverTheWireTest, CoinDrawsEqualTheServersOverManySeedsAndARefusalFreesTheAltar) {
  logIn();
  auto& cards = game::cardData();
  int tens = 0, singles = 0, heroes = 0;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    const std::uint32_t times = i % 3 == 2 ? 10 : 1;
    auto shown = draw([&] { cards.norQ(times, 100, 900); });
    ASSERT_TRUE(shown);
    ASSERT_FALSE(altar.drawn.empty());
    const trans::PRAltarLottery& served = altar.drawn.back();
    EXPECT_EQ(shown->soldier_id, served.soldier_id);
    EXPECT_EQ(shown->id_list, served.id_list);
    EXPECT_EQ(shown->reward_list, served.reward_list);
    EXPECT_EQ(shown->extra_reward_list, served.extra_reward_list);
    EXPECT_EQ(served.reward_list.size(), served.soldier_id != 0 ? 0u : times);
    (times == 10 ? tens : singles) += 1;
    for (const auto& r : served.reward_list) heroes += r.cate == c::kCoinSoldier ? 1 : 0;
  }
  EXPECT_EQ(tens, 20);
  EXPECT_EQ(singles, 40);
  EXPECT_EQ(altar.vars["altar_lottery_money_count"], 40u);  // the singles, counted on both sides
  EXPECT_EQ(game::gameData().user.var_map["altar_lottery_money_count"].value, 40u);
  EXPECT_EQ(altar.drawn.front().soldier_id, 201u);  // the very first single gives the fixed hero
  EXPECT_GT(heroes, 0);
  EXPECT_EQ(t.printedOn("error"), std::vector<std::string>{});

  // The diamond altar looks open to the client, but the server refuses the draw.
  auto refusedShown = draw([&] { cards.dimQ(1, 100, 900); });
  ASSERT_TRUE(refusedShown);
  EXPECT_EQ(altar.refused.size(), 1u);
  EXPECT_FALSE(cards.qLock);
  EXPECT_FALSE(cards.virRewardData);
  EXPECT_TRUE(until([&] { return !pop->isOpen(game::CardGet::kName); }));

  // The altar is free: the next coin draw goes out and matches.
  const std::size_t sent = server.count("PQAltarLottery");
  auto next = draw([&] { cards.norQ(1, 100, 900); });
  EXPECT_EQ(server.count("PQAltarLottery"), sent + 1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->reward_list, altar.drawn.back().reward_list);
}

}  // namespace
