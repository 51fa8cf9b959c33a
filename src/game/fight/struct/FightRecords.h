#pragma once
// The animation records of the battle view: small records that say what is shown from
// which moment to which (ms on the fight's run clock, or on the totem clock for a
// totem's own lists; fractions allowed). The factory (FightData) makes them, the roles'
// insertion rules (FightRole) place and re-time them, and the fight controller plays
// each list frame by frame and drops a record once its end has passed. An end of 0 on a
// record already in a list means open: a later record or rule sets it.
//
// Lists hold shared handles, so a producer may re-time a record after it went in, and
// keep insertion order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/fight/struct/FightFileMgr.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Records.h"

namespace game::fight {

class FightRole;

// The base record (`newAnimation`): every kind starts at 0 to 0.
struct Animation {
  double startTime = 0;
  double endTime = 0;
};

// A status effect as the body-effect rules read it: made from a design row, or a small
// record that names an effect (`onceeffect` or `buffeffect`) or neither (a clearing
// record). The id is a text because the small records of appear and revive effects use
// the effect's name as their id; a row's id is its number's digits.
struct BodyOdd {
  std::string id;
  std::uint32_t level = 0;
  std::optional<std::string> onceeffect;
  std::optional<std::string> buffeffect;
  double buff_only = 0;
  double buff_offset = 0;
  std::optional<server::Triple> status;
  server::OddPtr row;  // the design row, when made from one

  static std::shared_ptr<const BodyOdd> fromRow(const server::OddPtr& row);
  // A once effect named by an effect style (appear, revive, transformation).
  static std::shared_ptr<const BodyOdd> once(const std::string& style, std::uint32_t level = 0);
  bool hasOnce() const { return onceeffect && !onceeffect->empty(); }
  bool hasBuff() const { return buffeffect && !buffeffect->empty(); }
  bool sideWide() const { return buff_only != 0; }
  bool clearing() const { return !onceeffect && !buffeffect; }
};
using OddRow = std::shared_ptr<const BodyOdd>;

struct ActionAnimation : Animation {
  std::string type = "stand";     // the action's flag
  const Action* action = nullptr;  // the body's action entry
};

struct EffectAnimation : Animation {
  const ActionEffect* actionEffect = nullptr;
  std::string effectStyle;  // "style%flag"
  std::string effectType;   // the flag part
  const Effect* effect = nullptr;
  const EffectItem* effectItem = nullptr;
  bool mirror = false;
  bool targetEffect = false;  // the action's target effect: it plays on through a pause
  engine::NodePtr sprite;  // the node it is drawn on
  // Projectiles.
  bool projectile = false;
  int line = 0;  // 1: a curved flight
  double angle = 0;
  engine::Vec2 startPT;
  engine::Vec2 endPT;
  // Attached by the effect view while it plays.
  engine::NodePtr uiEffect;
  // The role whose body anchors it (a totem cast draws its hit effects over their
  // targets from the totem's own list); none: the list's owner.
  FightRole* role = nullptr;
};

struct BodyAnimation : EffectAnimation {
  trans::SFightOddSet oddSet;
  OddRow odd;
  FightRole* target = nullptr;  // a role on whose layers it is drawn instead
  // Side-wide decoration (`createColonyBuffAnimation`); `mirror` is then the side.
  bool decorated = false;
  const Body* proxyBody = nullptr;
  engine::Vec2 coord;
};

struct NumberAnimation : Animation {
  trans::SFightOrderTarget orderTarget;
  std::uint16_t fight_result = 0;
  std::uint16_t fight_type = 0;
  double fight_value = 0;  // signed change of hp
  double hp = 0;
  double rage = 0;
  engine::Vec2 startPT{0, 0};
  engine::Vec2 endPT{0, 150};
  std::uint32_t odd_id = 0;
  FightRole* role = nullptr;
  bool offset = false;     // drawn at the second position
  bool hpApplied = false;  // the bar took its change
  engine::NodePtr number;  // the floating number while it plays
  std::optional<engine::Vec2> placed;  // a totem cast's number stays where it first showed
};

// The change list: 1 a new form, 2 a summon, 3 another model.
struct ChangeAnimation : Animation {
  int attr = 0;
  std::optional<trans::SFightSoldier> soldier;
  engine::Vec2 pt;
  std::string style;
};

struct SoundAnimation : Animation {
  std::string sound;  // "sound/" + sound + ".mp3"
};

struct SceneSoundAnimation : Animation {
  std::string file = "talk";
  std::string sound;
  bool played = false;
  std::optional<std::int64_t> soundId;
};

struct TextAnimation : Animation {
  int attr = 0;  // 0 awakening, 1 skill name, 2 status name, 3 awakening failed, 4 bonus,
                 // 5 plain text, 6 counter-attack, 7 rebound
  FightRole* role = nullptr;
  server::SkillPtr skill;
  server::OddPtr odd;
  std::optional<trans::SFightOdd> fightOdd;
  std::optional<server::Pair> s2;
  std::string val;
  engine::NodePtr text;  // the floating text while it plays
  std::optional<engine::Vec2> placed;  // a totem cast's text stays where it first showed
};

// A status change a totem cast made, due on the role's unit copy at its start.
struct OddAnimation : Animation {
  trans::SFightOddSet oddSet;
  server::OddPtr odd;
  std::string state;
};

struct DropAnimation : Animation {
  int attr = 0;  // 1 drop, 2 bounce, 3 flight to the box
  double gravity = 0;
  double offset = 0;
  FightRole* role = nullptr;
  engine::Vec2 startPT;
  engine::Vec2 endPT;
  engine::NodePtr itemView;
};

struct PathAnimation : Animation {
  int pathLong = 40;  // the path's number of steps (`long`)
  bool hasPoints = false;  // without points the model snaps back to its station
  engine::Vec2 startPT, startPTto, endPTto, endPT;
  bool alpha = false;  // no fading
  std::optional<engine::Vec2> dodgeOffset;
  int attr = 0;  // dodges: 0 out, 1 back
};

struct MarkerAnimation : Animation {
  int type = 0;  // 1 taunt added, 2 taunt removed
};

struct FilterAnimation : Animation {
  std::string attr;  // the shader state's name
};

struct ScaleAnimation : Animation {
  double scale = 1;
};

struct OpacityAnimation : Animation {
  double opacity = 255;
  OddRow odd;  // a status hold
};

struct PauseAnimation : Animation {};

struct TotemValueAnimation : Animation {
  std::uint32_t value = 0;
};

template <class T>
using AnimList = std::vector<std::shared_ptr<T>>;

template <class T>
std::shared_ptr<T> newAnimation() {
  return std::make_shared<T>();
}

}  // namespace game::fight
