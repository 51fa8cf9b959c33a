#pragma once
// What the level-up watcher, the item sources and the quick-buy prompt need of subsystems
// not built yet: one small interface per neighbour, each default answering nothing, 0 or
// false; the neighbour's feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <optional>
#include <string>

#include "core/DefaultUse.h"

namespace game::ports {

// The fight controller (`FightDataMgr:fighting()`).
class FightPort {
 public:
  virtual ~FightPort() = default;
  virtual bool fighting() const { GC_DEFAULT(); return false; }
};

// Line-ups (`FormationData.getIsUp`, `FormationData.upByGuid`).
class FormationPort {
 public:
  virtual ~FormationPort() = default;
  virtual bool getIsUp(std::uint32_t /*type*/, std::uint32_t /*guid*/, std::uint32_t /*attr*/) const {
    GC_DEFAULT();
    return false;
  }
  virtual bool upByGuid(std::uint32_t, std::uint32_t, std::uint32_t, bool /*send*/) { GC_DEFAULT(); return false; }
};

// The campaign's rules the sources and the level-up use (`CopyData`, `CopyMgr`,
// `SaoDangData`, `TrialMgr`).
class CampaignPort {
 public:
  virtual ~CampaignPort() = default;
  virtual bool checkOpenCopyBy(std::uint32_t /*copyId*/, std::uint32_t /*kind*/) const { GC_DEFAULT(); return false; }
  virtual bool checkOpenAreaBy(std::uint32_t /*copyId*/) const { GC_DEFAULT(); return false; }
  virtual std::int64_t getLeftSaoTimesByCopyId(std::uint32_t /*kind*/, std::uint32_t /*copyId*/) const {
    GC_DEFAULT();
    return 0;
  }
  virtual std::int64_t getTotalSaoTimes(std::uint32_t /*kind*/) const { GC_DEFAULT(); return 0; }
  // Whether the trial row is open on the server's day (`TrialMgr.checkWday`).
  virtual bool trialOpenToday(std::uint32_t /*trialId*/) const { GC_DEFAULT(); return false; }
  virtual std::int64_t getTrialTryCount(std::uint32_t /*trialId*/) const { GC_DEFAULT(); return 0; }
  virtual void checkOpenNextCopy(std::uint32_t /*oldLevel*/, std::uint32_t /*newLevel*/) { GC_DEFAULT(); }
};

// The arena (`ArenaData.getRolelist` first entry: left and all).
class ArenaPort {
 public:
  virtual ~ArenaPort() = default;
  struct Own {
    std::int64_t left = 0;
    std::int64_t all = 0;
  };
  virtual std::optional<Own> ownEntry() const { GC_DEFAULT(); return std::nullopt; }
};

// Activities and opening days (`ActivityData.hasGetedFR`, `OpenTargetData.getCurOpenDay`).
class ActivityPort {
 public:
  virtual ~ActivityPort() = default;
  virtual bool hasGetedFR() const { GC_DEFAULT(); return false; }
  virtual std::int64_t getCurOpenDay() const { GC_DEFAULT(); return 0; }
};

// Building levels (`BuildingData.getDataByType(...).data.info_level`), none when the
// building is missing.
class BuildingLevelPort {
 public:
  virtual ~BuildingLevelPort() = default;
  virtual std::optional<std::uint32_t> infoLevel(std::uint32_t /*buildingType*/) const { GC_DEFAULT(); return std::nullopt; }
};

// The maker's level reports (`MorvaneMgr.role_upgrade`, `MorvaneMgr.ad_update_level`).
class LevelReportsPort {
 public:
  virtual ~LevelReportsPort() = default;
  virtual void role_upgrade(std::uint32_t /*level*/) { GC_DEFAULT(); }
  virtual void ad_update_level(std::uint32_t /*level*/) { GC_DEFAULT(); }
};

// Pictures of totems and heroes for the sources window (`TotemData`, `SoldierData`).
class LooksPort {
 public:
  virtual ~LooksPort() = default;
  virtual std::string totemAvatarUrl(std::uint32_t /*totemId*/) const { GC_DEFAULT(); return ""; }
  virtual std::string totemQualityFrame(int /*quality*/) const { GC_DEFAULT(); return ""; }
  virtual double totemAvatarScale() const { GC_DEFAULT(); return 1; }
  virtual std::string soldierAvatarUrl(std::uint32_t /*soldierId*/) const { GC_DEFAULT(); return ""; }
  virtual std::string soldierQualityFrame(int /*quality*/) const { GC_DEFAULT(); return ""; }
};

FightPort& fightPort();
FormationPort& formationPort();
CampaignPort& campaignPort();
ArenaPort& arenaPort();
ActivityPort& activityPort();
BuildingLevelPort& buildingLevelPort();
LevelReportsPort& levelReportsPort();
LooksPort& looksPort();

}  // namespace game::ports

namespace game::ports {

// Hero and totem windows the sources jump into, and the skill-book return link
// (`TotemUI.changeTotemById`, `SoldierUI.getSelectedItem`, "SoldierInfo" `setData`,
// `SkillBookMergeUI.showUI`).
class HeroWindowsPort {
 public:
  virtual ~HeroWindowsPort() = default;
  virtual void changeTotemById(std::uint32_t /*totemId*/) { GC_DEFAULT(); }
  virtual void getSelectedItem(std::uint32_t /*soldierId*/) { GC_DEFAULT(); }
  virtual void showSoldierInfo(std::uint32_t /*soldierGuid*/) { GC_DEFAULT(); }
  virtual void showSkillBookMerge(std::uint32_t /*bookId*/, std::uint32_t /*heroGuid*/) { GC_DEFAULT(); }
};

// A provider of some of the windows above: each member it does not answer goes to the
// provider before it (Services::provideOver), or does nothing without one.
class ChainedHeroWindows : public HeroWindowsPort {
 public:
  explicit ChainedHeroWindows(HeroWindowsPort* before) : before_(before) {}
  void changeTotemById(std::uint32_t totemId) override {
    if (before_) before_->changeTotemById(totemId);
  }
  void getSelectedItem(std::uint32_t soldierId) override {
    if (before_) before_->getSelectedItem(soldierId);
  }
  void showSoldierInfo(std::uint32_t soldierGuid) override {
    if (before_) before_->showSoldierInfo(soldierGuid);
  }
  void showSkillBookMerge(std::uint32_t bookId, std::uint32_t heroGuid) override {
    if (before_) before_->showSkillBookMerge(bookId, heroGuid);
  }

 protected:
  HeroWindowsPort* before_;
};

HeroWindowsPort& heroWindowsPort();

}  // namespace game::ports

namespace game::ports {

// The shop's page and view choice before it opens (`StoreData.SelectType`,
// `StoreData.yongqiflag`).
class ShopJumpPort {
 public:
  virtual ~ShopJumpPort() = default;
  static constexpr int XZ = 1, MR = 3, DJ = 4;
  virtual void setSelectType(int /*type*/) { GC_DEFAULT(); }
  virtual void setYongqiflag(bool) { GC_DEFAULT(); }
};

// The chat window's side at opening (`ChatData.isFriend`).
class ChatJumpPort {
 public:
  virtual ~ChatJumpPort() = default;
  virtual void setIsFriend(bool) { GC_DEFAULT(); }
};

ShopJumpPort& shopJumpPort();
ChatJumpPort& chatJumpPort();

}  // namespace game::ports
