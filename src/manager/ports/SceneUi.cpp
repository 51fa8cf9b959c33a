/*
 * Keeps track of open windows by name and hands out the back button node. A window opened here is
 * owned by its layer, while the name map holds only a weak reference, so a node destroyed
 * elsewhere leaves an expired entry. The layers must be set before a window can open.
 */
#include "manager/ports/SceneUi.h"

#include <algorithm>

#include "core/DefaultUse.h"
#include "core/Services.h"
#include "manager/BackButton.h"

namespace manager::ports {

SceneWindows& sceneWindows() {
  return core::use<SceneWindows>();
}
TipsHider& tipsHider() {
  return core::use<TipsHider>();
}
BackButtonHost& backButtonHost() {
  return core::use<BackButtonHost>();
}

bool SceneWindows::isKeptWindow(std::string_view name) {
  return std::find(kKeptWindows.begin(), kKeptWindows.end(), name) != kKeptWindows.end();
}

std::string SceneWindows::winNameOf(engine::Node& node) const {
  if (auto* name = node.getExtra<std::string>("winName")) return *name;
  return node.getName();
}

// An expired entry does not block its name: the new node replaces it. The name is also stored on
// the node, where `winNameOf` reads it back.
bool LayerWindows::open(const std::string& name, const engine::NodePtr& node, bool upLayer) {
  const engine::NodePtr& layer = upLayer ? upLayer_ : winLayer_;
  if (!layer || !node) return false;
  auto it = open_.find(name);
  if (it != open_.end() && !it->second.expired()) return true;
  node->setExtra("winName", name);
  layer->addChild(node);
  open_[name] = node;
  return true;
}

void LayerWindows::removeAllWindow() {
  ++removeAllCalls;
  for (auto it = open_.begin(); it != open_.end();) {
    // A kept name survives only while its node is alive; a dead entry is erased like the others.
    if (isKeptWindow(it->first) && !it->second.expired()) {
      ++it;
      continue;
    }
    if (auto node = it->second.lock()) node->removeFromParent();
    it = open_.erase(it);
  }
}

engine::NodePtr PlainBackButton::init() {
  ++inits;
  if (!node_) {
    node_ = engine::Node::create();
    node_->setName("BackButton");
  }
  return node_;
}

engine::NodePtr BackButtonOfRoot::init() {
  return manager::backButton().node();
}

void CountingTipsHider::hideTips() {
  GC_DEFAULT();
  ++calls;
}

}  // namespace manager::ports
