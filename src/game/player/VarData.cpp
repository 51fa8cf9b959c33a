#include "game/player/VarData.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"

namespace game {

namespace {
constexpr const char* kVarSet = "var set";

// A number argument, 0 when it is none (a text number counts).
std::uint32_t wholeArg(const core::Value& v) {
  if (v.isNumber()) return static_cast<std::uint32_t>(std::clamp(v.asNumber(), 0.0, 4294967295.0));
  if (v.isString()) {
    try {
      long long n = std::stoll(v.asString());
      return static_cast<std::uint32_t>(std::clamp<long long>(n, 0, 4294967295LL));
    } catch (...) {
      return 0;
    }
  }
  return 0;
}
}  // namespace

VarData::VarData(ReplyTable& call) {
  core::command().bind(kVarSet, [](const core::Command::Args& args) {
    const std::string key = !args.empty() && args[0].isString() ? args[0].asString() : "";
    if (key.empty()) return core::Value();
    const core::Value value = args.size() > 1 ? args[1] : core::Value();
    const bool zero = (value.isNumber() && value.asNumber() == 0) ||
                      (value.isString() && value.asString() == "0") || value.isNil();
    trans::PQVarSet q;
    q.set_type = static_cast<std::uint8_t>(zero ? trans::consts::kObjectDel : trans::consts::kObjectUpdate);
    q.var_key = key;
    q.var_value = wholeArg(value);
    q.timelimit = args.size() > 2 && args[2].isNumber() ? wholeArg(args[2]) : 0;
    session().send_msg(q);
    return core::Value();
  });
  call.on<trans::PRVarMap>([](const trans::PRVarMap& r) {
    gameData().user.var_map = r.var_map;
    core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  });
  call.on<trans::PRVarSet>([](const trans::PRVarSet& r) {
    changeMapForVar(getVarData(), r.var_key, r.set_type, trans::SUserVar{r.var_value, r.timelimit});
    core::eventMgr().dispatch(core::EventType::UserVarUpdate, r.var_key);
  });
}

VarData::~VarData() {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* cmd = root->find<core::Command>()) cmd->unbind(kVarSet);
  }
}

std::map<std::string, trans::SUserVar>& VarData::getVarData() { return gameData().user.var_map; }

std::uint32_t VarData::getVar(std::string_view key) {
  const auto& map = getVarData();
  auto it = map.find(std::string(key));
  return it == map.end() ? 0 : it->second.value;
}

std::uint32_t VarData::getVarOrPut(std::string_view key) {
  auto& map = getVarData();
  return map.try_emplace(std::string(key)).first->second.value;
}

void VarData::setVar(std::string_view key, std::uint32_t value, std::uint32_t timelimit) {
  getVarData()[std::string(key)] = trans::SUserVar{value, timelimit};
  core::command().run(kVarSet, {std::string(key), static_cast<std::int64_t>(value),
                                static_cast<std::int64_t>(timelimit)});
}

void VarData::changeMapForVar(std::map<std::string, trans::SUserVar>& map, const std::string& key,
                              std::uint32_t setType, const trans::SUserVar& entry) {
  changeMap(map, key, setType, entry);
}

}  // namespace game
