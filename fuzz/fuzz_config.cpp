// Fuzz target: a configuration file (res/update_config.json, local_config.json) as the
// start-up reads it, and the settings the start-up and the session read from it. A
// record that reads is written back by table2json as valid JSON of the same nesting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "core/Config.h"
#include "utils/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::QuietRoot quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<core::Value> record = core::Config::readRecord(text, "fuzz_config.json");
  if (record && !record->isObject()) fuzz_support::fail("a configuration is an object");
  if (record) {
    const std::string json = core::table2json(*record);
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) fuzz_support::fail("table2json writes valid JSON");
    if (!core::valueFromJson(parsed)) fuzz_support::fail("written back, it nests as deep");
  }
  core::Config config;
  config.init(std::move(record));
  (void)config.is_debug();
  (void)config.data.get("delay").numberOr(0);
  (void)config.data.get("order_log_role").intOr(0);
  (void)config.data.get("host").stringOr("");
  (void)config.data.get("group").stringOr("");
  return 0;
}
