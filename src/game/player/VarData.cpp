/*
 * Keeps the player's variable map in step with the server. A write through setVar lands in the
 * local map at once and then runs the bound command, which turns its arguments into a PQVarSet
 * request. The PRVarMap reply replaces the whole map and PRVarSet changes one key; both then
 * dispatch UserVarUpdate, the second with the key. Reads go straight to the map in gameData(), so
 * they see a local write before any reply.
 */
#include "game/player/VarData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/Patch.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "utils/Number.h"

namespace game {

namespace {
constexpr const char* kVarSet = "var set";

// The clamp comes before the cast because converting an out-of-range double to an unsigned integer
// is undefined: -5 gives 0 and 5e9 gives 4294967295.
std::uint32_t clampWhole(double n) { return static_cast<std::uint32_t>(std::clamp(n, 0.0, 4294967295.0)); }

// A number argument, 0 when it is none. A text counts by the table cells' number rule;
// one that is no whole number is absent.
std::optional<std::uint32_t> wholeArg(const core::Value& v) {
  // A number loses its fraction, 2.7 becoming 2, while the text "2.7" is refused below.
  if (v.isNumber()) return clampWhole(v.asNumber());
  if (v.isString()) {
    const auto n = core::toMyNumber(v.asString());
    if (!n || *n != std::floor(*n)) return std::nullopt;
    return clampWhole(*n);
  }
  return 0;
}
}  // namespace

VarData::VarData(ReplyTable& call) {
  core::command().bind(kVarSet, [](const core::Command::Args& args) {
    const std::string key = !args.empty() && args[0].isString() ? args[0].asString() : "";
    if (key.empty()) return core::Value();
    const core::Value value = args.size() > 1 ? args[1] : core::Value();
    // A value of 0, the text "0" or no value at all asks the server to delete the key instead of
    // updating it.
    const bool zero = (value.isNumber() && value.asNumber() == 0) ||
                      (value.isString() && value.asString() == "0") || value.isNil();
    const auto number = wholeArg(value);
    if (!number) {
      core::logMgr().error("var set " + key + ": the value is no whole number:", value.asString());
      return core::Value();
    }
    trans::PQVarSet q;
    q.set_type = static_cast<std::uint8_t>(zero ? trans::consts::kObjectDel : trans::consts::kObjectUpdate);
    q.var_key = key;
    q.var_value = *number;
    q.timelimit = args.size() > 2 && args[2].isNumber() ? clampWhole(args[2].asNumber()) : 0;
    session().send_msg(q);
    return core::Value();
  });
  call.on<trans::PRVarMap>([](const trans::PRVarMap& r) {
    // The map is replaced, not merged, so a local entry the server does not send is gone
    // afterwards.
    gameData().user.var_map = r.var_map;
    core::eventMgr().dispatch(core::EventType::UserVarUpdate);
  });
  call.on<trans::PRVarSet>([](const trans::PRVarSet& r) {
    changeMapForVar(getVarData(), r.var_key, r.set_type, trans::SUserVar{r.var_value, r.timelimit});
    core::eventMgr().dispatch(core::EventType::UserVarUpdate, r.var_key);
  });
}

VarData::~VarData() {
  // Teardown may come after the services root or the command service is gone, so both are looked
  // up without being required.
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
  // try_emplace leaves an existing entry untouched.
  return map.try_emplace(std::string(key)).first->second.value;
}

void VarData::setVar(std::string_view key, std::uint32_t value, std::uint32_t timelimit) {
  // A value of 0 stays here as an entry while the request asks for a delete; getVar gives 0 either
  // way.
  getVarData()[std::string(key)] = trans::SUserVar{value, timelimit};
  core::command().run(kVarSet, {std::string(key), static_cast<std::int64_t>(value),
                                static_cast<std::int64_t>(timelimit)});
}

void VarData::changeMapForVar(std::map<std::string, trans::SUserVar>& map, const std::string& key,
                              std::uint32_t setType, const trans::SUserVar& entry) {
  changeMap(map, key, setType, entry);
}

}  // namespace game
