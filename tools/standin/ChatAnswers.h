#pragma once
// The chat answers of the game server stand-in: channel messages to every subscriber of
// their channel (the sender too, as a real server does; a guild line only to the
// subscribers of the sender's guild), voice clips kept by sender and
// clip number for PQChatSound (result 1 for a clip it does not hold), private messages
// to their partner when it is online (the sender keeps its own copy: nothing comes back
// to it, and a line to a partner offline is dropped), and the shared totem, hero and
// suit requests (an empty record of the asked player: the stand-in keeps no other
// player's objects).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "trans/Catalogue.h"

namespace standin {

struct ChatRoom {
  struct Player {
    std::string name;
    std::uint32_t level = 0;
    std::uint32_t purview = 0;
    std::map<std::uint16_t, std::uint32_t> channels;  // subscribed channel to its id (the guild's)
  };
  std::map<std::uint32_t, Player> players;  // by role id, the ones connected
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> clips;

  void join(std::uint32_t role, std::string name, std::uint32_t level, std::uint32_t purview) {
    players[role] = Player{std::move(name), level, purview, {}};
  }
  void leave(std::uint32_t role) { players.erase(role); }
};

// Sends a message to a connected role.
using ChatDeliver = std::function<void(std::uint32_t role, const trans::AnyMessage& message)>;

// Answers the chat requests of the sender; false for any other request.
bool answerChat(ChatRoom& room, std::uint32_t sender, const trans::AnyMessage& request,
                const ChatDeliver& deliver);

}  // namespace standin
