#pragma once
// StandInSocialService: the friend and mail side of the stand-in game server over demo
// data (demo/social/friends.json and the account's mail). It answers the friend lists,
// limits, requests, recommendations and gifts (with their limit updates, and the daily
// item allowance and active-score cooldown of the design globals), and mail read, take
// (with the coin patch) and delete, id 0 meaning every mail.
//
// It chains onto the server's onRequest: whatever handler was there still runs first.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/StandInGameServer.h"
#include "trans/gen/Records.h"

namespace testing_support {

class StandInSocialService {
 public:
  // Reads the friends file; the mail comes from the account record's mail map.
  StandInSocialService(StandInGameServer& server, const std::string& friendsFile,
                       std::map<std::uint32_t, trans::SUserMail> mail);
  bool loaded() const { return loaded_; }

  // Pushes the demo's pending requests to the client.
  void sendRequests();
  // Server time the allowances are judged at.
  std::uint32_t now = 1'700'000'000;

  std::map<std::uint32_t, trans::SUserFriend> friends;
  std::map<std::uint32_t, trans::SFriendLimit> limits;
  std::vector<trans::SUserFriend> requests;
  std::vector<trans::SUserFriend> recommended;
  std::map<std::uint32_t, trans::SUserMail> mail;
  std::uint32_t itemAllowance = 10;
  std::uint32_t cooldown = 86400;
  // Every gift the service accepted.
  std::vector<trans::PQFriendGive> gifts;

 private:
  void handle(StandInGameServer& s, const trans::AnyMessage& m);
  void refuse(StandInGameServer& s, std::uint32_t code);
  void sendFriend(StandInGameServer& s, const trans::SUserFriend& f, std::uint32_t setType);
  void sendLimit(StandInGameServer& s, const trans::SFriendLimit& l);
  void give(StandInGameServer& s, const trans::PQFriendGive& q);
  void mailRequest(StandInGameServer& s, std::uint32_t id, int op);

  StandInGameServer& server_;
  bool loaded_ = false;
};

}  // namespace testing_support
