#pragma once
// SoundMgr: the background music of each scene and the sound effects of the whole client,
// through the engine's audio engine. It obeys the player's settings "music" and "sound",
// keeps effects silent while a voice-chat clip plays, and unloads an effect file once
// every id it played has been older than 20 s at a release.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "display/ports/UiSound.h"
#include "platform/engine/AudioEngine.h"

namespace manager {

class SoundMgr {
 public:
  using EffectId = engine::AudioEngine::EffectId;

  static constexpr std::string_view kSceneFolder = "sound/scene/";
  static constexpr std::int64_t kEffectLifetime = 20;  // seconds an effect file stays loaded
  // Effects kept at once (the mixer's channels): one more stops the oldest, so a long stay
  // in one scene, a tap sound each time, does not pile up effects that ended long ago.
  static constexpr std::size_t kMaxEffects = 32;
  static constexpr double kChatMusicVolume = 0.1;

  // The scene tracks, file names in kSceneFolder; several mean one at random.
  static const std::map<std::string, std::vector<std::string>, std::less<>>& sceneTracks();

  // Sets both volumes to 1, listens to FightEnd (clears isArena) and serves the display
  // kit's click (SoundMgrUiSound) unless the root has its own.
  SoundMgr();
  ~SoundMgr();
  SoundMgr(const SoundMgr&) = delete;
  SoundMgr& operator=(const SoundMgr&) = delete;

  // --- music ------------------------------------------------------------------------
  // The track path of a scene, or nothing for a scene without one.
  std::optional<std::string> getSceneMusic(std::string_view sceneName);
  // Plays the scene's track unless it is the current track.
  void playSceneMusic(std::string_view sceneName);
  // Stops the music and forgets the current track.
  void stopMusic();
  void enableSceneMusic(bool on);
  void pauseAllMusic();
  void resumeAllMusic();
  void setMusicValume(double volume);
  void resetMusicValume();
  // The path last asked to play ("" when none), kept while the music setting is off.
  const std::string& currentTrack() const { return currentTrack_; }

  // --- effects ----------------------------------------------------------------------
  std::optional<EffectId> playEffect(const std::string& path, bool force = false, double pitch = 1);
  std::optional<EffectId> playStep(const std::string& path) { return playEffect(path); }
  std::optional<EffectId> playUI(std::string_view name);
  std::optional<EffectId> playSoldierTalk(std::string_view name);
  std::optional<EffectId> playChat(const std::string& path) { return playEffect(path, true); }
  void stopEffect(EffectId id);
  void stopAllEffects();
  void pauseAllEffect();
  void resumeAllEffect();
  void setEffectsVolume(double volume = 1);
  // Forgets effect ids whose 20 s have passed and unloads files left without ids; with
  // all, stops and unloads everything cached.
  void release(bool all = false);
  void preloadEffect(const std::string&) {}
  void setPlayChat(bool on) { playChat_ = on; }
  bool isPlayChat() const { return playChat_; }

  // Set by the arena's record replay before its fight; cleared when a fight ends.
  bool isArena = false;

  // effect file path -> effect id -> expiry (device seconds).
  using EffectCache = std::map<std::string, std::map<EffectId, std::int64_t>, std::less<>>;
  const EffectCache& effectCache() const { return _effect_cache; }

 private:
  void playTrack(const std::string& path);
  void stopOldestEffectsOver(std::size_t keep);
  bool musicOn() const;
  bool soundOn() const;

  std::string currentTrack_;
  EffectCache _effect_cache;
  bool playChat_ = false;
  core::EventMgr::Handler onFightEnd_;
};

SoundMgr& soundMgr();

// The display kit's click (display::ports::UiSound) through the root's SoundMgr, so it obeys
// the player's sound setting; straight on the audio engine once the manager is gone.
class SoundMgrUiSound final : public display::ports::UiSound {  // a real default: the sound manager itself
 public:
  void playEffect(const std::string& path) override;
};

}  // namespace manager
