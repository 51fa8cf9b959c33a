// Team equipment: crafting, strengthening and gems. So far its error listeners.
#include "game/FeatureContext.h"
#include "game/equip/err_equip.h"

namespace game {

// With the line-ups, after the heroes who wear it.
extern const int equipFeatureRank = 110;

void registerEquipFeature(FeatureContext& ctx) { ctx.emplace<ErrEquip>(); }

}  // namespace game
