// The daily sign-in: its model with the replies, and the sign-in window.
#include "game/FeatureContext.h"
#include "game/session/WaitedRequests.h"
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
  // Nothing waits for them: each ends by its reply or its refusal.
  describePlain("sign", {
      {"PQSign", {"PRSign"}, {"kErrSignBeforeSvrOpen"}},
      {"PQTakeSignSumReward", {"PRTakeSignSumReward"}, {},
       false, [](const trans::AnyMessage& asked, const trans::AnyMessage& message) {
         const auto* q = asked.as<trans::PQTakeSignSumReward>();
         const auto* r = message.as<trans::PRTakeSignSumReward>();
         return q && r && q->reward_id == r->reward_id;
       }},
      {"PQTakeHaohuaReward", {"PRTakeHaohuaReward"}, {}},
  });
  ctx.emplace<SignData>(ctx.replies());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<SignWindows>();
}

}  // namespace game
