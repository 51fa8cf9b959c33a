// The stand-in game server's answers to a copy walk, over the connection: the refresh that
// issues the fights of the chunks ahead, the steps taken only in walk order, a fight step
// checked by replaying its orders, and the close that clears a finished copy. The walk is
// the demo's copy 1011 (box, encounter, reward, fight), or 1012 (a story with a fight, a
// shop, a fight), and the new account's heroes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CopyWalkAnswers.h"
#include "PlayedFight.h"
#include "StandInLink.h"
#include "trans/Record.h"
#include "trans/Zlib.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace c = trans::consts;
namespace err = trans::err;

// A file that cannot be opened raises nothing here: the stream gives no characters, and the
// trouble shows only when the empty text is decoded.
core::Value demoFile(const char* name) {
  std::ifstream in(std::string(GC_SOURCE_DIR "/demo/accounts/") + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return core::safeDecodeJson(ss.str()).value();
}

// The chunks by posi are 0 the box, 1 the encounter (index 0 its meeting, index 1 its fight), 2
// the reward and 3 the last fight; posi 4 is the finished walk. Each call decodes the file afresh,
// so a test may change what it gets.
trans::SUserCopy copy1011() { return trans::fromValue<trans::SUserCopy>(demoFile("copies.json").get("1011")); }
// Story 101 (a talk, a fight, a talk) under value 2, a shop, the wolf king's fight.
trans::SUserCopy copy1012() { return trans::fromValue<trans::SUserCopy>(demoFile("copies.json").get("1012")); }

using Step = standin::CopyStep;

TEST(CopyWalkOrder, AStepIsTakenOnlyInWalkOrder) {
  // from and fromIndex are the server's place before the step, posi and index the place expected
  // after it. A Step is written as posi, index, whether it reports a fight, and the number of that
  // fight.
  struct Case {
    const char* what;
    std::int32_t from, fromIndex;
    Step step;
    std::uint32_t result;
    std::int32_t posi, index;
  };
  // Plain steps may be jumped over, a fight may not. From 0/0 the step 1/1 passes the box and the
  // meeting, and as it ends the encounter the place becomes 2/0. From the same 0/0 the step 2/0 is
  // refused, since the encounter's fight lies between and has not been reported. In the refused
  // rows the expected place equals the starting one: a refusal moves nothing.
  const Case cases[] = {
      {"the box", 0, 0, {0, 0, false, 0}, 0, 1, 0},
      {"the meeting, the box passed with it", 0, 0, {1, 0, false, 0}, 0, 1, 1},
      {"the encounter's fight, box and meeting passed with it", 0, 0, {1, 1, true, 1}, 0, 2, 0},
      {"the encounter's fight after its meeting", 1, 1, {1, 1, true, 1}, 0, 2, 0},
      {"the last fight, the reward passed with it", 2, 0, {3, 0, true, 1}, 0, 4, 0},
      {"a plain step beyond the encounter", 0, 0, {2, 0, false, 0}, err::kErrCopyFront, 0, 0},
      {"a fight beyond the encounter", 0, 0, {3, 0, true, 1}, err::kErrCopyFront, 0, 0},
      {"a plain step on the fight chunk", 3, 0, {3, 0, false, 0}, err::kErrCopyFront, 3, 0},
      {"a fight step on the box", 0, 0, {0, 0, true, 1}, err::kErrCopyFront, 0, 0},
      {"the encounter's fight naming another fight", 1, 1, {1, 1, true, 2}, err::kErrCopyFront, 1, 1},
      {"the meeting again", 1, 1, {1, 0, false, 0}, err::kErrCopyFront, 1, 1},
      {"a step behind the server's place", 2, 0, {1, 1, true, 1}, err::kErrCopyFront, 2, 0},
      {"a step past the end", 4, 0, {4, 0, false, 0}, err::kErrCopyFront, 4, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // takeCopyStep moves the walk it is given, so each case needs a new one.
    auto walk = copy1011();
    walk.posi = k.from;
    walk.index = k.fromIndex;
    EXPECT_EQ(standin::takeCopyStep(walk, k.step), k.result);
    EXPECT_EQ(walk.posi, k.posi);
    EXPECT_EQ(walk.index, k.index);
  }
  // A walk with no copy in it has an error of its own, apart from the one for a step out of order.
  trans::SUserCopy none;
  EXPECT_EQ(standin::takeCopyStep(none, {0, 0, false, 0}), err::kErrCopyNotExist);
}

TEST(CopyWalkOrder, AStorysFightComesAsAFightStepOfItsOwn) {
  struct Case {
    const char* what;
    std::int32_t fromIndex;
    Step step;
    std::uint32_t result;
    std::int32_t posi, index;
  };
  // In a story the index is the row last taken, not the next one as in the encounter: after the
  // fight at row 2 it stays 2, and row 3, the last, moves the place to 1/0. The first talk can be
  // passed along with the fight, but neither the last talk nor the shop can be reached while the
  // fight is unreported.
  const Case cases[] = {
      {"the talk before the fight", 0, {0, 1, false, 0}, 0, 0, 1},
      {"the fight, the talk passed with it", 0, {0, 2, true, 2}, 0, 0, 2},
      {"the last talk after the fight", 2, {0, 3, false, 0}, 0, 1, 0},
      {"the shop after the fight, the last talk passed with it", 2, {1, 0, false, 0}, 0, 2, 0},
      {"the last talk over the unreported fight", 0, {0, 3, false, 0}, err::kErrCopyFront, 0, 0},
      {"the shop over the unreported fight", 1, {1, 0, false, 0}, err::kErrCopyFront, 0, 1},
      {"a fight step on a talk", 0, {0, 1, true, 2}, err::kErrCopyFront, 0, 0},
      {"the fight naming another fight", 0, {0, 2, true, 1}, err::kErrCopyFront, 0, 0},
      {"the fight as a plain step", 0, {0, 2, false, 0}, err::kErrCopyFront, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto walk = copy1012();
    // Only the index is set; posi stays at the 0 of the demo file, the story's own chunk.
    walk.index = k.fromIndex;
    EXPECT_EQ(standin::takeCopyStep(walk, k.step), k.result);
    EXPECT_EQ(walk.posi, k.posi);
    EXPECT_EQ(walk.index, k.index);
  }
}

// Answers copy requests out of the fixture's own user and book. The handler holds the fixture by
// pointer, so a place or stamina a test writes into user counts from the next request on, and what
// the server changes can be read there after the answer. The book lasts from one request to the
// next, which lets a report be checked against the fight an earlier refresh issued.
struct CopyWalkAnswersTest : ::testing::Test, testing_support::StandInLink {
  standin::StandInTables tables{GC_SOURCE_DIR "/res", [](const std::string&) {}};
  standin::FightBook book;
  trans::SUserData user = trans::fromValue<trans::SUserData>(demoFile("new-account.json"));
  std::vector<std::string> said;

  CopyWalkAnswersTest() {
    user.copy = copy1011();
    wire.onRequest = [this](testing_support::StandInGameServer& s, const trans::AnyMessage& m) {
      standin::answerCopyWalk(s, m, user, 5151, book, tables, 1'700'000'000,
                              [this](const std::string& l) { said.push_back(l); });
    };
  }

  trans::SUserCopy refresh() {
    auto r = ask<trans::PRCopyRefurbish>(trans::PQCopyRefurbish{});
    EXPECT_TRUE(r);
    // The walk travels compressed inside the answer. A missing answer or data that does not unpack
    // gives an empty walk, whose copy_id is not the one expected and whose fights cannot be looked
    // up.
    return r ? trans::zlib::uncompressRecord<trans::SUserCopy>(r->data).value_or(trans::SUserCopy{}) : trans::SUserCopy{};
  }
  // The client's play of an issued fight: the simulation with the left side automatic.
  trans::PQCopyCommitEventFight played(const trans::SUserCopy& walk, std::int32_t posi, std::int32_t index,
                                       std::uint32_t key = 1) {
    // The key is the number the chunk gives its fight, under which the walk keeps both fight and
    // seed; at() throws if the refresh issued none.
    const trans::SFight& f = walk.fight.at(key);
    trans::SFightRecord record;
    record.fight_id = f.fight_id;
    record.fight_type = f.fight_type;
    // The play must use the seed the server issued, or the replay of its orders would run
    // differently and the report would be refused.
    record.fight_randomseed = walk.seed.at(key).value;
    record.fight_info_list = f.fight_info_list;
    const auto report = testing_support::playedReport(tables, record);
    trans::PQCopyCommitEventFight q;
    q.posi = posi;
    q.index = index;
    // The request's fight_id carries the key, not the fight_id of the issued fight that went into
    // the record above.
    q.fight_id = key;
    q.order_list = report.order_list;
    q.fight_info_list = report.fight_info_list;
    return q;
  }
};

TEST_F(CopyWalkAnswersTest, TheRefreshIssuesTheFightsAheadWithTheLineUpAndTheMonsters) {
  const trans::SUserCopy walk = refresh();
  ASSERT_EQ(walk.copy_id, 1011u);
  // Both fights of copy 1011 go by the number 1, so the walk has room for one of them at a time:
  // the next one ahead.
  ASSERT_EQ(walk.fight.count(1), 1u);
  const trans::SFight& f = walk.fight.at(1);
  EXPECT_EQ(f.fight_type, c::kFightTypeCopy);
  EXPECT_EQ(f.def_id, 1001u);  // the first fight ahead: the encounter's wolf
  ASSERT_EQ(f.fight_info_list.size(), 2u);
  EXPECT_EQ(f.fight_info_list[0].camp, c::kFightLeft);
  EXPECT_EQ(f.fight_info_list[0].player_guid, 5151u);
  EXPECT_EQ(f.fight_info_list[1].camp, c::kFightRight);
  EXPECT_NE(walk.seed.at(1).value, 0u);
  EXPECT_EQ(walk.seed.at(1).value, f.fight_randomseed);
  // Every refresh is a fresh fight.
  const trans::SUserCopy again = refresh();
  EXPECT_NE(again.fight.at(1).fight_id, f.fight_id);
  EXPECT_NE(again.seed.at(1).value, walk.seed.at(1).value);
}

TEST_F(CopyWalkAnswersTest, AFightStepIsTakenOnlyWithAReportThatReplaysToAWin) {
  const trans::SUserCopy walk = refresh();
  // The walk still stands at 0/0, so this report passes the box and the meeting along with the
  // fight.
  const auto good = played(walk, 1, 1);
  ASSERT_FALSE(good.order_list.empty());

  auto tampered = good;
  // One hit point more on a monster is enough: the orders still replay, but the fighters left no
  // longer match those reported.
  tampered.fight_info_list.back().soldier_list.front().hp += 1;
  auto r = ask<trans::PRCopyCommitEventFight>(tampered);
  ASSERT_TRUE(r);
  EXPECT_EQ(static_cast<std::uint32_t>(r->result), err::kErrFightCheck);
  EXPECT_EQ(user.copy.posi, 0);  // nothing recorded

  // The same good report sent for the last fight, which cannot be reached while the encounter's
  // fight is open; the refusal is about the order, not the replay.
  auto early = good;
  early.posi = 3;
  early.index = 0;
  r = ask<trans::PRCopyCommitEventFight>(early);
  ASSERT_TRUE(r);
  EXPECT_EQ(static_cast<std::uint32_t>(r->result), err::kErrCopyFront);
  EXPECT_EQ(user.copy.posi, 0);

  // The two refusals did not use the fight up: the report is accepted with no new refresh in
  // between.
  r = ask<trans::PRCopyCommitEventFight>(good);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, 0);
  EXPECT_EQ(r->fight_id, 1u);
  EXPECT_EQ(user.copy.posi, 2);
  EXPECT_EQ(user.copy.index, 0);
  // The same step again is behind the server's place now.
  r = ask<trans::PRCopyCommitEventFight>(good);
  ASSERT_TRUE(r);
  EXPECT_EQ(static_cast<std::uint32_t>(r->result), err::kErrCopyFront);
}

TEST_F(CopyWalkAnswersTest, AStorysFightIsIssuedWithTheMonsterItsRowNamesAndTakenOnlyWithAWinningReport) {
  user.copy = copy1012();
  const trans::SUserCopy walk = refresh();
  // This copy's fights have different numbers, so one refresh issues both: 2 for the story's, 1
  // for the fight chunk's.
  ASSERT_EQ(walk.fight.count(2), 1u);
  EXPECT_EQ(walk.fight.at(2).def_id, 1001u) << "the grey wolf of the story's fight row";
  EXPECT_EQ(walk.fight.at(1).def_id, 101001u) << "the fight chunk's wolf king";
  EXPECT_EQ(walk.seed.at(2).value, walk.fight.at(2).fight_randomseed);

  // The place and fight number are right for this step, so only the emptied lists can get it
  // refused.
  auto empty = played(walk, 0, 2, 2);
  empty.order_list.clear();
  empty.fight_info_list.clear();
  auto r = ask<trans::PRCopyCommitEventFight>(empty);
  ASSERT_TRUE(r);
  EXPECT_EQ(static_cast<std::uint32_t>(r->result), err::kErrFightCheck) << "nothing to replay";
  EXPECT_EQ(user.copy.index, 0);

  r = ask<trans::PRCopyCommitEventFight>(played(walk, 0, 2, 2));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, 0);
  EXPECT_EQ(user.copy.posi, 0);
  EXPECT_EQ(user.copy.index, 2);
  // After the empty braces come posi 0 and index 3, the talk that follows the fight.
  auto last = ask<trans::PRCopyCommitEvent>(trans::PQCopyCommitEvent{{}, 0, 3});
  ASSERT_TRUE(last);
  EXPECT_EQ(last->result, 0);
  EXPECT_EQ(user.copy.posi, 1) << "the story's last step passes it";
}

TEST_F(CopyWalkAnswersTest, OnlyAFinishedCopyClosesAndThenCountsAsCleared) {
  auto closed = ask<trans::PRCopyClose>(trans::PQCopyClose{});
  ASSERT_TRUE(closed);
  EXPECT_EQ(static_cast<std::uint32_t>(closed->result), err::kErrCopyUndone);
  EXPECT_EQ(user.copy.copy_id, 1011u);

  // The place is set by hand, without steps or reports. With the encounter behind, the refresh
  // puts the last fight under the number 1 that the wolf had before.
  user.copy.posi = 3;  // the encounter and the reward passed
  const trans::SUserCopy walk = refresh();
  EXPECT_EQ(walk.fight.at(1).def_id, 1002u);  // the fight chunk's pack
  auto plain = ask<trans::PRCopyCommitEvent>(trans::PQCopyCommitEvent{{}, 3, 0});
  ASSERT_TRUE(plain);
  EXPECT_EQ(static_cast<std::uint32_t>(plain->result), err::kErrCopyFront);  // a fight needs its report

  user.copy.posi = 4;  // the last fight passed
  closed = ask<trans::PRCopyClose>(trans::PQCopyClose{});
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->result, 0);
  EXPECT_TRUE(arrived("PRCopyLogList"));  // before the close, so the client knows the copy
  EXPECT_EQ(user.copy_log_map.count(1011), 1u);
  // Closing empties the walk, so a second close finds no copy at all rather than an unfinished
  // one.
  EXPECT_EQ(user.copy.copy_id, 0u);
  closed = ask<trans::PRCopyClose>(trans::PQCopyClose{});
  ASSERT_TRUE(closed);
  EXPECT_EQ(static_cast<std::uint32_t>(closed->result), err::kErrCopyNotExist);
}

TEST_F(CopyWalkAnswersTest, AStepCostsTheStaminaOfTheChunksItPasses) {
  // Copy 1011 with stamina costs on its reward entries: box 1, encounter 2 (its wolf, monster
  // 1001, costs 2 more for the fight), reward 3, fight 4.
  trans::SUserCopy walk = copy1011();
  // Gives the entries at posi 0 to 3 the costs 1 to 4, so that each sum below shows which chunks
  // were charged.
  for (std::uint32_t p = 0; p < 4; ++p) walk.reward[p].cate = p + 1;
  struct Case {
    const char* what;
    std::int32_t fromPosi, fromIndex, toPosi, toIndex;
    std::uint32_t stamina;
  };
  // A chunk's entry is charged once, when its first step is passed, and the monster's cost when
  // its fight is. So 0/0 to 1/1 costs 1 + 2 = 3, going on to 2/0 costs just the wolf's 2, and the
  // whole way from 0/0 to 2/0 costs 1 + 2 + 2 = 5. From 2/0 to 4/0 it is 3 + 4 = 7, the last
  // fight's monster adding nothing.
  const Case cases[] = {
      {"the box", 0, 0, 1, 0, 1},
      {"the box and the meeting half", 0, 0, 1, 1, 3},
      {"the encounter's fight after its meeting", 1, 1, 2, 0, 2},
      {"the encounter's fight with the box and the meeting", 0, 0, 2, 0, 5},
      {"the reward and the last fight", 2, 0, 4, 0, 7},
      {"no move", 2, 0, 2, 0, 0},
  };
  // copyStepStamina is handed only the two walks, so the tables are put in use through this
  // object, which has to last as long as the loop.
  standin::StandInTables::Use host(tables);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto before = walk, after = walk;
    before.posi = k.fromPosi;
    before.index = k.fromIndex;
    after.posi = k.toPosi;
    after.index = k.toIndex;
    EXPECT_EQ(standin::copyStepStamina(before, after), k.stamina);
  }
}

TEST_F(CopyWalkAnswersTest, AStepTakesItsStaminaAndPaysWhatItsChunksGive) {
  const trans::SUserCopy walk = refresh();
  const auto good = played(walk, 1, 1);
  const std::uint32_t money = user.coin.money, water = user.coin.water;
  // The encounter's fight costs its wolf's 2 stamina.
  user.simple.strength = 1;
  auto r = ask<trans::PRCopyCommitEventFight>(good);
  ASSERT_TRUE(r);
  // The report itself is good; 1 stamina against a cost of 2 refuses the whole step, so the place,
  // the stamina and the coins stay as they were.
  EXPECT_EQ(static_cast<std::uint32_t>(r->result), err::kErrCopyStrengthNotEnought);
  EXPECT_EQ(user.copy.posi, 0);
  EXPECT_EQ(user.simple.strength, 1u);
  EXPECT_EQ(user.coin.money, money);

  user.simple.strength = 5;
  // The report refused for stamina can be sent again once there is enough: 5 - 2 leaves 3.
  r = ask<trans::PRCopyCommitEventFight>(good);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->result, 0);
  EXPECT_EQ(user.simple.strength, 3u);
  EXPECT_EQ(user.coin.money, money + 200);  // the box's row: 200 money (and team xp)
  EXPECT_TRUE(arrived("PRNotifyCoin"));

  auto plain = ask<trans::PRCopyCommitEvent>(trans::PQCopyCommitEvent{{}, 2, 0});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->result, 0);
  // Counted from the money at the start: the 200 already paid and 100 more.
  EXPECT_EQ(user.coin.money, money + 300);  // the find's row: 100 money and 10 holy water
  EXPECT_EQ(user.coin.water, water + 10);
  EXPECT_EQ(user.simple.strength, 3u);  // its reward entry costs nothing
}

}  // namespace
