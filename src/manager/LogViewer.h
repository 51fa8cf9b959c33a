#pragma once
// LogViewer: the on-screen log overlay. One label on the scene manager's debug layer
// shows the newest lines handed to the command "logviewer"; LogMgr feeds it the error
// lines of a debug configuration. "logviewer_clear" empties it and "logviewer_switch"
// shows or hides it (the player panel's level badge runs that one in every build).
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Label.h"

namespace manager {

class LogViewer {
 public:
  static constexpr std::size_t kMaxLines = 20;
  static constexpr int kZOrder = 1000000;
  static constexpr double kFontSize = 20;
  static inline const engine::Vec2 kPosition{10, 110};

  // Makes the label (not yet attached) and binds the three commands.
  LogViewer();
  ~LogViewer();
  LogViewer(const LogViewer&) = delete;
  LogViewer& operator=(const LogViewer&) = delete;

  // Appends one line made of every value as text followed by a blank.
  void log(const std::vector<core::Value>& values);
  void clear();
  // Flips the visible flag; the label shows or hides with it.
  void switchVisible();

  const std::deque<std::string>& lines() const { return lines_; }
  bool isVisible() const { return visible_; }
  bool isAttached() const;
  const std::shared_ptr<engine::Label>& label() const { return label_; }

 private:
  void attach();

  std::shared_ptr<engine::Label> label_;
  std::deque<std::string> lines_;
  bool visible_ = true;
};

LogViewer& logViewer();

}  // namespace manager
