#pragma once
// CopyPresentUI: an area's reward of one tab, the clear reward until it is taken and the
// full-star reward after it. It shows whether the reward is locked, still counting stars,
// due or taken, and claims a due one by its button or by any other close, once per
// opening; the map's star box follows the server's answer.
//
// Command: "CopyPresentUI show" ({showType, area_id, area_attr}).
#include <array>
#include <cstdint>
#include <memory>

#include "ui/UIClass.h"

namespace game {

class CopyPresentUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "CopyPresentUI";
  static constexpr const char* kLayout = "image/ui/CopyAreaRewardUI/rewardGetMain.ExportJson";
  static constexpr const char* kItemLayout = "image/ui/CopyAreaRewardUI/item.ExportJson";
  static constexpr const char* kStarBack = "CopyAreaRewardUI/CopyAreaReward_bgstar.png";
  static constexpr const char* kLocked = "CopyAreaRewardUI/img1.png";

  void ctor() override;
  void onClose() override;
  void showUI(std::uint32_t showType, std::uint32_t areaId, std::uint32_t areaAttr);

  std::uint32_t area_id = 0;
  std::uint32_t showType = 1;
  std::uint32_t area_attr = 1;
  bool success = false;
  std::size_t coinLen = 0;
  int state = 0;
  std::array<engine::NodePtr, 4> cells;

 private:
  void claim();
  std::string takenImage_;
};

void registerCopyPresentUI();

}  // namespace game
