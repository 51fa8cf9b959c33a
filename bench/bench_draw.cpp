// Layer: render (the drawing back end under the engine). The busy frame of bench_ui's
// FrameTick, drawn: N sprites of a 40 by 40 image, each running a repeating
// move-and-fade, drawn off screen at the design size.
//
// - BusyFrame/N: one frame, with its two parts as counters: "logic_us" (the director's
//   tick: timers, actions, input, draw pass) and "draw_us" (the back end drawing the pass
//   and waiting for the rasteriser to finish). The label names the GL renderer, so a run on
//   a machine with a GPU reports its figure next to the software rasteriser's.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/render/Backend.h"

namespace {

namespace fs = std::filesystem;

struct World {
  fs::path dir = fs::temp_directory_path() / ("gc_bench_draw_" + std::to_string(::getpid()));
  engine::FrameScheduler sched;
  core::Services root;
  engine::Director* director = nullptr;
  std::shared_ptr<engine::Scene> scene;
  std::unique_ptr<render::Backend> backend;
  std::string error;

  World() {
    fs::create_directories(dir);
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::FileUtils>(std::vector<fs::path>{GC_SOURCE_DIR "/res", dir}, dir / "w/");
    director = &root.emplace<engine::Director>(&sched);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    std::vector<std::uint8_t> px(40 * 40 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 120, px[i + 2] = 40, px[i + 3] = 255;
    render::writePng((dir / "card.png").string(), px, 40, 40, error);
    render::BackendOptions o;
    o.sound = false;
    backend = render::Backend::open(*director, o, error);
  }
  ~World() {
    backend.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BusyFrame(benchmark::State& state) {
  World w;
  if (!w.backend) {
    state.SkipWithError(("no OpenGL ES context: " + w.error).c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto s = engine::Sprite::create("card.png");
    s->setPosition((i * 37) % 1136, (i * 53) % 640);
    w.scene->addChild(s, i % 7);
    s->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.5, {10, 0}), engine::FadeOut::create(0.3),
                                 engine::FadeIn::create(0.3), engine::MoveBy::create(0.5, {-10, 0}))));
  }
  using Clock = std::chrono::steady_clock;
  double logic = 0, draw = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.director->tick(1.0 / 60);
    auto t1 = Clock::now();
    w.backend->drawFrame();
    glFinish();
    auto t2 = Clock::now();
    logic += std::chrono::duration<double, std::micro>(t1 - t0).count();
    draw += std::chrono::duration<double, std::micro>(t2 - t1).count();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["logic_us"] = logic / frames;
  state.counters["draw_us"] = draw / frames;
  state.counters["draw_calls"] = w.backend->renderer().lastDrawCalls();
  state.SetLabel(w.backend->display().description());
}
BENCHMARK(BusyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
