// Entry of the client. Headless by default: it runs the start-up and a few seconds of
// frames, printing the log. With --window it draws in a window until closed; with
// --screenshots it also (or, without a window, off screen) writes pictures.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/WindowShowStyles.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#ifdef GC_HAVE_RENDER
#include "platform/render/Run.h"
#endif

namespace {

// Whether the window's show action (its drop, slide or pop, and its renderers' fade) still
// plays.
bool showing(ui::UIWindow& window) {
  auto& actions = engine::actionManager();
  if (actions.getActionByTag(manager::styles::kStyleActionTag, window)) return true;
  bool playing = false;
  manager::styles::forEachRenderer(window, [&](engine::Node& r) {
    playing = playing || actions.getActionByTag(manager::styles::kStyleActionTag, r) != nullptr;
  });
  return playing;
}

}  // namespace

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
    // With the boot the scene manager comes only when the boot hands over: until then the
    // boot's own screen stands.
    const auto* scenes = game.services().find<manager::SceneMgr>();
    run.shownAtStart = scenes ? scenes->getSceneName().value_or("") : "preload";
    run.shownNode = [&game](const std::string& name) -> engine::NodePtr {
      if (auto* pop = game.services().find<manager::PopMgr>()) {
        if (ui::UIWindowPtr w = pop->getWindow(name)) return w;
      }
      auto* sceneMgr = game.services().find<manager::SceneMgr>();
      if (sceneMgr && sceneMgr->getSceneName().value_or("") == name) return sceneMgr->getCurrentScene();
      return nullptr;
    };
    run.settled = [&game](const std::string& name) {
      auto* pop = game.services().find<manager::PopMgr>();
      ui::UIWindowPtr w = pop ? pop->getWindow(name) : nullptr;
      return !w || !showing(*w);
    };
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
