// The opening targets of a new server: the model, the HUD button's answers and the window.
#include <memory>

#include "core/Services.h"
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
  describePlain("opentarget", {
      {"PQOpenTargetTake", {"PROpenTargetTake"}, {"kErrActivitySqlInvaild"}},
      {"PQOpenTargetBuy", {"PROpenTargetBuy"}, {"kErrActivitySqlInvaild"}},
  });
  ctx.emplace<OpenTargetData>();
  ctx.root().provideOver<hud::ports::HudActivityPort>(
      [](hud::ports::HudActivityPort* before) { return std::make_unique<HudOpenTargets>(before); });
  if (ctx.root().find<ui::UIClassRegistry>()) ctx.emplace<OpenTargetWindows>();
}

}  // namespace game
