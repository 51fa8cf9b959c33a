// The leaderboards: their model with the ranking commands and replies, their claim on the
// arena's rank replies, and the leaderboards window.
#include "game/FeatureContext.h"
#include "game/arena/ports/ArenaPorts.h"
#include "game/rank/RankData.h"
#include "game/rank/view/RankUI.h"
#include "ui/UIClass.h"

namespace game {

// After the arena (170), whose rank replies it routes.
extern const int rankFeatureRank = 175;

namespace {

struct RankWindows {
  RankWindows() { registerRankWindows(); }
};

class ArenaRankRoute final : public arena::ports::RankRoutePort {
 public:
  // The leaderboards take the arena's rank replies that one of their arena-slot
  // requests waits for on the ledger; each of two such requests gets its own pair.
  bool takeArenaRank(const trans::PRSingleArenaRank& reply) override { return rankData().takeArenaRankList(reply); }
  bool takeArenaMyRank(const trans::PRSingleArenaMyRank& reply) override { return rankData().takeArenaRankUs(reply); }
};

}  // namespace

void registerRankFeature(FeatureContext& ctx) {
  ctx.emplace<RankData>(ctx.replies());
  ctx.install<arena::ports::RankRoutePort>(std::make_unique<ArenaRankRoute>());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<RankWindows>();
}

}  // namespace game
