#pragma once
// The weekly VIP pack window "VipActivityUI": a scrollable strip of VIP levels from 0 to
// the top pack level and, for the shown level, the pack's rewards, both prices, the
// countdown to the weekly refresh and the buy button. The pack panel "VipBuyUI" is the
// same offer without the strip, for the recharge window's privilege view.
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "game/vip/view/VipOffer.h"
#include "platform/engine/ui/Layout.h"
#include "ui/UIClass.h"

namespace game {

// One level button of the strip.
class VipBtn : public engine::ui::Layout {
 public:
  static constexpr double kWidth = 106, kHeight = 55;
  static std::shared_ptr<VipBtn> create(int level);
  const char* typeName() const override { return "VipBtn"; }
  void setPoint(bool on);
  int lev = 0;
};

class VipActivityUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "VipActivityUI";
  static constexpr const char* kLayout = "image/ui/VipActivityUI/VipActivity.ExportJson";
  static constexpr const char* kShowCommand = "show VipActivity";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateData();
  void setArrows();
  void moveSelectBox();
  void scrollFor(int prev, int next, double time);
  void select(int level);  // a level button or an arrow

  int cur_selected = 0;
  std::vector<std::shared_ptr<VipBtn>> btn_list;
  engine::NodePtr selected_box, strip, left_arrow, right_arrow, txt_vip;
  VipOffer offer;
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> event_list;

 private:
  void listen();
  void unlisten();
};

// The pack panel: its own level, never the model's selection.
class VipBuyUI {
 public:
  static constexpr const char* kName = "VipBuyUI";
  static constexpr const char* kLayout = "image/ui/VipActivityUI/VipBuy.ExportJson";
  static constexpr const char* kOwner = "VipPayUI";

  static std::unique_ptr<VipBuyUI> create();
  ~VipBuyUI();
  VipBuyUI(const VipBuyUI&) = delete;
  VipBuyUI& operator=(const VipBuyUI&) = delete;

  void setLevel(int level) { cur_selected = level; }
  void onShow();
  void onClose();
  void updateData() { offer.updateData(cur_selected); }

  engine::NodePtr node;
  int cur_selected = 1;
  VipOffer offer;
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> event_list;

 private:
  VipBuyUI() = default;
  core::EventMgr::Handler onWeek_;
  bool listening_ = false;
};

void registerVipWindows();
// The window classes and the command "show VipActivity", owned by the root.
void registerVipViews(core::Services& root);

}  // namespace game
