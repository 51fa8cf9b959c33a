// The chat model: channel lists and their bound, clip files, paging, the world cooldown,
// private talks, clip presence, the auto-play queue and switch, and the logout.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatFixture.h"
#include "core/Command.h"
#include "game/friend/FriendData.h"

namespace {

using chat_test::ChatFixture;
using game::ChatData;
using game::ChatEntry;
namespace c = trans::consts;

// Adds two shortcuts to the chat fixture: a look at the files chat wrote under the writable
// directory, and the server's answer to a clip request.
struct ChatDataTest : ChatFixture {
  // An empty path counts as absent. Without that test, joining it to the writable directory would
  // name the directory itself, which exists, and a message without a clip would seem to have a
  // file.
  bool exists(const std::string& relative) const {
    return !relative.empty() && std::filesystem::exists(writable / relative);
  }
  // Delivers a clip answer for one speaker and clip number. A result other than 0 stands for a
  // refusal, and the bytes are attached in that case too, so a test can see that they are not
  // stored.
  void clip(std::uint32_t from, std::uint32_t index, std::uint32_t result = 0) {
    trans::PRChatSound r;
    r.result = result;
    r.target_id = from;
    r.sound_index = index;
    r.sound_data = "clip-bytes";
    link->deliver(r);
  }
};

// One voice message and 58 texts make 59 entries, the most the list keeps. The next arrival pushes
// out the voice message, the oldest, so "m0" becomes the last entry and the clip file is deleted
// along with its message.
TEST_F(ChatDataTest, TheSixtiethMessageDropsTheOldestAndItsFetchedClip) {
  link->deliver(voice(kOther, 1));
  const std::string path = chat->clipPathOf(kOther, 1);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  ASSERT_EQ(path.rfind("temp/sound/", 0), 0u) << path;
  clip(kOther, 1);
  ASSERT_TRUE(exists(path));
  for (int i = 0; i < 58; ++i) link->deliver(world(kOther, "m" + std::to_string(i)));
  EXPECT_EQ(chat->getWordListBy(core::Value(1)).size(), 59u);
  EXPECT_TRUE(exists(path));
  // Emptied here so that the final comparison sees the events of the sixtieth message alone. Their
  // order counts: the removal is announced before the update.
  events.clear();
  link->deliver(world(kOther, "sixtieth"));
  const auto list = chat->getWordListBy(core::Value(1));
  ASSERT_EQ(list.size(), 59u);
  EXPECT_EQ(list.front().text, "sixtieth");
  EXPECT_EQ(list.back().text, "m0");
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(events, (std::vector<std::string>{"RemoveMainChat", "UpdateMainChat"}));
}

// Lists are newest first, so index 1 is the player's own text, sent first, and index 0 the voice
// message. The sender's id decides between me and other, and a plain text gets no clip path.
TEST_F(ChatDataTest, EntriesGetTheirArrivalFields) {
  link->deliver(world(kRole, "mine"));
  link->deliver(voice(kOther, 9, 2500));
  const auto list = chat->getWordListBy(core::Value(1));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].type, ChatData::me);
  EXPECT_EQ(list[0].type, ChatData::other);
  EXPECT_EQ(list[0].length, 2500u);
  EXPECT_EQ(list[0].time, data->getServerTime());
  EXPECT_TRUE(list[1].clipPath.empty());
}

// Newest first, list[2] and list[1] are clips 1 and 2, and list[0] is clip 1 repeated. Different
// clips from one sender in one second need different paths, or the second download would overwrite
// the first. The repeat shares the path already pending, so one answer serves both rows.
TEST_F(ChatDataTest, ClipNamesThatCollideGetASuffixAndTheFirstArrivalKeepsThePendingClip) {
  link->deliver(voice(kOther, 1));
  link->deliver(voice(kOther, 2));  // same second, same sender
  link->deliver(voice(kOther, 1));  // the same clip again
  const auto list = chat->getWordListBy(core::Value(1));
  EXPECT_NE(list[2].clipPath, list[1].clipPath);
  EXPECT_EQ(list[0].clipPath, list[2].clipPath);
  EXPECT_EQ(chat->clipPathOf(kOther, 2), list[1].clipPath);
  clip(kOther, 1);
  clip(kOther, 2);
  EXPECT_TRUE(exists(list[2].clipPath));
  EXPECT_TRUE(exists(list[1].clipPath));
}

// An answer is stored only if a voice message announced that clip; otherwise not even the
// directory is made. A refused answer shows the error tip and still raises ShowChatView, and the
// clip stays pending so it can be asked for again.
TEST_F(ChatDataTest, AClipNotPendingIsNotWrittenAndAFailedAnswerKeepsItPending) {
  clip(kOther, 5);
  EXPECT_FALSE(std::filesystem::exists(writable / "temp/sound"));
  link->deliver(voice(kOther, 5));
  clip(kOther, 5, 1);
  EXPECT_EQ(tips->errors, std::vector<std::string>{ChatData::kClipGone});
  EXPECT_TRUE(chat->isPending(kOther, 5));
  EXPECT_EQ(events.back(), "ShowChatView");
}

TEST_F(ChatDataTest, PagesFollowTheCurrentChannelsOldestRowShown) {
  for (int i = 0; i < 14; ++i) link->deliver(world(kOther, "a"));
  // Fourteen rows fit in a single page of 15, so there is nothing more to load.
  EXPECT_EQ(chat->getInitList().size(), 14u);
  EXPECT_TRUE(chat->getMoreList().empty());

  for (int i = 0; i < 26; ++i) link->deliver(world(kOther, std::to_string(i)));  // 40 now
  // The first page has to be taken before the guild messages arrive, because the following pages
  // continue from its oldest row. The 40 world rows then come as 15, 15 and 10, and a further
  // request gives an empty page.
  std::vector<std::size_t> pages{chat->getInitList().size()};
  // Guild messages meanwhile must not shift the world channel's pages.
  for (int i = 0; i < 5; ++i) link->deliver(world(kOther, "g", c::kCastGuild));
  for (int i = 0; i < 3; ++i) pages.push_back(chat->getMoreList().size());
  EXPECT_EQ(pages, (std::vector<std::size_t>{15, 15, 10, 0}));
  // The shown rows add up over the pages to 15 + 15 + 10 = 40. Comparing them one by one with the
  // channel's list catches a row that is repeated, skipped or out of order at a page border.
  const auto shown = chat->shownList();
  const auto list = chat->getWordListBy(core::Value(1));
  ASSERT_EQ(shown.size(), list.size());
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].text, list[i].text) << i;
}

// A world send starts a wait of 15 seconds that addChatNum counts down. After 14.5 seconds the
// display already reads 0 while half a second is still to go, so isCanChat, not getLeftTime,
// decides whether sending is allowed. Visiting the friend tab lifts the limit there without
// resetting the count: the last 0.5 completes the 15 after the return.
TEST_F(ChatDataTest, WorldCooldownRunsOnStripFramesAndOnlyOnTheWorldChannel) {
  EXPECT_TRUE(chat->isCanChat());  // the first message of a login goes at once
  core::command().run("chatmessage", {core::Value::object({{"type", 1}, {"msg", "hi"}})});
  EXPECT_FALSE(chat->isCanChat());
  EXPECT_EQ(chat->getLeftTime(), 15);
  chat->addChatNum(14.5);
  EXPECT_EQ(chat->getLeftTime(), 0);
  EXPECT_FALSE(chat->isCanChat());
  chat->setChannel(core::Value(ChatData::kFriendTab));
  EXPECT_TRUE(chat->isCanChat());
  chat->setChannel(core::Value(1));
  chat->addChatNum(0.5);
  EXPECT_TRUE(chat->isCanChat());
}

// The isTime flag covers one send. The attachment goes out without starting the wait and sets the
// flag back to true.
TEST_F(ChatDataTest, AttachmentsNeitherWaitForNorRestartTheCooldown) {
  auto& cmd = core::command();
  chat->isTime = false;  // "chatother" marks an attachment send
  cmd.run("chatmessage", {core::Value::object({{"type", 1}, {"text_ext", "{}"}})});
  EXPECT_TRUE(chat->isCanChat());
  EXPECT_TRUE(chat->isTime);
  // Marks an attachment again, this time used up by a private send. If that send left the flag
  // false, the world text after it would pass as an attachment and start no wait.
  chat->isTime = false;
  cmd.run("chatfriendmessage", {core::Value::object({{"type", ChatData::kFriendTab}, {"friend_id", 5}})});
  cmd.run("chatmessage", {core::Value::object({{"type", 1}, {"msg", "x"}})});
  EXPECT_FALSE(chat->isCanChat());
  // Ends a running wait at once, with no frames counted.
  cmd.run("cmd chatTime", {});
  EXPECT_TRUE(chat->isCanChat());
}

TEST_F(ChatDataTest, RequestsCarryTheirFieldsAndPrivateSendsUseChannelZero) {
  auto& cmd = core::command();
  cmd.run("chatmessage", {core::Value::object({{"type", 3}, {"msg", "guild"}, {"text_ext", ""}})});
  auto q = link->last<trans::PQChatContent>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->broad_cast, 3);
  EXPECT_EQ(q->text, "guild");
  EXPECT_EQ(q->avater, 1u);
  EXPECT_EQ(q->sound_length, 0u);

  // Clip numbers go up by one per recorded send, so the expected number is taken relative to the
  // counter's value before it.
  const auto before = chat->sound_index;
  // The recorder's fractional time of 2500.4 goes out as a whole 2500.
  cmd.run("chatsound", {core::Value::object({{"type", 1}, {"msg", "RIFF"}, {"text", "t"}, {"time", 2500.4}})});
  q = link->last<trans::PQChatContent>();
  EXPECT_EQ(q->sound_index, before + 1);
  EXPECT_EQ(q->sound_length, 2500u);
  EXPECT_EQ(q->sound_data, "RIFF");

  cmd.run("chatfriendsound",
          {core::Value::object({{"type", ChatData::kFriendTab}, {"msg", "RIFF"}, {"time", 1000}, {"friend_id", 42}})});
  auto f = link->last<trans::PQFriendChatContent>();
  ASSERT_TRUE(f);
  // The friend tab's number is local to the client; a private request carries channel 0 and names
  // its receiver in friend_id.
  EXPECT_EQ(f->broad_cast, 0);
  EXPECT_EQ(f->friend_id, 42u);
  EXPECT_EQ(f->length, 1000u);
  // The player's own private clip enters the talk without waiting for an answer. Its bytes go to a
  // file and the entry's sound stays empty, so the list does not hold the audio in memory.
  const auto* talk = chat->getFriendChatList(42);
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->front().type, ChatData::me);
  EXPECT_EQ(talk->front().name, "新玩家");
  EXPECT_TRUE(exists(talk->front().clipPath));
  EXPECT_TRUE(talk->front().sound.empty());

  // One byte above the limit is refused before sending. The count stays at 2, the guild text and
  // the first clip; the private clip is a different message type.
  cmd.run("chatsound", {core::Value::object({{"type", 1}, {"msg", std::string(ChatData::kClipMax + 1, 'x')}})});
  EXPECT_EQ(link->count("PQChatContent"), 2u);
}

// Of the texts "0" to "60" the first one falls out, which leaves 60. This bound is one higher than
// the world list's 59. The answer's target_id is the other player and becomes the entry's role_id.
TEST_F(ChatDataTest, PrivateTalksHoldSixtyNewestFirst) {
  for (int i = 0; i < 61; ++i) {
    trans::PRFriendChatContent r;
    r.target_id = 50;
    r.text = std::to_string(i);
    link->deliver(r);
  }
  const auto* talk = chat->getFriendChatList(50);
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->size(), 60u);
  EXPECT_EQ(talk->front().text, "60");
  EXPECT_EQ(talk->front().type, ChatData::other);
  EXPECT_EQ(talk->front().role_id, 50u);
  EXPECT_EQ(events.back(), "FriendChatUpdate");
}

// While clip 3 is pending, a query naming its sender says it is not there. The same query without
// a sender, or made on the friend tab, says it is.
TEST_F(ChatDataTest, ClipPresenceAndTheFriendTab) {
  link->deliver(voice(kOther, 3));
  EXPECT_FALSE(chat->isHaveSound(kOther, 3));
  EXPECT_TRUE(chat->isHaveSound(std::nullopt, 3));
  chat->setChannel(core::Value(ChatData::kFriendTab));
  EXPECT_TRUE(chat->isHaveSound(kOther, 3));
  chat->setChannel(core::Value(1));
  // The request for clip 3 goes out and the one for clip 4 does not, since no message announced
  // it.
  chat->getSound(kOther, 3);
  chat->getSound(kOther, 4);  // not pending: nothing asked
  ASSERT_EQ(link->count("PQChatSound"), 1u);
  EXPECT_EQ(link->last<trans::PQChatSound>()->sound_index, 3u);
}

// A play row that writes its name to a log in place of playing. The log is held by reference, so
// the vector has to outlive the row.
struct Row final : game::ChatPlayRow {
  Row(std::vector<std::string>& out, std::string id) : log(out), name(std::move(id)) {}
  bool issound() const override { return voice; }
  void playSound() override {
    log.push_back(name);
    // Playing raises the shared flag, as the queue expects of a row; until the flag is cleared,
    // updatePlaySound starts nothing else.
    game::chatData().isPlaying = true;
  }
  std::vector<std::string>& log;
  std::string name;
  // Cleared by a test to imitate a row that was reused for a text message while it waited in the
  // queue.
  bool voice = true;
};

// The queue has two places. With a and b waiting, d takes the place of b, so the oldest and the
// newest remain.
TEST_F(ChatDataTest, PlayQueueKeepsTheOldestAndNewestAndSkipsRowsNowShowingText) {
  std::vector<std::string> played;
  auto a = std::make_shared<Row>(played, "a");
  auto b = std::make_shared<Row>(played, "b");
  auto d = std::make_shared<Row>(played, "d");
  chat->isPlaying = true;
  chat->addPlaySound(a);
  chat->addPlaySound(b);
  chat->addPlaySound(d);
  EXPECT_EQ(chat->playQueueSize(), 2u);
  chat->updatePlaySound();
  EXPECT_TRUE(played.empty());
  chat->isPlaying = false;
  // Row a no longer holds a clip. The next update takes it off the queue without playing it and
  // leaves the flag clear, so d gets its turn in the update after that, not in the same one.
  a->voice = false;
  chat->updatePlaySound();
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(chat->isPlaying);
  chat->updatePlaySound();
  EXPECT_EQ(played, std::vector<std::string>{"d"});
}

TEST_F(ChatDataTest, AutoPlaySwitchIsKeptPerPlayer) {
  chat->loadYuyin();
  EXPECT_TRUE(chat->getCloseSound());  // nothing saved: auto-play off
  chat->setCloseSound(false);
  chat->saveYuyin();
  // Set to the opposite in memory, so that a false after loading can come only from the saved
  // value. Passing no value further down leaves the switch as it is.
  chat->setCloseSound(true);
  chat->loadYuyin();
  EXPECT_FALSE(chat->getCloseSound());
  chat->setCloseSound(std::nullopt);
  EXPECT_FALSE(chat->getCloseSound());
}

TEST_F(ChatDataTest, BlacklistedSendersAreDroppedWithoutATrace) {
  // The friend feature is not among those the fixture registers. Without it the blacklist
  // delivered below would not reach the filter under test.
  game::registerFeature(t.root, "friend");
  trans::PRFriendList r;
  trans::SUserFriend black;
  black.friend_id = kOther;
  black.friend_group = c::kFriendGroupBlack;
  r.friend_list = {black};
  link->deliver(r);
  // Drops whatever the friend list itself raised, so the empty log speaks for the blocked message
  // alone.
  events.clear();
  link->deliver(world(kOther, "spam"));
  EXPECT_TRUE(chat->getWordListBy(core::Value(1)).empty());
  EXPECT_TRUE(events.empty());
}

// Moves the login's state away from its starting values first: a message with a pending clip, a
// running wait, a talk partner, a time limit, a type and a channel. Otherwise the checks after
// logout would also hold if nothing were reset.
TEST_F(ChatDataTest, LogoutLeavesNothingOfTheLogin) {
  link->deliver(voice(kOther, 1));
  core::command().run("chatmessage", {core::Value::object({{"type", 1}, {"msg", "x"}})});
  chat->chatWithFriend(trans::SUserFriend{});
  chat->setLimitTime();
  chat->isType = "mail";
  chat->setChannel(core::Value(ChatData::kFriendTab));
  core::eventMgr().dispatch("UserLogout");
  EXPECT_TRUE(chat->getWordListBy(core::Value(1)).empty());
  EXPECT_FALSE(chat->isPending(kOther, 1));
  EXPECT_FALSE(chat->getChatWithFriendData());
  EXPECT_EQ(chat->getChannel(), core::Value(1));
  EXPECT_EQ(chat->getLimitTime(), 15);
  EXPECT_TRUE(chat->isCanChat());
  EXPECT_EQ(chat->sound_index, 0u);
  EXPECT_EQ(chat->isType, "server");
}

}  // namespace
