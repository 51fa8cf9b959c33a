#include "game/login/MorvaneMgr.h"

#include <algorithm>

#include "core/Clock.h"
#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "manager/LocalDataMgr.h"
#include "platform/device/Crypto.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/Director.h"
#include "platform/net/URLLoader.h"
#include "utils/Base64.h"
#include "utils/Helpers.h"
#include "utils/Json.h"

namespace game {

MorvaneMgr& morvaneMgr() { return core::use<MorvaneMgr>(); }

const std::map<std::string, int, std::less<>>& MorvaneMgr::GROUP_MAP() {
  static const std::map<std::string, int, std::less<>> map = {
      {"ashen-ios-apple", 1}, {"ashen-android", 2}, {"ashen-ios-crack", 4}};
  return map;
}

namespace {

const core::Config& config() { return core::config(); }

int groupId() {
  const std::string group = config().data.get("group").toText();
  auto it = MorvaneMgr::GROUP_MAP().find(group);
  return it == MorvaneMgr::GROUP_MAP().end() ? 0 : it->second;
}

std::string serverId() {
  const core::Value& id = config().server.get("id");
  return id.isNil() ? "0" : id.toText();
}

std::string platformName() {
  const core::Value& name = config().platform.get("name");
  return name.isString() && !name.asString().empty() ? name.asString() : "test";
}

std::string loginValue(const char* key) {
  const core::Value& v = config().login_data.get(key);
  return v.isNil() ? "0" : v.toText();
}

std::string accountText() { return platformName() + "_" + loginValue("aid"); }
std::string roleText() { return std::to_string(groupId()) + "_" + loginValue("rid"); }
std::string crackFlag() { return groupId() == 4 ? "1" : "0"; }
std::string osKind() {
  const int g = groupId();
  return g == 2 ? "android" : g == 0 ? "other" : "ios";
}
std::string now() { return std::to_string(core::use<core::DeviceClock>().timeSec()); }

std::string resolution() {
  auto* director = core::Services::current().find<engine::Director>();
  const engine::Size s = director ? director->getFrameSize() : engine::Size{};
  return std::to_string(static_cast<int>(s.width)) + "*" + std::to_string(static_cast<int>(s.height));
}

bool has(const MorvaneMgr::Fields& f, std::string_view key) {
  return std::any_of(f.begin(), f.end(), [key](const auto& p) { return p.first == key; });
}

}  // namespace

MorvaneMgr::MorvaneMgr() {
  if (auto text = manager::localDataMgr().load_string(0, kLocalKey); text && !text->empty()) {
    auto stored = core::safeDecodeJson(*text);
    if (stored && stored->isArray()) {
      for (std::size_t i = 0; i < stored->size() && DATA.size() < kMaxQueue; ++i) {
        const core::Value& e = stored->at(i);
        if (e.get("url").isString() && e.get("content").isString()) {
          DATA.push_back({e.get("url").asString(), e.get("content").asString()});
        }
      }
    } else if (!stored || !stored->isObject()) {
      core::logMgr().error("morvanemgr: the stored reports are not a list; dropped");
    }
    const auto pending = DATA;
    for (const auto& e : pending) doUrlRequest(0, e.url, e.content);
  }
  auto& c = core::config();
  if (c.new_device) {
    c.new_device = false;
    ad_active();
  }
}

void MorvaneMgr::save() const {
  core::Value list = core::Value::array();
  for (const auto& e : DATA) list.push(core::Value::object({{"url", e.url}, {"content", e.content}}));
  manager::localDataMgr().save_string(0, kLocalKey, core::table2json(list));
}

MorvaneMgr::Fields MorvaneMgr::deviceFields() const {
  const device::DeviceInfo info = device::systemServices().device_info();
  return {{"net_isp", info.device_operators}, {"os_ver", info.device_os_ver}, {"netconn_type", info.device_net_info},
          {"machine_version", info.device_name}, {"mac", info.device_mac},  {"idfa", info.device_idfa},
          {"idfv", info.device_idfv},          {"os", osKind()},            {"adid", "0"}};
}

// ---- reports -------------------------------------------------------------------------

void MorvaneMgr::user_register() {
  const device::DeviceInfo info = device::systemServices().device_info();
  sendData("user_register", {{"create_time", now()},
                             {"reg_ip", ""},
                             {"device_is_crack", crackFlag()},
                             {"device_operators", info.device_operators},
                             {"device_os_ver", info.device_os_ver},
                             {"device_name", info.device_name},
                             {"device_resolution", resolution()},
                             {"device_mac", info.device_mac},
                             {"device_idfa", info.device_idfa},
                             {"device_idfv", info.device_idfv}});
}

void MorvaneMgr::role_create(const std::string& name, int job, std::int64_t time) {
  sendData("role_create", {{"role_name", name}, {"role_job", std::to_string(job)}, {"create_time", std::to_string(time)}});
}

void MorvaneMgr::role_login(std::uint32_t level) {
  sendData("role_login", {{"role_level", std::to_string(level)}, {"login_time", now()}});
}

void MorvaneMgr::role_upgrade(std::uint32_t level) {
  sendData("role_upgrade", {{"role_level", std::to_string(level)}, {"upgrade_time", now()}});
}

void MorvaneMgr::user_login() { sendData("user_login", {{"login_time", now()}, {"login_ip", ""}}); }

void MorvaneMgr::ad_active() { sendADData("active", deviceFields()); }

void MorvaneMgr::ad_reg() {
  Fields f = {{"server_id", serverId()}, {"user_name", accountText()}, {"platform", platformName()}};
  for (auto& d : deviceFields()) f.push_back(d);
  sendADData("reg", std::move(f));
}

void MorvaneMgr::ad_login() {
  Fields f = {{"server_id", serverId()}, {"user_name", accountText()}, {"role_id", roleText()}, {"platform", platformName()}};
  for (auto& d : deviceFields()) f.push_back(d);
  sendADData("login", std::move(f));
}

void MorvaneMgr::ad_pay(const std::string& orderId, const std::string& amount, const std::string& payPlatform) {
  Fields f = {{"platform", platformName()}, {"server_id", serverId()}, {"user_name", accountText()},
              {"role_id", roleText()},      {"order_id", orderId},      {"amount", amount},
              {"pay_platform", payPlatform}};
  for (auto& d : deviceFields()) f.push_back(d);
  sendADData("pay", std::move(f));
}

void MorvaneMgr::ad_update_level(std::uint32_t level) {
  sendADData("update_level", {{"server_id", serverId()}, {"user_name", accountText()},
                              {"level", std::to_string(level)}, {"os", osKind()}});
}

void MorvaneMgr::sendData(const std::string& name, Fields fields) {
  Fields all = {{"game_id", GAME_ID},         {"group_id", std::to_string(groupId())}, {"server_id", serverId()},
                {"channel_id", platformName()}, {"user_id", accountText()},             {"role_id", roleText()}};
  for (auto& f : fields) all.push_back(std::move(f));
  doSendData("http://" + config().data.get("report_url").toText() + "/" + name + ".php", all);
}

void MorvaneMgr::sendADData(const std::string& action, Fields fields) {
  if (platformName() != "morvane") return;
  fields.emplace_back("do", action);
  fields.emplace_back("is_crack", crackFlag());
  fields.emplace_back("gid", GAME_ID);
  doSendData("https://" + config().data.get("ad_url").toText() + "/game/index/index/", fields);
}

// ---- signing and sending -------------------------------------------------------------

std::string MorvaneMgr::signedContent(const Fields& fields, const std::string& key) {
  std::string text;
  for (const auto& [k, v] : fields) {
    if (!text.empty()) text += '&';
    text += k + "=" + (k == "do" ? v : core::urlencode(v));
  }
  const std::string payload = core::base64Encode(text);
  return "data=" + payload + "&sign=" + device::crypto::sha256Hex(payload + key);
}

void MorvaneMgr::doSendData(const std::string& url, const Fields& fields) {
  if (!has(fields, "game_id") && !has(fields, "gid")) return;
  if (config().is_debug()) return;
  for (const auto& [k, v] : fields) {
    if (k == "server_id" && v == "0") return;
  }
  if (groupId() == 0) return;
  const std::string content = signedContent(fields, config().data.get("report_key").toText());
  if (DATA.size() >= kMaxQueue) {
    core::logMgr().error("morvanemgr: the report queue is full; the oldest report is dropped");
    DATA.erase(DATA.begin());
  }
  DATA.push_back({url, content});
  save();
  doUrlRequest(0, url, content);
}

void MorvaneMgr::doUrlRequest(int pass, const std::string& url, const std::string& content) {
  const int next = pass + 1;
  net::URLLoader::create({.url = url,
                          .complete = [this, next, url, content](const std::string& body) {
                            onAnswer(next, url, content, body);
                          },
                          .error =
                              [this, next, url, content] {
                                core::timerMgr().callLater([this, next, url, content] { doUrlRequest(next, url, content); },
                                                           std::min(10.0, 2.0 * next));
                              },
                          .retryTimes = RETRY_TIMES,
                          .postData = content});
}

std::optional<bool> MorvaneMgr::answerSuccess(const std::string& body) {
  std::string text = core::urldecode(body);
  std::string unescaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      unescaped += text[++i];
    } else {
      unescaped += text[i];
    }
  }
  auto decoded = core::safeDecodeJson(unescaped);
  if (!decoded || !decoded->isObject()) return std::nullopt;
  const core::Value& ok = decoded->get("success");
  return !(ok.isBool() && !ok.truthy());
}

void MorvaneMgr::onAnswer(int pass, const std::string& url, const std::string& content, const std::string& body) {
  const auto success = answerSuccess(body);
  if (!success) return;  // stays stored: the next start sends it again
  if (!*success && pass < 4) {
    core::timerMgr().callLater([this, pass, url, content] { doUrlRequest(pass, url, content); }, 2.0 * pass);
    return;
  }
  const Entry e{url, content};
  if (auto it = std::find(DATA.begin(), DATA.end(), e); it != DATA.end()) {
    DATA.erase(it);
    save();
  }
}

}  // namespace game
