// Layer: app. The chat window open over the main city of the established demo account,
// with the heads-up chat strip beneath it, taking 50 world messages a second for a
// minute (3000 messages): each iteration stores one message as its reply does (the
// window and the strip each take a row for it) and draws the 20 ms frame it falls in.
// Counters: the rows the window shows and the rows its pools hold at the end, the strip's
// rows, and the "error" lines of the run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/chat/ChatData.h"
#include "game/chat/view/ChatUI.h"
#include "game/chat/view/MainChatUI.h"
#include "game/hud/MainUIMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
constexpr int kPerSecond = 50;
constexpr int kMessages = kPerSecond * 60;

class ChatWorld {
 public:
  ChatWorld() : dir_(fs::temp_directory_path() / ("gc_bench_chat_" + std::to_string(::getpid()))) {
    account_.setIssuedFile(issued_);
    account_.setGameServer("127.0.0.1", game_.port());
    ok_ = account_.start() && resource_.start() && resource_.prepare({account_.address(), "", ""});
    if (!ok_) return;
    auto config =
        core::safeDecodeJson(core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or(""));
    if (!config) {
      ok_ = false;
      return;
    }
    core::Value c = *config;
    c["host"] = account_.address();
    c["resource"] = resource_.address();
    c["resource2"] = resource_.address();
    c["report_url"] = account_.address();
    core::FileUtils::writeFile(dir_ / "config/local_config.json", core::table2json(c));

    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir_ / "w";
    o.boot = true;
    o.configFolders = {dir_ / "config"};
    o.loginFile = fs::path(GC_SOURCE_DIR "/demo/accounts") / "established.login.json";
    o.logSink = [this](std::string_view channel, std::string_view) {
      if (channel == "error") ++errors_;
    };
    client_ = std::make_unique<app::Game>(o);
    client_->start();
    ok_ = until([this] { return inMain(); });
    if (!ok_) return;
    game::chatData().isType = "server";
    core::command().run("ui show", {std::string(game::ChatUI::kName), std::int64_t{manager::SPECIAL}});
    ok_ = until([this] { return window() && window()->loaded; });
  }
  ~ChatWorld() {
    client_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  ChatWorld(const ChatWorld&) = delete;
  ChatWorld& operator=(const ChatWorld&) = delete;

  bool ok() const { return ok_; }
  int errors() const { return errors_; }
  app::Game& client() { return *client_; }
  bool inMain() {
    auto* scenes = client_->services().find<manager::SceneMgr>();
    return scenes && scenes->getSceneName().value_or("") == "main";
  }
  std::shared_ptr<game::ChatUI> window() {
    auto* pops = client_->services().find<manager::PopMgr>();
    return pops ? std::dynamic_pointer_cast<game::ChatUI>(pops->getWindow(game::ChatUI::kName)) : nullptr;
  }
  std::shared_ptr<game::MainChatUI> strip() {
    return std::dynamic_pointer_cast<game::MainChatUI>(game::hud::mainUIMgr().getMainChat());
  }
  template <class Done>
  bool until(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      client_->frame(kFrame);
      game_.pollFor(std::chrono::milliseconds(2));
      if (done()) return true;
    }
    return false;
  }

 private:
  fs::path dir_;
  std::string issued_ = (dir_ / "issued").string();
  standin::AccountServer account_{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource_{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game_{GC_SOURCE_DIR "/demo/accounts", issued_};
  std::unique_ptr<app::Game> client_;
  bool ok_ = false;
  int errors_ = 0;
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
