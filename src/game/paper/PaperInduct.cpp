// The crafting professions' entry for the tutorial: the runner opens the crafting window,
// or the choice of a profession while the player has none.
#include "game/InductEntry.h"
#include "game/paper/PaperSkillData.h"

namespace game {

void declarePaperInduct(guide::InductNames& names) {
  names.entries.addCall("runner", "", "OpenBuildPaper", [](const guide::InductCalls::Args&) {
    auto* pops = guide::model<manager::PopMgr>();
    if (!pops || !guide::model<PaperSkillData>()) return;
    pops->popUpWindow(PaperSkillData::getSkillId() > 0 ? "PaperCreateUI" : "PaperSkillSelectUI");
  });
}

}  // namespace game
