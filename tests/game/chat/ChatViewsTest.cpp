// The chat views over the in-memory link: the main-screen strip (its 15 rows, channels,
// auto-play, cooldown gauge, hold-to-talk and notice board), the recording overlay, and
// the chat window (tabs, paging, the 60-row limit, private talks, back, sending).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/RandomSource.h"

#include "../player/RulesFixture.h"
#include "core/Debug.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "game/chat/ChatAddData.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatRecord.h"
#include "core/Command.h"
#include "game/chat/view/ChatUI.h"
#include "game/chat/view/ChatViewState.h"
#include "game/chat/view/MainChatUI.h"
#include "game/chat/view/PressButton.h"
#include "game/friend/FriendData.h"
#include "game/friend/view/FriendViews.h"
#include "game/mail/view/MailViews.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/record/Recorder.h"
#include "trans/gen/Constants.h"
#include "ui/TextInput.h"
#include "utils/WordFilter.h"

namespace {

namespace c = trans::consts;
using game::ChatUI;
using game::MainChatUI;

constexpr std::uint32_t kOther = 777;

struct ChatViewsTest : player_test::RulesFixture {
  ChatViewsTest() {
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    t.root.emplace<manager::SoundMgr>();
    t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
    recorder = &t.root.install<record::Recorder>(std::make_unique<record::StandInRecorder>());
    for (const char* f : {"chat", "report", "friend", "mail", "paoma"}) game::registerFeature(t.root, f);
    loginWith(account());
    chat = &game::chatData();
    common = &game::chatCommon();
  }
  ~ChatViewsTest() override {
    if (strip) strip->onClose();
  }

  void say(std::uint32_t from, const std::string& text, std::uint16_t channel = 1, std::string ext = "") {
    trans::PRChatContent r;
    r.role_id = from;
    r.broad_cast = channel;
    r.name = "路人";
    r.text = text;
    r.text_ext = std::move(ext);
    link->deliver(r);
    frames(1);
  }
  void speak(std::uint32_t from, std::uint32_t index, std::uint32_t ms = 3000) {
    trans::PRChatContent r;
    r.role_id = from;
    r.broad_cast = 1;
    r.name = "路人";
    r.text = "语音";
    r.sound_length = ms;
    r.sound_index = index;
    link->deliver(r);
    frames(1);
  }
  void showStrip() {
    strip = MainChatUI::createView();
    scene->addChild(strip->node(), 1);
    strip->onShow();
    frames(1);
  }
  std::shared_ptr<ChatUI> openWindow(const std::string& entry = "server") {
    chat->isType = entry;
    show(ChatUI::kName);
    return window<ChatUI>(ChatUI::kName);
  }
  static std::vector<std::string> texts(const std::vector<game::ChatRowPtr>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r->data ? r->data->text : "?");
    return out;
  }
  std::size_t sent(std::string_view name) const { return link->count(name); }

  game::ChatData* chat = nullptr;
  game::ChatCommon* common = nullptr;
  record::StandInRecorder* recorder = nullptr;
  std::shared_ptr<MainChatUI> strip;
};

// --- strip ---------------------------------------------------------------------------------

TEST_F(ChatViewsTest, TheStripKeepsFifteenRowsRefillingTheOldestAtTheBottom) {
  showStrip();
  const std::string item = game::ChatAddData::write(core::Value::object(
      {{"leixin", "WU"}, {"item_id", std::int64_t{60}}, {"target_id", std::int64_t{kOther}}}));
  say(kOther, "", 1, item);
  ASSERT_EQ(strip->chatlist.size(), 1u);
  EXPECT_TRUE(strip->chatlist.front()->hasLink);
  EXPECT_NE(strip->chatlist.front()->markup.find("【体力药水】"), std::string::npos);
  for (int i = 2; i <= 15; ++i) say(kOther, "m" + std::to_string(i));
  const auto oldest = strip->chatlist.front();
  say(kOther, "m16");
  ASSERT_EQ(strip->chatlist.size(), 15u);
  EXPECT_EQ(strip->chatlist.back(), oldest);  // refilled, not made anew
  EXPECT_EQ(strip->chatlist.back()->data->text, "m16");
  EXPECT_FALSE(strip->chatlist.back()->hasLink);  // the old link went with the refill
  EXPECT_EQ(strip->chatlist.front()->data->text, "m2");

  // A guild message shares the strip and names its channel; brackets stay literal.
  say(kOther, "[image=image/x.png]", 3);
  EXPECT_NE(strip->chatlist.back()->markup.find("(公会)"), std::string::npos);
  EXPECT_EQ(strip->chatlist.back()->markup.find("[image=image/x.png]"), std::string::npos);
  strip->onShow();
  for (const auto& row : strip->chatlist) EXPECT_EQ(row->markup.find("(公会)"), std::string::npos);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatViewsTest, AutoPlayPlaysOthersVoiceAtOnceAndQueuesTheOldestAndNewestWaiting) {
  speak(kOther, 4);  // in the initial list: never plays by itself
  chat->setCloseSound(false);
  showStrip();
  EXPECT_FALSE(chat->isPlaying);

  speak(kRole, 5);  // the player's own
  EXPECT_FALSE(chat->isPlaying);
  EXPECT_EQ(chat->playQueueSize(), 0u);

  speak(kOther, 6);
  EXPECT_TRUE(chat->isPlaying);
  ASSERT_TRUE(link->last<trans::PQChatSound>());
  EXPECT_EQ(link->last<trans::PQChatSound>()->sound_index, 6u);
  EXPECT_TRUE(strip->chatlist.back()->soundstop->isVisible());

  speak(kOther, 7);
  speak(kOther, 8);
  speak(kOther, 9);
  EXPECT_EQ(chat->playQueueSize(), 2u);

  // With auto-play off nothing more joins.
  chat->setCloseSound(true);
  speak(kOther, 10);
  EXPECT_EQ(chat->playQueueSize(), 2u);
}

TEST_F(ChatViewsTest, TheGaugeShowsTheCooldownAndHoldToTalkSendsOnlyFromInsideTheButton) {
  showStrip();
  chat->sendMessage(core::Value::object({{"type", std::int64_t{1}}, {"msg", "hi"}, {"text_ext", ""}}));
  frames(1);
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(strip->me);
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->getPercent(), 100 - 15.0 / 17 * 100, 0.01);
  strip->recordPress();
  EXPECT_EQ(recorder->starts, 0);
  tips->errors.clear();
  strip->recordRelease();
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors.back(), "莫急请等待14秒");
  seconds(15.2);
  EXPECT_NEAR(bar->getPercent(), 100, 1e-9);

  // Pressed, held two seconds and released inside: the clip goes once the text comes.
  const std::size_t before = sent("PQChatContent");
  strip->recordPress();
  EXPECT_EQ(recorder->starts, 1);
  ASSERT_NE(strip->recordui, nullptr);
  EXPECT_TRUE(strip->recordui->recordShown());
  seconds(2);
  strip->recordRelease();
  EXPECT_EQ(strip->recordui, nullptr);
  frames(3);
  ASSERT_EQ(sent("PQChatContent"), before + 1);
  EXPECT_GT(link->last<trans::PQChatContent>()->sound_length, 1000u);
  seconds(15.2);

  // Slid off and let go outside: nothing is sent.
  strip->recordPress();
  seconds(2);
  strip->recordMoveOut();
  ASSERT_NE(strip->recordui, nullptr);
  EXPECT_FALSE(strip->recordui->recordShown());
  strip->recordCancel();
  frames(3);
  EXPECT_EQ(sent("PQChatContent"), before + 1);
  EXPECT_TRUE(common->canSend);
}

// The world cooldown may start while a talk button is held (a text sent meanwhile): the
// touch's end still stops the recorder, gives the music back and removes the overlay; only
// the clip stays unsent.
TEST_F(ChatViewsTest, ATouchEndingInTheCooldownStopsTheRecordingAndSendsNothing) {
  auto& sound = t.root.get<manager::SoundMgr>();
  auto startCooldown = [&] {
    chat->sendMessage(core::Value::object({{"type", std::int64_t{1}}, {"msg", "hi"}, {"text_ext", ""}}));
    frames(1);
    ASSERT_FALSE(chat->isCanChat());
  };
  showStrip();
  strip->recordPress();
  ASSERT_EQ(recorder->starts, 1);
  EXPECT_TRUE(sound.isPlayChat());
  startCooldown();
  const std::size_t before = sent("PQChatContent");
  seconds(1);
  tips->errors.clear();
  strip->recordRelease();
  EXPECT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(recorder->stops, 1);
  EXPECT_EQ(strip->recordui, nullptr);
  EXPECT_FALSE(sound.isPlayChat());
  EXPECT_FALSE(strip->isrecord);
  frames(3);
  EXPECT_EQ(sent("PQChatContent"), before);

  // The window's button: slid off, then the touch cancelled.
  seconds(15.2);
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  w->voicePress();
  ASSERT_EQ(recorder->starts, 2);
  startCooldown();
  const std::size_t before2 = sent("PQChatContent");
  w->voiceMoveOut();
  EXPECT_EQ(recorder->stops, 2);
  EXPECT_FALSE(sound.isPlayChat());
  ASSERT_NE(w->recordui, nullptr);
  EXPECT_FALSE(w->recordui->recordShown());
  w->voiceCancel();
  EXPECT_EQ(w->recordui, nullptr);
  frames(3);
  EXPECT_EQ(sent("PQChatContent"), before2);
  EXPECT_TRUE(common->canSend);
  seconds(2.1);
  EXPECT_TRUE(common->time);
}

// The window's talk button released while recording, after the cooldown began: the clip
// is not handed over, and the text recognised from it goes out neither now nor once the
// cooldown is over.
TEST_F(ChatViewsTest, TheWindowsButtonReleasedInTheCooldownSendsNeitherTheClipNorItsText) {
  showStrip();  // the cooldown runs on the strip's frames
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  // A clip sent first: its length is what a later recognised text would be sent with.
  seconds(15.2);
  const std::size_t first = sent("PQChatContent");
  w->voicePress();
  seconds(2);
  w->voiceRelease();
  frames(5);
  ASSERT_EQ(sent("PQChatContent"), first + 1);
  seconds(15.2);  // the cooldown and the lockout over

  w->voicePress();
  ASSERT_EQ(recorder->starts, 2);
  chat->sendMessage(core::Value::object({{"type", std::int64_t{1}}, {"msg", "hi"}, {"text_ext", ""}}));
  frames(1);
  ASSERT_FALSE(chat->isCanChat());
  const std::size_t before = sent("PQChatContent");
  seconds(1);
  w->voiceRelease();
  EXPECT_EQ(recorder->stops, 2);
  EXPECT_FALSE(w->isrecord);
  EXPECT_EQ(w->recordui, nullptr);
  seconds(16);  // the recogniser answered long ago, and the cooldown is over
  ASSERT_TRUE(chat->isCanChat());
  EXPECT_EQ(sent("PQChatContent"), before);
}

// Both talk buttons, as a press and a release, and the window for the second.
struct TalkButton {
  const char* name;
  std::function<void()> press, release, cancel;
};

// A clip handed over is sent once its text comes; a touch in the cooldown that records
// nothing meanwhile must not take the send-when-recognised flag from it.
TEST_F(ChatViewsTest, AReleaseThatRecordedNothingLeavesAnEarlierClipToBeSent) {
  showStrip();
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  const TalkButton buttons[] = {
      {"strip", [&] { strip->recordPress(); }, [&] { strip->recordRelease(); }, nullptr},
      {"window", [&] { w->voicePress(); }, [&] { w->voiceRelease(); }, nullptr},
  };
  recorder->answerAfterFrames = 30;
  for (const auto& b : buttons) {
    seconds(15.2);  // the cooldown and the lockout over
    b.press();
    seconds(2);
    b.release();
    ASSERT_FALSE(common->canSend) << b.name;
    chat->sendMessage(
        core::Value::object({{"type", std::int64_t{1}}, {"msg", "hi"}, {"text_ext", ""}}));
    frames(1);
    ASSERT_FALSE(chat->isCanChat()) << b.name;
    const std::size_t before = sent("PQChatContent");
    const int starts = recorder->starts;
    b.press();  // in the cooldown: nothing is recorded
    b.release();
    EXPECT_EQ(recorder->starts, starts) << b.name;
    frames(40);
    EXPECT_EQ(sent("PQChatContent"), before + 1) << b.name;
    EXPECT_GT(link->last<trans::PQChatContent>()->sound_length, 1000u) << b.name;
  }
}

// While a voice clip plays, a talk button's release or cancel leaves music and effects as
// the clip has them; they come back once the clip has ended.
TEST_F(ChatViewsTest, TheTalkButtonsGiveTheMusicBackOnlyAfterAPlayingClip) {
  auto& sound = t.root.get<manager::SoundMgr>();
  showStrip();
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  const TalkButton buttons[] = {
      {"strip release", [&] { strip->recordPress(); }, [&] { strip->recordRelease(); }, nullptr},
      {"strip cancel", [&] { strip->recordPress(); }, nullptr, [&] { strip->recordCancel(); }},
      {"window release", [&] { w->voicePress(); }, [&] { w->voiceRelease(); }, nullptr},
      {"window cancel", [&] { w->voicePress(); }, nullptr, [&] { w->voiceCancel(); }},
  };
  for (const auto& b : buttons) {
    seconds(15.2);
    chat->isPlaying = true;  // a clip plays, in chat-playing mode
    sound.setPlayChat(true);
    b.press();
    ASSERT_EQ(recorder->isrecord(), std::optional<bool>(true)) << b.name;
    seconds(2);
    if (b.release) b.release();
    if (b.cancel) b.cancel();
    seconds(1);
    EXPECT_TRUE(sound.isPlayChat()) << b.name << ": given back over the clip";
    chat->isPlaying = false;
    seconds(0.5);
    EXPECT_FALSE(sound.isPlayChat()) << b.name << ": not given back after the clip";
  }
  // With no clip playing they come back at once.
  seconds(15.2);
  strip->recordPress();
  EXPECT_TRUE(sound.isPlayChat());
  strip->recordCancel();
  EXPECT_FALSE(sound.isPlayChat());
}

// The recorder's loudness and the overlay's bands share one scale, so a voice moves the
// bars through their range.
TEST_F(ChatViewsTest, TheOverlayBarsFollowTheRecordersLoudness) {
  auto overlay = game::ChatRecord::createView();
  overlay->showRecord();
  recorder->start([](const std::string&, bool, const std::string&) {});
  std::set<int> bars;
  for (int i = 0; i < 40; ++i) {
    frames(3);
    overlay->recording();
    bars.insert(overlay->barsShown());
  }
  recorder->stop();
  EXPECT_TRUE(bars.count(2) && bars.count(3)) << bars.size();
}

TEST_F(ChatViewsTest, TheNoticeBoardStandsFifteenSecondsAndGrowsByItsLines) {
  showStrip();
  trans::PRSystemPlacard p;
  p.flag = c::kPlacardFlagGM;
  p.text = "一二三四五六七八九十一二三";
  link->deliver(p);
  frames(1);
  ASSERT_TRUE(strip->bg1->isVisible());
  auto label = std::dynamic_pointer_cast<engine::Label>(strip->text);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), p.text);
  EXPECT_NEAR(strip->bg1->getContentSize().height, 2 * strip->bg1vector->getContentSize().height + 20, 1e-9);
  seconds(15.1);
  EXPECT_FALSE(strip->bg1->isVisible());
  EXPECT_EQ(strip->text, nullptr);
}

TEST_F(ChatViewsTest, TheOverlayDotsRunFromOneAfterACancel) {
  auto overlay = game::ChatRecord::createView();
  overlay->showRecord();
  std::vector<int> dots;
  for (int i = 0; i < 41; ++i) {
    overlay->recording();
    dots.push_back(overlay->dotsShown());
  }
  EXPECT_EQ(dots[0], 1);
  EXPECT_EQ(dots[10], 2);
  EXPECT_EQ(dots[29], 3);
  EXPECT_EQ(dots[39], 0);
  EXPECT_EQ(dots[40], 1);
  overlay->recording();
  overlay->showCancel();
  overlay->recording();
  EXPECT_EQ(overlay->dotsShown(), 0);
  EXPECT_EQ(overlay->barsShown(), 0);
  overlay->showRecord();
  overlay->setSound(2);
  EXPECT_EQ(overlay->barsShown(), 2);
  overlay->recording();
  EXPECT_EQ(overlay->dotsShown(), 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatViewsTest, APressEndingOffTheButtonCancelsAndAHiddenButtonTakesNoTouch) {
  auto host = engine::Node::create();
  host->setContentSize({100, 100});
  host->setPosition({200, 200});
  scene->addChild(host, 5);
  auto b = game::PressButton::initBtn(host);
  std::vector<std::string> seen;
  b->addTouchBegan([&] { seen.push_back("began"); });
  b->addTouchMovedIn([&] { seen.push_back("in"); });
  b->addTouchMoveOut([&] { seen.push_back("out"); });
  b->addTouchEnded([&] { seen.push_back("ended"); });
  b->addTouchCancel([&] { seen.push_back("cancel"); });
  ASSERT_TRUE(b->touchBegan({250, 250}));
  EXPECT_NEAR(host->getScaleX(), 1.1, 1e-9);
  b->touchMoved({400, 400});
  b->touchEnded({400, 400});
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "out", "cancel"}));
  EXPECT_NEAR(host->getScaleX(), 1, 1e-9);
  seen.clear();
  engine::director().injectTap({250, 250});
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended"}));
  host->setVisible(false);
  EXPECT_FALSE(b->touchBegan({250, 250}));
  // A second initBtn keeps the listener and clears the handlers.
  host->setVisible(true);
  EXPECT_EQ(game::PressButton::initBtn(host), b);
  seen.clear();
  engine::director().injectTap({250, 250});
  frames(1);
  EXPECT_TRUE(seen.empty());
}

// --- window --------------------------------------------------------------------------------

TEST_F(ChatViewsTest, TheWindowListsTheNewestFifteenAndPagesOlderOnesAbove) {
  for (int i = 1; i <= 20; ++i) say(kOther, "w" + std::to_string(i));
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->chatlist.size(), 15u);
  EXPECT_EQ(w->chatlist.back()->data->text, "w20");
  EXPECT_EQ(w->chatlist.front()->data->text, "w6");
  EXPECT_FALSE(w->tabButtons[2]->isVisible());  // the guild tab
  EXPECT_FALSE(w->tabButtons[3]->isVisible());
  EXPECT_EQ(chat->getChannel().intOr(0), 1);
  w->loadMore();
  ASSERT_EQ(w->chatlist.size(), 20u);
  EXPECT_EQ(w->chatlist.front()->data->text, "w1");
  w->loadMore();
  EXPECT_EQ(w->chatlist.size(), 20u);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatViewsTest, TheWindowShowsAtMostSixtyRowsDroppingTheTopOne) {
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  for (int i = 1; i <= 61; ++i) say(kOther, "n" + std::to_string(i));
  ASSERT_EQ(w->chatlist.size(), 60u);
  EXPECT_EQ(w->chatlist.front()->data->text, "n2");
  EXPECT_EQ(w->chatlist.back()->data->text, "n61");
  // A flood reuses the dropped rows: the pool stops growing.
  const auto pooled = [&w] {
    std::size_t n = 0;
    for (const auto& p : w->pools) n += p.size();
    return n;
  };
  for (int i = 62; i <= 200; ++i) say(kOther, "n" + std::to_string(i));
  const std::size_t after200 = pooled();
  for (int i = 201; i <= 300; ++i) say(kOther, "n" + std::to_string(i));
  EXPECT_EQ(pooled(), after200);
  EXPECT_LE(after200, 2 * 60u);
  EXPECT_EQ(w->chatlist.front()->data->text, "n241");
  EXPECT_EQ(w->chatlist.back()->data->text, "n300");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatViewsTest, TheMailEntryOpensTheMailTabAndLeavingItReleasesThePanel) {
  auto w = openWindow("mail");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->social.mailUI, nullptr);
  EXPECT_FALSE(w->bg->isVisible());
  EXPECT_EQ(chat->getChannel().asString(), "cont_mail");
  w->selectTab(core::Value(std::int64_t{1}));
  EXPECT_EQ(w->social.mailUI, nullptr);
  EXPECT_TRUE(w->bg->isVisible());
  EXPECT_EQ(chat->getChannel().intOr(0), 1);
  frames(2);
  EXPECT_EQ(chat->isType, "server");
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(ChatViewsTest, BackInAPrivateTalkReturnsToTheFriendsPanelThenCloses) {
  auto w = openWindow("haoyou");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->social.friendUI, nullptr);
  EXPECT_NE(w->social.friendUI->getParent(), nullptr);
  trans::SUserFriend partner;
  partner.friend_id = kOther;
  partner.friend_name = "老友";
  game::friendData().isFriendChatId = kOther;
  chat->chatWithFriend(partner);
  frames(1);
  EXPECT_TRUE(w->bg->isVisible());
  EXPECT_EQ(chat->getChannel().asString(), "cont_haoyou");
  auto label = std::dynamic_pointer_cast<engine::ui::Text>(w->firiendlabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "与 老友 聊天中...");

  // A typed line goes to the partner without the cooldown.
  w->input->setText("你好");
  w->onSend();
  ASSERT_TRUE(link->last<trans::PQFriendChatContent>());
  EXPECT_EQ(link->last<trans::PQFriendChatContent>()->friend_id, kOther);
  EXPECT_EQ(w->input->getText(), "");
  frames(1);
  ASSERT_FALSE(w->chatlist.empty());
  EXPECT_EQ(w->chatlist.back()->data->text, "你好");

  EXPECT_TRUE(w->backHandler());
  EXPECT_FALSE(w->bg->isVisible());
  EXPECT_NE(w->social.friendUI->getParent(), nullptr);
  EXPECT_FALSE(game::friendData().isFriendChatId);
  EXPECT_FALSE(w->backHandler());
}

TEST_F(ChatViewsTest, SendingEmptyTextWarnsAndTheAutoPlayTickIsStoredAtClose) {
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  tips->errors.clear();
  w->onSend();
  ASSERT_EQ(tips->errors.size(), 1u);
  EXPECT_EQ(tips->errors.back(), ChatUI::kEmpty);
  w->input->setText("大家好");
  w->onSend();
  ASSERT_TRUE(link->last<trans::PQChatContent>());
  EXPECT_EQ(link->last<trans::PQChatContent>()->text, "大家好");

  EXPECT_FALSE(w->duihao->isVisible());  // auto-play starts off
  w->onKuan();
  EXPECT_TRUE(w->duihao->isVisible());
  EXPECT_FALSE(chat->getCloseSound());
  pop->removeWindowByName(ChatUI::kName, true);
  seconds(0.5);
  chat->setCloseSound(true);
  chat->loadYuyin();
  EXPECT_FALSE(chat->getCloseSound());
  EXPECT_EQ(chat->getChannel().intOr(0), 1);
}

// The window binds "chatother" for its own life: a second opening binds it again, to the
// second window, and is whole (its listeners given, its send working).
TEST_F(ChatViewsTest, TheSecondOpeningOwnsTheAttachmentCommand) {
  auto first = openWindow();
  ASSERT_NE(first, nullptr);
  pop->removeWindowByName(ChatUI::kName, true);
  seconds(0.5);
  first.reset();
  EXPECT_FALSE(core::command().isBound("chatother"));

  auto second = openWindow();
  ASSERT_NE(second, nullptr);
  seconds(0.5);
  EXPECT_TRUE(second->isShow());
  const std::size_t before = sent("PQChatContent");
  core::command().run("chatother", {core::Value(std::string(R"({"leixin":"TAO"})"))});
  ASSERT_EQ(sent("PQChatContent"), before + 1);
  EXPECT_EQ(link->last<trans::PQChatContent>()->text_ext, R"({"leixin":"TAO"})");
}

TEST_F(ChatViewsTest, AnAvatarTapOpensTheDetailButNotForThePlayersOwnRow) {
  auto w = openWindow();
  ASSERT_NE(w, nullptr);
  core::eventMgr().dispatch(core::EventType::addFriendDetail, core::Value(std::int64_t{kRole}));
  EXPECT_EQ(w->friend_detail, nullptr);
  core::eventMgr().dispatch(core::EventType::addFriendDetail, core::Value(std::int64_t{kOther}));
  ASSERT_NE(w->friend_detail, nullptr);
  EXPECT_EQ(w->friend_detail->role_id, std::optional<std::uint32_t>(kOther));
  EXPECT_TRUE(w->backHandler());
  EXPECT_EQ(w->friend_detail, nullptr);
}

}  // namespace
