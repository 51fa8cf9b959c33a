#pragma once
// The totem energy bar with one skill button per own totem, and the arena fights' small
// automatic marker. The bar shows the side's energy in tenths; a button shows its skill's
// cost and cooldown, lights up when the skill may fire and hands a tap to the controller.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/ArmatureSprite.h"
#include "game/fight/hud/FightLayout.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Sprite.h"

namespace game::fight {
class FightRole;
namespace view {
class FightNumberLabel;
}
}  // namespace game::fight

namespace game::fight::hud {

class FightTotemSkill : public std::enable_shared_from_this<FightTotemSkill> {
 public:
  static constexpr const char* kLayout = "FightTotem/totem_btn.json";
  static constexpr const char* kMask = "image/ui/FightUI/FightTotem/fight_totem_skill_mask.png";
  static constexpr const char* kMarker = "image/ui/FightUI/FightTotem/fight_totem_img1.png";
  static constexpr const char* kNoTarget = "没有目标";

  static std::shared_ptr<FightTotemSkill> create(FightRole& role);
  const engine::NodePtr& node() const { return layout_.root(); }
  // Energy 0 to 1000: which cost colour shows and whether it covers the cost.
  void setValue(double value);
  void setTextVisible(bool visible);
  void setAuto(bool on);
  // A tap as the player makes it; `barOrigin` is the bar's place on the screen.
  void tap();
  // The fly effect, the fire effect and the cast (steps shared with the tutorial).
  void fire();
  engine::NodePtr getText() const { return text; }
  std::shared_ptr<display::ArmatureSprite> getSkillFire() const { return skillFire; }
  void releaseAll();
  // The cost in energy of the totem's skill (0 without a skill row).
  double cost() const;
  bool touchOn() const;
  void setTouch(bool on);

  FightRole* role = nullptr;
  engine::Size size;
  bool flag = false;
  engine::SpritePtr image;
  std::shared_ptr<engine::ProgressTimer> ct;
  double val = 100;
  std::shared_ptr<view::FightNumberLabel> numberWhite, numberRed, numberBlue;
  double time = 0;
  bool active = false;
  std::shared_ptr<display::ArmatureSprite> effectPower, skillActive, skillFire;
  engine::NodePtr text, autoMarker;
  bool fight_induct = false;
  engine::Vec2 barOrigin;

 private:
  explicit FightTotemSkill(FightRole& r);
  void init();
  FightLayout layout_;
};

class FightTotemUI {
 public:
  static constexpr const char* kLayout = "FightTotem/totem_power.json";
  static constexpr const char* kStencil = "image/ui/FightUI/FightTotem/fight_totem_pro.png";
  static constexpr double kFullWidth = 386;

  FightTotemUI();
  const engine::NodePtr& node() const { return layout_.root(); }
  // Makes one button per totem of the player's side.
  void show();
  void setTotemValue(double value);
  void idle(double t);
  void setTotemTextVisible(std::uint32_t totemGuid, bool visible);
  void createEffectActive(FightTotemSkill& button);
  std::shared_ptr<display::ArmatureSprite> getPro() const { return effect4; }
  std::shared_ptr<FightTotemSkill> getCollBtn();
  void skillFire();
  void releaseAll();

  std::vector<std::shared_ptr<FightTotemSkill>> list;
  double value = 0;
  double last = 0;
  std::shared_ptr<engine::ClippingNode> pClip;
  engine::SpritePtr pStencil;
  std::shared_ptr<display::ArmatureSprite> effect1, effect2, effect3, effect4, effect5, effect6;
  std::shared_ptr<view::FightNumberLabel> number;
  std::shared_ptr<FightTotemSkill> fight_induct_btn;

 private:
  void idleButton(FightTotemSkill& b, std::size_t index, double t);
  FightLayout layout_;
};

// Three dots that appear in turn, one step each 800 ms of the totem clock.
class FightTotemAuto {
 public:
  static constexpr const char* kLayout = "FightTotem/totem_auto.json";
  FightTotemAuto();
  const engine::NodePtr& node() const { return layout_.root(); }
  void idle(double t);
  void releaseAll();

  std::optional<double> start;
  engine::NodePtr images[3];

 private:
  FightLayout layout_;
};

// A looping armature of the fight's effect folder, loaded through the fight's effect pool
// (none when its file cannot be made).
std::shared_ptr<display::ArmatureSprite> fightArmature(const std::string& name, const engine::NodePtr& parent,
                                                       double x, double y, int z = 0);
// An effect definition's first animation played once, hidden when it completes (none
// without the definition).
std::shared_ptr<display::ArmatureSprite> fightEffectOnce(std::string_view style, const engine::NodePtr& parent,
                                                         double x, double y, int z = 0);
void releaseArmature(std::shared_ptr<display::ArmatureSprite>& a);

}  // namespace game::fight::hud
