#pragma once
// BitmapUtil: a deferred texture setter that spreads image loading over frames. Many list
// cells may ask for their pictures in one frame; each frame finishes every waiting node
// whose image is already cached (or whose request was cancelled) and at most one node whose
// image must be loaded from file. The latest request for a node wins.
#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "core/TimerMgr.h"
#include "platform/engine/Node.h"

namespace display {

class BitmapUtil {
 public:
  BitmapUtil() = default;
  ~BitmapUtil();
  BitmapUtil(const BitmapUtil&) = delete;
  BitmapUtil& operator=(const BitmapUtil&) = delete;

  // Asks for the image to be shown on the sprite or image widget soon; an empty path
  // cancels what was asked for the node. A null node is ignored.
  void setTexture(const engine::NodePtr& node, const std::string& path = {});

  std::size_t waiting() const { return spriteList.size(); }
  bool isRunning() const { return timer_id != 0; }
  // One frame's work (what the per-frame timer runs).
  void step();

 private:
  void finish(const engine::NodePtr& node, const std::string& path);

  std::map<engine::Node*, std::string> spriteMap;  // node -> the path it is to show
  std::deque<engine::NodePtr> spriteList;          // waiting, in order of first request
  core::TimerId timer_id = 0;
};

BitmapUtil& bitmapUtil();

}  // namespace display
