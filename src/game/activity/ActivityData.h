#pragma once
// ActivityData: the client's mirror of the server-run activities. It keeps the last
// activity list and info list, says which reward lines are met, taken or claimable from
// the player record and the server variables, answers whether a named activity runs now,
// keeps the player's place in the two rank activities, the first-recharge gift state and
// the selection on which the activity window opens. The end watch asks for both lists
// again when the nearest end has passed, and at 06:00.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "game/activity/FirstIndex.h"
#include "server/tables/TaskTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class ActivityData {
 public:
  static constexpr const char* kActivityList = "activity activitylist";
  static constexpr const char* kInfoList = "activity infolist";
  static constexpr const char* kTakeReward = "activity takereward";
  static constexpr const char* kFirstRecharge = "activity getfirstrecharge";
  static constexpr const char* kFirstPayFlag = "frist_pay_reward_flag";
  static constexpr const char* path1 = "image/ui/ActivityUI/";
  static constexpr const char* path2 = "image/ui/ActivityUI/local/";
  static constexpr const char* path3 = "image/icon/actvity/%s.png";

  // One reward line of a condition activity.
  struct Line {
    int index = 0;  // position in value_list, from 1
    std::uint32_t first = 0;   // factor guid
    std::uint32_t second = 0;  // reward guid
    bool isGeted = false;
    bool meetCondition = false;
    std::optional<std::int64_t> curVar;
  };
  struct FactorCheck {
    bool met = false;
    std::optional<std::int64_t> current;
  };

  explicit ActivityData(ReplyTable& call);
  ~ActivityData();
  ActivityData(const ActivityData&) = delete;
  ActivityData& operator=(const ActivityData&) = delete;

  // --- lookups (none when nothing matches) ----------------------------------------
  const trans::SActivityOpen* findOpenData(std::string_view name) const;
  const trans::SActivityData* findAData(std::uint32_t guid) const;
  const trans::SActivityFactor* findFactorData(std::uint32_t guid) const;
  const trans::SActivityReward* findRewardData(std::uint32_t guid) const;
  const trans::SActivityData* findADataByType(std::uint32_t type) const;
  const trans::SActivityInfo* findActionInfo(std::string_view name) const;

  bool checkIsInActivity(std::string_view name) const;
  std::vector<trans::SActivityInfo> getInfoListByFamily(std::uint32_t family) const;
  std::vector<std::uint32_t> getFamilyForShow() const;
  static bool checkIsWonderfulAct(std::uint32_t type);
  static bool checkIsRankAct(std::uint32_t type);
  static std::optional<std::string> getFactorDescByType(std::uint32_t kind);
  static std::optional<std::string> getAchieveDescByType(std::uint32_t type);
  // The condition text of a factor, its value and value1 (or quality name) filled in.
  static std::string factorText(const trans::SActivityFactor& factor);
  static std::vector<server::RankRewardPtr> getRankRewardList(std::uint32_t type);
  static std::string iconOf(std::uint32_t type);

  // --- lines and claims ----------------------------------------------------------
  FactorCheck checkFactor(std::string_view name, const trans::SActivityFactor& factor) const;
  std::vector<Line> getCondintionListBySort(const trans::SActivityOpen& run, const trans::SActivityData& data) const;
  bool hasGeted(const trans::SActivityOpen& run, const trans::SActivityData& data) const;
  bool checkActionGeted() const;
  // "activity_%s_present_%d": the line (index from 0) was taken.
  static bool lineTaken(std::string_view name, int index0);

  // --- first recharge ------------------------------------------------------------
  static bool hasFirstRecharge();
  static bool hasGetedFR();
  static bool isCanGet() { return hasFirstRecharge() && !hasGetedFR(); }

  // --- selection and ranks ---------------------------------------------------------
  void curSelectType(std::uint32_t type);
  std::uint32_t getCurFamily() const { return curFamily_; }
  void setCurFamily(std::uint32_t family) { curFamily_ = family; }
  int getCurIndex() const { return curIndex_; }
  void setCurIndex(int index) { curIndex_ = index; }
  void setRankData(const trans::PRRankIndex& reply);
  std::int64_t getRankIndex(std::uint32_t rankType) const;

  // --- end watch -----------------------------------------------------------------
  void checkActivityFirstEnd();
  void endCheck();
  bool endWatchArmed() const { return minuteArmed_; }

  trans::PRActivityList activityList;
  std::vector<trans::SActivityInfo> activityInfoList;
  std::map<std::uint32_t, trans::PRRankIndex> rankIndexList;
  std::int64_t firstEnd = 0;

 private:
  void bindCommands();
  void bindReplies(ReplyTable& call);
  static std::int64_t now();

  std::uint32_t curFamily_ = 0;
  int curIndex_ = 1;
  bool minuteArmed_ = false;
  core::EventMgr::Handler onEnd_;
  // First places in the server's lists, for the red point's once-a-second walk over every
  // activity and line; each is made again when its list is replaced.
  static std::string_view nameOf(const trans::SActivityOpen& e) { return e.name; }
  static std::uint32_t guidOfData(const trans::SActivityData& e) { return e.guid; }
  static std::uint32_t guidOfFactor(const trans::SActivityFactor& e) { return e.guid; }
  std::uint64_t listsReplaced_ = 0;  // counted by the list reply
  activity::FirstIndex<trans::SActivityOpen, std::string, &ActivityData::nameOf> openIndex_;
  activity::FirstIndex<trans::SActivityData, std::uint32_t, &ActivityData::guidOfData> dataIndex_;
  activity::FirstIndex<trans::SActivityFactor, std::uint32_t, &ActivityData::guidOfFactor> factorIndex_;
};

ActivityData& activityData();

}  // namespace game
