/*
 * Finds the current root's effect layer port, or installs a default whose null layer means there
 * is no parent to attach to.
 */
#include "ui/ports/EffectLayer.h"

#include <memory>

#include "core/DefaultUse.h"
#include "core/Services.h"

namespace ui {

EffectLayer& effectLayer() {
  core::Services& root = core::Services::current();
  if (EffectLayer* layer = root.find<EffectLayer>()) return *layer;
  return root.install<EffectLayer>(std::make_unique<NoEffectLayer>());
}

engine::NodePtr NoEffectLayer::getLayer() {
  GC_DEFAULT();
  return nullptr;
}

}  // namespace ui
