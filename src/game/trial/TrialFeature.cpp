// The trials: the trial model with its requests and replies, the trial windows, and the
// city's trial building mark.
#include <memory>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/view/TrialWindows.h"
#include "game/session/ReplyTable.h"
#include "server/tables/CopyTables.h"
#include "ui/UIClass.h"

namespace game {

// After the campaign (120), before the city's other mark providers (130 and on).
extern const int trialFeatureRank = 125;

namespace {

// The trial building's mark; the other marks go to the provider before.
class TrialBuildingMark final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool trialRedPoint() const override { return TrialMgr::isRedPoint(); }
};

}  // namespace

void registerTrialFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  ctx.emplace<TrialMgr>(ctx.replies());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<TrialBuildingMark>(before); });
  if (root.find<ui::UIClassRegistry>()) registerTrialWindows();
}

}  // namespace game
