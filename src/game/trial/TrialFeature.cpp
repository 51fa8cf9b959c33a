// The trials: the trial model with its requests and replies, the trial windows, the
// city's trial building mark and the campaign's questions about the trials.
#include <memory>

#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/view/TrialWindows.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "server/StaticDataMgr.h"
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

// The daily refresh, and the item sources' questions the campaign passes on.
class CampaignTrials final : public copy_ports::CopyTrialPort {
 public:
  void refreshData() override { trialMgr().refreshData(); }
  bool openToday(std::uint32_t trialId) const override {
    if (!core::Services::current().find<server::StaticDataMgr>()) return false;
    auto row = server::findTrial(trialId);
    return row && TrialMgr::checkWday(gameData().getServerDate(), *row);
  }
  std::int64_t tryCount(std::uint32_t trialId) const override { return TrialMgr::getTrialTryCount(trialId); }
};

}  // namespace

void registerTrialFeature(FeatureContext& ctx) {
  // The update goes in silently: the server sends a record only for what changed, maybe none.
  describePlain("trial", {
      {"PQTrialUpdate", {}, {"kErrTrialNotOpen"}},
      {"PQTrialRewardList", {"PRTrialRewardList"}, {"kErrTrialRewardDataNoExit"}},
      {"PQTrialRewardGet",
       {"PRTrialRewardGet"},
       {"kErrTrialRewardValNot", "kErrTrialRewardHave", "kErrTrialRewardDataNoExitLevel", "kErrTrialRewardDataNoExit"}},
      {"PQTrialRewardEnd", {"PRTrialRewardEnd"}, {"kErrTrialRewardDataNoExit"}},
  });
  // The entry waits for its fight, the sweep window for its rewards.
  describeWaited("trial", {
      {"PQTrialEnter",
       {"PRCommonFightInfo"},
       {"kErrTrialNotOpen", "kErrTrialTryCount", "kErrTrialDataNoExit", "kErrCoinLack"}},
      {"PQTrialMopUp", {"PRTrialMopUp"}, {"kErrTrialNotOpen", "kErrTrialTryCount", "kErrTrialDataNoExit", "kErrCoinLack"}},
  });
  auto& root = ctx.root();
  ctx.emplace<TrialMgr>(ctx.replies());
  root.provide<copy_ports::CopyTrialPort>(std::make_unique<CampaignTrials>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<TrialBuildingMark>(before); });
  if (root.find<ui::UIClassRegistry>()) registerTrialWindows();
}

}  // namespace game
