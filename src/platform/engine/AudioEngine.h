#pragma once
// AudioEngine: one music track and any number of effects, with volumes. Headless: it
// keeps the state a sound back end would need and a log of the last calls, and makes no
// sound. Effects play until stopped (there is no clip length to end them).
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioEngine {
 public:
  using EffectId = int;  // from 1; 0 is no effect
  struct Effect {
    std::string path;
    bool loop = false;
    double pitch = 1, pan = 0, gain = 1;
    bool paused = false;
  };

  // Music. A paused track still counts as playing; stopping forgets it.
  void playMusic(const std::string& path, bool loop = true);
  void stopMusic(bool releaseData = false);
  void pauseMusic();
  void resumeMusic();
  void rewindMusic();
  bool isMusicPlaying() const { return !music_.empty(); }
  bool isMusicPaused() const { return musicPaused_; }
  const std::string& getCurrentMusic() const { return music_; }
  bool isMusicLooping() const { return musicLoop_; }
  void setMusicVolume(double v);
  double getMusicVolume() const { return musicVolume_; }
  void preloadMusic(const std::string& path);

  // Effects.
  EffectId playEffect(const std::string& path, bool loop = false, double pitch = 1, double pan = 0,
                      double gain = 1);
  void stopEffect(EffectId id);
  void pauseEffect(EffectId id);
  void resumeEffect(EffectId id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void setEffectsVolume(double v);
  double getEffectsVolume() const { return effectsVolume_; }
  void preloadEffect(const std::string& path);
  // Unloading a file stops its effects.
  void unloadEffect(const std::string& path);
  bool isEffectLoaded(std::string_view path) const { return loaded_.count(std::string(path)) > 0; }
  const std::map<EffectId, Effect>& getPlayingEffects() const { return effects_; }

  // The last kCallLogSize calls, oldest first, as one text each ("playMusic
  // sound/scene/Menumusic.mp3 loop"). The log is a ring: a long session plays an effect
  // with every tap and must not keep them all.
  static constexpr std::size_t kCallLogSize = 256;
  std::vector<std::string> getCalls() const;
  void clearCalls() {
    calls_.clear();
    oldestCall_ = 0;
  }

 private:
  void record(std::string line);

  std::string music_;
  bool musicLoop_ = false;
  bool musicPaused_ = false;
  double musicVolume_ = 1;
  double effectsVolume_ = 1;
  std::map<EffectId, Effect> effects_;
  std::set<std::string> loaded_;
  EffectId nextId_ = 1;
  std::vector<std::string> calls_;  // a ring once full, oldestCall_ its start
  std::size_t oldestCall_ = 0;
};

AudioEngine& audioEngine();

}  // namespace engine
