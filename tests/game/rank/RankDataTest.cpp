// The leaderboards' model: what a slot's first and later visits ask for, the two halves
// and the wait, the routing of the three shared replies, the arena slot's rows, and what
// a logout or a lost answer leaves.
#include <gtest/gtest.h>

#include "../player/RulesFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "game/arena/ArenaData.h"
#include "game/rank/RankData.h"
#include "game/rank/ports/RankPorts.h"
#include "game/session/WaitedRequests.h"
#include "trans/gen/Constants.h"

namespace {

namespace c = trans::consts;

struct ActivityRanks final : game::rank::ports::ActivityRankPort {
  void setRankData(const trans::PRRankIndex& reply) override { got.push_back(reply); }
  std::vector<trans::PRRankIndex> got;
};

trans::SRankData entry(std::uint32_t id, std::uint32_t value) {
  trans::SRankData e;
  e.info.id = id;
  e.info.first = value;
  e.base.name = "p" + std::to_string(id);
  return e;
}

trans::PRRankList list(std::initializer_list<std::uint32_t> ids) {
  trans::PRRankList r;
  for (auto id : ids) r.list.push_back(entry(id, id * 10));
  return r;
}

trans::PRRankIndex place(std::int32_t index) {
  trans::PRRankIndex r;
  r.index = index;
  r.data = entry(77, 5);
  return r;
}

struct RankDataTest : player_test::RulesFixture {
  RankDataTest() {
    for (const char* name : {"loading wait show", "loading wait hide"}) {
      core::command().bind(name, [this, name](const core::Command::Args& a) {
        waits.push_back(std::string(name) + " " + (a.empty() ? std::string() : a[0].stringOr("")));
        return core::Value();
      });
    }
    game::registerFeature(t.root, "formation");
    game::registerFeature(t.root, "arena");
    game::registerFeature(t.root, "rank");
    rank = &game::rankData();
    loginWith(account());
    atLogin = sent();
  }
  std::size_t sent() const { return link->sent().size(); }
  // What was sent since the login, by name.
  std::vector<std::string> asked() const {
    const auto all = link->sentNames();
    return {all.begin() + static_cast<std::ptrdiff_t>(atLogin), all.end()};
  }
  std::size_t atLogin = 0;

  game::RankData* rank = nullptr;
  ActivityRanks* activity = &t.root.install<game::rank::ports::ActivityRankPort>(std::make_unique<ActivityRanks>());
  std::vector<std::string> waits;
};

TEST_F(RankDataTest, FirstVisitAsksForBothHalvesAndASecondShowsTheCache) {
  rank->sendRankList();
  const auto ask = link->last<trans::PQRankListType>();
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->limit, 10u);
  EXPECT_EQ(ask->rank_type, c::kRankingTypeTeamLevel);
  EXPECT_EQ(ask->data_type, c::kRankAttrReal);
  EXPECT_EQ(ask->index, 0u);
  EXPECT_EQ(ask->count, 50u);
  const auto own = link->last<trans::PQRankIndex>();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->limit, 10u);
  EXPECT_EQ(own->rank_type, c::kRankingTypeTeamLevel);
  EXPECT_EQ(own->rank_attr, c::kRankAttrReal);
  EXPECT_EQ(own->target_id, kRole);
  EXPECT_EQ(asked(), (std::vector<std::string>{"PQRankListType", "PQRankIndex"}));
  EXPECT_EQ(waits, std::vector<std::string>{"loading wait show rankui"});

  // The list alone ends nothing; the own entry completes the pair.
  link->deliver(list({7, 8}));
  frames(1);
  EXPECT_TRUE(rank->waiting());
  link->deliver(place(3));
  frames(1);
  EXPECT_FALSE(rank->waiting());
  EXPECT_FALSE(rank->isMe);
  EXPECT_EQ(waits.back(), "loading wait hide rankui");
  ASSERT_EQ(rank->getRankList().size(), 2u);
  EXPECT_EQ(rank->getRankList()[1].info.id, 8u);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 3);

  const auto before = sent();
  rank->sendRankList();
  EXPECT_EQ(sent(), before);
  // A forced refresh asks for the own place first.
  rank->sendRankList(true);
  ASSERT_EQ(sent(), before + 2);
  EXPECT_TRUE(link->sent()[before].message.is<trans::PQRankIndex>());
  EXPECT_TRUE(link->sent()[before + 1].message.is<trans::PQRankListType>());
}

// Place replies come in the order of the requests: the leaderboards' goes to them even
// when the activity window cleared the flag for its own request sent after it.
TEST_F(RankDataTest, PlaceRepliesGoToWhoeverAskedInTurn) {
  rank->sendRankList();
  rank->isMe = false;  // the activity window's rank line clears it before its own request
  core::command().run("rankindex", {core::Value(), std::int64_t{5}, std::int64_t{1}, std::int64_t{kRole}});
  link->deliver(place(3));
  link->deliver(place(9));
  frames(1);
  ASSERT_EQ(activity->got.size(), 1u);
  EXPECT_EQ(activity->got[0].index, 9);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 3);
  EXPECT_TRUE(rank->waiting());  // the list is still out
  // One that nobody asked for follows the flag: the activities'.
  link->deliver(place(4));
  frames(1);
  EXPECT_EQ(activity->got.size(), 2u);

  // The list's own time-out ends the wait rather than holding every touch, with the red
  // time-out text; its late answer lands in the selected slot.
  tips->errors.clear();
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value(game::RankData::kWaitKey));
  EXPECT_TRUE(rank->waiting()) << "the overlay's over-time is the request's own time-out now";
  seconds(game::WaitedRequests::kDefaultTimeout + 0.5);
  EXPECT_FALSE(rank->waiting());
  EXPECT_EQ(waits.back(), "loading wait hide rankui");
  EXPECT_EQ(tips->errors, std::vector<std::string>{"请求超时"});
  EXPECT_EQ(t.root.get<game::WaitedRequests>().count("leaderboards"), 0u);
  link->deliver(list({1, 2, 3}));
  frames(1);
  EXPECT_EQ(rank->getRankList().size(), 3u);
  EXPECT_TRUE(errors().empty());
}

// The arena slot's halves end by the arena's refusal as by their time-out, and a refusal
// for another request sent before them is not theirs.
TEST_F(RankDataTest, AnArenaSlotRefusedEndsItsWaitOnce) {
  auto& ledger = t.root.get<game::WaitedRequests>();
  rank->index = 9;
  rank->type = game::RankType{0, game::RankType::kArena};
  int otherRefused = 0;
  game::WaitedRequests::Request before;
  before.feature = "arena";
  before.replies = {"PRUserSingleArenaPanel"};
  before.refusals = {"kErrSingleArenaNoLoad"};
  before.onRefused = [&](game::WaitedRequests::Id, const std::string&) { ++otherRefused; };
  ledger.wait(std::move(before));
  rank->sendRankList();
  ASSERT_EQ(ledger.count("leaderboards"), 2u);
  trans::PRSystemErrCode e;
  e.err_no = trans::findErr("kErrSingleArenaNoLoad").value_or(0);
  link->deliver(e);
  frames(1);
  EXPECT_EQ(otherRefused, 1);
  EXPECT_TRUE(rank->waiting());
  tips->errors.clear();
  link->deliver(e);
  frames(1);
  EXPECT_FALSE(rank->waiting());
  EXPECT_EQ(ledger.count("leaderboards"), 0u) << "both halves end with the wait";
  EXPECT_EQ(tips->errors, std::vector<std::string>{"请求超时"});
  trans::PRSingleArenaMyRank mine;
  mine.rank = 12;
  link->deliver(mine);
  frames(1);
  EXPECT_EQ(game::arenaData().severrank, 12) << "no request waits: the arena's";
}

// A refusal ends its own request only: the arena slot refused while another slot is asked
// for after it, that one keeps the overlay and takes its pair; the refused request's
// other half, answered after all, is the arena's.
TEST_F(RankDataTest, ARefusedRequestEndsAloneAndTheNextTakesItsPair) {
  auto& ledger = t.root.get<game::WaitedRequests>();
  const auto firstIndex = rank->index;
  const auto firstType = rank->type;
  rank->index = 9;
  rank->type = game::RankType{0, game::RankType::kArena};
  rank->sendRankList();
  rank->index = firstIndex;
  rank->type = firstType;
  rank->sendRankList();
  ASSERT_EQ(ledger.count("leaderboards"), 4u);
  tips->errors.clear();
  trans::PRSystemErrCode e;
  e.err_no = trans::findErr("kErrSingleArenaNoLoad").value_or(0);
  link->deliver(e);
  frames(1);
  EXPECT_TRUE(rank->waiting()) << "the second request is still out";
  EXPECT_EQ(ledger.count("leaderboards"), 2u) << "the refused request's own half went with it";
  EXPECT_EQ(tips->errors, std::vector<std::string>{"请求超时"});
  trans::PRSingleArenaMyRank mine;
  mine.rank = 12;
  link->deliver(mine);
  link->deliver(list({7, 8}));
  link->deliver(place(3));
  frames(1);
  EXPECT_EQ(game::arenaData().severrank, 12);
  EXPECT_FALSE(rank->waiting());
  EXPECT_EQ(waits.back(), "loading wait hide rankui");
  EXPECT_EQ(rank->getRankList().size(), 2u);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 3);
  EXPECT_TRUE(errors().empty());
}

// A second request before the first is answered: each half is filed by the request that
// asked, and a list longer than the 50 asked for is cut.
TEST_F(RankDataTest, TwoRequestsOutFileTheirOwnHalves) {
  rank->sendRankList();  // slot 1
  rank->index = 2;
  rank->type = game::RankType{c::kRankingTypeSoldier, {}};
  rank->sendRankList();  // slot 2, before slot 1's halves
  trans::PRRankList longList;
  for (std::uint32_t i = 1; i <= 60; ++i) longList.list.push_back(entry(i, i));
  link->deliver(list({1}));
  link->deliver(place(0));
  link->deliver(longList);
  link->deliver(place(6));
  frames(1);
  EXPECT_TRUE(activity->got.empty());
  EXPECT_FALSE(rank->waiting());
  EXPECT_EQ(rank->getRankList().size(), 50u);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 6);
  rank->index = 1;
  EXPECT_EQ(rank->getRankList().size(), 1u);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 0);
}

TEST_F(RankDataTest, TheArenaSlotIsFilledFromTheArenaRepliesItAskedFor) {
  rank->index = 9;
  rank->type = game::RankType{0, game::RankType::kArena};
  rank->time = c::kRankAttrCopy;  // whatever the mode, the arena asks the same
  rank->sendRankList();
  EXPECT_EQ(asked(), (std::vector<std::string>{"PQSingleArenaRank", "PQSingleArenaMyRank"}));
  EXPECT_EQ(link->last<trans::PQSingleArenaRank>()->index, 1u);
  EXPECT_EQ(link->last<trans::PQSingleArenaRank>()->count, 50u);

  trans::PRSingleArenaRank ranks;
  trans::SSingleArenaOpponent o;
  o.target_id = 1000007;
  o.name = "rival";
  o.team_level = 33;
  o.fight_value = 4321;
  ranks.list = {o};
  link->deliver(ranks);
  trans::PRSingleArenaMyRank mine;
  mine.rank = 1;
  link->deliver(mine);
  frames(1);
  ASSERT_EQ(rank->getRankList().size(), 1u);
  const auto& row = rank->getRankList()[0];
  EXPECT_EQ(row.info.first, 4321u);
  EXPECT_EQ(row.info.id, 1000007u);
  EXPECT_EQ(row.info.limit, 10u);
  EXPECT_EQ(row.info.second, 9u);
  EXPECT_EQ(row.base.team_level, 33u);
  ASSERT_TRUE(rank->getRankUs());
  EXPECT_EQ(rank->getRankUs()->index, 0);  // rank 1 shows as place 1
  EXPECT_EQ(rank->getRankUs()->data.info.id, kRole);
  EXPECT_EQ(rank->getRankUs()->target_id, kRole);
  EXPECT_FALSE(rank->isMe);
  EXPECT_TRUE(game::arenaData().getRandList().empty());  // not the arena's

  // Unranked is place -1; with the flag clear the arena takes its own rank again.
  rank->sendRankList(true);
  mine.rank = 0;
  link->deliver(ranks);
  link->deliver(mine);
  frames(1);
  EXPECT_EQ(rank->getRankUs()->index, -1);
  mine.rank = 44;
  link->deliver(mine);
  frames(1);
  EXPECT_EQ(game::arenaData().severrank, 44);
  EXPECT_EQ(rank->getRankUs()->index, -1);
}

TEST_F(RankDataTest, HalvesLandInTheSlotTheyWereAskedForAndALogoutEmptiesTheCaches) {
  rank->sendRankList();
  rank->index = 2;  // switched while the request is out
  rank->type = game::RankType{c::kRankingTypeSoldier, {}};
  link->deliver(list({1}));
  link->deliver(place(0));
  frames(1);
  EXPECT_TRUE(rank->getRankList().empty());
  EXPECT_FALSE(rank->waiting());
  rank->index = 1;
  EXPECT_EQ(rank->getRankList().size(), 1u);
  ASSERT_TRUE(rank->getRankUs());

  rank->index = 2;
  rank->sendRankList();
  link->deliver(list({4, 5}));
  link->deliver(place(1));
  frames(1);
  EXPECT_EQ(rank->getRankList().size(), 2u);

  rank->index = 2;
  rank->time = c::kRankAttrCopy;
  core::eventMgr().dispatch(core::EventType::UserLogout);
  rank->time = c::kRankAttrReal;
  EXPECT_TRUE(rank->getRankList().empty());
  EXPECT_FALSE(rank->getRankUs());
  EXPECT_EQ(rank->index, 2u);
  EXPECT_EQ(rank->type.ranking, c::kRankingTypeSoldier);

  // A slot out of range asks nothing and reads as empty.
  rank->index = 12;
  const auto before = sent();
  rank->sendRankList();
  EXPECT_EQ(sent(), before);
  EXPECT_TRUE(rank->getRankList().empty());
}

}  // namespace
