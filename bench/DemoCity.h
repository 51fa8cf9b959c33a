#pragma once
// The established demo account in the main city, booted and logged in through the demo's
// stand-in servers on 127.0.0.1 as `scripts/run` does: the world of the frame benchmarks.
// One boot serves a whole run; the stand-in's answers are taken when the caller asks.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "manager/SceneMgr.h"
#include "utils/Json.h"

namespace bench_support {

class DemoCity {
 public:
  static constexpr double kFrame = 1.0 / 60;

  // `tag` names the scratch folder under the temporary directory.
  explicit DemoCity(const std::string& tag)
      : dir_(std::filesystem::temp_directory_path() / ("gc_bench_" + tag + "_" + std::to_string(::getpid()))) {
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
    o.loginFile = std::filesystem::path(GC_SOURCE_DIR "/demo/accounts") / "established.login.json";
    o.logSink = [this](std::string_view channel, std::string_view) {
      if (channel == "error") ++errors_;
    };
    client_ = std::make_unique<app::Game>(o);
    client_->start();
    ok_ = until([this] { return inMain(); });
  }
  ~DemoCity() {
    client_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  DemoCity(const DemoCity&) = delete;
  DemoCity& operator=(const DemoCity&) = delete;

  bool ok() const { return ok_; }
  int errors() const { return errors_; }
  app::Game& client() { return *client_; }
  manager::SceneMgr& scenes() { return *client_->services().find<manager::SceneMgr>(); }
  // Takes what the client has sent the game stand-in so far.
  void answer() { game_.poll(); }
  bool inMain() {
    auto* scenes = client_->services().find<manager::SceneMgr>();
    return scenes && scenes->getSceneName().value_or("") == "main";
  }
  // Frames (answering between them) until the condition holds; false after 60 s.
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
  std::filesystem::path dir_;
  std::string issued_ = (dir_ / "issued").string();
  standin::AccountServer account_{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource_{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game_{GC_SOURCE_DIR "/demo/accounts", issued_};
  std::unique_ptr<app::Game> client_;
  bool ok_ = false;
  int errors_ = 0;
};

}  // namespace bench_support
