// Fuzz target: the servers' answers to the boot, cut from one input by lines "--8<--":
// the core number, the account server's server list, "version.idx" and up to three
// update packets (tar, gzip-compressed or not). In the version list "@1".."@3" stand for
// the SHA-256 of packets 1..3, which the fuzzer cannot forge. Requests beyond the answers
// fail. The boot never both starts the game and shows a fatal box; nothing is written
// outside the writable folder; a started game has the server list as it came and a
// current configuration that is an object.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Command.h"
#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "platform/device/Crypto.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/net/Http.h"
#include "platform/sdk/PlatformSdk.h"
#include "preload/Boot.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPackaged =
    R"({"version": "1.0.0", "core": 3, "group": "g", "host": "acct", "resource": "r1", "resource2": "r2"})";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = fuzz_support::scratch("boot_answers");
  const fs::path packaged = dir / "packaged", w = dir / "w";
  std::error_code ec;
  fs::remove_all(w, ec);
  fs::create_directories(w, ec);
  if (!fs::exists(packaged / "local_config.json")) {
    core::FileUtils::writeFile(packaged / "local_config.json", kPackaged);
    core::FileUtils::writeFile(packaged / "platform_config.json", R"({"name": "desktop"})");
  }

  const auto parts = fuzz_support::split(
      std::string_view(reinterpret_cast<const char*>(data), size), "\n--8<--\n", 6);
  const std::string core(parts[0]), serverList(parts[1]);
  std::string versionList(parts[2]);
  for (int i = 1; i <= 3; ++i)
    replaceAll(versionList, "@" + std::to_string(i), device::crypto::sha256Hex(std::string(parts[2 + i])));

  int started = 0;
  {
    fuzz_support::QuietRoot q;
    core::Services& root = q.root;
    root.emplace<core::Command>();
    auto& director = root.emplace<engine::Director>();
    root.emplace<core::TimerMgr>(director.getScheduler());
    root.emplace<engine::armature::ArmatureDataManager>();
    root.emplace<core::FileUtils>(std::vector<fs::path>{w / "res", packaged, GC_SOURCE_DIR "/res"}, w);
    root.install<device::SystemServices>(std::make_unique<device::RecordingSystemServices>());
    auto& sdk = root.install<sdk::PlatformSdk>(std::make_unique<sdk::RecordingPlatformSdk>());
    auto& wire = root.install<net::HttpPrimitive>(std::make_unique<net::RecordingHttpPrimitive>());
    root.emplace<net::Http>(wire);
    root.emplace<preload::PreLoadUtils>();
    root.emplace<preload::PreLoadMgr>();
    auto& boot = root.emplace<preload::Boot>([&started] { ++started; });
    auto& clock = static_cast<core::ManualClock&>(root.get<core::DeviceClock>());

    boot.start();
    if (!sdk.inits.empty()) sdk.inits[0]("succeed");
    std::size_t answered = 0, packets = 0;
    // Each round answers what is asked, then lets the timers run; a failed request is
    // asked again at once, so the rounds and answers are bounded.
    int idle = 0, afterFatal = 0;
    for (int round = 0; round < 40 && answered < 2000 && idle < 3; ++round) {
      idle = answered == wire.requests.size() ? idle + 1 : 0;
      while (answered < wire.requests.size() && answered < 2000) {
        const std::string url = wire.requests[answered].url;
        const std::size_t i = answered++;
        if (url.find("/platform/desktop/core") != std::string::npos) {
          wire.answer(i, core);
        } else if (url.find("get_server_list.php") != std::string::npos) {
          wire.answer(i, serverList);
        } else if (url.find("/g/version.idx") != std::string::npos) {
          wire.answer(i, versionList);
        } else if (url.find("/g/") != std::string::npos && packets < 3) {
          wire.answer(i, std::string(parts[3 + packets++]));
        } else {
          wire.fail(i);
        }
      }
      // Up to six frames, fewer when a request comes sooner: it is answered at once.
      for (int f = 0; f < 6 && answered == wire.requests.size(); ++f) {
        clock.advance(0.1);
        director.tick(0.1);
      }
      // One more round after a fatal box, in case the game would still start.
      if (started || (boot.fatalShown() && ++afterFatal > 1)) break;
    }
    if (started && boot.fatalShown()) fuzz_support::fail("the game starts or a box says why, never both");
    if (started) {
      if (core::fileUtils().readWritable("res/server_list.json") != serverList)
        fuzz_support::fail("the server list is kept as it came");
      if (!boot.currentConfig().isObject()) fuzz_support::fail("the current configuration is an object");
    }
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename() != "w" && e.path().filename() != "packaged")
      fuzz_support::fail("nothing is written outside the writable folder");
  }
  if (core::FileUtils::readFile(packaged / "local_config.json") != kPackaged)
    fuzz_support::fail("the packaged configuration is never written");
  return 0;
}
