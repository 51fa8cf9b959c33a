#pragma once
// EffectLayer (port): the layer the toolkit's flying effects go on when their caller
// names no parent, the scene manager's effect layer. The start-up installs the scene
// manager's; until one is installed NoEffectLayer has none, and such an effect is
// skipped.
#include "platform/engine/Node.h"

namespace ui {

class EffectLayer {
 public:
  virtual ~EffectLayer() = default;
  // The layer, or none.
  virtual engine::NodePtr getLayer() = 0;
};

// A do-nothing default.
class NoEffectLayer final : public EffectLayer {
 public:
  engine::NodePtr getLayer() override;
};

// The root's layer port; NoEffectLayer is installed on first use when none is.
EffectLayer& effectLayer();

}  // namespace ui
