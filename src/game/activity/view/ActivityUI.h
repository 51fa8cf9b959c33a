#pragma once
// The activity window "ActivityUI": the activities of one family at a time in a list, the
// selected one's title, time and description, and the side panel `ActivityInfo` with its
// reward lines (condition lines with a claim button, rank bands with the own place in the
// rank line `ActRankItem`, or the jump panel `WonderfulInfo`). All data comes from
// ActivityData; the window follows activityListUpdate, activityGetReward and RankIndex.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/activity/ActivityData.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

// The rank line: the player's place in a rank activity and the way to its board.
struct ActRankItem {
  static std::shared_ptr<ActRankItem> create();
  void setData(const trans::SActivityData& data);
  void updateData();
  void onButton();
  engine::NodePtr node, rank_btn, rank_txt;
  std::optional<trans::SActivityData> AData;
  std::uint32_t rankType = 0;
};

// The jump panel: a jump activity's description and the button to its content.
struct WonderfulInfo {
  static std::shared_ptr<WonderfulInfo> create();
  void setData(const trans::SActivityInfo& info);
  void updateData();
  void onButton();
  engine::NodePtr node, btn, txtCondName;
  std::optional<trans::SActivityInfo> infoData;
  std::optional<trans::SActivityOpen> openData;
  std::optional<trans::SActivityData> AData;
};

// One reward line's cell in the panel.
struct ActivityLineCell {
  engine::NodePtr node, txtCondName, curValue, btnGet, geted, mail_return, bg;
  std::vector<engine::NodePtr> slots;  // three reward slots (rewardItem layouts)
  std::vector<trans::S3UInt32> coins;  // what the shown slots hold
  std::optional<trans::SActivityFactor> factor;  // carried by the claim button
  int dIndex = -1;                               // line index from 0
  int position = -1;                             // cell position from 0
};

// One line of the panel: a condition line or a rank band.
struct ActivityPanelLine {
  std::optional<ActivityData::Line> line;
  server::RankRewardPtr rank;
};

class ActivityInfo : public std::enable_shared_from_this<ActivityInfo> {
 public:
  static constexpr double kWidth = 674, kHeight = 308, kCellWidth = 507, kCellHeight = 149;
  static std::shared_ptr<ActivityInfo> create();
  void setData(int position, const trans::SActivityInfo& info);
  void updateData();
  void updateRank();
  void onShow();
  void onClose();
  void updateItemData(ActivityLineCell& cell, int i);
  void onClaim(const ActivityLineCell& cell);
  void onGetReward();
  ActivityLineCell* cellAt(int position);

  engine::NodePtr node;  // a plain node
  std::optional<trans::SActivityInfo> infoData;
  std::optional<trans::SActivityOpen> openData;
  std::optional<trans::SActivityData> AData;
  bool isRankAct = false;
  std::vector<ActivityPanelLine> dataList;
  int qIndex = -1;
  std::shared_ptr<ActRankItem> rankItem;
  std::shared_ptr<WonderfulInfo> wonderful;
  std::vector<std::shared_ptr<ActivityLineCell>> cells;
  engine::NodePtr tableOwner, table;

 private:
  std::shared_ptr<ActivityLineCell> makeCell();
  core::EventMgr::Handler onRank_;
};

// One activity's cell in the window's list.
struct ActivityListCell {
  engine::NodePtr node, txt_name, icon, selected;
  int position = 0;  // from 1
};

class ActivityUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ActivityUI";
  static constexpr double kCellWidth = 118, kCellHeight = 112, kListHeight = 382;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;
  void updateData();
  void updateItemData(ActivityListCell& cell, int i);
  // The cell may be off screen (none): the texts and the panel follow anyway.
  void changeSelected(ActivityListCell* cell, int i);
  void selectTab(std::uint32_t family);
  void touchCell(int i);
  void updateRank();
  void onGetReward();
  static std::string getMenuResByFamily(std::uint32_t family);
  static std::string timeText(const trans::SActivityInfo& info);
  ActivityListCell* cellAt(int i);

  std::vector<std::uint32_t> showList;
  std::vector<trans::SActivityInfo> dataList;
  std::vector<std::shared_ptr<ActivityListCell>> itemList;
  bool getRewardUpdate = false;
  std::shared_ptr<ActivityInfo> info;
  std::vector<engine::NodePtr> tabs;
  engine::NodePtr listOwner, table;

 private:
  core::EventMgr::Handler onList_, onReward_, onRank_;
};

void registerActivityWindows();

}  // namespace game
