// The leaderboards: their model with the ranking commands and replies, their claim on the
// arena's rank replies, and the leaderboards window.
#include "game/FeatureContext.h"
#include "game/arena/ports/ArenaPorts.h"
#include "game/rank/RankData.h"
#include "game/rank/view/RankUI.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"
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
  // A place is asked by the activities' window too, which waits for nothing; the boards'
  // own wait claims it. Each place reply says what it answers.
  describePlain("rank", {
      {"PQRankIndex", {"PRRankIndex"}, {}, false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQRankIndex>();
         const auto* r = m.as<trans::PRRankIndex>();
         return q && r && q->rank_type == r->rank_type && q->rank_attr == r->rank_attr && q->target_id == r->target_id;
       }},
  });
  // The boards wait for both halves of a board (its list and the player's place).
  describeWaited("rank", {{"PQRankListType", {"PRRankList"}, {}}});
  describeUnrefused("rank", {
      {"PQRankList", "a board's list: answered whatever the state, empty or not"},
      {"PQRankLoad", "a board's whole list: answered whatever the state"},
      {"PQRankCopySave", "a board's copy kept by the server: nothing answers or refuses it"},
  });
  ctx.emplace<RankData>(ctx.replies());
  ctx.install<arena::ports::RankRoutePort>(std::make_unique<ArenaRankRoute>());
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<RankWindows>();
}

}  // namespace game
