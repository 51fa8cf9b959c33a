// Friends: the friend model with its request commands, replies, error texts and the
// actions of the friend panels' buttons.
#include "game/FeatureContext.h"
#include "game/friend/FriendData.h"

namespace game {

// Friends, guilds and mail load after chat (180), which reads the red-point counts.
extern const int friendFeatureRank = 190;

void registerFriendFeature(FeatureContext& ctx) {
  ctx.emplace<FriendData>(ctx.replies());
}

}  // namespace game
