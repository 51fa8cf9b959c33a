// The wiring sweep: the full root with every feature registered, in the demo world with no
// double, walked as a player would (the established account's login into the city, the
// new account's opening to the city, every registered window opened and closed, every
// handled reply taken, and a campaign walk's step with team experience). Each port method
// that a do-nothing default answered on the way is a wire no feature made; only the
// documented real defaults may answer.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoAccounts.h"
#include "DemoWorld.h"
#include "core/DefaultUse.h"
#include "core/FileUtils.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyMgr.h"
#include "game/hud/MainUIMgr.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "manager/ports/ModelRelease.h"
#include "trans/AnyMessage.h"
#include "trans/Registry.h"
#include "trans/gen/Constants.h"
#include "utils/Json.h"

namespace {

// The names in the architecture notes' list of real defaults: a class (all its methods)
// or one "Owner::method".
std::set<std::string> documentedRealDefaults() {
  std::ifstream in(GC_SOURCE_DIR "/docs/architecture.md");
  std::set<std::string> names;
  std::string line;
  bool inList = false;
  const std::regex name("`([A-Za-z_:]+)`");
  while (std::getline(in, line)) {
    if (line.starts_with("#")) inList = line.find("Real defaults") != std::string::npos;
    if (!inList || !line.starts_with("- ")) continue;
    // The names before the colon: "- `A`, `B`: why".
    const std::string head = line.substr(0, line.find(": "));
    for (auto it = std::sregex_iterator(head.begin(), head.end(), name); it != std::sregex_iterator(); ++it)
      names.insert((*it)[1]);
  }
  return names;
}

// The demo accounts with the game master's copy 1012 open at its shop, whose rolled coins
// hold team experience: a copy below 3000 ends the login on the campaign map (1011 and
// below take the first fight's road instead), and the shop passes by itself.
std::filesystem::path walkAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = testing_support::copyDemoAccounts(dir);
  const auto file = to / "gm-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  const core::Value walks =
      core::safeDecodeJson(core::FileUtils::readFile(to / "copies.json").value_or("")).value();
  core::Value walk = walks.get("1012");
  walk["posi"] = core::Value(std::int64_t{1});
  core::Value xp = core::Value::object();
  xp["cate"] = core::Value(std::int64_t{trans::consts::kCoinTeamXp});
  xp["objid"] = core::Value(std::int64_t{0});
  xp["val"] = core::Value(std::int64_t{30});
  core::Value rolled = core::Value::array();
  rolled.push(std::move(xp));
  walk["coins"].asArray().at(1) = std::move(rolled);
  account["copy"] = std::move(walk);
  account["copy_log_map"].asObject().erase("1012");
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

struct WiringSweepTest : testing_support::DemoWorld {
  WiringSweepTest() : DemoWorld("wiring_sweep", walkAccounts) {}

  std::map<std::string, std::uint64_t> used;  // "Owner::method" -> runs, over both clients
  void collect() {
    for (const auto& u : core::defaultUses(client->services())) used[u.method] += u.count;
  }

  void everyWindowOpensAndCloses() {
    auto& windows = client->services().get<manager::PopMgr>();
    std::vector<std::string> names;
    for (const auto& [name, cls] : windows.getWinCreateDic())
      if (cls) names.push_back(name);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      if (windows.isOpen(name)) {
        windows.removeWindowByName(name, true);
        client->runFor(0.5);
      }
      if (!windows.popUpWindow(name)) {
        ADD_FAILURE() << name << " did not open";
        continue;
      }
      client->runFor(0.5);
      windows.removeWindowByName(name, true);
      client->runFor(0.5);
    }
  }

  void everyHandledReplyIsTaken() {
    auto& call = client->services().get<game::ReplyTable>();
    for (const std::string& name : call.names()) {
      SCOPED_TRACE(name);
      const trans::RecordInfo* info = trans::findRecord(name);
      ASSERT_NE(info, nullptr);
      const trans::AnyMessage message(*info);
      const game::ReplyTable::Handler* handler = call.find(name);
      ASSERT_NE(handler, nullptr);
      EXPECT_NO_THROW((*handler)(message));
      client->runFor(0.1);
    }
  }
};

TEST_F(WiringSweepTest, NoPortMethodIsAnsweredByADoNothingDefaultOffTheDocumentedList) {
  const std::set<std::string> real = documentedRealDefaults();
  ASSERT_FALSE(real.empty()) << "docs/architecture.md has no list of real defaults";

  // The new account's opening, by its play script, to the city.
  {
    app::GameOptions o = options("new", "w_new");
    o.playFile = GC_SOURCE_DIR "/demo/accounts/new.play.json";
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    ASSERT_TRUE(until(
        [this] {
          auto* scenes = client->services().find<manager::SceneMgr>();
          return scenes && scenes->getSceneName().value_or("") == "main";
        },
        std::chrono::seconds(240)))
        << "the new account's opening did not reach the city";
    client->runFor(2);
    collect();
    client.reset();
  }

  // The game master's login onto the campaign map, into the open copy, and its step over
  // the shop: the step's team experience glides the borrowed head's bar.
  {
    app::GameOptions o = options("gm", "w_walk");
    o.logSink = [this](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    };
    client = std::make_unique<app::Game>(o);
    client->start();
    const auto shown = [this] {
      auto* scenes = client->services().find<manager::SceneMgr>();
      return scenes && scenes->getCurrentScene() && scenes->getCurrentScene()->getParent()
                 ? scenes->getSceneName().value_or("")
                 : std::string();
    };
    ASSERT_TRUE(until([&] { return shown() == "copyUI"; }, std::chrono::seconds(60)))
        << "the login with copy 1012 open did not reach the campaign map: " << shown();
    auto& copies = client->services().get<game::CopyData>();
    ASSERT_TRUE(until([&] { return copies.copy && copies.copy->copy_id == 1012; }));
    run("cmd enter copy", {});
    ASSERT_TRUE(until([&] { return shown() == "copy"; })) << "scene " << shown();
    const engine::NodePtr bar = game::hud::mainUIMgr().getRoleHead()->fill();
    const engine::Vec2 before = bar->getPosition();
    ASSERT_TRUE(until([&] { return client->services().get<game::CopyMgr>().countCopyExp > 0; },
                      std::chrono::seconds(30)))
        << "the step over the shop gave no team experience";
    client->runFor(2);
    EXPECT_NE(bar->getPosition(), before) << "the head's bar shows the step's experience";
    collect();
    client.reset();
  }

  // The established account into the city, then every window and every reply.
  ASSERT_TRUE(intoTheCity("established"));
  client->runFor(2);
  everyWindowOpensAndCloses();
  everyHandledReplyIsTaken();
  // The developer tools are off in the demo: what their runs ask of the features is asked
  // here, once.
  manager::ports::modelRelease().releaseUnFormationModel();
  collect();

  std::ostringstream unwired;
  int count = 0;
  for (const auto& [method, runs] : used) {
    const std::string owner = method.substr(0, method.find("::"));
    if (real.contains(method) || real.contains(owner)) continue;
    unwired << "\n  " << method << " (" << runs << (runs == 1 ? " run)" : " runs)");
    ++count;
  }
  EXPECT_EQ(count, 0) << count
                      << " port method(s) answered by a do-nothing default that no feature provides"
                         " (docs/architecture.md, \"Real defaults\", lists the defaults that are the"
                         " implementation):"
                      << unwired.str();
}

}  // namespace
