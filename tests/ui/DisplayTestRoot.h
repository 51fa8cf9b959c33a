#pragma once
// A test world for the display kit: the runtime core, the files of res/ (shaders) and the
// test fixtures, the engine's director ticking the frame scheduler that TimerMgr wraps,
// ProgramMgr, BitmapUtil and the default scene pool, and a running scene.
#include <filesystem>
#include <memory>
#include <vector>

#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "display/BitmapUtil.h"
#include "display/ProgramMgr.h"
#include "display/ports/ScenePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"
#include "support/TestRoot.h"

namespace display_test {

struct DisplayRoot {
  engine::FrameScheduler sched;  // outlives the root, whose TimerMgr holds it
  testing_support::TestRoot t;
  core::FileUtils& files = t.root.emplace<core::FileUtils>(
      std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res", GC_FIXTURES "/display"},
      std::filesystem::temp_directory_path() / "gc_display/");
  engine::Director& director = t.root.emplace<engine::Director>(&sched);
  core::TimerMgr& timers = t.root.emplace<core::TimerMgr>(sched);
  display::ports::DefaultScenePool& pool = t.root.install<display::ports::ScenePool>(
      std::make_unique<display::ports::DefaultScenePool>());
  display::ProgramMgr* programs = nullptr;
  display::BitmapUtil& bitmaps = t.root.emplace<display::BitmapUtil>();
  std::shared_ptr<engine::Scene> scene;

  // group: the configured build group ProgramMgr reads when it loads.
  explicit DisplayRoot(const char* group = "") {
    t.root.get<core::Config>().data["group"] = group;
    programs = &t.root.emplace<display::ProgramMgr>();
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      t.clock->advance(dt);
      director.tick(dt);
    }
  }
};

}  // namespace display_test
