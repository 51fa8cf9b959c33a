#pragma once
// FightPowerData: the power rating. Four areas (1 heroes, 2 totems, 3 equipment, 4 runes)
// each measure up to four sub-types against "Fightpower" rows that grow with the team
// level; a sub-type scores 0 to 100, an area the mean of its sub-types, the total the mean
// of the open areas. It also keeps the rating window's page, the scores it showed last (for
// the change animation, kept for the run), the board's hit boxes and the rules that redraw
// the window only while it is on top.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "server/tables/EquipTables.h"

namespace game {

class FightPowerData {
 public:
  static inline const std::string kWindow = "FightPowerUI";
  static inline const std::string kEffects = "image/armature/ui/FightPower/";
  static constexpr int kCategories = 4;
  static constexpr int kTempleLevel = 15;  // the hero groups' jump needs the temple
  static constexpr const char* kTempleClosed = "战队等级达15级开启";
  static constexpr const char* kBuildingClosed = "建筑未开启";
  static constexpr double kRedrawDelay = 0.5;

  using Rows = std::vector<server::FightpowerPtr>;

  FightPowerData();
  ~FightPowerData();
  FightPowerData(const FightPowerData&) = delete;
  FightPowerData& operator=(const FightPowerData&) = delete;

  // --- design rows ------------------------------------------------------------------------
  const std::map<int, std::map<int, server::FightpowerPtr>>& getDataList();
  // The category's rows by id, or with a sub-type its rows of that sub-type.
  Rows getDataListType(int category, std::optional<int> stype = std::nullopt);
  server::FightpowerPtr getDataListTypeData(int category, int stype);
  std::map<int, server::FightpowerPtr> getDataListCurType(int category);
  // Sub-types 1, 2, ... with a current row, up to the first without.
  int currentItemCount(int category);

  // --- scores -----------------------------------------------------------------------------
  double getValueTypeStype(int category, int stype);
  int getPointTypeStype(int category, int stype);
  int getPointType(int category);
  int getPointAll();
  static double getDatalistKeyValueSum(const Rows& list, server::Number server::FightpowerRecord::*field);

  // (open, text); with the flag a closed category's text floats in red.
  std::pair<bool, std::string> cheakOpen(int category, bool showTip = false);

  // --- navigation and jumps ------------------------------------------------------------------
  void setCurType(int category);
  void itemClickHandle(int stype);
  std::optional<int> getOldPoint(int category, int stype) const;
  void updateValueMap(int category, int stype, int score);

  // --- the board's hit boxes ------------------------------------------------------------------
  // roles: the board's units by line-up slot 0 to 8 (none where empty).
  bool hitTestMethod(engine::Vec2 point, int slot, const std::vector<bool>& roles);
  void initPos();
  void setPos(int slot, double x, double y);
  double halfWidth = 70.5 / 2, halfHeight = 45.0 / 2;

  // --- the window's refresh rules ---------------------------------------------------------------
  void addShowSeleListner();
  void addWinEvent();
  void removeWindEvent();
  void showWinName(const std::string& name);
  void hidWindName(const std::string& name);
  void addUpdateListener();
  void removeUpdateListener();
  void updateUI();

  // The widget's attention mark: made once (the effect's first animation), then shown or
  // hidden.
  static void updateEffect(const engine::NodePtr& widget, const std::string& effect, bool show,
                           std::optional<engine::Vec2> at = std::nullopt);
  static engine::NodePtr signEffectAction(const std::string& effect, double x, double y, const engine::NodePtr& parent);

  int curType = 0;
  int curStype = 0;
  std::map<int, std::map<int, int>> valueMap;
  int winCount = 0;
  bool hasListning = false;
  std::map<int, engine::Vec2> FightPointList;  // slot 1 to 9

 private:
  std::map<int, std::map<int, server::FightpowerPtr>> dataMap_;
  std::map<std::string, Rows> stypeMap_;
  core::EventMgr::EventList showListeners_;
  core::EventMgr::EventList winEvents_;
  core::EventMgr::EventList updateEvents_;
};

FightPowerData& fightPowerData();

}  // namespace game
