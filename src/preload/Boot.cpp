/*
 * Takes the app from launch to the running game: it settles the device code, chooses the
 * configuration in force, brings the resources up to date packet by packet and then calls the
 * start function. start() does the local steps in order, because request addresses come out of the
 * configuration; the rest goes on in download callbacks. Two meeting points join them: tryUpdate()
 * waits for the version list and the preload screen, bootReady() for the update and the server
 * list. current_ and currentIndex_ move forward together as packets are unpacked. Failures that
 * end the boot go through bootFatal().
 */
#include "preload/Boot.h"

#include <charconv>
#include <cstdio>

#include "core/Clock.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "platform/device/Archive.h"
#include "platform/device/Crypto.h"
#include "platform/device/SystemServices.h"
#include "platform/net/Http.h"
#include "platform/net/URLLoader.h"
#include "platform/sdk/PlatformSdk.h"
#include "preload/PreLoadMgr.h"
#include "preload/PreLoadUI.h"
#include "preload/PreLoadUtils.h"
#include "utils/Json.h"

namespace preload {

namespace {

constexpr const char* kNoVersionInfo = "获取版本更新信息失败！";

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

// Accepts a whole decimal number with blanks around it: " 12\n" gives 12, while "12a", an empty
// text or a number beyond 64 bits gives nothing.
std::optional<std::int64_t> decimal(std::string_view text) {
  const std::string t = trimmed(text);
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

// A version may be written as a string or as a number, so 7 and "7" compare alike; a missing one
// or another type gives an empty string.
std::string versionOf(const core::Value& config) {
  const core::Value& v = config.get("version");
  if (v.isString()) return v.stringOr("");
  if (v.isNumber()) return std::to_string(v.intOr(0));
  return {};
}

// Joins the pairs as key=value with '&' between them. Only the values are encoded, so keys must be
// plain names.
std::string query(std::initializer_list<std::pair<const char*, std::string>> pairs) {
  std::string q;
  for (const auto& [key, value] : pairs) {
    if (!q.empty()) q += '&';
    q += key;
    q += '=';
    q += net::Http::encodeURI(value);
  }
  return q;
}

core::LogMgr& log() { return core::logMgr(); }

}  // namespace

Boot& boot() { return core::use<Boot>(); }

Boot::Boot(StartGame startGame) : startGame_(std::move(startGame)) {
  // The first ten error lines of a run go to the account server.
  log().setErrorReport([this](const std::string& line) { commit_error_log(line); });
}

Boot::~Boot() {
  core::Services* root = core::Services::currentOrNull();
  // The report handler holds this object's address, so it is taken out before the object goes. The
  // services may already be gone by then, hence the null checks.
  if (auto* l = root ? root->find<core::LogMgr>() : nullptr) l->setErrorReport({});
}

// Reverses the digits of the time and keeps the first six, so the fast-changing seconds become the
// leading digits: 1700000123 gives 321000. Leading zeros drop out: 1700000120 gives "021000", that
// is 21000.
std::uint64_t Boot::randomSeed(std::int64_t timeSec) {
  std::string digits = std::to_string(timeSec < 0 ? -timeSec : timeSec);
  std::string reversed(digits.rbegin(), digits.rend());
  reversed.resize(std::min<std::size_t>(6, reversed.size()));
  return std::stoull(reversed);
}

// Gives nothing for a file that is missing, unreadable, empty or not decodable; whether the value
// is an object is left to the caller.
std::optional<core::Value> Boot::readJsonFile(const std::string& name) {
  auto path = core::fileUtils().fullPathForFilename(name);
  if (!path) return std::nullopt;
  const std::string text = core::FileUtils::readFile(*path).value_or("");
  if (text.empty()) return std::nullopt;
  return core::safeDecodeJson(text);
}

// The server comes from current_, so requests made after a packet has replaced the configuration
// follow the new settings.
std::string Boot::address(const char* serverKey, const std::string& path) const {
  return "http://" + current_.get(serverKey).stringOr("") + "/" + path;
}

std::string Boot::platformName() const { return platform_.get("name").stringOr(""); }

void Boot::start() {
  // 1. The platform SDK, once per process.
  sdk::platformSdk().init([this](const std::string& result) {
    log().system("inf.init:", result);
    if (result != "succeed") bootFatal("初始化错误, 请与客服联系");
  });
  // 4. The device code and the stored step.
  readDevice();
  // 5, 6. The configurations.
  if (!readConfigurations()) return;
  // 7.
  appCore_ = packaged_.get("core").intOr(0);
  // The first report has to wait until here: its address needs current_, and readDevice() must
  // have set the device code and the stored step.
  commit_device_log(1);
  if (newDevice_) sendDeviceInfo();
  commit_device_log(2);
  log().system("version local:", versionOf(current_));
  // 8.
  requestNotice();
  requestCore();
  // 9.
  commit_device_log(3);
  commit_device_log(4);
  // The core request is already under way, so the version list may arrive before or after this
  // callback; tryUpdate() is called from both sides.
  preLoadMgr().start([this] {
    commit_device_log(5);
    screenReady_ = true;
    tryUpdate();
    commit_device_log(6);
  });
}

void Boot::readDevice() {
  auto& files = core::fileUtils();
  deviceCode_ = trimmed(files.readWritable("device_code").value_or(""));
  if (deviceCode_.empty()) {
    // Only a run that found no stored code counts as a new device, and start() then sends the
    // device details once.
    newDevice_ = true;
    deviceCode_ = device::systemServices().device_info().device_code;
    if (deviceCode_.empty()) {
      const auto& clock = core::use<core::DeviceClock>();
      // The last resort is the time in milliseconds: 1700000000 s with 2.5 s of process time gives
      // 1700000002500.
      const double code = static_cast<double>(clock.timeSec()) * 1000 + clock.processSeconds() * 1000;
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.14g", code);
      deviceCode_ = buf;
      // "%.14g" changes to exponent form for numbers too long for it; the code is then written as
      // a whole number instead.
      if (deviceCode_.find_first_of("e+") != std::string::npos) deviceCode_ = std::to_string(static_cast<long long>(code));
    }
    if (!files.writeWritable("device_code", deviceCode_)) log().error("boot: cannot write device_code");
  }
  log().system("device_code:", deviceCode_);
  // A missing or unreadable step counts as 0, so reporting starts from the beginning.
  step_ = static_cast<int>(decimal(files.readWritable("commit_step").value_or("")).value_or(0));
}

bool Boot::readConfigurations() {
  // A packet brings its configuration under this name and unpackPacket() removes it after reading.
  // A copy left by an unpack that was cut short has to go before the name is looked up.
  device::writable::unlink("res/local_config.json");
  auto packaged = readJsonFile("local_config.json");
  if (!packaged || !packaged->isObject()) {
    log().error("boot: the packaged configuration local_config.json is missing or not a JSON object");
    bootFatal("配置文件错误, 请重新下载App");
    return false;
  }
  packaged_ = std::move(*packaged);
  auto platform = readJsonFile("platform_config.json");
  if (platform && platform->isObject()) {
    platform_ = std::move(*platform);
  } else {
    log().error("boot: platform_config.json is missing or not a JSON object");
    // Unlike the packaged configuration this one is not required: the boot goes on with an empty
    // object and an empty platform name.
    platform_ = core::Value::object();
  }
  auto updated = readJsonFile("update_config.json");
  if (updated && !updated->isObject()) updated.reset();
  // Updates count only while they are newer than the app itself. With an equal or older version,
  // or no usable update_config.json, the whole res tree is dropped and the packaged configuration
  // applies.
  if (!updated || compareVersions(versionOf(packaged_), versionOf(*updated)) >= 0) {
    device::writable::unlink("res");
    current_ = packaged_;
  } else {
    current_ = std::move(*updated);
  }
  return true;
}

void Boot::sendDeviceInfo() {
  const device::DeviceInfo info = device::systemServices().device_info();
  net::URLLoader::get(address("host", "device_info_log.php?" +
                                          query({{"device_name", info.device_name},
                                                 {"device_os_ver", info.device_os_ver},
                                                 {"device_net_info", info.device_net_info},
                                                 {"device_code", deviceCode_},
                                                 {"app_core", std::to_string(appCore_)}})));
}

void Boot::commit_device_log(int step) {
  // The stored step is a high-water mark kept across runs: with 7 stored, steps 1 to 7 are silent
  // and 8 is the next one reported.
  if (step <= step_) return;
  step_ = step;
  log().system("step", step);
  core::fileUtils().writeWritable("commit_step", std::to_string(step));
  net::URLLoader::get(
      address("host", "device_loading_log.php?" + query({{"device_code", deviceCode_}, {"step", std::to_string(step)}})));
}

void Boot::commit_error_log(const std::string& text) {
  net::URLLoader::get(
      address("host", "device_error_log.php?" + query({{"version", versionOf(current_)}, {"content", text}})));
}

// Shows the box and leaves the exit to a timer, so control returns to the caller. Steps that must
// not go on have to return right after calling this.
void Boot::bootFatal(const std::string& text, const std::string& title) {
  fatal_ = true;
  device::systemServices().msgbox(text, title);
  core::timerMgr().callLater([] { device::systemServices().exit(); }, kFatalExitSeconds);
}

// There is no error handler: the notice is optional and a failed download does not hold up the
// boot.
void Boot::requestNotice() {
  net::URLLoader::create({.url = address("resource", "platform/" + platformName() + "/notice.txt"),
                          .complete = [this](const std::string& text) { notice_ = text; }});
}

void Boot::requestCore() {
  net::URLLoader::create({.url = address("resource", "platform/" + platformName() + "/core"),
                          .complete = [this](const std::string& text) { onCore(text); },
                          .error = [this] { bootFatal(kNoVersionInfo); },
                          .retryTimes = 300,
                          .period = 5,
                          .url2 = address("resource2", "platform/" + platformName() + "/core")});
}

void Boot::onCore(const std::string& text) {
  auto core = decimal(text);
  if (!core) {
    log().error("boot: the core number is not a decimal number");
    bootFatal(kNoVersionInfo);
    return;
  }
  // With core 3 in the app, a published 3 or lower goes on, while 4 asks for a new download, as
  // packets bring only resources.
  if (*core > appCore_) {
    bootFatal("请从官网重新下载App");
    return;
  }
  // From here two downloads run side by side, the version list and the server list; either may
  // finish first.
  const std::string group = current_.get("group").stringOr("");
  net::URLLoader::create({.url = address("resource", group + "/version.idx"),
                          .complete = [this](const std::string& t) { onVersionList(t); },
                          .error = [this] { bootFatal(kNoVersionInfo); },
                          .retryTimes = 300,
                          .period = 5,
                          .url2 = address("resource2", group + "/version.idx"),
                          .acceptEmpty = true});
  net::URLLoader::create(
      {.url = address("host", "get_server_list.php?" +
                                  query({{"platform", platformName()}, {"version", versionOf(packaged_)}})),
       .complete =
           [this](const std::string& bytes) {
             if (core::fileUtils().writeWritable("res/server_list.json", bytes)) {
               log().system("server list saved");
             } else {
               log().error("boot: cannot write res/server_list.json");
             }
             // Called even when the file could not be written: that failure is only logged.
             bootReady(false);
           },
       .error = [this] { bootFatal("获取服务器列表失败！"); }});
}

void Boot::onVersionList(const std::string& text) {
  // Once set, even an empty text counts as arrived; tryUpdate() tells that apart from no answer
  // yet.
  versionText_ = text;
  tryUpdate();
}

// Positions count from 1, so the position of a version is also the 0-based index of the entry
// after it. With A, B, C listed, B gives 2 and walk() goes on with versions_[2], which is C. An
// unlisted version gives -1.
int Boot::indexOf(const std::string& version) const {
  for (std::size_t i = 0; i < versions_.size(); ++i) {
    if (versions_[i].version == version) return static_cast<int>(i) + 1;
  }
  return -1;
}

void Boot::tryUpdate() {
  // Whichever of list and screen comes last gets through, and updateBegun_ keeps the walk from
  // starting twice.
  if (!versionText_ || !screenReady_ || updateBegun_) return;
  updateBegun_ = true;
  if (versionText_->empty()) {
    log().system("no update: the version list is empty");
    return updateDone();
  }
  versions_ = parseVersionList(*versionText_);
  if (versions_.empty()) return updateDone();
  const int packagedIndex = indexOf(versionOf(packaged_));
  currentIndex_ = indexOf(versionOf(current_));
  if (currentIndex_ < 0) {
    // An unlisted version newer than the last entry is ahead of the list and needs nothing. Any
    // other unlisted version has no known place to continue from, so the boot ends.
    if (compareVersions(versions_.back().version, versionOf(current_)) < 0) return updateDone();
    bootFatal("加载更新失败，如果多次出现，请重新下载APP");
    return;
  }
  // An unlisted packaged version has position -1 and so never wins here.
  if (packagedIndex > currentIndex_) {
    // A newer app was installed over older updates.
    device::writable::unlink("res");
    current_ = packaged_;
    currentIndex_ = packagedIndex;
  }
  walk();
}

// Fetches one packet at a time: onPacket() calls back here after unpacking, until the position
// reaches the end of the list.
void Boot::walk() {
  if (currentIndex_ >= static_cast<int>(versions_.size())) {
    log().system("resources up to date:", versionOf(current_));
    return updateDone();
  }
  const std::size_t index = static_cast<std::size_t>(currentIndex_);  // the next entry, 0-based
  ++currentIndex_;
  const std::string name = versions_[index].version;
  // The name becomes part of an address here and of a file path in onPacket(), so it is checked
  // before either is built.
  if (!isSafePacketName(name)) {
    log().error("boot: a version list entry is no packet name:", name);
    bootFatal("版本更新错误: " + name);
    return;
  }
  const std::string group = current_.get("group").stringOr("");
  net::URLLoader::create({.url = address("resource", group + "/" + name),
                          .complete = [this, index](const std::string& bytes) { onPacket(index, bytes); },
                          .progress =
                              [](std::size_t received, std::size_t total) {
                                if (auto ui = PreLoadUI::getInstance(true)) {
                                  ui->setPercent(static_cast<double>(received), static_cast<double>(total));
                                }
                              },
                          .error = [this] { bootFatal("加载更新数据失败！"); },
                          .url2 = address("resource2", group + "/" + name)});
  commit_device_log(7);
}

void Boot::badPacket(const std::string& path, const std::string& name) {
  device::writable::unlink(path);
  log().system("version error:", name);
  bootFatal("版本更新错误: " + name);
}

void Boot::onPacket(std::size_t index, const std::string& bytes) {
  commit_device_log(8);
  const VersionEntry& entry = versions_[index];
  const std::string path = "packet/" + entry.version;
  if (!core::fileUtils().writeWritable(path, bytes)) {
    log().error("boot: cannot write", path);
    bootFatal("版本更新错误: " + entry.version);
    return;
  }
  // The digest is checked before anything is unpacked, and an entry without one is refused as
  // well.
  if (entry.digest.empty() || device::crypto::sha256Hex(bytes) != entry.digest) {
    log().error("boot: packet", entry.version, "does not have the digest its version list line names");
    badPacket(path, entry.version);
    return;
  }
  const std::string version = unpackPacket(path, entry.version, static_cast<int>(index) + 1);
  if (version.empty()) return;  // its box is up
  const int reached = indexOf(version);
  // The position follows the version inside the packet, not the packet's own place: if the third
  // entry carries the fifth version, the walk goes on with the sixth.
  currentIndex_ = reached;
  commit_device_log(9);
  walk();
}

// Unpacks a packet into res, makes its configuration the current one and returns its version, or
// an empty string once bootFatal() has been called. An ownIndex of 0 means the packet has no place
// in the version list, so any non-empty version will do.
std::string Boot::unpackPacket(const std::string& path, const std::string& name, int ownIndex) {
  auto& files = core::fileUtils();
  const std::string root = files.writablePath();
  std::string why;
  if (!device::zlib::uncompress_files(root + path, root + "res", &why)) {
    log().error("boot: packet", name, "does not unpack:", why);
    badPacket(path, name);
    return {};
  }
  log().system("version update:", name);
  device::writable::unlink(path);
  auto config = core::safeDecodeJson(files.readWritable("res/local_config.json").value_or(""));
  // Read and removed at once, so that it is not mistaken for the packaged file of the same name.
  device::writable::unlink("res/local_config.json");
  const std::string version = config && config->isObject() ? versionOf(*config) : std::string();
  // A listed version at or after the packet's own, or the walk could only stall or repeat.
  if (version.empty() || (ownIndex > 0 && indexOf(version) < ownIndex)) {
    log().error("boot: packet", name, "carries no configuration with a listed version after its own");
    // The tree now holds files of no known version: it goes, and the next boot starts over.
    device::writable::unlink("res");
    bootFatal("版本更新错误: " + name);
    return {};
  }
  // The next start reads this file in readConfigurations() and continues from the version it
  // names.
  if (!files.writeWritable("res/update_config.json", core::table2json(*config))) {
    log().error("boot: cannot write res/update_config.json");
  }
  current_ = std::move(*config);
  return version;
}

void Boot::bootReady(bool update) {
  commit_device_log(10);
  (update ? updateFlag_ : serverListFlag_) = true;
  // The first side to arrive stops here and the second goes on; joined_ keeps later calls from
  // setting the timer again.
  if (!updateFlag_ || !serverListFlag_ || joined_) return;
  updateFlag_ = serverListFlag_ = false;
  joined_ = true;
  core::timerMgr().callLater(
      [this] {
        // The local packet goes on last, over whatever the walk has unpacked.
        if (core::fileUtils().isWritableFileExist("packet/local.dat")) unpackPacket("packet/local.dat", "local", 0);
        startGame();
      },
      kJoinSeconds);
}

void Boot::startGame() {
  // Guards the handover, so the start function runs at most once.
  if (started_) return;
  started_ = true;
  commit_device_log(11);
  // The preload screen's armature data is released before the game begins.
  preLoadUtils().removeArmatureInfo("preload");
  if (startGame_) startGame_();
}

}  // namespace preload
