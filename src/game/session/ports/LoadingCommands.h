#pragma once
// LoadingCommands: stand-in bindings of the pre-load screen's commands that the login
// session runs, until the pre-load screen and the reconnecting overlay exist:
//   "loading fake percent" (optional percent): the bar to that percent, or 9 further;
//   "loading disconnect show" / "loading disconnect hide": the reconnecting overlay.
// It keeps the bar and the overlay as plain state and records every run.
#include <string>
#include <vector>

namespace game {

class LoadingCommands {
 public:
  static constexpr double kFakeStep = 9;

  LoadingCommands();  // binds the three commands
  ~LoadingCommands();
  LoadingCommands(const LoadingCommands&) = delete;
  LoadingCommands& operator=(const LoadingCommands&) = delete;

  double percent = 0;
  bool disconnectShowing = false;
  std::vector<std::string> runs;  // command names, in order

 private:
  std::vector<const char*> bound_;
};

}  // namespace game
