#pragma once
// The game stand-in's world trees: every player's tree, read once from the data folder's
// "trees.json" at the first tree request: the roles' own trees ("roles") and the trees of
// other players (friends and real players of the arena ladder, "trees"); a role that has
// none there gets a new tree at its first request. It answers the tree info, panels and
// counters, blessing, looting (the preparation; the camp's line-up and the looting fight
// are answerTreeFight's), protection requests, events, logs and the counts of friends and
// candidates. A looted tree gets its looting in its log (kTreeLogHurry, the looter and the
// last fight), pushed to its owner when that role is online.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "FightAnswers.h"
#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct TreeWorld {
  bool loaded = false;
  // Every tree by its owner's id; the roles' in full, the others' simple state and camps.
  std::map<std::uint32_t, trans::STreeInfo> trees;
  std::set<std::uint32_t> roles;                     // whose trees are the roles' own
  std::map<std::uint32_t, std::uint32_t> lootTarget;  // by looter: the victim under way
  // The connection of an online role (none: nobody online but the requester).
  std::function<std::optional<testing_support::StandInGameServer::Connection>(std::uint32_t role)> connection;
  // Lootings a day that can be bought (the packaged Global "tree_buy_harry_time_i").
  static constexpr std::uint32_t kBuyLimit = 3;
};

// True when the request was a tree request (answered).
bool answerTree(const trans::AnyMessage& m, TreeWorld& world, const std::string& dataDir,
                std::uint32_t role, testing_support::StandInGameServer& wire, std::uint32_t now,
                const std::function<void(const std::string&)>& say);

// The looting fights: "tree usertreepanel" (PQUserTreePanel) gives the camp's defence
// line-up of the victim under way (its own camp one hero at its tree level, a protector's
// camp two), and "tree harry" (PQTreeHarry, kObjectDel) fights that camp with the role's
// attack line-up (kFormationTypeTreeAttack, else its common line-up or first heroes), fought
// out by the server (fight type 14): PRCommonFightServerEnd, then PRTreeHarry. A looting is
// spent either way; a won fight beats the camp (defeat_flag), and once both camps are
// beaten (or the own camp of a victim without a protector) the victim is looted for the
// day (PRTreeHarried). A camp already beaten, another target or no looting left is
// kErrTreeWrongParams.
bool answerTreeFight(const trans::AnyMessage& m, TreeWorld& world, const std::string& dataDir, std::uint32_t role,
                     trans::SUserData& user, FightBook& fights, StandInTables& tables,
                     testing_support::StandInGameServer& wire, std::uint32_t now,
                     const std::function<void(const std::string&)>& say);

}  // namespace standin
