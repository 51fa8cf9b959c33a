#pragma once
// The stand-in programs' command lines: "--name value" pairs, and a wait for a stop signal.
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <chrono>
#include <thread>

namespace standin {

inline std::map<std::string, std::string> parseArgs(int argc, char** argv) {
  std::map<std::string, std::string> out;
  for (int i = 1; i + 1 < argc; i += 2) out[argv[i]] = argv[i + 1];
  return out;
}

inline volatile std::sig_atomic_t stopRequested = 0;

inline void waitForStop() {
  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

inline void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace standin
