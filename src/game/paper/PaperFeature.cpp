// Crafting professions: the model with its design-data rules, the profession requests and
// replies, and the gathering's error text.
#include "game/FeatureContext.h"
#include "game/paper/PaperSkillData.h"
#include "game/paper/err_paper.h"
#include "game/paper/paperq.h"

namespace game {

// With the equipment whose armour types the professions make.
extern const int paperFeatureRank = 110;

void registerPaperFeature(FeatureContext& ctx) {
  ctx.emplace<PaperSkillData>(ctx.replies());
  ctx.emplace<PaperRequests>();
  ctx.emplace<ErrPaper>();
}

}  // namespace game
