// A request's life over the wire, after the whole road into the main city: a reply or a
// refusal ends exactly the request it answers, a time-out only its own wait. The stand-in
// game server is told here, per request kind, to refuse the next one, to lose it, or to
// hold it until the test lets it through (its RequestFaults).
#include <gtest/gtest.h>


#include "DemoWorld.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/arena/ArenaData.h"
#include "game/guild/GuildData.h"
#include "game/guild/view/GuildViews.h"
#include "game/login/LoadingOverlays.h"
#include "game/player/GameData.h"
#include "game/rank/RankData.h"
#include "game/soldier/CardData.h"
#include "game/soldier/SoldierData.h"
#include "game/totem/TotemData.h"
#include "manager/PopMgr.h"
#include "game/task/TaskData.h"
#include "game/task/view/TaskUI.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/TextInput.h"

namespace {

namespace c = trans::consts;

struct RequestLifeOverTheWireTest : testing_support::DemoWorld {
  RequestLifeOverTheWireTest() : DemoWorld("request_life") {}
  standin::RequestFaults& faults() { return game.faults(); }
  // Shown or on its way in.
  bool showing(const char* window) {
    auto* pop = client->services().find<manager::PopMgr>();
    return pop && !pop->getIsHide(window);
  }
  const trans::STotem* serverTotem(std::uint32_t guid) {
    for (const auto& t : game.user().totem_map.at(c::kTotemPacketNormal).totem_list)
      if (t.guid == guid) return &t;
    return nullptr;
  }
};

// --- the altar --------------------------------------------------------------------------

TEST_F(RequestLifeOverTheWireTest, ARefusedFirstDrawTakesBackTheHeroItShowed) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  ASSERT_TRUE(altarReady());
  ASSERT_TRUE(faults().refuseNext("PQAltarLottery", "kErrCoinLack"));
  cards.norQ(1, 10000, 90000);  // the first coin draw: its hero shows in the hero popup
  ASSERT_TRUE(until([&] { return showing("SoldierGetUI"); }));
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  EXPECT_FALSE(cards.virRewardData);
  EXPECT_TRUE(withinFrames(30, [&] { return !showing("SoldierGetUI"); })) << "the hero was never won";
  EXPECT_FALSE(showing("CardGet"));
  EXPECT_EQ(game::SoldierData::getSoldierBySId(10105), nullptr);
}

TEST_F(RequestLifeOverTheWireTest, AnotherRequestsErrorLeavesTheDrawAndItsGrantShows) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  ASSERT_TRUE(altarReady());
  faults().holdNext("PQAltarLottery");
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(until([&] { return faults().holding(); }));
  // A totem the player owns activated again: the stand-in refuses that one.
  run("totem activate", {game::TotemData::getTotem(1)->id});
  ASSERT_TRUE(answered("PQTotemActivate: refused (owned)"));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(cards.qLock) << "the draw still waits for its own answer";
  game.letThrough();
  ASSERT_TRUE(until([&] { return !cards.qLock; }));
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_TRUE(showing("SoldierGetUI"));
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldierBySId(10105) != nullptr; }));
}

TEST_F(RequestLifeOverTheWireTest, AnUnansweredDrawEndsOnItsOwnAndALateGrantStillShows) {
  ASSERT_TRUE(intoTheCity());
  auto& cards = game::cardData();
  // At the altar window, where a late grant is shown (elsewhere it is only logged).
  core::command().run("ui show", {core::Value("CardUI"), core::Value(std::int64_t{manager::SPECIAL})});
  ASSERT_TRUE(until([&] { return showing("CardUI"); }));
  ASSERT_TRUE(altarReady());
  faults().holdNext("PQAltarLottery");
  cards.norQ(1, 10000, 90000);
  ASSERT_TRUE(until([&] { return showing("SoldierGetUI"); }));
  // Twelve seconds of game time: the draw's wait runs out, the hero it showed goes.
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return !cards.qLock; }));
  EXPECT_TRUE(withinFrames(30, [&] { return !showing("SoldierGetUI"); }));
  // The server grants it after all: the player paid, so the hero shows.
  game.letThrough();
  ASSERT_TRUE(until([&] { return showing("SoldierGetUI"); }));
  ASSERT_TRUE(cards.virRewardData);
  EXPECT_EQ(cards.virRewardData->soldier_id, 10105u);
  EXPECT_TRUE(until([] { return game::SoldierData::getSoldierBySId(10105) != nullptr; }));
}

// --- totems ----------------------------------------------------------------------------

TEST_F(RequestLifeOverTheWireTest, AnActivationRefusedBeforeABlessLeavesTheBlessItsReply) {
  ASSERT_TRUE(intoTheCity());
  auto& totems = client->services().get<game::TotemData>();
  const std::uint32_t wake = game::TotemData::getTotem(1)->wake_lv;
  run("totem activate", {game::TotemData::getTotem(1)->id});  // owned: refused first
  ASSERT_TRUE(totems.blessTotem(1));
  ASSERT_TRUE(answered("PQTotemActivate: refused (owned)"));
  ASSERT_TRUE(answered("PRTotemBless"));
  ASSERT_TRUE(quiet());
  EXPECT_FALSE(totems.lockBless);
  EXPECT_EQ(totems.blessesInFlight(), 0u);
  ASSERT_NE(serverTotem(1), nullptr);
  EXPECT_EQ(serverTotem(1)->wake_lv, wake + 1);
  EXPECT_EQ(trans::toValue(*game::TotemData::getTotem(1)), trans::toValue(*serverTotem(1)))
      << "the bless's own reply was kept";
}

TEST_F(RequestLifeOverTheWireTest, ABlessLostForGoodLeavesTheQueueAtItsTimeOut) {
  ASSERT_TRUE(intoTheCity());
  auto& totems = client->services().get<game::TotemData>();
  faults().dropNext("PQTotemBless");
  ASSERT_TRUE(totems.blessTotem(1));
  ASSERT_TRUE(withinFrames(12 * 60, [&] { return !totems.lockBless; }));
  // A guided bless afterwards gets its own reply, and the server's record stands.
  ASSERT_TRUE(totems.blessTotem(1, true));
  ASSERT_TRUE(answered("PRTotemBless"));
  ASSERT_TRUE(quiet());
  EXPECT_EQ(totems.blessesInFlight(), 0u);
  ASSERT_NE(serverTotem(1), nullptr);
  EXPECT_EQ(trans::toValue(*game::TotemData::getTotem(1)), trans::toValue(*serverTotem(1)));
}

// The bless's wait is the player's to see: the waiting overlay stands from the bless to its
// reply, refusal or time-out, so no second bless is tapped into a lock nobody shows.
TEST_F(RequestLifeOverTheWireTest, ABlessHoldsTheWaitingOverlayUntilItsAnswerOrItsTimeOut) {
  ASSERT_TRUE(intoTheCity());
  auto& totems = client->services().get<game::TotemData>();
  const auto waiting = [] { return game::loadingOverlays().keys().contains(game::TotemData::kBlessWaitKey); };
  ASSERT_TRUE(totems.blessTotem(1));
  EXPECT_TRUE(waiting());
  ASSERT_TRUE(until([&] { return !totems.lockBless; }));
  EXPECT_FALSE(waiting()) << "answered";

  ASSERT_TRUE(faults().refuseNext("PQTotemBless", "kErrCoinLack"));
  ASSERT_TRUE(totems.blessTotem(1));
  ASSERT_TRUE(until([&] { return !totems.lockBless; }));
  EXPECT_FALSE(waiting()) << "refused";

  faults().dropNext("PQTotemBless");
  ASSERT_TRUE(totems.blessTotem(1));
  EXPECT_FALSE(withinFrames(9 * 60, [&] { return !waiting(); })) << "the lost bless's wait ended early";
  ASSERT_TRUE(withinFrames(2 * 60, [&] { return !waiting(); }));
  EXPECT_FALSE(totems.lockBless);
  // Once the wait is gone, the next bless goes and is answered.
  const auto skills = [&] {
    const trans::STotem* t = serverTotem(1);
    return t ? t->wake_lv + t->speed_lv + t->formation_add_lv : 0;
  };
  const std::uint32_t before = skills();
  ASSERT_TRUE(totems.blessTotem(1));
  ASSERT_TRUE(until([&] { return !totems.lockBless; }));
  EXPECT_EQ(skills(), before + 1);
  EXPECT_EQ(trans::toValue(*game::TotemData::getTotem(1)), trans::toValue(*serverTotem(1)));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// --- the leaderboards ------------------------------------------------------------------

TEST_F(RequestLifeOverTheWireTest, TwoArenaSlotRequestsEachGetTheirPair) {
  ASSERT_TRUE(intoTheCity());
  auto& rank = game::rankData();
  // The arena's own answer from the login comes first (late on a loaded machine).
  ASSERT_TRUE(until([] { return game::arenaData().severrank != -1; }));
  rank.index = 9;
  rank.type = game::RankType{0, game::RankType::kArena};
  rank.time = 1;
  rank.sendRankList(true);
  rank.sendRankList(true);
  EXPECT_TRUE(withinFrames(5 * 60, [&] { return !rank.waiting(); })) << "the wait ends with the second pair";
  EXPECT_FALSE(rank.getRankList().empty());
  ASSERT_TRUE(rank.getRankUs());
  EXPECT_EQ(rank.getRankUs()->index, 119);
}

TEST_F(RequestLifeOverTheWireTest, ALostPlaceRequestOfTheActivitiesTakesNoLaterOwnRow) {
  ASSERT_TRUE(intoTheCity());
  auto& rank = game::rankData();
  const auto role = static_cast<std::int64_t>(game::gameData().id);
  // The activities ask for the team-level place, and that request is lost.
  faults().dropNext("PQRankIndex");
  rank.isMe = false;
  core::command().run("rankindex", {core::Value(), std::int64_t{7}, std::int64_t{1}, role});
  ASSERT_TRUE(quiet());
  // The leaderboards then ask for the same board: its own row comes to them.
  rank.index = 1;
  rank.type = game::RankType{7, {}};
  rank.time = 1;
  rank.sendRankList(true);
  EXPECT_TRUE(withinFrames(5 * 60, [&] { return !rank.waiting(); }));
  EXPECT_TRUE(rank.getRankUs());
}

// --- guilds ----------------------------------------------------------------------------

TEST_F(RequestLifeOverTheWireTest, ARefusedCreationTakesItsEmblemWithIt) {
  ASSERT_TRUE(intoTheCity());
  auto& guild = game::guildData();
  const auto create = [&](const std::string& name, std::int64_t emblem) {
    core::command().run("ui show", {std::string(game::GuildMainCreateNew::kName), std::int64_t{manager::SPECIAL}});
    std::shared_ptr<game::GuildMainCreateNew> w;
    auto* pop = client->services().find<manager::PopMgr>();
    ASSERT_TRUE(until([&] {
      w = std::dynamic_pointer_cast<game::GuildMainCreateNew>(pop->getWindow(game::GuildMainCreateNew::kName));
      return w != nullptr;
    }));
    EXPECT_EQ(w->index, 0u) << "a creation starts from the first emblem";
    if (emblem != 0) core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(emblem));
    ASSERT_NE(w->input, nullptr);
    w->input->setText(name);
    w->onOk();
  };
  ASSERT_TRUE(faults().refuseNext("PQGuildCreate", "kErrGuildNameExist"));
  create("重名公会", 5);
  ASSERT_TRUE(quiet());
  EXPECT_EQ(guild.getGuildId(), 0u);
  // The next creation keeps the first emblem its window shows.
  create("新公会", 0);
  ASSERT_TRUE(until([&] { return guild.getGuildId() != 0; }));
  ASSERT_TRUE(quiet());
  EXPECT_EQ(game.wire().count("PQGuildImg"), 0u) << "no emblem sent that the window did not show";
}

// --- quests ----------------------------------------------------------------------------

// A hand-in lost on its way holds no button dead: the player's next tap on it, here from
// the task window opened again, goes out and is answered.
TEST_F(RequestLifeOverTheWireTest, AHandInTappedAgainAfterALostOneGoesAndIsAnswered) {
  ASSERT_TRUE(intoTheCity());
  auto& tasks = game::taskData();
  auto* pop = client->services().find<manager::PopMgr>();
  std::uint32_t id = 0;
  const auto tapHandIn = [&] {
    core::command().run("ui show", {std::string(game::TaskUI::kName), std::int64_t{manager::SPECIAL}});
    std::shared_ptr<game::TaskUI> w;
    ASSERT_TRUE(until([&] {
      w = std::dynamic_pointer_cast<game::TaskUI>(pop->getWindow(game::TaskUI::kName));
      return w && pop->getIsShow(game::TaskUI::kName) && !w->branchList.empty() && w->branchView[0];
    }));
    for (std::size_t i = 0; i < w->branchList.size() && i < 3; ++i) {
      if (!w->branchView[i] || (id != 0 ? w->branchList[i].task_id != id
                                        : !tasks.checkTaskCanFinsh(w->branchList[i].task_id)))
        continue;
      id = w->branchList[i].task_id;
      w->onBranchViewBtn(ui::fieldPath(*w->branchView[i], "btn"));
      return;
    }
    FAIL() << "no branch task to hand in";
  };
  faults().dropNext("PQTaskFinish");
  tapHandIn();
  ASSERT_TRUE(until([&] { return game.wire().count("PQTaskFinish") == 1; }));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(tasks.submitting(id));
  core::command().run("ui hide", {std::string(game::TaskUI::kName)});
  ASSERT_TRUE(until([&] { return !pop->isOpen(game::TaskUI::kName); }));
  tapHandIn();
  ASSERT_TRUE(until([&] { return !tasks.hasTask(id); })) << "the second tap was never answered";
  EXPECT_EQ(game.wire().count("PQTaskFinish"), 2u);
  EXPECT_FALSE(tasks.submitting(id));
  ASSERT_TRUE(quiet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
