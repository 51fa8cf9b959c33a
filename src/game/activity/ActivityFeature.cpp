// Server activities: the activity model with its commands and replies, the double-reward
// watcher and badges, the activity and first-recharge windows; it answers the activity
// questions of the features before it.
#include <memory>

#include "core/DefaultUse.h"
#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/activity/ActivityData.h"
#include "game/activity/ActivityDoubleData.h"
#include "game/activity/ports/ActivityPorts.h"
#include "game/activity/view/ActivityFRUI.h"
#include "game/activity/view/ActivityUI.h"
#include "game/arena/ports/ArenaPorts.h"
#include "game/city/ports/CityPorts.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/production/ports/ProductionPorts.h"
#include "game/rank/RankData.h"
#include "game/rank/ports/RankPorts.h"
#include "game/sign/SignData.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The adapters below keep no pointer to the model; each call fetches it here.
ActivityData& model() { return activityData(); }

// Each port declares its own times struct, hence the template; Times must take the start first and
// the end second. An unknown name gives no value, and a value does not mean that the activity is
// running now.
template <class Times>
std::optional<Times> timesOf(std::string_view name) {
  const auto* info = model().findActionInfo(name);
  if (!info) return std::nullopt;
  return Times{static_cast<std::int64_t>(info->start_time), static_cast<std::int64_t>(info->end_time)};
}

class SoldierActivities final : public soldier_ports::ActivityPort {
 public:
  std::optional<soldier_ports::ActivityTimes> findActionInfo(std::string_view name) const override {
    return timesOf<soldier_ports::ActivityTimes>(name);
  }
  bool checkIsInActivity(std::string_view name) const override { return model().checkIsInActivity(name); }
};

// Same answers as for the soldier port, given in the arena's own times type.
class ArenaActivities final : public arena::ports::ActivityPort {
 public:
  bool checkIsInActivity(std::string_view name) const override { return model().checkIsInActivity(name); }
  std::optional<arena::ports::ActivityTimes> findActionInfo(std::string_view name) const override {
    return timesOf<arena::ports::ActivityTimes>(name);
  }
};

class CopyActivities final : public copy_ports::CopyActivityPort {
 public:
  bool checkIsInActivity(const std::string& name) const override { return model().checkIsInActivity(name); }
  // No value means the name is unknown, which a caller can tell apart from an end time of 0.
  std::optional<std::int64_t> activityEndTime(const std::string& name) const override {
    const auto* info = model().findActionInfo(name);
    return info ? std::optional<std::int64_t>(info->end_time) : std::nullopt;
  }
  std::optional<std::int64_t> activityStartTime(const std::string& name) const override {
    const auto* info = model().findActionInfo(name);
    return info ? std::optional<std::int64_t>(info->start_time) : std::nullopt;
  }
  // The argument is an activity type; the model works out the family from it. A negative type is
  // recorded in selectedFamily but not passed on, because the cast would turn -1 into 4294967295.
  void selectActivityFamily(int type) override {
    selectedFamily = type;
    if (type >= 0) model().curSelectType(static_cast<std::uint32_t>(type));
  }
};

class RankActivities final : public rank::ports::ActivityRankPort {
 public:
  // Goes through the model, which stores the reply and then dispatches RankIndex, so the rank code
  // need not announce it.
  void setRankData(const trans::PRRankIndex& reply) override { model().setRankData(reply); }
  std::optional<std::int64_t> activityEnd(std::string_view name) const override {
    const auto* info = model().findActionInfo(name);
    return info ? std::optional<std::int64_t>(info->end_time) : std::nullopt;
  }
  void curSelectType(int type) override {
    // Negative types are dropped and the current selection stays.
    if (type >= 0) model().curSelectType(static_cast<std::uint32_t>(type));
  }
};

// The first-recharge gift taken, and the server's open day (day 1 until the first 06:00),
// forced, from the opening targets (the sign-in's count where they are not loaded).
class PlayerActivities final : public ports::ActivityPort {
 public:
  bool hasGetedFR() const override { return ActivityData::hasGetedFR(); }
  std::int64_t getCurOpenDay() const override {
    auto& root = core::Services::current();
    // The opening targets win whenever they are loaded; the sign-in's count is a fallback and is
    // not compared with them.
    if (auto* targets = root.find<OpenTargetData>()) return targets->getCurOpenDay(true);
    auto* sign = root.find<SignData>();
    // 0, below the first open day, means that neither source is loaded.
    return sign ? sign->getCountInOpenDay() : 0;
  }
};

// Needs no model of its own: the static test finds it and answers no where it is not loaded.
class ProductionDouble final : public production::ports::ActivityDoublePort {
 public:
  bool isRunning(const std::string& activity) const override { return ActivityDoubleData::checkisOpen(activity); }
};

// Overrides only the double-activity question; the inherited constructor takes the provider
// before, which the chain is built on.
class CityDouble final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool doubleActivityRuns(const std::string& name) const override { return ActivityDoubleData::checkisOpen(name); }
};

// The HUD's activity buttons; the opening targets and the VIP packs stay with the
// provider before.
class HudActivities final : public hud::ports::HudActivityPort {
 public:
  // before is borrowed, never deleted here, and must outlive this object. It may be null, so each
  // forwarding method tests it and then answers no or does nothing.
  explicit HudActivities(hud::ports::HudActivityPort* before) : before_(before) {}
  bool checkActionGeted() const override { return model().checkActionGeted(); }
  bool isCanGet() const override { return ActivityData::isCanGet(); }
  void setCurSelectType(int type) override {
    if (type >= 0) model().curSelectType(static_cast<std::uint32_t>(type));
  }
  bool openTargetIsOpen(bool force) const override { return before_ && before_->openTargetIsOpen(force); }
  bool openTargetCanGet() const override { return before_ && before_->openTargetCanGet(); }
  void openTargetUpdateForce() override {
    if (before_) before_->openTargetUpdateForce();
  }
  bool signCanGet() const override {
    // This provider answers: the ones before only add a reason (their default answers no).
    if (before_ && GC_KEEP(before_->signCanGet())) return true;
    // Reached only when the provider before gave no reason. Without sign-in data the answer is no.
    auto* sign = core::Services::current().find<SignData>();
    return sign && sign->getCanGet();
  }
  bool vipActivityRedPoint() const override { return before_ && before_->vipActivityRedPoint(); }
  // Uses the same test as the building badges, so the HUD and the badges cannot disagree about a
  // running double activity.
  bool copyDoubleRunning() const override { return ActivityDoubleData::checkIsOpenBuilding(0, true); }

 private:
  hud::ports::HudActivityPort* before_;
};

// The leaderboards, found when asked (they load after this feature).
class Boards final : public activity_ports::ActivityBoardPort {
 public:
  void clearIsMe() override {
    if (auto* r = ranks()) r->isMe = false;
  }
  // 0 stands for leaderboards that are not loaded as well as for a time never set.
  std::uint32_t time() const override {
    auto* r = ranks();
    return r ? r->time : 0;
  }
  void setBoard(std::uint32_t rankingType, std::uint32_t time) override {
    if (auto* r = ranks()) {
      // Replaces the whole type, so the second part left by the board shown before is cleared too.
      // If the leaderboards are not loaded, the call has no effect.
      r->type = RankType{rankingType, {}};
      r->time = time;
    }
  }

 private:
  // Looked up on each call: a pointer fetched when this feature registers would still be null.
  static RankData* ranks() { return core::Services::current().find<RankData>(); }
};

// Holds no state; constructing it is what registers the windows, which lets the feature context
// run the registration like any other service.
struct ActivityWindows {
  ActivityWindows() {
    registerActivityWindows();
    registerActivityFRWindow();
  }
};

}  // namespace

// After the sign-in (150) and the recharge (160) whose records it reads.
extern const int activityFeatureRank = 165;

// Describes the requests, creates the model and the watcher, then publishes the adapters through
// which other features ask. The adapters look the model up when called, so their order among
// themselves does not matter.
void registerActivityFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("activity", {
      {"PQPayFristPayReward", {}, {"kErrPayFristPayRewardGet"}},
      {"PQActivityTakeReward", {"PRActivityTakeReward"}, {"kErrActivitySqlInvaild"},
       false, [](const trans::AnyMessage& asked, const trans::AnyMessage& message) {
         const auto* q = asked.as<trans::PQActivityTakeReward>();
         const auto* r = message.as<trans::PRActivityTakeReward>();
         return q && r && q->open_guid == r->open_guid && q->index == r->index;
       }},
  });
  describeUnrefused("activity", {
      {"PQActivityList", "the activities' whole configuration: answered by PRActivityList, empty lists at worst"},
      {"PQActivityInfoList", "which named activities run: answered by PRActivityInfoList, an empty list at worst"},
      {"PQActivityOpenLoad", "the openings' table: answered by PRActivityOpenLoad"},
      {"PQActivityDataLoad", "the activities' table: answered by PRActivityDataLoad"},
      {"PQActivityFactorLoad", "the reward steps' conditions: answered by PRActivityFactorLoad"},
      {"PQActivityRewardLoad", "the rewards' table: answered by PRActivityRewardLoad"},
  });
  auto& root = ctx.root();
  // Created with the reply table, because its constructor binds the reply handlers there.
  ctx.emplace<ActivityData>(ctx.replies());
  ctx.emplace<ActivityDoubleData>();
  root.provide<soldier_ports::ActivityPort>(std::make_unique<SoldierActivities>());
  root.provide<arena::ports::ActivityPort>(std::make_unique<ArenaActivities>());
  root.provide<copy_ports::CopyActivityPort>(std::make_unique<CopyActivities>());
  root.provide<rank::ports::ActivityRankPort>(std::make_unique<RankActivities>());
  root.provide<ports::ActivityPort>(std::make_unique<PlayerActivities>());
  root.provide<production::ports::ActivityDoublePort>(std::make_unique<ProductionDouble>());
  root.provide<activity_ports::ActivityBoardPort>(std::make_unique<Boards>());
  // provideOver hands the current provider to the new one instead of dropping it, as these two
  // ports are answered by several features in a chain. A plain provide here would lose the answers
  // of the provider before.
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](city::ports::CityBuildingNeighbours* before) { return std::make_unique<CityDouble>(before); });
  root.provideOver<hud::ports::HudActivityPort>(
      [](hud::ports::HudActivityPort* before) { return std::make_unique<HudActivities>(before); });
  // Without a window registry only the windows are left out; the model, the watcher and the ports
  // still work.
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<ActivityWindows>();
}

}  // namespace game
