#pragma once
// The opening targets' window "ActivityOpenTargetUI": seven day tabs, up to four group
// tabs of the chosen day, and the chosen group either as a list of targets (progress,
// rewards, claim buttons) or as one discounted purchase. Claims and purchases go straight
// to the server; their effect comes back through the server variables, which make the
// model announce `actOpenTargetUpdate`.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/EventMgr.h"
#include "game/opentarget/OpenTargetData.h"
#include "game/player/view/BagItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/TableView.h"
#include "ui/UIClass.h"

namespace game {

// One target line of the list.
struct ActivityOpenTargetItem {
  static constexpr const char* kLayout = "image/ui/ActivityOpenTarget/ActivityOpenTargetItem.ExportJson";
  static constexpr int kSlots = 4;
  engine::NodePtr node, bg, btn_get, fla_getted, txt_rate, txt_desc;
  std::array<BagItemPtr, kSlots> slots;
  server::OpenTargetPtr row;  // the row the claim button carries
};

class ActivityOpenTargetUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ActivityOpenTargetUI";
  static constexpr const char* kFolder = "image/ui/ActivityOpenTarget/";
  static constexpr const char* kLayout = "image/ui/ActivityOpenTarget/ActivityOpenTargetUI.ExportJson";
  static constexpr const char* kBuyLayout = "image/ui/ActivityOpenTarget/ActivityOpenTargetBuyUI.ExportJson";
  static constexpr int kDays = 7;
  static constexpr int kGroups = 4;
  static constexpr int kBuySlots = 2;
  static constexpr double kCellWidth = 512, kCellHeight = 140;
  static constexpr double kListWidth = 512, kListHeight = 305;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void updateData();
  void updateDataSizeBtn();
  void updateDataTopBtn();
  void updateDataSelect();
  void updateDataBuy();
  void updateDataNomael();
  void setDoneFla(const engine::NodePtr& button, bool on);
  void initTableView();
  std::shared_ptr<ActivityOpenTargetItem> createItem();
  void updateItemBox(ActivityOpenTargetItem& item, int row);

  void onDayTab(int day);
  void onGroupTab(int index);
  void onBuy();
  void onClaim(const ActivityOpenTargetItem& item);

  OpenTargetData::Group index_datalist;
  OpenTargetData::Groups day_datalist;
  std::optional<double> percent;  // remembered scroll share of the list

  struct Tab {
    engine::NodePtr holder, normal, selected;
  };
  std::array<Tab, kDays> dayTabs{};
  std::array<Tab, kGroups> groupTabs{};
  engine::NodePtr listHolder;
  engine::ui::TableViewPtr table;
  std::vector<std::shared_ptr<ActivityOpenTargetItem>> items;

  // The purchase view, built on first use.
  engine::NodePtr buyView, buyBtn, buyDone, priceOld, priceNow;
  std::array<BagItemPtr, kBuySlots> buySlots{};
  server::OpenTargetPtr buyRow;

 private:
  void buildBuyView();
  void rememberScroll();
  core::EventMgr::Handler onUpdate_, onDay_;
  bool scrolling_ = false;  // a reload's own offset changes are not the player's
};

void registerOpenTargetWindows();

}  // namespace game
