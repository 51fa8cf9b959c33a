#pragma once
// BagItem: the square cell that shows one item or one reward: a quality frame, an icon and
// a count in the bottom-right corner, counts of ten thousand and more shown in units of
// ten thousand with the "W.png" marker. Built from the shared layout; users keep the cell
// and call its setters again after a change (it listens to nothing).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game {

class BagItem {
 public:
  static constexpr const char* kLayout = "image/ui/Common/Item.ExportJson";
  static constexpr engine::Vec2 kCorner{98, 11};
  static constexpr const char* kMarkerFrame = "W.png";

  // A new cell from the layout (the shared one when no path is given).
  static std::shared_ptr<BagItem> create(const std::string& layout = kLayout);

  void setItemIcon(std::uint32_t itemId);
  void setItemCount(std::optional<std::int64_t> count);
  void setReward(const trans::S3UInt32& reward);
  void showTips(bool on);

  // The tree and its named parts.
  engine::NodePtr node;
  engine::NodePtr item_quality, item_icon, item_num, item_num_line, btn_item_delect, item_bg;

  std::optional<std::int64_t> count;
  std::int64_t num = 0;
  std::shared_ptr<engine::Node> w;  // the marker, made on first need
  std::optional<double> scalew;
  std::optional<trans::S3UInt32> reward;

  // What users hang on their cells.
  std::optional<trans::SUserItem> userItem;
  int index = 0;
  std::optional<trans::S3UInt32> data;
  engine::NodePtr itemName;

 private:
  void placeCount();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the touch handler outlives no cell
};

using BagItemPtr = std::shared_ptr<BagItem>;

}  // namespace game
