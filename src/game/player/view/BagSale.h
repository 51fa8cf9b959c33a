#pragma once
// "BagSale": chooses how many of one owned item to sell for money or to use; and "BagUse":
// the choose-one chest, whose up to four rewards are shown and one of them taken. Both get
// their item through setData before they open.
#include <memory>
#include <optional>
#include <vector>

#include "game/player/view/BagItem.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class BagSale : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BagSale";
  static constexpr const char* kLayout = "image/ui/bagUI/BagSale.ExportJson";
  static constexpr const char* TypeSale = "TypeSale";
  static constexpr const char* TypeUse = "TypeUse";
  static constexpr const char* kTooMuch = "体力太多，先消耗一些吧";

  static void setData(const trans::SUserItem& item, const std::string& mode);

  void ctor() override;
  void onShow() override;
  void updateData();
  void renderUpdate();
  void confirm();

  std::optional<trans::SUserItem> userItem;
  std::string type;
  std::int64_t maxCount = 20;
  std::int64_t saleCount = 1;
  std::int64_t salePrice = 0;
};

// The chest handed to "BagUse", kept in the root until the next setData. A state holder:
// the root's own instance is the implementation, no feature provides another.
struct BagUseInput {
  std::optional<trans::SUserItem> item;
};

class BagUse : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BagUse";
  static constexpr const char* kLayout = "image/ui/bagUI/BagUse.ExportJson";
  static constexpr const char* kChoose = "请选择奖励";
  static constexpr double kCellScale = 0.7142857142857143;

  static void setData(const trans::SUserItem& item);
  // The chest's choices in the table's order (ascending row id), at most four shown.
  static std::vector<trans::S3UInt32> choicesOf(std::uint32_t chestId);

  void ctor() override;
  void onShow() override { updateData(); }
  void dispose() override;
  void updateData();
  void choose(int position);
  void confirm();

  std::optional<trans::SUserItem> userItem;
  std::vector<BagItemPtr> itemList;
  std::optional<int> index;
  engine::NodePtr m_selectRect;
};

void registerBagSaleAndUse();

}  // namespace game
