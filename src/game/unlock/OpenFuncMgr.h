#pragma once
// OpenFuncMgr: announces newly unlocked features and buildings in the main city, one at a
// time, through the popup "OpenFuncUI"; a feature's icon then flies to its bottom-bar
// button and its final command runs, a building's turns the city to its page.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Node.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Records.h"

namespace game::unlock {

class OpenFuncMgr {
 public:
  static constexpr const char* kPopName = "OpenFuncUI";
  static constexpr const char* kTaskIconName = "OpenIocnUI";
  static constexpr std::uint32_t kTaskListId = 9;  // presented by the tutorial's own window
  static constexpr double kRecheckDelay = 0.2;
  static constexpr double kFlightSeconds = 1.0;

  OpenFuncMgr();
  ~OpenFuncMgr();
  OpenFuncMgr(const OpenFuncMgr&) = delete;
  OpenFuncMgr& operator=(const OpenFuncMgr&) = delete;

  // Queue an announcement and re-check. A caller's callback ends the presentation: the
  // presenter is freed after it, or when the task-list window it opened closes.
  void showFuncOpen(std::uint32_t id, std::function<void()> callback, std::function<void()> onBegin = {});
  void showBuildingOpen(std::uint32_t id, std::function<void()> callback, std::function<void()> onBegin = {});
  void doShowOpen(int type, std::uint32_t id, std::function<void()> callback, std::function<void()> onBegin);

  void checkPriorityShow();
  bool checkCanRun() const;
  void checkRunPage();
  void onScenePage(int page, bool internal = false);
  void doRunBuilding(const trans::PRBuildingSet& update);
  // The per-row step of an unlocked "Open" row.
  void checkRunOpen(const server::OpenPtr& row);

  void flyToUI(const engine::NodePtr& icon, const server::OpenPtr& row);
  void turnAndFlyToBuilding(const engine::NodePtr& icon, const server::BuildingPtr& row);
  void clear() { isOpening = false; }
  // Frees the presenter and looks for the next announcement.
  void endPresentation();

  // The popup hands the flying icon over here just before it calls the callback.
  void handIcon(engine::NodePtr icon) { icon_ = std::move(icon); }
  engine::NodePtr takeIcon() { return std::exchange(icon_, nullptr); }

  bool isOpening = false;
  // Building updates waiting for their page to be shown.
  std::map<int, std::vector<trans::PRBuildingSet>> pendingBuildings;

  // A building the player did not have before.
  void onBuildingAdd(const trans::PRBuildingSet& update);

 private:
  void recheckLater();
  void runFinalCommand(const std::string& line);

  engine::NodePtr icon_;
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> listeners_;
};

OpenFuncMgr& openFuncMgr();

}  // namespace game::unlock
