/*
 * Each call here updates plain state and writes one line to the call log. Music is a single path
 * with its loop and paused flags, effects sit in a map by id, and loaded_ holds the effect paths
 * that were played or preloaded. The play, stop, pause, volume and load calls all go through
 * record(), even when they then change nothing, so the log shows what was asked for and not what
 * came of it.
 */
#include "platform/engine/AudioEngine.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/Director.h"

namespace engine {

void AudioEngine::playMusic(const std::string& path, bool loop) {
  record(fmt::format("playMusic {}{}", path, loop ? " loop" : ""));
  // The call is already logged, but an empty path leaves the current track and its flags as they
  // were.
  if (path.empty()) return;
  music_ = path;
  musicLoop_ = loop;
  musicPaused_ = false;
}

void AudioEngine::stopMusic(bool releaseData) {
  record(releaseData ? "stopMusic release" : "stopMusic");
  music_.clear();
  musicPaused_ = false;
}

void AudioEngine::pauseMusic() {
  record("pauseMusic");
  // The flag is set only while there is a track, so paused implies that music_ is not empty.
  if (!music_.empty()) musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
  record("resumeMusic");
  musicPaused_ = false;
}

void AudioEngine::rewindMusic() {
  record("rewindMusic");
}

void AudioEngine::setMusicVolume(double v) {
  // Clamping comes before logging: a volume of 1.5 is both stored and logged as 1.
  musicVolume_ = std::clamp(v, 0.0, 1.0);
  record(fmt::format("setMusicVolume {}", musicVolume_));
}

void AudioEngine::preloadMusic(const std::string& path) {
  record("preloadMusic " + path);
}

AudioEngine::EffectId AudioEngine::playEffect(const std::string& path, bool loop, double pitch,
                                              double pan, double gain) {
  record(fmt::format("playEffect {}{} pitch={}", path, loop ? " loop" : "", pitch));
  if (path.empty()) return 0;
  loaded_.insert(path);
  // Ids count up and are not reused when an effect stops, so an old id finds nothing in the map
  // instead of hitting a newer effect.
  EffectId id = nextId_++;
  effects_[id] = Effect{path, loop, pitch, pan, gain, false};
  return id;
}

void AudioEngine::stopEffect(EffectId id) {
  record(fmt::format("stopEffect {}", id));
  effects_.erase(id);
}

void AudioEngine::pauseEffect(EffectId id) {
  record(fmt::format("pauseEffect {}", id));
  if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(EffectId id) {
  record(fmt::format("resumeEffect {}", id));
  if (auto it = effects_.find(id); it != effects_.end()) it->second.paused = false;
}

void AudioEngine::pauseAllEffects() {
  record("pauseAllEffects");
  for (auto& [id, e] : effects_) e.paused = true;
}

void AudioEngine::resumeAllEffects() {
  record("resumeAllEffects");
  for (auto& [id, e] : effects_) e.paused = false;
}

void AudioEngine::stopAllEffects() {
  record("stopAllEffects");
  effects_.clear();
}

void AudioEngine::setEffectsVolume(double v) {
  effectsVolume_ = std::clamp(v, 0.0, 1.0);
  record(fmt::format("setEffectsVolume {}", effectsVolume_));
}

void AudioEngine::preloadEffect(const std::string& path) {
  record("preloadEffect " + path);
  if (!path.empty()) loaded_.insert(path);
}

void AudioEngine::unloadEffect(const std::string& path) {
  record("unloadEffect " + path);
  loaded_.erase(path);
  std::erase_if(effects_, [&](const auto& kv) { return kv.second.path == path; });
}

void AudioEngine::record(std::string line) {
  if (calls_.size() < kCallLogSize) {
    calls_.push_back(std::move(line));
    return;
  }
  // With 256 entries held, the 257th call overwrites slot 0 and oldestCall_ becomes 1; after slot
  // 255 it wraps to 0.
  calls_[oldestCall_] = std::move(line);
  oldestCall_ = (oldestCall_ + 1) % kCallLogSize;
}

std::vector<std::string> AudioEngine::getCalls() const {
  // Until the ring is full oldestCall_ is 0 and the second copy is empty. After the 257th call the
  // result is slots 1 to 255, then slot 0.
  const auto start = calls_.begin() + static_cast<std::ptrdiff_t>(oldestCall_);
  std::vector<std::string> out(start, calls_.end());
  out.insert(out.end(), calls_.begin(), start);
  return out;
}

AudioEngine& audioEngine() {
  return director().getAudioEngine();
}

}  // namespace engine
