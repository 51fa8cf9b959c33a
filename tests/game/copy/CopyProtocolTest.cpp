// The copy requests, the commit queue of a walk and the copy replies, over an in-memory
// link: the test plays the server.
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/session/IncomingDispatch.h"
#include "trans/Record.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;
using game::CopyFightData;

// Chunk kinds, shortened for the t3(kind, id, val) lists below. For a fight chunk the third number
// matters most: its fight and its seed are looked up under it, so t3(kFight, 7001, 4) needs both
// under key 4.
constexpr std::uint32_t kBox = c::kCopyEventTypeBox;
constexpr std::uint32_t kReward = c::kCopyEventTypeReward;
constexpr std::uint32_t kGut = c::kCopyEventTypeGut;
constexpr std::uint32_t kShop = c::kCopyEventTypeShop;
constexpr std::uint32_t kFight = c::kCopyEventTypeFight;
constexpr std::uint32_t kMeet = c::kCopyEventTypeFightMeet;

// A won fight with one order and one default player entry. The commit tests check that the order
// travels with the fight.
CopyFightData won(std::uint32_t orderId) {
  CopyFightData f;
  f.isWin = true;
  f.order_list.push_back(trans::SFightOrder{1, orderId, 1});
  f.fight_info_list.push_back(trans::SFightPlayerSimple{});
  return f;
}

class CopyProtocol : public CopyFixture {
 protected:
  // The handler captures this and the event manager outlives the fixture, so the destructor must
  // take it off again. Otherwise a later CopyGetList would call into a destroyed test.
  CopyProtocol() {
    setUser(account());
    core::eventMgr().addListener(ET::CopyGetList, onList);
  }
  ~CopyProtocol() override { core::eventMgr().removeListener(ET::CopyGetList, onList); }

  void search() { core::command().run("copy search"); }
  // Reads everything the link has sent since the test began, in sending order, and copies it out.
  // A count of 1 therefore means one fight in the whole test so far, not one since the last check.
  std::vector<trans::PQCopyCommitEventFight> fightsSent() const {
    std::vector<trans::PQCopyCommitEventFight> out;
    for (const auto& s : link->sent())
      if (auto* q = s.message.as<trans::PQCopyCommitEventFight>()) out.push_back(*q);
    return out;
  }
  // Plain commits as (posi, index) pairs. Fights are another message type and do not show up here,
  // so the order between a plain step and a fight has to be checked through sent().
  std::vector<std::pair<std::int32_t, std::int32_t>> plainsSent() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& s : link->sent())
      if (auto* q = s.message.as<trans::PQCopyCommitEvent>()) out.emplace_back(q->posi, q->index);
    return out;
  }
  // The record goes in compressed whatever the result is, so a test can send a refusal together
  // with a record and see which of the two the reply handler follows.
  static trans::PRCopyOpen openReply(const trans::SUserCopy& w, std::int32_t result = 0) {
    trans::PRCopyOpen r;
    r.result = result;
    r.data = trans::zlib::compressRecord(w);
    return r;
  }

  int lists = 0;
  // A member initialiser, so it is ready before the constructor body registers it. Adding and
  // removing use this same handler object.
  core::EventMgr::Handler onList =
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { ++lists; });
};

TEST_F(CopyProtocol, PlainStepsQueueOnlyTheLatestBehindUnsentFights) {
  walk(walkOf(1011, {t3(kBox, 901, 0), t3(kShop, 0, 0), t3(kFight, 7001, 4), t3(kReward, 903, 0), t3(kBox, 0, 0)}));
  search();
  search();
  EXPECT_EQ(requests->search_event().size(), 1u);
  EXPECT_EQ(requests->search_event()[0].posi, 1) << "the shop step replaced the box step";
  EXPECT_TRUE(fightsSent().empty() && plainsSent().empty()) << "plain steps wait for a commit";

  // An elite single fight stays queued; a plain step goes behind it.
  model->fightBossType = 2;
  // The walk stands on the fight chunk at posi 2. The command's argument, 77, goes out as the
  // fight id in place of the chunk's val 4.
  model->fightData = won(5);
  core::command().run("copy commit oneMonster", {std::int64_t{77}});
  ASSERT_EQ(requests->search_event().size(), 2u);
  EXPECT_TRUE(requests->search_event()[1].fight);
  // Puts the walk on the chunk after the fight, so that the next search is the plain step {3, 0}.
  // With a fight as the queue's last entry it is appended, where the shop step had replaced the
  // box step.
  model->copy->posi = 3;
  search();
  ASSERT_EQ(requests->search_event().size(), 3u) << "[plain, fight, latest plain]";
  EXPECT_EQ(requests->search_event()[2].posi, 3);

  core::command().run("copy commit");
  EXPECT_TRUE(requests->search_event().empty());
  // {0, 0} is missing because {1, 0} replaced it in the queue. {3, 0} is the step taken after the
  // fight.
  EXPECT_EQ(plainsSent(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {3, 0}}));
  ASSERT_EQ(fightsSent().size(), 1u);
  EXPECT_EQ(fightsSent()[0].fight_id, 77u);
  EXPECT_EQ(user().copy.posi, 4) << "the server view takes the walk's place";
  // prePosi stands one past the walk's place: posi 4 gives 5.
  EXPECT_EQ(rewards->prePosi, 5);
}

TEST_F(CopyProtocol, AnEncounterMeetsThenFightsAndSendsItsFightAtOnce) {
  // The box after the encounter keeps the fight from being the last step. A copy's last fight is
  // held back for about a second and would not be seen at once.
  auto w = walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kMeet, 7001, 12), t3(kBox, 0, 0)});
  w.posi = 3;
  walk(w);
  search();
  EXPECT_EQ(model->copy->posi, 3);
  EXPECT_EQ(model->copy->index, 1);
  EXPECT_EQ(lists, 0) << "the meeting step announces nothing";
  ASSERT_EQ(requests->search_event().size(), 1u);
  // The entry holds the place before the step: index 0 was queued while the walk moved on to index
  // 1 of the same chunk.
  EXPECT_EQ(requests->search_event()[0], (game::QueuedEvent{3, 0}));

  model->fightData = won(9);
  search();
  EXPECT_EQ(model->copy->posi, 4);
  EXPECT_EQ(model->copy->index, 0);
  // The win is used up by the step, so one result cannot carry the walk through a second fight.
  EXPECT_FALSE(model->fightData);
  EXPECT_EQ(lists, 1);
  ASSERT_EQ(fightsSent().size(), 1u);
  EXPECT_EQ(fightsSent()[0].posi, 3);
  EXPECT_EQ(fightsSent()[0].index, 1);
  EXPECT_EQ(fightsSent()[0].fight_id, 12u) << "the chunk's val";
  EXPECT_EQ(fightsSent()[0].order_list.size(), 1u);
  // The fight at {3, 1} follows the meeting step at {3, 0} of the same chunk, and only the fight
  // goes out. In the oneMonster case above the earlier plain step stays queued and is sent.
  EXPECT_TRUE(plainsSent().empty()) << "the meeting step was dropped behind the fight";
}

TEST_F(CopyProtocol, AStoryCommitsEachStepAtItsPositionAndItsFightAsAFight) {
  // The story is the sixth of seven chunks, so finishing it leads to posi 6 and not to the end of
  // the copy.
  auto w = walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0),
                         t3(kGut, 30, 66), t3(kBox, 0, 0)});
  w.posi = 5;
  walk(w);
  // One log entry for each step of the story. The one of type kGutTypeFight brings its own orders,
  // so model->fightData is not set here.
  core::Value log = core::Value::array(
      {core::Value::object({{"type", 1}, {"index", 0}}),
       core::Value::object({{"type", std::int64_t{c::kGutTypeFight}},
                            {"index", 1},
                            {"orderList", core::Value::array({trans::toValue(trans::SFightOrder{2, 8, 1})})}}),
       core::Value::object({{"type", 1}, {"index", 2}})});
  // One command walks the whole log: {5, 0} is queued, the fight at {5, 1} is sent and takes that
  // step's place, and {5, 2} is queued after it.
  core::command().run("copy search", {log});
  ASSERT_EQ(fightsSent().size(), 1u);
  EXPECT_EQ(fightsSent()[0].posi, 5);
  EXPECT_EQ(fightsSent()[0].index, 1);
  EXPECT_EQ(fightsSent()[0].fight_id, 66u) << "the story chunk's val";
  EXPECT_TRUE(plainsSent().empty()) << "the first step was dropped behind the fight";
  // The fight was sent at once, but the plain step behind it still waits for the next commit.
  ASSERT_EQ(requests->search_event().size(), 1u);
  EXPECT_EQ(requests->search_event()[0], (game::QueuedEvent{5, 2}));
  EXPECT_EQ(model->copy->posi, 6);
  EXPECT_EQ(model->copy->index, 0);
}

TEST_F(CopyProtocol, TheLastStepCommitsAndClosesAfterASecond) {
  walk(walkOf(1011, {t3(kBox, 0, 0), t3(kFight, 7001, 4)}));
  search();
  model->fightData = won(3);
  search();
  EXPECT_TRUE(fightsSent().empty()) << "nothing at once";
  EXPECT_EQ(model->pre_copy_id, 1011u);
  // The two ticks bracket the delay: no close after 0.85 seconds, and a close by 1.05 in all.
  tick(0.85);
  EXPECT_EQ(link->count("PQCopyClose"), 0u);
  tick(0.2);
  EXPECT_TRUE(model->isSendMsg);
  ASSERT_EQ(fightsSent().size(), 1u);
  EXPECT_EQ(fightsSent()[0].posi, 1);
  EXPECT_EQ(link->count("PQCopyClose"), 1u);
  EXPECT_TRUE(model->wait_close);
  // Copied once, because the iterators compared below must belong to the same vector. The commit
  // has to leave before the close, while the copy it belongs to is still open.
  auto names = sent();
  EXPECT_LT(std::find(names.begin(), names.end(), "PQCopyCommitEventFight"),
            std::find(names.begin(), names.end(), "PQCopyClose"));
}

TEST_F(CopyProtocol, RefurbishAsksOnlyWithAFightAhead) {
  // Only a shop and a box lie ahead after the search, so there is no fight to refresh.
  walk(walkOf(1011, {t3(kBox, 0, 0), t3(kShop, 0, 0), t3(kBox, 0, 0)}));
  search();
  model->isNeedRefurish = true;
  core::command().run("copy refurbish");
  // The flag is cleared even though no request goes out; left set, it would still call for a
  // refresh that has nothing to ask for.
  EXPECT_FALSE(model->isNeedRefurish);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 0u);
  EXPECT_EQ(plainsSent().size(), 1u) << "the queue was still committed";

  // An encounter counts as a fight ahead as well, here one chunk past the walk's place.
  walk(walkOf(1011, {t3(kBox, 0, 0), t3(kMeet, 7001, 4)}));
  core::command().run("copy refurbish", {"enter_copy"});
  EXPECT_EQ(link->count("PQCopyRefurbish"), 1u);
  EXPECT_TRUE(model->wait_ref);
  EXPECT_TRUE(game::incomingDispatch().hasPendingResend("PQCopyRefurbish"));
}

TEST_F(CopyProtocol, RefurbishReplyKeepsTheWalksPlace) {
  auto w = walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kMeet, 7001, 4)});
  walk(w);
  // The walk stands inside the encounter at {4, 1} while the record in the reply still says posi
  // 0. The two places differ so that the checks can tell which one was kept.
  model->copy->posi = 4;
  model->copy->index = 1;
  model->wait_ref = true;
  game::copyMgr().isChange = true;
  // Changed after the walk was set up, so 999 can reach the model only through the reply.
  w.seed[4].value = 999;
  trans::PRCopyRefurbish r;
  r.data = trans::zlib::compressRecord(w);
  link->deliver(r);
  EXPECT_FALSE(model->wait_ref);
  EXPECT_EQ(model->copy->posi, 4);
  EXPECT_EQ(model->copy->index, 1);
  EXPECT_EQ(model->copy->seed[4].value, 999u);
  EXPECT_EQ(user().copy.posi, 0) << "the server view is the record";
  // Follows the walk's place, 4 + 1, and not the server view's posi 0.
  EXPECT_EQ(rewards->prePosi, 5);
  EXPECT_FALSE(game::copyMgr().isChange);
}

TEST_F(CopyProtocol, OpenRepliesEndTheWaitWhateverTheirResult) {
  core::command().run("copy open", {std::int64_t{1011}});
  EXPECT_TRUE(model->wait_open);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u);
  EXPECT_TRUE(game::incomingDispatch().hasPendingResend("PQCopyOpen"));

  // This refusal carries a full record, yet the model stays without a copy: the result decides,
  // not the presence of data.
  link->deliver(openReply(walkOf(1011, {t3(kBox, 0, 0)}), static_cast<std::int32_t>(trans::err::kErrCopyNotExist)));
  EXPECT_FALSE(model->wait_open);
  EXPECT_FALSE(model->copy) << "a refusal changes no record";

  auto w = walkOf(1021, {t3(kBox, 0, 0), t3(kFight, 7001, 4)});
  w.posi = 1;
  // kErrCopyExist is the exception among the errors: the record sent with it is the copy already
  // open, and it is taken like a success. No open is waiting at this point, and the reply still
  // counts.
  link->deliver(openReply(w, static_cast<std::int32_t>(trans::err::kErrCopyExist)));
  ASSERT_TRUE(model->copy);
  EXPECT_EQ(model->copy->copy_id, 1021u);
  EXPECT_EQ(user().copy.copy_id, 1021u);
  EXPECT_EQ(rewards->prePosi, 2);
}

// Every key the server refuses an open with ends its wait at once: no overlay held to its
// time-out, no re-send.
TEST_F(CopyProtocol, AnOpenRefusedWithAnyOfItsKeysStopsWaitingAtOnce) {
  for (const char* key :
       {"kErrCopyParam", "kErrCopyData", "kErrCopyNotExist", "kErrCopyNotPass", "kErrCopyFront", "kErrCopyUndone"}) {
    SCOPED_TRACE(key);
    core::command().run("copy open", {std::int64_t{1011}});
    // Stops a pass that would prove nothing, since wait_open would be false afterwards even if no
    // open had started. It also shows that the previous key's refusal left the next open free to
    // go out.
    ASSERT_TRUE(model->wait_open);
    refuse(key);
    EXPECT_FALSE(model->wait_open);
    EXPECT_EQ(model->refusedOpen, 1011u);
    EXPECT_FALSE(game::incomingDispatch().hasPendingResend("PQCopyOpen"));
  }
}

TEST_F(CopyProtocol, CloseOpensTheNextCopyOnlyOnSuccess) {
  passed({1011});
  walk(walkOf(1011, {t3(kBox, 0, 0)}));
  model->wait_close = true;
  // The 5 is the result. A failed close ends the wait but keeps copy 1011 as the open one.
  link->deliver(trans::PRCopyClose{{}, 5});
  EXPECT_FALSE(model->wait_close);
  EXPECT_EQ(user().copy.copy_id, 1011u);
  EXPECT_EQ(link->count("PQCopyOpen"), 0u);
  // Result 0 this time. wait_close is already false, and the reply still clears the copy and asks
  // for the next.
  link->deliver(trans::PRCopyClose{});
  EXPECT_EQ(user().copy.copy_id, 0u);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u);
}

TEST_F(CopyProtocol, ARefusedCommitIsLoggedAndTheWalkTakenAgainFromTheServer) {
  walk(walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0)}));
  search();
  model->strength = 4;
  trans::PRCopyCommitEvent refused;
  refused.posi = 0;
  refused.result = static_cast<std::int32_t>(trans::err::kErrCopyEventOrder);
  link->deliver(refused);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("refused"), std::string::npos);
  EXPECT_TRUE(requests->search_event().empty());
  // The strength counted for the walked steps goes with the queue, because those steps will be
  // walked again from the server's place.
  EXPECT_EQ(model->strength, 0u);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u);
  trans::PRCopyCommitEventFight again;
  // Another refusal, for a fight this time, while the open is still unanswered. It is logged as
  // well, which makes the two errors counted at the end.
  again.result = 1;
  link->deliver(again);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u) << "one open while it waits";

  auto server = walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0), t3(kBox, 0, 0)});
  link->deliver(openReply(server, static_cast<std::int32_t>(trans::err::kErrCopyExist)));
  EXPECT_EQ(model->copy->posi, 0) << "back at the server's place";
  link->deliver(trans::PRCopyCommitEvent{});
  EXPECT_EQ(errors().size(), 2u) << "an accepted commit logs nothing more";
}

TEST_F(CopyProtocol, UnsafeRecordsAreLoggedAndReadAsNothing) {
  // shape breaks one part of a sound three-chunk record, and logged is a piece of the message
  // expected for it.
  struct Case {
    const char* what;
    void (*shape)(trans::SUserCopy&);
    const char* logged;
  };
  const Case cases[] = {
      {"negative posi", [](trans::SUserCopy& w) { w.posi = -3; }, "posi -3 outside"},
      {"oversized posi", [](trans::SUserCopy& w) { w.posi = 40; }, "posi 40 outside"},
      {"short reward", [](trans::SUserCopy& w) { w.reward.resize(1); }, "reward has 1 entries"},
      {"short coins", [](trans::SUserCopy& w) { w.coins.clear(); }, "coins has 0 lists"},
      {"missing fight", [](trans::SUserCopy& w) { w.fight.clear(); }, "no fight under key 4"},
      {"missing seed", [](trans::SUserCopy& w) { w.seed.clear(); }, "no seed under key 4"},
      {"unknown kind", [](trans::SUserCopy& w) { w.chunk[0].cate = 9; }, "unknown kind 9"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto w = walkOf(1011, {t3(kBox, 901, 0), t3(kShop, 0, 0), t3(kFight, 7001, 4)});
    k.shape(w);
    // Errors pile up over the cases, so the count before the reply gives the index of the first
    // one this case adds. The ASSERT_GT below keeps that index inside the list.
    const std::size_t mark = errors().size();
    link->deliver(openReply(w));
    auto now = errors();
    ASSERT_GT(now.size(), mark);
    EXPECT_NE(now[mark].find(k.logged), std::string::npos) << now[mark];
    // Every walk helper stays inside the record.
    model->getChunkStrength();
    model->enabledSearch();
    model->getNextFight();
    rewards->getCurReward();
    rewards->getCurTotalRewardList();
    // Three searches for three chunks, so that a walk from the start gets as far as the fight
    // chunk, whose fight or seed some cases remove.
    search();
    search();
    search();
  }
}

TEST_F(CopyProtocol, AnUnknownChunkKindIsSkipped) {
  // The box behind the unknown chunk gives the skip somewhere to land: posi goes from 0 to 1.
  walk(walkOf(1011, {t3(1, 0, 0), t3(kBox, 0, 0)}));
  search();
  EXPECT_EQ(model->copy->posi, 1);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("unknown kind 1; skipped"), std::string::npos);
}

TEST_F(CopyProtocol, MopupDataSetsCountersAndCountsAFirstClearAsThreeStars) {
  passed({1011});
  // The open copy is 1021 while the reward below names 1011, so the stars do not go to whichever
  // copy is open.
  model->copy = walkOf(1021, {});
  trans::PRCopyMopupData round{{}, 1, c::kCopyMopupAttrRound, 101001, 0};
  link->deliver(round);
  EXPECT_EQ(user().mopup.normal_round[101001], 0u);
  EXPECT_EQ(model->starReward, (game::StarReward{1011, 3}));
  EXPECT_EQ(model->getNewBoss(1, 1)->boss_id, 101001u);
  // Type 2 fills the elite maps, and the attribute picks the map: times gets 2, reset gets 1. The
  // normal maps must stay untouched.
  link->deliver(trans::PRCopyMopupData{{}, 2, c::kCopyMopupAttrTimes, 1010010, 2});
  link->deliver(trans::PRCopyMopupData{{}, 2, c::kCopyMopupAttrReset, 1010010, 1});
  EXPECT_EQ(user().mopup.elite_times[1010010], 2u);
  EXPECT_EQ(user().mopup.elite_reset[1010010], 1u);
  EXPECT_TRUE(user().mopup.normal_times.empty());
}

TEST_F(CopyProtocol, LogRepliesStoreTheLogAndAnnounceTheClearance) {
  std::vector<std::int64_t> cleared;
  // intOr(-1) makes an event without an integer show up as -1 in the list.
  auto h = core::EventMgr::handler(
      [&](const core::Value& v, const core::EventName&) { cleared.push_back(v.intOr(-1)); });
  // The handler writes to the local vector, so it has to be removed before the test returns. The
  // checks in between are EXPECTs, which do not leave early and skip that removal.
  core::eventMgr().addListener(ET::CopyClearance, h);
  user().copy.copy_id = 1011;
  model->isSendMsg = true;
  trans::PRCopyLogList list;
  list.data[1011] = {1011, 50};
  link->deliver(list);
  EXPECT_FALSE(model->isSendMsg);
  EXPECT_EQ(cleared, std::vector<std::int64_t>{1011});
  // A single log is added to the map and does not replace it: 1011 from the list stays, which
  // makes two entries.
  link->deliver(trans::PRCopyLog{{}, {1012, 60}});
  EXPECT_EQ(model->getCopyLogById(1012)->time, 60u);
  EXPECT_EQ(user().copy_log_map.size(), 2u);
  core::eventMgr().removeListener(ET::CopyClearance, h);
}

TEST_F(CopyProtocol, BossRequestsAndReplies) {
  core::command().run("copy fihgtBoss", {std::int64_t{2}, std::int64_t{1010010}});
  core::command().run("copy saodang", {std::int64_t{1}, std::int64_t{101001}, std::int64_t{3}});
  core::command().run("copy resetBoss", {std::int64_t{1}, std::int64_t{101001}});
  core::command().run("copy takePresent", {std::int64_t{2}, std::int64_t{1}, std::int64_t{c::kCopyAreaAttrFullStar}});
  // The first argument is the mopup type and the second the boss id; the sweep takes a count as
  // its third.
  EXPECT_EQ(link->last<trans::PQCopyBossFight>()->mopup_type, 2);
  EXPECT_EQ(link->last<trans::PQCopyBossMopup>()->count, 3u);
  EXPECT_EQ(link->last<trans::PQCopyMopupReset>()->boss_id, 101001u);
  EXPECT_EQ(link->last<trans::PQCopyAreaPresentTake>()->area_attr, c::kCopyAreaAttrFullStar);

  trans::PRCopyBossFight fight;
  fight.seed = 42;
  fight.coins = {t3(1, 0, 5)};
  // The reply is split: the coins stay in the model as the boss reward, and the seed goes to the
  // fight port as an entry marked as not part of the walk.
  link->deliver(fight);
  EXPECT_EQ(model->getBossReward, fight.coins);
  auto& entries = game::copy_ports::copyFightPort().entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].seed, 42u);
  EXPECT_FALSE(entries[0].walk);

  trans::PRCopyAreaData area;
  area.data.area_id = 3;
  area.data.normal_pass_take_time = 9;
  link->deliver(area);
  EXPECT_EQ(user().area_log_map[3].normal_pass_take_time, 9u);
}

TEST_F(CopyProtocol, FightLogsAreAskedOncePerTenSecondsUntilCached) {
  core::command().run("copy load fightlog", {std::int64_t{101001}});
  core::command().run("copy load fightlog", {std::int64_t{101001}});
  EXPECT_EQ(link->count("PQCopyFightLogLoad"), 1u);
  // Eleven seconds take the clock past the ten-second limit, so the same question may go out
  // again.
  t.clock->advance(11);
  core::command().run("copy load fightlog", {std::int64_t{101001}});
  EXPECT_EQ(link->count("PQCopyFightLogLoad"), 2u);
  trans::PRCopyFightLogLoad r;
  r.copy_id = 101001;
  r.list.resize(2);
  link->deliver(r);
  // The limit has run out here too, so only the cached list can explain why nothing is sent.
  t.clock->advance(11);
  core::command().run("copy load fightlog", {std::int64_t{101001}});
  EXPECT_EQ(link->count("PQCopyFightLogLoad"), 2u) << "a cached list is never asked again";
}

TEST_F(CopyProtocol, StaminaCostsOfTheCurrentChunk) {
  auto w = walkOf(1011, {t3(kMeet, 7001, 4), t3(kBox, 0, 0)});
  w.reward[0] = t3(3, 0, 0);
  walk(w);
  EXPECT_EQ(model->getChunkStrength(), 3u) << "the meeting step costs the reward's cate";
  model->copy->index = 1;
  EXPECT_EQ(model->getChunkStrength(), 6u) << "the fight step costs the monster's strength";
  // Returns the cost and also adds it to model->strength. The display then reads 24, which is 30
  // less the 6 used.
  EXPECT_EQ(model->useChunkStrength(), 6u);
  EXPECT_EQ(model->strength, 6u);
  EXPECT_EQ(game::copy_ports::copyHudPort().strengthShown, 24);
  EXPECT_TRUE(model->enabledSearch());
  // 26 used of 30 leaves 4, too little for the fight's 6. With 6 used, 24 were left and the step
  // was allowed.
  model->strength = 26;
  EXPECT_FALSE(model->enabledSearch());
  auto next = model->getNextFight();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->key, 4u);
  EXPECT_EQ(next->seed, 1004u);
  EXPECT_EQ(model->getCurrCopyMonster(), std::make_pair(1011u, 7001u));
  // posi 0 of two chunks. The encounter is half done at index 1, but that does not count as
  // progress.
  EXPECT_EQ(model->getCopyGuage(1011), std::make_pair(std::int64_t{0}, std::int64_t{2}));
  EXPECT_EQ(model->getCopyGuage(1021), std::make_pair(std::int64_t{6}, std::int64_t{6}));
}

TEST_F(CopyProtocol, TheLoginSeedsTheWalkAndOpensACopyOnlyWhenNoneIsOpen) {
  auto u = account();
  u.copy_log_map[1011] = {1011, 10};
  u.mopup.normal_round[101001] = 0;
  u.copy = walkOf(1021, {t3(kBox, 0, 0), t3(kBox, 0, 0)});
  // The login record is already one step in, and the walk must go on from there instead of
  // starting the copy over.
  u.copy.posi = 1;
  trans::PRUserData d;
  d.role_id = kRole;
  d.data = trans::zlib::compressRecord(u);
  link->deliver(d);
  ASSERT_TRUE(model->copy);
  EXPECT_EQ(model->copy->copy_id, 1021u);
  EXPECT_EQ(model->copy->posi, 1);
  EXPECT_EQ(rewards->prePosi, 2);
  EXPECT_EQ(link->count("PQCopyOpen"), 0u);
  EXPECT_EQ(model->areaBossList[1][1].size(), 1u);

  // The same login data without an open copy: now the next one is asked for.
  u.copy = {};
  d.data = trans::zlib::compressRecord(u);
  link->deliver(d);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u);
  EXPECT_TRUE(model->wait_open);
}

TEST_F(CopyProtocol, LogoutDropsTheLoginsMarksAndUnsentSteps) {
  walk(walkOf(1011, {t3(kBox, 0, 0), t3(kBox, 0, 0)}));
  search();
  model->starReward = game::StarReward{1011, 2};
  model->bossRecordData[5].resize(1);
  core::eventMgr().dispatch(ET::UserLogout);
  EXPECT_FALSE(model->starReward);
  EXPECT_TRUE(model->bossRecordData.empty());
  // The box step was still waiting for a commit. Kept over the logout, it would go out under the
  // next login.
  EXPECT_TRUE(requests->search_event().empty());
}

}  // namespace
}  // namespace copy_test
