#pragma once
// FightAnimationMgr: the log translator. It turns what the simulation produces (the
// preview of the next actor, the logs of a turn) into timed records on the battle roles
// and the fight controller's lists. It has no clock: every operation takes a start,
// lays records at or after it and returns the time the next step may begin.
//
// One file per concern: this one holds the state and the turn flow, AttackTimeline.cpp
// the attacker's side of an attack.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "game/fight/struct/FightRecords.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Records.h"

namespace server {
struct SFightSoldier;
}

namespace game::fight {

class FightRole;

// What every step returns (`newObject` sets every time to t).
struct StepTiming {
  double startTime = 0;
  double endTime = 0;
  double ackTime = 0;     // start of the attack action; later shaft offsets count from here
  double targetTime = 0;  // ackTime + the first hurt start
  double pathTime = 0;    // when the controller may compute the turn's logs
  double effectTime = 0;  // start of the attack effect
  double idleTime = 0;    // the turn's start
  double dearTime = 0;    // end of a death laid by the step
  double passiveTime = 0;  // end of a triggered passive play
  std::shared_ptr<PathAnimation> pathAnimation;  // the walk back still to be laid
  std::uint32_t order_guid = 0;
};

class FightAnimationMgr {
 public:
  static constexpr int delaySceneSoundRound = 3;

  FightAnimationMgr() = default;
  FightAnimationMgr(const FightAnimationMgr&) = delete;
  FightAnimationMgr& operator=(const FightAnimationMgr&) = delete;

  // The turn flow.
  void releaseAll();
  static StepTiming newObject(double t);
  // A copy of the log keeping only the lines of those kinds, in their order.
  static trans::SFightLog getLogByAttr(const trans::SFightLog& log, std::initializer_list<std::uint32_t> attrs);
  // Walks stray roles back to their stations before the coming turn.
  double fixOffsetAll(double t, const trans::SFightSkillObject& next);
  // The next reinforcement wave at a round's end.
  StepTiming parseRoundEnd(double t, const trans::SFightSkillObject& object);
  // Whether the object may bring the next reinforcement wave: a round's end, or any other
  // turn once the entries the wave follows have no fighter left (the simulation brings a
  // wave on when a side falls whose totem still stands, at the round's start or at once).
  bool waveMayCome(const trans::SFightSkillObject& object) const;
  void parseFightEndInfo(double t);
  // The approach of the coming actor, laid from the simulation's preview.
  StepTiming parseFightSkillObject(double t, const trans::SFightSkillObject& object);
  // One log of a turn: its end and the actor's role (none for the status pass, a totem's
  // log or a failed look-up).
  std::pair<double, FightRole*> parseLog(double t, const trans::SFightLog& log, const StepTiming* preview);
  double checkOrder(double t, const trans::SFightLog& log);
  StepTiming parseTalentAntiAttack(FightRole& actor, const trans::SFightLog& log, double t);
  StepTiming parseOdd(double t, FightRole* role, const trans::SFightOrderTarget& line);
  // A fight-wide marker at t (the controller acts on its code when it has passed).
  static void marker(int attr, double t, int val = 0);

  // Resources and story and tutorial hooks.
  std::vector<std::string> parse_round_soldier_resource(const trans::SFightSkillObject& object);
  static void updateList(std::vector<std::string>& list, const std::string& ref);
  void loadMediaSoundList(const trans::SFightLog& log);
  static void preloadSound(std::uint32_t guid, const BodySound* sound);
  void copyGut(const trans::SFightSkillObject& object);
  void induct(const trans::SFightSkillObject& object, const StepTiming& approach, FightRole& actor,
              const server::SkillRecord* skill);

  // Set-up of a fight: sides, roles, start bonus texts, passives and the first state.
  bool initPlayerInfo(const std::vector<trans::SFightPlayerInfo>& list);

  // The totem formation passive shown for a status a hero carries: (end of the plays,
  // latest hit time), both t when nothing is laid.
  std::pair<double, double> parseRoundPassive(double t, const trans::SFightOddTriggered& trigger, FightRole& role);

  // The attacker's time line.
  StepTiming parseAckRole(FightRole& role, const Action* action, const ActionEffect* ae, const trans::SFightLog* log,
                          double t, const server::SkillRecord* skill, bool skipAttackEffect = false);
  StepTiming setAck(FightRole& role, const Action* action, const ActionEffect* ae, const server::SkillRecord* skill,
                    double t, bool skipAttackEffect = false, const trans::SFightLog* log = nullptr);
  double setAckEffect(FightRole& role, const Action* action, const ActionEffect* ae, double e,
                      const server::SkillRecord* skill, const trans::SFightLog* log);
  double parsePowerEffect(FightRole& role, const server::SkillRecord* skill, double t);
  void parseEffect(FightRole& role, const Action* action, const ActionEffect* ae, const trans::SFightLog& log,
                   double a, const server::SkillRecord* skill, int mightMax = 0, int sideFlag = 0);
  void parseEffectColony(FightRole& role, const Action* action, const ActionEffect* ae, double a,
                         const server::SkillRecord* skill);
  static double parseInterval(const server::SkillRecord* skill, std::uint32_t actorGuid, std::uint32_t targetGuid,
                              std::vector<std::uint32_t>& targets, const trans::SFightOrderTarget& line);
  static int getMightMax(const trans::SFightLog& log);
  static double compatibleSoldierSkill(double t, FightRole& role, const StepTiming& timing);

  // Hits, numbers, deaths and drops.
  StepTiming parseTargetRole(FightRole& attacker, const ActionEffect* ae, FightRole& target,
                             const trans::SFightOrderTarget& line, double b, int mightMax,
                             const server::SkillRecord* skill);
  void addHpEffect(FightRole& role, double t);
  void parseRedHurt(double a, const trans::SFightLog& log, const ActionEffect* ae);
  double parseDear(const server::SFightSoldier* fighter, FightRole& role, double t);
  // A totem's hits on fighters, laid at t until the totem playback exists: the numbers,
  // the hp and the deaths. Answers when the last death ends (t without one).
  double parseTotemHits(double t, const trans::SFightLog& log);
  void clearEffect(FightRole& role, double t);
  std::vector<trans::S3UInt32> getCoin(FightRole& dead);
  StepTiming parseTalentRevive(FightRole& actor, const ActionEffect* ae, const trans::SFightLog& log, double t);
  StepTiming parseAttrChange(double t, const trans::SFightLog& log, StepTiming c);
  double parseKillTarget(double a, FightRole& actor, const trans::SFightLog& log);

  // Status effects and passives.
  void setBodyEffect(FightRole& role, const trans::SFightOddSet& notice, const OddRow& odd, double h,
                     FightRole* target = nullptr);
  // The notices and triggered passives of a line at its hurt time; the end of the
  // passive plays laid.
  void parseNotices(FightRole& attacker, const trans::SFightOrderTarget& line, double h);
  double parsePassives(FightRole& target, const trans::SFightOrderTarget& line, double h);
  double parseFightingPassive(double t, const trans::SFightOddTriggered& trigger, const server::OddPtr& odd);
  void fixDizziness(double t, const trans::SFightLog& log);

  // State of the fight being laid.
  std::vector<trans::SFightPlayerInfo> list_PlayerInfo;
  std::optional<trans::SFightPlayerInfo> leftPlayerInfo;
  std::optional<trans::SFightPlayerInfo> rightPlayerInfo;
  std::uint32_t camp = 0;
  std::size_t info_index = 3;  // counting from 1: entries 1 and 2 are the two sides
  int leftTotemCount = 0;
  double leftTotemValue = 0;
  double AnimationleftTotemValue = 0;
  struct Boss {
    server::MonsterPtr monster;
    FightRole* role = nullptr;
  } boss;
  int monsterCount = 0;
  std::optional<std::uint32_t> leftSceneSoundRound;
  std::optional<std::uint32_t> rightSceneSoundRound;
  std::optional<trans::SFightSkillObject> fightSkillObject;
  std::uint32_t lastMonsterId = 0;
  struct GutMarks {
    std::uint32_t round = 0;
    std::set<std::uint32_t> list;  // actors that fired a story entry this round
  };
  std::optional<GutMarks> gut;  // cleared by the fight scene's close and by logout
  // Body styles whose hit effects keep their shaft time even after a projectile.
  std::set<std::string, std::less<>> keepShaftStyles{"gs-01"};
};

FightAnimationMgr& fightAnimationMgr();

}  // namespace game::fight
