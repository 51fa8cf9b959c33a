#pragma once
// The quick-buy prompt "ActTipsUI": what one purchase costs and yields and how many of
// today's are used; without purchases left it offers the VIP recharge instead.
#include "core/EventMgr.h"
#include "ui/UIClass.h"

namespace game {

class ActTipsUI : public ui::UIWindow {
 public:
  static constexpr const char* kLayout = "image/ui/ActTipsUI/ActTipsUI.ExportJson";
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void onUpdateData();

 private:
  core::EventMgr::Handler onCoin_;
  double usageY_ = 0;
};

void registerActTipsUI();

}  // namespace game
