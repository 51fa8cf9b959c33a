#pragma once
// PlayScript: the taps a headless run makes in place of a player (--play FILE). A script
// is a list of steps followed in order; each waits until something shows, then acts:
//
//   {"format": "play 1", "steps": [
//     {"wait": {"node": "noticeButton"}, "do": "tap"},   a node of that name, shown whole
//     {"wait": {"node": "Friend_senditem.list"}, "do": "drag", "by": [0, 120]},
//                                         a node named list under one named Friend_senditem,
//                                         dragged from its middle 120 points up
//     {"wait": {"tutorial": 2}, "do": "tap"},            the forced tutorial's target
//     {"wait": {"window": "GutUI"}, "do": "tap"},        a window shown, tapped in the middle
//     {"wait": {"scene": "copyUI"}, "do": "leave"},      the scene's back step
//     {"wait": {"window": "SoldierInfo"}, "hold": 2, "do": "back"},
//                                         looked at for 2 s, then the back button tapped
//     {"wait": {"scene": "main"}, "seconds": 30}         how long a wait may take (60)
//   ]}
//
// A step with "again": true acts again whenever its wait is met while a later step waits
// (at most once every half second): a hint that comes back during a fight. A step with
// "hold" acts once its wait has stayed met that many seconds.
//
// Taps and drags go through the engine's touch dispatch as a finger's would (a drag moves
// in steps of a few points, then lifts where it stopped); "leave" runs the back
// step ("scene leave") a back button or key would run; "back" taps the on-screen back
// button in force once it has slid in and is that of what the step waits for (a window's
// back arrow; over a scene, the scene's own, such as the campaign's button over the city). A wait
// that is not met in its time is an "error" line and the script stops there.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Services.h"

namespace app {

struct PlayStep {
  enum class Wait { Scene, Window, Tutorial, Node };
  enum class Act { None, Tap, Leave, Back, Drag };
  Wait wait = Wait::Scene;
  std::string name;           // scene, window or node
  std::uint32_t tutorial = 0;
  Act act = Act::None;
  double seconds = 60;
  double hold = 0;  // seconds the wait stays met before the act
  double byX = 0, byY = 0;  // a drag's way, in points
  bool again = false;
  std::string describe() const;
};

struct PlayScript {
  std::vector<PlayStep> steps;
};

// The script of the text; none, with the reason (step number and field), when it is not one.
std::optional<PlayScript> parsePlayScript(std::string_view text, std::string* error);

// Follows a script, one check a frame.
class PlayRunner {
 public:
  explicit PlayRunner(PlayScript script) : script_(std::move(script)) {}
  // Checks the current step on the root; acts and moves on when its wait is met.
  void frame(core::Services& root, double dt);
  bool done() const { return next_ >= script_.steps.size(); }
  bool stopped() const { return stopped_; }
  std::size_t next() const { return next_; }

 private:
  PlayScript script_;
  std::size_t next_ = 0;
  double waited_ = 0;
  double held_ = 0;
  double sinceAct_ = 0;
  bool stopped_ = false;
};

}  // namespace app
