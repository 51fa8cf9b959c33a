#pragma once
// The demo's resource, account and game stand-ins on 127.0.0.1 with a client that boots
// through them and logs in with a demo account: the world of the app's over-the-wire tests.
// Each test names its scratch folder; the game stand-in's lines are kept for assertions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "game/session/ReplyTable.h"
#include "game/soldier/CardData.h"
#include "game/session/Session.h"
#include "manager/SceneMgr.h"
#include "support/ScratchDir.h"
#include "utils/Json.h"

namespace testing_support {

// The number DemoWorld::clientNumber gives a client, as a service of the client.
struct ClientMark {
  std::size_t number = 0;
};

struct DemoWorld : ::testing::Test {
  // `accountsIn` may make an edited copy of the demo accounts in the scratch folder and
  // name it; by default the stand-in reads demo/accounts itself.
  explicit DemoWorld(const std::string& scratch,
                     const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : dir(scratchDir(scratch)),
        accounts(accountsIn ? accountsIn(dir) : std::filesystem::path(GC_SOURCE_DIR "/demo/accounts")) {
    account.setIssuedFile(issued);
    account.setGameServer("127.0.0.1", game.port());
    EXPECT_TRUE(account.start());
    EXPECT_TRUE(resource.start());
    std::string why;
    EXPECT_TRUE(resource.prepare({account.address(), "", ""}, &why)) << why;
    core::Value config =
        core::safeDecodeJson(core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or("")).value();
    config["host"] = account.address();
    config["resource"] = resource.address();
    config["resource2"] = resource.address();
    config["report_url"] = account.address();
    core::FileUtils::writeFile(dir / "config/local_config.json", core::table2json(config));
  }
  ~DemoWorld() override {
    client.reset();
    std::filesystem::remove_all(dir);
  }

  // A client that boots through the world and logs in with the demo account's login file,
  // writing into the scratch folder's `writable`.
  app::GameOptions options(const std::string& demoAccount, const std::string& writable = "w") const {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / writable;
    o.boot = true;
    o.configFolders = {dir / "config"};
    o.loginFile = std::filesystem::path(GC_SOURCE_DIR "/demo/accounts") / (demoAccount + ".login.json");
    return o;
  }

  // Boots, logs in with the demo account's login file and frames until the main city shows.
  bool intoTheCity(const std::string& demoAccount = "established") {
    app::GameOptions o = options(demoAccount);
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    // The whole road, boot to city, is slow on a loaded machine: a generous limit.
    return until(
        [this] {
          auto* scenes = client->services().find<manager::SceneMgr>();
          return scenes && scenes->getSceneName().value_or("") == "main";
        },
        std::chrono::seconds(60));
  }
  // Frames until the condition holds (false after the time limit).
  bool until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      client->frame(1.0 / 60);
      game.pollFor(std::chrono::milliseconds(2));
      if (done()) return true;
    }
    return false;
  }
  // Frames of game time (dt 1/60) until the condition holds; false after that many.
  bool withinFrames(int frames, const std::function<bool()>& done) {
    for (int i = 0; i < frames; ++i) {
      client->frame(1.0 / 60);
      game.pollFor(std::chrono::milliseconds(1));
      if (done()) return true;
    }
    return false;
  }
  // Shows that nothing more goes out: a few frames for whatever the last tap left for
  // them, then a ping whose answer comes back only after the stand-in has taken every
  // request sent before it (one ordered connection), and which the client handles only
  // after every answer the stand-in sent before it: the client has them all in hand.
  bool quiet(int frames = 10) {
    for (int i = 0; i < frames; ++i) client->frame(1.0 / 60);
    countPingAnswers();
    const std::size_t before = pingAnswers_;
    if (!game::session().send_msg(trans::PQSystemPing{})) return false;
    return until([&] { return pingAnswers_ > before; });
  }
  // Which client is in hand: a number given to each client the first time it is asked
  // about, kept on the client's own services, never given again. Not its address: a client
  // made as the last one goes takes the same memory in an optimised build. 0 is none.
  std::size_t clientNumber() {
    if (!client) return 0;
    if (const auto* mark = client->services().find<ClientMark>()) return mark->number;
    return client->services().emplace<ClientMark>(ClientMark{++clientsSeen_}).number;
  }
  // Counts the ping answers the client in hand handles, its own handler still run.
  void countPingAnswers() {
    if (pingsCountedOn_ == clientNumber()) return;
    auto& replies = client->services().get<game::ReplyTable>();
    const game::ReplyTable::Handler* own = replies.find("PRSystemPing");
    game::ReplyTable::Handler handler = own ? *own : game::ReplyTable::Handler{};
    replies.replace("PRSystemPing", [this, handler](const trans::AnyMessage& m) {
      ++pingAnswers_;
      if (handler) handler(m);
    });
    pingsCountedOn_ = clientNumber();
  }
  std::size_t pingAnswers_ = 0;
  std::size_t pingsCountedOn_ = 0;  // a clientNumber()
  // Frames until the game stand-in has logged a line containing the text.
  bool answered(const std::string& line) {
    return until([&] {
      for (const auto& l : gameLog)
        if (l.find(line) != std::string::npos) return true;
      return false;
    });
  }
  // The altar's record asked for and in hand, so that a coin draw can go out.
  bool altarReady() {
    run("altar info", {});
    return until([] { return game::cardData().getInfo() != nullptr; });
  }
  void run(const char* command, const std::vector<std::int64_t>& args) {
    core::Command::Args a;
    for (auto v : args) a.emplace_back(v);
    core::command().run(command, a);
  }

  std::filesystem::path dir;
  std::filesystem::path accounts;
  std::string issued = (dir / "issued").string();
  std::vector<std::string> gameLog, errors;
  standin::AccountServer account{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game{accounts.string(), issued,
                            [this](const std::string& line) { gameLog.push_back(line); }};
  std::unique_ptr<app::Game> client;

 private:
  std::size_t clientsSeen_ = 0;
};

}  // namespace testing_support
