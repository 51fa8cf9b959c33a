#pragma once
// RankUI: the leaderboards window. A column of ranking slots, the selected ranking's top 50
// with the player's own row at the bottom, real time or yesterday, a refresh button; the
// fight-power and diamond-points slots show the time left of their activity and lead to the
// activity window through a floating button. RankTypeUntil is a slot button, RankUIUntil a
// ranking row.
#include <array>
#include <cstdint>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

struct RankTypeUntil {
  static constexpr const char* kLayout = "image/ui/RankUI/RankTypeUntil.ExportJson";
  static engine::NodePtr createView(std::uint32_t slot);
};

struct RankUIUntil {
  static constexpr const char* kLayout = "image/ui/RankUI/RankUIUntil.ExportJson";
  static constexpr double kWidth = 550, kHeight = 95;
  // A row; filled when an entry is given.
  static engine::NodePtr createView(const trans::SRankData* entry, std::uint32_t position);
  static void refreshData(const engine::NodePtr& row, const trans::SRankData& entry, std::uint32_t position);
};

class RankUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "RankUI";
  static constexpr const char* kLayout = "image/ui/RankUI/RankUI.ExportJson";
  static constexpr const char* kFolder = "image/ui/RankUI/";
  static constexpr const char* kActivityButton = "image/icon/suspendbtn/ui_activity_rank.png";
  static constexpr int kFightValueFamily = 17;
  static constexpr int kGoldNumFamily = 19;

  void ctor() override;
  void onShow() override;
  void onClose() override;

  void pressIndex(std::uint32_t slot);
  void refreshView();
  // The one-second timer's work.
  void tick();
  void pressRealTime();
  void pressYesterday();
  void pressRefresh();
  void touchSlot(std::uint32_t slot);
  void touchActivityButton();

  const std::vector<std::uint32_t>& offered() const { return ranklist_; }
  std::uint32_t lastPressed() const { return lastPressed_; }
  engine::NodePtr slotButton(std::uint32_t slot) const;
  bool badgeShows(std::uint32_t slot) const;
  const std::vector<engine::NodePtr>& rows() const { return list_; }
  engine::NodePtr ownRow() const { return ownRow_; }
  engine::NodePtr activityButton() const { return floatBtn_; }

 private:
  void header();
  void setUpSlots();
  void offerActivityButton();
  void removeActivityButton();
  void placeActivityButton();
  bool activityRuns(const char* name) const;

  std::array<engine::NodePtr, 11> savelist_{};
  std::vector<std::uint32_t> ranklist_;
  std::vector<engine::NodePtr> list_;
  engine::NodePtr ownRow_, floatBtn_;
  std::uint32_t lastPressed_ = 1;
  bool firstTick_ = true;
  core::TimerId timer_ = 0, offerTimer_ = 0;
  core::EventMgr::Handler on_;
};

void registerRankWindows();

}  // namespace game
