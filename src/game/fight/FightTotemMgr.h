#pragma once
// FightTotemMgr: the totem player. Every totem cast (a tapped button, a replayed order,
// a cast the simulation makes for a side in automatic mode, a live fight's round data)
// is laid here on the totem clock and played while the run clock stands still: the scene
// darkens, the totem and the roles it touches are lifted above the sheet, and when the
// playback ends the controller's plan is brought back in line with the simulation.
//
// TotemPlayer.cpp holds the queue, the tick and the cooldowns, TotemCast.cpp the records
// of one cast, TotemReplan.cpp the plan after a cast.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/fight/FightAnimationMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightRecords.h"
#include "trans/gen/Records.h"

namespace game::fight {

class FightDataMgr;
class FightRole;

// One queued cast, timed on the totem clock.
struct TotemAnimation : Animation {
  FightRole* role = nullptr;                  // the casting totem
  std::vector<trans::SFightLog> log;          // the cast's logs
  trans::SFightOrder order;                   // of the last log
  std::map<std::uint32_t, FightRole*> list;   // the roles lifted above the sheet
  int disillusion = 0;                        // awakening status changes in the targets
  std::map<std::uint32_t, int> disillusionList;  // the awakened units
};

// A totem button's no-target text, shown from start to end (totem clock).
struct TotemOthersAnimation : Animation {
  int attr = 1;
  FightRole* role = nullptr;
};

class FightTotemMgr {
 public:
  // The status kinds the battle view tests (the Odd rows' `status.cate`).
  static constexpr std::uint32_t dizziness = statuskind::dizziness;
  static constexpr std::uint32_t sneak = statuskind::sneak;
  static constexpr std::uint32_t resurrection = statuskind::resurrection;
  static constexpr std::uint32_t taunt = statuskind::taunt;
  static constexpr std::uint32_t disillusion = statuskind::disillusion;
  static constexpr std::uint32_t windfury = statuskind::windfury;
  static constexpr std::uint32_t sheep = statuskind::sheep;
  static constexpr std::uint32_t frog = statuskind::frog;
  static constexpr std::uint32_t petrifaction = statuskind::petrifaction;
  static constexpr std::uint32_t hurricane = statuskind::hurricane;
  static constexpr double kNoTargetMs = 2000;

  FightTotemMgr() = default;
  FightTotemMgr(const FightTotemMgr&) = delete;
  FightTotemMgr& operator=(const FightTotemMgr&) = delete;

  // ---- the player (TotemPlayer.cpp) -------------------------------------------------------
  // Lays a cast from `start` (totem clock, ms); without logs the simulation casts now.
  // The end of the playback, or the start when nothing is played.
  double parseTotem(double start, FightRole& role, const std::optional<std::vector<trans::SFightLog>>& logs = {},
                    bool force = false);
  // The tick at totem time `now` (ms): true while a playback holds the run clock.
  bool idle(double now, std::uint32_t round);
  // The ready glow of a totem whose button turned enabled (ready) or stays disabled.
  void parseTotemPower(FightRole& role, double now, bool ready);
  static std::uint32_t updateTotemCoolRound(FightRole& role, std::uint32_t round);
  void releaseAll();
  // Plays a totem's own lists at totem time `now`.
  void runAnythings(double now, FightRole& role);
  // Whether a playback is queued or playing.
  bool busy() const { return !totemAnimationList.empty(); }

  // ---- one cast (TotemCast.cpp) ------------------------------------------------------------
  // The log's end on the totem clock and the caster's role; t and none when it cannot
  // be laid.
  std::pair<double, FightRole*> parseLog(double t, const trans::SFightLog& log);
  StepTiming parseAckRole(FightRole& role, const Action* action, const ActionEffect* ae, double t,
                          const server::SkillRecord* skill);
  StepTiming setAck(FightRole& role, const Action* action, const ActionEffect* ae, double t,
                    const server::SkillRecord* skill);
  StepTiming parseTargetRole(FightRole& caster, const ActionEffect* ae, FightRole& target,
                             const trans::SFightOrderTarget& line, double ackTime, int might,
                             const server::SkillRecord* skill);
  double parseEffect(FightRole& caster, const Action* action, const ActionEffect* ae, const trans::SFightLog& kept,
                     double ackTime, const server::SkillRecord* skill);
  double parseDisillusion(double x, FightRole& caster, const trans::SFightLog& log, const server::SkillRecord* skill);
  static int getSkillTargetCount(const FightRole& caster, const server::SkillRecord* skill,
                                 const trans::SFightLog& log);
  // The body effect of a status on `owner`, drawn over `over` when given.
  double setBodyEffect(FightRole& owner, const trans::SFightOddSet& change, const OddRow& odd, double x,
                       FightRole* over = nullptr);
  void clearEffect(FightRole& role, double x);
  void parseBreak(FightRole& role, double x);
  double parseDear(const server::SFightSoldier* unit, FightRole& role, double x);
  bool isDisillusionTotem(const FightRole& role) const;

  // ---- the plan after a cast (TotemReplan.cpp) -----------------------------------------------
  void parseDisillusionAnimation(const TotemAnimation& record);

  AnimList<TotemAnimation> totemAnimationList;
  AnimList<TotemOthersAnimation> othersAnimationList;
  double dearTime = 0;  // the latest death end (run clock) a cast started
  std::optional<bool> flagTotem;
  std::set<std::uint32_t> oddList{std::begin(statuskind::oddList), std::end(statuskind::oddList)};
  std::set<std::uint32_t> totemDisillList{80001, 80003, 80005};
};

FightTotemMgr& fightTotemMgr();

// Makes the controller play its casts on the totem player.
void installTotemPlayer(FightDataMgr& mgr, FightTotemMgr& totems);

}  // namespace game::fight
