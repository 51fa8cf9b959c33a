#pragma once
// A copy of the demo accounts in a test's scratch folder, for the test to edit before its
// world starts; the game stand-in reads the design tables two folders above its accounts.
#include <cstdint>
#include <filesystem>

#include "core/FileUtils.h"
#include "utils/Json.h"

namespace testing_support {

inline std::filesystem::path copyDemoAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = dir / "demo/accounts";
  std::filesystem::create_directories(to);
  std::filesystem::create_directory_symlink(GC_SOURCE_DIR "/res", dir / "res");
  std::filesystem::copy(GC_SOURCE_DIR "/demo/accounts", to, std::filesystem::copy_options::recursive);
  return to;
}

// The demo accounts with the established player's first totem's skills all unlearnt, as the
// tutorial's guided bless finds a totem just woken: it can be blessed, and the guided
// prediction is then the server's record.
inline std::filesystem::path freshFirstTotemAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  for (auto& totem : account["totem_map"]["0"]["totem_list"].asArray()) {
    if (totem.get("guid").intOr(0) != 1) continue;
    for (const char* skill : {"wake_lv", "formation_add_lv", "speed_lv"}) totem[skill] = core::Value(std::int64_t{0});
  }
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

// The demo accounts with the established player's copy 1012 uncleared and open at its start
// (a story with a fight, a shop, a fight): the login ends on the campaign map.
inline std::filesystem::path openCopyAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = copyDemoAccounts(dir);
  const auto file = to / "established-account.json";
  core::Value account = core::safeDecodeJson(core::FileUtils::readFile(file).value_or("")).value();
  const core::Value walks = core::safeDecodeJson(core::FileUtils::readFile(to / "copies.json").value_or("")).value();
  account["copy"] = walks.get("1012");
  account["copy_log_map"].asObject().erase("1012");
  core::FileUtils::writeFile(file, core::table2json(account));
  return to;
}

}  // namespace testing_support
