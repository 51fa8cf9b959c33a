/*
 * Remembers the highest level announced since the last reset, so that a repeated reply does not
 * announce it again.
 */
#include "game/player/LevelUpShown.h"

#include "core/EventType.h"
#include "core/Services.h"

namespace game {

LevelUpShown& levelUpShown() { return core::use<LevelUpShown>(); }

LevelUpShown::LevelUpShown() {
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { reset(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

LevelUpShown::~LevelUpShown() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::UserLogout, onLogout_);
  }
}

// Starting from 0, calls with 5, 5 and 7 give true, false, true; level 0 is refused even right
// after a reset.
bool LevelUpShown::take(std::uint32_t newLevel) {
  if (newLevel <= last_) return false;
  last_ = newLevel;
  return true;
}

}  // namespace game
