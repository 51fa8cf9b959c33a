#pragma once
// The chat answers of the stand-in game server (tools/standin/ChatAnswers) for a test's
// wire server: its one client is the role given; channel messages come back to it when
// it subscribed, clips are kept for PQChatSound, private messages reach it only when it
// writes to itself. Other players' messages are scripted with `post`.
#include <cstdint>
#include <string>

#include "standin/ChatAnswers.h"
#include "support/StandInGameServer.h"

namespace testing_support {

class StandInChatAnswers {
 public:
  explicit StandInChatAnswers(std::uint32_t role, std::string name = "我")
      : role_(role) {
    room.join(role, std::move(name), 10, 0);
  }

  // Answers the chat requests; returns false for any other request.
  bool answer(StandInGameServer& s, const trans::AnyMessage& m) {
    return standin::answerChat(room, role_, m, [&s, this](std::uint32_t to, const trans::AnyMessage& r) {
      if (to == role_) s.sendRaw(trans::encodeFrame(r));
    });
  }
  // Another player speaks: the message reaches every subscriber of its channel.
  void post(StandInGameServer& s, std::uint32_t from, const trans::PQChatContent& q) {
    if (!room.players.count(from)) room.join(from, "路人" + std::to_string(from), 12, 0);
    standin::answerChat(room, from, trans::AnyMessage(q), [&s, this](std::uint32_t to, const trans::AnyMessage& r) {
      if (to == role_) s.sendRaw(trans::encodeFrame(r));
    });
  }

  standin::ChatRoom room;

 private:
  std::uint32_t role_;
};

}  // namespace testing_support
