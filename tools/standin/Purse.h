#pragma once
// The admitted role's coins, common bag, heroes and server variables as the stand-in's
// answers change them, with the notices the client reads (PRNotifyCoin, PRItemSet,
// PRSoldierSet, PRVarSet), and the refusal every answer sends.
#include <cstdint>
#include <string>
#include <vector>

#include "server/StaticDataMgr.h"
#include "support/StandInGameServer.h"
#include "trans/gen/Records.h"

namespace standin {

class Purse {
 public:
  Purse(testing_support::StandInGameServer& wire, trans::SUserData& user) : wire_(wire), user_(user) {}

  // The record's field of a coin category, none for categories that are no coin.
  static std::uint32_t* slot(trans::SUserCoin& coin, std::uint32_t cate);

  void coins(std::uint32_t setType, std::uint32_t path, std::vector<trans::S3UInt32> list);
  std::vector<trans::SUserItem>& bag();
  void itemSet(std::uint32_t setType, const trans::SUserItem& item);
  void give(std::uint32_t item, std::uint32_t n);
  bool takeItem(std::uint32_t guid, std::uint32_t n, std::uint32_t* itemId);
  // Pays a reward list: coins (and stamina) into the record with one notice, items into
  // the bag; anything else is skipped.
  void pay(const std::vector<trans::S3UInt32>& list, std::uint32_t path);
  // Takes a price in a coin category or stamina; false (nothing taken) when short or no coin.
  bool charge(const trans::S3UInt32& price, std::uint32_t path);
  // What the role holds of a coin category or stamina, 0 for anything else.
  std::uint32_t held(std::uint32_t cate);
  // A new common hero at level, star and quality 1, under the roster's next guid, with
  // its PRSoldierSet.
  trans::SUserSoldier joinHero(std::uint32_t soldierId, std::uint32_t path);

 private:
  std::uint32_t* field(std::uint32_t cate);

  testing_support::StandInGameServer& wire_;
  trans::SUserData& user_;
};

// Adds items to the record's common bag: onto its stack of the item, else as a new entry
// under a guid above every bag's. The item set notice the change needs.
trans::PRItemSet addToBag(trans::SUserData& user, std::uint32_t item, std::uint32_t n);

// A server variable of the role, 0 when it has none.
std::uint32_t varOf(const trans::SUserData& user, const std::string& key);
// Sets the variable (to 1 unless given) and tells the client.
void setVar(testing_support::StandInGameServer& wire, trans::SUserData& user, const std::string& key,
            std::uint32_t value = 1);
// A design cell as a whole number, 0 when absent or not positive.
std::uint32_t wholeOf(const server::Number& n);
// A design triple (category, object, amount) as the wire's record.
trans::S3UInt32 coinOf(const server::Triple& t);

// A refusal with the error code.
void refuse(testing_support::StandInGameServer& wire, std::uint32_t code);

}  // namespace standin
