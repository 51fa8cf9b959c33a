#pragma once
// CopyBossMet: the encounter overlay of a fight-meet chunk. The monster drops in between
// two bands, its name plate slides down, and a pulsing fight button (`btn_fight`, which
// the tutorial reaches by name) starts the fight through FightCopyMonster once it has
// faded in. The command "cmd copy fight" does what the button does while it stands.
#include <memory>

#include "display/ArmatureSprite.h"
#include "display/Node.h"
#include "server/tables/BattleTables.h"

namespace game {

class CopyBossName;

class CopyBossMet : public display::Node {
 public:
  static constexpr double kSlide = 0.3;
  static constexpr double kButtonDelay = 1.3;
  static constexpr double kButtonFade = 0.2;
  static constexpr double kShineRepeat = 1.5;
  static constexpr double kLightTurn = 2.0;

  static std::shared_ptr<CopyBossMet> create() { return display::createNode<CopyBossMet>(); }
  void ctor();

  void setBossName(const server::MonsterRecord& monster);
  void startShow();
  void showShineLight();
  void dispose();
  bool fightReady() const { return ready_; }

  std::shared_ptr<CopyBossName> bossName;
  engine::NodePtr upView, botView, midView;
  engine::Vec2 bossPos;
  engine::NodePtr boss;
  engine::NodePtr btn_fight;
  engine::NodePtr btn_light;
  display::ArmatureSpritePtr light;

 private:
  void playShine();
  bool ready_ = false;
  bool bound_ = false;
};

}  // namespace game
