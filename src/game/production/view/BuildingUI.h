#pragma once
// The building window "BuildingUI" of the gold mine and the sun well: level, output per
// minute, store, the next level's gains, description, upgrade condition, the countdown to
// the first bubble and the speed button that leads to the speed-up window.
#include <cstdint>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "ui/UIClass.h"

namespace game {

class BuildingUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BuildingUI";
  static constexpr const char* kLayout = "image/ui/NHolyUI/NHolyUI.ExportJson";

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateFigures();
  void showCountdown();
  void onSpeed();

  std::uint32_t type = 0;
  double remaining = 0;

 private:
  void stopTimer();
  core::TimerId timer_ = 0;
  core::EventMgr::Handler onDouble_;
  bool listening_ = false;
};

void registerBuildingWindows();

}  // namespace game
