#pragma once
// The stand-in game server's hero answers over the admitted role's record (kept for the
// run). It holds no design tables, so nothing is charged and no cap but the top star
// applies:
// - "soldier soldierLvUp": the hero rises one level (PRSoldierSet, path kPathSoldierLvUp);
// - "soldier starup": the hero gains a star up to 6 (PRSoldierSet, path kPathSoldierStarUp),
//   at 6 it is refused with kErrSoldierStarNotExist;
// - a guid the role does not own is refused with kErrSoldierGuidNotExist.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a hero level-up or star-up (answered or refused).
bool answerSoldier(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                   const std::function<void(const std::string&)>& say);

}  // namespace standin
