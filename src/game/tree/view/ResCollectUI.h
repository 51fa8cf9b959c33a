#pragma once
// ResCollectUI: the world tree in the copy window's material tab, a plain node the copy
// window places itself. It shows one tree in the model's view mode: the own tree with its
// six material points or its three bless choices, another tree to bless, or the two
// camps to defend, protect or attack; a menu leads to the loot, reward and rule windows.
// The node keeps no tree state of its own: it rebuilds from the model on ResFightTreeInfo.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game::tree::view {

class ResCollectUI;

// One material collection point.
class ResCollectItem {
 public:
  static constexpr const char* kLayout = "image/ui/ResFightUI/mainUI/ResCollectItem.ExportJson";
  ResCollectItem(int level, std::function<void(int level)> callback);
  ~ResCollectItem();
  void init();
  void update(const trans::SUserCopyMaterial* record);
  // The tutorial presses point 1 through this; it behaves as a real touch.
  void onTouchBegin();
  void onTouchEnd();
  void setAble();
  void setUnable();
  void destroy();
  void setTouch(bool on);
  void tick();

  engine::NodePtr node, item_icon, tipbox, pedestal, item_name, left_time_txt, countdown_txt;
  int level = 0;
  std::function<void(int)> callback;
  bool able = false;
  bool touchOn = true;
  std::int64_t left_collect_times = 0;
  core::TimerId timer = 0;
  std::optional<std::int64_t> timer_end_time;
  // The point list's length at the last update (a locked point past it locks again).
  std::size_t listLength = 0;

 private:
  void startCountdown();
  void stopCountdown();
  void showCount();
};

// The menu in the top right corner.
struct ResCollectMenu {
  static constexpr const char* kLayout = "image/ui/ResFightUI/mainUI/ResCollectMenu.ExportJson";
  ResCollectMenu();
  ~ResCollectMenu();
  void updateScore();
  void destroy();
  engine::NodePtr node, btn_ld, btn_fs, btn_gj, btn_reward, left_active_score, cd, btn_hyz;
  core::EventMgr::Handler onCoin;
};

// The bless block: the three choices, the counters frame, the bless button and cooldown.
struct ResCollectBless {
  static constexpr const char* kLayout = "image/ui/ResFightUI/mainUI/ResCollectBless.ExportJson";
  ResCollectBless();
  void rebuild(bool isSelf);
  engine::NodePtr node, kuang, bless, cd;
  std::array<engine::NodePtr, 3> levels;
  bool isSelf = true;
};

// The camps block: the left (own) and right (protector) camps.
struct ResCollectCamp {
  static constexpr const char* kLayout = "image/ui/ResFightUI/mainUI/ResCollectCamp.ExportJson";
  ResCollectCamp();
  void rebuild(bool isSelf);
  void touchCamp(bool left);
  engine::NodePtr node, home_btn, self_camp, fried_camp;
  std::optional<trans::STreeDefence> leftCamp, rightCamp;
  bool isSelf = true;
  bool attack = false;
};

class ResCollectUI : public engine::Node {
 public:
  static constexpr const char* kTitleLayout =
      "image/ui/ResFightUI/mainUI/ResCollectTitle.ExportJson";
  static constexpr double kWidth = 1136, kHeight = 640;
  static const std::array<engine::Vec2, 6> kPointPositions;

  static std::shared_ptr<ResCollectUI> create();
  const char* typeName() const override { return "ResCollectUI"; }
  ~ResCollectUI() override;

  void updateData();
  void updateMaterialList();
  void updateMaterialPoint(const trans::SUserCopyMaterial& record);
  void onPaperSkillChange();
  void playBackBg();
  void collect(int level);
  void onClose();
  // A member named `material_points_<level>` (the tutorial's address), or none.
  ResCollectItem* materialPoint(const std::string& name) const;

  engine::NodePtr bgImg, title, homeBtn, backBg;
  std::vector<std::unique_ptr<ResCollectItem>> material_points;
  std::unique_ptr<ResCollectBless> bless;
  std::unique_ptr<ResCollectCamp> camp;
  std::unique_ptr<ResCollectMenu> skillArea;
  core::TimerId cdTimer = 0;
  bool isSelf = true;
  std::uint32_t shownTarget = 0;  // the tree whose owner's name the title waits for

 private:
  void build();
  void tickCd();
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
  bool closed_ = false;
};

}  // namespace game::tree::view
