#pragma once
// FightRole: one station of the battle view for the whole run of the client. At a
// fight's entry it takes the unit standing there (a private copy of its simulation
// record and its design rows), its body and sound definitions, and later its model view
// and hp bar; during the fight the producers put animation records into its nineteen
// lists, mostly through the insertion rules below, which decide whether a record joins,
// how texts are spaced, how numbers alternate and how status effects open, repeat,
// close and show once for a whole side.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/Station.h"
#include "server/tables/BattleTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Records.h"

namespace game::fight {

// The death time of a living role.
inline constexpr double kAliveTime = 16777200;

class FightRole {
 public:
  explicit FightRole(const Station& place) : station(place) {}
  FightRole(const FightRole&) = delete;
  FightRole& operator=(const FightRole&) = delete;

  // Filling and emptying.
  void init(const trans::SFightPlayerInfo& playerInfo, const trans::SFightSoldier& unit);
  void initView();
  void releaseAll();
  void releaseLayer();
  void attrChange(const trans::SFightSoldier& unit, engine::Vec2 point);
  void attrCall(const engine::NodePtr& parent, double t, const trans::SFightPlayerInfo& playerInfo,
                const trans::SFightSoldier& unit);
  void attrModel(const engine::NodePtr& parent, const std::string& style);
  void recoverStyle(double t);

  // Questions.
  int index() const { return station.index; }
  bool isMirror() const { return station.isMirror; }
  bool getMirror(double /*t*/) const { return station.isMirror; }
  bool filled() const { return fightSoldier.has_value(); }
  bool checkAttr(std::uint32_t attr) const { return fightSoldier && fightSoldier->attr == attr; }
  bool dear() const { return dearTime != kAliveTime; }
  server::SkillPtr getNormalSkill(std::size_t n) const;
  int getSkillIndex(std::uint32_t skillId, std::uint32_t level) const;
  bool isStatus(std::uint32_t statusId) const;
  bool checkOdd(std::uint32_t /*kind*/) const { return false; }
  std::shared_ptr<ActionAnimation> getLastAction(std::string_view type) const;
  double getLastActionEndTime(double t) const;
  double getLastOddEndTime(double t) const { return t; }
  double updateHurtTime(double t) const;

  // Changes of the shown state.
  void setHp(double change);
  void setOdd(const trans::SFightOddSet& change);
  void delAction(std::string_view type, int n);

  // Insertion rules.
  bool filterAction(const std::shared_ptr<ActionAnimation>& record);
  static void deferAnimation(AnimList<TextAnimation>& list, const std::shared_ptr<TextAnimation>& record,
                             double gap = 0);
  void filterHp(const std::shared_ptr<NumberAnimation>& record);
  void filterEffect(const std::shared_ptr<EffectAnimation>& record);
  double filterBodyEffectAdd(const std::shared_ptr<BodyAnimation>& record);
  double filterBodyEffectOnce(const std::shared_ptr<BodyAnimation>& record);
  double filterBodyEffectBuff(const std::shared_ptr<BodyAnimation>& record);
  void filterPetrifaction(const trans::SFightOddSet& change, const std::string& shader, double start,
                          double end);
  void filterPause(const trans::SFightOddSet& change, double start);
  void filterTotemValue(const std::shared_ptr<TotemValueAnimation>& record);

  // The role's state.
  const Station& station;
  std::optional<trans::SFightPlayerInfo> playerInfo;  // the owner's entry, without its units
  std::optional<trans::SFightSoldier> fightSoldier;   // none: the station is empty
  std::uint32_t camp = 0;
  std::uint32_t guid = 0;
  double hp = 0;
  double maxHp = 0;
  server::TotemPtr totem;
  std::uint32_t totem_level = 0;
  server::SkillPtr skill;
  server::TotemAttrPtr totemAttr;
  server::OddPtr totemOdd;
  std::optional<trans::STotem> totem_glyph;
  std::vector<trans::STotemGlyph> totem_glyph_list;
  server::MonsterPtr monster;
  server::SoldierPtr soldier;
  std::string animation_name;
  const Body* body = nullptr;
  const BodySound* sound = nullptr;
  RoleViewPtr playerView;
  std::shared_ptr<HpBar> hpView;
  engine::NodePtr layer;
  double dearTime = kAliveTime;
  double dearActionStartTime = kAliveTime;
  double lastTime = 0;
  std::uint32_t lastSkillRound = 0;
  std::uint32_t canSkillRound = 0;
  std::uint32_t totemCool = 0;
  std::string state;
  bool pause = false;

  // The nineteen lists, in the order the controller plays them.
  AnimList<MarkerAnimation> othersAnimationList;
  AnimList<ActionAnimation> actionAnimationList;
  AnimList<EffectAnimation> effectAnimationList;
  AnimList<BodyAnimation> bodyEffectAnimationList;
  AnimList<PathAnimation> pathAnimationList;
  AnimList<NumberAnimation> hpAnimationList;
  AnimList<NumberAnimation> rageAnimationList;
  AnimList<SoundAnimation> soundAnimationList;
  AnimList<TextAnimation> skillAnimationList;
  AnimList<Animation> diskplayAnimationList;
  AnimList<Animation> powerRedAnimationList;
  AnimList<Animation> whiteAnimationList;
  AnimList<BodyAnimation> colonyAnimationList;  // side-wide hit effects, anchored at a centre
  AnimList<ChangeAnimation> callChangeAnimationList;
  AnimList<FilterAnimation> filtersAnimationList;
  AnimList<ScaleAnimation> scaleAnimationList;
  AnimList<TotemValueAnimation> totemValueAnimationList;
  AnimList<OpacityAnimation> opacityAnimationList;
  AnimList<PauseAnimation> pauseAnimationList;
  AnimList<Animation> sceneBlackAnimationList;  // the scene darkening sheet
  AnimList<OddAnimation> oddAnimationList;       // status changes of a totem cast

 private:
  // The body of the unit's design row (by kind); false when the row is missing.
  bool bodyFromRow(const trans::SFightSoldier& unit, bool keepTotemLevel);
  void hangHpBar();
};

// The fallback body styles: settings "fallbackBodyStyle" and "changeFallbackBodyStyle",
// which are to name models the body definitions hold.
std::string fallbackBodyStyle();
std::string changeFallbackBodyStyle();

}  // namespace game::fight
