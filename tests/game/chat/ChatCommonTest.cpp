// Sending typed text and attachments, the game master's console, recording with the
// stand-in recorder (held times, slide-off, failure, late text, a second recording)
// and the playback of voice rows.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "core/Command.h"
#include "core/Config.h"
#include "platform/engine/AudioEngine.h"

namespace {

using chat_test::ChatFixture;
using game::ChatCommon;
using game::ChatData;
using game::VoiceRow;

// The flag goes on to the shared fixture, so the same helpers serve an ordinary player and a game
// master.
struct ChatCommonTest : ChatFixture {
  explicit ChatCommonTest(bool gm = false) : ChatFixture(gm) {}

  // A press, a hold of the given seconds and a release on the button (out: still on it).
  void hold(double seconds, bool out = true, core::Value channel = core::Value(1)) {
    // The press starts on the button; whether the finger is still there is set only just before
    // the release, which is when it decides between sending and dropping.
    common->out = true;
    common->recordStart();
    // Ten frames of 0.1 s make a second. The added 0.5 rounds to the nearest frame, as a product
    // such as 10.1 * 10 could otherwise be cut down to one frame fewer.
    frames(static_cast<int>(seconds * 10 + 0.5), 0.1);
    common->out = out;
    common->recordStop();
    // The exact held time is passed on after the release, so the length sent does not depend on
    // the frame count.
    common->setSound(seconds, channel);
  }
  // Builds a new list on each call, so a copy taken earlier does not grow with later messages.
  std::vector<trans::PQChatContent> sent() const { return link->all<trans::PQChatContent>(); }
};

struct GmCommonTest : ChatCommonTest {
  GmCommonTest() : ChatCommonTest(true) {}
};

TEST_F(ChatCommonTest, TextIsFilteredSentAndTheBoxEmptied) {
  std::string box = "$$ 坏蛋";
  common->sendMessage(box);
  EXPECT_TRUE(box.empty());
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].broad_cast, 1);
  // The two filtered characters become six asterisks, as many as their bytes in UTF-8, and the
  // prefix stays.
  EXPECT_EQ(sent()[0].text, "$$ ******");
  // Not a game master: the console prefix is ordinary text.
  box = "## cmd chatTime";
  // Moves past the 15 second cooldown so that the second text is not held back.
  chat->addChatNum(15);
  common->sendMessage(box);
  ASSERT_EQ(sent().size(), 2u);
  // The console command would have set the limit to 0, as the game master's test shows; 15 means
  // it did not run.
  EXPECT_EQ(chat->getLimitTime(), 15);
}

TEST_F(ChatCommonTest, DuringTheCooldownTextWaitsButAnAttachmentGoes) {
  std::string box = "first";
  common->sendMessage(box);
  chat->addChatNum(13.2);
  box = "second";
  common->sendMessage(box);
  EXPECT_EQ(box, "second");
  // 13.2 of the 15 seconds have passed, and the 1.8 left are told as 1. The refused text stays in
  // the box so it can be sent later.
  EXPECT_EQ(tips->errors, std::vector<std::string>{"莫急请等待1秒"});
  chat->addChatNum(-1);
  chat->isTime = false;  // as the picker's send marks it
  common->sendMessage(box, std::string(R"({"leixin":"TAO"})"));
  // The attachment goes out alone: the typed text is neither sent with it nor lost from the box.
  EXPECT_EQ(box, "second");
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].text_ext, R"({"leixin":"TAO"})");
  EXPECT_TRUE(sent()[1].text.empty());
  chat->addChatNum(0.9);
  common->showTip();
  EXPECT_EQ(tips->errors.back(), "莫急请等待1秒");
}

TEST_F(ChatCommonTest, PrivateTalksGoToThePartnerWithoutTheCooldown) {
  // A world message first, so the cooldown is running when the private one is sent.
  std::string box = "world";
  common->sendMessage(box);
  trans::SUserFriend partner;
  partner.friend_id = 88;
  chat->chatWithFriend(partner);
  chat->setChannel(core::Value(ChatData::kFriendTab));
  box = "psst";
  common->sendMessage(box);
  auto q = link->last<trans::PQFriendChatContent>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->friend_id, 88u);
  EXPECT_EQ(q->text, "psst");
  // A voice message to a friend travels in the same request as text, with its length in
  // milliseconds: 2 s becomes 2000.
  hold(2, true, core::Value(ChatData::kFriendTab));
  frames(1);
  ASSERT_EQ(link->count("PQFriendChatContent"), 2u);
  EXPECT_EQ(link->last<trans::PQFriendChatContent>()->length, 2000u);
  EXPECT_EQ(link->last<trans::PQFriendChatContent>()->text, "你好");
}

TEST_F(GmCommonTest, TheConsoleRunsAllowListedLinesOnlyWithTheDebugSetting) {
  std::string box = "## cmd chatTime";
  common->sendMessage(box);
  // The line is taken out of the box even when the console refuses it.
  EXPECT_TRUE(box.empty());
  EXPECT_EQ(chat->getLimitTime(), 15);  // debug off: refused
  core::config().data["debug"] = true;
  struct Case {
    const char* line;
    bool allowed;
  };
  // The arguments are checked as well as the command: induct start passes with numbers and is
  // refused with a word.
  for (const Case& k : {Case{"cmd chatTime", true}, Case{"induct start 3 2", true},
                        Case{"open gm \"x\"", true}, Case{"induct start now", false},
                        Case{"ui show ChatUI", false}, Case{"loading logout", false}}) {
    EXPECT_EQ(common->consoleAllows(k.line), k.allowed) << k.line;
  }
  box = "## cmd chatTime";
  common->sendMessage(box);
  EXPECT_EQ(chat->getLimitTime(), 0);
  // Console lines are handled here, so neither of the two reached the server.
  EXPECT_TRUE(sent().empty());
  box = "$$ additem 坏蛋";
  common->sendMessage(box);
  ASSERT_EQ(sent().size(), 1u);
  // The same word that is masked for an ordinary player goes out unchanged from a game master.
  EXPECT_EQ(sent()[0].text, "$$ additem 坏蛋");
}

TEST_F(ChatCommonTest, HeldTimesDecideWhatIsSent) {
  struct Case {
    double held;
    bool sent;
    bool box;
  };
  // Under a second nothing happens at all, exactly 10 seconds still counts as valid, and anything
  // longer brings the box and sends nothing.
  for (const Case& k : {Case{0.9, false, false}, Case{10, true, false}, Case{10.1, false, true}}) {
    // Both counts are taken before each hold, so a case is judged only by what it adds.
    const auto before = sent().size();
    const auto boxes0 = boxes->size();
    hold(k.held);
    frames(1);
    EXPECT_EQ(sent().size() - before, k.sent ? 1u : 0u) << k.held;
    EXPECT_EQ(boxes->size() - boxes0, k.box ? 1u : 0u) << k.held;
    // The button must be free again after every outcome, or the next recording could not start.
    EXPECT_TRUE(common->canSend);
    chat->addChatNum(15);
  }
  EXPECT_EQ(boxes->current(), ChatCommon::kTooLong);
  // Copied, because the list it comes from is gone at the end of the line. Only the 10 second hold
  // was sent, so this is that clip.
  const auto q = sent().back();
  EXPECT_EQ(q.sound_length, 10000u);
  EXPECT_EQ(q.text, "你好");
  EXPECT_EQ(q.sound_data.substr(0, 4), "RIFF");
}

TEST_F(ChatCommonTest, SlideOffFailureAndLateText) {
  hold(2, false);
  frames(2);
  EXPECT_TRUE(sent().empty());  // the finger left the button

  // A failed recognition does not lose the clip: it is still sent, with a fixed text in place of
  // the words.
  recorder->success = false;
  hold(2);
  frames(1);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].text, ChatCommon::kNoText);

  recorder->success = true;
  // Holds the recognised text back so the test can look at the time between the release and the
  // answer, when a new recording is turned away with a tip.
  recorder->answerAfterFrames = 30;
  chat->addChatNum(15);
  hold(3);
  EXPECT_FALSE(common->canSend);
  common->recordStart();  // still recognising
  EXPECT_EQ(tips->errors.back(), ChatCommon::kBusy);
  frames(30);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].sound_length, 3000u);
}

TEST_F(ChatCommonTest, ASecondRecordingDoesNotOverwriteTheFirstBeforeItsTextComes) {
  recorder->answerAfterFrames = 5;
  hold(2);
  common->canSend = true;  // the window frees the button 2 s after the release
  chat->setLimitTime();
  // Six seconds are 60 frames, far more than the 5 the first text needs, so that text arrives
  // while the second recording is under way.
  hold(6);
  frames(6);
  const auto q = sent();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].sound_length, 2000u);
  EXPECT_EQ(q[1].sound_length, 6000u);
  // The longer hold must carry more sound; equal sizes would mean that one clip had replaced the
  // other.
  EXPECT_LT(q[0].sound_data.size(), q[1].sound_data.size());
}

TEST_F(ChatCommonTest, AChannelClipIsFetchedThenPlayedAndTapsWaitWhileItPlays) {
  link->deliver(voice(kOther, 4, 2000));
  VoiceRow row;
  row.setEntry(chat->getWordListBy(core::Value(1)).front());
  // The row learns that its clip starts or ends through this event, so the test passes it on as
  // the chat window would. A missing field reads as 0 or false.
  core::EventMgr::Handler view = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    row.onChatView(static_cast<std::uint32_t>(v.get("roleid").intOr(0)),
                   static_cast<std::uint32_t>(v.get("index").intOr(0)), v.get("isover").boolOr(false));
  });
  core::eventMgr().addListener("ShowChatView", view);
  auto& audio = engine::audioEngine();

  // The first tap only asks for the clip: the row already shows stop and playback is marked as
  // taken, but no sound runs until the reply comes.
  row.tap(VoiceRow::Button::sound);
  EXPECT_TRUE(row.stopShown());
  EXPECT_TRUE(chat->isPlaying);
  EXPECT_EQ(link->count("PQChatSound"), 1u);
  EXPECT_TRUE(audio.getPlayingEffects().empty());

  trans::PRChatSound r;
  r.target_id = kOther;
  r.sound_index = 4;
  r.sound_data = "RIFFclip";
  link->deliver(r);
  // The clip starts on delivery, without a frame in between, and the music drops to a tenth until
  // it ends.
  EXPECT_EQ(audio.getPlayingEffects().size(), 1u);
  EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 0.1);
  row.tap(VoiceRow::Button::stop);  // blocked while a clip plays
  EXPECT_TRUE(row.stopShown());
  frames(49);
  EXPECT_FALSE(row.stopShown());
  EXPECT_FALSE(chat->isPlaying);
  EXPECT_DOUBLE_EQ(audio.getMusicVolume(), 1.0);
  EXPECT_FALSE(sound->isPlayChat());

  row.tap(VoiceRow::Button::play);  // now from the file
  // Still one request in all, so the clip fetched the first time was kept.
  EXPECT_EQ(link->count("PQChatSound"), 1u);
  // The handler refers to the local row and must go before it does.
  core::eventMgr().removeListener("ShowChatView", view);
}

// Playback is marked as taken from the moment a clip is asked for, so every way a fetch can fail
// has to release it, or no other clip could be played.
TEST_F(ChatCommonTest, AGoneRefusedOrUnansweredClipFreesPlayback) {
  link->deliver(voice(kOther, 4));
  VoiceRow row;
  row.setEntry(chat->getWordListBy(core::Value(1)).front());
  row.playSound();
  trans::PRChatSound gone;
  gone.result = 1;
  gone.target_id = kOther;
  gone.sound_index = 4;
  link->deliver(gone);  // no row listens: nobody took it
  EXPECT_FALSE(chat->isPlaying);
  EXPECT_EQ(tips->errors.back(), ChatData::kClipGone);

  row.playSound();
  EXPECT_TRUE(chat->isPlaying);
  // No reply is delivered here, so it is the passing of time that releases playback.
  frames(24 * 10 + 2);
  EXPECT_FALSE(chat->isPlaying);

  // The fetch waits on the session's ledger: another clip's answer and another feature's
  // refusal leave it; the server's refusal of this clip frees playback at once.
  row.playSound();
  ASSERT_TRUE(chat->isPlaying);
  trans::PRChatSound other;
  other.result = 1;
  other.target_id = kOther;
  // The same player but clip 9 instead of 4: an answer has to match both to end the wait.
  other.sound_index = 9;
  link->deliver(other);
  trans::PRSystemErrCode err;
  err.err_no = trans::err::kErrCoinLack;
  link->deliver(err);
  EXPECT_TRUE(chat->isPlaying);
  err.err_no = trans::err::kErrChatSoundNotExist;
  link->deliver(err);
  EXPECT_FALSE(chat->isPlaying);
}

}  // namespace
