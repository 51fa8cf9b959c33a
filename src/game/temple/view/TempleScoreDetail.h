#pragma once
// The temple score detail "TempleScoreDetail": the day's count and points of each of the
// nine score kinds, the score total and its gain since the baseline, and the score reward
// on offer (or the next goal) with its take button.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "server/tables/TotemTables.h"
#include "ui/UIClass.h"

namespace game {

// One line of a score kind: what its two texts read.
struct ScoreKindLine {
  std::string score;  // "+ " and the day's points
  std::string text;   // the kind's line with the day's count
};
ScoreKindLine scoreKindLine(int kind);

class TempleScoreDetail : public ui::UIWindow {
 public:
  static constexpr const char* kName = "TempleScoreDetail";
  static constexpr const char* kFolder = "image/ui/TempleUI/";
  static constexpr const char* kLayout = "image/ui/TempleUI/TempleScoreDetailUI.ExportJson";
  static constexpr const char* kItemLayout = "image/ui/TempleUI/ScoreDetailItem.ExportJson";
  static constexpr int kCells = 4;
  static constexpr const char* kTip = "积分达到%s可领取";

  const char* typeName() const override { return "TempleScoreDetail"; }
  void ctor() override;
  void delayInit() override;
  void onShow() override;
  void onClose() override;
  void updateData();
  void onTake();

  server::TempleScoreRewardPtr reward;
  std::array<BagItemPtr, kCells> cells{};
  std::vector<engine::NodePtr> rows;
  engine::NodePtr get_btn, cur_score, add_score, scroll, tips_txt;
  bool takeable = false;

 private:
  core::EventMgr::EventList events_;
};

}  // namespace game
