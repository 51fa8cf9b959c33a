#pragma once
// PlayerStore: what the message layer needs of the player store (`gameData`): the role
// id, the simple record's team level, and the slot where the session keeps its
// opening-time poll (`gameData.askopentime`). The server clock of the store is the
// root's core::ServerClock. MemoryPlayerStore stands in until the player store exists.
#include <cstdint>
#include <optional>

#include "core/TimerMgr.h"

namespace game {

class PlayerStore {
 public:
  virtual ~PlayerStore() = default;
  // `gameData.id`: the role id of the logged-in player, 0 when none.
  virtual std::uint32_t id() const = 0;
  // Whether `gameData.user.simple` is present (a player is logged in).
  virtual bool hasUserSimple() const = 0;
  // `gameData.user.simple.team_level`; absent without the record or the field.
  virtual std::optional<std::uint32_t> teamLevel() const = 0;
  // `gameData.askopentime`: the handle of the opening-time poll, 0 when none.
  virtual core::TimerId askopentime() const = 0;
  virtual void setAskopentime(core::TimerId id) = 0;
};

PlayerStore& playerStore();

class MemoryPlayerStore final : public PlayerStore {
 public:
  struct Simple {
    std::optional<std::uint32_t> team_level;
  };

  std::uint32_t id() const override { return roleId; }
  bool hasUserSimple() const override { return simple.has_value(); }
  std::optional<std::uint32_t> teamLevel() const override {
    return simple ? simple->team_level : std::nullopt;
  }
  core::TimerId askopentime() const override { return askopentime_; }
  void setAskopentime(core::TimerId id) override { askopentime_ = id; }

  std::uint32_t roleId = 0;
  std::optional<Simple> simple;

 private:
  core::TimerId askopentime_ = 0;
};

}  // namespace game
