// Production buildings: the player's buildings, the gold mine's and the sun well's
// figures, the building requests and replies. The city reads them through its port.
#include <memory>

#include "game/FeatureContext.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/production/BuildingData.h"
#include "game/production/BuildingMgr.h"
#include "game/production/SpeedUpRequests.h"
#include "game/production/view/BuildingSpeedStyle.h"
#include "game/production/view/BuildingUI.h"
#include "game/production/view/HolyBubble.h"
#include "game/production/view/MineBubble.h"
#include "game/production/view/ProdCount.h"
#include "game/session/WaitedRequests.h"
#include "ui/UIClass.h"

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

// The two bubbles the wheel places over the sun well and the gold mine.
class CityBubbles final : public city::ports::CityBubblesPort {
 public:
  engine::NodePtr createHolyBubble() override { return HolyBubble::createHolyBubble(); }
  engine::NodePtr createMineBubble() override { return MineBubble::createMineBubble(); }
  void collectHolyAction() override {
    if (auto b = bubbleLayer().current.lock()) b->collectHolyAction();
  }
  void getCoinAction() override {
    if (auto b = currentMineBubble()) b->getCoinAction();
  }
  void disposeBubble(const engine::NodePtr& node) override {
    if (auto holy = std::dynamic_pointer_cast<HolyBubble>(node)) holy->dispose();
    if (auto mine = std::dynamic_pointer_cast<MineBubble>(node)) mine->dispose();
  }
};

// The bubbles' collect flags of the city's entries; the other marks go on to what stood
// before.
class BubbleFlags final : public city::ports::ChainedBuildingNeighbours {
 public:
  using ChainedBuildingNeighbours::ChainedBuildingNeighbours;
  bool holyBubbleShows() const override { return bubbleLayer().isBubble; }
  bool mineBubbleShows() const override { return buildingData().getMineData.isCoin; }
};

struct ProductionWindows {
  ProductionWindows() {
    registerBuildingWindows();
    registerSpeedStyleWindows();
    registerProdCountWindows();
  }
};

}  // namespace

void registerProductionFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("production", {
      {"PQBuildingGetOutput", {"PRBuildingSet"}, {"kErrBuildingDataNotExist"}, false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQBuildingGetOutput>();
         const auto* r = m.as<trans::PRBuildingSet>();
         return q && r && r->building.building_type == q->building_type;
       }},
      // Bound for the building screens the design has; no screen sends them.
      {"PQBuildingAdd", {"PRBuildingSet"}, {"kErrBuildingCountNotMax", "kErrBuildingDataNotExist", "kErrCoinLack"}, false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQBuildingAdd>();
         const auto* r = m.as<trans::PRBuildingSet>();
         return q && r && r->building.building_type == q->building_type;
       }},
      {"PQBuildingUpgrade", {"PRBuildingSet"},
       {"kErrBuildingGuidNotExist", "kErrBuildingDataNotExist", "kErrBuildingUpgrateNotMaterial",
        "kErrBuildingUpgrateNotLevel", "kErrCoinLack"},
       false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQBuildingUpgrade>();
         const auto* r = m.as<trans::PRBuildingSet>();
         return q && r && r->building.building_type == q->building_type;
       }},
      // Its answer (`PRBuildingQuery`) has no handler here: to the ledger it goes in silently.
      {"PQBuildingQuery", {}, {"kErrBuildingGuidNotExist"}},
  });
  // Whoever sends it, a speed-up waits on the ledger (`SpeedUpRequests::wait`).
  describeWaited("production", {
      {"PQBuildingSpeedOutput", {"PRBuildingSpeedOutput"},
       {"kErrBuildingDataNotExist", "kErrBuildingSpeedError", "kErrCoinLack"}},
  });
  describeUnrefused("production", {{"PQBuildingList", "a player's buildings, empty for none"}});
  ctx.emplace<BuildingData>(ctx.replies());
  auto& root = ctx.root();
  root.provide<city::ports::CityBuildingsPort>(std::make_unique<CityBuildings>());
  root.provide<ports::BuildingPort>(std::make_unique<PlayerBuildings>());
  root.provide<ports::BuildingLevelPort>(std::make_unique<PlayerBuildingLevels>());
  ctx.emplace<BuildingMgr>();
  ctx.emplace<SpeedUpRequests>();
  ctx.emplace<BubbleLayer>();
  bindItemShow();
  root.provide<city::ports::CityBubblesPort>(std::make_unique<CityBubbles>());
  root.provideOver<city::ports::CityBuildingNeighbours>(
      [](auto* before) { return std::make_unique<BubbleFlags>(before); });
  if (root.find<ui::UIClassRegistry>()) ctx.emplace<ProductionWindows>();
}

}  // namespace game
