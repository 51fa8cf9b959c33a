/*
 * Builds a holder node that flies a particle trail between two points. Once its action runs, the
 * holder reaches the target after the given duration, stops emitting, drifts on for one second to
 * an overshoot point and removes itself.
 */
#include "game/fight/hud/SkillFlyEffect.h"

#include "display/Particle.h"
#include "game/fight/hud/HudRules.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"

namespace game::fight::hud {

engine::NodePtr SkillFlyEffect::create(double x1, double y1, double x2, double y2, double duration) {
  auto holder = engine::Node::create();
  holder->setPosition(x1, y1);
  auto particle = display::Particle::create(kParticleFile, 0, 0, engine::ParticleSystem::PositionType::kGrouped, holder);
  const double angle = flyAngle(x1, y1, x2, y2);
  // The particles stream backwards from the head, as a trail.
  particle->setAngle(180 + angle);
  const FlyPoint past = flyOvershoot(x2, y2, angle);
  // Held weakly so that the stored callback does not prolong the particle system's life; if it is
  // already gone, the stop is skipped.
  std::weak_ptr<engine::ParticleSystem> weakParticle = particle;
  holder->runAction(engine::Sequence::create(
      engine::MoveTo::create(duration, {x2, y2}), engine::CallFunc::create([weakParticle] {
        if (auto p = weakParticle.lock()) p->stopSystem();
      }),
      engine::MoveTo::create(1, {past.x, past.y}), engine::RemoveSelf::create(true)));
  return holder;
}

engine::NodePtr SkillFlyEffect::createByPoint(engine::Vec2 from, engine::Vec2 to, double duration) {
  return create(from.x, from.y, to.x, to.y, duration);
}

}  // namespace game::fight::hud
