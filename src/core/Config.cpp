/*
 * Turns configuration text into a record and holds the record the rest of the program reads.
 * readRecord reports bad text by returning nothing, which init accepts and answers with built-in
 * values, so the result of one can go straight into the other.
 */
#include "core/Config.h"

#include <nlohmann/json.hpp>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "utils/Json.h"

namespace core {

Config& config() { return use<Config>(); }

void Config::init(std::optional<Value> record) {
  if (record && record->isObject()) {
    data = std::move(*record);
    return;
  }
  // Fallback when the start-up found no configuration. Developer tools stay off in a
  // release build; the development host is a build setting.
#ifdef NDEBUG
  constexpr bool kFallbackDebug = false;
#else
  constexpr bool kFallbackDebug = true;
#endif
#ifndef GC_FALLBACK_HOST
#define GC_FALLBACK_HOST "127.0.0.1"
#endif
  data = Value::object({{"debug", kFallbackDebug},
                        {"group", "debug"},
                        {"guide", true},
                        {"host", GC_FALLBACK_HOST}});
}

std::optional<Value> Config::readRecord(std::string_view text, std::string_view source) {
  // With exceptions turned off, malformed text comes back as a discarded value, handled below like
  // a non-object.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    logMgr().error("configuration file is not a JSON object:", source);
    return std::nullopt;
  }
  // Empty when the nesting is too deep; the empty result is logged and then returned as it is.
  std::optional<Value> record = valueFromJson(parsed);
  if (!record) {
    logMgr().error("configuration file nests deeper than " + std::to_string(kMaxReadDepth) +
                       " levels:",
                   source);
  }
  return record;
}

bool Config::is_debug() const { return data.get("debug").truthy(); }

}  // namespace core
