// Production buildings: the player's buildings, the gold mine's and the sun well's
// figures, the building requests and replies. The city reads them through its port.
#include <memory>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/production/BuildingData.h"

namespace game {

// After the city (130, then by name), whose buildings read this model.
extern const int productionFeatureRank = 130;

namespace {

class CityBuildings final : public city::ports::CityBuildingsPort {
 public:
  bool checkBuildingExist(std::uint32_t type) const override { return BuildingData::checkBuildingExist(type); }
  bool hasBuilding(std::uint32_t type) const override { return BuildingData::getDataByType(type) != nullptr; }
  int getPageById(std::uint32_t type) const override { return BuildingData::getPageById(type); }
  bool isEntryOpen(int entryId) const override { return BuildingData::isEntryOpen(entryId); }
  std::optional<int> entryOfType(std::uint32_t type) const override { return BuildingData::getEntryById(type); }
};

class PlayerBuildings final : public ports::BuildingPort {
 public:
  bool checkBuildingExist(std::uint32_t type) const override { return BuildingData::checkBuildingExist(type); }
};

class PlayerBuildingLevels final : public ports::BuildingLevelPort {
 public:
  std::optional<std::uint32_t> infoLevel(std::uint32_t type) const override {
    const auto* b = BuildingData::getDataByType(type);
    if (!b) return std::nullopt;
    return b->data.info_level;
  }
};

}  // namespace

void registerProductionFeature(FeatureContext& ctx) {
  ctx.emplace<BuildingData>(ctx.replies());
  auto& root = ctx.root();
  root.provide<city::ports::CityBuildingsPort>(std::make_unique<CityBuildings>());
  root.provide<ports::BuildingPort>(std::make_unique<PlayerBuildings>());
  root.provide<ports::BuildingLevelPort>(std::make_unique<PlayerBuildingLevels>());
}

}  // namespace game
