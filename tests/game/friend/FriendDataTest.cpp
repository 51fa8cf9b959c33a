// The friend model on the real store and session: list orders and groups, requests and
// their acceptance, the private-message counters, gift allowances and the item choice,
// the button table with its level gate and blacklist confirmation, the replies' events
// and the logout.
#include <gtest/gtest.h>

#include <algorithm>

#include "../player/PlayerFixture.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/friend/FriendData.h"
#include "game/friend/ports/FriendPorts.h"
#include "game/player/ports/Neighbours.h"
#include "support/ReplacePort.h"

namespace {

namespace c = trans::consts;
using game::FriendData;
using player_test::PlayerFixture;

// With group and level defaulted, an id is enough for an ordinary friend. The name is built from
// the id, person(1) giving 玩家1, so a test can tell a full stored record from one that carries only
// an id.
trans::SUserFriend person(std::uint32_t id, std::uint8_t group = c::kFriendGroupFriend,
                          std::uint32_t level = 20) {
  trans::SUserFriend f;
  f.friend_id = id;
  f.friend_group = group;
  f.friend_level = level;
  f.friend_name = "玩家" + std::to_string(id);
  return f;
}

// Keeps list order, so comparing against the result checks the sorting as well as the membership.
std::vector<std::uint32_t> ids(const std::vector<trans::SUserFriend>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& f : list) out.push_back(f.friend_id);
  return out;
}

// Collects the success texts in the order shown. Nothing clears them between steps, so an
// expectation lists every text since the fixture was built.
struct Greens final : game::ports::EffectsPort {
  std::vector<std::string> texts;
  void showSuccess(const std::string& text) override { texts.push_back(text); }
};

// Keeps each partner as a whole record, which lets a test check what the model handed over: the
// stored friend or just an id.
struct Chat final : game::ports::FriendChatPort {
  std::vector<trans::SUserFriend> partners;
  std::vector<std::uint32_t> reported;
  void chatWithFriend(const trans::SUserFriend& f) override { partners.push_back(f); }
  void sendReportMessage(std::uint32_t id) override { reported.push_back(id); }
};

// Each test starts logged in, with the model fetched and five events recorded. The friends, update
// and request helpers go through delivered messages, so the model's own handlers do the work;
// limit writes to the model directly.
struct FriendTest : PlayerFixture {
  static constexpr std::int64_t kNow = 1'700'000'000;

  // The level must be in the account before loginWith, since the gate on adding friends is tested
  // against the logged-in user.
  explicit FriendTest(std::uint32_t level = 20) : PlayerFixture(GC_FIXTURES "/xls-social") {
    game::registerFeature(t.root, "friend");
    auto user = account();
    user.simple.team_level = level;
    loginWith(user);
    model = &game::friendData();
    // The root takes ownership of both doubles; greens and chat are plain pointers into it and
    // must not be deleted here.
    greens = &testing_support::replacePort<game::ports::EffectsPort>(t.root, std::make_unique<Greens>());
    chat = t.root.provide<game::ports::FriendChatPort>(std::make_unique<Chat>());
    // Listening starts after the login, so events dispatched before this point are not in the
    // record. The string_view conversion gives the braced list a single element type, which the
    // deduced loop needs.
    for (auto name : {core::EventType::FriendUpdata, core::EventType::FriendRecomChange,
                      core::EventType::FriendLimitChange, core::EventType::FriendTypeChange,
                      std::string_view(FriendData::kChatUpdate)}) {
      core::eventMgr().addListener(name, recorder);
    }
  }

  void friends(std::vector<trans::SUserFriend> list) {
    trans::PRFriendList r;
    r.friend_list = std::move(list);
    link->deliver(r);
  }
  // Adds by default; passing kObjectDel ends the relation instead. The message field is one byte
  // wide, hence the explicit narrowing.
  void update(const trans::SUserFriend& f, std::uint32_t setType = c::kObjectAdd) {
    trans::PRFriendUpdate r;
    r.info = f;
    r.set_type = static_cast<std::uint8_t>(setType);
    link->deliver(r);
  }
  // The sender's id goes in twice, as target_id and inside info. A message with neither filled in
  // is the one the model drops.
  void request(const trans::SUserFriend& f) {
    trans::PRFriendRequest r;
    r.target_id = f.friend_id;
    r.info = f;
    link->deliver(r);
  }
  // Bypasses the update message, so no FriendLimitChange follows from it. As the allowance cases
  // show, timeLimit is when the last score gift was made, typeLimit is when the item count stops
  // applying, and num is the items already given.
  void limit(std::uint32_t id, std::uint32_t timeLimit, std::uint32_t typeLimit,
             std::uint32_t num) {
    model->friend_limit_list[id] = trans::SFriendLimit{id, timeLimit, typeLimit, num};
  }
  std::size_t sentCount(std::string_view name) const { return link->count(std::string(name)); }

  FriendData* model = nullptr;
  Greens* greens = nullptr;
  Chat* chat = nullptr;
  // Event names in dispatch order. The list only grows, so a test that compares it whole clears it
  // just before the step it examines.
  std::vector<std::string> events;
  // Initialised with the members, so it exists by the time the constructor body registers it. The
  // payload is ignored; only the name is kept.
  core::EventMgr::Handler recorder = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName& n) { events.push_back(n.text()); });
};

// One level below the gate of 15, while the default of 20 passes it.
struct LowLevelFriendTest : FriendTest {
  LowLevelFriendTest() : FriendTest(14) {}
};

TEST_F(FriendTest, GroupsFollowTheTabs) {
  friends({person(1), person(2, c::kFriendGroupStranger), person(3, c::kFriendGroupBlack)});
  // Without an argument the list is that of the current tab, friends at the start. After the tab
  // changes below, the same call returns the strangers.
  EXPECT_EQ(ids(model->getCurrentDataList()), std::vector<std::uint32_t>{1});
  EXPECT_EQ(ids(model->getCurrentDataList(FriendData::TYPE_STRANGER)),
            std::vector<std::uint32_t>{2});
  EXPECT_EQ(ids(model->getCurrentDataList(FriendData::TYPE_BLIACK)), std::vector<std::uint32_t>{3});
  EXPECT_TRUE(model->getFriendDataByRoleIdType(1));
  EXPECT_FALSE(model->getFriendDataByRoleIdType(2));  // a stranger is no friend
  // This lookup ignores the group: 3 is blacklisted and still found, whereas the typed lookup
  // above defaults to friends and misses 2.
  EXPECT_TRUE(model->getFriendDataByRoleId(3));
  EXPECT_FALSE(FriendData::cheakType(model->getFriendDataByRoleId(1), FriendData::TYPE_ASKED));

  // The tab change is announced once; the tab index follows it.
  model->setCurrentType(FriendData::TYPE_STRANGER);
  model->setCurrentType(FriendData::TYPE_STRANGER);
  EXPECT_EQ(std::count(events.begin(), events.end(), "FriendTypeChange"), 1);
  EXPECT_EQ(model->getIndext(), 4);
  EXPECT_EQ(ids(model->getCurrentDataList()), std::vector<std::uint32_t>{2});
}

TEST_F(FriendTest, OrderAcceptedThenUnreadThenTotalsThenLevelAndId) {
  friends({person(10, c::kFriendGroupFriend, 30), person(11, c::kFriendGroupFriend, 50),
           person(12, c::kFriendGroupFriend, 40), person(13, c::kFriendGroupFriend, 40),
           person(14, c::kFriendGroupFriend, 60), person(15, c::kFriendGroupFriend, 60),
           person(16, c::kFriendGroupFriend, 20)});
  // The position in this list decides the order, not the level: 16 has the lowest level of all and
  // still comes first.
  model->friendAccesetList = {16, 10};  // accepted this run: 16 before 10
  // 12 and 13 have the same unread count; 13's total is larger, which must not count.
  for (int i = 0; i < 2; ++i) model->onFriendChat(12);
  // Each message raises the unread count and the total together, so 12 and 13 now stand at 2 and
  // 2. The next line lifts only 13's total, to 7.
  for (int i = 0; i < 2; ++i) model->onFriendChat(13);
  model->frindChatMapAll[13] += 5;
  model->frindChatMapAll[15] = 1;  // read messages only: ahead of 14 despite the same level
  // 16 and 10 lead as accepted, then 12 and 13 with 2 unread each, where equal levels leave the
  // lower id first. 15 follows for its total of 1, and 14 at level 60 precedes 11 at level 50.
  EXPECT_EQ(ids(model->getCurrentDataList()),
            (std::vector<std::uint32_t>{16, 10, 12, 13, 15, 14, 11}));
}

TEST_F(FriendTest, RequestsNewestFirstOnePerPlayerFriendsHidden) {
  request(person(1, c::kFriendGroupStranger));
  request(person(2, c::kFriendGroupStranger));
  request(person(1, c::kFriendGroupStranger));  // again: replaces, moves to the top
  EXPECT_EQ(ids(model->getCurrentDataList(FriendData::TYPE_ASKED)),
            (std::vector<std::uint32_t>{1, 2}));
  // Three requests were delivered, yet two are stored, because the repeat from player 1 took the
  // place of the earlier one.
  EXPECT_EQ(model->asked_list.size(), 2u);

  // A request from a friend is kept but neither listed nor counted, until the friendship ends.
  update(person(2));
  // Both requests are still stored; player 2 is left out when the count is read. That is why
  // deleting the friendship brings the request back without a new message.
  EXPECT_EQ(model->AskedAwaitNum(), 1u);
  update(person(2), c::kObjectDel);
  EXPECT_EQ(model->AskedAwaitNum(), 2u);
  EXPECT_EQ(model->getAwaitNum(), 2u);

  link->deliver(trans::PRFriendRequest{});  // no sender at all: dropped
  EXPECT_EQ(model->asked_list.size(), 2u);
  // The drop is not silent: exactly one error is logged.
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(FriendTest, AcceptingRemovesAtOnceAndHeadsTheListUntilDeleted) {
  // Level 90 would put 5 on top by level. The two accepted players have level 1, so only the
  // acceptance can place them ahead.
  friends({person(5, c::kFriendGroupFriend, 90)});
  request(person(7, c::kFriendGroupStranger, 1));
  request(person(8, c::kFriendGroupStranger, 1));
  events.clear();
  model->btnHandler("btn_ask_accept", person(8, c::kFriendGroupStranger, 1));
  // The request disappears with the button press, before any answer from the server has been
  // delivered.
  EXPECT_EQ(ids(model->getAskFriendList()), std::vector<std::uint32_t>{7});
  EXPECT_EQ(events, std::vector<std::string>{"FriendUpdata"});
  ASSERT_TRUE(link->last<trans::PQFriendOK>());
  EXPECT_EQ(link->last<trans::PQFriendOK>()->target_id, 8u);
  model->btnHandler("btn_ask_accept", person(7, c::kFriendGroupStranger, 1));
  update(person(7, c::kFriendGroupFriend, 1));
  update(person(8, c::kFriendGroupFriend, 1));
  // The updates arrived as 7 then 8, but 8 was accepted first and so leads: the order of
  // acceptance counts, not that of arrival.
  EXPECT_EQ(ids(model->getCurrentDataList()), (std::vector<std::uint32_t>{8, 7, 5}));

  // The handler takes a bare id here and a whole record for the request buttons. Deleting also
  // drops 8 from the accepted players at once, without waiting for the server's update.
  model->btnHandler("btn_gift_delect", 8u);
  auto q = link->last<trans::PQFriendUpdate>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->target_id, 8u);
  EXPECT_EQ(q->set_type, c::kObjectDel);
  EXPECT_EQ(q->group, 0);  // a deletion carries no group
  EXPECT_EQ(model->friendAccesetList, std::vector<std::uint32_t>{7});
}

TEST_F(FriendTest, RefusingSendsNothing) {
  request(person(7, c::kFriendGroupStranger));
  // Comparing the total number of sent messages catches a message of any type, not just an
  // expected one.
  const auto before = link->sent().size();
  model->btnHandler("btn_ask_refuse", person(7, c::kFriendGroupStranger));
  EXPECT_TRUE(model->asked_list.empty());
  EXPECT_EQ(link->sent().size(), before);
}

TEST_F(FriendTest, BlacklistWaitsForConfirmation) {
  request(person(7, c::kFriendGroupStranger));
  model->btnHandler("btn_ask_black", person(7, c::kFriendGroupStranger));
  // The button only opens the box. Removing the request, sending PQFriendBlack and showing the
  // text all hang on the answer, so the request must still be listed at this stage.
  EXPECT_EQ(boxes->current(), FriendData::kBlackBox);
  EXPECT_EQ(sentCount("PQFriendBlack"), 0u);
  EXPECT_EQ(model->asked_list.size(), 1u);
  boxes->answer(true);
  EXPECT_TRUE(model->asked_list.empty());
  ASSERT_TRUE(link->last<trans::PQFriendBlack>());
  EXPECT_EQ(link->last<trans::PQFriendBlack>()->target_id, 7u);
  EXPECT_EQ(greens->texts, std::vector<std::string>{FriendData::kBlacked});

  // Cancelled: nothing happens.
  model->btnHandler("btn_gift_black", 9u);
  boxes->answer(false);
  // The one message counted is from the confirmed case above; cancelling added none.
  EXPECT_EQ(sentCount("PQFriendBlack"), 1u);
}

TEST_F(LowLevelFriendTest, AddingNeedsLevel15) {
  // Gives btn_addall something to send. With an empty list it sends nothing at any level, and the
  // gate would not be what is tested.
  model->recommend_list = {person(3)};
  for (const char* name : {"btn_addall", "btn_recom_add", "btn_gift_add"})
    model->btnHandler(name, person(3));
  EXPECT_EQ(tips->errors, std::vector<std::string>(3, FriendData::kLevelGate));
  // Both counts are unsigned, so a sum of 0 means that neither message was sent.
  EXPECT_EQ(sentCount("PQFriendMake") + sentCount("PQFriendMakeAll"), 0u);
  EXPECT_TRUE(greens->texts.empty());
}

TEST_F(FriendTest, AddingAllRecommendedMarksThemAsked) {
  model->btnHandler("btn_addall");  // nothing recommended: nothing sent, nothing shown
  EXPECT_EQ(sentCount("PQFriendMakeAll"), 0u);
  EXPECT_TRUE(greens->texts.empty());

  trans::PRFriendRecommend rec;
  // Group 0 stands for a player with no relation yet.
  rec.friend_list = {person(3, 0), person(4, 0)};
  link->deliver(rec);
  model->btnHandler("btn_addall");
  auto q = link->last<trans::PQFriendMakeAll>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->target_id_list, (std::vector<std::uint32_t>{3, 4}));
  // The ids are remembered on sending, with no reply needed.
  EXPECT_EQ(model->FriendAskMakeFriend, (std::vector<std::uint32_t>{3, 4}));
  EXPECT_EQ(greens->texts, std::vector<std::string>{FriendData::kAsked});

  model->btnHandler("btn_recom_add", person(4, 0));  // asked already: not listed twice
  EXPECT_EQ(model->FriendAskMakeFriend.size(), 2u);
  // The request names the group wanted, friend, and not the group 0 of the record passed in.
  EXPECT_EQ(link->last<trans::PQFriendMake>()->group, c::kFriendGroupFriend);

  // A player who became a relation leaves the recommendations.
  events.clear();
  update(person(3, c::kFriendGroupFriend));
  EXPECT_EQ(model->getRecomIdList(), std::vector<std::uint32_t>{4});
  // The recommendations are announced before the friend list, and the comparison fixes that order.
  EXPECT_EQ(events, (std::vector<std::string>{"FriendRecomChange", "FriendUpdata"}));
}

TEST_F(FriendTest, UnreadCountsStopWhileAConversationIsOpen) {
  friends({person(1), person(2, c::kFriendGroupStranger)});
  // Two messages from friend 1, one from stranger 2 and one from 99, who has no record. The
  // overall count is 2 + 1 + 1 = 4, while the two tabs add up to 3.
  for (std::uint32_t id : {1u, 1u, 2u, 99u})
    core::eventMgr().dispatch(core::EventType::FriendChatUpdate, id);
  EXPECT_EQ(model->getNewChatById(1), 2u);
  EXPECT_EQ(model->getNewFriendChat(), 4u);  // the partner without a record counts here only
  EXPECT_EQ(model->getNewFriendChat(FriendData::TYPE_FRIEND), 2u);
  EXPECT_EQ(model->getNewFriendChat(FriendData::TYPE_STRANGER), 1u);

  events.clear();
  // Opening the conversation clears the partner's unread count, announces it once and passes the
  // stored record to the chat port.
  model->btnHandler("btn_gift_chat", 1u);
  ASSERT_EQ(chat->partners.size(), 1u);
  EXPECT_EQ(chat->partners[0].friend_name, "玩家1");
  EXPECT_EQ(model->getNewChatById(1), 0u);
  EXPECT_EQ(events, std::vector<std::string>{"chatUpdate"});
  // The open conversation is with 1, yet a message from 2 is held back from the unread count as
  // well. Only 2's total rises, from 1 to 2.
  core::eventMgr().dispatch(core::EventType::FriendChatUpdate, 2u);
  EXPECT_EQ(model->getNewChatById(2), 1u);  // not counted while talking
  EXPECT_EQ(model->getAllChatById(2), 2u);

  model->btnHandler("btn_gift_chat", 55u);  // no record: the id alone
  EXPECT_EQ(chat->partners[1].friend_id, 55u);
  EXPECT_TRUE(chat->partners[1].friend_name.empty());
  model->btnHandler("btn_gift_jubao", 55u);
  EXPECT_EQ(chat->reported, std::vector<std::uint32_t>{55});
}

TEST_F(FriendTest, NamelessRowsGetTheSummaryNowOrWhenItArrives) {
  std::vector<std::string> names;
  auto view = [&](const trans::SUserSimple& s) { names.push_back(s.name); };
  // Nothing is cached for 42, so the callback is kept and a request goes out. The callback runs
  // when the reply for that id arrives, so whatever it captures must live until then.
  model->updateCachetData(42, view);
  ASSERT_TRUE(link->last<trans::PQUserSimple>());
  EXPECT_EQ(link->last<trans::PQUserSimple>()->target_id, 42u);
  EXPECT_TRUE(names.empty());
  trans::PRUserSimple r;
  r.target_id = 42;
  r.data.name = "远方";
  link->deliver(r);
  EXPECT_EQ(names, std::vector<std::string>{"远方"});
  model->updateCachetData(42, view);  // cached and fresh: at once, nothing asked
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(link->count("PQUserSimple"), 1u);
}

// A name wins over an id, an id is shown only when it is not 0 and no name is given, and otherwise
// the label says there is no guild. Absent values and the pair of 0 and an empty name read the
// same.
TEST_F(FriendTest, GuildLabel) {
  struct Case {
    std::optional<std::uint32_t> id;
    std::optional<std::string> name;
    std::string label;
  };
  const Case cases[] = {{0, "", "暂无公会"},
                        {std::nullopt, std::nullopt, "暂无公会"},
                        {12, "", "公会ID：12"},
                        {std::nullopt, "龙之队", "龙之队"},
                        {0, "龙之队", "龙之队"}};
  for (const Case& k : cases)
    EXPECT_EQ(FriendData::getLegionName(k.id, k.name), k.label) << k.label;
}

TEST_F(FriendTest, ItemAllowanceAndActiveScoreCooldown) {
  const auto now = static_cast<std::uint32_t>(data->getServerTime());
  // The expected numbers below are worked out from 3 items and 3600 seconds, so a change in the
  // fixture tables stops the test here rather than failing row by row.
  ASSERT_EQ(model->getMaxSendTimes(), 3u);
  ASSERT_EQ(model->getSednActiBetewTimes(), 3600);
  struct Case {
    std::optional<trans::SFriendLimit> record;
    std::uint32_t items;
    std::optional<std::int64_t> cooldown;
  };
  // With 2 given, 3 - 2 = 1 is left. Once the end time has passed, the old count of 3 is ignored,
  // but the score gift of 600 seconds ago still leaves 3600 - 600 = 3000. Having given 5 yields 0,
  // not a wrapped unsigned number, and a gift exactly 3600 seconds old no longer blocks.
  const Case cases[] = {
      {std::nullopt, 3, std::nullopt},
      {trans::SFriendLimit{1, 0, now + 100, 2}, 1, std::nullopt},           // no score gift yet
      {trans::SFriendLimit{1, now - 600, now - 1, 3}, 3, 3000},             // the day turned
      {trans::SFriendLimit{1, now - 3600, now + 100, 5}, 0, std::nullopt},  // more than allowed
      {trans::SFriendLimit{1, now, now + 100, 0}, 3, std::nullopt},         // given this second
  };
  for (const Case& k : cases) {
    // Without this, the row that has no record would see the record of an earlier one.
    model->friend_limit_list.clear();
    if (k.record) model->friend_limit_list[1] = *k.record;
    EXPECT_EQ(model->getCanSendItemCount(1), k.items);
    EXPECT_EQ(model->getCanSenActivity(1), k.cooldown);
  }
}

TEST_F(FriendTest, ChoosingItemsWithinTheAllowance) {
  const auto buddy = person(1);
  trans::SUserItem five, two;
  five.guid = 100;
  five.count = 5;
  two.guid = 200;
  two.count = 2;
  model->addLimitSellectData(five, buddy);  // allowance 3: the first tap takes 3
  EXPECT_EQ(model->getSlectItemCount(five), 3u);
  model->addLimitSellectData(five, buddy);  // at the allowance: nothing, silently
  model->addLimitSellectData(two, buddy);
  // Just one error after two taps at the limit: tapping the item already chosen is silent, tapping
  // a different one reports that the choice is full.
  EXPECT_EQ(tips->errors, std::vector<std::string>{FriendData::kChoiceFull});
  // Takes back one piece, 3 to 2, leaving room for one. The next tap therefore takes 1 of the 2
  // held.
  model->delLimitSellectData(five);
  model->addLimitSellectData(two, buddy);
  EXPECT_EQ(model->getSlectItemCount(two), 1u);
  model->delLimitSellectData(two);
  EXPECT_FALSE(model->getSlectItemCount(two));  // a count never stays at 0
  // Each entry is bag, item guid and count; 2 of item 100 remain from the steps above.
  EXPECT_EQ(model->getSendItemlist(), (std::vector<trans::S3UInt32>{{c::kBagFuncCommon, 100, 2}}));

  // All 3 items are now already given and the end time lies ahead, so nothing may be chosen. This
  // has its own text, distinct from the one for a full choice.
  limit(1, 0, static_cast<std::uint32_t>(kNow) + 99999, 3);
  model->addLimitSellectData(two, buddy);
  EXPECT_EQ(tips->errors.back(), FriendData::kAllowanceUsed);
}

TEST_F(FriendTest, GiftsSendAndAnswer) {
  model->btnHandler("btn_send", 1u);
  EXPECT_EQ(tips->errors, std::vector<std::string>{FriendData::kNothingChosen});
  EXPECT_EQ(sentCount("PQFriendGive"), 0u);

  // Sets 2 pieces of item 100 directly by guid, without tapping.
  model->updateOrClearLimitSelcetData(100, 2);
  events.clear();
  model->btnHandler("btn_send", 1u);
  auto q = link->last<trans::PQFriendGive>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->give_type, c::kFriendGiveTwo);
  EXPECT_EQ(q->item_list, (std::vector<trans::S3UInt32>{{c::kBagFuncCommon, 100, 2}}));
  // The choice is emptied on sending, before any reply, so a second press would find nothing
  // chosen.
  EXPECT_TRUE(model->friend_limit_select_list.empty());
  EXPECT_EQ(events, std::vector<std::string>{"FriendLimitChange"});

  // The score gift is a separate kind: it carries 10 points and no items, and does not depend on a
  // choice.
  model->btnHandler("btn_send2", person(1));
  q = link->last<trans::PQFriendGive>();
  EXPECT_EQ(q->give_type, c::kFriendGiveOne);
  EXPECT_EQ(q->active_score, 10u);
  EXPECT_TRUE(q->item_list.empty());

  trans::PRFriendGive done;
  done.give_type = c::kFriendGiveOne;
  link->deliver(done);
  done.give_type = c::kFriendGiveTwo;
  // A fresh choice made before the item reply arrives; that reply clears it too. The text shown
  // depends on the give_type of the reply.
  model->updateOrClearLimitSelcetData(7, 1);
  link->deliver(done);
  EXPECT_EQ(greens->texts, (std::vector<std::string>{FriendData::kGaveScore, FriendData::kGave}));
  EXPECT_TRUE(model->friend_limit_select_list.empty());
}

TEST_F(FriendTest, LimitUpdateIsAnnouncedASecondLater) {
  trans::PRFriendLimitUpdate u;
  u.set_type = c::kObjectAdd;
  u.info = trans::SFriendLimit{4, 0, 0, 1};
  link->deliver(u);
  // The record changes at once and only the event waits: nothing after 0.5 seconds, then one event
  // at 0.5 + 0.6 = 1.1.
  EXPECT_TRUE(model->friend_limit_list.count(4));
  EXPECT_TRUE(events.empty());
  sched.tick(0.5);
  EXPECT_TRUE(events.empty());
  sched.tick(0.6);
  EXPECT_EQ(events, std::vector<std::string>{"FriendLimitChange"});
  u.set_type = c::kObjectDel;
  link->deliver(u);
  EXPECT_FALSE(model->friend_limit_list.count(4));
}

TEST_F(FriendTest, RefusalsShowTheirTextsNotTheServers) {
  trans::PRSystemErrCode err;
  err.err_no = trans::err::kErrFriendNormalMax;
  link->deliver(err);
  err.err_no = trans::err::kErrFriendSelf;
  link->deliver(err);
  EXPECT_EQ(tips->errors, (std::vector<std::string>{"好友已达上限", "不能加自己为好友"}));
  // A refusal with a text of its own goes to the tips and leaves the error log empty.
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(FriendTest, CommandsAndUnknownButtons) {
  auto& cmd = core::command();
  // The command prefix is spelled "frined"; callers must use exactly that spelling.
  cmd.run("frined make_name", {"某人"});
  EXPECT_EQ(link->last<trans::PQFriendMakeByName>()->target_name, "某人");
  // Arguments are id, kind of change and group. Unlike a deletion, an update does carry its group.
  cmd.run("frined update_group", {3, c::kObjectUpdate, c::kFriendGroupBlack});
  EXPECT_EQ(link->last<trans::PQFriendUpdate>()->group, c::kFriendGroupBlack);
  model->btnHandler("btn_gift_challenge", 3u);
  EXPECT_EQ(link->last<trans::PQFriendFightApply>()->friend_id, 3u);
  // This button takes a callback instead of a player. It is called with the name of the panel to
  // open, and the recommendations are requested in the same press.
  model->btnHandler("btn_main_invit", game::FriendButtonArg::panel(
                                          [&](const std::string& w) { events.push_back(w); }));
  EXPECT_EQ(events, std::vector<std::string>{"recomui"});
  EXPECT_EQ(sentCount("PQSFriendRecommend"), 1u);

  const auto before = link->sent().size();
  model->btnHandler("btn_nothing", 3u);
  // The id is passed as text where a number is expected. The single error counted below belongs to
  // this command, so the unknown button is ignored without one.
  cmd.run("frined accept", {"3"});  // not a role id: logged, nothing sent
  EXPECT_EQ(link->sent().size(), before);
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(FriendTest, LogoutForgetsTheLoginKeepsTheTab) {
  // Each store is filled first, since finding it empty after the logout would otherwise prove
  // nothing.
  friends({person(1)});
  request(person(2, c::kFriendGroupStranger));
  limit(1, 0, 0, 1);
  model->onFriendChat(1);
  model->btnHandler("btn_gift_chat", 1u);
  model->friendAccesetList = {1};
  model->setCurrentType(FriendData::TYPE_BLIACK);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_TRUE(model->friend_list.empty());
  EXPECT_TRUE(model->asked_list.empty());
  EXPECT_TRUE(model->friend_limit_list.empty());
  EXPECT_TRUE(model->frindChatMapAll.empty());
  EXPECT_TRUE(model->friendAccesetList.empty());
  EXPECT_FALSE(model->isFriendChatId);
  // The chosen tab is the one thing here that survives the logout.
  EXPECT_EQ(model->current_type, FriendData::TYPE_BLIACK);
}

}  // namespace
