#pragma once
// SoldierData: the player's heroes as every feature asks about them. The rosters and the
// fight attribute lists live in the player record (`gameData.user.soldier_map`,
// `fightextable_map`) and only the hero replies write them; everything here reads the
// record and the design rows afresh on every call, so answers follow the latest reply.
// SoldierDefine holds the hero screens' folders and the flags they hand each other.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace game {

struct SoldierDefine {
  std::string prePath = "image/ui/SoldierUI/";
  std::string prePath2 = "image/ui/SoldierUI/otherlocal/";
  std::string stepPath = "image/ui/SoldierStepUI/";
  std::string prePathI = "image/ui/SoldierUI/SoldierInfoUI/";
  bool stepUp = false;
  std::optional<trans::SUserSoldier> stepUpSoldier;
  std::uint32_t qStepQualify = 0;
  std::uint32_t upPreFight = 0;
  std::uint32_t soldierLevel = 0;
};

SoldierDefine& soldierDefine();

// What the hero-obtained popup takes from its opener (`setCloseCB`).
class SoldierGetTarget {
 public:
  virtual ~SoldierGetTarget() = default;
  virtual void setCloseCB(std::function<void()> onClose, std::uint32_t soldierId,
                          std::optional<trans::S3UInt32> replaceReward) = 0;
};

// What the star-up and quality-step result windows take (`setData`).
class HeroResultTarget {
 public:
  virtual ~HeroResultTarget() = default;
  virtual void setData(const trans::SUserSoldier& hero) = 0;
};

// One hero not owned yet, as the recruit list shows it.
struct RecruitEntry {
  std::int64_t num = 0;    // soul stones held
  std::uint32_t star = 0;  // the hero row's star
  std::uint32_t id = 0;    // static hero id
  server::SoldierPtr jData;
};

class SoldierData {
 public:
  using Roster = std::map<std::uint32_t, trans::SUserSoldier>;
  using Hero = trans::SUserSoldier;
  static constexpr std::uint32_t kCommon = trans::consts::kSoldierTypeCommon;
  static constexpr std::uint32_t kMaxStar = 6;

  SoldierData() = default;

  // Equipment's share of one hero's attributes, by guid (the detail window empties it).
  std::map<std::uint32_t, trans::SFightExtAble> equipExt_map;
  // Holy water of the latest level-up request; none before the first.
  std::optional<std::uint32_t> lvUpNeed;
  // The detail window's and its step effect's hand-over, kept for the whole run.
  core::Value effStepData = core::Value::object();

  // --- rosters and lists ------------------------------------------------------------
  static Roster& getTable(std::uint32_t type = kCommon);
  static const Hero* getSoldier(std::uint32_t guid, std::uint32_t type = kCommon);
  static const Hero* getSoldierBySId(std::uint32_t soldierId, std::uint32_t type = kCommon);
  static bool notHaveSoldier(std::uint32_t soldierId, std::uint32_t type = kCommon);
  static std::size_t getCount(std::uint32_t type = kCommon);
  static std::size_t getSoldierByQuality(std::uint32_t quality);
  static std::vector<const Hero*> getSortedSoldierList();
  static std::vector<const Hero*> SoldiersByEquipType(std::uint32_t equipType = 0);

  // --- fight attributes --------------------------------------------------------------
  static const trans::SFightExtAbleInfo* getFightextAble(std::uint32_t guid, std::uint32_t attr);
  static const trans::SFightExtAbleInfo* getSoldierFightExtAble(std::uint32_t guid);
  static std::uint32_t getFightValue(std::uint32_t guid, std::uint32_t attr);
  static std::uint32_t getAbleFightValue(const trans::SFightExtAble& able);
  // `SFightExtAble`: a block of zeros.
  static trans::SFightExtAble newFightExtAble() { return {}; }
  static trans::SFightExtAble& getFightValueVir(const server::SoldierLvRecord& L,
                                                const server::SoldierStarRecord& S,
                                                const server::SoldierQualityRecord& Q,
                                                const server::SoldierBaseRecord& B,
                                                trans::SFightExtAble& block);
  static std::uint32_t getNotRecruitFightValue(const server::SoldierRecord* row,
                                               trans::SFightExtAble* block = nullptr);
  const trans::SFightExtAble* getEquipExtByGuid(std::uint32_t guid) const;

  // --- display helpers (row: a Soldier row) --------------------------------------------
  static std::string getAvatarUrl(const server::SoldierRecord& row);
  static std::string getOccUrl(const server::SoldierRecord& row);
  static std::string getOccNameUrl(const server::SoldierRecord& row);
  static std::optional<std::string> getOccName(const server::SoldierRecord& row);
  static std::optional<std::string> getEquipTypeName(const server::SoldierRecord& row);
  // (colour grade, "+n" or "").
  static std::pair<int, std::string> getQualityAndNum(std::uint32_t quality);
  static std::string getQualityFrameName(std::uint32_t quality);
  // (grade name and suffix, grade colour).
  static std::pair<std::string, engine::Color3B> getSoldierQualityColor(std::uint32_t quality);
  // The step that opens the n-th passive skill; "橙色" alone (no colour) when none does.
  static std::pair<std::string, std::optional<engine::Color3B>> SoldierQualityOpenNeed(
      std::uint32_t slot);
  static std::optional<std::string> getArrLabel(std::string_view key);
  static std::uint32_t getLevel(const std::vector<trans::SSoldierSkill>& skills, std::uint32_t skillId);

  // --- red points --------------------------------------------------------------------
  static bool enLevelUp(std::uint32_t level, const server::SoldierLvRecord* lvRow);
  static bool enableStarUp(std::uint32_t star, const server::SoldierRecord* row);
  static bool enStepXp(const Hero* hero);
  static bool enStepUp(const Hero* hero);
  static bool enBookDress(const Hero* hero);
  static bool enEatStepItem(const Hero* hero);
  static bool enRecruit(const server::SoldierRecruitRecord* row);
  // (armour types with a hero that may level up, armour types with one that may star up).
  static std::pair<std::set<std::uint32_t>, std::set<std::uint32_t>> starAndLevelUpMap();
  static bool hasStepUp(std::uint32_t equipType = 0);
  static bool hasBookDress(std::uint32_t equipType = 0);
  static bool hasRecruit(std::optional<std::uint32_t> equipType = std::nullopt);
  static std::set<std::uint32_t> enRecruitMapByEquipType();
  static bool checkSoldierRedPoint();

  // --- books and recruiting ----------------------------------------------------------
  static std::optional<trans::S3UInt32> getSoldierBook(const Hero& hero);
  static bool checkSoldiersBooks(std::uint32_t itemId);
  static std::pair<std::uint32_t, bool> checkSoldierBookDressLv(std::uint32_t guid);
  static server::SoldierRecruitPtr getRecruitInfo(std::uint32_t soldierId);
  static std::vector<RecruitEntry> getRecruitList(std::uint32_t equipType = 0);
  static bool soldierSortFun(const Hero& a, const Hero& b);
  static bool soldierSortFun2(const RecruitEntry& a, const RecruitEntry& b);

  // --- windows -----------------------------------------------------------------------
  static void soldierGetUI(std::function<void()> onClose, std::uint32_t soldierId,
                           std::optional<trans::S3UInt32> replaceReward = std::nullopt);
  static void virShowStepSuccessUI(const Hero& hero);
  static void showStepSuccessUI(const Hero& hero);
};

SoldierData& soldierData();

}  // namespace game
