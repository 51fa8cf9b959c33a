// Login: the platform SDK bridge's script side (`inf`) so far; the login flow, its
// windows and overlays come next.
#include "game/FeatureContext.h"
#include "game/login/Inf.h"

namespace game {

extern const int loginFeatureRank = 70;

void registerLoginFeature(FeatureContext& ctx) {
  ctx.emplace<Inf>();
}

}  // namespace game
