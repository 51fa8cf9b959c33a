#pragma once
// A reward cell of the VIP packs: a square of 102 points (contents scaled to a given
// width) with a plain item background, the reward's icon and its amount in digits at the
// lower right, amounts from ten thousand on shown in ten thousands with the "W" picture.
// A touch shows the reward's tip 100 points below the cell.
#include <optional>

#include "platform/engine/ui/Layout.h"
#include "server/StaticDataMgr.h"

namespace game {

class VipItem : public engine::ui::Layout {
 public:
  static constexpr const char* kClassName = "Item";
  static constexpr const char* kDigits = "image/ui/bagUI/bag_num.png";
  static constexpr const char* kTenThousands = "W.png";
  static constexpr const char* kBackground = "image/ui/Common/item_bg.png";

  static std::shared_ptr<VipItem> create(const server::Triple& reward, std::optional<double> size = std::nullopt);
  const char* typeName() const override { return "VipItem"; }

  void showTip();

  server::Triple reward;
  engine::NodePtr bg, icon, num, w;
};

}  // namespace game
