#pragma once
// FightUI: the HUD over every fight the player watches: the automatic-fight switch, the
// pause control and drop box, the trial round counter, the arena marker, the totem bar,
// the boss bar and the overlay views of skills. One per fight, made by the controller
// at set-up, ticked with the totem clock and freed at the release.
#include <memory>
#include <optional>

#include "game/fight/hud/FightLayout.h"
#include "game/fight/hud/FightPause.h"
#include "game/fight/hud/FightRound.h"
#include "game/fight/hud/FightTotemUI.h"
#include "game/fight/ports/FightHud.h"
#include "platform/engine/Sprite.h"

namespace core {
class Services;
}

namespace game::fight::hud {

// The boss bar's figures and nodes.
struct FightBossHp {
  static constexpr const char* kLayout = "FightNormal/BossBlood.ExportJson";
  FightRole* role = nullptr;
  FightLayout layout;
  engine::NodePtr face;
  std::shared_ptr<display::ArmatureSprite> light;
  engine::NodePtr front[4], second[4], layer, layerNumber;
  double maxHp = 0, hp = 0, lastHp = 0, hpSecond = 0, lastHpSecond = 0;
  double hp_layer = 0;  // hp per bar layer
  int layers = 1;
  engine::Size size;
};

class FightUI final : public FightHud {
 public:
  static constexpr const char* kAutoLayout = "FightNormal/AutoFight.ExportJson";
  static constexpr const char* kCancelLayout = "FightNormal/CancelAutoFight.ExportJson";
  static constexpr const char* kBlackView = "image/ui/FightUI/FightUI_blackView.jpg";
  static constexpr const char* kWhiteView = "image/ui/FightUI/FightUI_whiteView.jpg";

  // Builds the HUD for the fight being entered (type, flags and simulation set).
  static std::shared_ptr<FightUI> create();

  engine::NodePtr node() override { return node_; }
  void show() override;
  void idle(double totemMs) override;
  void update(double t);
  void boss_hp_update(double t);
  void releaseAll() override;

  engine::NodePtr redView() override { return getRedView(); }
  engine::NodePtr whiteView() override { return getSceneWhiteView(); }
  engine::NodePtr sceneBlackView() override { return getSceneBlackView(); }
  engine::NodePtr getTotemBlackView() override;
  engine::NodePtr getRedView();
  engine::NodePtr getSceneBlackView();
  engine::NodePtr getSceneWhiteView();

  void setTotemTextVisible(std::uint32_t totemGuid, bool visible) override;
  void setbossHp(double delta) override;
  void setSecondBossHp(double delta) override;
  void reset_boss_hp(double hp) override;
  void setBossHpFace(const std::string& face) override;
  void setTotemValue(std::uint32_t camp, std::uint32_t value) override;
  void setTrialValue(const std::map<std::uint32_t, trans::SFightEndInfo>&) override {}
  void addBoxCount() override { boxCountAdd(); }
  void boxCountAdd(std::optional<std::uint32_t> count = std::nullopt);
  engine::NodePtr totemPro() override;
  engine::NodePtr totemButton() override;
  void totemFire() override;

  // The boss bar for the translator's boss record (made by show when the fight has one).
  void showBossHp();
  // The automatic-fight switch's taps.
  void tapAuto();
  void tapCancel();

  std::shared_ptr<FightLayout> btnAuto, btnCancel;
  std::shared_ptr<FightPauseBox> box;
  std::shared_ptr<FightPauseUI> pauseUI;
  std::shared_ptr<FightRound> round;
  std::shared_ptr<FightTotemAuto> autoMarker;
  std::shared_ptr<FightTotemUI> totemUI;
  std::shared_ptr<FightBossHp> bossHp;
  engine::NodePtr redView_, totemBlackView_, sceneBlackView_, sceneWhiteView_;

 private:
  FightUI() = default;
  void makeAutoSwitch();
  void switchAuto(bool on);
  engine::NodePtr fullScreenImage(const char* file, std::uint8_t opacity);

  engine::NodePtr node_ = engine::Node::create();
  bool autoOffered_ = false;
};

// Installs the HUD maker: every fight from now on gets a FightUI.
void installFightHud(core::Services& root);

}  // namespace game::fight::hud
