#pragma once
// ResLootUI: the world tree's list window: loot candidates, friends to bless, protections
// and friends to ask for protection, the interaction log and the random events. Every
// action goes through the model; choosing a tree to look at closes the window.
#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "core/EventMgr.h"
#include "game/player/view/BagItem.h"
#include "trans/gen/Records.h"
#include "ui/UIClass.h"

namespace game::tree::view {

class ResLootUI : public ui::UIWindow {
 public:
  static constexpr const char* kName = "ResLootUI";
  static constexpr const char* kLayout = "image/ui/ResFightUI/lootUI/ResLootMain.ExportJson";
  static constexpr const char* kItemLayout = "image/ui/ResFightUI/lootUI/ResLootItem.ExportJson";
  static constexpr int ROOT = 1, BLESS = 2, PROTECT = 3, INTERACT = 4, RANDOM = 5;
  static constexpr double kWidth = 507;

  // One row view with its per-tab sub-layouts, made on first need and kept.
  struct Row {
    engine::NodePtr node, head;
    std::array<engine::NodePtr, 5> items;  // item1 .. item5
    std::vector<BagItemPtr> cells;         // the random tab's three reward cells
  };
  using Entry = std::variant<trans::SSingleArenaOpponent, trans::SUserFriend, trans::STreeProtect,
                             trans::STreeLog, trans::STreeEvent>;

  void ctor() override;
  void onShow() override;
  void onClose() override;
  void setPage(int tab);
  void changeSub();
  void updateData();
  void getRankList(const trans::PRSingleArenaRank& reply);

  int index = ROOT;
  std::vector<trans::SSingleArenaOpponent> rankList;
  std::vector<Entry> dataList;
  std::vector<trans::STreeProtect> protectingList;
  std::vector<std::shared_ptr<Row>> viewItemList;
  std::vector<engine::NodePtr> btnList;
  engine::NodePtr tableView, btns, lootNum, cueTxt, bg2, curSelected;
  double tcellHeigth = 100;

 private:
  void setDataList();
  void selectTab(int tab, bool query);
  std::shared_ptr<Row> rowAt(std::size_t i);
  void fill(Row& row, const Entry& entry);
  void fillLoot(Row& row, const trans::SSingleArenaOpponent& e);
  void fillBless(Row& row, const trans::SUserFriend& e);
  void fillProtecting(Row& row, const trans::STreeProtect& e);
  void fillProtectFriend(Row& row, const trans::SUserFriend& e);
  void fillInteract(Row& row, const trans::STreeLog& e);
  void fillRandom(Row& row, const trans::STreeEvent& e);
  void refreshLootBox();
  void closeSelf();
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
};

void registerLootWindow();

}  // namespace game::tree::view
