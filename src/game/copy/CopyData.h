#pragma once
// CopyData (`CopyData`): the campaign model. Ids, stars, the next copy and what counts as
// cleared, open checks with their texts, the map's area lists and star-box states, the
// marks of newly beaten bosses, and the walk copy (the copy being explored, run ahead of
// the server's view in `gameData.user.copy`) with its chunk, cost, fight and maps.
//
// Every query reads the player record as it stands, so it reflects the latest reply. The
// walk copy is outside input: a position outside its chunks, or a reward or coin list
// shorter than the chunks, reads as nothing there instead of past the end.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "trans/gen/Records.h"

namespace game {

struct CopyBoss {
  std::uint32_t copy_id = 0;
  std::uint32_t boss_id = 0;
  std::uint32_t type = 1;
  bool operator==(const CopyBoss&) const = default;
};

struct BossRecord {
  std::uint32_t copy_id = 0;
  std::uint32_t boss_id = 0;
  std::uint32_t round = 0;
  std::uint32_t type = 1;
  bool operator==(const BossRecord&) const = default;
};

struct StarReward {
  std::uint32_t copy_id = 0;
  int star = 0;
  bool operator==(const StarReward&) const = default;
};

// The end of the last walk fight, set by the fight controller.
struct CopyFightData {
  std::vector<trans::SFightOrder> order_list;
  std::vector<trans::SFightPlayerSimple> fight_info_list;
  bool isWin = false;
};

struct OpenCheck {
  bool open = false;
  std::string text;        // why not, when a text is due
  bool levelFlag = false;  // refused for the team level, with the area's text
};

// {copy id, type} of the boss the boss dialog shows last (`CopyMgr.bossData`).
struct BossShown {
  std::uint32_t copy_id = 0;
  std::uint32_t type = 1;
};

class CopyData {
 public:
  static constexpr const char* kNoCopy = "副本不存在！";
  static constexpr const char* kNeedTask = "需要完成前置任务";
  static constexpr const char* kDefaultStep = "footstep_floor";

  // Reads the global "elite_boss_open_level".
  CopyData();

  // --- ids and stars ------------------------------------------------------------------
  static CopyBoss getCopyBoss(std::uint32_t copyId, std::uint32_t type = 1);
  static std::uint32_t getCopyIdByBossId(std::uint32_t type, std::uint32_t bossId);
  static int getStars(std::int64_t round);
  int getBossStars(std::uint32_t bossId, std::uint32_t type) const;
  // Stars of the copy's boss of the type, and the maximum 3.
  std::pair<int, int> getCopyStars(std::uint32_t copyId, std::uint32_t type) const;
  int getCurCopyStars() const;
  void getComStars(std::uint32_t copyId, std::int64_t oldRound, std::int64_t newRound);
  int getAreaGetStar(std::uint32_t areaId, std::uint32_t type) const;
  int getAreaAllStars(std::uint32_t areaId) const;

  // --- progress and open checks -------------------------------------------------------
  std::uint32_t getMaxPassCopy(std::uint32_t type = 1, bool strict = false) const;
  std::uint32_t getMaxPassCopyStart(int minStars, std::uint32_t type) const;
  std::uint32_t getMaxCopyId() const;
  std::uint32_t getNextCopyId(std::uint32_t type = 1);
  bool hasPassBoss(std::uint32_t bossId, std::uint32_t type, bool strict) const;
  bool checkClearance(std::uint32_t copyId) const;
  bool checkNotClearance(std::uint32_t passedCopy, std::uint32_t nextCopy, std::uint32_t areaId);
  std::optional<trans::SCopyLog> getCopyLogById(std::uint32_t copyId) const;
  OpenCheck checkOpenAreaBy(std::uint32_t copyId, std::optional<std::uint32_t> level = std::nullopt,
                            std::optional<std::uint32_t> areaId = std::nullopt) const;
  bool checkOpenCopy(std::uint32_t copyId, bool silent) const;
  OpenCheck checkOpenArea(std::uint32_t areaId) const;
  bool checkOpenCopyBy(std::uint32_t copyId, std::uint32_t type);

  // --- campaign map lists and boss marks ----------------------------------------------
  std::vector<std::uint32_t> getAreaCopyList(std::uint32_t areaId, std::uint32_t type, bool filter,
                                             bool contiguous);
  // [1] normal lists, [2] elite lists, by area id; empty lists are left out.
  using AreaLists = std::map<std::uint32_t, std::map<std::uint32_t, std::vector<std::uint32_t>>>;
  AreaLists getAllAreaCopyList();
  int getPresentType(std::uint32_t areaId, std::uint32_t type, int earned, int obtainable);
  std::optional<std::pair<std::vector<trans::S3UInt32>, int>> getCopyAreaReward(
      std::uint32_t areaId, std::uint32_t showType);
  void initAreaBossList();
  std::vector<BossRecord> getPassBossList(std::uint32_t areaId, std::uint32_t type) const;
  std::optional<BossRecord> getBossData(std::uint32_t areaId, std::uint32_t type,
                                        std::uint32_t bossId, std::uint32_t round) const;
  bool hasAreaBoss(std::uint32_t areaId, std::uint32_t type, std::uint32_t bossId) const;
  void addAreaBoss(std::uint32_t areaId, std::uint32_t type, const BossRecord& boss);
  void addNewBoss(std::uint32_t type, std::uint32_t bossId, std::uint32_t round);
  std::optional<BossRecord> getNewBoss(std::uint32_t areaId, std::uint32_t type) const;
  void clearNewBoss(std::uint32_t areaId, std::uint32_t type);

  // --- the walk copy ------------------------------------------------------------------
  // The chunk, reward or coin list at a 1-based position, nothing outside.
  const trans::S3UInt32* chunkAt(std::int64_t position) const;
  const trans::S3UInt32* rewardAt(std::int64_t position) const;
  const std::vector<trans::S3UInt32>* coinsAt(std::int64_t position) const;
  const trans::S3UInt32* getCurrChunk() const;
  // The fight and its seed for the next fight chunk ahead.
  struct NextFight {
    const trans::SFight* fight = nullptr;
    std::uint32_t seed = 0;
    std::uint32_t key = 0;
  };
  std::optional<NextFight> getNextFight() const;
  // The key of a fight or encounter chunk's fight and seed in the record: its value, for
  // both kinds (what the server deals and what the commit names as fight_id); a story
  // with a fight step keeps its fight under its value too.
  static std::uint32_t fightKey(const trans::S3UInt32& chunk) { return chunk.val; }
  // A story chunk whose story (the walk record's `gut` at its object) has a fight step.
  bool storyFights(const trans::S3UInt32& chunk) const;
  std::pair<std::uint32_t, std::uint32_t> getCurrCopyMonster() const;  // {copy id, monster id}
  std::uint32_t getChunkStrength() const;
  std::uint32_t useChunkStrength();
  bool enabledSearch() const;
  std::pair<std::int64_t, std::int64_t> getCopyGuage(std::uint32_t copyId) const;

  // --- presentation -------------------------------------------------------------------
  static std::string getCopyName(std::uint32_t copyId);
  static std::string getSearchName(std::uint32_t chunkCate);
  std::optional<std::string> getCurrCopyMusic();
  std::optional<std::uint32_t> getCopyMap(std::optional<std::uint32_t> copyId = std::nullopt) const;
  std::optional<std::uint32_t> getWarMap(std::optional<std::uint32_t> copyId = std::nullopt) const;
  static std::pair<std::vector<trans::S3UInt32>, std::uint32_t> getCopyResultInfo(
      const std::vector<trans::S3UInt32>& rewards);
  void setCurrAreaInfo(std::uint32_t area, std::uint32_t type, std::uint32_t boss = 0,
                       std::uint32_t copy = 0);
  void clearCopyParam();

  // The walk copy replaced by a record from outside: its problems are logged on "error".
  void setWalkCopy(const trans::SUserCopy& record);
  // What is wrong with a copy record, one text per problem (empty when sound).
  static std::vector<std::string> checkCopyRecord(const trans::SUserCopy& record);
  // Star gains, boss marks and records of one login.
  void clearLoginState();

  // --- state --------------------------------------------------------------------------
  std::optional<trans::SUserCopy> copy;  // the walk copy
  std::uint32_t strength = 0;            // spent by the walk since the last commit
  std::uint32_t area_id = 0;
  std::uint32_t area_type = 1;
  std::uint32_t boss_id = 0;
  std::uint32_t copy_id = 0;
  int curSelectUI = 1;
  std::uint32_t elite_open_level = 0;
  std::map<std::uint32_t, std::map<std::uint32_t, std::vector<BossRecord>>> areaBossList;
  std::map<std::uint32_t, std::map<std::uint32_t, BossRecord>> newAreaBossList;
  std::optional<StarReward> starReward;
  std::string stepSound = kDefaultStep;

  // The protocol's flags and the walk fight.
  bool wait_open = false;
  // The copy the last "copy open" asked for, and the one the server refused: the map asks
  // for a refused copy no more until the team level changes or a copy opens.
  std::uint32_t askedOpen = 0;
  std::optional<std::uint32_t> refusedOpen;
  bool wait_close = false;
  bool wait_ref = false;
  bool isSendMsg = false;
  std::uint32_t pre_copy_id = 0;
  bool isNeedRefurish = false;
  std::optional<CopyFightData> fightData;
  std::vector<trans::S3UInt32> fightCopyCoin;

  // Boss fights and the walk's marks, set by the dialog and the walk.
  bool isFightBoss = false;
  std::uint32_t fightBossType = 1;
  std::uint32_t fightBossID = 0;
  std::uint32_t fightBossCopyId = 0;
  std::vector<trans::S3UInt32> getBossReward;
  bool isMonsterBoss = false;
  std::uint32_t currGid = 0;
  bool isMetBoss = false;
  std::uint32_t into_copy_id = 0;
  bool isShowFormation = false;
  bool fightCopy = false;
  std::uint32_t new_copy_id = 0;  // the stage the map revealed last  // a copy fight started from the map; the map's close clears it

  // Boss records by monster id, and the server time each was last asked for.
  std::map<std::uint32_t, std::vector<trans::SCopyFightLog>> bossRecordData;
  std::map<std::uint32_t, std::int64_t> bossRecordTime;
  std::uint32_t bossRecordID = 0;  // the list the record window shows

  std::vector<trans::SUserCopyMaterial> copy_material_list;

 private:
  const std::vector<std::uint32_t>& sortedCopyIds();
  std::optional<std::vector<std::uint32_t>> sortedIds_;
};

CopyData& copyData();

// `MonsterData`: a monster row's images and its talk line.
namespace MonsterData {
std::string getAvatarUrl(double avatar);
std::string getBodyUrl(double avatar);
std::string getPhotoUrl(double avatar);
std::optional<std::string> getTalk(std::uint32_t monsterId);
}  // namespace MonsterData

}  // namespace game
