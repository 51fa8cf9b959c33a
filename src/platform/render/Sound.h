#pragma once
// Sound: plays what the engine's audio engine holds through SDL2_mixer. Each frame it
// follows the audio engine: the music track (path, loop, paused, volume) and the playing
// effects (by id: paused, gain times the effects volume). Files that are not in the
// resource tree or do not decode are skipped with one "error" line each; without an audio
// device nothing plays and the game goes on.
#include <map>
#include <memory>
#include <set>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;
struct SDL_RWops;

namespace engine {
class AudioEngine;
}

namespace render {

class Sound {
 public:
  Sound();
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  bool ready() const { return ready_; }
  void follow(const engine::AudioEngine& audio);
  // Mixer channels sounding now, and those of them held by a pause.
  int channelsPlaying() const;
  int channelsPaused() const;
  bool musicPlaying() const;

 private:
  Mix_Chunk* chunk(const std::string& path);

  bool ready_ = false;
  std::string music_;
  bool musicPaused_ = false;
  _Mix_Music* track_ = nullptr;
  SDL_RWops* trackRw_ = nullptr;
  std::string trackBytes_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, std::string> chunkBytes_;
  std::set<std::string> failed_;
  std::map<int, int> channelOf_;  // effect id -> mixer channel
};

}  // namespace render
