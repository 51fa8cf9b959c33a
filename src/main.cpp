// Entry of the client. Headless until a drawing back end exists: it runs the start-up
// and a few seconds of frames, printing the log.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
  const app::CommandLineResult parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.line) {
    std::fprintf(stderr, "client: %s\n%s", parsed.error.c_str(), app::kUsage);
    return 2;
  }
  if (parsed.line->help) {
    std::fputs(app::kUsage, stdout);
    return 0;
  }
  app::Game game(parsed.line->options);
  try {
    game.start();
  } catch (const std::exception& e) {
    // A programming error in the start-up (a name registered twice, a missing service).
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
    return 1;
  }
  game.runFor(parsed.line->seconds);
  return game.exitStatus();
}
