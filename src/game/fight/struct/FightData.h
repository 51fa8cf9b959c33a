#pragma once
// FightData: the factory of the animation records (one function per kind, fixing its
// fields, its duration rule and its geometry), the station grid `stationList`, and the
// two small helpers getNowFrame and isIndex. The factory keeps no state of its own; it
// reads the definitions, the roles and the fight controller's layers and lists.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/Station.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Records.h"

namespace game::fight {

class FightRole;

class FightData {
 public:
  // Positions the grid once for the visible size.
  FightData(double visibleWidth, double visibleHeight) : stationList(visibleWidth, visibleHeight) {}
  FightData(const FightData&) = delete;
  FightData& operator=(const FightData&) = delete;

  StationList stationList;
  // Plays a summoner's "call1" action from a time (the log translator's attack player);
  // without it a summon keeps its short record and shows no appear effect's action.
  std::function<void(FightRole& summoner, const Action& action, double t)> playSummonAction;

  // The frame of a started record at time t out of `total`, rounded up; `total` once the
  // record has ended, and for a record whose end equals its start.
  static int getNowFrame(const Animation& record, int total, double t);
  static bool isIndex(const std::vector<double>& list, std::initializer_list<double> values);

  static std::shared_ptr<ActionAnimation> createActionAnimation(const Action* action, double t);
  // The effect record and, with the binding flag, the record of its bound effect.
  using EffectPair = std::pair<std::shared_ptr<EffectAnimation>, std::shared_ptr<EffectAnimation>>;
  static EffectPair createEffectAnimation(const ActionEffect* ae, double t, std::string_view style,
                                          FightRole* role, bool binding);
  static EffectPair createTargetEffectAnimation(const ActionEffect* ae, double t, std::string_view style,
                                                FightRole* role);
  static const std::shared_ptr<BodyAnimation>& createColonyBuffAnimation(const std::shared_ptr<BodyAnimation>& record,
                                                                         FightRole& role);
  static std::shared_ptr<BodyAnimation> createBodyAnimation(double t, const trans::SFightOddSet& oddSet,
                                                            OddRow odd, const Effect* effect, FightRole* role,
                                                            std::optional<std::string> flag);
  static std::shared_ptr<NumberAnimation> createSubValueAnimation(const trans::SFightOrderTarget& entry, double t);
  // The end time of the summon; the record goes to the summoner's change list.
  double createCallAnimation(double t, const trans::SFightOrderTarget& entry, FightRole& summoner, int kind);
  static std::shared_ptr<ChangeAnimation> createAttrChangeAnimation(double t, const trans::SFightSoldier& unit);
  static std::shared_ptr<ChangeAnimation> createChangeModelAnimation(double t, FightRole& role,
                                                                     const std::string& style);
  static std::shared_ptr<SoundAnimation> createSound(FightRole& role, double t, const EffectSound* entry);
  static void createSceneSound(double t, const std::string& sound);
  static std::shared_ptr<TextAnimation> createSkillName(FightRole* role, double t, int kind, server::SkillPtr skill,
                                                        server::OddPtr odd, std::optional<trans::SFightOdd> fightOdd,
                                                        std::optional<server::Pair> pair, std::string text);
  static std::shared_ptr<DropAnimation> createItemRewardFloor1(FightRole& role, double t, double gravity,
                                                               double offset, const trans::S3UInt32& coin);
  static std::shared_ptr<DropAnimation> createItemRewardFloor2(FightRole& role, double t, double gravity,
                                                               double offset, engine::NodePtr view);
  static std::shared_ptr<DropAnimation> createItemRewardFloor3(FightRole& role, double t, double gravity,
                                                               double offset, engine::NodePtr view);
  static std::shared_ptr<PathAnimation> createPathAnimation(double t, FightRole* role, const Action* action,
                                                            const trans::SFightLog* log, const server::SkillRecord* skill,
                                                            bool back);
  static std::shared_ptr<PathAnimation> setPath(double t, engine::Vec2 from, engine::Vec2 to, bool side, bool back);
  static std::shared_ptr<PathAnimation> createPathOffsetAnimation(double t, FightRole& role, engine::Vec2 point);
  static std::shared_ptr<PathAnimation> createDodgeDisplacement(FightRole& role, double t, const ActionEffect* ae,
                                                                int hits, int phase);
  static std::shared_ptr<PathAnimation> createSceneBossPathAnimation(double t, FightRole& role, double end);
  static std::shared_ptr<EffectAnimation> parseFire(double t, FightRole& shooter, FightRole& target,
                                                    const Action* action, const ActionEffect* ae, double delay,
                                                    int pos, bool noSound);
  static std::shared_ptr<EffectAnimation> parseFireTotem(double totemTime, double runTime, FightRole& totem,
                                                         FightRole& target, const Action* action,
                                                         const ActionEffect* ae, double delay, int pos);

  // Drop geometry (points outwards from the station; y grows upwards).
  static constexpr double kDropOut1 = 50, kDropUp1 = 10, kDropOut2 = 20, kDropOut3 = 70;
  static constexpr double kProjectilePointsPerFrame = 55;
};

FightData& fightData();

}  // namespace game::fight
