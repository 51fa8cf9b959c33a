#pragma once
// Run: the frame loop of a client that is seen. It opens the back end (a window, or off
// screen for screenshots only), then each frame pumps input, ticks the game, draws and
// shows the frame, paced at the director's animation interval (the scene's frame rate).
//
// Screenshots: with a folder, each scene and window that shows (the "SceneShow" and
// "ShowWinName" events) is written as "<folder>/<name>.png" once it has settled: the
// caller's `settled` held for kSettleQuiet (an entrance chained by timers pauses between
// its parts), at most kSettleMax after it showed (one that closes before: the last frame
// showing it). It waits, up to kSettleMax too, until the frame is lit (litFrame): a screen
// still under a dark cover (a fade, a notice) is not pictured, and one that closes first
// is pictured from the last lit frame that showed it. A name seen again is "<name>-2.png" and so on; with an interval,
// "<folder>/play-<seconds>.png" every that many seconds.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Display.h"

namespace engine {
class Director;
class Node;
}

namespace render {

struct RunOptions {
  bool window = false;                 // on screen (else off screen)
  std::filesystem::path screenshots;   // none: no pictures
  double shotEvery = 0;                // seconds of play between pictures; 0: none
  double seconds = 0;                  // 0: until the window is closed (off screen: 3 s)
  std::string shownAtStart;            // the scene already showing when the run starts
  GlApi api = GlApi::kAuto;
  // Off screen too, frames take their time in wall-clock time (the network needs it).
  bool realTime = false;
  // The node a shown name stands for (a window, the scene), to see it close; none: it
  // stays.
  std::function<std::shared_ptr<engine::Node>(const std::string& name)> shownNode;
  // Whether what the name stands for has settled; none: at once.
  std::function<bool(const std::string& name)> settled;
};

inline constexpr double kSettleQuiet = 0.5, kSettleMax = 8.0;

// A frame (RGBA rows) that shows something: at least 10% of its pixels lit above
// near-black (a channel over 24) and at least 30 colours.
inline constexpr double kLitShare = 0.10;
inline constexpr int kLitColours = 30;
bool litFrame(const std::vector<std::uint8_t>& rgba, int width, int height);

// The wait for one picture, frame by frame.
class SettleWait {
 public:
  // After a frame of dt at whose end it was settled or not: whether the picture is due.
  bool frame(double dt, bool settled) {
    waited_ += dt;
    quiet_ = settled ? quiet_ + dt : 0;
    return quiet_ + 1e-9 >= kSettleQuiet || waited_ + 1e-9 >= kSettleMax;
  }
  double waited() const { return waited_; }

 private:
  double waited_ = 0, quiet_ = 0;
};

// 0 when it ran; 1 (and the reason in error) when no back end could be opened.
int runShown(engine::Director& director, const std::function<void(double dt)>& frame,
             const RunOptions& options, std::string& error);

}  // namespace render
