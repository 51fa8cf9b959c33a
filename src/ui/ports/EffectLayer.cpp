#include "ui/ports/EffectLayer.h"

#include <memory>

#include "core/Services.h"

namespace ui {

EffectLayer& effectLayer() {
  core::Services& root = core::Services::current();
  if (EffectLayer* layer = root.find<EffectLayer>()) return *layer;
  return root.install<EffectLayer>(std::make_unique<NoEffectLayer>());
}

}  // namespace ui
