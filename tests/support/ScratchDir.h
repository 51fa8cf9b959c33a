#pragma once
// A scratch folder of this test process: ctest runs the tests of one program as parallel
// processes, so files a test writes and removes must not share a path with another
// process (heap addresses repeat across processes, the process id does not).
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::filesystem::path scratchDir(std::string_view tag) {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         (std::string(tag) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
}

}  // namespace testing_support
