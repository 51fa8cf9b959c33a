// Layer: game (the tutorial's touch layer over the engine). The per-frame cost of the
// forced tutorial's target search on a busy window, against the same frame without a
// tutorial.
//
// - InductIdleFrame/N: one director tick over a window of N controls (each running a
//   repeating pulse), no tutorial running: the touch layer's update returns at once.
// - InductTargetFrame/N: the same tick plus the touch layer's update while a forced step
//   points at a control four levels down the window (each level found by name among its
//   siblings), with the pointer, hand and bubble placed again. The ratio of the two is
//   the tutorial's share of a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "game/guide/view/InductUI.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"

namespace {

using namespace game::guide;

constexpr const char* kTutorials = R"({"format": "tutorials 1", "tutorials": [
 {"id": 11, "note": "deep tap", "steps": [
   {"type": "window", "ui": "BusyUI", "module": "panel_0.list_7.cell_15.btn_get"}]}
]})";

struct Screen : GuideScreen {
  engine::NodePtr window, layer;
  engine::NodePtr targetRoot(const Step& step) override { return step.ui == "BusyUI" ? window : nullptr; }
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

  // A window of about n controls: 8 panels of lists of cells, each cell with buttons.
  explicit World(int n) {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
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
      auto panel = child(screen.window, "panel_" + std::to_string(p));
      for (int l = 0; l < 8 && made < n; ++l) {
        auto list = child(panel, "list_" + std::to_string(l));
        for (int c = 0; c < 16 && made < n; ++c) {
          auto cell = child(list, "cell_" + std::to_string(c));
          for (const char* b : {"icon", "name", "count", "btn_get"}) {
            auto node = child(cell, b);
            node->setContentSize({80, 40});
            node->setPosition(c * 3.0, l * 5.0);
            if (made % 4 == 0) {
              node->runAction(engine::RepeatForever::create(
                  engine::Sequence::create(engine::FadeOut::create(0.4), engine::FadeIn::create(0.4))));
            }
            ++made;
          }
        }
      }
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
  if (!w.ui->clickable()) state.SkipWithError("the target was not found");
  for (auto _ : state) {
    w.director->tick(1.0 / 60);
    w.ui->updateData();
  }
  state.counters["nodes"] = static_cast<double>(state.range(0));
}
BENCHMARK(InductTargetFrame)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
