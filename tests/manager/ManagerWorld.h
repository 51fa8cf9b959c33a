#pragma once
// A test world for the scene, resource and sound managers: the runtime core with a manual
// clock, the engine's director, the timers on the director's scheduler, a fixed random
// source, the default neighbour ports, and the three managers. run() moves the clock and
// the engine together, frame by frame.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/RandomSource.h"
#include "core/TimerMgr.h"
#include "display/ShakeMgr.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/CopyInfo.h"
#include "manager/ports/Defaults.h"
#include "manager/ports/FormationInfo.h"
#include "manager/ports/NetInfo.h"
#include "manager/ports/SceneUi.h"
#include "manager/ports/StoryTutorial.h"
#include "manager/ports/TeamSettings.h"
#include "manager/ports/UnitModels.h"
#include "platform/engine/Director.h"
#include "support/TestRoot.h"

namespace manager_test {

// Design rows for the fight preload: (unit kind, id) -> animation name.
struct MapUnitModels final : manager::ports::UnitModels {
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> rows;
  std::optional<std::string> animationName(std::uint32_t attr, std::uint32_t id) const override {
    auto it = rows.find({attr, id});
    if (it == rows.end()) return std::nullopt;
    return it->second;
  }
};

struct ManagerWorld {
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>();
  core::TimerMgr& timers = t.root.emplace<core::TimerMgr>(director.getScheduler());
  core::SequenceRandomSource& random = t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.0}));

  MapUnitModels& units =
      t.root.install<manager::ports::UnitModels>(std::make_unique<MapUnitModels>());

  ManagerWorld() {
    t.root.install<display::ports::ScenePool>(std::make_unique<manager::LoadMgrScenePool>());
    manager::ports::installDefaultPorts(t.root);
  }

  // Draws from the random source follow these fractions, starting over at the end.
  void setRandom(std::vector<double> fractions) {
    random = core::SequenceRandomSource(std::move(fractions));
  }

  void run(double seconds, double dt = 0.5) {
    for (double done = 0; done + 1e-9 < seconds; done += dt) {
      t.clock->advance(dt);
      director.tick(dt);
    }
  }

  manager::ports::MemoryTeamSettings& settings() {
    return static_cast<manager::ports::MemoryTeamSettings&>(manager::ports::teamSettings());
  }
  manager::ports::MemoryFormationInfo& formation() {
    return static_cast<manager::ports::MemoryFormationInfo&>(manager::ports::formationInfo());
  }
  manager::ports::MemoryCopyInfo& copies() {
    return static_cast<manager::ports::MemoryCopyInfo&>(manager::ports::copyInfo());
  }
  manager::ports::RecordingStoryTutorial& story() {
    return static_cast<manager::ports::RecordingStoryTutorial&>(manager::ports::storyTutorial());
  }
  manager::ports::LayerWindows& windows() {
    return static_cast<manager::ports::LayerWindows&>(manager::ports::sceneWindows());
  }
  manager::ports::CountingTipsHider& tips() {
    return static_cast<manager::ports::CountingTipsHider&>(manager::ports::tipsHider());
  }
  engine::AudioEngine& audio() { return director.getAudioEngine(); }
};

}  // namespace manager_test
