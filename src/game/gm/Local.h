#pragma once
// Local: the game masters' tools. For a player with the game-master right, and only with
// the debug setting on, it binds a set of commands that send game-master commands to the
// server as world-channel texts beginning with "$$ ", lets the chat console run them
// (allow-listed there, literal arguments only) and shows a small panel on the debug layer
// with a one-key raise and a main-task finisher. Everyone else gets none of it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Node.h"

namespace game {

class Local {
 public:
  static constexpr const char* kOpenGm = "open gm";
  static constexpr int kTopTeamLevel = 40;
  static constexpr int kTopVipLevel = 10;
  static constexpr double kTaskStep = 0.3;
  // The finisher gives up on a task the server keeps refusing, and after this many steps.
  static constexpr int kSameTaskSteps = 3;
  static constexpr int kMostTaskSteps = 100;
  static constexpr double kRowHeight = 55;
  static constexpr double kPanelWidth = 179;

  Local();
  ~Local();
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;

  void insertCommand(std::string name, core::Command::Handler handler);
  void openCommands();
  void closeCommands();
  void initGMButton(bool show);
  // The right: the game-master bit of the player record, and the debug setting.
  static bool getIsGM();
  // Binds or unbinds by the right; builds or removes the panel while isOpen.
  void check();

  // The panel's buttons.
  void oneKeyRaise();
  void finishTasks();

  // "$$ " and the text, on the world channel.
  static void send(const std::string& text);

  const std::vector<std::pair<std::string, core::Command::Handler>>& commands() const { return cmdMap_; }
  bool isOpen = true;
  engine::NodePtr gm_win;

 private:
  std::vector<std::pair<std::string, core::Command::Handler>> cmdMap_;
  bool bound_ = false;
  void finishStep();
  core::TimerId taskTimer_ = 0;
  double lastTask_ = 0;
  int sameSteps_ = 0, taskSteps_ = 0;
  engine::Vec2 dragFrom_, dragStart_;
  core::EventMgr::Handler onCheck_;
};

Local& gmLocal();

}  // namespace game
