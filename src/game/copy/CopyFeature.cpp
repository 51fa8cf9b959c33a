// The campaign: copies, sweeps, trials and the tomb. So far its error listeners.
#include "game/FeatureContext.h"
#include "game/copy/err_copy.h"
#include "game/copy/err_trial.h"

namespace game {

// After the heroes and line-ups it fights with.
extern const int copyFeatureRank = 120;

void registerCopyFeature(FeatureContext& ctx) {
  ctx.emplace<ErrCopy>();
  ctx.emplace<ErrTrial>();
}

}  // namespace game
