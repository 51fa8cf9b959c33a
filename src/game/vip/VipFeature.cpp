// The weekly VIP packs: the model, the HUD button's red point and the pack windows.
#include <memory>

#include "game/FeatureContext.h"
#include "game/hud/ports/HudPorts.h"
#include "game/vip/VipActivityData.h"
#include "game/vip/view/VipActivityUI.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

namespace game {

namespace {

// The HUD's VIP pack button; everything else stays with the provider before.
class HudVipPacks final : public hud::ports::HudActivityPort {
 public:
  explicit HudVipPacks(hud::ports::HudActivityPort* before) : before_(before) {}
  bool checkActionGeted() const override { return before_ && before_->checkActionGeted(); }
  bool isCanGet() const override { return before_ && before_->isCanGet(); }
  void setCurSelectType(int type) override {
    if (before_) before_->setCurSelectType(type);
  }
  bool openTargetIsOpen(bool force) const override { return before_ && before_->openTargetIsOpen(force); }
  bool openTargetCanGet() const override { return before_ && before_->openTargetCanGet(); }
  void openTargetUpdateForce() override {
    if (before_) before_->openTargetUpdateForce();
  }
  bool signCanGet() const override { return before_ && before_->signCanGet(); }
  bool vipActivityRedPoint() const override { return vipActivityData().isShowRedPoint(); }
  bool copyDoubleRunning() const override { return before_ && before_->copyDoubleRunning(); }

 private:
  hud::ports::HudActivityPort* before_;
};

}  // namespace

// With the shops and recharge (160), before the activities (165) whose HUD answers wrap
// these.
extern const int vipFeatureRank = 160;

void registerVipFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("vip", {
      {"PQVipTimeLimitShopBuy", {"PRVipTimeLimitShopBuy"}, {"kErrItemDataNotExist", "kErrVipTimeLimitShopLevelLimit", "kErrVipTimeLimitShopBuyLimit", "kErrCoinLack"}},
      // The week's state, whatever the player holds; the packs window waits for it itself.
      {"PQVipTimeLimitShopWeek", {"PRVipTimeLimitShopWeek"}, {}},
  });
  ctx.emplace<VipActivityData>(ctx.replies());
  ctx.root().provideOver<hud::ports::HudActivityPort>(
      [](hud::ports::HudActivityPort* before) { return std::make_unique<HudVipPacks>(before); });
  if (ctx.root().find<ui::UIClassRegistry>()) registerVipViews(ctx.root());
}

}  // namespace game
