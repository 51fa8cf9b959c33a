#pragma once
// SkillFlyEffect: the particle trail from a totem button to the totem's model when its
// skill fires. It lives one second longer than its flight and removes itself.
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"

namespace game::fight::hud {

struct SkillFlyEffect {
  static constexpr const char* kParticleFile = "fight_skill_fly.plist";
  // The holder node at (x1, y1), not yet attached; duration in seconds.
  static engine::NodePtr create(double x1, double y1, double x2, double y2, double duration = 2);
  static engine::NodePtr createByPoint(engine::Vec2 from, engine::Vec2 to, double duration = 2);
};

}  // namespace game::fight::hud
