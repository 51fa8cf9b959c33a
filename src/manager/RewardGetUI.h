#pragma once
// RewardGetUI: the generic reward popup. It shows up to four rewards ({cate, objid, val})
// as cells with icon, name and amount, and an OK button that is live only when the rewards
// can be taken. It is opened as a special popup (a touch outside closes it) and then given
// its data; whichever way it closes, the close callback runs.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ImageSource.h"
#include "ui/UIClass.h"

namespace manager {

class RewardGetUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "RewardGetUI";
  static inline const std::string kFolder = "image/ui/RewardGetUI/";
  static inline const std::string kLayout = kFolder + "rewardGetMain.ExportJson";
  static inline const std::string kItemLayout = kFolder + "item.ExportJson";
  static inline const std::string kOkTrail = "RewardGetUI click btnOk";
  static constexpr std::size_t kCells = 4;
  static constexpr int kCellZ = 10;
  static constexpr engine::Vec2 kFigureAt{50, 50};  // rune figure and hero avatar in a cell

  const char* typeName() const override { return "RewardGetUI"; }

  void ctor() override;
  void onShow() override {}
  void onClose() override;

  // The can-get flag counts as true when absent. Stores the four values and redraws.
  void setData(core::Value rewards, std::optional<bool> can = std::nullopt, std::string text = {},
               std::function<void()> onClosed = {});
  void updateData();
  void resetPostion();

  // The OK button's release.
  void onOk();

  double h = 155;
  std::vector<double> pos1, pos2, pos3, pos4;
  std::vector<engine::NodePtr> itemList;
  core::Value coins;
  bool canGet = true;
  std::string cue;
  std::function<void()> callBack;
  std::size_t coinLen = 0;
  engine::NodePtr btnOk;

 private:
  struct CellLook {
    engine::Vec2 iconAt;
    engine::NodePtr box, icon, name, num;
    engine::ui::ImageSource boxImage;
  };
  void fillCell(std::size_t index, const core::Value& reward);
  void clearCell(std::size_t index);

  std::vector<CellLook> looks_;
  bool closing_ = false;
};

// Registers the window class "RewardGetUI" (layout kLayout, show style small-to-big) with
// the window manager; the start-up calls it once the window manager is loaded.
ui::WindowClassPtr registerRewardGetUI();

}  // namespace manager
