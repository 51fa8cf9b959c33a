#pragma once
// BuildingMgr: constants, texts and small rules of the production windows (the building
// window, the speed-up window and its results), and the state those windows hand over
// between an opening event and the window it opens: the building window's type, the
// speed-up window's type and the ten-times results.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"

namespace game {

inline constexpr const char* kNameSunWell = "太阳井";
inline constexpr const char* kNameGoldMine = "金矿";

// The building window's images and speed-button words of a type.
struct BuildingInfo {
  std::string icon, title, container, prod, coin;
  std::string word;      // breadcrumb word of the speed button
  std::string activity;  // double-reward activity of the speed button
};

// The speed-up windows' art of a type (any type but the sun well gets the gold mine's).
struct SpeedArt {
  std::string name, buildingIcon;
  double iconScale = 1;
  std::string coinIcon, bigIcon;
};

// The building window's figures of a type at a level.
struct BuildingFigures {
  int level = 0, nextLevel = 0;
  double speed = 0, nextSpeed = 0;
  std::int64_t stored = 0;
  double cap = 0, nextCap = 0;
  double percent = 0;
};

class BuildingMgr {
 public:
  static constexpr const char* prePath = "image/ui/NHolyUI/";
  static constexpr int MAXLEVEL = 10;
  static constexpr int CDTIME = 600;
  static constexpr int kSpeedTeamLevel = 20;
  static constexpr const char* kSpeedLevelText = "战队20级开放";
  static constexpr const char* kNotOpenText = "该建筑尚未开启";

  BuildingMgr();
  ~BuildingMgr();
  BuildingMgr(const BuildingMgr&) = delete;
  BuildingMgr& operator=(const BuildingMgr&) = delete;

  static std::pair<bool, std::string> isOpenSpeedPanel(std::uint32_t type);
  // (remaining above 0, the clock "hh/mm/ss"); a fraction of a second counts as a whole.
  static std::pair<bool, std::string> getCDTime(std::uint32_t type, double seconds);
  static BuildingInfo getInfoByType(std::uint32_t type);
  static std::string getBuildingDesc(std::uint32_t type);
  static std::string getUpgradeCondition(std::uint32_t type = 2);
  static BuildingFigures figures(std::uint32_t type);
  static SpeedArt speedArt(std::uint32_t type);

  // The type the building window shows next.
  std::uint32_t buildingType = 0;
  // The type the speed-up window serves.
  std::uint32_t speedType = 0;
  // What a ten-times result hands to the result window.
  struct ProdCount {
    std::uint32_t type = 0;
    std::vector<std::int64_t> list;
    std::int64_t sum = 0;
    bool given = false;
  } prodCount;

 private:
  core::EventMgr::Handler onInfo_, onSpeed_, onProd_;
};

BuildingMgr& buildingMgr();

}  // namespace game
