// Entry of the client. Headless until a drawing back end exists: it runs the start-up
// and a few seconds of frames, printing the log.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "app/Game.h"

int main(int argc, char** argv) {
  app::GameOptions options;
  options.printSystemChannel = true;  // headless: the run reports the start-up's progress
  double seconds = 3.0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "missing value after %s\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--res") {
      options.resourceRoot = next();
    } else if (a == "--write") {
      options.writablePath = next();
    } else if (a == "--seconds") {
      seconds = std::atof(next().c_str());
    } else if (a == "--all-logs") {
      options.printAllChannels = true;
    } else if (a == "--headless") {
      // the only mode for now
    } else {
      std::fprintf(stderr, "usage: client [--headless] [--res DIR] [--write DIR] [--seconds N] [--all-logs]\n");
      return 2;
    }
  }
  app::Game game(options);
  try {
    game.start();
  } catch (const std::exception& e) {
    // A programming error in the start-up (a name registered twice, a missing service).
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
    return 1;
  }
  game.runFor(seconds);
  return 0;
}
