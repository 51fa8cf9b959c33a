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

#include "trans/gen/Records.h"

namespace game::ports {

// Campaign, sweeps, tombs and trials (`CopyData`, `CopyRewardData`, `CopyMgr`, `TrialMgr`,
// `TombData`).
class CopyPort {
 public:
  virtual ~CopyPort() = default;
  virtual std::uint32_t strength() const { return 0; }  // spent, not yet committed
  virtual std::uint32_t getNextCopyId() const { return 0; }
  virtual void setUserCopy(const trans::SUserCopy&) {}
  virtual void setPrePosi(std::int64_t) {}
  virtual void setMaterialList(const std::vector<trans::SUserCopyMaterial>&) {}
  virtual void initAreaBossList() {}
  virtual bool checkClearance(std::uint32_t) const { return false; }
  virtual std::string getCopyName(std::uint32_t copyId) const { return std::to_string(copyId); }
  virtual void equipPush(const trans::SUserItem&) {}
  virtual void refreshTrialAndTomb() {}
};

// Quests and activities (`TaskData`).
class TaskPort {
 public:
  virtual ~TaskPort() = default;
  virtual void setTaskLogMap(const std::map<std::uint32_t, trans::SUserTaskLog>&) {}
  virtual void initLeveTask() {}
  virtual void searchAcceptTask() {}
  virtual void onTaskList() {}
  virtual bool getTask(std::uint32_t) const { return false; }
  virtual bool hasLogTask(std::uint32_t) const { return false; }
  virtual std::string getTaskName(std::uint32_t taskId) const { return std::to_string(taskId); }
  virtual void taskWindowAfterReward(std::uint32_t /*path*/) {}
};

// Guilds (`GuildData`).
class GuildPort {
 public:
  virtual ~GuildPort() = default;
  virtual void init() {}
  virtual void memberInit() {}
  virtual void applyUsersInit() {}
};

// Heroes (`SoldierData`).
class HeroPort {
 public:
  virtual ~HeroPort() = default;
  virtual void soldierGetUI(std::uint32_t /*soldierId*/) {}
  // The soldier id of the owned hero of that guid, none when not owned.
  virtual std::optional<std::uint32_t> soldierIdOf(std::uint32_t) const { return std::nullopt; }
  // The guid of the owned hero of that soldier id (`getSoldierBySId`), none when not owned.
  virtual std::optional<std::uint32_t> guidOfSoldierId(std::uint32_t) const { return std::nullopt; }
};

// Shops and chat reports (`StoreData.setWinTime`, `ReportPostData.setTime`).
class StorePort {
 public:
  virtual ~StorePort() = default;
  virtual void setWinTime(std::uint32_t) {}
  virtual void setChatBanTime(std::uint32_t) {}
};

// The opening sequence (`OpeningMgr.initialize`).
class OpeningPort {
 public:
  virtual ~OpeningPort() = default;
  virtual void initialize() {}
};

// Main-city buildings (`BuildingData.checkBuildingExist`).
class BuildingPort {
 public:
  virtual ~BuildingPort() = default;
  virtual bool checkBuildingExist(std::uint32_t) const { return false; }
};

// The maker's reports (`MorvaneMgr`), sent by the login subsystem's manager.
class ReportsPort {
 public:
  virtual ~ReportsPort() = default;
  virtual void user_register(const std::string& /*name*/, int /*job*/, std::int64_t /*now*/) {}
  virtual void ad_reg(const std::string&, int, std::int64_t) {}
  virtual void role_create(const std::string&, int, std::int64_t) {}
  virtual void role_login(std::uint32_t /*teamLevel*/) {}
};

// Item sources and quick-buy prompts (`AlteractData`, `ActTipsData`).
class OfferPort {
 public:
  virtual ~OfferPort() = default;
  virtual bool canShow(std::uint32_t /*cate*/, std::uint32_t /*objid*/) const { return false; }
  virtual void showByData(std::uint32_t, std::uint32_t) {}
  // Whether the prompt opened.
  virtual bool showTipsByType(std::uint32_t) { return false; }
  virtual void showGetTips(std::uint32_t /*amount*/, std::uint32_t /*cate*/) {}
};

// Floating effects and reward popups the tips manager will draw (`TipsMgr.showSuccess`,
// `showGetEffect`, the reward window with its data).
class EffectsPort {
 public:
  virtual ~EffectsPort() = default;
  virtual void showSuccess(const std::string&) {}
  virtual void showGetEffect(const std::vector<trans::S3UInt32>&) {}
  virtual void openRewardGetUI(const std::vector<trans::S3UInt32>&, bool /*takeable*/,
                               const std::string& /*cue*/, std::function<void()> /*onClose*/) {}
  virtual void stopAllEffects() {}
  virtual void enableSceneMusic(bool) {}
};

// The device's local notifications (`system.sendNotificaction`, `cancleAllNotificaction`).
class DeviceNotifications {
 public:
  virtual ~DeviceNotifications() = default;
  virtual bool canCancel() const { return false; }  // a platform may lack it
  virtual void cancelAll() {}
  virtual void send(std::int64_t /*number*/, const std::string& /*text*/, int /*kind*/) {}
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
