/*
 * Ties the gathering limit's error key to a red tip.
 */
#include "game/paper/err_paper.h"

#include "game/paper/PaperSkillData.h"

namespace game {

ErrPaper::ErrPaper() { listen({{"kErrPaperCollectTimeLimit", redTip(PaperSkillData::kCollectTimeLimit)}}); }

}  // namespace game
