// The game masters' tools (Local): their commands, the console's allow-list and the panel.
#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/gm/Local.h"
#include "game/gm/ports/GmPorts.h"

namespace game {

// After chat (180), whose console and send path the tools use.
extern const int gmFeatureRank = 190;

void registerGmFeature(FeatureContext& ctx) { ctx.emplace<Local>(); }

namespace ports {

GmTutorialPort& gmTutorialPort() { return guide::inductRunner(); }

}  // namespace ports

}  // namespace game
