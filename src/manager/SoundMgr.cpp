/*
 * Chooses and plays scene music and sound effects on the shared audio engine. playSceneMusic gets
 * a path from getSceneMusic, drops expired effects and hands over to playTrack, which remembers
 * the path even while music is switched off. Effects go through playEffect, which records each id
 * with its expiry in _effect_cache; the stop calls and release work from that record. The
 * destructor and SoundMgrUiSound look their service up and cope without it, since they can run
 * while the services are being taken down.
 */
#include "manager/SoundMgr.h"

#include "core/Clock.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "manager/ports/CopyInfo.h"
#include "manager/ports/FormationInfo.h"
#include "manager/ports/TeamSettings.h"
#include "platform/engine/Director.h"
#include "server/tables/CopyTables.h"
#include "utils/MathUtil.h"

namespace manager {

namespace {

// Names from design data and callers become parts of a path: keep them inside their folder.
bool safeFileStem(std::string_view name) {
  // Two dots in a row are refused anywhere, so "a..b" fails as well as "../a"; a single dot and an
  // empty name pass.
  return name.find("..") == std::string_view::npos && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

std::int64_t nowSec() {
  return core::use<core::DeviceClock>().timeSec();
}

}  // namespace

SoundMgr& soundMgr() {
  return core::use<SoundMgr>();
}

const std::map<std::string, std::vector<std::string>, std::less<>>& SoundMgr::sceneTracks() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> tracks{
      {"main", {"Menumusic.mp3"}},       {"fight", {"Battlemusic1.mp3", "Battlemusic2.mp3"}},
      {"opening", {"Battlemusic2.mp3"}}, {"arena", {"arenamusic.mp3", "Battlemusic1.mp3"}},
      {"copy", {"Menumusic.mp3"}},       {"copyUI", {"Menumusic.mp3"}},
  };
  return tracks;
}

SoundMgr::SoundMgr() {
  auto& audio = engine::audioEngine();
  audio.setMusicVolume(1);
  audio.setEffectsVolume(1);
  // The handler is kept in a field because the destructor has to name the same one to remove it.
  onFightEnd_ = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName&) { isArena = false; });
  core::eventMgr().addListener(core::EventType::FightEnd, onFightEnd_);
  core::Services::current().installIfMissing<display::ports::UiSound, SoundMgrUiSound>();
}

SoundMgr::~SoundMgr() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::FightEnd, onFightEnd_);
  }
}

bool SoundMgr::musicOn() const {
  return ports::teamSettings().getSettingValue("music");
}
bool SoundMgr::soundOn() const {
  return ports::teamSettings().getSettingValue("sound");
}

// ---- music -----------------------------------------------------------------------------

std::optional<std::string> SoundMgr::getSceneMusic(std::string_view sceneName) {
  std::string_view entry = sceneName;
  if (sceneName == "fight") {
    int type = ports::formationInfo().type();
    if (type == ports::FormationInfo::kFormationTypeSingleArenaAct ||
        type == ports::FormationInfo::kFormationTypeSingleArenaDef || isArena) {
      // Only the table key changes: callers still ask for "fight", and an arena fight draws from
      // the arena files.
      entry = "arena";
    }
  } else if (sceneName == "copy") {
    if (auto ambience = ports::copyInfo().getCurrCopyMusic(); ambience && !ambience->empty()) {
      // A usable ambience wins over the table; a refused one is logged and falls through to the
      // table's "copy" track.
      if (safeFileStem(*ambience)) return server::ambienceSoundPath(*ambience);
      core::logMgr().error("SoundMgr: copy ambience refused: ", *ambience);
    }
  }
  auto it = sceneTracks().find(entry);
  if (it == sceneTracks().end() || it->second.empty()) return std::nullopt;
  const auto& files = it->second;
  std::size_t pick = 0;
  if (files.size() > 1) {
    // The draw starts at 1 and a vector index at 0, so with two files 1 and 2 become 0 and 1.
    pick = static_cast<std::size_t>(
        core::MathUtil::random(1, static_cast<std::int64_t>(files.size())) - 1);
  }
  return std::string(kSceneFolder) + files[pick];
}

void SoundMgr::playTrack(const std::string& path) {
  if (musicOn()) {
    auto& audio = engine::audioEngine();
    audio.stopMusic();
    if (!path.empty()) audio.playMusic(path, true);
  }
  // Stored outside the setting check, so that enableSceneMusic can start this track once music is
  // switched on.
  currentTrack_ = path;
}

void SoundMgr::playSceneMusic(std::string_view sceneName) {
  auto path = getSceneMusic(sceneName);
  // The file is drawn before this comparison, so asking again for a scene with two files can
  // change the track.
  if (!path || *path == currentTrack_) return;
  release();
  playTrack(*path);
}

void SoundMgr::stopMusic() {
  engine::audioEngine().stopMusic();
  currentTrack_.clear();
}

void SoundMgr::enableSceneMusic(bool on) {
  auto& audio = engine::audioEngine();
  if (!on) {
    audio.pauseMusic();
    return;
  }
  if (audio.isMusicPlaying()) {
    audio.resumeMusic();
  } else {
    // Starts the remembered track from its beginning. playTrack checks the music setting itself,
    // and after stopMusic the path is empty, so nothing starts.
    playTrack(currentTrack_);
  }
}

void SoundMgr::pauseAllMusic() {
  enableSceneMusic(false);
}

void SoundMgr::resumeAllMusic() {
  if (musicOn()) enableSceneMusic(true);
}

void SoundMgr::setMusicValume(double volume) {
  engine::audioEngine().setMusicVolume(volume);
}
void SoundMgr::resetMusicValume() {
  setMusicValume(1);
}

// ---- effects ---------------------------------------------------------------------------

std::optional<SoundMgr::EffectId> SoundMgr::playEffect(const std::string& path, bool force,
                                                       double pitch) {
  // Tested before force, which overrides only the sound setting: a forced effect is refused too
  // while this flag is set.
  if (playChat_) return std::nullopt;
  if (!force && !soundOn()) return std::nullopt;
  if (path.empty()) {
    core::logMgr().error("SoundMgr.playEffect: no file");
    return std::nullopt;
  }
  // Makes room for one more: at most 31 ids stay, so the new one brings the count to no more than
  // 32.
  stopOldestEffectsOver(kMaxEffects - 1);
  EffectId id = engine::audioEngine().playEffect(path, false, pitch);
  // An effect started at second 100 expires at second 120.
  _effect_cache[path][id] = nowSec() + kEffectLifetime;
  return id;
}

void SoundMgr::stopOldestEffectsOver(std::size_t keep) {
  std::size_t count = 0;
  for (const auto& [path, ids] : _effect_cache) count += ids.size();
  for (; count > keep; --count) {
    // Ids grow with time: the smallest is the oldest.
    std::map<EffectId, std::int64_t>* oldest = nullptr;
    for (auto& [path, ids] : _effect_cache) {
      // Maps emptied by stopEffect are passed over. As count is above keep, at least one id is
      // left, so oldest is set when the loop ends.
      if (!ids.empty() && (!oldest || ids.begin()->first < oldest->begin()->first)) oldest = &ids;
    }
    engine::audioEngine().stopEffect(oldest->begin()->first);
    oldest->erase(oldest->begin());
  }
}

std::optional<SoundMgr::EffectId> SoundMgr::playUI(std::string_view name) {
  if (!safeFileStem(name)) {
    core::logMgr().error("SoundMgr.playUI: name refused: ", std::string(name));
    return std::nullopt;
  }
  return playEffect("sound/ui/" + std::string(name) + ".mp3");
}

std::optional<SoundMgr::EffectId> SoundMgr::playSoldierTalk(std::string_view name) {
  if (!safeFileStem(name)) {
    core::logMgr().error("SoundMgr.playSoldierTalk: name refused: ", std::string(name));
    return std::nullopt;
  }
  auto n = core::MathUtil::random(1, 3);
  return playEffect("sound/talk/" + std::string(name) + "_" + std::to_string(n) + ".mp3");
}

void SoundMgr::stopEffect(EffectId id) {
  engine::audioEngine().stopEffect(id);
  // The path entry stays even without ids, so that release still finds the file to unload.
  for (auto& [path, ids] : _effect_cache) ids.erase(id);
}

void SoundMgr::stopAllEffects() {
  auto& audio = engine::audioEngine();
  audio.stopAllEffects();
  for (const auto& entry : _effect_cache) audio.unloadEffect(entry.first);
  _effect_cache.clear();
}

void SoundMgr::pauseAllEffect() {
  if (soundOn()) engine::audioEngine().pauseAllEffects();
}

void SoundMgr::resumeAllEffect() {
  if (soundOn()) engine::audioEngine().resumeAllEffects();
}

void SoundMgr::setEffectsVolume(double volume) {
  engine::audioEngine().setEffectsVolume(volume);
}

void SoundMgr::release(bool all) {
  auto& audio = engine::audioEngine();
  std::int64_t now = nowSec();
  for (auto it = _effect_cache.begin(); it != _effect_cache.end();) {
    auto& ids = it->second;
    if (!all) {
      for (auto id = ids.begin(); id != ids.end();) {
        // The bound is inclusive: an expiry of 120 is dropped at second 120.
        if (id->second <= now) {
          audio.stopEffect(id->first);
          id = ids.erase(id);
        } else {
          ++id;
        }
      }
    }
    // One unexpired id keeps the file loaded, because all ids of a path play from it.
    if (all || ids.empty()) {
      audio.unloadEffect(it->first);
      it = _effect_cache.erase(it);
    } else {
      ++it;
    }
  }
}

void SoundMgrUiSound::playEffect(const std::string& path) {
  if (auto* sounds = core::Services::current().find<SoundMgr>()) {
    sounds->playEffect(path);
    return;
  }
  display::ports::EngineUiSound().playEffect(path);
}

}  // namespace manager
