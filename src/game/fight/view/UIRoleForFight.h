#pragma once
// UIRoleForFight: the animated view of one unit model (hero, monster, totem or
// transformation body) drawn from the body's armature, one frame at a time. In a fight
// the roles and the fight runner drive it from the battle clock (chnAction, stand,
// attack); on other screens it plays itself on its own timer (idle_PlayStand, playOne).
// Never both at once: a borrowed view comes with its own timer stopped.
//
// Children in drawing order: backgroundLayer (effects behind), viewLayer (the armature,
// mirrored by its x-scale), sprite (effects in front and the talk bubble), the name plate
// and text, and the hp bar once initHp hangs it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightFileMgr.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"

namespace game::fight {

struct Animation;
class FightRole;

namespace view {

class FightNormalHp;

class UIRoleForFight : public engine::Node, public RoleView {
 public:
  static constexpr std::uint32_t kAttrTotem = 3;
  static constexpr const char* kNamePlate = "role_name_bg.png";
  static constexpr const char* kTalkImage = "image/ui/FightUI/Fight_Talk.png";
  static constexpr const char* kMissingAction = "缺少动作，动作标签：";

  static std::shared_ptr<UIRoleForFight> create();
  const char* typeName() const override { return "UIRoleForFight"; }

  // RoleView.
  engine::NodePtr node() const override;
  engine::NodePtr sprite() const override { return sprite_; }
  engine::NodePtr backgroundLayer() const override { return backgroundLayer_; }
  std::string style() const override { return body ? body->style : std::string(); }
  void init(const Body* b, bool m) override { init(b, m, false, attr, {}, 0); }
  void change(const Body* b, bool m) override;
  void chnAction(std::string_view flag, bool m) override { chnAction(m, flag, nullptr, nullptr); }
  std::shared_ptr<HpBar> initHp(std::uint32_t quality) override;
  void releaseHp() override;
  void removeTouchHandler() override {}

  void init(const Body* b, bool mirror, bool load, std::uint32_t kind, std::string_view totemName,
            std::uint32_t totemLevel);
  void createNode(const Body* b, bool load, std::uint32_t kind, std::string_view totemName,
                  std::uint32_t totemLevel);
  // False without body or armature. With a record whose end is set, re-times its end to
  // the action's length (and a dying role's death time with it).
  bool chnAction(bool mirror, std::string_view flag, Animation* record, FightRole* role);
  void stand(double t);
  void attack(double frame, Animation* record = nullptr, FightRole* role = nullptr);
  void setGLProgramStateChildren(std::string_view name);

  void idle_PlayStand();
  void playStand(double dt);
  void playOne(bool mirror, const std::string& flag, bool keep = false);
  void playOnce(const std::string& flag, bool keep = false) { playOne(mirror, flag, keep); }
  void stopStand();

  void setRoleName(const std::optional<std::string>& name, engine::Color3B colour = engine::Color3B::white()) override;
  void nameSwap(bool visible);
  void setMirror(bool m);
  void setTalk(std::string_view text) override;
  void releaseAll();

  const std::shared_ptr<display::ArmatureSprite>& playerView() const { return playerView_; }
  const engine::NodePtr& viewLayer() const { return viewLayer_; }
  const engine::NodePtr& nameBg() const { return nameBg_; }
  const std::shared_ptr<engine::ui::Text>& txtName() const { return txtName_; }
  const std::shared_ptr<engine::Sprite>& talkBg() const { return talkBg_; }
  const std::shared_ptr<engine::ui::Text>& talkTxt() const { return talkTxt_; }
  bool timerRunning() const { return timer.id != 0; }

  const Body* body = nullptr;
  const Body* bodyData = nullptr;
  const Action* action = nullptr;
  std::string actionType;
  int frame = 0;
  double lastTime = 0;
  int totalFrames = 0;
  double frameRate = kStandFrameMs;
  bool along = true;
  int jump_frame = 1;
  struct {
    double time = 0;
    core::TimerId id = 0;
  } timer;
  bool mirror = false;
  std::uint32_t attr = 0;
  std::optional<std::string> playOneFlag;
  std::optional<std::string> lastPlayOneFlag;
  std::shared_ptr<FightNormalHp> hpView;
  std::uint32_t quality = 0;
  bool use = false;
  bool formationRecover = false;

 protected:
  UIRoleForFight();

 private:
  void build();
  void refreshFrames();
  void retime(Animation* record, FightRole* role) const;
  void stopTimer();

  engine::NodePtr backgroundLayer_;
  engine::NodePtr viewLayer_;
  engine::NodePtr sprite_;
  engine::NodePtr nameBg_;
  std::shared_ptr<engine::ui::Text> txtName_;
  std::shared_ptr<display::ArmatureSprite> playerView_;
  std::shared_ptr<engine::Sprite> talkBg_;
  std::shared_ptr<engine::ui::Text> talkTxt_;
};

using UIRoleForFightPtr = std::shared_ptr<UIRoleForFight>;

// A style read from data becomes part of a path: a plain name only (no folders, no "..").
bool isPlainStyle(std::string_view style);
// The armature files of a body style, by unit kind.
std::string modelFile(std::string_view style, std::uint32_t kind);

}  // namespace view
}  // namespace game::fight
