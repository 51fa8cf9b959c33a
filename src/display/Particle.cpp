/*
 * Loads a particle system from the particle folder, places it and hands it back; without a parent,
 * the caller has to add it to a node.
 */
#include "display/Particle.h"

namespace display {

std::shared_ptr<engine::ParticleSystem> Particle::create(
    const std::string& file, double x, double y, engine::ParticleSystem::PositionType positionType,
    const engine::NodePtr& parent, std::optional<int> z) {
  auto system = engine::ParticleSystem::create(kFolder + file);
  system->setPosition(x, y);
  system->setPositionType(positionType);
  if (parent) parent->addChild(system, z.value_or(0));
  return system;
}

}  // namespace display
