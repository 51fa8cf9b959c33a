// Layer: game (the tutorial's touch layer over the engine). The per-frame cost of the
// forced tutorial's target search on a busy window, against the same frame without a
// tutorial, and the cost of the start scan that every `SceneShows` runs.
//
// - InductIdleFrame/N: one director tick over a window of N controls (each fourth running
//   a repeating pulse), no tutorial running: the touch layer's update returns at once.
// - InductTargetFrame/N: the same tick plus the touch layer's update while a forced step
//   points at a control three levels down the window (each level the last of its siblings,
//   found by name among them), with the pointer, hand and bubble placed again. The ratio
//   of the two is the tutorial's share of a frame.
// - InductStartScan: one `SceneShows` through the event bus to the runner's start
//   listener over the shipped 57 tutorials, none done and no condition holding (the
//   common case: the scan walks every rule and starts nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/FileUtils.h"
#include "core/Services.h"
#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "game/guide/view/InductUI.h"
#include "game/player/GameData.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"

namespace {

using namespace game::guide;

constexpr const char* kTutorials = R"({"format": "tutorials 1", "tutorials": [
 {"id": 11, "note": "deep tap", "steps": [
   {"type": "window", "ui": "TempleUI", "module": "collect.act_module.act_group_btn"}]}
]})";

struct Screen : GuideScreen {
  engine::NodePtr window, layer;
  engine::NodePtr targetRoot(const Step& step) override { return step.ui == "TempleUI" ? window : nullptr; }
  engine::NodePtr tutorialLayer() override { return layer; }
  std::optional<Row> stepRow(std::uint32_t, int) const override { return Row{"点击这里领取奖励", 0}; }
  double renderText(const std::string&, const engine::NodePtr&, double) override { return 40; }
};

struct World {
  engine::FrameScheduler sched;
  core::Services root;
  engine::Director* director = nullptr;
  std::shared_ptr<engine::Scene> scene;
  InductData data;
  InductHost host;
  Screen screen;
  std::unique_ptr<InductMgr> mgr;
  std::unique_ptr<InductUI> ui;
  std::unique_ptr<GuideUI> guide;
  std::string problem;  // the first error line, if any

  // A window of about n controls: 8 panels of 8 lists of 16 cells of 4 controls. The
  // target path collect.act_module.act_group_btn names the last panel, its last list and
  // that list's last control, so each step of the walk passes every sibling.
  explicit World(int n) {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([this](std::string_view channel, std::string_view text) {
      if (channel == "error" && problem.empty()) problem = text;
    });
    root.emplace<core::EventMgr>();
    director = &root.emplace<engine::Director>(&sched);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    screen.layer = engine::Node::create();
    scene->addChild(screen.layer, 10);
    screen.window = engine::Node::create();
    scene->addChild(screen.window, 1);
    int made = 0;
    for (int p = 0; p < 8 && made < n; ++p) {
      const bool lastPanel = p == 7 || made + 512 >= n;
      auto panel = child(screen.window, lastPanel ? "collect" : "panel_" + std::to_string(p));
      for (int l = 0; l < 8 && made < n; ++l) {
        const bool lastList = l == 7 || made + 64 >= n;
        auto list = child(panel, lastPanel && lastList ? "act_module" : "list_" + std::to_string(l));
        for (int c = 0; c < 16 && made < n; ++c) {
          const bool lastCell = c == 15 || made + 4 >= n;
          auto cell = lastPanel && lastList && lastCell ? list : child(list, "cell_" + std::to_string(c));
          for (const char* b : {"icon", "name", "count", "btn_get"}) {
            const bool target = cell == list && std::string_view(b) == "btn_get";
            auto node = child(cell, target ? "act_group_btn" : b);
            node->setContentSize({80, 40});
            node->setPosition(c * 3.0, l * 5.0);
            if (made % 4 == 0) {
              node->runAction(engine::RepeatForever::create(
                  engine::Sequence::create(engine::FadeOut::create(0.4), engine::FadeIn::create(0.4))));
            }
            ++made;
          }
          if (cell == list) break;
        }
        if (lastPanel && lastList) break;
      }
      if (lastPanel) break;
    }
    data.load(kTutorials);
    mgr = std::make_unique<InductMgr>(data, &host);
    ui = std::make_unique<InductUI>(*mgr, screen);
    guide = std::make_unique<GuideUI>(*mgr, screen);
    mgr->setLayers(ui.get(), guide.get());
  }
  ~World() { mgr->setLayers(nullptr, nullptr); }

  static engine::NodePtr child(const engine::NodePtr& parent, const std::string& name) {
    auto n = engine::Node::create();
    n->setName(name);
    parent->addChild(n);
    return n;
  }
};

void InductIdleFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.director->tick(1.0 / 60);
    w.ui->updateData();
  }
  state.counters["nodes"] = static_cast<double>(state.range(0));
}
BENCHMARK(InductIdleFrame)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);

void InductTargetFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  w.mgr->Run(11, 1, false);
  w.ui->updateData();
  if (!w.ui->clickable()) {
    const std::string why = "the target was not found" + (w.problem.empty() ? std::string() : ": " + w.problem);
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) {
    w.director->tick(1.0 / 60);
    w.ui->updateData();
  }
  state.counters["nodes"] = static_cast<double>(state.range(0));
}
BENCHMARK(InductTargetFrame)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The runner over the shipped tutorials with a host under which no condition holds.
struct ScanWorld {
  core::Services root;
  InductData data;
  InductHost host;
  std::unique_ptr<InductMgr> mgr;
  std::string problem;
  std::size_t tutorials = 0;

  ScanWorld() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([this](std::string_view channel, std::string_view text) {
      if (channel == "error" && problem.empty()) problem = text;
    });
    root.emplace<core::EventMgr>();
    root.emplace<game::GameData>();
    const auto text = core::FileUtils::readFile(GC_SOURCE_DIR "/res/guide/InductData.json");
    if (!text) {
      problem = "res/guide/InductData.json is unreadable";
      return;
    }
    data.load(*text);
    tutorials = data.StartData.size();
    mgr = std::make_unique<InductMgr>(data, &host);
    mgr->initStart();
  }
};

void InductStartScan(benchmark::State& state) {
  ScanWorld w;
  if (!w.mgr || !w.problem.empty()) {
    state.SkipWithError(w.problem.c_str());
    return;
  }
  auto& events = w.root.get<core::EventMgr>();
  const core::EventName shows("SceneShows");
  const core::Value main("main");
  for (auto _ : state) benchmark::DoNotOptimize(events.dispatch(shows, main));
  if (w.mgr->checkRun()) state.SkipWithError("a tutorial started: the scan measured more than a scan");
  state.counters["tutorials"] = static_cast<double>(w.tutorials);
}
BENCHMARK(InductStartScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
