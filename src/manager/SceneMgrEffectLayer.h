#pragma once
// Serves the UI toolkit's EffectLayer with the root's SceneMgr: its LAYER_EFFECT root layer
// (install it as root.install<ui::EffectLayer>(std::make_unique<SceneMgrEffectLayer>())).
#include "ui/ports/EffectLayer.h"

namespace manager {

class SceneMgrEffectLayer final : public ui::EffectLayer {
 public:
  engine::NodePtr getLayer() override;
};

}  // namespace manager
