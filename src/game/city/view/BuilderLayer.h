#pragma once
// The wheel's building layer: a view per click entry of pages 1, 2 and 8 (name plate,
// pressed highlight, red dot, double-reward badge, particles, production bubble), what a
// click on a building does, the one-second red-dot poll and the arena clock. A view's
// open state is fixed when it is built; a building update builds it again.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/Node.h"
#include "game/city/PageInfo.h"

namespace game::city {

// What one click on an open entry does (see BuilderView::click).
struct EntryAction {
  std::uint32_t buildingType = 0;  // 0: no building stands there
  std::string window;              // empty: no window
};
const EntryAction* entryAction(int entryId);

class BuilderView : public display::Node {
 public:
  struct Record {
    bool isNotOpen = true;
    ClickEntry value;
    int page = 0;
  };
  static std::shared_ptr<BuilderView> create(const Record& r) { return display::createNode<BuilderView>(r); }
  void ctor(const Record& r);
  ~BuilderView() override;

  void clickBuilderBegan();
  void clickBuilderEnded(bool clicked);
  // Algorithms of a click on an open building.
  void click();
  void updateDoubleBadge();
  engine::Vec2 namePosition() const { return name_p; }

  int id = 0;
  ClickEntry data;
  int page = 0;
  bool isClick = false;
  bool isOpen = false;
  engine::NodePtr bg;
  engine::Vec2 name_p;
  engine::NodePtr grow;
  engine::NodePtr rPoint;
  engine::NodePtr double_fla;
  engine::NodePtr time;
  engine::NodePtr cardEff;  // the altar's glow on this view

 private:
  core::EventMgr::Handler onDouble_;
};

class BuilderLayer : public display::Node {
 public:
  static constexpr double kPollSeconds = 1;
  static std::shared_ptr<BuilderLayer> create(int page) { return display::createNode<BuilderLayer>(page); }
  void ctor(int page);
  ~BuilderLayer() override;

  const std::map<int, std::shared_ptr<BuilderView>>& getBuilderList(int page);
  std::shared_ptr<BuilderView> getBuilding(int page, int id) const;
  bool hasBuilding(int page, int id) const { return getBuilding(page, id) != nullptr; }
  void turnTo(int page) { currPage = page; }
  void jumpToPage(int page);
  void showAll();
  void openBuildingAction(int page, int id);
  void setBuildingVisible(int, int, bool) {}
  void dispose();
  // One red-dot poll (run every second).
  void pollRedPoints();
  bool isPolling() const { return rid != 0; }

  int currPage = 1;
  std::map<int, std::map<int, std::shared_ptr<BuilderView>>> builderList;
  std::map<int, std::map<int, engine::NodePtr>> partiList;
  core::TimerId rid = 0;

 private:
  void buildEntry(int page, const ClickEntry& entry);
  void buildPages(std::initializer_list<int> pages);
  void startPoll();
  void onBuildingUpdate(const core::Value& payload);
  void arenaClock(BuilderView& view);
  core::EventMgr::Handler onUpdate_;
};

}  // namespace game::city
