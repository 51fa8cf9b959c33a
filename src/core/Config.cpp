#include "core/Config.h"

#include "core/Services.h"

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

bool Config::is_debug() const { return data.get("debug").truthy(); }

}  // namespace core
