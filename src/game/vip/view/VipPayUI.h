#pragma once
// The recharge window "VipPayUI": a header with the VIP level, the bar and what the next
// level still needs, over either the pay list (one PayRender per offer; a tap hands the
// purchase to the platform and waits for nothing) or the privilege view, which steps
// through the VIP levels beside the weekly pack of the shown level (VipBuyUI).
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "game/vip/view/VipActivityUI.h"
#include "game/vip/view/VipPayRules.h"
#include "server/tables/ShopTables.h"
#include "ui/UIClass.h"

namespace game {

class PayRender {
 public:
  static constexpr const char* kLayout = "image/ui/VipUI/PayRender.ExportJson";
  // One entry for the offer; none when the layout cannot be read.
  static std::unique_ptr<PayRender> create(server::PayPtr row);
  // Frees the entries' shared layout, so the next window reads it again.
  static void dispose();
  void setRender(const server::PayPtr& row);
  void onTap();

  engine::NodePtr node;
  server::PayPtr data;
};

class VipPayUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "VipPayUI";
  static constexpr const char* kLayout = "image/ui/VipUI/VipPayUI.ExportJson";
  static constexpr const char* kEffects = "image/armature/ui/VipPayUI/";
  enum Mode { PAY = 1, RIGHTS = 2 };

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void refresh(bool first = false);
  void updateVipUpPanel(int level);
  void updateVipUpgradeTitle(double missing, int level);
  void updateVipLayout(int level);
  void showPayItem(const std::vector<server::PayPtr>& rows);
  void showRightContent(int level);
  void showUpgradeCondition();
  void updateSize();
  void setBtnEnabled(int shown, int playerLevel);
  void setBtnStale(const engine::NodePtr& button, bool enabled);
  void onSwitch();
  void onStep(int by);
  // The step buttons' `canHandel`: false draws them grey; they stay touchable.
  bool prevCanHandel = false, nextCanHandel = true;

  int switch_ = PAY;  // `switch` is a keyword
  int sLevel = 1;
  std::unique_ptr<VipBuyUI> activityui;
  std::vector<engine::NodePtr> txtObjList;  // first, rmb, mid, day, last, vip_lev
  std::vector<std::unique_ptr<PayRender>> entries;
  engine::NodePtr vip_num, exp_bar, btn_switch, pay_layer, con_pay, right_layer, vip_lev, img_privilege, con_right,
      btn_prev, btn_next, img_bg, img_badge;

 private:
  void writeLine(const vip_pay::UpgradeLine& line);
  void listen();
  void unlisten();
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
  bool effectsAdded_ = false;
};

// Registers the window class (with the pack windows').
void registerVipPayWindow();

}  // namespace game
