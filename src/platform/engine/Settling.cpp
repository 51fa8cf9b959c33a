/*
 * Searches a node tree depth first for anything that will finish by itself, stopping at the first
 * find.
 */
#include "platform/engine/Settling.h"

#include "platform/engine/ActionManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/Armature.h"
#include "platform/engine/ui/Widget.h"

namespace engine {

namespace {

bool playsItself(const Node& n, const ActionManager& actions) {
  if (actions.getNumberOfEndingActionsInTarget(n) > 0) return true;
  const auto* arm = dynamic_cast<const armature::Armature*>(&n);
  // Playing alone is not enough: a looping movement would keep the answer true for ever.
  return arm && arm->getPlayer().isPlaying() && !arm->getPlayer().isLooping();
}

bool plays(const Node& n, const ActionManager& actions) {
  if (playsItself(n, actions)) return true;
  if (const auto* w = dynamic_cast<const ui::Widget*>(&n)) {
    // Only the renderer itself is tested here, not its children.
    if (const Node* r = w->getVirtualRenderer(); r && playsItself(*r, actions)) return true;
  }
  for (const auto& c : n.getChildren()) {
    if (plays(*c, actions)) return true;
  }
  return false;
}

}  // namespace

bool playsToAnEnd(const Node& root) { return plays(root, actionManager()); }

}  // namespace engine
