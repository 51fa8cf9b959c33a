#pragma once
// FightResultUI: the window over a finished fight: the victory panel (banner, stars and,
// in campaign fights, the team experience bar and the rewards), the defeat panel (banner
// and advice cards) or a won trial's five cards. It may close once its panel is done, by
// a tap or by itself 2 s later; closing runs the release callback once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "game/fight/hud/FightLayout.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game::fight::hud {

struct ResultPanel;

class FightResultUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "FightResultUI";
  static constexpr const char* kCanClose = "canCloseFightResultUI";
  static constexpr const char* kShowLevelUp = "showLevelUp";
  static constexpr double kAutoClose = 2;

  // Shared by the class: one result window exists at a time.
  static inline bool isClose = false;
  static inline std::shared_ptr<display::ArmatureSprite> eff, eff_bg;
  static inline std::vector<engine::NodePtr> star_list;

  const char* typeName() const override { return "FightResultUI"; }
  void ctor() override;
  // Builds the panel once; later calls do nothing.
  void showResult(std::uint32_t winCamp, std::vector<trans::S3UInt32> coins, std::function<void()> cb);
  void onShow() override;
  bool onBeforeClose() override { return !isClose; }
  void onClose() override;
  void dispose() override;
  // A tap anywhere on the window.
  void tap();

  std::string camp;
  engine::NodePtr ui;
  std::function<void()> callback;
  core::TimerId tid = 0;
  std::shared_ptr<ResultPanel> panel;
  std::vector<trans::S3UInt32> coins_list;  // the trial's rewards, used up by the cards

 private:
  void startAutoClose();
  static void closeNow();
  void runCallback();
  core::EventMgr::Handler listener_;
  bool closing_ = false;
};

// Registers the window class.
void registerFightResultUI();
// Registers it and installs it as the controller's result screen.
void installFightResult(core::Services& root);

}  // namespace game::fight::hud
