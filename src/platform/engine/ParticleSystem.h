#pragma once
// ParticleSystem: an emitter made from a definition file, a JSON file of our own
// (docs/engine.md): {"duration": 2.5, "life": 1, "emissionRate": 30, "maxParticles": 60,
// "texture": "image/particle/spark.png", "speed": 40, "angle": 90, ...}; every field is
// optional, duration -1 (the default) emits until stopped. The system emits from when it
// enters the running scene and stops emitting after its duration; the particles it made
// live out their life, and with auto-remove it leaves its parent once the last is gone.
//
// Particles are simulated wherever the scene runs (headless too: at most maxParticles
// each, cheap), from a random source of the system's own, so a scene of effects never
// draws from the battle's seeded one and a test can fix the seed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  static constexpr double kDurationInfinity = -1;
  // Free: a particle stays where it was emitted in the world; relative: it moves with the
  // emitter's parent; grouped: it moves with the emitter itself.
  enum class PositionType { kFree, kRelative, kGrouped };

  // A value and its spread: each particle draws base ± variance.
  struct Spread {
    double base = 0, variance = 0;
  };
  struct Definition {
    double duration = kDurationInfinity;
    Spread life{1, 0};
    double emissionRate = 0;  // particles per second
    int maxParticles = 0;
    std::string texture;
    Spread angle{90, 0};  // degrees, anticlockwise from +x
    Spread speed{0, 0};   // points per second
    Vec2 gravity;         // points per second squared
    Vec2 sourceVariance;  // the emission point's spread around the emitter
    Spread startSize{8, 0}, endSize{-1, 0};  // an end size below 0: the start size
    Spread startSpin{0, 0}, endSpin{0, 0};   // degrees
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    bool additive = false;  // blending adds light (sparks, glows)
  };
  // One live particle: position in its space (see PositionType), size, rotation, colour.
  struct Particle {
    Vec2 position, velocity;
    double life = 0, age = 0;
    double size = 0, sizeDelta = 0;
    double rotation = 0, rotationDelta = 0;
    Color4F color, colorDelta;
  };

  // A missing or unreadable file gives a stopped system and an "error" line.
  static std::shared_ptr<ParticleSystem> create(const std::string& file);
  const char* typeName() const override { return "ParticleSystem"; }
  bool drawsContent() const override { return active_ || !particles_.empty(); }
  void draw(DrawPass& pass, const AffineTransform& world) override;
  void onEnter() override;
  void update(double dt) override;

  const std::string& getFile() const { return file_; }
  const Definition& definition() const { return def_; }
  double getDuration() const { return def_.duration; }
  void setDuration(double d) { def_.duration = d; }
  double getElapsed() const { return elapsed_; }
  bool isActive() const { return active_; }
  // Stops emitting; the live particles finish their life.
  void stopSystem();
  // Starts emitting again from the beginning, without the old particles (a system whose
  // file failed stays stopped).
  void resetSystem();
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  double getLife() const { return def_.life.base; }
  double getEmissionRate() const { return def_.emissionRate; }
  void setEmissionRate(double rate) { def_.emissionRate = rate < 0 ? 0 : rate; }
  // The emission direction in degrees, anticlockwise from +x (its spread stays).
  double getAngle() const { return def_.angle.base; }
  void setAngle(double degrees) { def_.angle.base = degrees; }
  int getTotalParticles() const { return def_.maxParticles; }
  const std::string& getTextureFile() const { return def_.texture; }
  void setSeed(std::uint64_t seed) { random_ = seed ? seed : 1; }

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t getParticleCount() const { return particles_.size(); }
  // Where a particle is drawn, in the system's own space (its position type applied).
  Vec2 localPosition(const Particle& p) const;

 protected:
  ParticleSystem() = default;

 private:
  bool load(const std::string& file);
  void emit();
  double draw01();                      // uniform in [0, 1)
  double spread(const Spread& s);       // base ± variance
  Vec2 emissionOrigin() const;          // the emitter in the space particles live in

  std::string file_;
  Definition def_;
  double elapsed_ = 0;
  double emitDebt_ = 0;  // particles owed by the emission rate, fractions included
  bool active_ = false;
  bool loaded_ = false;
  PositionType positionType_ = PositionType::kFree;
  bool autoRemove_ = false;
  std::uint64_t random_ = 0x9E3779B97F4A7C15ull;
  std::vector<Particle> particles_;
};

}  // namespace engine
