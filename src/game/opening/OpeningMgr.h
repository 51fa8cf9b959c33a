#pragma once
// OpeningMgr: the road from the decoded player record to the first scene of a login. It
// enters the empty scene "opening", runs the pending steps of `user_step` (one a frame),
// shows a new account the notice screen once, preloads six design tables (one a frame)
// and the line-up's models, waits for the campaign and then starts the first copy's
// fight, opens the campaign map or shows the main city, keeping the loading screens and a
// slowly rising fake progress up while it waits.
//
// Commands: "opening continue", "opening hide preload" (keepLoading).
//
// Unlike a plain reading of the road, it ends every wait: a logout stops its loops and
// timers and forgets the login's state; a copy refused, or whose request ran out of time
// (the copy's own request on the session's ledger; the opening sends none), shows the
// main city; waiting longer than the setting "opening_overtime" (30 s)
// for the line-up or the first fight's copy steps ends in a message box over the login
// screen; a direct fight that starts none (short of stamina, nothing asked, or given up by
// the campaign on a refusal or its overlay's time-out) shows the campaign map instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Node.h"

namespace game {

class OpeningMgr {
 public:
  static constexpr const char* kOverTimeText = "进入游戏超时，请重新登录";
  static constexpr const char* kNoticeTextFile = "image/ui/Opening/zhuang/content.txt";
  static constexpr double kNoticeFade = 1.5;
  static constexpr double kContinueDelay = 0.1;

  // What the road is waiting for; None before initialize and once a first scene showed.
  enum class Wait { None, Steps, Preload, Campaign, LineUp, Chunks, Fight };

  OpeningMgr();  // binds the commands, listens to UserLogout, LoadOverTime and SceneShow
  ~OpeningMgr();
  OpeningMgr(const OpeningMgr&) = delete;
  OpeningMgr& operator=(const OpeningMgr&) = delete;

  void initialize();
  void doInitialize();
  // `OpeningMgr.continue`: the pending step of `user_step`, or the returning-account road.
  void continueSteps();
  void showB();
  void preLoad();
  void preLoadModel();
  void enterMainScene();
  void checkEnterCopyScene(std::uint32_t copyId);
  void checkShowPreload();
  void firstFight();
  // "opening hide preload".
  void hidePreload(bool keepLoading);
  // Logout: every loop and timer stops, the notice goes, the state starts again.
  void clear();

  // The notice screen's content layer while it is on screen, and its button.
  const engine::NodePtr& getViewB() const { return viewB_; }
  const engine::NodePtr& noticeButton() const { return button_; }
  bool needShowB() const { return needShowB_; }
  bool hasPreLoad() const { return hasPreLoad_; }
  bool shouldShowPreload() const { return shouldShowPreload_; }
  std::optional<double> perloadPercent() const { return perload_percent_; }
  Wait waiting() const { return wait_; }
  // How long the current road has waited with no notice screen up (seconds).
  double waited() const { return waited_; }
  // Tables of the preload list loaded so far in this pass.
  std::size_t preloaded() const { return preloadIndex_; }

 private:
  void runStep(std::uint32_t key);
  void startRoadClock();
  void stopLoops();
  void removeNotice();
  void onNoticeTapped();
  void waitForCampaign();
  bool pollCampaign();
  void showCampaignMap();
  void showCurrentScene();
  // A system line naming the scene the road ended in.
  void announce();
  void startFight();
  void showMapInstead(const std::string& why);
  void showCityInstead(const std::string& why);
  void onOverTime();
  bool live(std::uint64_t generation) const { return generation == generation_; }

  bool needShowB_ = false;
  engine::NodePtr viewB_;
  engine::NodePtr blackB_;
  engine::NodePtr button_;
  bool tapped_ = false;
  bool hasPreLoad_ = false;
  bool shouldShowPreload_ = false;
  std::optional<double> perload_percent_;
  core::TimerId preload_timer_ = 0;
  core::TimerId stepTimer_ = 0;
  std::size_t preloadIndex_ = 0;
  Wait wait_ = Wait::None;
  double waited_ = 0;
  std::uint64_t generation_ = 0;  // a callback of an earlier login finds a newer one

  core::EventMgr::EventList events_;
};

OpeningMgr& openingMgr();

}  // namespace game
