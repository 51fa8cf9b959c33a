#pragma once
// The stand-in game server's campaign answer: "copy open" opens the lowest copy of the
// walk records it was given (the data folder's "copies.json", copy id to SUserCopy) that
// the role has not cleared, or answers kErrCopyExist with the copy already open. The walk
// itself (refresh, steps, close) is CopyWalkAnswers'.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a copy open (answered).
bool answerCopy(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                trans::SUserData& user, const std::function<void(const std::string&)>& say);

}  // namespace standin
