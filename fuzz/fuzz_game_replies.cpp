// Fuzz target: the game server's replies as the features take them. The composed client
// (every feature registered) is brought once into the city with the demo player's record,
// over the demo stand-ins on 127.0.0.1, as the headless run does. Each input is a reply:
// its first four bytes pick the handled kind (its message id when that kind is handled,
// else the id modulo the handled kinds, so every input reaches a handler), the rest is
// decoded as that record under the connection's caps and dispatched through the session's
// incoming dispatch as the connection delivers it; then a few frames run. No crash, no
// sanitizer report, no hang past libFuzzer's -timeout. A reply that ends the session or
// leaves the city (a kick, a logout) is followed by a new login into the city.
//
// GC_RECORD_REPLIES=DIR records the seeds instead (fuzz/record_replies.py): the replies the
// stand-in sends on the demo roads (the established account into the city, the new
// account's opening), a few of each kind, written as inputs "seed-<kind>-<n>", then exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "GameStandIn.h"
#include "StandInWeb.h"
#include "app/Game.h"
#include "core/FileUtils.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/SceneMgr.h"
#include "platform/net/MessageLink.h"
#include "trans/Codec.h"
#include "trans/Registry.h"
#include "utils/Json.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFramesPerInput = 3;
constexpr std::size_t kSeedsPerKind = 3;

bool logging() {
  return std::getenv("GC_FUZZ_LOG") != nullptr;
}

// The demo's stand-ins and one client in the city through them.
struct World {
  fs::path dir = fuzz_support::scratch("game_replies");
  std::string issued = (dir / "issued").string();
  standin::AccountServer account{GC_SOURCE_DIR "/demo/account"};
  standin::ResourceServer resource{GC_SOURCE_DIR "/demo/resource"};
  standin::GameStandIn game{GC_SOURCE_DIR "/demo/accounts", issued};
  std::unique_ptr<app::Game> client;
  std::vector<const trans::RecordInfo*> handled;  // in name order
  std::map<std::uint32_t, const trans::RecordInfo*> handledById;
  int logins = 0;

  World() {
    account.setIssuedFile(issued);
    account.setGameServer("127.0.0.1", game.port());
    if (!account.start() || !resource.start()) fuzz_support::fail("the stand-ins start");
    std::string why;
    if (!resource.prepare({account.address(), "", ""}, &why))
      fuzz_support::fail("the resource stand-in prepares");
    core::Value config =
        core::safeDecodeJson(
            core::FileUtils::readFile(GC_SOURCE_DIR "/res/local_config.json").value_or(""))
            .value();
    config["host"] = account.address();
    config["resource"] = resource.address();
    config["resource2"] = resource.address();
    config["report_url"] = account.address();
    core::FileUtils::writeFile(dir / "config/local_config.json", core::table2json(config));
  }

  app::GameOptions options(const std::string& demoAccount) const {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = dir / ("w_" + demoAccount);
    o.boot = true;
    o.configFolders = {dir / "config"};
    o.loginFile = fs::path(GC_SOURCE_DIR "/demo/accounts") / (demoAccount + ".login.json");
    if (!logging()) o.logSink = [](std::string_view, std::string_view) {};
    return o;
  }

  std::uint32_t role = 0, session = 0;  // what the stand-in issued at the login

  // In the city with the session the stand-in answers (a login reply with other numbers
  // leaves a client whose requests the stand-in ignores).
  bool inTheCity() const {
    auto* scenes = client->services().find<manager::SceneMgr>();
    auto* s = client->services().find<game::Session>();
    return scenes && s && s->session && scenes->getSceneName().value_or("") == "main" &&
           (role == 0 || (s->session->role_id == role && s->session->session == session));
  }

  void frame() {
    client->frame(1.0 / 60);
    game.poll();
  }

  // Frames until the client stands in the city (a generous limit: the whole road).
  bool untilInTheCity(int frames) {
    for (int i = 0; i < frames; ++i) {
      client->frame(1.0 / 60);
      game.pollFor(std::chrono::milliseconds(2));
      if (inTheCity()) return true;
    }
    return false;
  }

  // A new client, logged in with the demo account, in the city.
  void intoTheCity(const std::string& demoAccount = "established") {
    client.reset();
    role = session = 0;
    client = std::make_unique<app::Game>(options(demoAccount));
    client->start();
    if (!untilInTheCity(60 * 240)) fuzz_support::fail("the demo player reaches the city");
    for (int i = 0; i < 60; ++i) frame();
    const auto& now = *client->services().get<game::Session>().session;
    role = now.role_id;
    session = now.session;
    ++logins;
    if (handled.empty()) {
      for (const std::string& name : client->services().get<game::ReplyTable>().names()) {
        const trans::RecordInfo* info = trans::findRecord(name);
        if (!info || !info->id) continue;  // handled kinds are messages
        handled.push_back(info);
        handledById[info->id] = info;
      }
      if (handled.empty()) fuzz_support::fail("the client handles replies");
    }
  }

  const trans::RecordInfo& kindOf(std::uint32_t id) const {
    auto it = handledById.find(id);
    return it != handledById.end() ? *it->second : *handled[id % handled.size()];
  }
};

World& world() {
  static World* w = [] {
    auto* made = new World;
    made->intoTheCity();
    return made;
  }();
  return *w;
}

// The seeds: every reply the demo roads bring, a few of each kind (the first ones and
// the largest), written as this target's inputs.
void recordSeeds(const fs::path& out) {
  World w;
  std::map<std::string, std::vector<std::string>> kept;
  std::size_t count = 0;
  const auto tap = [&](const std::string& demoAccount, const std::string& playFile) {
    w.client.reset();
    app::GameOptions o = w.options(demoAccount);
    if (!playFile.empty()) o.playFile = playFile;
    w.client = std::make_unique<app::Game>(o);
    w.client->start();
    // The reply table is made when the boot hands over to the game: wrapped as it comes.
    bool wrapped = false;
    const auto wrap = [&] {
      auto* call = w.client->services().find<game::ReplyTable>();
      if (wrapped || !call) return;
      wrapped = true;
      for (const std::string& name : call->names()) {
        game::ReplyTable::Handler inner = *call->find(name);
        call->replace(name, [&, inner](const trans::AnyMessage& m) {
          std::string input(4, '\0');
          const std::uint32_t id = m.id();
          std::memcpy(input.data(), &id, 4);
          input += trans::encode(m);
          auto& seeds = kept[std::string(m.name())];
          ++count;
          if (seeds.size() < kSeedsPerKind) {
            seeds.push_back(input);
          } else if (input.size() > seeds.back().size()) {
            seeds.back() = input;  // the largest one seen in the last place
          }
          inner(m);
        });
      }
    };
    bool there = false;
    for (int i = 0; i < 60 * 240 && !there; ++i) {
      w.client->frame(1.0 / 60);
      w.game.pollFor(std::chrono::milliseconds(2));
      wrap();
      there = wrapped && w.inTheCity();
    }
    if (!there) fuzz_support::fail("the demo road reaches the city");
    for (int i = 0; i < 600; ++i) w.frame();
  };
  tap("established", "");
  tap("new", GC_SOURCE_DIR "/demo/accounts/new.play.json");
  w.client.reset();
  fs::create_directories(out);
  std::size_t files = 0;
  for (const auto& [name, seeds] : kept) {
    std::set<std::string> distinct;
    for (const std::string& s : seeds) {
      if (!distinct.insert(s).second) continue;
      std::ofstream(out / ("seed-" + name + "-" + std::to_string(distinct.size())),
                    std::ios::binary)
          << s;
      ++files;
    }
  }
  std::printf("recorded %zu replies of %zu kinds: %zu seeds in %s\n", count, kept.size(), files,
              out.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* out = std::getenv("GC_RECORD_REPLIES")) {
    recordSeeds(out);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  World& w = world();
  std::uint32_t id = 0;
  std::memcpy(&id, data, 4);
  const trans::RecordInfo& kind = w.kindOf(id);
  const std::string_view body(reinterpret_cast<const char*>(data) + 4, size - 4);
  trans::DecodeResult decoded = trans::decode(kind, body, trans::Limits{});
  if (!decoded.ok()) return 0;  // the codec's refusal (fuzz_frame covers it)
  if (net::isConnectionNotice(decoded.message)) return 0;  // the connection drops these
  // Unnumbered, as the connection's unordered messages come: the order check is the
  // dispatch's own concern and would drop most inputs as duplicates or gaps.
  if (trans::SMsgHead* head = decoded.message.head()) head->order = 0;
  w.client->services().get<game::IncomingDispatch>().OnListenMsg(decoded.message);
  for (int i = 0; i < kFramesPerInput; ++i) w.frame();
  if (!w.inTheCity()) w.intoTheCity();
  return 0;
}
