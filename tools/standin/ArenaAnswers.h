#pragma once
// The game stand-in's arena: a ladder of robots (ids under 1000000) and real players read
// from the data folder's "arena.json", the admitted role's place on it (rank, best rank,
// counts, cooldown, records), and the answers to the arena's requests: the arena state,
// new opponents, rank lists, the own rank, records, the cooldown and its clearing, bought
// challenges, the real opponents' preload lists and panels. The stand-in fights no arena
// battle: a challenge request gets no answer here.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "support/StandInGameServer.h"
#include "trans/Catalogue.h"

namespace standin {

struct ArenaLadder {
  std::vector<trans::SSingleArenaOpponent> ladder;  // by rank
  trans::SSingleArenaInfo own;                      // the admitted role's state
  std::uint32_t shift = 0;                          // which opponents a refresh offers
  // The most a rank list answers at once.
  static constexpr std::uint32_t kPage = 100;
  static constexpr std::uint32_t kCooldown = 600;
  static constexpr std::uint32_t kClearGold = 50;
};

// Reads the ladder and the role's state (record times are seconds before now); an
// unreadable file gives an empty ladder and an unranked role.
ArenaLadder loadArena(const core::Value* file, std::uint32_t role, std::uint32_t now);

// True when the request was an arena request (answered, or refused with an error code).
bool answerArena(const trans::AnyMessage& m, ArenaLadder& arena, trans::SUserData& user,
                 testing_support::StandInGameServer& wire, std::uint32_t now,
                 const std::function<void(const std::string&)>& say);

}  // namespace standin
