/*
 * Queues image requests per node and works them off from a timer that runs only while something
 * waits. spriteList keeps the order and owns the nodes, while spriteMap holds the latest path for
 * each; both have one entry per waiting node. That ownership keeps the map's raw pointer keys
 * valid.
 */
#include "display/BitmapUtil.h"

#include "core/Services.h"
#include "display/WidgetSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"

namespace display {

BitmapUtil& bitmapUtil() {
  return core::use<BitmapUtil>();
}

BitmapUtil::~BitmapUtil() {
  if (timer_id == 0) return;
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* timers = root->find<core::TimerMgr>()) timer_id = timers->killTimer(timer_id);
  }
}

void BitmapUtil::setTexture(const engine::NodePtr& node, const std::string& path) {
  if (!node) return;
  auto [it, added] = spriteMap.try_emplace(node.get(), path);
  if (added) {
    spriteList.push_back(node);  // the extra reference while it waits
  } else {
    // The node keeps its place in the queue; an empty path stays queued and is dropped when its
    // turn comes.
    it->second = path;
  }
  if (timer_id == 0) {
    timer_id = core::timerMgr().startTimer([this](double) { step(); }, 0);
  }
}

void BitmapUtil::finish(const engine::NodePtr& node, const std::string& path) {
  if (path.empty()) return;
  if (auto* sprite = dynamic_cast<engine::Sprite*>(node.get())) {
    sprite->setTexture(path);
  } else {
    loadWidgetImage(node.get(), path);
  }
}

void BitmapUtil::step() {
  auto& textures = engine::director().getTextureCache();
  // Cached and cancelled requests cost nothing: go on to the next one in the same frame,
  // until one image had to come from file.
  while (!spriteList.empty()) {
    engine::NodePtr node = std::move(spriteList.front());
    spriteList.pop_front();
    auto it = spriteMap.find(node.get());
    std::string path = it == spriteMap.end() ? std::string() : std::move(it->second);
    if (it != spriteMap.end()) spriteMap.erase(it);
    // Has to be decided before finish, which may itself put the image into the cache.
    const bool cheap = path.empty() || textures.getTextureForKey(path) != nullptr;
    finish(node, path);
    if (!cheap) break;
  }
  // The next setTexture starts a new timer.
  if (spriteList.empty()) timer_id = core::timerMgr().killTimer(timer_id);
}

}  // namespace display
