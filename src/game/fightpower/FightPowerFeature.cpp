// The power rating: the rating model and, with the window manager, its window. The model
// also opens the window when a lost copy fight asks for it (FightPowerShow).
#include "game/FeatureContext.h"
#include "game/fightpower/FightPowerData.h"
#include "game/fightpower/view/FightPowerUI.h"
#include "ui/UIClass.h"

namespace game {

// After the line-ups, equipment, totems, temple and quests it measures.
extern const int fightPowerFeatureRank = 160;

void registerFightPowerFeature(FeatureContext& ctx) {
  auto& model = ctx.emplace<FightPowerData>();
  // The heads-up display's fight value is built once a run: one listener.
  model.addShowSeleListner();
  // A root without the window manager (model tests) registers no window.
  if (ctx.root().find<ui::UIClassRegistry>()) registerFightPowerWindow();
}

}  // namespace game
