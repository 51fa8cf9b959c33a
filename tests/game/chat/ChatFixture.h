/*
 * Logs a player in with chat running and gives a test direct access to the live objects and to a
 * log of chat event names. A test builds a message with world or voice, delivers it through the
 * link, then reads the model, the tips or the log. The services go into the root before the
 * features are registered, and the listeners are added after login, so the login's own events stay
 * out of the log.
 */
#pragma once
// The player fixture with chat and reports registered, the sound manager over the
// engine's recording audio, the stand-in recorder and the design rows of
// tests/fixtures/xls-chat: the test plays the server and drives the frames.
#include <memory>
#include <string>
#include <vector>

#include "../player/PlayerFixture.h"
#include "core/Clock.h"
#include "core/EventMgr.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "platform/record/Recorder.h"
#include "core/Debug.h"
#include "utils/WordFilter.h"

namespace chat_test {

namespace c = trans::consts;

class ChatFixture : public player_test::PlayerFixture {
 protected:
  static constexpr std::uint32_t kOther = 777;

  // The game master right is written into the account before the login, because the login is what
  // carries it to the client.
  explicit ChatFixture(bool gm = false) : PlayerFixture(GC_FIXTURES "/xls-chat") {
    t.root.emplace<engine::Director>();
    t.root.emplace<core::Debug>();
    t.root.emplace<core::WordFilter>();
    sound = &t.root.emplace<manager::SoundMgr>();
    recorder = &t.root.install<record::Recorder>(std::make_unique<record::StandInRecorder>());
    game::registerFeature(t.root, "chat");
    game::registerFeature(t.root, "report");
    trans::SUserData u = account();
    if (gm) u.other.purview = c::kBackGameMaster;
    loginWith(u);
    chat = &game::chatData();
    common = &game::chatCommon();
    for (const char* name : {"UpdateMainChat", "UpdateChat", "RemoveMainChat", "RemoveChat",
                             "FriendChatUpdate", "ShowChatView"}) {
      core::eventMgr().addListener(name, recorderHandler);
    }
  }

  // Channel 1 is the world channel; pass another number for a guild message, for example.
  static trans::PRChatContent world(std::uint32_t from, std::string text, std::uint16_t channel = 1) {
    trans::PRChatContent r;
    r.role_id = from;
    r.broad_cast = channel;
    r.name = "路人";
    r.text = std::move(text);
    return r;
  }
  // The message announces a clip by length and number but holds no bytes; those come in a separate
  // answer.
  static trans::PRChatContent voice(std::uint32_t from, std::uint32_t index, std::uint32_t ms = 3000) {
    trans::PRChatContent r = world(from, "语音");
    r.sound_length = ms;
    r.sound_index = index;
    return r;
  }

  // Frames of dt seconds, with the device clock moving along.
  void frames(int n, double dt = 1.0 / 24) {
    for (int i = 0; i < n; ++i) {
      // The clock moves before the scheduler, so a callback run by the tick reads the time at the
      // end of its frame.
      t.clock->advance(dt);
      sched.tick(dt);
    }
  }

  std::size_t sentCount(std::string_view name) const { return link->count(name); }

  game::ChatData* chat = nullptr;
  game::ChatCommon* common = nullptr;
  manager::SoundMgr* sound = nullptr;
  record::StandInRecorder* recorder = nullptr;
  std::vector<std::string> events;
  // Member initialisers run before the constructor's body, so the handler exists by the time the
  // body adds it as a listener.
  core::EventMgr::Handler recorderHandler =
      core::EventMgr::handler([this](const core::Value&, const core::EventName& n) {
        events.push_back(n.text());
      });
};

}  // namespace chat_test
