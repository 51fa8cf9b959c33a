// Entry of the client. Headless by default: it runs the start-up and a few seconds of
// frames, printing the log. With --window it draws in a window until closed; with
// --screenshots it also (or, without a window, off screen) writes pictures.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Seen.h"
#include "platform/engine/Director.h"
#ifdef GC_HAVE_RENDER
#include "platform/render/Run.h"
#endif

int main(int argc, char** argv) {
  const app::CommandLineResult parsed = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.line) {
    std::fprintf(stderr, "client: %s\n%s", parsed.error.c_str(), app::kUsage);
    return 2;
  }
  const app::CommandLine& line = *parsed.line;
  if (line.help) {
    std::fputs(app::kUsage, stdout);
    return 0;
  }
  app::Game game(line.options);
  try {
    game.start();
  } catch (const std::exception& e) {
    // A programming error in the start-up (a name registered twice, a missing service).
    std::fprintf(stderr, "start-up failed: %s\n", e.what());
    return 1;
  }
  if (line.window || !line.screenshots.empty()) {
#ifdef GC_HAVE_RENDER
    render::RunOptions run;
    run.window = line.window;
    run.screenshots = line.screenshots;
    run.shotEvery = line.shotEvery;
    run.api = line.gl == "es2"    ? render::GlApi::kEs2
              : line.gl == "core" ? render::GlApi::kCore33
                                  : render::GlApi::kAuto;
    run.seconds = line.secondsGiven || !line.window ? line.seconds : 0;
    run.realTime = line.options.realTime;
    app::watchShown(game, run);
    std::string error;
    if (render::runShown(engine::director(), [&](double dt) { game.frame(dt); }, run, error) == 0) {
      return game.exitStatus();
    }
    std::fprintf(stderr, "client: cannot draw (%s); running headless\n", error.c_str());
#else
    std::fputs("client: built without the drawing back end; running headless\n", stderr);
#endif
  }
  game.runFor(line.seconds);
  return game.exitStatus();
}
