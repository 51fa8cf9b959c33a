#pragma once
// The stand-in game server's answers to the trials and the tomb, by small rules over the
// admitted role's record (`trial_map`, `tomb_info`, `tomb_target_list`, kept for the run).
// It plays no fights: a trial entry or a tomb fight is refused (kErrTrialNotOpen,
// kErrTombNotOpen), which ends the client's wait.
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

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

inline constexpr std::uint32_t kTrialTriesADay = 2;
inline constexpr std::uint32_t kTombSwapCost = 20;

// True when the request was a trial or tomb request (answered or refused).
bool answerTrialTomb(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                     const std::function<void(const std::string&)>& say);

}  // namespace standin
