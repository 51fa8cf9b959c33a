#pragma once
// LevelUpShown: the last team level the level-up popup showed. The popup asks take() before
// it opens: a level at or below the last one shown shows nothing (a repeated reply), a
// higher one is recorded. The record empties at logout, so the next login (another account,
// another server) shows its own level-ups from the start.
#include <cstdint>

#include "core/EventMgr.h"

namespace game {

class LevelUpShown {
 public:
  LevelUpShown();
  ~LevelUpShown();
  LevelUpShown(const LevelUpShown&) = delete;
  LevelUpShown& operator=(const LevelUpShown&) = delete;

  // True, and recorded, when the level is above the last one shown.
  bool take(std::uint32_t newLevel);
  std::uint32_t lastLevel() const { return last_; }
  void reset() { last_ = 0; }

 private:
  std::uint32_t last_ = 0;
  core::EventMgr::Handler onLogout_;
};

LevelUpShown& levelUpShown();

}  // namespace game
