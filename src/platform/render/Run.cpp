/*
 * Drives a game from start to end of a run: opens a back end, ticks the given frame callback,
 * draws, optionally takes pictures, presents and paces. Names announced by events during the tick
 * join a waiting list, and after the draw each entry is checked against the pixels just drawn and
 * the caller's settled test. The run ends when the event pump returns false or the time limit is
 * reached, and names still waiting are then pictured if they are still showing.
 */
#include "platform/render/Run.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/render/Backend.h"

namespace render {

namespace {

// A file name of a scene or window name: letters, digits, '-' and '_' kept.
std::string fileNameOf(const std::string& name) {
  // Other bytes become '_', so "ui/bag 2" gives "ui_bag_2" and no path separator reaches the file
  // name.
  std::string out;
  for (char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_';
    out += keep ? c : '_';
  }
  return out.empty() ? "unnamed" : out;
}

}  // namespace

// Samples a quarter of the pixels. At 100 x 100 that is 2500 samples, so 250 must be lit and 30
// distinct colours found. Alpha is ignored.
bool litFrame(const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return false;
  // Every other pixel of every other row: enough to tell a cover from a screen.
  long lit = 0, seen = 0;
  std::unordered_set<std::uint32_t> colours;
  for (int y = 0; y < height; y += 2) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; x += 2) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      ++seen;
      lit += std::max({p[0], p[1], p[2]}) > 24 ? 1 : 0;
      // The set stops growing at the threshold, since only reaching it matters; this bounds the
      // work on a colourful frame.
      if (colours.size() < static_cast<std::size_t>(kLitColours))
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  return static_cast<double>(lit) >= kLitShare * static_cast<double>(seen) &&
         colours.size() >= static_cast<std::size_t>(kLitColours);
}

int runShown(engine::Director& director, const std::function<void(double dt)>& frame,
             const RunOptions& options, std::string& error) {
  BackendOptions bo;
  bo.display.offscreen = !options.window;
  bo.display.api = options.api;
  bo.sound = options.window;
  auto backend = Backend::open(director, bo, error);
  if (!backend) return 1;
  core::Services* root = core::Services::currentOrNull();
  core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr;
  if (log) log->system("drawing with", backend->display().description());

  const bool shots = !options.screenshots.empty();
  if (shots) {
    std::error_code ec;
    std::filesystem::create_directories(options.screenshots, ec);
  }
  // Names waiting for their picture: when they showed and the node they stand for.
  struct Due {
    std::string name;
    SettleWait wait;
    std::weak_ptr<engine::Node> node;
    // Tells a name that never had a node from one whose node is gone, as the weak pointer locks to
    // null in both cases.
    bool hadNode;
    long since;  // the frame it showed on
  };
  std::vector<Due> due;
  std::map<std::string, int> taken;
  long frameNo = 0;
  auto expect = [&](const std::string& name) {
    engine::NodePtr node = options.shownNode ? options.shownNode(name) : nullptr;
    due.push_back({name, {}, node, node != nullptr, frameNo});
  };
  core::EventMgr* events = root ? root->find<core::EventMgr>() : nullptr;
  core::EventMgr::Handler onShow;
  // Without an event manager only the starting name and the timed pictures remain.
  if (shots && events) {
    onShow = core::EventMgr::handler([&](const core::Value& data, const core::EventName&) {
      if (data.isString()) expect(data.asString());
    });
    events->addListener(core::EventType::SceneShow, onShow);
    events->addListener(core::EventType::ShowWinName, onShow);
  }
  if (shots && !options.shownAtStart.empty()) expect(options.shownAtStart);
  // The frame before this one and the last lit one (with its number), kept while
  // something waits for its picture.
  std::vector<std::uint8_t> lastFrame, lastLit;
  long lastLitNo = -1;
  // Writes the given pixels, or the back end's current frame when there are none. The count per
  // stem gives "Bag.png", then "Bag-2.png"; a negative `after` leaves the time out of the log
  // line.
  auto shoot = [&](const std::string& stem, const std::vector<std::uint8_t>* pixels = nullptr, double after = -1) {
    int n = ++taken[stem];
    std::string file = fileNameOf(stem) + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    const std::string path = (options.screenshots / file).string();
    std::string why;
    const bool written = pixels ? writePng(path, *pixels, backend->display().width(), backend->display().height(), why)
                                : backend->writePng(path);
    if (!written || !log) return;
    if (after < 0) log->system("screenshot", path);
    else log->system("screenshot", path, fmt::format("{:.2f} s after it showed", after));
  };

  // Zero means no limit, which only a window run without `seconds` gets.
  const double limit = options.seconds > 0 ? options.seconds : options.window ? 0 : 3;
  double nextPlayShot = options.shotEvery > 0 ? options.shotEvery : -1;
  const double start = director.getTotalTime();
  Uint64 last = SDL_GetPerformanceCounter();
  const double tickHz = static_cast<double>(SDL_GetPerformanceFrequency());
  while (backend->pumpEvents()) {
    const double dt = director.getAnimationInterval();
    frame(dt);
    backend->drawFrame();
    const double played = director.getTotalTime() - start;
    if (shots) {
      std::vector<std::uint8_t> current;
      bool lit = false;
      // The frame is read back only while a name waits, so other frames skip that cost.
      if (!due.empty()) {
        current = backend->readFrame();
        lit = litFrame(current, backend->display().width(), backend->display().height());
      }
      for (std::size_t i = 0; i < due.size();) {
        Due& d = due[i];
        engine::NodePtr node = d.node.lock();
        bool drop = false, take = false;
        if (d.hadNode && (!node || !node->isRunning())) {
          // Closed before it settled: a picture now would show what is under it, so the
          // last lit frame that showed it stands in, or else the last frame.
          drop = true;
          // A lit frame older than the showing does not count: for a name shown on frame 40 with
          // the last lit frame 37, lastFrame is used. With neither kept, no picture is written.
          const auto& stand = lastLitNo >= d.since ? lastLit : lastFrame;
          if (!stand.empty()) shoot(d.name, &stand, d.wait.waited());
        } else {
          // A dark or unsettled frame restarts the quiet time, so at 30 frames a second 15 good
          // frames in a row are needed, unless the maximum wait runs out first.
          take = d.wait.frame(dt, lit && (!options.settled || options.settled(d.name)));
        }
        if (take) shoot(d.name, nullptr, d.wait.waited());
        if (take || drop) {
          // The index stays put here, because the next entry moves into this slot.
          due.erase(due.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          ++i;
        }
      }
      const bool waitingOnWindow =
          std::any_of(due.begin(), due.end(), [](const Due& d) { return d.hadNode; });
      if (waitingOnWindow) {
        if (lit) {
          // Copied before the move below empties `current`.
          lastLit = current;
          lastLitNo = frameNo;
        }
        lastFrame = std::move(current);
      } else {
        lastFrame.clear();
        lastLit.clear();
        lastLitNo = -1;
      }
      ++frameNo;
      if (nextPlayShot > 0 && played + 1e-9 >= nextPlayShot) {
        // The name is the rounded due time: an interval of 0.5 gives "play-1.png" at 0.5 s and
        // "play-1-2.png" at 1 s.
        shoot("play-" + std::to_string(static_cast<long>(std::lround(nextPlayShot))));
        nextPlayShot += options.shotEvery;
      }
    }
    if (options.window) backend->present();
    // Off screen without realTime there is no sleep, so game time may run faster than the clock.
    if (options.window || options.realTime) {
      // Pace at the frame rate: sleep what is left of this frame.
      Uint64 now = SDL_GetPerformanceCounter();
      double spent = static_cast<double>(now - last) / tickHz;
      // With dt at 16.7 ms and 6 ms spent, this sleeps 10 ms, as the fraction is cut off.
      if (spent < dt) SDL_Delay(static_cast<Uint32>((dt - spent) * 1000));
      last = SDL_GetPerformanceCounter();
    }
    if (limit > 0 && played + 1e-9 >= limit) break;
  }
  // What is still settling when the run ends is taken as it stands.
  if (shots) {
    for (const Due& d : due) {
      engine::NodePtr node = d.node.lock();
      // A name whose node has closed is skipped, since the screen no longer shows it.
      if (!d.hadNode || (node && node->isRunning())) shoot(d.name);
    }
  }
  // The handler refers to locals of this function, so it must be removed before they go out of
  // scope.
  if (events && onShow) {
    events->removeListener(core::EventType::SceneShow, onShow);
    events->removeListener(core::EventType::ShowWinName, onShow);
  }
  return 0;
}

}  // namespace render
