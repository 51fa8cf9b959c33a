#pragma once
// What the player state needs of the subsystems that are not built yet: one small
// interface per neighbour. Each default answers nothing, 0 or false and does nothing;
// the neighbour's feature installs its real one (root.provide) when it lands. Commands
// and windows reached by name need no interface.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::ports {

// Campaign, sweeps, tombs and trials (`CopyData`, `CopyRewardData`, `CopyMgr`, `TrialMgr`,
// `TombData`).
class CopyPort {
 public:
  virtual ~CopyPort() = default;
  virtual std::uint32_t strength() const { GC_DEFAULT(); return 0; }  // spent, not yet committed
  virtual std::uint32_t getNextCopyId() const { GC_DEFAULT(); return 0; }
  virtual void setUserCopy(const trans::SUserCopy&) { GC_DEFAULT(); }
  virtual void setPrePosi(std::int64_t) { GC_DEFAULT(); }
  virtual void setMaterialList(const std::vector<trans::SUserCopyMaterial>&) { GC_DEFAULT(); }
  virtual void initAreaBossList() { GC_DEFAULT(); }
  virtual bool checkClearance(std::uint32_t) const { GC_DEFAULT(); return false; }
  virtual std::string getCopyName(std::uint32_t copyId) const { GC_DEFAULT(); return std::to_string(copyId); }
  virtual void equipPush(const trans::SUserItem&) { GC_DEFAULT(); }
  virtual void refreshTrialAndTomb() { GC_DEFAULT(); }
};

// Quests and activities (`TaskData`).
class TaskPort {
 public:
  virtual ~TaskPort() = default;
  virtual void setTaskLogMap(const std::map<std::uint32_t, trans::SUserTaskLog>&) { GC_DEFAULT(); }
  virtual void initLeveTask() { GC_DEFAULT(); }
  virtual void searchAcceptTask() { GC_DEFAULT(); }
  virtual void onTaskList() { GC_DEFAULT(); }
  virtual bool getTask(std::uint32_t) const { GC_DEFAULT(); return false; }
  virtual bool hasLogTask(std::uint32_t) const { GC_DEFAULT(); return false; }
  virtual std::string getTaskName(std::uint32_t taskId) const { GC_DEFAULT(); return std::to_string(taskId); }
  virtual void taskWindowAfterReward(std::uint32_t /*path*/) { GC_DEFAULT(); }
};

// Guilds (`GuildData`).
class GuildPort {
 public:
  virtual ~GuildPort() = default;
  virtual void init() { GC_DEFAULT(); }
  virtual void memberInit() { GC_DEFAULT(); }
  virtual void applyUsersInit() { GC_DEFAULT(); }
};

// Heroes (`SoldierData`).
class HeroPort {
 public:
  virtual ~HeroPort() = default;
  virtual void soldierGetUI(std::uint32_t /*soldierId*/) { GC_DEFAULT(); }
  // The soldier id of the owned hero of that guid, none when not owned.
  virtual std::optional<std::uint32_t> soldierIdOf(std::uint32_t) const { GC_DEFAULT(); return std::nullopt; }
  // The guid of the owned hero of that soldier id (`getSoldierBySId`), none when not owned.
  virtual std::optional<std::uint32_t> guidOfSoldierId(std::uint32_t) const { GC_DEFAULT(); return std::nullopt; }
};

// Shops and chat reports (`StoreData.setWinTime`, `ReportPostData.setTime`).
class StorePort {
 public:
  virtual ~StorePort() = default;
  virtual void setWinTime(std::uint32_t) { GC_DEFAULT(); }
  virtual void setChatBanTime(std::uint32_t) { GC_DEFAULT(); }
};

// The opening sequence (`OpeningMgr.initialize`).
class OpeningPort {
 public:
  virtual ~OpeningPort() = default;
  virtual void initialize() { GC_DEFAULT(); }
};

// Main-city buildings (`BuildingData.checkBuildingExist`).
class BuildingPort {
 public:
  virtual ~BuildingPort() = default;
  virtual bool checkBuildingExist(std::uint32_t) const { GC_DEFAULT(); return false; }
};

// The maker's reports (`MorvaneMgr`), sent by the login subsystem's manager.
class ReportsPort {
 public:
  virtual ~ReportsPort() = default;
  virtual void user_register(const std::string& /*name*/, int /*job*/, std::int64_t /*now*/) { GC_DEFAULT(); }
  virtual void ad_reg(const std::string&, int, std::int64_t) { GC_DEFAULT(); }
  virtual void role_create(const std::string&, int, std::int64_t) { GC_DEFAULT(); }
  virtual void role_login(std::uint32_t /*teamLevel*/) { GC_DEFAULT(); }
};

// Item sources and quick-buy prompts (`AlteractData`, `ActTipsData`).
class OfferPort {
 public:
  virtual ~OfferPort() = default;
  virtual bool canShow(std::uint32_t /*cate*/, std::uint32_t /*objid*/) const { GC_DEFAULT(); return false; }
  virtual void showByData(std::uint32_t, std::uint32_t) { GC_DEFAULT(); }
  // Whether the prompt opened.
  virtual bool showTipsByType(std::uint32_t) { GC_DEFAULT(); return false; }
  virtual void showGetTips(std::uint32_t /*amount*/, std::uint32_t /*cate*/) { GC_DEFAULT(); }
};

// Floating effects and reward popups the tips manager will draw (`TipsMgr.showSuccess`,
// `showGetEffect`, the reward window with its data).
class EffectsPort {
 public:
  virtual ~EffectsPort() = default;
  virtual void showSuccess(const std::string&) { GC_DEFAULT(); }
  virtual void showGetEffect(const std::vector<trans::S3UInt32>&) { GC_DEFAULT(); }
  virtual void openRewardGetUI(const std::vector<trans::S3UInt32>&, bool /*takeable*/,
                               const std::string& /*cue*/, std::function<void()> /*onClose*/) { GC_DEFAULT(); }
  virtual void stopAllEffects() { GC_DEFAULT(); }
  virtual void enableSceneMusic(bool) { GC_DEFAULT(); }
};

// The device's local notifications (`system.sendNotificaction`, `cancleAllNotificaction`).
class DeviceNotifications {
 public:
  virtual ~DeviceNotifications() = default;
  virtual bool canCancel() const { GC_DEFAULT(); return false; }  // a platform may lack it
  virtual void cancelAll() { GC_DEFAULT(); }
  virtual void send(std::int64_t /*number*/, const std::string& /*text*/, int /*kind*/) { GC_DEFAULT(); }
};

// The neighbours of the root (their defaults are installed on first use).
CopyPort& copyPort();
TaskPort& taskPort();
GuildPort& guildPort();
HeroPort& heroPort();
StorePort& storePort();
OpeningPort& openingPort();
BuildingPort& buildingPort();
ReportsPort& reportsPort();
OfferPort& offerPort();
EffectsPort& effectsPort();
DeviceNotifications& deviceNotifications();

}  // namespace game::ports
