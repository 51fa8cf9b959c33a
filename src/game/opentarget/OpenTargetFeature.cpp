// The opening targets of a new server: the model, the HUD button's answers and the window.
#include <memory>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/session/ReplyTable.h"
#include "game/FeatureContext.h"
#include "game/hud/ports/HudPorts.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/opentarget/view/ActivityOpenTargetUI.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The HUD's opening-targets button; everything else stays with the provider before.
class HudOpenTargets final : public hud::ports::HudActivityPort {
 public:
  explicit HudOpenTargets(hud::ports::HudActivityPort* before) : before_(before) {}
  bool checkActionGeted() const override { return before_ && before_->checkActionGeted(); }
  bool isCanGet() const override { return before_ && before_->isCanGet(); }
  void setCurSelectType(int type) override {
    if (before_) before_->setCurSelectType(type);
  }
  bool openTargetIsOpen(bool force) const override { return model().getIsOpen(force); }
  bool openTargetCanGet() const override { return model().getCanget(); }
  void openTargetUpdateForce() override { model().updateForce(); }
  bool signCanGet() const override { return before_ && before_->signCanGet(); }
  bool vipActivityRedPoint() const override { return before_ && before_->vipActivityRedPoint(); }
  bool copyDoubleRunning() const override { return before_ && before_->copyDoubleRunning(); }

 private:
  static OpenTargetData& model() { return openTargetData(); }
  hud::ports::HudActivityPort* before_;
};

struct OpenTargetWindows {
  OpenTargetWindows() { registerOpenTargetWindows(); }
};

}  // namespace

// With the quests and the sign-in (150), before the activities (165) whose HUD answers
// wrap these.
extern const int openTargetFeatureRank = 155;

void registerOpenTargetFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  // Each reply names the target it answers: a take ends by its own target's reply.
  using trans::AnyMessage;
  const auto sameTarget = [](const AnyMessage& asked, const AnyMessage& message) {
    if (const auto* q = asked.as<trans::PQOpenTargetTake>()) {
      const auto* r = message.as<trans::PROpenTargetTake>();
      return r && r->day == q->day && r->guid == q->guid;
    }
    if (const auto* q = asked.as<trans::PQOpenTargetBuy>()) {
      const auto* r = message.as<trans::PROpenTargetBuy>();
      return r && r->day == q->day && r->guid == q->guid;
    }
    return false;
  };
  // The server refuses a target it cannot find, not reached, taken or bought, or not yet
  // open, with the activities' one key.
  describePlain("opentarget", {
      {"PQOpenTargetTake", {"PROpenTargetTake"}, {"kErrActivitySqlInvaild"}, false, sameTarget},
      {"PQOpenTargetBuy", {"PROpenTargetBuy"}, {"kErrActivitySqlInvaild"}, false, sameTarget},
  });
  // The replies change nothing: the gains, the price and the taken mark come by their own
  // messages before them. Handled all the same, so that they end their requests.
  ctx.replies().on<trans::PROpenTargetTake>([](const trans::PROpenTargetTake& r) {
    core::logMgr().debug("open target taken:", r.day, r.guid);
  });
  ctx.replies().on<trans::PROpenTargetBuy>([](const trans::PROpenTargetBuy& r) {
    core::logMgr().debug("open target bought:", r.day, r.guid);
  });
  ctx.emplace<OpenTargetData>();
  ctx.root().provideOver<hud::ports::HudActivityPort>(
      [](hud::ports::HudActivityPort* before) { return std::make_unique<HudOpenTargets>(before); });
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<OpenTargetWindows>();
}

}  // namespace game
