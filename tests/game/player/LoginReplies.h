#pragma once
// What a login brings over an in-memory link: the system login, then the compressed
// player record, as the server sends them.
#include <cstdint>

#include "platform/net/MemoryLink.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"

namespace player_test {

// A player record as a new account's login brings it.
inline trans::SUserData newAccount() {
  trans::SUserData u;
  u.simple.name = "新玩家";
  u.simple.avatar = 1;
  u.simple.team_level = 10;
  u.simple.strength = 30;
  u.coin.money = 1000;
  u.coin.gold = 50;
  return u;
}

inline void deliverLogin(net::MemoryLink& link, std::uint32_t role, const trans::SUserData& user,
                         std::uint32_t serverTime = 1'700'000'000, std::uint32_t openTime = 1'600'000'000) {
  trans::PRSystemLogin r;
  r.role_id = role;
  r.session = 7;
  r.server_time = serverTime;
  r.open_time = openTime;
  link.deliver(r);
  trans::PRUserData d;
  d.role_id = role;
  d.data = trans::zlib::compressRecord(user);
  link.deliver(d);
}

}  // namespace player_test
