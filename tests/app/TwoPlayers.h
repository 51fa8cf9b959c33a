#pragma once
// Two clients against the demo world's one game stand-in. A client's root is current only
// on the thread that made it, so each client lives on a thread of its own, framing by
// itself; the test runs code in a client's world with `in`, between two of its frames,
// while the test's thread polls the stand-in (single-threaded, as ever).
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "DemoWorld.h"

namespace testing_support {

class PlayerThread {
 public:
  PlayerThread(app::GameOptions options) : options_(std::move(options)) {
    thread_ = std::thread([this] { run(); });
  }
  ~PlayerThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    thread_.join();
  }
  PlayerThread(const PlayerThread&) = delete;
  PlayerThread& operator=(const PlayerThread&) = delete;

  // Runs f(game) on the client's thread and gives its result.
  template <class F>
  auto in(F f) -> decltype(f(std::declval<app::Game&>())) {
    using R = decltype(f(std::declval<app::Game&>()));
    std::packaged_task<R(app::Game&)> task(std::move(f));
    auto result = task.get_future();
    {
      std::lock_guard lock(mutex_);
      tasks_.emplace_back([&task](app::Game& g) { task(g); });
    }
    return result.get();
  }
  // The client's "error" lines so far.
  std::vector<std::string> errors() {
    return in([this](app::Game&) { return errors_; });
  }

 private:
  void run() {
    options_.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors_.emplace_back(text);
    };
    app::Game game(options_);
    game.start();
    for (;;) {
      std::deque<std::function<void(app::Game&)>> now;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        now.swap(tasks_);
      }
      for (auto& t : now) t(game);
      game.frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  app::GameOptions options_;
  std::vector<std::string> errors_;  // on the client's thread only
  std::mutex mutex_;
  bool stop_ = false;
  std::deque<std::function<void(app::Game&)>> tasks_;
  std::thread thread_;
};

struct TwoPlayers : DemoWorld {
  explicit TwoPlayers(const std::string& scratch) : DemoWorld(scratch) {}
  ~TwoPlayers() override {
    b.reset();
    a.reset();
  }

  // Boots a client with the demo account's login into the main city.
  std::unique_ptr<PlayerThread> player(const std::string& demoAccount) {
    auto p = std::make_unique<PlayerThread>(options(demoAccount, "w-" + demoAccount));
    EXPECT_TRUE(until(*p, [](app::Game& g) {
      auto* scenes = g.services().find<manager::SceneMgr>();
      return scenes && scenes->getSceneName().value_or("") == "main";
    }, std::chrono::seconds(90)));
    return p;
  }
  // Polls the stand-in until the condition, run in the client's world, holds.
  bool until(PlayerThread& p, const std::function<bool(app::Game&)>& done,
             std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      game.pollFor(std::chrono::milliseconds(5));
      if (p.in(done)) return true;
    }
    return false;
  }
  // Polls the stand-in for a while (to show that something does not come).
  void settle(std::chrono::milliseconds span = std::chrono::milliseconds(300)) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) game.pollFor(std::chrono::milliseconds(5));
  }
  std::size_t said(const std::string& line) const {
    std::size_t n = 0;
    for (const auto& l : gameLog) n += l.find(line) != std::string::npos;
    return n;
  }
  static void run(const char* command, const core::Command::Args& args) { core::command().run(command, args); }

  std::unique_ptr<PlayerThread> a, b;
};

}  // namespace testing_support
