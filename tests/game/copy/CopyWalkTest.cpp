// The walk controller: step planning frame by frame, walk fights with their refurbish and
// hold, direct and one-chunk fights, next-copy flags and the story cues of a fight.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CopyFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/WaitedRequests.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;

constexpr std::uint32_t kBox = c::kCopyEventTypeBox;
constexpr std::uint32_t kGut = c::kCopyEventTypeGut;
constexpr std::uint32_t kShop = c::kCopyEventTypeShop;
constexpr std::uint32_t kFight = c::kCopyEventTypeFight;
constexpr std::uint32_t kMeet = c::kCopyEventTypeFightMeet;

// Records what the walk asks of the copy scene, the line-up and the stamina offer.
class CopyWalk : public CopyFixture {
 protected:
  // The handlers write into the fields below, so a test reads what the walk asked for. The 30
  // matters to the direct-fight test, where a cost of 31 brings up the stamina offer.
  CopyWalk() {
    setUser(account(10, 30));
    auto& cmd = core::command();
    cmd.bind("CopySceneBG doSpecialSearch", [this](const core::Command::Args&) {
      ++resolves;
      return core::Value();
    });
    cmd.bind("CopySceneBG showSearch", [this](const core::Command::Args& a) {
      searchOffers.push_back(!a.empty() && a[0].truthy());
      return core::Value();
    });
    // The start action arrives as an opaque std::function and is copied out, so a test can run it
    // later as the player's start touch would. If argument 1 holds no function, the former
    // lineUpStart stays, so a looping test has to clear it.
    cmd.bind("formation show monster", [this](const core::Command::Args& a) {
      lineUpMonster = a.at(0).intOr(0);
      lineUpCopy = a.at(3).intOr(0);
      lineUpBoss = a.at(4).truthy();
      if (const auto* f = a.at(1).opaqueAs<std::function<void()>>()) lineUpStart = *f;
      return core::Value();
    });
    cmd.unbind("show actTips");
    cmd.bind("show actTips", [this](const core::Command::Args& a) {
      offers.push_back(a.at(0).intOr(0));
      return core::Value(true);
    });
    cmd.rebind("loading wait show", [this](const core::Command::Args& a) {
      waits.insert(a.at(0).stringOr(""));
      return core::Value();
    });
    cmd.rebind("loading wait hide", [this](const core::Command::Args& a) {
      waits.erase(a.at(0).stringOr(""));
      return core::Value();
    });
    mgr = &game::copyMgr();
    fights = &game::copy_ports::copyFightPort();
  }

  void refurbished(const trans::SUserCopy& w) {
    trans::PRCopyRefurbish r;
    r.data = trans::zlib::compressRecord(w);
    link->deliver(r);
  }

  // Ticks in steps of 0.01 s so that a delay can be bracketed closely. The 1e-9 absorbs rounding
  // in the running sum: without it, a sum ending a hair under seconds would add one tick too many.
  void fine(double seconds) {
    for (double done = 0; done < seconds - 1e-9; done += 0.01) sched.tick(0.01);
  }

  int resolves = 0;
  std::vector<bool> searchOffers;
  std::int64_t lineUpMonster = 0, lineUpCopy = 0;
  bool lineUpBoss = false;
  std::function<void()> lineUpStart;
  std::vector<std::int64_t> offers;
  std::set<std::string> waits;  // the wait overlay's keys held
  game::CopyMgr* mgr = nullptr;
  game::copy_ports::CopyFightPort* fights = nullptr;
};

// Brackets the delay of a free step: for 0.1 s the clock runs 0.08 s with no resolve, then 0.04 s
// more, and at 0.12 s exactly one has come. For 0.5 s the checks fall at 0.48 s and 0.52 s.
TEST_F(CopyWalk, PlanningResolvesFreeStepsAfterTheirDelayAndOffersTheSearchForPaidOnes) {
  struct Case {
    const char* what;
    std::uint32_t kind;
    std::uint32_t cost;
    std::int32_t index;
    double resolvesAfter;  // < 0: waits for the search touch; 0: at once
  };
  // The same box resolves after 0.5 s when free and waits for the touch at cost 3. The encounter
  // costs 3 as well, but at index 1 its first half is done, so it resolves at once.
  const Case cases[] = {
      {"a free story", kGut, 0, 0, 0.1},
      {"a free box", kBox, 0, 0, 0.5},
      {"a free shop", kShop, 0, 0, 0.5},
      {"a paid box", kBox, 3, 0, -1},
      {"a paid encounter, first half", kMeet, 3, 0, -1},
      {"an encounter already met", kMeet, 3, 1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto w = walkOf(1011, {t3(k.kind, 7001, 4), t3(kBox, 0, 0)});
    w.reward[0].cate = k.cost;
    w.index = k.index;
    walk(w);
    resolves = 0;
    searchOffers.clear();
    model->isMetBoss = true;
    mgr->delayDoChunk();
    EXPECT_FALSE(model->isMetBoss);
    if (k.resolvesAfter < 0) {
      EXPECT_EQ(searchOffers, std::vector<bool>{true});
      tick(1.0);
      EXPECT_EQ(resolves, 0);
    } else if (k.resolvesAfter == 0) {
      EXPECT_EQ(resolves, 1);
      EXPECT_TRUE(searchOffers.empty());
    } else {
      fine(k.resolvesAfter - 0.02);
      EXPECT_EQ(resolves, 0) << "not before its delay";
      fine(0.04);
      EXPECT_EQ(resolves, 1);
      EXPECT_TRUE(searchOffers.empty());
    }
  }
}

// A box resolves after 0.5 s. Two plans made together leave one timer, so 0.6 s later there is one
// resolve, not two.
TEST_F(CopyWalk, OnlyOneStepTimerAndNoneAfterTheLastChunkOrAStop) {
  walk(freeWalkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0)}));
  mgr->delayDoChunk();
  mgr->delayDoChunk();
  tick(0.6);
  EXPECT_EQ(resolves, 1) << "a new plan kills the pending one";

  mgr->delayDoChunk();
  mgr->stop();
  tick(1.0);
  EXPECT_EQ(resolves, 1) << "a closed scene gets no step";

  // The walk has chunks 0 and 1, so posi 2 is past the last one. Planning there must neither start
  // a timer nor offer the search; a stepTimer() of 0 means none is pending.
  model->copy->posi = 2;
  mgr->delayDoChunk();
  tick(1.0);
  EXPECT_EQ(resolves, 1);
  EXPECT_TRUE(searchOffers.empty());
  EXPECT_EQ(mgr->stepTimer(), 0u);
}

TEST_F(CopyWalk, AWalkFightEntersWithTheRecordsFightSeedAndServerCoinsAndHoldsReplies) {
  // A plain fight keyed by its value (not 1): the check, the preload and the start agree.
  auto w = walkOf(1011, {t3(kBox, 0, 0), t3(kFight, 7001, 5)});
  w.coins[1] = {t3(1, 0, 50)};
  EXPECT_TRUE(game::CopyData::checkCopyRecord(w).empty());
  walk(w);
  // Asked before posi moves on to the fight, getNextFight looks past the box and gives key 5 with
  // seed 1005, the same pair the entry must carry later.
  auto next = model->getNextFight();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->key, 5u);
  EXPECT_EQ(next->seed, 1005u);
  model->copy->posi = 1;
  // With false the line-up comes first and the fight begins from its start action. With true, as
  // in the refurbish and cue tests, the fight is asked for without that touch.
  mgr->showCopyFormation(false);
  EXPECT_EQ(lineUpMonster, 7001);
  EXPECT_EQ(lineUpCopy, 1011);
  EXPECT_FALSE(lineUpBoss);
  ASSERT_TRUE(lineUpStart);
  EXPECT_TRUE(fights->entries.empty()) << "the fight waits for the line-up";

  lineUpStart();
  ASSERT_EQ(fights->entries.size(), 1u);
  const auto& e = fights->entries[0];
  EXPECT_EQ(e.fight.fight_id, 5u);
  EXPECT_EQ(e.seed, 1005u);
  ASSERT_EQ(e.coins.size(), 1u);
  EXPECT_EQ(e.coins[0].val, 50u);
  EXPECT_TRUE(e.walk);
  EXPECT_TRUE(game::incomingDispatch().locked());
  EXPECT_FALSE(model->isMonsterBoss);
}

// With isChange set, the start sends PQCopyRefurbish and puts the fight off. The reply's record
// then starts it and clears isChange; the incoming queue is not locked during the wait.
TEST_F(CopyWalk, AChangedLineUpMakesTheFightWaitForTheRefurbishAndUseItsSeed) {
  auto w = walkOf(1011, {t3(kMeet, 101001, 4)});
  w.index = 1;
  walk(w);
  mgr->isChange = true;
  mgr->showCopyFormation(true);
  EXPECT_TRUE(model->isMonsterBoss);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 1u);
  EXPECT_TRUE(fights->entries.empty());
  EXPECT_FALSE(game::incomingDispatch().locked());

  // 777 differs from the seed walked with, so finding it in the entry shows that the fight read
  // the reply's record. The 4 is the chunk's value, under which its seed is kept.
  w.seed[4].value = 777;
  refurbished(w);
  ASSERT_EQ(fights->entries.size(), 1u);
  EXPECT_EQ(fights->entries[0].seed, 777u);
  EXPECT_FALSE(mgr->isChange);

  refurbished(w);
  EXPECT_EQ(fights->entries.size(), 1u) << "the start runs once";
}

TEST_F(CopyWalk, AWindowOpenedDuringTheWalkMakesTheFightWaitToo) {
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  // isNeedRefurish holds the fight back just as isChange does, and a reply with an unchanged
  // record is enough to release it.
  model->isNeedRefurish = true;
  mgr->fightMonster();
  EXPECT_TRUE(fights->entries.empty());
  EXPECT_TRUE(mgr->waitsForRefurbish());
  refurbished(*model->copy);
  EXPECT_EQ(fights->entries.size(), 1u);
}

TEST_F(CopyWalk, NoFightWithoutMonsterRowOrSeedAndTheWaitOverlayGoesOnEveryPathThatStartsNone) {
  walk(walkOf(1011, {t3(kFight, 424242, 1)}));
  mgr->showCopyFormation(false);
  EXPECT_FALSE(lineUpStart) << "no monster row: not even the line-up";
  EXPECT_TRUE(fights->entries.empty());

  struct Case {
    const char* what;
    void (*shape)(trans::SUserCopy&);
    bool entered;  // whether the fight controller takes the fight
  };
  // The port's entries record what the controller was asked, not what it accepted. With no seed or
  // no fight it would accept but is not asked, so the count is 0; in the last case it is asked
  // once and refuses, so the count is 1.
  const Case cases[] = {
      {"no seed", [](trans::SUserCopy& w) { w.seed.clear(); }, true},
      {"no fight", [](trans::SUserCopy& w) { w.fight.clear(); }, true},
      {"refused by the fight controller", [](trans::SUserCopy&) {}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto w = walkOf(1011, {t3(kFight, 7001, 1)});
    k.shape(w);
    walk(w);
    fights->entries.clear();
    fights->enters = k.entered;
    lineUpStart = nullptr;
    mgr->showCopyFormation(false);
    ASSERT_TRUE(lineUpStart);
    lineUpStart();
    EXPECT_EQ(fights->entries.size(), k.entered ? 0u : 1u);
    EXPECT_TRUE(waits.empty()) << "the overlay would swallow every touch";
    EXPECT_FALSE(game::incomingDispatch().locked()) << "no fight, no hold";
  }
  fights->enters = true;
}

TEST_F(CopyWalk, AnUnansweredRefurbishOrARefusedBossFightEndsTheWait) {
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  mgr->isChange = true;
  mgr->showCopyFormation(false);
  lineUpStart();
  EXPECT_EQ(waits, std::set<std::string>{"copy"});
  EXPECT_TRUE(mgr->waitsForRefurbish());
  // The time-out is matched by key: "fight" leaves the wait alone, while "copy" ends it, hides the
  // overlay and drops the start put off, so the reply delivered afterwards finds nothing to run.
  core::eventMgr().dispatch(ET::LoadOverTime, core::Value("fight"));
  EXPECT_TRUE(mgr->waitsForRefurbish()) << "another key's time-out";
  core::eventMgr().dispatch(ET::LoadOverTime, core::Value("copy"));
  EXPECT_TRUE(waits.empty());
  EXPECT_FALSE(mgr->waitsForRefurbish()) << "a late reply does not throw the player into the fight";
  refurbished(*model->copy);
  EXPECT_TRUE(fights->entries.empty());

  model->fightBossType = 1;
  model->fightBossID = 101001;
  // The boss fight's refusals, the stamina's and a boss fight already under way, each end it.
  for (const char* key : {"kErrCopyStrengthNotEnought", "kErrCopyBossExist"}) {
    SCOPED_TRACE(key);
    mgr->showBossFormation();
    lineUpStart();
    EXPECT_EQ(waits, std::set<std::string>{"copy"});
    refuse(key);
    EXPECT_TRUE(waits.empty());
  }
}

// The campaign's waited requests are on the session's ledger: a refusal ends the request
// that lists it, and only while it waits; once it has ended the key is nobody's, and the
// session logs it.
TEST_F(CopyWalk, ARefusalEndsTheCampaignRequestWaitingForItAndOnlyWhileItWaits) {
  // Two refusals meet the same waiting refurbish. kErrCopyEventOrder is not one of its keys and
  // changes nothing; kErrCopyData is, and ends the wait, the overlay, wait_ref and the pending
  // re-send together.
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  mgr->isChange = true;
  mgr->showCopyFormation(false);
  lineUpStart();
  ASSERT_TRUE(mgr->waitsForRefurbish());
  refuse("kErrCopyEventOrder");  // a step's key: the commits' before the refurbish
  EXPECT_TRUE(mgr->waitsForRefurbish());
  EXPECT_EQ(waits, std::set<std::string>{"copy"});
  refuse("kErrCopyData");
  EXPECT_FALSE(mgr->waitsForRefurbish());
  EXPECT_TRUE(waits.empty());
  EXPECT_FALSE(model->wait_ref);
  EXPECT_FALSE(game::incomingDispatch().hasPendingResend("PQCopyRefurbish")) << "refused: not asked again";
  const std::size_t logged = errors().size();
  refuse("kErrCopyData");
  ASSERT_EQ(errors().size(), logged + 1) << "a refusal after its request ended acts on nothing";
  EXPECT_NE(errors().back().find("PRSystemErrCode: kErrCopyData"), std::string::npos) << errors().back();
  refurbished(*model->copy);
  EXPECT_TRUE(fights->entries.empty()) << "a late reply starts nothing";
}

// The session re-sends the refurbish (and the open) 30 s after an unanswered send: each
// send is on the ledger in its turn, and a refusal ends only the request it is for.
TEST_F(CopyWalk, ARefurbishReSendRefusedEndsItAloneWhileAnOpenWaits) {
  auto& ledger = core::use<game::WaitedRequests>();
  auto& dispatch = game::incomingDispatch();
  // The refurbish unanswered; its re-send refused while an open waits behind it.
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  mgr->isChange = true;
  mgr->showCopyFormation(false);
  lineUpStart();
  // 10.5 s is past the request's wait but short of the 30 s re-send, so the ledger entry is gone
  // while the re-send is still due. 20 s more brings the clock to 30.5 s and the second send.
  tick(10.5);
  ASSERT_FALSE(mgr->waitsForRefurbish());
  EXPECT_EQ(ledger.count("copy refurbish"), 0u);
  ASSERT_TRUE(dispatch.hasPendingResend("PQCopyRefurbish"));
  tick(20);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 2u);
  EXPECT_EQ(ledger.count("copy refurbish"), 1u) << "the re-send is on the ledger";
  core::command().run("copy open", {core::Value(std::int64_t{1012})});
  ASSERT_EQ(ledger.count("copy open"), 1u);
  // The refurbish and the open are both waiting here. The refurbish was re-sent before the open
  // went out, so the refusal goes to it and the open stays on the ledger.
  refuse("kErrCopyData");
  EXPECT_EQ(ledger.count("copy refurbish"), 0u);
  EXPECT_FALSE(dispatch.hasPendingResend("PQCopyRefurbish")) << "its end stops the re-sending";
  EXPECT_EQ(ledger.count("copy open"), 1u) << "the refurbish's refusal ended the open";
  EXPECT_TRUE(model->wait_open);
  trans::PRCopyOpen opened;
  opened.result = static_cast<std::int32_t>(trans::err::kErrCopyNotExist);
  link->deliver(opened);
  EXPECT_EQ(ledger.count("copy open"), 0u);
  EXPECT_FALSE(dispatch.hasPendingResend("PQCopyOpen"));
}

// The open lost: past its wait a boss fight's refusal is the boss fight's, and the open's
// re-send then waits its own 10 s, whose end stops the re-sending.
TEST_F(CopyWalk, ALostOpenLeavesTheRefusalOfABossFightSentAfterItToTheBossFight) {
  auto& ledger = core::use<game::WaitedRequests>();
  auto& dispatch = game::incomingDispatch();
  core::command().run("copy open", {core::Value(std::int64_t{1012})});
  // At 10.5 s the open has left the ledger, though its re-send is still pending. The boss fight
  // sent next is then the request that is waiting when kErrCopyData comes.
  tick(10.5);
  EXPECT_FALSE(model->wait_open);
  EXPECT_EQ(ledger.count("copy open"), 0u);
  model->fightBossType = 1;
  model->fightBossID = 101001;
  mgr->showBossFormation();
  lineUpStart();
  ASSERT_TRUE(mgr->waitsForBossFight());
  refuse("kErrCopyData");
  EXPECT_FALSE(mgr->waitsForBossFight());
  EXPECT_TRUE(dispatch.hasPendingResend("PQCopyOpen")) << "the boss fight's refusal ended the open";
  // 20 s more makes 30.5 s, just after the re-send, which is on the ledger again. A further 10.5 s
  // makes 41 s, past that send's own wait. The last 31 s would be long enough for a third send,
  // yet the count stays at 2.
  tick(20);
  EXPECT_EQ(ledger.count("copy open"), 1u);
  tick(10.5);
  EXPECT_EQ(ledger.count("copy open"), 0u);
  EXPECT_FALSE(dispatch.hasPendingResend("PQCopyOpen"));
  EXPECT_EQ(link->count("PQCopyOpen"), 2u);
  tick(31);
  EXPECT_EQ(link->count("PQCopyOpen"), 2u);
}

// A boss fight is answered by the fight against its boss.
TEST_F(CopyWalk, ABossFightTakesOnlyTheFightAgainstItsBoss) {
  model->fightBossType = 1;
  model->fightBossID = 101001;
  mgr->showBossFormation();
  lineUpStart();
  trans::PRCopyBossFight other;
  other.fight.def_id = 101002;
  // Both replies carry two entries, so they differ in def_id alone: 101002 is not the boss asked
  // for and leaves the wait running, and 101001 then still starts the fight.
  other.fight.fight_info_list.resize(2);
  link->deliver(other);
  EXPECT_TRUE(mgr->waitsForBossFight());
  EXPECT_TRUE(fights->entries.empty());
  trans::PRCopyBossFight own = other;
  own.fight.def_id = 101001;
  link->deliver(own);
  EXPECT_FALSE(mgr->waitsForBossFight());
  EXPECT_EQ(fights->entries.size(), 1u);
}

// The boss fight waits for its answer no longer than its own time-out: after that the
// player is put back, and an answer that comes late starts nothing wherever they are.
TEST_F(CopyWalk, ABossFightAnsweredAfterItsWaitRanOutStartsNoFight) {
  model->fightBossType = 1;
  model->fightBossID = 101001;
  mgr->showBossFormation();
  lineUpStart();
  ASSERT_TRUE(mgr->waitsForBossFight());
  // The two ticks bracket the time-out: at 9.5 s the fight is still awaited, at 10.5 s it has been
  // given up, with the overlay gone and kFightFailed shown once.
  tick(9.5);
  EXPECT_TRUE(mgr->waitsForBossFight());
  tick(1.0);
  EXPECT_FALSE(mgr->waitsForBossFight());
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(tips->errors, std::vector<std::string>{game::CopyMgr::kFightFailed});
  trans::PRCopyBossFight late;
  late.fight.fight_info_list.resize(2);
  late.coins = {t3(c::kCoinTeamXp, 0, 40)};
  link->deliver(late);
  EXPECT_TRUE(fights->entries.empty());
  EXPECT_TRUE(model->getBossReward.empty());
}

// A boss fight whose record the fight controller refuses puts the player back with none of
// the reply's rewards kept: the map's redraw would show the boss's experience.
TEST_F(CopyWalk, ABossFightTheControllerRefusesKeepsNoneOfItsRewards) {
  model->fightBossType = 1;
  model->fightBossID = 101001;
  mgr->showBossFormation();
  lineUpStart();
  // The port notes an entry even when it refuses it, hence the one entry expected below. The reply
  // leaves def_id unset and still reaches the controller, unlike the reply for 101002 in the
  // boss-matching test.
  fights->enters = false;
  trans::PRCopyBossFight oneSided;
  oneSided.fight.fight_info_list.resize(1);
  oneSided.coins = {t3(c::kCoinTeamXp, 0, 40), t3(c::kCoinMoney, 0, 300)};
  link->deliver(oneSided);
  fights->enters = true;
  ASSERT_EQ(fights->entries.size(), 1u);
  EXPECT_FALSE(mgr->waitsForBossFight());
  EXPECT_TRUE(waits.empty());
  EXPECT_TRUE(model->getBossReward.empty());
}

TEST_F(CopyWalk, AOneChunkCopyWonIsCommittedAndClosedAtOnceAndALossRecordsNothing) {
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  // Takes the lock an entered fight would hold, to show when it is lifted. After a loss it stays
  // and nothing is committed; after a win one call unlocks, commits and closes, since the fight
  // was the copy's single chunk.
  game::incomingDispatch().lock_queue(true);
  model->fightData = game::CopyFightData{{}, {}, false};
  mgr->commitNormalFight(9);
  EXPECT_EQ(link->count("PQCopyCommitEventFight"), 0u);
  EXPECT_TRUE(game::incomingDispatch().locked());

  model->fightData->isWin = true;
  mgr->commitNormalFight(9);
  EXPECT_FALSE(game::incomingDispatch().locked());
  EXPECT_EQ(link->count("PQCopyCommitEventFight"), 1u);
  EXPECT_EQ(link->count("PQCopyClose"), 1u);
}

TEST_F(CopyWalk, ADirectFightWaitsForTheRecordThenRefurbishesAndShowsTheLineUp) {
  // There is no record yet, so the call keeps retrying. Once one appears, 0.1 s is enough for the
  // refurbish to go out, and lineUpMonster stays 0 until its reply arrives.
  mgr->fightMonsterDirect(false);
  tick(0.5);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 0u);

  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  tick(0.1);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 1u);
  EXPECT_EQ(lineUpMonster, 0);
  refurbished(*model->copy);
  EXPECT_EQ(lineUpMonster, 7001);
}

TEST_F(CopyWalk, ADirectFightGivesUpAtTheWaitsLimitAndOffersStaminaWhenShort) {
  mgr->fightMonsterDirect(true);
  // Half a second past the limit the retries have ended with one logged error, and a record that
  // turns up later sends no refurbish.
  tick(game::CopyMgr::kDirectFightLimit + 0.5);
  ASSERT_EQ(errors().size(), 1u);
  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  tick(0.5);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 0u) << "retrying stopped";

  // One more than the account's 30: the stamina offer appears and no refurbish is sent.
  model->copy->reward[0].cate = 31;
  mgr->fightMonsterDirect(true);
  EXPECT_EQ(offers, std::vector<std::int64_t>{c::kCoinStrength});
  EXPECT_EQ(link->count("PQCopyRefurbish"), 0u);
}

// The request goes out from the line-up's start even with isChange set, which would make a walk
// fight send a refurbish first. isShowFormation is already true before that start.
TEST_F(CopyWalk, ABossFightOfTheDialogAsksTheServerFromTheLineUp) {
  model->fightBossType = 1;
  model->fightBossID = 101001;
  mgr->isChange = true;
  mgr->showBossFormation();
  EXPECT_TRUE(model->isShowFormation);
  EXPECT_EQ(lineUpMonster, 101001);
  EXPECT_TRUE(lineUpBoss);
  ASSERT_TRUE(lineUpStart);
  lineUpStart();
  EXPECT_TRUE(model->isMonsterBoss);
  EXPECT_EQ(link->count("PQCopyBossFight"), 1u);
  EXPECT_FALSE(game::incomingDispatch().locked()) << "boss fights take no hold";
}

TEST_F(CopyWalk, NewCopyFlagsFollowTheTeamLevel) {
  passed({1011, 1012, 1021, 1031});
  user().simple.team_level = 9;
  EXPECT_FALSE(mgr->isNewCopyOpen());
  user().simple.team_level = 10;
  EXPECT_TRUE(mgr->isNewCopyOpen());
  EXPECT_FALSE(mgr->checkNextCopy()) << "outside the main city";

  model->wait_open = true;
  // The arguments are the old and the new team level. 9 to 10 crosses the opening level, so
  // wait_open is cleared; 10 to 11 does not, and the flag stays.
  mgr->checkOpenNextCopy(9, 10);
  EXPECT_FALSE(model->wait_open) << "the map may ask for the next copy again";
  model->wait_open = true;
  mgr->checkOpenNextCopy(10, 11);
  EXPECT_TRUE(model->wait_open) << "already open before";

  user().simple.team_level = 20;
  EXPECT_FALSE(mgr->isNewEliteOpen());
}

TEST_F(CopyWalk, TheStoryCuesOfAFightAreMatchedOnKindAndMonster) {
  // The copy has to match too: changing the kind to kMeet, or the copy to 1012, finds no cues for
  // the same monster. The cues found are handed over with the fight.
  auto cues = mgr->getCopyGut(1011, t3(kFight, 7001, 1));
  ASSERT_TRUE(cues);
  EXPECT_EQ(cues->gut.at(0).objid, 31.0);
  EXPECT_FALSE(mgr->getCopyGut(1011, t3(kMeet, 7001, 1)));
  EXPECT_FALSE(mgr->getCopyGut(1012, t3(kFight, 7001, 1)));

  walk(walkOf(1011, {t3(kFight, 7001, 1)}));
  mgr->showCopyFormation(true);
  ASSERT_EQ(fights->cues.size(), 1u);
  EXPECT_TRUE(fights->cues[0]);
}

TEST_F(CopyWalk, OnlyEquipmentDropsAreQueued) {
  // The two items differ in item_id and guid alone, and it is the one with id 70 that is queued.
  trans::SUserItem potion;
  potion.item_id = 60;
  potion.guid = 1;
  trans::SUserItem sword;
  sword.item_id = 70;
  sword.guid = 2;
  mgr->equipPush(potion);
  mgr->equipPush(sword);
  ASSERT_EQ(mgr->equipList.size(), 1u);
  EXPECT_EQ(mgr->equipList.front().guid, 2u);
}

}  // namespace
}  // namespace copy_test
