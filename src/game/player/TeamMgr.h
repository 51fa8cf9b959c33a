#pragma once
// TeamMgr: watches the team experience. Every gain becomes a level-up step list for the
// experience-bar animations; when the experience reaches the need of the level it asks the
// server once ("team levelup"); the reply is announced (`InfLevelUp`, `TeamLevelUp`) and
// reported. It also puts the starter hero into the common line-up on a new player's first
// main-city scene.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

// One level crossed or reached by a gain.
struct LevelUpStep {
  std::uint32_t level = 0;
  std::uint32_t next_level = 0;  // level + 1; 100 when the next level has no row
  std::int64_t oldXp = 0;
  std::int64_t xp = 0;  // may exceed max_xp on the last step of the top level
  std::int64_t max_xp = 0;
  friend bool operator==(const LevelUpStep&, const LevelUpStep&) = default;
};
using LevelUpSteps = std::vector<LevelUpStep>;

class TeamMgr {
 public:
  static constexpr std::uint32_t kAsked = 4294967295u;
  static constexpr std::uint32_t kTopNextLevel = 100;

  // A team-experience gain: the level it started at, the experience before, the amount.
  struct Gain {
    std::uint32_t old_level = 0;
    std::int64_t old_value = 0;
    std::int64_t val = 0;
  };

  explicit TeamMgr(ReplyTable& call);
  ~TeamMgr();
  TeamMgr(const TeamMgr&) = delete;
  TeamMgr& operator=(const TeamMgr&) = delete;

  // Oldest first; the experience bar empties it.
  std::deque<LevelUpSteps> levelUpActions;

  // The oldest queued list (removed with pop), or the list of the current state.
  LevelUpSteps getLevelUpInfo(bool pop);
  static LevelUpSteps virLevelUpInfo(std::optional<Gain> gain = std::nullopt);

  // Asks for the level-up once the need of the watched level is reached.
  void checkLevelUp();
  std::uint32_t watchedLevel() const { return level_; }
  std::uint32_t need() const { return need_; }

  void onLevelUp(const trans::PRTeamLevelUp& r);

 private:
  void onCoin(const core::Value& data);
  void onLogin();
  void onFirstMain();

  std::uint32_t level_ = 0;
  std::uint32_t need_ = 0;
  core::EventMgr::Handler coin_, loaded_, scene_, logout_;
};

TeamMgr& teamMgr();

}  // namespace game
