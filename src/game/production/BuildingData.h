#pragma once
// BuildingData: the mirror of the player's buildings (`gameData.user.building_list`, at
// most one record of a type is looked at), whether a building exists and is open, the
// figures of the two production buildings (the gold mine, type 2, and the sun well,
// type 6: store, fill, bubble level, speed-ups bought and allowed, prices, output), the
// building request commands and the building replies. Every figure is computed on demand
// from the record, the server time and the design tables.
//
// `getMineData` holds the gold mine's figures and the flags its bubble reads and writes.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

inline constexpr std::uint32_t kBuildingTypeGoldField = 2;
inline constexpr std::uint32_t kBuildingTypeWaterFactory = 6;
inline constexpr int kBuildingMaxLevel = 10;
inline constexpr int kBuildingMaxVip = 20;
inline constexpr int kStoreMinutes = 480;

// The bubble level of a fill in minutes: 0 below 10, then one more every 48, at most 10.
int chargeBubbleLevel(double minutes);
// production + floor(elapsed / 60 x speed), capped at speed x 480; a time point ahead of
// the clock counts no time.
std::int64_t storedAmount(std::int64_t production, std::int64_t elapsedSeconds, double speed);

struct MineData {
  static constexpr const char* key = "getMineDatakey";
  std::int64_t oldtime = 0;
  std::int64_t buildingLevel = 0;
  std::int64_t curMineCount = 0;
  double prodSpeed = 0;
  bool isget = false;
  bool isCoin = false;

  void getBuildingData();
  // The gold-mine poll: MineBubbleShow with the level, or HideMine.
  void Update();
};

class BuildingData {
 public:
  static constexpr const char* kChannel = "building";

  explicit BuildingData(ReplyTable& call);
  ~BuildingData();
  BuildingData(const BuildingData&) = delete;
  BuildingData& operator=(const BuildingData&) = delete;

  static std::vector<trans::SUserBuilding>& getList();
  static void addBuilding(const trans::PRBuildingSet& reply);
  static const trans::SUserBuilding* getDataByType(std::uint32_t type);
  static std::uint32_t getBuildingLevel(std::uint32_t type);
  static bool checkBuildingExist(std::uint32_t type);
  static bool checkBuildingOpen(std::uint32_t type);
  static int getPageById(std::uint32_t type);
  // The city entry the type's row names; none without a row or an icon.
  static std::optional<int> getEntryById(std::uint32_t type);
  // Whether an owned building's row names the entry.
  static bool isEntryOpen(int entryId);

  static double getBuildingProdSpeed(std::uint32_t type, std::optional<std::uint32_t> level = std::nullopt);
  // (minutes, seconds) of fill; 0 and 0 without a record or without output.
  static std::pair<double, double> timeInterval(std::uint32_t type = kBuildingTypeWaterFactory);
  static void judgeBubbleByTime();
  static std::int64_t getCurrProdCount(std::uint32_t type = kBuildingTypeWaterFactory);
  static std::int64_t obtainSpeedTimes(std::uint32_t type = kBuildingTypeWaterFactory);
  static std::int64_t getMaxSpeedTimes(std::uint32_t type = kBuildingTypeWaterFactory);
  static std::int64_t obtainCoinCount(std::uint32_t type = kBuildingTypeWaterFactory);
  static std::int64_t consumeDiamond(std::uint32_t type = kBuildingTypeWaterFactory);
  static std::int64_t tenConsumeDiamond(std::uint32_t type = kBuildingTypeWaterFactory);

  MineData getMineData;

 private:
  core::EventMgr::Handler onLogout_;
};

BuildingData& buildingData();

}  // namespace game
