/*
 * Reads an emitter's definition from JSON, then moves, emits and draws its particles frame by
 * frame. create() loads the file, onEnter() schedules update(), and each update() ages the live
 * particles before it emits new ones through emit(). Each particle gets its random values and its
 * rates of change at emission, so later frames only add rate times dt. emissionOrigin() puts a
 * particle in the space of its position type and localPosition() takes it back to the system's
 * own, so the two switches must agree.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/DrawPass.h"

namespace engine {

namespace {
// Without a current root or a log manager the message is dropped.
void logError(std::string_view a, std::string_view b) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b);
}

// A finite number, else the fallback (a definition is outside data: no NaN gets in).
double number(const nlohmann::json& doc, const char* key, double fallback) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  return std::isfinite(v) ? v : fallback;
}
// The variance sits under its own key, "life" beside "lifeVariance", and either may be absent:
// each falls back alone.
ParticleSystem::Spread readSpread(const nlohmann::json& doc, const char* key,
                              ParticleSystem::Spread fallback) {
  return {number(doc, key, fallback.base),
          number(doc, (std::string(key) + "Variance").c_str(), fallback.variance)};
}
Vec2 vec(const nlohmann::json& doc, const char* key, Vec2 fallback) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_object()) return fallback;
  return {number(*it, "x", fallback.x), number(*it, "y", fallback.y)};
}
// [r, g, b, a] from 0 to 1.
Color4F color(const nlohmann::json& doc, const char* key, Color4F fallback) {
  // Anything but four entries gives the whole fallback, while one bad entry keeps just that
  // channel's. The range is not checked here; emit() clamps the sum.
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array() || it->size() != 4) return fallback;
  double c[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& v = (*it)[i];
    if (v.is_number() && std::isfinite(v.get<double>())) c[i] = v.get<double>();
  }
  return {c[0], c[1], c[2], c[3]};
}
double clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

// More than this many particles per system is a broken definition, not an effect.
constexpr int kParticleCap = 10000;
}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
  auto p = makeNode<ParticleSystem>();
  p->file_ = file;
  // loaded_ keeps the outcome of the load for resetSystem(), since active_ changes as the system
  // runs.
  p->loaded_ = p->active_ = p->load(file);
  return p;
}

bool ParticleSystem::load(const std::string& file) {
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  std::string text = files && !file.empty() ? files->getStringFromFile(file) : std::string();
  if (text.empty()) {
    logError("ParticleSystem: definition missing or empty:", file);
    return false;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    logError("ParticleSystem: definition is not a JSON object:", file);
    return false;
  }
  Definition d;
  d.duration = number(doc, "duration", kDurationInfinity);
  d.life = readSpread(doc, "life", d.life);
  d.emissionRate = std::max(0.0, number(doc, "emissionRate", 0));
  // Clamped as a double first, because casting one too large for an int is undefined. The default
  // of 0 means a definition without this field emits nothing.
  d.maxParticles = static_cast<int>(std::clamp(number(doc, "maxParticles", 0), 0.0,
                                               static_cast<double>(kParticleCap)));
  if (auto it = doc.find("texture"); it != doc.end() && it->is_string())
    d.texture = it->get<std::string>();
  d.angle = readSpread(doc, "angle", d.angle);
  d.speed = readSpread(doc, "speed", d.speed);
  d.gravity = vec(doc, "gravity", d.gravity);
  d.sourceVariance = vec(doc, "sourceVariance", d.sourceVariance);
  d.startSize = readSpread(doc, "startSize", d.startSize);
  d.endSize = readSpread(doc, "endSize", d.endSize);
  d.startSpin = readSpread(doc, "startSpin", d.startSpin);
  d.endSpin = readSpread(doc, "endSpin", d.endSpin);
  d.startColor = color(doc, "startColor", d.startColor);
  d.startColorVariance = color(doc, "startColorVariance", d.startColorVariance);
  d.endColor = color(doc, "endColor", d.endColor);
  d.endColorVariance = color(doc, "endColorVariance", d.endColorVariance);
  if (auto it = doc.find("additive"); it != doc.end() && it->is_boolean()) d.additive = it->get<bool>();
  // Assigned only once all is read, so a failed load leaves the default definition.
  def_ = std::move(d);
  particles_.reserve(static_cast<std::size_t>(std::min(def_.maxParticles, 256)));
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (!isScheduled("__update")) scheduleUpdate();
}

// The state must not be 0, which would yield 0 for ever; setSeed() turns 0 into 1. The top 53 bits
// are scaled by 2^-53, so 1 is never reached.
double ParticleSystem::draw01() {
  // xorshift64*: the system's own stream.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  return static_cast<double>((random_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

// Draws even when the variance is 0, so the stream advances alike. Base 40 with variance 10 gives
// 30 for a draw of 0 and 45 for 0.75.
double ParticleSystem::spread(const Spread& s) {
  return s.base + s.variance * (draw01() * 2 - 1);
}

Vec2 ParticleSystem::emissionOrigin() const {
  switch (positionType_) {
    case PositionType::kFree: return convertToWorldSpace({0, 0});
    case PositionType::kRelative: return getPosition();
    case PositionType::kGrouped: break;
  }
  return {0, 0};
}

Vec2 ParticleSystem::localPosition(const Particle& p) const {
  switch (positionType_) {
    case PositionType::kFree: return convertToNodeSpace(p.position);
    case PositionType::kRelative: return p.position - getPosition();
    case PositionType::kGrouped: break;
  }
  return p.position;
}

void ParticleSystem::emit() {
  Particle p;
  p.life = std::max(spread(def_.life), 0.0);
  // The rates below divide by life. update() still takes this particle off its debt, so its loop
  // ends.
  if (p.life <= 0) return;
  Vec2 origin = emissionOrigin();
  p.position = {origin.x + def_.sourceVariance.x * (draw01() * 2 - 1),
                origin.y + def_.sourceVariance.y * (draw01() * 2 - 1)};
  double angle = spread(def_.angle) * std::numbers::pi / 180;
  double speed = spread(def_.speed);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.size = std::max(spread(def_.startSize), 0.0);
  // The sign of the base decides, not the drawn value; a negative one makes the size delta 0.
  double endSize = def_.endSize.base < 0 ? p.size : std::max(spread(def_.endSize), 0.0);
  p.sizeDelta = (endSize - p.size) / p.life;
  p.rotation = spread(def_.startSpin);
  p.rotationDelta = (spread(def_.endSpin) - p.rotation) / p.life;
  auto channel = [&](double base, double variance) { return clamp01(base + variance * (draw01() * 2 - 1)); };
  const Color4F &s = def_.startColor, &sv = def_.startColorVariance;
  const Color4F &e = def_.endColor, &ev = def_.endColorVariance;
  // Braces evaluate left to right, which fixes the order of draws and so the result for a given
  // seed.
  p.color = {channel(s.r, sv.r), channel(s.g, sv.g), channel(s.b, sv.b), channel(s.a, sv.a)};
  Color4F end{channel(e.r, ev.r), channel(e.g, ev.g), channel(e.b, ev.b), channel(e.a, ev.a)};
  p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                  (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
  particles_.push_back(p);
}

void ParticleSystem::update(double dt) {
  if (dt < 0 || !std::isfinite(dt)) dt = 0;
  // The live ones age first, so one emitted this frame starts whole.
  std::size_t kept = 0;
  // Survivors are packed to the front in order; kept never passes the particle being read, so none
  // is overwritten unread.
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = p.velocity + def_.gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.size = std::max(p.size + p.sizeDelta * dt, 0.0);
    p.rotation += p.rotationDelta * dt;
    p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
               clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (active_) {
    double span = dt;
    // Only the part of the frame inside the duration emits: duration 2.5, elapsed 2.25 and dt 0.5
    // give 0.25, or 10 particles at 40 per second.
    if (def_.duration >= 0) span = std::min(dt, std::max(def_.duration - elapsed_, 0.0));
    emitDebt_ += def_.emissionRate * span;
    // The fraction left carries over: 30 per second at 1/60 s owes half a particle a frame, so one
    // appears every second frame.
    while (emitDebt_ >= 1 && static_cast<int>(particles_.size()) < def_.maxParticles) {
      emit();
      emitDebt_ -= 1;
    }
    // A full system does not save up a burst for when room comes free.
    if (static_cast<int>(particles_.size()) >= def_.maxParticles) emitDebt_ = std::min(emitDebt_, 1.0);
    if (def_.duration >= 0) {
      elapsed_ += dt;
      if (elapsed_ + kActionTimeEpsilon >= def_.duration) stopSystem();
    }
  }
  // Kept last, since leaving the parent may release the last reference to this system.
  if (!active_ && particles_.empty() && autoRemove_) removeFromParent(true);
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitDebt_ = 0;
}

// The random stream is not rewound, so an identical replay needs setSeed() again.
void ParticleSystem::resetSystem() {
  elapsed_ = 0;
  emitDebt_ = 0;
  particles_.clear();
  active_ = loaded_;
}

void ParticleSystem::draw(DrawPass& pass, const AffineTransform&) {
  if (drawsContent()) pass.addCommand(*this, fmt::format("particles {}", file_));
}

}  // namespace engine
