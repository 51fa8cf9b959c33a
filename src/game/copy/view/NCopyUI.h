#pragma once
// NCopyUI: the campaign map layer. One area of one tab at a time (normal copies or elite
// bosses): the area background, its stage buildings on their path, the title, the star
// box, the tab bar and two arrows to page between areas, with the heads-up panels borrowed
// from the main screen. The material tab shows the world tree's material view instead.
// It redraws from the copy model on every copy update, reveals a newly opened stage, flies
// gained stars into the star box and marks double-reward activities and new elite bosses.
//
// Commands bound while a layer lives: "cmd DesWin show" (copy id), "cmd CopySelect",
// "cmd enter copy".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "display/Node.h"
#include "game/copy/CopyData.h"
#include "game/copy/view/CopyMapWidgets.h"
#include "ui/TabButtons.h"

namespace game {

class NCopyUI : public display::Node {
 public:
  static constexpr const char* kTabBadge = "fla_double_copy";   // on the four tab buttons
  static constexpr const char* kNewEliteBadge = "new_copy_fla";  // on the elite tabs, bobbing

  static std::shared_ptr<NCopyUI> create() { return display::createNode<NCopyUI>(); }
  void ctor();
  void dispose();

  // A page of the slide: buildings over their path, or one area background.
  struct Page {
    engine::NodePtr layer;
    engine::NodePtr bg;  // building pages: the node holding path and buildings
    std::vector<std::shared_ptr<NCopyView>> list;
    engine::NodePtr bg_copy;  // background pages: the area's picture
    std::uint32_t bgArea = 0;
  };

  void firstShow();
  void showUI();
  void onUpdate();
  void handler(const ui::TabSelection& e);
  void showAreaCopy(std::uint32_t area, std::uint32_t tab);
  std::shared_ptr<NCopyView> getBuilding(std::uint32_t copyId) const;
  void ReplayNewCopy(const std::shared_ptr<NCopyView>& building, int kind);
  void clickToArea(const engine::NodePtr& button);
  void moveCopyLayer(std::optional<std::uint32_t> previous);
  void swipe(double dx);
  void showMaterialUI();
  void releaseMaterialUI();
  void showStarsEffect();
  void showBossReward();
  void updateDoubleFla();
  void updateNewCopy();
  void showExUI();
  void onClose();

  std::optional<CopyData::AreaLists> areaList;
  std::vector<std::shared_ptr<NCopyView>> buildPool;
  std::optional<StarReward> starReward;
  int moveDir = 0;
  bool isMove = false;
  Page layer_1, layer_2, layer_3, layer_4;
  Page* currLayer = &layer_1;
  Page* currLayerBg = &layer_3;
  engine::NodePtr copyLine;
  std::uint32_t lineArea = 0, lineTab = 0;
  std::shared_ptr<CopyAreaName> areaName;
  std::shared_ptr<NCopySelect> copySelect;
  std::shared_ptr<CopyStar> star;
  engine::NodePtr btn_left, btn_right;
  bool rightSways = false;
  engine::NodePtr resCollectUI;
  bool materialOpen = false;  // the material view was asked for (the port may give no node)
  std::vector<std::string> titleBadges;  // double-reward badges on the title, by name
  bool tabBadges = false;
  bool newEliteBadge = false;
  int starFlights = 0;      // star images sent to the box by the last flight
  bool revealBlocked = false;
  core::EventMgr::EventList event_list;

 private:
  bool hasList(std::uint32_t tab, std::uint32_t area) const;
  void resetUI();
  bool showNewCopy(std::uint32_t area, const std::shared_ptr<NCopyView>& last, std::uint32_t tab);
  void showLeftRight();
  void addCopyBg();
  std::shared_ptr<NCopyView> takeBuilding();
  core::EventMgr::Handler doubleHandler_;
  bool doubleListening_ = false;
  bool listening_ = false;
  double touchX_ = 0;
};

}  // namespace game
