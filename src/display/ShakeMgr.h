#pragma once
// ShakeMgr: jitters nodes every frame (position, rotation or both) for the screen shakes
// of the story, the fight backdrop and timeline animations, and puts each node back at
// its rest position and rotation when its shake stops. While any node shakes one
// per-frame function runs (TimerMgr per-frame calls); it stops with the last shake.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace display {

class ShakeMgr {
 public:
  struct Record {
    std::weak_ptr<engine::Node> target;
    std::optional<double> strength;  // position jitter
    engine::Vec2 position;           // rest values when the shake started
    double rotation = 0;
    std::optional<double> rotationVar;  // rotation jitter
  };

  ShakeMgr() = default;
  ~ShakeMgr();
  ShakeMgr(const ShakeMgr&) = delete;
  ShakeMgr& operator=(const ShakeMgr&) = delete;

  void startShake(const engine::NodePtr& node, double strength, std::string_view group = {});
  void startRotation(const engine::NodePtr& node, double variance, std::string_view group = {});
  // Either jitter or both; a node that shakes already is put back first, so the recorded
  // rest position stays the true one.
  void shake(const engine::NodePtr& node, std::optional<double> strength,
             std::optional<double> variance, std::string_view group = {});
  void stopShake(const engine::NodePtr& node);
  // Stops every node started under the group (stopping one that no longer shakes does
  // nothing).
  void stopAllShake(std::string_view group);

  bool isShaking(const engine::Node& node) const;
  std::size_t count() const { return records_.size(); }
  bool isRunning() const { return running_; }
  // The nodes started under a group that are still alive.
  std::vector<engine::NodePtr> groupNodes(std::string_view group) const;

 private:
  void step();
  void restore(const Record& record);
  void dropRecord(std::map<const engine::Node*, Record>::iterator it);

  std::map<const engine::Node*, Record> records_;
  std::map<std::string, std::vector<std::weak_ptr<engine::Node>>, std::less<>> groups_;
  bool running_ = false;
};

ShakeMgr& shakeMgr();

}  // namespace display
