// Layer: app. The chat window open over the main city of the established demo account,
// with the heads-up chat strip beneath it, taking 50 world messages a second for a
// minute (3000 messages): each iteration stores one message as its reply does (the
// window and the strip each take a row for it) and draws the 20 ms frame it falls in.
// Counters: the rows the window shows and the rows its pools hold at the end, the strip's
// rows, and the "error" lines of the run.
#include <benchmark/benchmark.h>


#include <memory>
#include <string>

#include "DemoCity.h"
#include "app/Game.h"
#include "core/Command.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatUI.h"
#include "game/chat/view/MainChatUI.h"
#include "game/hud/MainUIMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"

namespace {

constexpr double kFrame = bench_support::DemoCity::kFrame;
constexpr int kPerSecond = 50;
constexpr int kMessages = kPerSecond * 60;

// The chat window open over the city.
class ChatWorld : public bench_support::DemoCity {
 public:
  ChatWorld() : DemoCity("chat") {
    if (!DemoCity::ok()) return;
    game::chatData().isType = "server";
    core::command().run("ui show", {std::string(game::ChatUI::kName), std::int64_t{manager::SPECIAL}});
    opened_ = until([this] { return window() && window()->loaded; });
  }

  bool ok() const { return DemoCity::ok() && opened_; }
  std::shared_ptr<game::ChatUI> window() {
    auto* pops = client().services().find<manager::PopMgr>();
    return pops ? std::dynamic_pointer_cast<game::ChatUI>(pops->getWindow(game::ChatUI::kName)) : nullptr;
  }
  std::shared_ptr<game::MainChatUI> strip() {
    return std::dynamic_pointer_cast<game::MainChatUI>(game::hud::mainUIMgr().getMainChat());
  }

 private:
  bool opened_ = false;
};

ChatWorld* world(benchmark::State& state) {
  static ChatWorld* w = new ChatWorld();  // one boot for the run
  if (!w->ok()) state.SkipWithError("the chat window did not open over the main city");
  return w;
}

// One iteration: one world message from another player, then its 20 ms frame.
void BM_ChatWindowAndStripFiftyMessagesASecond(benchmark::State& state) {
  ChatWorld* w = world(state);
  if (!w->ok()) return;
  std::uint32_t n = 0;
  trans::PRChatContent msg;
  msg.broad_cast = 1;
  msg.name = "路人";
  msg.level = 30;
  for (auto _ : state) {
    msg.role_id = 900000 + n % 7;  // never the player
    msg.text = "世界消息 #1 第" + std::to_string(++n) + "条 [不是标签]";
    game::chatData().addWord(msg);
    w->client().frame(1.0 / kPerSecond);
  }
  auto win = w->window();
  std::size_t pooled = 0;
  if (win) {
    for (const auto& p : win->pools) pooled += p.size();
    state.counters["window_rows"] = static_cast<double>(win->chatlist.size());
  }
  state.counters["window_pooled_rows"] = static_cast<double>(pooled);
  if (auto s = w->strip()) state.counters["strip_rows"] = static_cast<double>(s->chatlist.size());
  state.counters["error_lines"] = w->errors();
}
BENCHMARK(BM_ChatWindowAndStripFiftyMessagesASecond)->Iterations(kMessages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
