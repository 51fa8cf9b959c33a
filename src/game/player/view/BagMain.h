#pragma once
// "BagMain": the common bag in a grid of four cells a row under four side tabs, and the
// panel of the selected item with its sell and get-or-use buttons. The tab and the
// selected position live in ItemData, so the bag reopens where it was.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/ui/TableView.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game {

class BagMain : public ui::UIWindow {
 public:
  static constexpr const char* kName = "BagMain";
  static constexpr const char* kLayout = "image/ui/bagUI/BagMain.ExportJson";
  static constexpr const char* kInfoLayout = "image/ui/bagUI/BagInfo.ExportJson";
  static constexpr const char* kEmptyText = "亲！你还要继续努力哦";
  static constexpr int kColumns = 4;
  static constexpr std::size_t kMinCells = 16;
  static constexpr engine::Vec2 kGridAt{548, 30};
  static constexpr engine::Size kGridSize{465, 460};

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateData();
  void updateRight();
  void updateLeft();
  void setCurrentState(int tab);
  void setSelectItemIndex(int position);
  void updateSelect(std::optional<int> position = std::nullopt);
  void setNoneBg(bool show);
  void onSale();
  void onGain();
  // The cell at a position while its row is built, or none.
  BagItemPtr cellAt(int position) const;
  std::size_t rows() const { return (dataLen + kColumns - 1) / kColumns; }

  std::vector<trans::SUserItem> userItem_list;
  std::optional<trans::SUserItem> userItem;
  std::size_t dataLen = kMinCells;
  std::vector<BagItemPtr> item_contat;
  engine::ui::TableViewPtr tableView;
  engine::NodePtr infoview;
  engine::NodePtr m_selectRect;
  engine::NodePtr noneBg, noneTips;

 private:
  engine::NodePtr info(std::string_view path) const;
  void fillCell(engine::Node& row, int rowNumber, int column);
  engine::NodePtr makeRow();
  std::map<engine::Node*, std::vector<BagItemPtr>> rowCells_;
  core::EventMgr::Handler onItems_;
};

void registerBagMain();

}  // namespace game
