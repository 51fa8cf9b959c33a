// The game stand-in's friend answers. Over raw connections of the demo roles: a request to a
// role that logs in later, its acceptance with both sides told, a blacklisting that ends a
// friendship on both sides, gifts within their allowance and cooldown (and one that waits
// for an offline friend). On the answers alone: the refusals change nothing; the seed file
// is read whole or not at all. Through the client: the chat window's list fills FriendData
// with the demo relations.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DemoWorld.h"
#include "FriendAnswers.h"
#include "GameStandIn.h"
#include "StandInRoles.h"
#include "core/FileUtils.h"
#include "game/fight/FightDataMgr.h"
#include "game/friend/FriendData.h"
#include "manager/PopMgr.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;
namespace c = trans::consts;
namespace e = trans::err;

// The ids are consecutive, and login() computes with them, so a new role must extend the run. In
// the demo seed the veteran lists the master as a friend and the scholar as a stranger. The
// newcomer has no relation to the veteran and is below the level that may be asked for friendship.
constexpr std::uint32_t kVeteran = 5150, kNewcomer = 5151, kMaster = 5152, kScholar = 5153;

using Role = testing_support::WireRole;

// The demo accounts with one request waiting: the scholar's to the veteran.
fs::path accountsWithARequest(const fs::path& dir) {
  // Works on a copy in the scratch directory, because the seed is rewritten below and the demo's
  // own file must stay as it is.
  fs::create_directories(dir);
  fs::copy(GC_SOURCE_DIR "/demo/accounts", dir / "accounts", fs::copy_options::recursive);
  auto seed = core::FileUtils::readFile(dir / "accounts/friends.json").value_or("");
  const std::string none = "\"requests\": []";
  EXPECT_NE(seed.find(none), std::string::npos);
  // The search is for exact text, spacing included, so reformatting friends.json breaks it. The
  // expectation above does not stop the function, so this guard keeps replace() from being called
  // with npos, which would throw.
  if (auto at = seed.find(none); at != std::string::npos)
    seed.replace(at, none.size(), "\"requests\": [{\"from\": 5153, \"to\": 5150}]");
  core::FileUtils::writeFile(dir / "accounts/friends.json", seed);
  return dir / "accounts";
}

// Each line of the string pairs a role with its number, 5150 with 41 up to 5153 with 44, and
// login() must produce the same pairs. The function passed last prepares the accounts directory,
// so the added request is part of every test on this fixture.
struct FriendAnswersTest : ::testing::Test, testing_support::StandInRoles {
  FriendAnswersTest()
      : StandInRoles("standin_friends", "5150 41\n5151 42\n5152 43\n5153 44\n", accountsWithARequest) {}

  // Runs a fixed number of rounds over all the logged-in links and the server. It is for checks
  // that something does not arrive, where until() has no condition to wait for.
  void settle() {
    for (int i = 0; i < 100; ++i) {
      for (auto& p : roles) p->link.poll();
      game.pollFor(std::chrono::milliseconds(2));
    }
  }
  // Derives the role's number from its id: 5152 - 5150 + 41 = 43, as in the constructor's table.
  Role& login(std::uint32_t role) { return StandInRoles::login(role, role - 5150 + 41); }
  // The role's friend list as the stand-in answers it now, by id.
  std::map<std::uint32_t, trans::SUserFriend> listOf(Role& p) {
    // all() keeps the earlier replies too, so the new one is recognised by the count growing by
    // one, and the last list is the one read. This lets a test call listOf repeatedly on the same
    // role.
    const std::size_t before = p.all<trans::PRFriendList>().size();
    p.send(trans::PQFriendList{});
    EXPECT_TRUE(until([&] { return p.all<trans::PRFriendList>().size() == before + 1; }));
    std::map<std::uint32_t, trans::SUserFriend> out;
    const auto lists = p.all<trans::PRFriendList>();
    for (const auto& f : lists.back().friend_list) out[f.friend_id] = f;
    return out;
  }
  // Returns the count of the first matching stack, not a sum over stacks, and 0 when the item is
  // not in the common bag. The bag itself must exist in the map, since at() does not create it.
  static std::uint32_t countOf(const trans::SUserData& u, std::uint32_t item) {
    for (const auto& i : u.item_map.at(c::kBagFuncCommon))
      if (i.item_id == item) return i.count;
    return 0;
  }
};

// Follows two requests from asking to acceptance: one made while its target is offline and one
// from the seed. They differ in what the accepting side held before, which decides whether the
// change arrives as an add or an update.
TEST_F(FriendAnswersTest, ARequestWaitsForItsTargetAndItsAcceptanceReachesBothSides) {
  Role& veteran = login(kVeteran);
  // The seeded request of the scholar waited for the veteran's login.
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendRequest>().size() == 1; }));
  // In this notice target_id names the one who asks, not the one who receives it.
  EXPECT_EQ(veteran.all<trans::PRFriendRequest>()[0].target_id, kScholar);
  EXPECT_EQ(veteran.all<trans::PRFriendRequest>()[0].info.friend_name, "书童");
  EXPECT_EQ(veteran.all<trans::PRFriendRequest>()[0].info.friend_group, c::kFriendGroupStranger);

  auto list = listOf(veteran);
  // Checked before the lookups below, because operator[] would quietly insert an empty entry for
  // an absent role.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[kMaster].friend_group, c::kFriendGroupFriend);
  EXPECT_EQ(list[kMaster].friend_name, "管理员");
  EXPECT_EQ(list[kMaster].friend_level, 30u);
  EXPECT_EQ(list[kScholar].friend_group, c::kFriendGroupStranger);

  // The master asks the scholar, who is offline: the scholar hears of it at its login.
  Role& master = login(kMaster);
  trans::PQFriendMake make;
  make.target_id = kScholar;
  make.group = c::kFriendGroupFriend;
  master.send(make);
  // This answer only says that the request was taken. No friendship exists until the scholar sends
  // PQFriendOK.
  ASSERT_TRUE(until([&] { return master.all<trans::PRFriendMake>().size() == 1; }));
  EXPECT_EQ(master.all<trans::PRFriendMake>()[0].target_id, kScholar);
  Role& scholar = login(kScholar);
  ASSERT_TRUE(until([&] { return scholar.all<trans::PRFriendRequest>().size() == 1; }));
  EXPECT_EQ(scholar.all<trans::PRFriendRequest>()[0].target_id, kMaster);
  EXPECT_EQ(scholar.all<trans::PRFriendRequest>()[0].info.friend_name, "管理员");

  // The scholar accepts: both sides hear of the new friend.
  trans::PQFriendOK ok;
  // As in the notice, the target here is the role whose request is being accepted.
  ok.target_id = kMaster;
  scholar.send(ok);
  ASSERT_TRUE(until([&] { return master.all<trans::PRFriendUpdate>().size() == 1; }));
  ASSERT_TRUE(until([&] { return scholar.all<trans::PRFriendUpdate>().size() == 1; }));
  EXPECT_EQ(master.all<trans::PRFriendUpdate>()[0].info.friend_id, kScholar);
  EXPECT_EQ(master.all<trans::PRFriendUpdate>()[0].info.friend_group, c::kFriendGroupFriend);
  // An add, because the master had no relation with the scholar before. The veteran's acceptance
  // further down gives an update, since the scholar already stood in that list as a stranger.
  EXPECT_EQ(master.all<trans::PRFriendUpdate>()[0].set_type, c::kObjectAdd);
  EXPECT_EQ(scholar.all<trans::PRFriendUpdate>()[0].info.friend_name, "管理员");
  EXPECT_EQ(listOf(master)[kScholar].friend_group, c::kFriendGroupFriend);
  EXPECT_EQ(listOf(scholar)[kMaster].friend_group, c::kFriendGroupFriend);

  // The veteran accepts the seeded request: the stranger becomes a friend (an update).
  ok.target_id = kScholar;
  veteran.send(ok);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendUpdate>().size() == 1; }));
  EXPECT_EQ(veteran.all<trans::PRFriendUpdate>()[0].set_type, c::kObjectUpdate);
  EXPECT_EQ(veteran.all<trans::PRFriendUpdate>()[0].info.friend_group, c::kFriendGroupFriend);
  // The scholar's second update: the first came from accepting the master, so index 1 is the
  // veteran's.
  ASSERT_TRUE(until([&] { return scholar.all<trans::PRFriendUpdate>().size() == 2; }));
  EXPECT_EQ(scholar.all<trans::PRFriendUpdate>()[1].info.friend_id, kVeteran);
  // An answered request is gone.
  veteran.send(ok);
  // The same message is sent again. The first acceptance used up the request, so this one is
  // refused like an acceptance nobody asked for.
  ASSERT_TRUE(until([&] { return veteran.errors().size() == 1; }));
  EXPECT_EQ(veteran.errors()[0], e::kErrFriendNoExist);
  // The refusal went to its sender alone; the other two connections saw no error during the whole
  // exchange.
  EXPECT_TRUE(master.errors().empty());
  EXPECT_TRUE(scholar.errors().empty());
}

// The two sides end up different: the one who blacklists keeps a relation in another group, while
// the other side loses its relation altogether. That is why one hears an update and the other a
// deletion.
TEST_F(FriendAnswersTest, ABlacklistingEndsTheFriendshipOnBothSidesAndSilencesRequests) {
  Role& veteran = login(kVeteran);
  Role& master = login(kMaster);
  trans::PQFriendBlack black;
  black.target_id = kMaster;
  veteran.send(black);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendUpdate>().size() == 1; }));
  EXPECT_EQ(veteran.all<trans::PRFriendUpdate>()[0].set_type, c::kObjectUpdate);
  EXPECT_EQ(veteran.all<trans::PRFriendUpdate>()[0].info.friend_group, c::kFriendGroupBlack);
  ASSERT_TRUE(until([&] { return master.all<trans::PRFriendUpdate>().size() == 1; }));
  EXPECT_EQ(master.all<trans::PRFriendUpdate>()[0].set_type, c::kObjectDel);
  EXPECT_EQ(master.all<trans::PRFriendUpdate>()[0].info.friend_id, kVeteran);
  EXPECT_EQ(listOf(veteran)[kMaster].friend_group, c::kFriendGroupBlack);
  EXPECT_EQ(listOf(master).count(kVeteran), 0u);

  // The master's request is taken but never reaches the one who blacklisted it.
  trans::PQFriendRequest ask;
  ask.target_id = kVeteran;
  master.send(ask);
  // The blacklisted role gets the ordinary answer, so nothing in it tells the master that the
  // request went nowhere.
  ASSERT_TRUE(until([&] { return master.all<trans::PRFriendMake>().size() == 1; }));
  // The answer to the master proves nothing about the veteran's connection, so both links are
  // polled for a while before the absence is checked.
  settle();
  EXPECT_TRUE(veteran.all<trans::PRFriendRequest>().size() == 1);  // the seeded one only

  // Off the blacklist: the relation is gone.
  trans::PQFriendUpdate del;
  // Removal uses the general update message with a delete type; the group is left at its default
  // because it plays no part here.
  del.target_id = kMaster;
  del.set_type = c::kObjectDel;
  veteran.send(del);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendUpdate>().size() == 2; }));
  EXPECT_EQ(veteran.all<trans::PRFriendUpdate>()[1].set_type, c::kObjectDel);
  EXPECT_EQ(listOf(veteran).count(kMaster), 0u);
  EXPECT_TRUE(veteran.errors().empty());
}

// The steps build on each other: the limit updates, gift answers and errors are counted over the
// whole test, so inserting a gift shifts the indices that follow.
TEST_F(FriendAnswersTest, GiftsMoveFromGiverToFriendWithinTheirLimits) {
  Role& veteran = login(kVeteran);
  Role& master = login(kMaster);
  // Ten active score: the giver pays, the friend gets it, the cooldown starts.
  trans::PQFriendGive score;
  score.friend_id = kMaster;
  // The first kind of gift carries active score and the second carries items; each reads its own
  // field of the message.
  score.give_type = c::kFriendGiveOne;
  score.active_score = 10;
  veteran.send(score);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendLimitUpdate>().size() == 1; }));
  // Not waited for: the gift's answer has to be there by the time the limit update has been seen.
  ASSERT_EQ(veteran.all<trans::PRFriendGive>().size(), 1u);
  EXPECT_EQ(veteran.all<trans::PRFriendGive>()[0].active_score, 10u);
  const auto first = veteran.all<trans::PRFriendLimitUpdate>()[0];
  EXPECT_EQ(first.set_type, c::kObjectUpdate);  // the seeded record
  // The seed holds 0 here, meaning no cooldown, which is why the first gift passes. A value other
  // than 0 marks the cooldown as running.
  EXPECT_NE(first.info.time_limit, 0u);
  EXPECT_EQ(game.sessionOf(kVeteran)->user.coin.active_score, 110u);
  // The friend's notice travels on another connection, so it needs a wait of its own after the
  // giver's answers.
  ASSERT_TRUE(until([&] { return !master.all<trans::PRNotifyCoin>().empty(); }));
  EXPECT_EQ(game.sessionOf(kMaster)->user.coin.active_score, 10u);
  // A second one within the cooldown is refused and moves nothing.
  veteran.send(score);
  ASSERT_TRUE(until([&] { return veteran.errors().size() == 1; }));
  EXPECT_EQ(veteran.errors()[0], e::kErrFriendActiveScoreLimit);
  EXPECT_EQ(game.sessionOf(kVeteran)->user.coin.active_score, 110u);
  EXPECT_EQ(game.sessionOf(kMaster)->user.coin.active_score, 10u);

  // Items: four of the day's ten were given already (the seed), so six pass.
  trans::PQFriendGive items;
  items.friend_id = kMaster;
  items.give_type = c::kFriendGiveTwo;
  // Each entry is bag, guid and count. Both entries draw on the same stack, so the answer merges
  // them into one line of 4 + 2 = 6 pieces, named by item id instead of guid. The day's count
  // becomes 4 + 6 = 10 and the giver keeps 60 - 6 = 54.
  items.item_list = {{c::kBagFuncCommon, 3, 4},
                     {c::kBagFuncCommon, 3, 2}};  // guid 3: item 20101 x60
  veteran.send(items);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendLimitUpdate>().size() == 2; }));
  EXPECT_EQ(veteran.all<trans::PRFriendLimitUpdate>()[1].info.num_limit, 10u);
  EXPECT_EQ(veteran.all<trans::PRFriendGive>()[1].item_list,
            (std::vector<trans::S2UInt32>{{20101, 6}}));
  EXPECT_EQ(countOf(game.sessionOf(kVeteran)->user, 20101), 54u);
  ASSERT_TRUE(until([&] { return !master.all<trans::PRItemSet>().empty(); }));
  EXPECT_EQ(master.all<trans::PRItemSet>().back().item.item_id, 20101u);
  EXPECT_EQ(countOf(game.sessionOf(kMaster)->user, 20101), 6u);
  // One more is past the allowance.
  items.item_list = {{c::kBagFuncCommon, 3, 1}};
  veteran.send(items);
  ASSERT_TRUE(until([&] { return veteran.errors().size() == 2; }));
  EXPECT_EQ(veteran.errors()[1], e::kErrFriendItemSendNumLimit);
  EXPECT_EQ(countOf(game.sessionOf(kVeteran)->user, 20101), 54u);
  EXPECT_EQ(veteran.all<trans::PRFriendLimitUpdate>().size(), 2u);

  // A gift to a friend who is offline waits for its login.
  trans::PQFriendOK ok;
  // The scholar is only a stranger so far, and gifts to strangers are refused. Accepting the
  // seeded request makes the scholar a friend first.
  ok.target_id = kScholar;
  veteran.send(ok);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendUpdate>().size() == 1; }));
  items.friend_id = kScholar;
  items.item_list = {{c::kBagFuncCommon, 3, 2}};
  veteran.send(items);
  ASSERT_TRUE(until([&] { return veteran.all<trans::PRFriendLimitUpdate>().size() == 3; }));
  // An add, unlike the master's, because no limit record existed for this pair until now.
  EXPECT_EQ(veteran.all<trans::PRFriendLimitUpdate>()[2].set_type, c::kObjectAdd);
  Role& scholar = login(kScholar);
  ASSERT_TRUE(until([&] { return !scholar.all<trans::PRItemSet>().empty(); }));
  EXPECT_EQ(scholar.all<trans::PRItemSet>().back().item.item_id, 20101u);
  // Compares the bag with the last notice, which carries the stack's whole count, and then asks
  // for at least the two given. The check thus does not depend on what the scholar's account
  // already held.
  EXPECT_EQ(countOf(game.sessionOf(kScholar)->user, 20101),
            scholar.all<trans::PRItemSet>().back().item.count);
  EXPECT_GE(countOf(game.sessionOf(kScholar)->user, 20101), 2u);
}

// The answers alone, on one connection of the veteran, over the demo world.
struct FriendRefusalsTest : ::testing::Test {
  // Must stay ahead of the link, which is built from this member's clock; members are constructed
  // in the order they are declared.
  testing_support::TestRoot t;
  testing_support::StandInGameServer wire;
  standin::StandInTables tables{GC_SOURCE_DIR "/res", [](const std::string&) {}};
  standin::FriendWorld world;
  standin::FightBook fights;
  trans::SUserData user;
  // Filled by the link's delivery callback and emptied at the start of each ask().
  std::vector<trans::AnyMessage> got;
  net::GameConnection link{*t.clock};

  FriendRefusalsTest() {
    const auto text =
        core::FileUtils::readFile(GC_SOURCE_DIR "/demo/accounts/established-account.json");
    user = trans::fromValue<trans::SUserData>(core::safeDecodeJson(text.value_or("")).value());
    // The load and every answer use the same fixed time, so cooldowns and day limits come out the
    // same on each run.
    standin::loadFriends(world, GC_SOURCE_DIR "/demo/accounts", 1'700'000'000,
                         [](const std::string&) {});
    // Only the veteran counts as online, and its record is the fixture's own user. A case that
    // edits user therefore changes what the answers see.
    world.online.record = [this](std::uint32_t role) { return role == kVeteran ? &user : nullptr; };
    wire.onRequest = [this](testing_support::StandInGameServer& s, const trans::AnyMessage& m) {
      // Runs inside wire.pollFor, and takes every request as the veteran's, whatever its content.
      standin::answerFriend(m, world, GC_SOURCE_DIR "/demo/accounts", kVeteran, user, fights, s,
                            tables, 1'700'000'000, [](const std::string&) {});
    };
    // The link's own notice of the connection is no answer.
    link.setDelivery([this](const trans::AnyMessage& m) {
      // Letting the notice through would end ask()'s wait early and upset the tests' count of
      // exactly one answer.
      if (!m.as<trans::PRSystemNetConnected>()) got.push_back(m);
    });
    link.connect("127.0.0.1", wire.port());
  }
  // The callbacks point into this fixture, so the link is closed while the members are still
  // alive.
  ~FriendRefusalsTest() override { link.disconnect(); }

  // Writes the owner's side only. The ids start at 100000, clear of the demo roles, so 300 friends
  // take 100000 to 100299 and add to the relations already there.
  void fill(std::uint32_t owner, std::uint8_t group, std::size_t n) {
    for (std::uint32_t i = 0; i < n; ++i) world.relations[owner][100000 + i] = {group, 0, 0};
  }
  // What came back for one request.
  std::vector<trans::AnyMessage> ask(const trans::AnyMessage& q) {
    // Sends one request and drives both ends by hand until the first answer. If none comes within
    // 500 rounds the result is empty, which the callers' size check reports.
    got.clear();
    link.send(q, true);
    for (int i = 0; i < 500 && got.empty(); ++i) {
      link.poll();
      wire.pollFor(std::chrono::milliseconds(2));
    }
    // Keeps polling after the first answer so that a surplus one is caught; without this, a size
    // of one would not prove that only one was sent.
    for (int i = 0; i < 20; ++i) {
      link.poll();
      wire.pollFor(std::chrono::milliseconds(1));
    }
    return got;
  }
};

template <class T>
trans::AnyMessage msg(T q) {
  return trans::AnyMessage(std::move(q));
}
// The builders from here on keep the case table to one request per row.
trans::AnyMessage make(std::uint32_t id, std::uint8_t group = c::kFriendGroupFriend) {
  trans::PQFriendMake q;
  q.target_id = id;
  q.group = group;
  return msg(q);
}
trans::AnyMessage update(std::uint32_t id, std::uint8_t setType, std::uint8_t group = 0) {
  trans::PQFriendUpdate q;
  q.target_id = id;
  q.set_type = setType;
  q.group = group;
  return msg(q);
}
// Both payloads can be set whatever the type, so a row can also describe a gift with nothing in
// it. Items are given as bag, guid and count.
trans::AnyMessage give(std::uint32_t id, std::uint8_t type, std::uint32_t score,
                       std::vector<trans::S3UInt32> items = {}) {
  trans::PQFriendGive q;
  q.friend_id = id;
  q.give_type = type;
  q.active_score = score;
  q.item_list = std::move(items);
  return msg(q);
}

// Each row breaks one rule. The request must bring exactly one error message with the row's code,
// and the friend world and the user's record must equal their state just before it was sent.
TEST_F(FriendRefusalsTest, ARefusalAnswersItsKeyAndChangesNothing) {
  struct Case {
    const char* what;
    // Brings the world into the state the row needs. It runs before the comparison copies are
    // taken, so its own changes are not mistaken for effects of the request.
    std::function<void(FriendRefusalsTest&)> before;
    trans::AnyMessage request;
    std::uint32_t code;
  };
  trans::PQFriendMakeByName nobody;
  nobody.target_name = "无名氏";
  trans::PQFriendOK unasked;
  unasked.target_id = kMaster;
  trans::PQFriendBlack blackScholar;
  blackScholar.target_id = kScholar;
  trans::PQFriendBlack blackSelf;
  blackSelf.target_id = kVeteran;
  trans::PQFriendFightApply fight;
  fight.friend_id = kMaster;
  trans::PQFriendFightApply fightScholar;
  fightScholar.friend_id = kScholar;
  const auto none = [](FriendRefusalsTest&) {};
  // The numbers sit just past their limits: level 14 where 15 is needed, 9 active score for a gift
  // of 10, and 40 + 21 = 61 pieces from a stack of 60, where each entry alone would fit.
  const Case cases[] = {
      {"asking oneself", none, make(kVeteran), e::kErrFriendSelf},
      {"asking a friend", none, make(kMaster), e::kErrFriendExist},
      {"asking an unknown role", none, make(777), e::kErrFriendNoExist},
      {"asking an unknown name", none, msg(nobody), e::kErrFriendNoExist},
      {"asking a role under level 15", none, make(kNewcomer), e::kErrFriendFrinedLevelLimit},
      {"asking while under level 15", [](auto& f) { f.user.simple.team_level = 14; },
       make(kScholar), e::kErrFriendSelfLevelLimit},
      {"asking with 300 friends", [](auto& f) { f.fill(kVeteran, c::kFriendGroupFriend, 300); },
       make(kScholar), e::kErrFriendNormalMax},
      {"asking one with 300 friends", [](auto& f) { f.fill(kScholar, c::kFriendGroupFriend, 300); },
       make(kScholar), e::kErrFriendNormalMax},
      {"asking into the strangers", none, make(kScholar, c::kFriendGroupStranger),
       e::kErrFriendUpdateParam},
      {"blacklisting with 100 blacklisted",
       [](auto& f) { f.fill(kVeteran, c::kFriendGroupBlack, 100); }, msg(blackScholar),
       e::kErrFriendBlackMax},
      {"blacklisting oneself", none, msg(blackSelf), e::kErrFriendSelf},
      {"accepting what nobody asked", none, msg(unasked), e::kErrFriendNoExist},
      {"moving a friend into the friends", none,
       update(kMaster, c::kObjectUpdate, c::kFriendGroupFriend), e::kErrFriendUpdateParam},
      {"moving into no group", none, update(kScholar, c::kObjectUpdate, 7),
       e::kErrFriendUpdateParam},
      {"an update of another kind", none, update(kMaster, c::kObjectAdd, c::kFriendGroupBlack),
       e::kErrFriendUpdateParam},
      {"deleting one without relation", none, update(kNewcomer, c::kObjectDel),
       e::kErrFriendNoExist},
      {"a gift to a stranger", none, give(kScholar, c::kFriendGiveOne, 10), e::kErrFriendNoExist},
      {"a gift of 50 active score", none, give(kMaster, c::kFriendGiveOne, 50),
       e::kErrFriendUpdateParam},
      {"a gift without the active score", [](auto& f) { f.user.coin.active_score = 9; },
       give(kMaster, c::kFriendGiveOne, 10), e::kErrFriendActiveScoreNoEnough},
      {"a gift of no items", none, give(kMaster, c::kFriendGiveTwo, 0), e::kErrFriendItemNoNum},
      {"a gift from another bag", none, give(kMaster, c::kFriendGiveTwo, 0, {{2, 3, 1}}),
       e::kErrFriendItemEorror},
      {"a gift of more than the bag holds", none,
       give(kMaster, c::kFriendGiveTwo, 0, {{1, 3, 40}, {1, 3, 21}}), e::kErrFriendItemNumNoEnough},
      {"a gift of an item not held", none, give(kMaster, c::kFriendGiveTwo, 0, {{1, 4242, 1}}),
       e::kErrFriendItemNumNoEnough},
      {"a gift of a third kind", none, give(kMaster, 3, 0), e::kErrFriendUpdateParam},
      {"a gift over the friend's day",
       [](auto& f) {
         // The friend has already received 20 items, counted until a time 50,000 seconds after the
         // fixed now. The gift of six would still fit the giver's own allowance, 4 + 6 = 10, so
         // only the friend's limit can refuse it.
         f.world.received[kMaster] = {20, 1'700'050'000};
       },
       give(kMaster, c::kFriendGiveTwo, 0, {{1, 3, 6}}), e::kErrFriendItemMaxNumLimit},
      {"a challenge without the arena", [](auto& f) { f.user.building_list.clear(); },
       msg(fightScholar), e::kErrFriendFightNoOpenSinglearenaOne},
      {"a challenge of a friend without the arena",
       [](auto& f) { f.world.records[kScholar].building_list.clear(); }, msg(fightScholar),
       e::kErrFriendFightNoOpenSinglearenaTwo},
      {"a challenge of a friend without heroes", none, msg(fight),
       e::kErrFriendFightNoOpenSinglearenaTwo},
      {"a challenge of a player without relation", none,
       [] {
         // Built by a lambda called on the spot, as the table's rows need a finished message.
         trans::PQFriendFightApply q;
         q.friend_id = kNewcomer;
         return msg(q);
       }(),
       e::kErrFriendNoExist},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FriendRefusalsTest& f = *this;
    // Two sets of copies with different uses: these, taken before the setup, restore the fixture
    // for the next row; those after the setup are what the refusal is measured against.
    const auto savedWorld = world.relations;
    const auto savedRecords = world.records;
    const auto savedUser = user;
    k.before(f);
    const auto relations = world.relations;
    const auto requests = world.requests;
    const auto limits = world.limits;
    const auto received = world.received;
    const auto held = world.held;
    const auto record = user;
    const auto answers = ask(k.request);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0].as<trans::PRSystemErrCode>()) << answers[0].name();
    EXPECT_EQ(answers[0].as<trans::PRSystemErrCode>()->err_no, k.code);
    EXPECT_EQ(world.relations, relations);
    EXPECT_EQ(world.requests, requests);
    EXPECT_EQ(world.limits, limits);
    EXPECT_EQ(world.received, received);
    EXPECT_EQ(world.held, held);
    EXPECT_EQ(user, record);
    world.relations = savedWorld;
    world.records = savedRecords;
    // Only one row writes this, so clearing it is enough. Requests, limits and held gifts need no
    // restoring, because no setup touches them and the refusals must leave them alone.
    world.received.clear();
    user = savedUser;
  }
}

// The counterpart of the challenge refusals: the scholar is a mere stranger, yet that relation is
// enough. The finished fight comes back in a single message, with the challenger's side first and
// the challenged one's second.
TEST_F(FriendRefusalsTest, AChallengeIsFoughtOutBetweenTheTwoLineUps) {
  trans::PQFriendFightApply q;
  q.friend_id = kScholar;
  const auto answers = ask(msg(q));
  ASSERT_EQ(answers.size(), 1u);
  const auto* end = answers[0].as<trans::PRCommonFightServerEnd>();
  ASSERT_TRUE(end) << answers[0].name();
  EXPECT_EQ(end->fight_type, c::kFightTypeFriend);
  ASSERT_EQ(end->fight_info_list.size(), 2u);
  EXPECT_EQ(end->fight_info_list[0].player_guid, kVeteran);
  EXPECT_EQ(end->fight_info_list[1].player_guid, kScholar);
  EXPECT_FALSE(end->order_list.empty());
  EXPECT_NE(end->win_camp, 0u);
}

// The master and the scholar already stand in the veteran's list, which leaves the newcomer. The
// level limit on requests does not apply here: the newcomer is recommended although asking it is
// refused.
TEST_F(FriendRefusalsTest, RecommendationsAreTheDemoRolesWithoutRelation) {
  const auto answers = ask(msg(trans::PQSFriendRecommend{}));
  ASSERT_EQ(answers.size(), 1u);
  const auto* r = answers[0].as<trans::PRFriendRecommend>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->target_id_list, (std::vector<std::uint32_t>{kNewcomer}));
  ASSERT_EQ(r->friend_list.size(), 1u);
  EXPECT_EQ(r->friend_list[0].friend_name, "新玩家");
  EXPECT_EQ(r->friend_list[0].friend_group, 0u);
}

TEST(FriendSeed, TheFileIsReadWholeOrNotAtAll) {
  const fs::path dir = testing_support::scratchDir("standin_friend_seed");
  struct Case {
    const char* what;
    // Without a value no file is written, which counts as an ordinary empty start and not as an
    // error.
    std::optional<std::string> file;
    bool error;
    // The number of roles holding at least one relation after the load.
    std::size_t owners;
  };
  // The row with group 4 has a valid relation ahead of the bad one, and still expects no owners,
  // so a partial load would fail it. The last two rows count sides: one friendship entry gives
  // both roles a relation, one blacklisting only the role that made it.
  const Case cases[] = {
      {"no file", std::nullopt, false, 0},
      {"not JSON", "{\"relations\": [", true, 0},
      {"not an object", "[]", true, 0},
      {"relations not a list", R"({"relations": 5})", true, 0},
      {"a group out of range",
       R"({"relations": [{"role": 1, "other": 2, "group": 1}, {"role": 1, "other": 3, "group": 4}]})",
       true, 0},
      {"a relation with oneself", R"({"relations": [{"role": 1, "other": 1, "group": 2}]})", true,
       0},
      {"a negative id", R"({"relations": [{"role": -1, "other": 2, "group": 2}]})", true, 0},
      {"a fractional count", R"({"limits": [{"giver": 1, "friend": 2, "num_limit": 1.5}]})", true,
       0},
      {"a request without target", R"({"requests": [{"from": 1}]})", true, 0},
      {"a friendship is mutual", R"({"relations": [{"role": 1, "other": 2, "group": 1}]})", false,
       2},
      {"a blacklisting is not", R"({"relations": [{"role": 1, "other": 2, "group": 3}]})", false,
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Clears the previous row's file, so that a row without one does not read its predecessor's.
    fs::remove(dir / "friends.json");
    if (k.file) core::FileUtils::writeFile(dir / "friends.json", *k.file);
    std::vector<std::string> said;
    standin::FriendWorld w;
    // Set before the load to show that loading replaces the data but leaves the hooks into the
    // online world in place.
    w.online.guildName = [](std::uint32_t) { return std::string("kept"); };
    standin::loadFriends(w, dir.string(), 1'700'000'000,
                         [&](const std::string& l) { said.push_back(l); });
    // Holds for the refused files as well: a bad seed leaves an empty world that still counts as
    // loaded.
    EXPECT_TRUE(w.loaded);
    EXPECT_EQ(w.relations.size(), k.owners);
    EXPECT_TRUE(w.online.guildName);
    // Errors are recognised by how the log line begins, so the loader's wording is part of what is
    // tested.
    const bool error =
        std::any_of(said.begin(), said.end(), [](const auto& l) { return l.starts_with("error"); });
    EXPECT_EQ(error, k.error);
  }
  fs::remove_all(dir);

  // The demo seed: times stand relative to the load.
  standin::FriendWorld demo;
  standin::loadFriends(demo, GC_SOURCE_DIR "/demo/accounts", 1'700'000'000,
                       [](const std::string&) {});
  EXPECT_EQ(demo.groupOf(kMaster, kVeteran), c::kFriendGroupFriend);
  // The veteran lists the scholar as a stranger, but the scholar holds no relation in return; only
  // friendship is entered on both sides.
  EXPECT_EQ(demo.groupOf(kScholar, kVeteran), 0u);
  EXPECT_EQ(demo.groupOf(kMaster, kNewcomer), c::kFriendGroupBlack);
  const auto& limit = demo.limits.at(kVeteran).at(kMaster);
  EXPECT_EQ(limit.num_limit, 4u);
  // Twelve hours after the load, so the seeded count of four is still in force when the gift tests
  // run.
  EXPECT_EQ(limit.type_limit, 1'700'000'000u + 43200);
  EXPECT_EQ(limit.time_limit, 0u);
  EXPECT_EQ(demo.roles.at(kScholar).name, "书童");
}

struct FriendOverTheWireTest : testing_support::DemoWorld {
  FriendOverTheWireTest() : DemoWorld("friend_e2e") {}
};

TEST_F(FriendOverTheWireTest, TheChatWindowAsksForTheListAndTheModelHoldsTheDemoRelations) {
  ASSERT_TRUE(intoTheCity());
  // The test sends no list request itself; opening the window has to cause it.
  core::command().run("ui show", {std::string("ChatUI"), std::int64_t{manager::SPECIAL}});
  ASSERT_TRUE(answered("PQFriendList: PRFriendList of 2"));
  auto& friends = game::friendData();
  // The logged answer shows only the server's side, so the client's model is waited for
  // separately.
  ASSERT_TRUE(until([&] { return friends.friend_list.size() == 2; }));
  const auto list = friends.getCurrentDataList(game::FriendData::TYPE_FRIEND);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].friend_id, kMaster);
  EXPECT_EQ(list[0].friend_name, "管理员");
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_STRANGER).at(0).friend_id, kScholar);
  EXPECT_EQ(friends.getCurrentDataList(game::FriendData::TYPE_STRANGER).at(0).friend_name, "书童");
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The server fights the challenge out; the client plays its record as a friend fight.
TEST_F(FriendOverTheWireTest, AChallengeOfARelatedPlayerLoadsTheServersFight) {
  ASSERT_TRUE(intoTheCity());
  // The command is registered under this spelling, so it must be typed the same way here.
  run("frined fightapply", {kScholar});
  ASSERT_TRUE(answered("PQFriendFightApply: done"));
  auto& fights = game::fight::fightDataMgr();
  ASSERT_TRUE(until([&] { return fights.fighting(); }));
  EXPECT_EQ(fights.fight_type, c::kFightTypeFriend);
  // Shows that the client replays a finished fight instead of fighting one of its own.
  EXPECT_TRUE(fights.record);
  // Lets the replay run for a second, so that errors raised while it plays reach the check below.
  client->runFor(1.0);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
