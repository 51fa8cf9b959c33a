#pragma once
// The game stand-in's friends: every role's relations (friends, strangers, blacklist), the
// requests each role has received, the gift limits per giver and friend, and the gifts kept
// for a role that was offline when it got them. Seeded from the data folder's
// "friends.json" at the first login (a missing file: no relations; a malformed one: an
// "error" line and no relations), kept for the stand-in's run, shared by every role.
//
// It answers the lists, requests (by id, by name, many at once), acceptance, deletion and
// group moves, the blacklist, recommendations (demo roles the asker has no relation with),
// gifts (10 active score or bag items, within the design globals' allowance and cooldown)
// and challenges (fought out by the server, the asker's arena attack line-up against the
// other's defence, and sent as its end for the client to replay). Every change of a
// relation reaches each side that is online as PRFriendUpdate, every change of a limit as
// PRFriendLimitUpdate; a request to a role that is offline, and a gift to it, wait for its
// next login. A refused request changes nothing and answers with the friend error key.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FightAnswers.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

class StandInTables;

// Capacities the server keeps (the client learns of them only by the error keys).
inline constexpr std::size_t kFriendsMax = 300, kBlackMax = 100;
// The requests a role keeps waiting; a newer one drops the oldest.
inline constexpr std::size_t kRequestsMax = 20;
// The level below which a role can neither add nor be added (the client's gate too).
inline constexpr std::uint32_t kFriendLevelGate = 15;
// The active score one gift carries, and what a role may receive in items a day.
inline constexpr std::uint32_t kGiftActiveScore = 10;
inline constexpr std::uint32_t kReceivedItemsPerDay = 25;
// Used when the design tables lack the globals "friend_give_item_num_limit" and
// "friend_give_activescore_time_limit".
inline constexpr std::uint32_t kItemsPerFriendDefault = 10;
inline constexpr std::uint32_t kActiveScoreCooldownDefault = 86400;

struct FriendWorld {
  // What the world shows of a role: its profile, or its record while it is online.
  struct Role {
    std::string name;
    std::uint32_t level = 0;
    std::uint16_t avatar = 0;
    std::uint32_t guild = 0;
    bool arena = false;  // owns the single arena building
    bool operator==(const Role&) const = default;
  };
  struct Relation {
    std::uint8_t group = 0;
    std::uint32_t favor = 0, since = 0;
    bool operator==(const Relation&) const = default;
  };
  struct Held {
    std::uint32_t activeScore = 0;
    std::vector<trans::S2UInt32> items;  // {item id, count}
    bool operator==(const Held&) const = default;
  };
  struct Received {
    std::uint32_t items = 0, until = 0;
    bool operator==(const Received&) const = default;
  };
  struct Online {
    std::function<std::optional<testing_support::StandInGameServer::Connection>(std::uint32_t role)>
        connection;
    std::function<trans::SUserData*(std::uint32_t role)> record;
    std::function<std::string(std::uint32_t guild)> guildName;
  };

  bool loaded = false;
  std::map<std::uint32_t, Role> roles;                                   // the demo roles' profiles
  std::map<std::uint32_t, trans::SUserData> records;                     // and their records
  std::map<std::uint32_t, std::map<std::uint32_t, Relation>> relations;  // by owner, then other
  std::map<std::uint32_t, std::vector<std::uint32_t>> requests;  // by target: senders, oldest first
  std::map<std::uint32_t, std::map<std::uint32_t, trans::SFriendLimit>>
      limits;  // by giver, then friend
  std::map<std::uint32_t, Received> received;
  std::map<std::uint32_t, Held> held;
  Online online;

  // The role's record as it stands now (online, else its profile); none when unknown.
  const trans::SUserData* recordOf(std::uint32_t role) const;
  // The role as it stands now; none for a role the stand-in does not know.
  std::optional<Role> roleOf(std::uint32_t role) const;
  // The other as the owner's list shows it (group from the owner's relation, 0 for none).
  trans::SUserFriend entryOf(std::uint32_t owner, std::uint32_t other) const;
  std::uint8_t groupOf(std::uint32_t owner, std::uint32_t other) const;
  std::size_t count(std::uint32_t owner, std::uint8_t group) const;
  std::optional<std::uint32_t> roleNamed(const std::string& name) const;

  template <trans::IsRecord T>
  void push(testing_support::StandInGameServer& wire, std::uint32_t requester, std::uint32_t to,
            T message) const {
    if (to == requester) {
      wire.sendOrdered(std::move(message));
    } else if (online.connection) {
      if (auto c = online.connection(to)) wire.sendOrderedTo(*c, std::move(message));
    }
  }
  bool isOnline(std::uint32_t requester, std::uint32_t role) const {
    return role == requester || (online.connection && online.connection(role));
  }
};

// Reads the roles' profiles (roles.json) and the seed (friends.json) of the data folder;
// the hooks stay as they were.
void loadFriends(FriendWorld& world, const std::string& dataDir, std::uint32_t now,
                 const std::function<void(const std::string&)>& say);

// A role logged in: what waited for it (requests, gifts) reaches it, after its record.
void friendsJoined(FriendWorld& world, const std::string& dataDir, std::uint32_t role,
                   trans::SUserData& user, testing_support::StandInGameServer& wire,
                   std::uint32_t now, const std::function<void(const std::string&)>& say);

// True when the request was a friend request (answered).
bool answerFriend(const trans::AnyMessage& m, FriendWorld& world, const std::string& dataDir,
                  std::uint32_t role, trans::SUserData& user, FightBook& fights,
                  testing_support::StandInGameServer& wire, StandInTables& tables,
                  std::uint32_t now, const std::function<void(const std::string&)>& say);

}  // namespace standin
