#pragma once
// The stand-in game server's totem and temple answers, by small rules over the admitted
// role's record (kept for the run):
// - "totem activate": a totem not owned joins at one star (PRTotemActivate, then the
//   whole packet as PRTotemInfo); one owned is refused (kErrTotemAlreadyExist).
// - "totem bless": the skill rises by one while it is below stars x 5 and costs
//   1000 money (PRTotemBless); at the limit kErrTotemDuringEnergy, short of money
//   kErrCoinLack, an unknown guid kErrTotemNoExist.
// - "totem accelerate": while the charge is open, one more charge for 20 diamonds; the
//   fifth gains a star (PRTotemAccelerate); otherwise kErrTotemDuringEnergy.
// - the temple: its record (PRTempleInfo) after every change; embedding (a rune already
//   in the hole goes back to the bag), opening a hole (at most 8), feeding (the main rune
//   rises a level, the eaten one goes), locks, collecting (score kind 5, 10 points),
//   activating and levelling groups (kinds 8 and 9, 20 points) and taking rewards; a
//   request that names nothing it can act on is refused with kErrSystem.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a totem or temple one (answered or refused).
bool answerTotemTemple(testing_support::StandInGameServer& wire, const trans::AnyMessage& m,
                       trans::SUserData& user, const std::function<void(const std::string&)>& say);

}  // namespace standin
