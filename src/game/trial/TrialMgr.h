#pragma once
// TrialMgr: the client's view of the four trials. It answers the opening, try, star and
// reward-tier questions of the trial windows, the city and the item sources over the
// player's records (`trial_map`) and the "Trial" rows, keeps the difficulty picked last,
// binds the six "trial ..." requests and applies the trial replies. The server decides
// every rule again; these answers only decide what the windows offer.
//
// Commands: "trial enter", "trial mopup", "trial update", "trial reward_list",
// "trial reward_get", "trial reward_end", "trial showRewardList".
// Events: dispatches TrialUpdate and ShowTrial; listens to FightEnd (one fight after an
// entry) and UserLogout.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ServerDate.h"
#include "game/FightReturn.h"
#include "game/RequestCommands.h"
#include "game/trial/TrialRules.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class TrialMgr {
 public:
  static constexpr const char* prePath = "image/ui/TrialUI/";
  static constexpr const char* kWindow = "TrialMainUI";
  static constexpr const char* kWaitKey = "trian";
  static constexpr const char* kEnterFailed = "进入试炼失败，请稍后再试";

  explicit TrialMgr(ReplyTable& call);
  TrialMgr(const TrialMgr&) = delete;
  TrialMgr& operator=(const TrialMgr&) = delete;

  // Records.
  static const trans::SUserTrial* getTrial(std::uint32_t id, std::uint32_t difficulty);
  static std::uint32_t getTrialStar(std::uint32_t id, std::uint32_t difficulty);
  static std::int64_t getTrialTryCount(std::uint32_t id);
  void trialUpdata(const trans::SUserTrial& record);

  // Opening and tries.
  static bool checkWday(const core::ServerDate& date, const server::TrialRecord& row);
  static bool isAllOpen();
  // Open by weekday now, or every trial while the all-open activity runs.
  static bool isOpenNow(const server::TrialRecord& row);
  // The bonus tries of the count activity (0 when it does not run or has no global).
  static std::int64_t bonusTries();
  static std::int64_t tries(const server::TrialRecord& row) { return whole(row.try_count) + bonusTries(); }
  static std::vector<server::TrialPtr> rows();

  // Reward tiers.
  static std::vector<trialrules::Tier> getJsonRewardCounts(std::uint32_t id);
  static std::int64_t getJsonRewardCount(std::uint32_t id) {
    return static_cast<std::int64_t>(getJsonRewardCounts(id).size());
  }
  static std::vector<trialrules::Tier> getJsonRewards(std::uint32_t id, std::uint32_t value) {
    return trialrules::rewardsReached(getJsonRewardCounts(id), value);
  }
  static trialrules::MaxVal getMaxVal(std::uint32_t id, std::optional<std::uint32_t> value) {
    return trialrules::getMaxVal(getJsonRewardCounts(id), value);
  }
  // The city's trial building mark: some record of a trial has spent the row's tries and
  // still has a reached tier untaken.
  static bool isRedPoint();

  // Requests. The refresh always sends: callers want current records after a day turned.
  void refreshData();
  void enter(std::uint32_t id, std::uint32_t difficulty, const std::vector<trans::SUserFormation>& list);
  void mopup(std::uint32_t id, std::uint32_t difficulty);
  // The merged rewards of a trial fight fly to the top bar.
  static void showRewardList(const std::vector<trans::S3UInt32>& list);

  // The FightEnd handler of one trial fight: the trial window opens again.
  void addListener() { return_.addListener(); }
  void removeListener() { return_.removeListener(); }
  bool listening() const { return return_.listening(); }
  // Drops the FightEnd handler and closes the trial window (load and logout).
  void clear();

  // Selection for the windows.
  std::optional<std::uint32_t> currentTrial;
  std::uint32_t currentIndex = 0;
  // "trian" is up for an entry not yet answered.
  bool entering() const { return return_.waiting(); }

  static std::int64_t whole(const std::optional<double>& v) { return v ? static_cast<std::int64_t>(*v) : 0; }

 private:
  FightReturn return_;
  RequestCommands requests_;
};

TrialMgr& trialMgr();

}  // namespace game
