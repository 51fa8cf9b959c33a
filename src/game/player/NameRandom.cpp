/*
 * Builds a name by joining one random part from each list and lets the word filter judge it. The
 * first draw loads the lists; getRandomName then repeats doGetRandomName until a name passes or
 * the draws run out.
 */
#include "game/player/NameRandom.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/JsonLoad.h"
#include "utils/MathUtil.h"
#include "utils/WordFilter.h"

namespace game {

NameRandom& nameRandom() {
  return core::use<NameRandom>();
}

void NameRandom::init() {
  // Set before reading, so a failed load is not tried again on each draw; calling init directly is
  // the way to reload.
  hasInit = true;
  for (auto& list : json) list.clear();
  // A missing or empty file is logged by the reader itself.
  auto text = server::readJsonText(kFile);
  if (!text) return;
  auto doc = server::decodeJson(*text);
  if (!doc || !doc->isObject()) {
    core::logMgr().error("NameRandom:", kFile, "is not a JSON object; no random names");
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const std::string key = std::to_string(i + 1);
    const core::Value& list = doc->get(key);
    if (!list.isArray()) {
      core::logMgr().error("NameRandom:", kFile, "has no list", key, "; no random names");
      continue;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
      const core::Value& part = list.at(k);
      if (!part.isString()) {
        core::logMgr().error("NameRandom:", kFile, "list", key, "holds a part that is no text");
        // One bad part empties its whole list, and with it later draws.
        json[i].clear();
        break;
      }
      json[i].push_back(part.asString());
    }
  }
}

std::string NameRandom::doGetRandomName() {
  if (!hasInit) init();
  std::string name;
  for (const auto& list : json) {
    if (list.empty()) return {};
    // The upper bound is the last index, which the empty check above keeps from being -1.
    const auto at = core::MathUtil::random(0, static_cast<std::int64_t>(list.size()) - 1);
    name += list[static_cast<std::size_t>(at)];
  }
  return name;
}

std::string NameRandom::getRandomName() {
  for (int i = 0; i < kMaxDraws; ++i) {
    std::string name = doGetRandomName();
    // An empty draw means missing parts, which further draws cannot change.
    if (name.empty()) return name;
    // checkName answers true when the filter refuses the name.
    if (!core::wordFilter().checkName(name)) return name;
  }
  core::logMgr().info("NameRandom: no acceptable name in", kMaxDraws, "draws");
  return {};
}

}  // namespace game
