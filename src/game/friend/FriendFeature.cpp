// Friends: the friend model with its request commands, replies, error texts and the
// actions of the friend panels' buttons.
#include "game/FeatureContext.h"
#include "game/friend/FriendData.h"
#include "game/session/WaitedRequests.h"

namespace game {

// Friends, guilds and mail load after chat (180), which reads the red-point counts.
extern const int friendFeatureRank = 190;

void registerFriendFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("friend", {
      {"PQFriendMake", {"PRFriendMake"}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendSelfLevelLimit", "kErrFriendFrinedLevelLimit", "kErrFriendExist", "kErrFriendNormalMax"}},
      {"PQFriendRequest", {"PRFriendRequest"}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendSelfLevelLimit", "kErrFriendFrinedLevelLimit", "kErrFriendExist", "kErrFriendNormalMax"}},
      {"PQFriendMakeByName", {}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendSelfLevelLimit", "kErrFriendFrinedLevelLimit", "kErrFriendExist", "kErrFriendNormalMax"}},
      {"PQFriendOK", {}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendSelfLevelLimit", "kErrFriendFrinedLevelLimit", "kErrFriendExist", "kErrFriendNormalMax"}},
      {"PQFriendBlack", {}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendBlackMax"}},
      {"PQFriendUpdate", {"PRFriendUpdate"}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendUpdateNoModified", "kErrFriendUpdateParam"}},
      {"PQFriendGive", {"PRFriendGive"}, {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendNoExistMine", "kErrFriendUpdateParam", "kErrFriendActiveScoreLimit", "kErrFriendActiveScoreNoEnough", "kErrFriendItemEorror", "kErrFriendItemNoNum", "kErrFriendItemNumNoEnough", "kErrFriendItemSendNumLimit", "kErrFriendItemMaxNumLimit"}},
      {"PQFriendFightApply", {}, {"kErrFriendNoExist", "kErrFriendFightNoOpenSinglearenaOne", "kErrFriendFightNoOpenSinglearenaTwo"}},
  });
  ctx.emplace<FriendData>(ctx.replies());
}

}  // namespace game
