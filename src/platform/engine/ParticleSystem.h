#pragma once
// ParticleSystem: an emitter made from a definition file, a JSON file of our own
// (docs/engine.md): {"duration": 2.5, "life": 1, "emissionRate": 30, "maxParticles": 60,
// "texture": "image/particle/spark.png"}; every field is optional, duration -1 (the
// default) emits until stopped. The system emits from when it enters the running scene
// and stops by itself after its duration; with auto-remove it then leaves its parent.
// Headless: no particles are simulated.
#include <memory>
#include <string>

#include "platform/engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static constexpr double kDurationInfinity = -1;
  enum class PositionType { kFree, kRelative, kGrouped };

  // A missing or unreadable file gives a stopped system and an "error" line.
  static std::shared_ptr<ParticleSystem> create(const std::string& file);
  const char* typeName() const override { return "ParticleSystem"; }
  bool drawsContent() const override { return active_; }
  void draw(DrawPass& pass, const AffineTransform& world) override;
  void onEnter() override;
  void update(double dt) override;

  const std::string& getFile() const { return file_; }
  double getDuration() const { return duration_; }
  void setDuration(double d) { duration_ = d; }
  double getElapsed() const { return elapsed_; }
  bool isActive() const { return active_; }
  void stopSystem();
  // Starts emitting again from the beginning (a system whose file failed stays stopped).
  void resetSystem();
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  double getLife() const { return life_; }
  double getEmissionRate() const { return emissionRate_; }
  void setEmissionRate(double rate) { emissionRate_ = rate < 0 ? 0 : rate; }
  int getTotalParticles() const { return maxParticles_; }
  const std::string& getTextureFile() const { return texture_; }

 protected:
  ParticleSystem() = default;

 private:
  bool load(const std::string& file);

  std::string file_;
  double duration_ = kDurationInfinity;
  double elapsed_ = 0;
  bool active_ = false;
  bool loaded_ = false;
  PositionType positionType_ = PositionType::kFree;
  bool autoRemove_ = false;
  double life_ = 1;
  double emissionRate_ = 0;
  int maxParticles_ = 0;
  std::string texture_;
};

}  // namespace engine
