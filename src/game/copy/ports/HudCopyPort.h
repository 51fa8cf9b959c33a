#pragma once
// What the campaign offers the heads-up display (`CopyMgr.checkNextCopy`, the middle xp bar
// `ExpBarUI`): the campaign provides it, the HUD reads it as `hud::ports::HudCopyPort`. The
// default, without the campaign, has no next-copy mark and no bar.
#include "core/DefaultUse.h"
#include "game/player/TeamMgr.h"
#include "platform/engine/Node.h"

namespace game::copy_ports {

class HudCopyPort {
 public:
  virtual ~HudCopyPort() = default;
  virtual bool checkNextCopy() const { GC_DEFAULT(); return false; }
  // The middle bar: none without the campaign's bar.
  virtual engine::NodePtr newExpBar() { GC_DEFAULT(); return nullptr; }
  virtual void playEffect(const engine::NodePtr& /*bar*/, const LevelUpSteps& /*steps*/, bool /*fadeIn*/) { GC_DEFAULT(); }
};

}  // namespace game::copy_ports
