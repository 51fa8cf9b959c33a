#pragma once
// The stand-in game server's answers to the trials and the tomb, by small rules over the
// admitted role's record (`trial_map`, `tomb_info`, `tomb_target_list`, kept for the run).
// The fights are answerTrialTombFight's:
// - "trial enter": a known difficulty (kErrTrialNotOpen) of the role's team level
//   (kErrTrialNotOpen) while a try of the trial is left (kErrTrialTryCount), with a hero of
//   the role in the line-up (kErrTrialNotOpen). The try is counted at once (PRTrialUpdate),
//   the line-up kept as the trial's, and the fight against the difficulty's monsters issued
//   (PRCommonFightInfo, fight type 7 to 10). A report that checks out as a win gives the
//   stars (three with no hero fallen, two with one, one otherwise; a difficulty keeps its
//   best), the damage done as its best single value, and pays the sweep's rewards
//   (PRTrialUpdate, PRNotifyCoin, the coins in PRCommonFightClientEnd).
// - "tomb fight": only the current stage's target (kErrTombPlayerData), fought with a hero
//   of the role (kErrTombNotOpen): a monster target's line-up rows, or a player target's
//   panel line-up (fight type 11). A won check beats the stage (win_count and the life-time
//   wins, PRTombInfo); its box is then "tomb reward"'s. A retreat (PQPlayerFightQuit) counts
//   in the variable "tomb_quit_count" (PRVarSet), which a restart sets back to 0.
// - "trial update": one PRTrialUpdate per record.
// - "trial mopup": only a difficulty fought with three stars (kErrTrialDataNoExit) and
//   while the trial's two tries a day, all difficulties together, are not spent
//   (kErrTrialTryCount); the try is counted (PRTrialUpdate) and the sweep pays 300 money,
//   two of item 61 and one of item 62 (PRTrialMopUp).
// - the reward list, take and end requests: their empty answers.
// - "tomb info", "tomb target_list": the run state and the list as they stand.
// - "tomb reward": the box of the stage beaten last, once (kErrTombRewardNotGet): 500
//   money, plus 10 courage badges on a guard's stage (PRTombRewardGet, PRTombInfo).
// - "tomb player_reset": a player target not yet beaten (kErrTombPlayerData) is swapped
//   for the next demo player for 20 diamonds (kErrCoinLack): PRNotifyCoin,
//   PRTombPlayerReset.
// - "tomb reset": one restart a day, two from VIP 3 (kErrTombNotOpen): a fresh run with
//   every box closed (PRTombReset).
// - "tomb mop_up": only at the start of a run with a sweep stage (kErrTombNotOpen): every
//   stage up to `max_win_count` is beaten and opened, one reward list each (PRTombMopUp,
//   PRTombInfo, PRTombTargetList).
// - "tomb panel": a small panel for a player target (PRUserTombPanel).
#include <functional>
#include <string>

#include "FightAnswers.h"
#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

inline constexpr std::uint32_t kTrialTriesADay = 2;
inline constexpr std::uint32_t kTombSwapCost = 20;

// True when the request was a trial or tomb request (answered or refused).
bool answerTrialTomb(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                     const std::function<void(const std::string&)>& say);

// True when the request was a trial entry, a tomb fight or the retreat from a kept tomb
// fight (answered or refused). Its fights are kept in the book and checked by answerFight.
bool answerTrialTombFight(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                          std::uint32_t role, FightBook& fights, StandInTables& tables,
                          const std::function<void(const std::string&)>& say);

// The line-up and heroes of a player target of the tomb, as its panel shows them.
trans::SUserTombPanel tombPlayerPanel(std::uint32_t targetId);

}  // namespace standin
