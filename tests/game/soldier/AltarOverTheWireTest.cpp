// Altar draws over the real connection against the stand-in game server, which draws with
// the server library over the same tables: every coin single and ten draw the client shows
// before the reply equals what the server drew, over many seeds; a draw the server refuses
// frees the altar for the next one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/ServerClock.h"
#include "core/TimerMgr.h"
#include "game/FeatureContext.h"
#include "game/player/GameData.h"
#include "game/session/Protocol.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/soldier/view/CardGet.h"
#include "manager/LoadMgr.h"
#include "manager/LocalDataMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/net/MessageLink.h"
#include "server/StaticDataMgr.h"
#include "support/ScratchDir.h"
#include "support/StandInAltarAnswers.h"
#include "support/StandInGameServer.h"
#include "support/TestRoot.h"
#include "ui/UIClass.h"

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

struct AltarOverTheWireTest : ::testing::Test {
  const std::filesystem::path writable = testing_support::scratchDir("altar-wire");
  engine::FrameScheduler sched;
  testing_support::TestRoot t;
  StandInGameServer server;
  testing_support::StandInAltarAnswers altar;
  trans::SUserData record = account();
  manager::PopMgr* pop = nullptr;

  AltarOverTheWireTest() {
    std::filesystem::create_directories(writable);
    t.root.emplace<core::TimerMgr>(sched);
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES "/xls-soldier"}, writable);
    t.root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
    t.root.emplace<manager::LocalDataMgr>();
    t.root.emplace<server::StaticDataMgr>();
    t.root.installIfMissing<core::ServerClock, core::OffsetServerClock>(*t.clock);
    t.root.emplace<engine::Director>(&sched);
    t.root.emplace<manager::PopWayMgr>();
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<manager::LoadMgr>();
    manager::ports::installDefaultPorts(t.root);
    t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.0}));
    t.root.emplace<manager::SoundMgr>();
    pop = &t.root.emplace<manager::PopMgr>();
    t.root.provide<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
    t.root.installIfMissing<ui::UIClassRegistry, ui::UIClassRegistry>();
    auto& scenes = t.root.emplace<manager::SceneMgr>();
    auto main = manager::GameScene::create();
    main->onShow = [](const core::Command::Args&) {};
    main->onClose = [] {};
    scenes.insertScene("main", main);
    scenes.registerBuiltinScenes();
    pop->setWinLayer(scenes.getLayer(manager::SceneMgr::LAYER_WINDOW));
    game::loadProtocol(t.root);  // the real connection
    game::registerFeature(t.root, "player");
    game::registerFeature(t.root, "soldier");
    t.root.install<game::soldier_ports::CampaignPort>(std::make_unique<ClearedCampaign>());
    scenes.enterScene("main");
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
  ~AltarOverTheWireTest() override {
    t.root.clear();
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
  }

  template <class F>
  bool until(F cond, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      t.clock->advance(0.02);
      engine::director().tick(0.02);
      if (cond()) return true;
      server.pollFor(1ms);
    }
    return cond();
  }
  void logIn() {
    net::messageLink().connect("127.0.0.1", server.port());
    trans::PQSystemLogin q;
    q.role_id = 4243;
    q.session = 11;
    net::messageLink().send(q, true);
    ASSERT_TRUE(until([] { return game::gameData().loaded(); }));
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
