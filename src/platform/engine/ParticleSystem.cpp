#include "platform/engine/ParticleSystem.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/ActionInterval.h"

namespace engine {

namespace {
void logError(std::string_view a, std::string_view b) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(a, b);
}

double number(const nlohmann::json& doc, const char* key, double fallback) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_number() ? it->get<double>() : fallback;
}
}  // namespace

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
  auto p = makeNode<ParticleSystem>();
  p->file_ = file;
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
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    logError("ParticleSystem: definition is not a JSON object:", file);
    return false;
  }
  duration_ = number(doc, "duration", kDurationInfinity);
  life_ = number(doc, "life", 1);
  emissionRate_ = number(doc, "emissionRate", 0);
  maxParticles_ = static_cast<int>(number(doc, "maxParticles", 0));
  if (auto it = doc.find("texture"); it != doc.end() && it->is_string())
    texture_ = it->get<std::string>();
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (!isScheduled("__update")) scheduleUpdate();
}

void ParticleSystem::update(double dt) {
  if (active_ && duration_ >= 0) {
    elapsed_ += dt;
    if (elapsed_ + kActionTimeEpsilon >= duration_) stopSystem();
  }
  if (!active_ && autoRemove_) removeFromParent(true);
}

void ParticleSystem::stopSystem() {
  active_ = false;
}

void ParticleSystem::resetSystem() {
  elapsed_ = 0;
  active_ = loaded_;
}

void ParticleSystem::draw(DrawPass& pass, const AffineTransform&) {
  if (active_) pass.addCommand(*this, fmt::format("particles {}", file_));
}

}  // namespace engine
