#pragma once
// Particle: a one-call particle effect from a definition file under "image/particle/".
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/ParticleSystem.h"

namespace display {

struct Particle {
  static constexpr const char* kFolder = "image/particle/";

  // A system from kFolder + file at (x, y); grouped by default (emitted particles move with
  // the emitter); added to the parent with the z-order (default 0) when a parent is given.
  static std::shared_ptr<engine::ParticleSystem> create(
      const std::string& file, double x = 0, double y = 0,
      engine::ParticleSystem::PositionType positionType =
          engine::ParticleSystem::PositionType::kGrouped,
      const engine::NodePtr& parent = nullptr, std::optional<int> z = std::nullopt);
};

}  // namespace display
