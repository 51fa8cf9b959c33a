// The boot against a recording HTTP primitive: the test answers as the servers would.
#include "preload/Boot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/FileUtils.h"
#include "core/TimerMgr.h"
#include "platform/device/Crypto.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/net/Http.h"
#include "platform/sdk/PlatformSdk.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUtils.h"
#include "support/ScratchDir.h"
#include "support/TarGz.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TarEntry;

// The marker keeps a missing file apart from an empty one in a failed comparison.
std::string slurp(const fs::path& p) { return core::FileUtils::readFile(p).value_or("<absent>"); }

// Everything one boot needs, kept apart from the gtest fixture so that a table test can build a
// new world for each row. The member order matters: the paths derive from dir, and director is a
// reference into t, so t has to be declared before it.
struct BootWorld {
  fs::path dir = testing_support::scratchDir("boot");
  fs::path packaged = dir / "packaged";
  fs::path w = dir / "w";
  testing_support::TestRoot t;
  engine::Director& director = t.root.emplace<engine::Director>();
  device::RecordingSystemServices* device = nullptr;
  sdk::RecordingPlatformSdk* sdk = nullptr;
  net::RecordingHttpPrimitive* wire = nullptr;
  std::set<std::size_t> answered;
  int started = 0;

  BootWorld() {
    // The packaged configuration is the starting point of the tests: version 1.0.0, core 3, group
    // g, account host acct and the two resource hosts r1 and r2. The addresses and version lists
    // further down are built on these values.
    write(packaged / "local_config.json",
          R"({"version": "1.0.0", "core": 3, "group": "g", "host": "acct", "resource": "r1", "resource2": "r2"})");
    write(packaged / "platform_config.json", R"({"name": "desktop"})");
    t.root.emplace<core::TimerMgr>(director.getScheduler());
    t.root.emplace<engine::armature::ArmatureDataManager>();
    t.root.emplace<core::FileUtils>(std::vector<fs::path>{w / "res", packaged, GC_SOURCE_DIR "/res"}, w);
    device = &t.root.install<device::SystemServices>(std::make_unique<device::RecordingSystemServices>());
    sdk = &t.root.install<sdk::PlatformSdk>(std::make_unique<sdk::RecordingPlatformSdk>());
    wire = &t.root.install<net::HttpPrimitive>(std::make_unique<net::RecordingHttpPrimitive>());
    t.root.emplace<net::Http>(*wire);
    t.root.emplace<preload::PreLoadUtils>();
    t.root.emplace<preload::PreLoadMgr>();
  }
  ~BootWorld() { fs::remove_all(dir); }

  static void write(const fs::path& p, const std::string& text) { core::FileUtils::writeFile(p, text); }

  // Boot is created on first use, not in the constructor, so a test can first place files such as
  // device_code, commit_step or a packet and have the boot find them.
  preload::Boot& boot() {
    if (auto* b = t.root.find<preload::Boot>()) return *b;
    return t.root.emplace<preload::Boot>([this] { ++started; });
  }
  void frames(double seconds) {
    // Clock and director advance together by the same 0.1, so code that reads the time and code
    // run by the scheduler see the same moment. The time passed is rounded up to whole steps.
    for (double s = 0; s < seconds; s += 0.1) {
      t.clock->advance(0.1);
      director.tick(0.1);
    }
  }
  // Answers the oldest unanswered request whose address holds the text.
  bool answer(const std::string& part, const std::string& body, bool fail = false) {
    for (std::size_t i = 0; i < wire->requests.size(); ++i) {
      // Skipping answered positions lets a second call with the same text reach the next match,
      // for example a retry. A false result means that no such request is open, which tests use to
      // show that something was never asked for.
      if (answered.count(i) || wire->requests[i].url.find(part) == std::string::npos) continue;
      answered.insert(i);
      fail ? wire->fail(i) : wire->answer(i, body);
      return true;
    }
    return false;
  }
  // The paths asked of the resource servers, in order.
  std::vector<std::string> resourcePaths() const {
    std::vector<std::string> out;
    for (const auto& r : wire->requests) {
      // The prefix fits both resource hosts, r1 and r2, and leaves out the account host acct.
      if (r.url.rfind("http://r", 0) == 0) out.push_back(r.url);
    }
    return out;
  }
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const auto& r : wire->requests) {
      if (auto at = r.url.find("device_loading_log.php?"); at != std::string::npos) {
        // Takes everything after "step=", so it relies on the step being the last parameter of the
        // address.
        out.push_back(r.url.substr(r.url.find("step=") + 5));
      }
    }
    return out;
  }
  std::string packet(std::vector<TarEntry> entries) {
    // Each call overwrites the same file, so the returned bytes are what a test keeps, both to
    // answer with and to compute the digest from.
    const fs::path p = dir / "made.tgz";
    testing_support::writeTarGz(p, entries);
    return slurp(p);
  }
  static std::string config(const std::string& version) {
    return R"({"version": ")" + version + R"(", "core": 3, "group": "g", "host": "acct", "resource": "r1", "resource2": "r2"})";
  }
  // Start, SDK answer, core and server list answered.
  void bootTo(const std::string& versionList) {
    // The order follows the boot: the version list is requested only after the core number has
    // been accepted. An ASSERT in here leaves only this helper, so the calling test runs on after
    // a failure.
    boot().start();
    ASSERT_EQ(sdk->inits.size(), 1u);
    sdk->inits[0]("succeed");
    ASSERT_TRUE(answer("/platform/desktop/core", "3\n"));
    ASSERT_TRUE(answer("get_server_list.php", R"({"data": []})"));
    ASSERT_TRUE(answer("/g/version.idx", versionList));
  }
};

struct BootTest : ::testing::Test, BootWorld {};

TEST_F(BootTest, TheWalkSkipsWhatACumulativePacketCoversAndThenStartsTheGame) {
  // The packet listed as 1.0.1 carries a configuration that says 1.0.2. Once it is taken the
  // current version is 1.0.2, so the walk passes over that line and asks for 1.0.3 next.
  const std::string p1 = packet({{"local_config.json", config("1.0.2")}, {"a.txt", "from 1.0.1"}});
  const std::string p3 = packet({{"local_config.json", config("1.0.3")}, {"image/b.txt", "from 1.0.3"}});
  bootTo("1.0.0\n1.0.1 " + device::crypto::sha256Hex(p1) + "\n1.0.2 00\n1.0.3 " + device::crypto::sha256Hex(p3) + "\n");
  ASSERT_TRUE(answer("/g/1.0.1", p1));
  ASSERT_TRUE(answer("/g/1.0.3", p3));
  EXPECT_FALSE(answer("/g/1.0.2", ""));  // never asked for
  EXPECT_EQ(started, 0);
  // The game does not start inside the last answer; it takes some frames, which is why started is
  // still 0 just before.
  frames(0.6);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(boot().fatalShown());
  EXPECT_EQ(slurp(w / "res/a.txt"), "from 1.0.1");
  EXPECT_EQ(slurp(w / "res/image/b.txt"), "from 1.0.3");
  EXPECT_EQ(boot().currentConfig().get("version").stringOr(""), "1.0.3");
  // A packet's local_config.json does not stay in res under that name; the new version is found in
  // update_config.json instead.
  EXPECT_FALSE(fs::exists(w / "res/local_config.json"));
  EXPECT_TRUE(fs::is_empty(w / "packet"));
  EXPECT_EQ(slurp(w / "res/server_list.json"), R"({"data": []})");
  EXPECT_NE(slurp(w / "res/update_config.json").find("\"1.0.3\""), std::string::npos);
  // The mirror by the count left: 299 (odd) for core and list, 8 (even) for packets.
  EXPECT_EQ(resourcePaths(), (std::vector<std::string>{
                                 "http://r1/platform/desktop/notice.txt", "http://r2/platform/desktop/core",
                                 "http://r2/g/version.idx", "http://r1/g/1.0.1", "http://r1/g/1.0.3"}));
  // Steps in rising order, each once: the server list's join (10) came before the packets'
  // 7, 8 and 9, which are then not sent.
  EXPECT_EQ(steps(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "10", "11"}));
  EXPECT_EQ(slurp(w / "commit_step"), "11");
  EXPECT_TRUE(boot().newDevice());
  EXPECT_EQ(slurp(w / "device_code"), boot().deviceCode());
  EXPECT_TRUE(t.printedOn("error").empty());
}

TEST_F(BootTest, APacketIsTakenOnlyWhenItsBytesAndContentsCheckOut) {
  struct Case {
    const char* what;
    std::string list;  // the 1.0.1 line
    std::vector<TarEntry> entries;
    bool digestOk;
    std::string box;
  };
  const std::vector<TarEntry> good = {{"local_config.json", config("1.0.1")}, {"a.txt", "new"}};
  // The digest, the packet's name, the paths inside it and the version it declares are each broken
  // in turn. A line with no digest is refused like one with a wrong digest, and the declared
  // version must be both listed and newer than the running 1.0.0.
  const std::vector<Case> cases = {
      {"wrong digest", "1.0.1", good, false, "版本更新错误: 1.0.1"},
      {"no digest", "1.0.1", good, false, "版本更新错误: 1.0.1"},
      {"climbing entry", "1.0.1", {{"local_config.json", config("1.0.1")}, {"../../evil.txt", "x"}}, true,
       "版本更新错误: 1.0.1"},
      {"no configuration", "1.0.1", {{"a.txt", "new"}}, true, "版本更新错误: 1.0.1"},
      {"unlisted version", "1.0.1", {{"local_config.json", config("9.9.9")}, {"a.txt", "new"}}, true,
       "版本更新错误: 1.0.1"},
      {"older version", "1.0.1", {{"local_config.json", config("1.0.0")}, {"a.txt", "new"}}, true,
       "版本更新错误: 1.0.1"},
      {"climbing name", "../../x", good, true, "版本更新错误: ../../x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BootWorld fresh;  // a world of its own
    const std::string bytes = fresh.packet(c.entries);
    std::string line = c.list;
    // The row is picked by its text: renaming "wrong digest" in the table would quietly turn it
    // into a second "no digest" row.
    if (std::string(c.what) == "wrong digest") line += " " + device::crypto::sha256Hex("other bytes");
    if (c.digestOk) line += " " + device::crypto::sha256Hex(bytes);
    fresh.bootTo("1.0.0\n" + line + "\n");
    // The result is left unchecked because the row with the climbing name need not lead to a
    // request at all.
    fresh.answer("/g/" + c.list, bytes);
    // Long enough for the box to appear and for the exit 3 seconds after it.
    fresh.frames(3.5);
    ASSERT_FALSE(fresh.device->boxes.empty());
    EXPECT_EQ(fresh.device->boxes.back().text, c.box);
    EXPECT_EQ(fresh.device->boxes.back().title, "提示");
    EXPECT_EQ(fresh.device->exits, 1);  // 3 s after the box
    EXPECT_EQ(fresh.started, 0);
    // A refused packet must leave no trace. The climbing entry is looked for in two places: two
    // levels up from w/res is dir, and two levels up from a folder inside w/packet is w.
    EXPECT_FALSE(fs::exists(fresh.w / "res/a.txt"));
    EXPECT_FALSE(fs::exists(fresh.dir / "evil.txt"));
    EXPECT_FALSE(fs::exists(fresh.w / "evil.txt"));
    EXPECT_FALSE(fs::exists(fresh.w / "packet/1.0.1"));
    EXPECT_EQ(fresh.boot().currentConfig().get("version").stringOr(""), "1.0.0");
  }
}

TEST_F(BootTest, TheCoreNumberAndTheVersionListDecideWhetherToUpdate) {
  struct Case {
    const char* what;
    std::string core;
    std::optional<std::string> list;  // none: not asked for
    std::string box;                  // empty: the boot goes on
  };
  // The app's own core is 3 and its version 1.0.0. A higher core or an unreadable one ends the
  // boot before the list is requested. With an equal core, only a version that is older than the
  // list and missing from it is an error; an empty list or one that ends below 1.0.0 means there
  // is nothing to fetch.
  const std::vector<Case> cases = {
      {"core too new", "4", std::nullopt, "请从官网重新下载App"},
      {"core not a number", "three", std::nullopt, "获取版本更新信息失败！"},
      {"equal core, current is last", "3", "0.9\n1.0.0\n", ""},
      {"empty list", "3", "", ""},
      {"newer than the list", "3", "0.8\n0.9\n", ""},
      {"older and not listed", "3", "1.0.5\n1.1.0\n", "加载更新失败，如果多次出现，请重新下载APP"},
      {"numbers, not texts", "3", "1.0.0-rc\n1.0.0\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BootWorld fresh;
    fresh.boot().start();
    fresh.sdk->inits[0]("succeed");
    ASSERT_TRUE(fresh.answer("/core", c.core));
    // When no list is expected, answer must find no request and return false, so this one line
    // checks both kinds of row.
    EXPECT_EQ(fresh.answer("/g/version.idx", c.list.value_or("")), c.list.has_value());
    fresh.answer("get_server_list.php", "{}");
    fresh.frames(0.6);
    if (c.box.empty()) {
      EXPECT_TRUE(fresh.device->boxes.empty());
      EXPECT_EQ(fresh.started, 1);
      EXPECT_EQ(fresh.resourcePaths().size(), 3u);  // notice, core, list: no packet
    } else {
      ASSERT_EQ(fresh.device->boxes.size(), 1u);
      EXPECT_EQ(fresh.device->boxes[0].text, c.box);
      EXPECT_EQ(fresh.started, 0);
    }
  }
}

TEST_F(BootTest, TheUpdatedConfigurationCountsOnlyWhenNewerByNumber) {
  struct Case {
    std::string packagedVersion, updatedVersion, current;
    bool resKept;
  };
  // By number 1.10 is newer than 1.9, though as text it sorts first. The updated file has to be
  // strictly newer to be kept: with 1.0.0 on both sides it is deleted and the packaged one counts.
  const std::vector<Case> cases = {
      {"1.9", "1.10", "1.10", true},
      {"1.10", "1.9", "1.10", false},
      {"1.0.0", "1.0.0", "1.0.0", false},
  };
  for (const auto& c : cases) {
    BootWorld fresh;
    write(fresh.packaged / "local_config.json", config(c.packagedVersion));
    write(fresh.w / "res/update_config.json", config(c.updatedVersion));
    // A local_config.json left in res is removed in every row, and its version is never the
    // current one.
    write(fresh.w / "res/local_config.json", config("stale"));
    fresh.boot().start();
    EXPECT_EQ(fresh.boot().currentConfig().get("version").stringOr(""), c.current) << c.updatedVersion;
    EXPECT_EQ(fs::exists(fresh.w / "res/update_config.json"), c.resKept) << c.updatedVersion;
    EXPECT_FALSE(fs::exists(fresh.w / "res/local_config.json"));
  }
}

TEST_F(BootTest, StepsGoOutOncePerInstallationAndReportsEncodeTheirValues) {
  // An existing device_code marks the installation as known, and commit_step holds the highest
  // step already sent. Both have to be on disk before the boot is created.
  write(w / "device_code", "dev&ice=1");
  write(w / "commit_step", "12");
  boot().start();
  EXPECT_FALSE(boot().newDevice());
  EXPECT_TRUE(steps().empty());
  // Step 12 equals the stored one and is not sent; 13 goes out once, and the file then blocks the
  // repeat.
  boot().commit_device_log(12);
  boot().commit_device_log(13);
  boot().commit_device_log(13);
  EXPECT_EQ(steps(), std::vector<std::string>{"13"});
  EXPECT_EQ(slurp(w / "commit_step"), "13");
  boot().commit_error_log("bad reply & more");
  const std::string last = wire->requests.back().url;
  EXPECT_EQ(last, "http://acct/device_error_log.php?version=1.0.0&content=bad+reply+%26+more");
  bool deviceCodeEncoded = false;
  for (const auto& r : wire->requests) {
    if (r.url.find("device_code=dev%26ice%3D1") != std::string::npos) deviceCodeEncoded = true;
    EXPECT_EQ(r.url.find("device_info_log"), std::string::npos);  // not a new device
  }
  EXPECT_TRUE(deviceCodeEncoded);
  // 432100 is the last six digits of the time, 001234, read backwards.
  EXPECT_EQ(preload::Boot::randomSeed(1700001234), 432100u);
}

TEST_F(BootTest, AFailedSdkInitialisationEndsTheAppThreeSecondsLater) {
  boot().start();
  sdk->inits[0]("error_channel");
  ASSERT_EQ(device->boxes.size(), 1u);
  EXPECT_EQ(device->boxes[0].text, "初始化错误, 请与客服联系");
  EXPECT_EQ(device->boxes[0].title, "提示");
  // The two calls bracket the delay: nothing at about 2.9 seconds, the exit by about 3.2.
  frames(2.9);
  EXPECT_EQ(device->exits, 0);
  frames(0.3);
  EXPECT_EQ(device->exits, 1);
}

}  // namespace

namespace {

TEST_F(BootTest, APacketPlacedOnTheDeviceIsUnpackedAtTheJoinAndTheGameStartsEitherWay) {
  struct Case {
    const char* what;
    bool good;
  };
  for (const Case c : {Case{"good", true}, Case{"broken", false}}) {
    SCOPED_TRACE(c.what);
    BootWorld fresh;
    // The placed packet declares 1.0.0, the version already running, and comes with no digest. A
    // downloaded packet would be refused for either; this one is unpacked all the same.
    const std::string bytes =
        c.good ? fresh.packet({{"local_config.json", config("1.0.0")}, {"local.txt", "placed"}}) : "not an archive";
    write(fresh.w / "packet/local.dat", bytes);
    // The list ends at the current version, so nothing is downloaded and the boot goes straight on
    // to the join.
    fresh.bootTo("1.0.0\n");
    fresh.frames(0.6);
    EXPECT_EQ(fresh.started, 1);
    // The file is deleted whether or not it could be unpacked, so a broken one is not met again at
    // the next start. Unlike a bad download, it costs one box but neither ends the app nor holds
    // back the game.
    EXPECT_FALSE(fs::exists(fresh.w / "packet/local.dat"));
    EXPECT_EQ(fs::exists(fresh.w / "res/local.txt"), c.good);
    EXPECT_EQ(fresh.device->boxes.size(), c.good ? 0u : 1u);
    if (!c.good) {
      EXPECT_EQ(fresh.device->boxes[0].text, "版本更新错误: local");
    }
  }
}

}  // namespace
