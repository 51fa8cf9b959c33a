#include "game/login/LoadingData.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "utils/Json.h"

namespace game {

LoadingData& loadingData() { return core::use<LoadingData>(); }

namespace {

// Ids and port bases come as numbers or decimal texts.
std::optional<std::int64_t> wholeOf(const core::Value& v) {
  if (v.isNumber()) return v.intOr(0);
  if (v.isString()) {
    const std::string s = v.stringOr("");
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return std::nullopt;
}

}  // namespace

core::Value ServerEntry::toValue() const {
  core::Value v = core::Value::object();
  v["id"] = id;
  v["name"] = name;
  v["host"] = host;
  v["port"] = port;
  v["state"] = state;
  return v;
}

std::optional<std::vector<ServerEntry>> LoadingData::parseServerList(const std::string& text) {
  auto decoded = core::safeDecodeJson(text);
  if (!decoded || !decoded->isObject()) return std::nullopt;
  const core::Value& data = decoded->get("data");
  if (!data.isArray()) return std::nullopt;
  std::vector<ServerEntry> out;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const core::Value& row = data.at(i);
    const auto id = row.isArray() ? wholeOf(row.at(0)) : std::nullopt;
    if (!id || !row.at(1).isString() || !row.at(2).isString()) {
      core::logMgr().error("server list: row", i, "is not [id, name, host, port, state]; dropped");
      continue;
    }
    ServerEntry e;
    e.id = *id;
    e.name = row.at(1).stringOr("");
    e.host = row.at(2).stringOr("");
    const auto base = wholeOf(row.at(3));
    const std::int64_t from = base && *base != 0 ? *base : e.id;
    // Checked before the offset is added: a huge id or base must not wrap into a port.
    if (from < 1 - kPortOffset || from > 65535 - kPortOffset) {
      core::logMgr().error("server list: server", e.id, "has port", from, "+", kPortOffset,
                           "outside 1..65535; dropped");
      continue;
    }
    e.port = from + kPortOffset;
    const core::Value& state = row.at(4);
    e.state = state.isNumber() ? static_cast<int>(state.intOr(1)) : 1;
    out.push_back(std::move(e));
  }
  return out;
}

void LoadingData::chooseServer(const std::optional<std::string>& saved) {
  if (saved && !saved->empty()) {
    if (auto record = core::safeDecodeJson(*saved); record && record->isObject()) {
      const auto id = wholeOf(record->get("serverId"));
      lastServer.reset();
      for (const auto& e : serverList) {
        if (id && e.id == *id) {
          lastServer = e;
          break;
        }
      }
      const core::Value& name = record->get("account").get("name");
      if (name.isString()) account.name = name.stringOr("");
    } else {
      core::logMgr().error("the saved login choice is not JSON; ignored");
    }
  }
  if (!lastServer && !serverList.empty()) lastServer = serverList.back();
}

std::string LoadingData::savedChoice() const {
  core::Value v = core::Value::object();
  v["serverId"] = lastServer ? core::Value(lastServer->id) : core::Value();
  core::Value acc = core::Value::object();
  acc["name"] = account.name;
  v["account"] = acc;
  return core::table2json(v);
}

}  // namespace game
