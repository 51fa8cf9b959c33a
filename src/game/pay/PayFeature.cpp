// Recharge: the pay model with its commands and replies; it serves the quests' view of
// the month cards.
#include <memory>

#include "game/FeatureContext.h"
#include "game/pay/PayData.h"
#include "game/session/WaitedRequests.h"
#include "game/task/ports/TaskPorts.h"

namespace game {

namespace {

class TaskCards final : public task_ports::TaskPayPort {
 public:
  bool cardInForce() const override { return payData().checkCardValid().owned; }
  std::int64_t getCardRemainDay() const override { return payData().getCardRemainDay(); }
  bool checkForEverCard() const override { return payData().checkForEverCard(); }
};

}  // namespace

// After the player state (60) and login (70) whose record and reports it uses, and the
// quests (150) whose month-card view it serves.
extern const int payFeatureRank = 160;

void registerPayFeature(FeatureContext& ctx) {
  // The month card's diamonds: no card, the card run out, or taken today.
  describePlain("pay", {
      {"PQPayMonthReward", {"PRPayMonthReward"}, {"kErrPayMonthCardNotBuy", "kErrPayMonthTimeLack", "kErrPayMonthRewardHaveGet"}},
  });
  describeUnrefused("pay", {
      {"PQPayInfo", "the recharge totals: answered by PRPayInfo whatever was recharged"},
      {"PQPayList", "the recharges of a player: answered by PRPayList, an empty list at worst"},
      {"PQPayNotice", "asks for the recharge notices due: answered by PRPayNotice or nothing when none is due"},
  });
  ctx.emplace<PayData>(ctx.replies());
  ctx.root().provide<task_ports::TaskPayPort>(std::make_unique<TaskCards>());
}

}  // namespace game
