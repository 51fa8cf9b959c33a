#pragma once
// The shop window "Store": page tabs, the currency box and the daily renewal label around
// the shop pages, each created the first time it is chosen (the medal page always, hidden,
// filled 0.2 s after showing). It keeps the shop model's public fields in step with the
// page shown, refreshes once a second and offers the auto-sell prompt on opening.
#include <array>
#include <memory>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/store/view/StorePages.h"
#include "ui/TabButtons.h"
#include "ui/UIClass.h"

namespace game {

// The tab ids (`StoreType`).
struct StoreTabs {
  static constexpr int xunzhan = 1, meiri = 2, gonghui = 3, yongqi = 4, dijin = 5, youxi = 6;
};

class Store : public ui::UIWindow {
 public:
  static constexpr const char* kName = "Store";
  static constexpr const char* kLayout = "image/ui/StoreUI/StoreBg.ExportJson";
  static constexpr double kFirstFill = 0.2;

  void ctor() override;
  void onShow() override;
  void onClose() override;

  // Shows only these tabs, closed up; the first is drawn selected.
  void choose(const std::vector<int>& tabs);
  // A tap on a tab.
  void selectTab(int tab);
  void setCoin();
  void addCoin();
  void tick();

  int isMudi = 1;
  std::shared_ptr<StorexunzhanSurr> xunzhansurr;
  std::shared_ptr<StoremeiriSurr> meirisurr;
  std::shared_ptr<StoreguildSurr> guildsurr;
  std::shared_ptr<StoreyongqiSurr> yongqisurr;
  std::shared_ptr<ui::TabController> tabs;
  std::vector<ui::TabEntry> entries;
  std::vector<ui::TabPosition> places;
  engine::NodePtr vector, xunzhanbg, xunzhan, xunzhanlabel, addbtn, timelabel;

 private:
  void showPage(const std::shared_ptr<StorePage>& page);
  void hidePages();
  std::shared_ptr<StorePage> ensure(int tab);
  core::EventMgr::Handler onCount_;
  core::TimerId firstFill_ = 0, autoSell_ = 0;
};

void registerStoreWindows();

}  // namespace game
