// The tutorial data: read once at start-up from the shipped file and checked against the
// closed vocabularies; a faulty tutorial is disabled with an "error" line, the rest load.
#include "game/FeatureContext.h"
#include "game/guide/InductData.h"

namespace game {

// After the story runner, whose stories the tutorials hand over.
extern const int guideFeatureRank = 210;

void registerGuideFeature(FeatureContext& ctx) {
  auto& data = ctx.emplace<guide::InductData>();
  data.loadFile();
}

}  // namespace game
