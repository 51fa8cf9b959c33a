/*
 * Hands the platform SDK the role and server values of the current login, and turns SDK progress
 * codes into message boxes. The constructor registers four event listeners; when one fires, its
 * payload is built afresh from Config and GameData, encoded as JSON and passed to platformSdk().
 * No role data is cached here, so a report carries what the record holds at that moment. The way
 * back to the login window is a command, not a pointer.
 */
#include "game/login/Inf.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "manager/MessageBoxes.h"
#include "platform/device/SystemServices.h"
#include "ui/RichText.h"
#include "utils/Json.h"

namespace game {

namespace {

// A configuration value as text (ids come as numbers or texts).
std::string asText(const core::Value& v) {
  // A value that is neither text nor number, nil included, gives an empty text; the number 7 gives
  // "7".
  if (v.isString()) return v.stringOr("");
  if (v.isNumber()) return std::to_string(v.intOr(0));
  return {};
}

struct RoleFields {
  std::string name;
  std::int64_t level = 0;
  std::int64_t vip = 0;
  std::int64_t money = 0;
};

// Without a GameData service or a simple record the defaults stand, so a report still goes out,
// with an empty name and zeros. Money is read apart from the simple record and can be filled
// without it.
RoleFields roleFields() {
  RoleFields f;
  core::Services& root = core::Services::current();
  if (GameData* data = root.find<GameData>()) {
    if (const auto* simple = data->simple()) {
      f.name = simple->name;
      f.level = simple->team_level;
      f.vip = simple->vip_level;
    }
    f.money = data->user.coin.money;  // 0 while no record is loaded
  }
  return f;
}

std::int64_t roleId() {
  GameData* data = core::Services::current().find<GameData>();
  return data ? data->id : 0;
}

}  // namespace

Inf& inf() { return core::use<Inf>(); }

// The handlers are kept as members because the destructor must pass the same ones to
// removeListener. They drop the event's arguments: the payload comes from the current services.
Inf::Inf() {
  auto on = [](auto fn) { return core::EventMgr::handler([fn](const core::Value&, const core::EventName&) { fn(); }); };
  onLoaded_ = on([] { sdk::platformSdk().setup(core::table2json(setupData())); });
  onEnter_ = on([] { inf().setExtData("enterServer"); });
  onCreate_ = on([] { inf().setExtData("createRole"); });
  onLevel_ = on([] { inf().setExtData("levelUp"); });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::UserDataLoaded, onLoaded_);
  events.addListener(core::EventType::InfEnterServer, onEnter_);
  events.addListener(core::EventType::InfCreateRole, onCreate_);
  events.addListener(core::EventType::InfLevelUp, onLevel_);
}

// At shutdown the services or the event manager may be gone first; then there is nothing left to
// unregister from.
Inf::~Inf() {
  core::Services* root = core::Services::currentOrNull();
  core::EventMgr* events = root ? root->find<core::EventMgr>() : nullptr;
  if (!events) return;
  events->removeListener(core::EventType::UserDataLoaded, onLoaded_);
  events->removeListener(core::EventType::InfEnterServer, onEnter_);
  events->removeListener(core::EventType::InfCreateRole, onCreate_);
  events->removeListener(core::EventType::InfLevelUp, onLevel_);
}

std::string Inf::progressText(const std::string& code) {
  if (code == "error_init") return "初始化错误, 请与客服联系";
  if (code == "error_timeout") return "响应超时, 请稍后再试 ";
  // The code comes from the platform: shown as plain text.
  return "处理失败  - " + ui::RichTextUtil::escape(code);
}

bool Inf::msg_progress(const std::string& code) {
  // Stays empty for every code but "error_init", where confirming the box exits the application.
  manager::MessageBoxes::Fn confirm;
  if (code == "error_init") confirm = [] { device::systemServices().exit(); };
  manager::messageBoxes().showMsgBox("[image=alert.png][font=ZH_10]" + progressText(code) + "[btn=one]confirm.png",
                                     confirm);
  return false;
}

void Inf::onOpen(const std::string&) {}

void Inf::onClose(const std::string& view) {
  if (view != "login") return;
  // The login window binds this command only while it is shown.
  auto& commands = core::command();
  if (commands.isBound("loading login enable")) commands.run("loading login enable", {true});
}

void Inf::setExtData(const std::string& tag) {
  sdk::platformSdk().doSetExtData(core::table2json(extData(tag)));
}

// The two payloads name the same values differently: the server id is "sid" here and "zoneId" in
// extData. A renamed or added field has to be handled in each.
core::Value Inf::setupData() {
  const core::Config& config = core::config();
  const RoleFields f = roleFields();
  return core::Value::object({
      {"event_type", "UserDataLoaded"},
      {"sid", config.server.get("id")},
      {"sname", config.server.get("name")},
      {"aid", asText(config.login_data.get("aid"))},
      {"rid", roleId()},
      {"rname", f.name},
      {"level", f.level},
      {"vip_level", f.vip},
      {"host", config.data.get("host")},
      {"platform", config.platform.get("name")},
  });
}

// The tag travels as "_id" and tells the platform which role event this is; the other fields are
// built the same way for each tag.
core::Value Inf::extData(const std::string& tag) {
  const core::Config& config = core::config();
  const RoleFields f = roleFields();
  return core::Value::object({
      {"partyName", "无帮派"},
      {"_id", tag},
      {"zoneId", config.server.get("id")},
      {"zoneName", config.server.get("name")},
      {"roleId", roleId()},
      {"roleName", f.name},
      {"roleLevel", f.level},
      {"vip", f.vip},
      {"balance", f.money},
  });
}

}  // namespace game
