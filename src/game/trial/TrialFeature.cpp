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

// The trial building's mark; the other marks go to the provider before. It is installed as
// a default so that the features after it that serve the city's marks can wrap it (a
// second provide of a port does not take).
class TrialBuildingMark final : public city::ports::CityBuildingNeighbours {
 public:
  explicit TrialBuildingMark(city::ports::CityBuildingNeighbours* before) : before_(before) {}
  bool altarFree() const override { return before_ && before_->altarFree(); }
  bool trialRedPoint() const override { return TrialMgr::isRedPoint(); }
  bool arenaRedPoint() const override { return before_ && before_->arenaRedPoint(); }
  bool templeRedPoint() const override { return before_ && before_->templeRedPoint(); }
  bool guildRedPoint() const override { return before_ && before_->guildRedPoint(); }
  std::int64_t arenaCdTime() const override { return before_ ? before_->arenaCdTime() : 0; }
  bool doubleRunning(int entryId) const override { return before_ && before_->doubleRunning(entryId); }
  std::uint32_t paperSkillId() const override { return before_ ? before_->paperSkillId() : 0; }
  void selectGuildShopTab() override {
    if (before_) before_->selectGuildShopTab();
  }
  bool holyBubbleShows() const override { return before_ && before_->holyBubbleShows(); }
  bool mineBubbleShows() const override { return before_ && before_->mineBubbleShows(); }

 private:
  city::ports::CityBuildingNeighbours* before_;
};

}  // namespace

void registerTrialFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  ctx.emplace<TrialMgr>(ctx.replies());
  root.installIfMissing<city::ports::CityBuildingNeighbours, TrialBuildingMark>(
      root.find<city::ports::CityBuildingNeighbours>());
  if (root.find<ui::UIClassRegistry>()) registerTrialWindows();
}

}  // namespace game
