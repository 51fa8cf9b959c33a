#pragma once
// The game stand-in's world trees: the admitted role's tree and the trees of other players
// (friends and real players of the arena ladder), read from the data folder's "trees.json"
// on the first tree request after a login. It answers the tree info, panels and counters,
// blessing, looting (the preparation, the camp's line-up and a looting fight answered with
// a canned win: the camp is beaten and, once both are, the victim is looted for the day),
// protection requests, events, logs and the counts of friends and candidates.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

struct TreeWorld {
  std::uint32_t role = 0;  // whose tree `own` is; another role reads the file again
  trans::STreeInfo own;
  std::map<std::uint32_t, trans::PRTreePanel> others;
  std::uint32_t lootTarget = 0;  // the victim of the looting under way
  // Lootings a day that can be bought (the packaged Global "tree_buy_harry_time_i").
  static constexpr std::uint32_t kBuyLimit = 3;
};

// True when the request was a tree request (answered).
bool answerTree(const trans::AnyMessage& m, TreeWorld& world, const std::string& dataDir,
                std::uint32_t role, testing_support::StandInGameServer& wire, std::uint32_t now,
                const std::function<void(const std::string&)>& say);

}  // namespace standin
