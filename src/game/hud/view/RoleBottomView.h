#pragma once
// RoleBottomView: the bottom bar with the totem, hero, bag and shop buttons, their red
// points, and the fold toggle that slides them out of view and back.
#include <array>
#include <memory>
#include <string_view>

#include "game/hud/view/BarPoll.h"
#include "game/hud/view/HudLayout.h"

namespace game::hud {

class RoleBottomView {
 public:
  static constexpr std::array<const char*, 4> kButtons{"btn_totem", "btn_hero", "btn_bag", "btn_shop"};
  static constexpr double kFoldSeconds = 0.3;

  static std::shared_ptr<RoleBottomView> create();

  engine::NodePtr getButtonByName(std::string_view name) const;
  void updateBottomData();
  void updateHeroData();
  void updateTotemData();
  void updateShopData();
  void updateBagData();

  void onTotem();
  void onHero();
  void onBag();
  void onShop();
  void onFold();

  const engine::NodePtr& node() const { return layout_.root(); }
  const engine::NodePtr& container() const { return con_bottom; }
  const engine::NodePtr& toggle() const { return btn_play; }
  int direction() const { return direction_; }
  bool busy() const { return busy_; }
  double restX() const { return restX_; }
  double barWidth() const;
  const BarPoll& poll() const { return poll_; }
  const std::vector<std::string>& missedControls() const { return layout_.missed(); }

 private:
  RoleBottomView() : layout_("RoleBottomView") {}
  void build();
  void completeFold();

  HudLayout layout_;
  engine::NodePtr con_bottom, btn_play;
  std::array<engine::NodePtr, 4> buttonList;
  int direction_ = -1;
  bool busy_ = true;
  double restX_ = 0;
  BarPoll poll_;
};

}  // namespace game::hud
