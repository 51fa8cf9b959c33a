// Layer: manager (engine, display kit, UI toolkit). The frame's work of a busy screen and
// the rich-text renderer on mail-sized and long texts.
//
// - FrameTick/N: one director tick (scheduler, actions, touch, draw pass) over N sprites
//   that each run a repeating move-and-fade; the frame budget at 60 fps is 16.7 ms.
// - RichTextMail: a 40-run mail body (style tags, Chinese and Latin text, breaks) wrapped
//   at the tip width of 320.
// - RichTextLong/N: one style tag followed by N bytes of text; the time per byte stays
//   flat as N grows, because widths are estimated in one pass.
#include <benchmark/benchmark.h>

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
#include "display/FontStyle.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/FrameScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "ui/RichText.h"

namespace {

struct World {
  engine::FrameScheduler sched;
  core::Services root;
  engine::Director* director = nullptr;
  std::shared_ptr<engine::Scene> scene;

  World() {
    root.install<core::DeviceClock>(std::make_unique<core::ManualClock>(1'700'000'000'000LL));
    root.emplace<core::Config>().init(core::Value::object({{"debug", false}}));
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::EventMgr>();
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
                                  std::filesystem::temp_directory_path() / "gc_bench_ui/");
    director = &root.emplace<engine::Director>(&sched);
    scene = engine::Scene::create();
    director->runWithScene(scene);
  }
};

void FrameTick(benchmark::State& state) {
  World w;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto s = engine::Sprite::create();
    s->setContentSize({40, 40});
    s->setPosition((i * 37) % 1136, (i * 53) % 640);
    w.scene->addChild(s, i % 7);
    s->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.5, {10, 0}), engine::FadeOut::create(0.3),
                                 engine::FadeIn::create(0.3), engine::MoveBy::create(0.5, {-10, 0}))));
  }
  for (auto _ : state) w.director->tick(1.0 / 60);
  state.counters["nodes"] = n;
}
BENCHMARK(FrameTick)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

std::string mailBody() {
  std::string s;
  for (int i = 0; i < 40; ++i) {
    s += display::FontStyle::getRichText(
        i % 2 ? "亲爱的玩家，恭喜您在竞技场中获得第" : "Season reward ",
        {255, static_cast<std::uint8_t>(100 + i), 0}, 18 + i % 3);
    s += display::FontStyle::getRichText("{奖励：}钻石x100，金币x5000，体力x20。", {255, 255, 255},
                                         18);
    if (i % 5 == 4) s += "[br]";
  }
  return s;
}

void RichTextMail(benchmark::State& state) {
  World w;
  const std::string text = mailBody();
  ui::RichTextLayout layout;
  layout.width = 320;
  layout.rowGap = 8;
  std::size_t rows = 0;
  for (auto _ : state) {
    auto container = engine::Node::create();
    ui::RichTextUtil::DisposeRichText(text, container, layout);
    rows = container->getChildren().size();
    benchmark::DoNotOptimize(container);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RichTextMail)->Unit(benchmark::kMicrosecond);

void RichTextLong(benchmark::State& state) {
  World w;
  std::string body;
  while (body.size() < static_cast<std::size_t>(state.range(0))) body += "公会战将在今晚八点开始 guild war ";
  const std::string text = display::FontStyle::getRichText(body, {255, 255, 255}, 18);
  ui::RichTextLayout layout;
  layout.width = 470;
  for (auto _ : state) {
    auto container = engine::Node::create();
    ui::RichTextUtil::DisposeRichText(text, container, layout);
    benchmark::DoNotOptimize(container);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(RichTextLong)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity()->Unit(
    benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
