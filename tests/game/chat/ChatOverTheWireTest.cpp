// Chat over the real connection against the stand-in game server's chat answers: a
// world text with an emoticon code and a bracket comes back with the tag and the bracket
// as typed; another player's voice clip is fetched when played and then played from the
// file; a clip the server does not hold shows "语音过时获取失败".
#include <gtest/gtest.h>

#include "core/RandomSource.h"

#include <chrono>
#include <filesystem>

#include "core/Command.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/view/MainChatUI.h"
#include "game/player/GameData.h"
#include "manager/FloatingTips.h"
#include "manager/SoundMgr.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/Director.h"
#include "support/StandInChatAnswers.h"
#include "support/StandInGameServer.h"
#include "core/Debug.h"
#include "support/OverTheWire.h"
#include "ui/UIClass.h"
#include "utils/WordFilter.h"

namespace {

using namespace std::chrono_literals;
using testing_support::StandInGameServer;

constexpr std::uint32_t kRole = 5150;
constexpr std::uint32_t kOther = 6160;

// Runs the real client features against a server in the same test. The base class supplies the
// connection, and the chat member holds the server's side of the conversation: its players,
// channels and clips.
struct ChatOverTheWireTest : testing_support::OverTheWire {
  testing_support::StandInChatAnswers chat{kRole};

  // With views on, the resource path, the layout registry and a fixed random sequence are added as
  // well. They are set up before the features load, and the fixed sequence keeps chance out of the
  // view tests.
  explicit ChatOverTheWireTest(bool views = false) : OverTheWire("chat-wire") {
    buildCore({GC_FIXTURES "/xls-chat"});
    t.root.emplace<engine::Director>();
    t.root.emplace<manager::SoundMgr>();
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    if (views) {
      core::fileUtils().addSearchPath(GC_SOURCE_DIR "/res");
      t.root.emplace<ui::UIClassRegistry>();
      t.root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
    }
    loadFeatures({"player", "chat"});
    // Login requests are tried first; what answerLogin does not take goes to the chat answers. The
    // record is filled anew for each request, so a login always sees the same name and level.
    server.onRequest = [this](StandInGameServer& s, const trans::AnyMessage& m) {
      trans::SUserData record;
      record.simple.name = "我";
      record.simple.team_level = 10;
      if (!s.answerLogin(m, record)) chat.answer(s, m);
    };
  }

  void login() {
    // A fatal assertion inside logIn returns from logIn alone. The wrapper notices it and ends
    // this helper too, so it does not wait for a login that failed.
    ASSERT_NO_FATAL_FAILURE(logIn(kRole, 77));
    // Being logged in is not enough: the server also has to count the player as a member of the
    // world channel, or messages posted right afterwards could miss him.
    ASSERT_TRUE(until([this] { return chat.room.players[kRole].channels.count(1) > 0; }));
  }
  std::size_t worldSize() const { return game::chatData().getWordListBy(core::Value(1)).size(); }
};

// The stored entry keeps the code "#3 " as typed, and changeString turns it into a tag for
// display. The code includes its closing space, so the space between the number and the bracket
// disappears in the result.
TEST_F(ChatOverTheWireTest, AWorldTextComesBackWithItsEmoticonAndItsBracketAsTyped) {
  login();
  std::string box = "看 #3 [font=ZH_9]";
  game::chatCommon().sendMessage(box);
  ASSERT_TRUE(until([this] { return worldSize() == 1; }));
  const game::ChatEntry e = game::chatData().getWordListBy(core::Value(1)).front();
  EXPECT_EQ(e.type, game::ChatData::me);
  EXPECT_EQ(e.text, "看 #3 [font=ZH_9]");
  EXPECT_EQ(game::ExpressionData::changeString(e.text), "看 [exp=BS][font=ZH_9]");
}

TEST_F(ChatOverTheWireTest, AnotherPlayersClipIsFetchedOnceAndAnUnknownOneIsGone) {
  login();
  trans::PQChatContent q;
  q.broad_cast = 1;
  q.text = "听";
  q.sound_data = "RIFF-clip";
  q.sound_length = 1500;
  q.sound_index = 3;
  chat.post(server, kOther, q);
  q.sound_index = 4;
  chat.post(server, kOther, q);
  // The message for clip 4 has already been posted, so the client still lists it and finds out at
  // the time of the request that the clip is gone.
  chat.room.clips.erase({kOther, 4});  // the server no longer has this one
  ASSERT_TRUE(until([this] { return worldSize() == 2; }));

  auto list = game::chatData().getWordListBy(core::Value(1));
  game::VoiceRow held, gone;
  // Newest first, list[1] is clip 3, which the server still holds, and list[0] is clip 4.
  held.setEntry(list[1]);
  gone.setEntry(list[0]);
  // Passes each answer to both rows; the role and clip number let a row tell whether the answer
  // concerns it. The handler refers to local variables, so it is removed at the end, before they
  // go out of scope.
  core::EventMgr::Handler view = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    for (auto* row : {&held, &gone}) {
      row->onChatView(static_cast<std::uint32_t>(v.get("roleid").intOr(0)),
                      static_cast<std::uint32_t>(v.get("index").intOr(0)), v.get("isover").boolOr(false));
    }
  });
  core::eventMgr().addListener("ShowChatView", view);
  // The first tap finds no file, so it sends a request; the answer is written to disk and
  // announced by ShowChatView, and then the sound starts. Waiting for a playing effect covers that
  // whole chain.
  held.tap(game::VoiceRow::Button::play);
  ASSERT_TRUE(until([] { return !engine::audioEngine().getPlayingEffects().empty(); }));
  EXPECT_TRUE(std::filesystem::exists(writable / held.path));
  held.stopSound();
  // The second tap plays from the file. The request count still being 1 shows that nothing was
  // fetched again.
  held.tap(game::VoiceRow::Button::play);
  EXPECT_EQ(server.count("PQChatSound"), 1u);
  held.stopSound();

  gone.tap(game::VoiceRow::Button::play);
  // The cast is to a reference, so it throws if the installed tips are not the recording kind, and
  // the test fails here instead of reading a wrong object.
  auto& tips = dynamic_cast<manager::RecordingTips&>(manager::floatingTips());
  ASSERT_TRUE(until([&] { return !tips.errors.empty(); }));
  EXPECT_EQ(tips.errors.back(), game::ChatData::kClipGone);
  // The row and the shared playing flag must both be released after the failure; a flag left set
  // would keep the auto-play queue waiting.
  EXPECT_TRUE(until([&] { return !gone.stopShown() && !game::chatData().isPlaying; }));
  core::eventMgr().removeListener("ShowChatView", view);
}

// The main-screen strip over the same connection: another player's voice message gets
// its row, and with auto-play on the clip is fetched and played by itself.
struct StripOverTheWireTest : ChatOverTheWireTest {
  StripOverTheWireTest() : ChatOverTheWireTest(true) {}
};

TEST_F(StripOverTheWireTest, AnotherPlayersVoiceReachesTheStripAndPlaysOnceFetched) {
  login();
  // The switch is worded the other way round: false means that auto-play is on. It is set before
  // the strip appears, so the first message already finds it.
  game::chatData().setCloseSound(false);
  auto strip = game::MainChatUI::createView();
  auto host = engine::Node::create();
  host->addChild(strip->node());
  strip->onShow();
  trans::PQChatContent q;
  q.broad_cast = 1;
  q.text = "[font=ZH_9]听";
  q.sound_data = "RIFF-clip";
  q.sound_length = 1500;
  q.sound_index = 3;
  chat.post(server, kOther, q);
  ASSERT_TRUE(until([&] { return strip->chatlist.size() == 1; }));
  // No row is tapped in this test, so a playing effect can come only from the strip's own queue.
  ASSERT_TRUE(until([] { return !engine::audioEngine().getPlayingEffects().empty(); }));
  EXPECT_EQ(server.count("PQChatSound"), 1u);
  const auto& row = strip->chatlist.front();
  EXPECT_TRUE(row->soundstop->isVisible());
  // The bracket in the text looks like a markup tag. It must not appear unchanged in the row's
  // markup, where it would be taken for a font change and not shown as typed.
  EXPECT_EQ(row->markup.find("[font=ZH_9]"), std::string::npos);  // the transcript stays literal
  // Closing the strip in the middle of a clip has to clear the shared flag as well, or later clips
  // would wait for a sound that no longer has a row.
  strip->onClose();
  EXPECT_FALSE(game::chatData().isPlaying);
}

}  // namespace
