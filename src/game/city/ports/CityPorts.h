#pragma once
// What the main city needs of subsystems not built yet: one small interface per
// neighbour, each default answering nothing, 0 or false and doing nothing; the
// neighbour's feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <optional>
#include <string>

#include "core/DefaultUse.h"
#include "platform/engine/Node.h"

namespace game::city {
class MainCircle;
}

namespace game::city::ports {

// The campaign (`CopyData.getMaxPassCopy`, `getNextCopyId`, `checkOpenArea`).
class CityCopyPort {
 public:
  virtual ~CityCopyPort() = default;
  virtual std::uint32_t getMaxPassCopy() const { GC_DEFAULT(); return 0; }
  virtual std::uint32_t getNextCopyId() const { GC_DEFAULT(); return 0; }
  virtual bool checkOpenArea(std::uint32_t /*area*/) const { GC_DEFAULT(); return false; }
};

// The arena's per-login flags and requests (`ArenaData`, `ArenaUI.reShow`). The flags
// are shared with the campaign-map scene and cleared at logout by the arena.
class CityArenaPort {
 public:
  virtual ~CityArenaPort() = default;
  virtual bool isCdTime() const { GC_DEFAULT(); return cdTime_; }
  virtual void setCdTime(bool on) { GC_DEFAULT(); cdTime_ = on; }
  virtual bool isArenaServerRand() const { GC_DEFAULT(); return serverRand_; }
  virtual void setArenaServerRand(bool on) { GC_DEFAULT(); serverRand_ = on; }
  virtual void sendCdTime() { GC_DEFAULT(); }
  virtual void loadRank() { GC_DEFAULT(); }
  // `ArenaUI.reShow`: reopens the arena window after a fight it started.
  virtual void reShow(const std::string& /*sceneName*/) { GC_DEFAULT(); }

 private:
  bool cdTime_ = false;
  bool serverRand_ = false;
};

// Chat's per-login settings (`ChatData.loadYuyin`, `clearSoundFile`).
class CityChatPort {
 public:
  virtual ~CityChatPort() = default;
  virtual void loadYuyin() { GC_DEFAULT(); }
  virtual void clearSoundFile() { GC_DEFAULT(); }
};

// The heads-up display's main-screen host (`MainSceneUI`), made once per run.
class MainHudPort {
 public:
  virtual ~MainHudPort() = default;
  // Makes the host; none without a heads-up display.
  virtual engine::NodePtr create() { GC_DEFAULT(); return nullptr; }
  virtual void onShow() { GC_DEFAULT(); }
  virtual void onClose() { GC_DEFAULT(); }
};

// The weather (`MainState`).
class CityWeatherPort {
 public:
  virtual ~CityWeatherPort() = default;
  virtual void init(MainCircle&) { GC_DEFAULT(); }
  virtual void dispose() { GC_DEFAULT(); }
};

// The production bubbles (`HolyBubble`, `MineBubble`).
class CityBubblesPort {
 public:
  virtual ~CityBubblesPort() = default;
  virtual engine::NodePtr createHolyBubble() { GC_DEFAULT(); return nullptr; }
  virtual engine::NodePtr createMineBubble() { GC_DEFAULT(); return nullptr; }
  virtual void collectHolyAction() { GC_DEFAULT(); }
  virtual void getCoinAction() { GC_DEFAULT(); }
  // The poll of a bubble is stopped and the bubble released.
  virtual void disposeBubble(const engine::NodePtr&) { GC_DEFAULT(); }
};

// The player's buildings (`BuildingData`).
class CityBuildingsPort {
 public:
  virtual ~CityBuildingsPort() = default;
  virtual bool checkBuildingExist(std::uint32_t /*type*/) const { GC_DEFAULT(); return false; }
  virtual bool hasBuilding(std::uint32_t /*type*/) const { GC_DEFAULT(); return false; }  // getDataByType
  virtual int getPageById(std::uint32_t /*type*/) const { GC_DEFAULT(); return 0; }
  // A city entry is open when an owned building's row names it.
  virtual bool isEntryOpen(int /*entryId*/) const { GC_DEFAULT(); return false; }
  // The entry the building type's row names (its `icon`); none without a row.
  virtual std::optional<int> entryOfType(std::uint32_t /*type*/) const { GC_DEFAULT(); return std::nullopt; }
};

// What the buildings' clicks and marks read of other features: red-dot predicates,
// the arena clock, the double-reward badge, the crafting profession, the shop tab, the
// bubbles' collect flags.
class CityBuildingNeighbours {
 public:
  virtual ~CityBuildingNeighbours() = default;
  virtual bool altarFree() const { GC_DEFAULT(); return false; }        // CardData.Free
  virtual bool trialRedPoint() const { GC_DEFAULT(); return false; }    // TrialMgr.isRedPoint
  virtual bool arenaRedPoint() const { GC_DEFAULT(); return false; }    // ArenaData.isRedPoint
  virtual bool templeRedPoint() const { GC_DEFAULT(); return false; }   // TempleData.isRedPoint
  virtual bool guildRedPoint() const { GC_DEFAULT(); return false; }    // GuildMgr.isRedPoint
  virtual std::int64_t arenaCdTime() const { GC_DEFAULT(); return 0; }  // ArenaData.getCdTime
  virtual bool doubleActivityRuns(const std::string& /*name*/) const { GC_DEFAULT(); return false; }  // ActivityDoubleData.checkisOpen
  virtual std::uint32_t paperSkillId() const { GC_DEFAULT(); return 0; }             // PaperSkillData.getSkillId
  virtual void selectGuildShopTab() { GC_DEFAULT(); }                                 // StoreData.SelectType = GH
  virtual bool holyBubbleShows() const { GC_DEFAULT(); return false; }               // BubbleLayer.isBubble
  virtual bool mineBubbleShows() const { GC_DEFAULT(); return false; }               // getMineData.isCoin
};

// A provider of some of the marks above: each member it does not answer goes to the
// provider before it (Services::provideOver), or reads as the default without one.
class ChainedBuildingNeighbours : public CityBuildingNeighbours {
 public:
  explicit ChainedBuildingNeighbours(CityBuildingNeighbours* before) : before_(before) {}
  bool altarFree() const override { return before_ && before_->altarFree(); }
  bool trialRedPoint() const override { return before_ && before_->trialRedPoint(); }
  bool arenaRedPoint() const override { return before_ && before_->arenaRedPoint(); }
  bool templeRedPoint() const override { return before_ && before_->templeRedPoint(); }
  bool guildRedPoint() const override { return before_ && before_->guildRedPoint(); }
  std::int64_t arenaCdTime() const override { return before_ ? before_->arenaCdTime() : 0; }
  bool doubleActivityRuns(const std::string& name) const override { return before_ && before_->doubleActivityRuns(name); }
  std::uint32_t paperSkillId() const override { return before_ ? before_->paperSkillId() : 0; }
  void selectGuildShopTab() override {
    if (before_) before_->selectGuildShopTab();
  }
  bool holyBubbleShows() const override { return before_ && before_->holyBubbleShows(); }
  bool mineBubbleShows() const override { return before_ && before_->mineBubbleShows(); }

 protected:
  CityBuildingNeighbours* before_;
};

CityCopyPort& cityCopyPort();
CityArenaPort& cityArenaPort();
CityChatPort& cityChatPort();
MainHudPort& mainHudPort();
CityWeatherPort& cityWeatherPort();
CityBubblesPort& cityBubblesPort();
CityBuildingsPort& cityBuildingsPort();
CityBuildingNeighbours& cityBuildingNeighbours();

}  // namespace game::city::ports
