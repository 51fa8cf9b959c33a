// Heads-up display: the eight shared widgets (MainUIMgr), the main city's host of them,
// and the HUD's answers to the window manager (the lifted top bar), the reward flights
// (counter icons and the bag button), the campaign (the stamina counter) and the hero
// screens (the holy-water minus effect).
#include <memory>

#include "core/DefaultUse.h"
#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/view/BorrowedPanels.h"
#include "game/hud/view/FightChatStrip.h"
#include "game/hud/view/MainSceneUI.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/ports/TipsRewards.h"
#include "manager/ports/WindowMgrPorts.h"

namespace game {

extern const int hudFeatureRank = 130;

namespace {

class HudHost final : public city::ports::MainHudPort {
 public:
  engine::NodePtr create() override {
    if (!host_) host_ = hud::MainSceneUI::create();
    return host_;
  }
  void onShow() override {
    if (host_) host_->onShow();
  }
  void onClose() override {
    if (host_) host_->onClose();
  }

 private:
  std::shared_ptr<hud::MainSceneUI> host_;
};

class HudTopBar final : public manager::HudTopBarPort {
 public:
  std::shared_ptr<ui::RoleTopBar> getRoleTop() override { return hud::mainUIMgr().getRoleTop(); }
};

class HudTipsTargets final : public manager::TipsRewardPort {
 public:
  engine::NodePtr getIconView(const std::string& name) override { return hud::mainUIMgr().getRoleTop()->getIconView(name); }
  engine::NodePtr bagButton() override { return hud::mainUIMgr().getRoleBottom()->getButtonByName("btn_bag"); }
  std::string getRewardIconUrl(const core::Value& reward) override { return manager::rewardIconUrl(reward); }
};

// Around the campaign's own (its panels and experience count), which answers first.
class HudCopyCounter final : public copy_ports::CopyHudPort {
 public:
  explicit HudCopyCounter(copy_ports::CopyHudPort* before) : before_(before) {}
  void setStrengthValue(std::int64_t value) override {
    GC_KEEP(CopyHudPort::setStrengthValue(value));
    if (before_) before_->setStrengthValue(value);
    hud::mainUIMgr().getRoleTop()->setValue("con_strength", value);
  }
  void resetCountCopyExp() override {
    GC_KEEP(CopyHudPort::resetCountCopyExp());
    if (before_) before_->resetCountCopyExp();
  }

 private:
  copy_ports::CopyHudPort* before_;
};

class HudHeroTopBar final : public soldier_ports::RoleTopPort {
 public:
  void setVisible(bool on) override { hud::mainUIMgr().getRoleTop()->node()->setVisible(on); }
  void reduceValue(std::string_view counter, std::uint32_t amount) override {
    hud::mainUIMgr().getRoleTop()->reduceValue(counter, amount);
  }
};

}  // namespace

void registerHudFeature(FeatureContext& ctx) {
  ctx.emplace<hud::MainUIMgr>();
  auto& root = ctx.root();
  root.provide<city::ports::MainHudPort>(std::make_unique<HudHost>());
  root.provide<manager::HudTopBarPort>(std::make_unique<HudTopBar>());
  root.provide<manager::TipsRewardPort>(std::make_unique<HudTipsTargets>());
  root.provide<copy_ports::CopyPanelsPort>(std::make_unique<hud::BorrowedPanels>());
  root.provideOver<copy_ports::CopyHudPort>([](auto* before) { return std::make_unique<HudCopyCounter>(before); });
  root.provide<soldier_ports::RoleTopPort>(std::make_unique<HudHeroTopBar>());
  root.provide<fight::FightChatPort>(std::make_unique<hud::FightChatStrip>());
}

}  // namespace game
