#pragma once
// CopySearchCompleteUI: the copy-cleared window. A banner and up to three stars (three for
// no hero lost in the last fight, two for one, one for more); it may go only once every
// star is in, and its dismissal leaves the copy scene, first waiting for the next copy
// while the closing commit is unanswered. Opened by the command "show copyComplete".
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "display/ArmatureSprite.h"
#include "ui/UIClass.h"

namespace game {

class CopySearchCompleteUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "CopySearchCompleteUI";
  static constexpr const char* kWaitKey = "CopySearchCompleteUI";
  static constexpr const char* kTimeout = "副本结算超时，请稍后再试";
  static constexpr double kStarGap = 0.16;
  static constexpr double kStarFade = 0.12;
  static constexpr double kLeaveWait = 1.0;
  static constexpr int kBannerStop = 72;

  // 3 for 0 heroes lost, 2 for 1, 1 for more.
  static int starsFor(int lost);

  void ctor() override;
  void onShow() override;
  bool onBeforeClose() override { return !isClose; }
  void onClose() override;

  std::vector<engine::NodePtr> star_list;
  display::ArmatureSpritePtr fbtg, fbtg_bg;
  bool isClose = false;
  int stars = 0;
  int litStars = 0;  // lit so far

 private:
  void showBanner();
  void showStars();
  void dismiss();
  void leaveScene();
  void endWait();
  bool dismissed_ = false;
  bool waiting_ = false;
  core::EventMgr::EventList events_;
  core::EventMgr::EventList waitEvents_;
};

void registerCopySearchCompleteUI();

}  // namespace game
