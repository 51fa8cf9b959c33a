// The arena model over its replies: the own row and opponents, records, the result, the
// last-seen-rank red point, the real-player panel wait and what a logout leaves.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "game/arena/ArenaData.h"
#include "game/formation/FormationData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/WaitedRequests.h"
#include "manager/LocalDataMgr.h"
#include "trans/gen/Constants.h"
#include "support/ServerRefusal.h"

namespace {

namespace c = trans::consts;

// The fight value follows the rank, so rank 90 gives 1090, and a card can be told from its
// neighbours by either number.
trans::SSingleArenaOpponent opponent(std::uint32_t id, std::uint32_t rank, std::string name = "rival") {
  trans::SSingleArenaOpponent o;
  o.target_id = id;
  o.rank = rank;
  o.name = std::move(name);
  o.team_level = 20;
  o.fight_value = 1000 + rank;
  return o;
}

// Each test starts logged in with the arena feature registered but without an own row: the row
// appears only once a test delivers an info reply. The arena pointer is borrowed from the global
// model and is not freed here.
struct ArenaDataTest : player_test::RulesFixture {
  ArenaDataTest() {
    // The design tables' directory goes in before the feature is registered and the login runs, so
    // that whatever they read can be found there.
    core::use<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-arena", true);
    game::registerFeature(t.root, "arena");
    arena = &game::arenaData();
    loginWith(account());
  }
  // Five opponents are sent, one more than the cards hold. The second and fourth have ids from
  // 1000000 up, which count as real players, so cutting the list at four keeps both and drops only
  // id 14. The caller sets the own and the best rank, since the best rank decides how a lost fight
  // is treated.
  trans::PRSingleArenaInfo info(std::uint32_t rank, std::uint32_t best) {
    trans::PRSingleArenaInfo r;
    r.info.cur_rank = rank;
    r.info.max_rank = best;
    r.info.add_times = 1;
    r.info.cur_times = 2;
    r.info.time_cd = 777;
    r.info.opponent_list = {opponent(12, 90), opponent(1000001, 80), opponent(13, 70), opponent(1000002, 60),
                            opponent(14, 50)};
    return r;
  }
  // The frame run here lets the refusal take effect before the caller checks anything.
  void refuse(std::string_view key) {
    testing_support::deliverRefusal(*link, key);
    frames(1);
  }
  game::ArenaData* arena = nullptr;
};

TEST_F(ArenaDataTest, InfoFillsTheOwnRowThenTheOpponents) {
  EXPECT_EQ(arena->ownRow(), nullptr);
  link->deliver(info(120, 100));
  frames(1);
  const auto* row = arena->ownRow();
  // Stops the test here, since the lines below read through the pointer.
  ASSERT_NE(row, nullptr);
  // 5 free, base 3, one purchase, two fights, no activity.
  EXPECT_EQ(row->left, 6);
  // The total leaves the fights out: 5 free + 1 purchase * 3 = 8, and 8 - 2 fights gives the 6
  // left.
  EXPECT_EQ(row->all, 8);
  EXPECT_EQ(row->rank, 120);
  EXPECT_EQ(row->historytop, 100);
  EXPECT_EQ(row->calcul, "22:00");
  EXPECT_EQ(row->cd, 777);
  // Four cards at most; two real players among them.
  ASSERT_EQ(arena->getArenaList().size(), 4u);
  EXPECT_EQ(arena->getArenaList()[3].id, 1000002u);
  EXPECT_EQ(arena->realrole, 2);
  auto counts = game::ports::arenaPort().ownEntry();
  // The port must report the same count as the row, since other features read the arena through
  // it.
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->left, 6);

  // A purchase recounts; a refresh with an empty list empties the cards.
  trans::PRSingleArenaAddTimes add;
  // The reply carries the number of purchases so far, not an increase: 5 + 2 * 3 = 11 in all and
  // 11 - 2 fights = 9 left. Adding it to the earlier purchase would give 14 and 12.
  add.add_times = 2;
  add.cur_times = 2;
  link->deliver(add);
  trans::PRSingleArenaRefresh empty;
  link->deliver(empty);
  frames(1);
  EXPECT_EQ(arena->ownRow()->left, 9);
  EXPECT_EQ(arena->ownRow()->all, 11);
  EXPECT_TRUE(arena->getArenaList().empty());
  EXPECT_EQ(arena->realrole, 2);  // counted only by a list that brings opponents
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The info reply is what makes the own row. A purchase, a win or a cleared cooldown that comes
// earlier has nothing to change, so it is dropped whole: no row appears, no result is kept and the
// cooldown stays 0.
TEST_F(ArenaDataTest, RepliesBeforeTheOwnRowAreIgnored) {
  trans::PRSingleArenaAddTimes add;
  add.add_times = 2;
  link->deliver(add);
  trans::PRSingleBattleReply won;
  won.win_flag = c::kFightLeft;
  won.cur_rank = 10;
  link->deliver(won);
  trans::PRSingleArenaClearCD cd;
  cd.time_cd = 50;
  link->deliver(cd);
  frames(1);
  EXPECT_EQ(arena->ownRow(), nullptr);
  EXPECT_FALSE(arena->getWinFlag());
  EXPECT_FALSE(arena->lishiflag);
  EXPECT_EQ(arena->getCdTime(), 0);
}

// A win is shown, and so is a loss by a player whose best rank is still 0, which marks the first
// fight. With a best rank of 100 a loss shows nothing, and flag 7 names no side, so it shows
// nothing even with best rank 0.
TEST_F(ArenaDataTest, ResultOfWinsAndOfAFirstLoss) {
  trans::PRSingleBattleReply r;
  r.cur_rank = 100;
  r.add_rank = 20;
  r.coin = {c::kCoinGold, 0, 500};
  struct Case {
    const char* what;
    std::uint32_t best, flag;
    bool shown;
  };
  for (const Case& k : {Case{"won", 100, c::kFightLeft, true}, Case{"lost with a best rank", 100, c::kFightRight, false},
                        Case{"first fight lost", 0, c::kFightRight, true}, Case{"odd flag", 0, 7, false}}) {
    SCOPED_TRACE(k.what);
    // The info goes first because the battle reply is judged against the best rank it brings. The
    // cases share one model, so the second also proves that the win shown by the first does not
    // linger.
    link->deliver(info(120, k.best));
    r.win_flag = k.flag;
    link->deliver(r);
    frames(1);
    EXPECT_EQ(arena->lishiflag, k.shown);
    ASSERT_EQ(arena->getWinFlag().has_value(), k.shown);
    // The result is read only where one is expected, as reading an empty optional is undefined.
    if (k.shown) {
      EXPECT_EQ(arena->getWinFlag()->rank, 100);
      EXPECT_EQ(arena->getWinFlag()->addrank, 20);
    }
  }
}

// Three records go in and two come out, in the reverse of the reply's order: 1, 2, 3 becomes 3, 1
// once record 2 is skipped.
TEST_F(ArenaDataTest, RecordsComeNewestFirstAndOddOnesAreSkipped) {
  const std::int64_t now = data->getServerTime();
  trans::PRSingleArenaLog r;
  for (std::uint32_t k = 1; k <= 3; ++k) {
    trans::SSingleArenaLog log;
    log.fight_id = k;
    log.ack_id = kRole;
    log.def_id = 100 + k;
    log.def_name = "<b>def" + std::to_string(k);
    // Flag 0 on record 2 names neither side as the winner, which is what makes it the odd one.
    log.win_flag = k == 2 ? 0 : c::kFightLeft;
    // The times step back with k, to 60, 120 and 180 seconds before now.
    log.log_time = static_cast<std::uint32_t>(now - 60 * k);
    r.fightlog_list.push_back(log);
  }
  link->deliver(r);
  frames(1);
  ASSERT_EQ(arena->getRecordList().size(), 2u);
  EXPECT_EQ(arena->getRecordList()[0].fightid, 3u);
  EXPECT_EQ(arena->getRecordList()[1].fightid, 1u);
  EXPECT_EQ(arena->getRecordList()[1].name, "<b>def1");  // kept as plain text
  // An empty list leaves them.
  link->deliver(trans::PRSingleArenaLog{});
  frames(1);
  EXPECT_EQ(arena->getRecordList().size(), 2u);
  // The count also shows that the empty list delivered above is not treated as an error.
  EXPECT_EQ(errors().size(), 1u);  // the record without a winner
}

// A larger rank number is a worse place, so a stored 120 against a server rank of 150 is a fall
// and sets the red point, while 150 against 120 is a climb. A stored \"0\", \"x1\" or empty text
// gives no rank to compare with and leaves the point off.
TEST_F(ArenaDataTest, FallSinceLastSeenSetsTheRedPoint) {
  auto& local = core::use<manager::LocalDataMgr>();
  struct Case {
    const char* stored;
    std::uint32_t server;
    bool red;
  };
  for (const Case& k : {Case{"120", 150, true}, Case{"0", 150, false}, Case{"150", 120, false},
                        Case{"x1", 150, false}, Case{"", 150, false}}) {
    SCOPED_TRACE(k.stored);
    // The order matters: the clear drops what the case before left, the stored text is then
    // written and loaded, and only after that does the server's rank arrive to be compared with
    // it.
    arena->clear();
    local.save_string(kRole, game::ArenaData::kLocalRank, k.stored);
    arena->loadRank();
    trans::PRSingleArenaMyRank my;
    my.rank = k.server;
    link->deliver(my);
    frames(1);
    EXPECT_EQ(arena->isRedPoint(), k.red);
  }
  arena->clear();
  // This reply sets the red point by itself, with no ranks compared.
  link->deliver(trans::PRSingleArenaBattleed{});
  frames(1);
  EXPECT_TRUE(arena->isRedPoint());
}

// One test walks through the ways a panel wait can end: its own answer, its time-out and a refusal
// that belongs to it. In between, it delivers answers and refusals that belong to something else
// and checks that the wait survives them.
TEST_F(ArenaDataTest, PanelReplyContinuesTheChallengeAndATimeOutEndsIt) {
  link->deliver(info(120, 100));
  frames(1);
  int opened = 0;
  std::size_t entries = 0;
  // Rebinding replaces the line-up's command with a counter, so the test sees whether the
  // challenge went on without opening a window. Only the size of the list is kept, not the
  // pointer, so nothing outlasts the call.
  core::command().rebind("arenauerimformation", [&](const core::Command::Args& a) {
    ++opened;
    if (const auto* l = a.at(0).opaqueAs<game::FormationList>()) entries = l->size();
    return core::Value();
  });
  arena->waitPanel(1000001);
  ASSERT_TRUE(link->last<trans::PQUserSingleArenaPanel>());
  EXPECT_EQ(link->last<trans::PQUserSingleArenaPanel>()->target_id, 1000001u);
  trans::PRUserSingleArenaPanel panel;
  panel.target_id = 1000001;
  // Three blank entries are enough, as the test only checks that the same number reaches the
  // line-up.
  panel.data.formation_map.resize(3);
  link->deliver(panel);
  frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(entries, 3u);
  // The info reply had set this count to 2; by the time the panel is answered it is back to 0.
  EXPECT_EQ(arena->realrole, 0);
  EXPECT_EQ(arena->UserPanels.count(1000001), 1u);

  // A second challenge whose panel never comes: its own time-out ends the wait; another
  // player's panel is not its answer.
  arena->outShowFlag = arena->isIntoScene = true;
  // The flags were raised by hand just above, so finding outShowFlag down later shows that the
  // time-out lowered it.
  arena->waitPanel(1000002);
  link->deliver(panel);
  frames(1);
  ASSERT_TRUE(arena->waitingPanel()) << "another player's panel";
  EXPECT_EQ(opened, 1);
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value(game::ArenaData::kPanelWaitKey));
  ASSERT_TRUE(arena->waitingPanel()) << "the overlay's over-time is the request's own time-out now";
  // Half a second past the limit, so that the time-out has surely fired.
  seconds(game::WaitedRequests::kDefaultTimeout + 0.5);
  EXPECT_FALSE(arena->waitingPanel());
  EXPECT_EQ(arena->realrole, 0);
  EXPECT_FALSE(arena->outShowFlag);
  ASSERT_FALSE(tips->errors.empty());
  EXPECT_EQ(tips->errors.back(), "请求超时");
  panel.target_id = 1000002;
  link->deliver(panel);  // late: stored, no line-up opens
  frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(arena->UserPanels.count(1000002), 1u);

  // A refusal of the panel request ends it the same way; one with no wait out ends nothing.
  arena->waitPanel(1000002);
  refuse("kErrSingleArenaNotExist");
  // The refusal arrives with no time having passed, so it is what ended the wait here and not the
  // clock.
  EXPECT_FALSE(arena->waitingPanel());
  refuse("kErrSingleArenaGold");
  EXPECT_TRUE(errors().empty()) << "a known key";

  // The keys of a clear, a refresh or a challenge refused meanwhile are not the panel's:
  // it keeps its wait and takes its own answer (the line-up binds its command again).
  core::command().rebind("arenauerimformation", [&](const core::Command::Args&) {
    ++opened;
    return core::Value();
  });
  arena->waitPanel(1000002);
  for (const char* other : {"kErrSingleArenaGold", "kErrSingleArenaCD", "kErrSingleArenaTimes"}) {
    refuse(other);
    ASSERT_TRUE(arena->waitingPanel()) << other;
  }
  // The panel still carries target 1000002 from the late answer above, so it matches the wait now
  // running and raises the opened count from 1 to 2.
  link->deliver(panel);
  frames(1);
  EXPECT_FALSE(arena->waitingPanel());
  EXPECT_EQ(opened, 2);
}

// The overlay is watched through its two commands, so the recorded list must hold one show and one
// hide for each wait, whether an answer or the time-out ended it.
TEST_F(ArenaDataTest, ThePreloadListsWaitEndsByItsAnswerOrItsTimeOut) {
  std::vector<std::string> waits;
  // The name is copied into each handler because it changes with every turn of the loop, while
  // both handlers write to the same list in the order they are called.
  for (const char* name : {"loading wait show", "loading wait hide"})
    core::command().rebind(name, [&waits, name](const core::Command::Args& a) {
      waits.push_back(std::string(name) + " " + a.at(0).stringOr(""));
      return core::Value();
    });
  link->deliver(info(120, 100));
  frames(1);
  // The request concerns real players, so the test first makes sure that the info reply brought
  // some.
  ASSERT_GT(arena->realrole, 0);
  arena->sendRealRole();
  EXPECT_TRUE(link->last<trans::PQUserSingleArenaPre>());
  trans::PRUserSingleArenaPre pre;
  // The lists are keyed by player id; one entry here must come back as one entry for that id.
  pre.s_map[1000001] = {{301, 1}};
  link->deliver(pre);
  frames(1);
  EXPECT_EQ(waits, (std::vector<std::string>{"loading wait show arenaui", "loading wait hide arenaui"}));
  EXPECT_EQ(arena->loadRealRoleById(1000001).size(), 1u);

  // Unanswered: the time-out takes the overlay down (the window, not open here, would ask again).
  waits.clear();
  // Taken before the wait starts, so the comparison below sees only refreshes that the time-out
  // itself would cause.
  const auto refreshes = link->count("PQSingleArenaRefresh");
  arena->sendRealRole();
  seconds(game::WaitedRequests::kDefaultTimeout + 0.5);
  EXPECT_EQ(waits, (std::vector<std::string>{"loading wait show arenaui", "loading wait hide arenaui"}));
  EXPECT_EQ(link->count("PQSingleArenaRefresh"), refreshes);
  // The late answer is still the server's lists.
  pre.s_map[1000001] = {{301, 1}, {302, 1}};
  link->deliver(pre);
  frames(1);
  // Two entries where there was one: the late reply was taken in although its wait had already
  // ended.
  EXPECT_EQ(arena->loadRealRoleById(1000001).size(), 2u);
}

// Each kind of state is filled first, the row, the cards, the result, the cooldown and the flags,
// so that finding it empty after the logout proves it was cleared and not merely never set.
TEST_F(ArenaDataTest, LogoutLeavesNothingForTheNextAccount) {
  link->deliver(info(120, 100));
  trans::PRSingleArenaReplyCD cd;
  cd.time_cd = 999;
  // Delivered after the info reply so that its 999 replaces the 777 set there.
  link->deliver(cd);
  trans::PRSingleBattleReply won;
  won.win_flag = c::kFightLeft;
  link->deliver(won);
  frames(1);
  arena->redPoint = arena->outShowFlag = true;
  ASSERT_EQ(arena->getCdTime(), 999);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(arena->ownRow(), nullptr);
  EXPECT_TRUE(arena->getArenaList().empty());
  EXPECT_FALSE(arena->getWinFlag());
  EXPECT_EQ(arena->getCdTime(), 0);
  EXPECT_FALSE(arena->redPoint);
  EXPECT_FALSE(arena->outShowFlag);
  // -1 stands for no known rank, so the next account's first rank cannot look like a fall.
  EXPECT_EQ(arena->localrank, -1);
  EXPECT_FALSE(game::ports::arenaPort().ownEntry());
}

TEST_F(ArenaDataTest, CommandsSendTheirRequests) {
  core::command().run("arenarank", {std::int64_t{1}, std::int64_t{50}});
  auto q = link->last<trans::PQSingleArenaRank>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->index, 1u);
  EXPECT_EQ(q->count, 50u);
  // Arguments of the wrong kind or range must not reach the server as they are: -5 put straight
  // into an unsigned 32-bit field would ask for 4294967291 rows, so the count becomes 0.
  core::command().run("arenarank", {std::string("x"), -5});
  EXPECT_EQ(link->last<trans::PQSingleArenaRank>()->count, 0u);
  for (const char* name : {"arenainfo", "arenarefresh", "arenaclear", "arenaaddtimes", "arenalog", "arenamyrank",
                           "arenarealrole", "arenacdtime", "arena get first reward"}) {
    // Counted anew for each name, so every command must send exactly one request even when run
    // without arguments.
    const auto before = link->sent().size();
    core::command().run(name, {});
    EXPECT_EQ(link->sent().size(), before + 1) << name;
  }
  // The rank list goes on to the world tree whoever asked.
  int heard = 0;
  // Only an event that really carries the rank reply is counted; a value of another type gives no
  // pointer.
  auto h = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    if (v.opaqueAs<trans::PRSingleArenaRank>()) ++heard;
  });
  core::eventMgr().addListener(core::EventType::ResFightRank, h);
  trans::PRSingleArenaRank ranks;
  ranks.list = {opponent(5, 1), opponent(6, 2)};
  link->deliver(ranks);
  frames(1);
  // The handler refers to a local counter, so it has to be taken off before the test returns.
  core::eventMgr().removeListener(core::EventType::ResFightRank, h);
  EXPECT_EQ(heard, 1);
  ASSERT_EQ(arena->getRandList().size(), 2u);
  EXPECT_EQ(arena->getRandList()[1].rank, 2u);
}

}  // namespace
