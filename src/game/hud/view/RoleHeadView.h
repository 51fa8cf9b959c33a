#pragma once
// RoleHeadView: the top-left head panel: avatar, name, team level, VIP level, the team-xp
// bar, the server clock; it also starts the middle-of-screen xp bar on every gain.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/EventMgr.h"
#include "game/hud/view/HudLayout.h"
#include "game/player/TeamMgr.h"

namespace game::hud {

class RoleHeadView {
 public:
  static std::shared_ptr<RoleHeadView> create();
  ~RoleHeadView();

  void configureEventList();
  void init();
  void updateName();
  void updateLevel();
  void updateVipLevel();
  void updateAvatar();
  void updateExp();
  // A walk step's team experience, not yet committed: the bar glides from the experience
  // before the amount to the projected one at the level (crossing levels as a gain would).
  void showPendingExp(std::uint32_t level, std::int64_t projected, std::int64_t amount);
  void playCenterExpBar();

  void onAvatarTap();
  void onVipTap();
  void onLevelTap();
  void tickClock();

  const engine::NodePtr& node() const { return layout_.root(); }
  const engine::NodePtr& fill() const { return fill_; }
  const engine::NodePtr& glint() const { return glint_; }
  const engine::NodePtr& clock() const { return clock_; }
  const engine::NodePtr& centerExpBar() const { return centerExpBar_; }
  std::optional<std::uint32_t> avatarId() const { return avatarId_; }
  engine::NodePtr control(std::string_view name) const;
  const std::vector<std::string>& missedControls() const { return layout_.missed(); }

 private:
  RoleHeadView();
  void build();
  void playSteps(LevelUpSteps steps, std::size_t index);

  HudLayout layout_;
  engine::NodePtr img_icon, txt_name, txt_level, atlas_vip, img_vip_bg, img_level_bg;
  engine::NodePtr clock_, fill_, glint_, clip_;
  engine::NodePtr centerExpBar_;
  std::optional<std::uint32_t> avatarId_;
  std::uint64_t clockTimer_ = 0;
  bool xpListening_ = false;
  core::EventMgr::Handler onXp_, onSimple_;
};

}  // namespace game::hud
