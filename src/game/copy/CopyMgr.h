#pragma once
// CopyMgr (`CopyMgr`): the campaign's controller state that the rules and replies read:
// the boss the boss dialog shows last, and whether heroes, items or totems changed since
// the walk's fights were refreshed.
#include <optional>

#include "game/copy/CopyData.h"

namespace game {

class CopyMgr {
 public:
  std::optional<BossShown> bossData;
  bool isChange = false;
};

CopyMgr& copyMgr();

}  // namespace game
