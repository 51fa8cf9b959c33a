// Player state: the player record, currencies, items and bags. So far the error
// listeners of item use and stamina.
#include "game/FeatureContext.h"
#include "game/player/err_item.h"

namespace game {

// The first feature: every other one reads the player's state.
extern const int playerFeatureRank = 60;

void registerPlayerFeature(FeatureContext& ctx) { ctx.emplace<ErrItem>(); }

}  // namespace game
