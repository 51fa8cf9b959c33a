#pragma once
// A copy of the demo accounts in a test's scratch folder, for the test to edit before its
// world starts; the game stand-in reads the design tables two folders above its accounts.
#include <filesystem>

namespace testing_support {

inline std::filesystem::path copyDemoAccounts(const std::filesystem::path& dir) {
  const std::filesystem::path to = dir / "demo/accounts";
  std::filesystem::create_directories(to);
  std::filesystem::create_directory_symlink(GC_SOURCE_DIR "/res", dir / "res");
  std::filesystem::copy(GC_SOURCE_DIR "/demo/accounts", to, std::filesystem::copy_options::recursive);
  return to;
}

}  // namespace testing_support
