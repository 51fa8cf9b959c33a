/*
 * Mirrors the state of the audio engine onto SDL_mixer by polling: follow() compares what is
 * wanted with what was last sent and issues only the starts, stops and pauses that differ, while
 * volumes are set anew on each call. Sound files are read whole into memory; effects are decoded
 * once and kept by path, music is streamed from its bytes. Paths that fail go into one set shared
 * by music and effects and are not tried again. Without an audio device ready_ stays false and the
 * public calls do nothing.
 */
#include "platform/render/Sound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/AudioEngine.h"

namespace render {

namespace {
void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}
std::string readResource(const std::string& path) {
  core::Services* root = core::Services::currentOrNull();
  core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr;
  return files ? files->getStringFromFile(path) : std::string();
}
// Maps a gain to the mixer's 0 to 128 scale: 0.5 gives 64, while 1.7 is first cut to 1.0 and gives
// 128.
int mixVolume(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}
}  // namespace

Sound::Sound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio device: silent
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The mixer opens with 8 channels; with 32, that many effects can sound at once.
  Mix_AllocateChannels(32);
  ready_ = true;
}

Sound::~Sound() {
  if (!ready_) return;
  // Playback stops first, then the sounds are freed, and the device closes last, since freeing
  // needs the mixer still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (track_) Mix_FreeMusic(track_);
  if (trackRw_) SDL_RWclose(trackRw_);
  for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Sound::channelsPlaying() const {
  return ready_ ? Mix_Playing(-1) : 0;
}
int Sound::channelsPaused() const {
  return ready_ ? Mix_Paused(-1) : 0;
}
bool Sound::musicPlaying() const {
  // Mix_PlayingMusic() also counts a paused track as playing, hence the second test.
  return ready_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

// Returns the decoded effect from the cache, loading it on first use, or null for a path that
// failed now or before.
Mix_Chunk* Sound::chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  if (failed_.count(path)) return nullptr;
  std::string& bytes = chunkBytes_[path];
  bytes = readResource(path);
  Mix_Chunk* c = nullptr;
  if (!bytes.empty()) {
    // The source is closed here: the mixer does not always free it when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    c = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!c) {
    failed_.insert(path);
    if (!bytes.empty()) logError("Sound: cannot decode " + path + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(path, c);
  return c;
}

void Sound::follow(const engine::AudioEngine& audio) {
  if (!ready_) return;
  // Music.
  const std::string& want = audio.getCurrentMusic();
  // music_ takes the wanted path even when loading fails, so a bad track is not tried again on the
  // next frame.
  if (want != music_) {
    Mix_HaltMusic();
    if (track_) Mix_FreeMusic(track_);
    if (trackRw_) SDL_RWclose(trackRw_);
    // The old track and its source are gone by now, so trackBytes_, which they read from, may be
    // overwritten below.
    track_ = nullptr;
    trackRw_ = nullptr;
    music_ = want;
    // A new track starts unpaused; if the engine holds it paused, the comparison below sees the
    // difference and pauses it in this same call.
    musicPaused_ = false;
    if (!want.empty() && !failed_.count(want)) {
      trackBytes_ = readResource(want);
      if (!trackBytes_.empty()) {
        // The track streams from its source, which lives until the track is freed.
        trackRw_ = SDL_RWFromConstMem(trackBytes_.data(), static_cast<int>(trackBytes_.size()));
        track_ = Mix_LoadMUS_RW(trackRw_, 0);
      }
      if (!track_) {
        if (trackRw_) SDL_RWclose(trackRw_);
        trackRw_ = nullptr;
        failed_.insert(want);
        if (!trackBytes_.empty()) logError("Sound: cannot decode " + want + ": " + Mix_GetError());
      } else {
        Mix_PlayMusic(track_, audio.isMusicLooping() ? -1 : 1);
      }
    }
  }
  Mix_VolumeMusic(mixVolume(audio.getMusicVolume()));
  if (track_ && audio.isMusicPaused() != musicPaused_) {
    musicPaused_ = audio.isMusicPaused();
    if (musicPaused_) Mix_PauseMusic(); else Mix_ResumeMusic();
  }
  // Effects: start the new ones, stop the forgotten ones, follow pause and gain.
  const auto& effects = audio.getPlayingEffects();
  for (auto it = channelOf_.begin(); it != channelOf_.end();) {
    if (!effects.count(static_cast<engine::AudioEngine::EffectId>(it->first))) {
      Mix_HaltChannel(it->second);
      it = channelOf_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [id, e] : effects) {
    int key = static_cast<int>(id);
    auto at = channelOf_.find(key);
    if (at == channelOf_.end()) {
      Mix_Chunk* c = chunk(e.path);
      int ch = c ? Mix_PlayChannel(-1, c, e.loop ? -1 : 0) : -1;
      // A failed start is stored too, as -1: with no free channel or no decoded sound, the effect
      // stays silent instead of being retried each frame.
      at = channelOf_.emplace(key, ch).first;
    }
    int ch = at->second;
    if (ch < 0) continue;
    if (!Mix_Playing(ch)) {  // a one-shot that ended: its channel goes to others now
      // The entry stays while the engine still lists the effect; without it the ended sound would
      // start over on the next frame.
      at->second = -1;
      continue;
    }
    Mix_Volume(ch, mixVolume(e.gain * audio.getEffectsVolume()));
    if (e.paused) Mix_Pause(ch); else Mix_Resume(ch);
  }
}

}  // namespace render
