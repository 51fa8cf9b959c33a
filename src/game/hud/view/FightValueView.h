#pragma once
// FightValueView: the fight-value badge beside the head panel; a tap opens the power
// rating while its holder leaves its touch flag on.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/EventMgr.h"
#include "platform/engine/Node.h"

namespace game::hud {

class FightValueView {
 public:
  static std::shared_ptr<FightValueView> create();
  ~FightValueView();

  void updateData();
  void updateFightValue(std::optional<std::uint32_t> value);
  // The badge's touch flag (the layer's own).
  void setTouchEnabled(bool on) { touch_ = on; }
  bool isTouchEnabled() const { return touch_; }
  void onTap();

  const engine::NodePtr& node() const { return node_; }
  const engine::NodePtr& digits() const { return digits_; }

 private:
  FightValueView() = default;
  void build();

  engine::NodePtr node_, badge_, digits_;
  bool touch_ = true;
  core::EventMgr::Handler onSimple_;
};

}  // namespace game::hud
