// The daily sign-in: its model with the replies, and the sign-in window.
#include "game/FeatureContext.h"
#include "game/sign/SignData.h"
#include "game/sign/view/SignUI.h"
#include "ui/UIClass.h"

namespace game {

namespace {
struct SignWindows {
  SignWindows() { registerSignWindows(); }
};
}  // namespace

// With the quests (150), after the player state whose clock and variables it reads.
extern const int signFeatureRank = 150;

void registerSignFeature(FeatureContext& ctx) {
  ctx.emplace<SignData>(ctx.replies());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<SignWindows>();
}

}  // namespace game
