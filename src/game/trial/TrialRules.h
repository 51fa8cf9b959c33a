#pragma once
// The trials' rules as plain functions over records and design rows: kinds and line-up
// types, weekday opening, tries, reward tiers, merged fight rewards, the texts of the
// trial and difficulty cards, the sweep checks and the refresh day test. The model and
// the windows hand the values in, so every rule is tested without a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "trans/gen/Records.h"

namespace game::trialrules {

inline constexpr std::uint32_t kTrialCount = 4;
inline constexpr int kFullStars = 3;
inline constexpr const char* kCountAdd = "trial_huodong_count_add";
inline constexpr const char* kAllOpen = "trial_huodong_all_open";
inline constexpr const char* kItemDouble = "trial_huodong_item_double";
inline constexpr const char* kOtherMulti = "trial_huodong_other_mulit";
inline constexpr const char* kVipMopupLevel = "trial_vip_mopup_level";

// Line-up type of a trial id (0 for none) and the reverse (0 for a line-up of no trial).
std::uint32_t trailFormationType(std::uint32_t trialId);
std::uint32_t formationTrailType(std::uint32_t formationType);
// Fight type of a trial id, 0 for none.
std::uint32_t trialFightType(std::uint32_t trialId);

// Whether a trial of these weekdays (1 Monday .. 7 Sunday) is open at a calendar weekday
// (1 Sunday .. 7 Saturday) and hour; the game day turns at 06:00.
bool checkWday(int wday, int hour, const std::vector<std::uint32_t>& openDay);

// The record of a pair, none when the player has not got one.
const trans::SUserTrial* findTrial(const std::vector<trans::SUserTrial>& map, std::uint32_t id,
                                   std::uint32_t difficulty);
// Tries used on a trial, all difficulties together.
std::int64_t usedTries(const std::vector<trans::SUserTrial>& map, std::uint32_t id);
// Replaces the record of the same pair in place or appends it.
void upsert(std::vector<trans::SUserTrial>& map, const trans::SUserTrial& record);

// One reward tier: its number within the trial and its threshold.
struct Tier {
  std::uint32_t reward_count = 0;
  std::uint32_t trial_val = 0;
};
struct MaxVal {
  std::uint32_t next = 0, index = 0, reached = 0;
  bool operator==(const MaxVal&) const = default;
};
// Tiers in ascending reward_count; no value answers the start.
MaxVal getMaxVal(const std::vector<Tier>& tiers, std::optional<std::uint32_t> value);
// Tiers whose threshold is at or below the value.
std::vector<Tier> rewardsReached(const std::vector<Tier>& tiers, std::uint32_t value);

// Entries with the same cate and objid added into the first, in order of first appearance.
std::vector<trans::S3UInt32> mergeRewards(const std::vector<trans::S3UInt32>& list);

// "一", ... "日" for 1 .. 7, "" otherwise.
std::string weekdayChar(std::uint32_t day);
// The closed card's text: "[font=F]每周[font=TRIAL_TWO]一、三[font=F]开放".
std::string weekdayText(const std::string& font, const std::vector<std::uint32_t>& openDay);
// The open card's tries text; the bonus is shown apart when there is one.
std::string triesText(const std::string& font, std::int64_t used, std::int64_t tries, std::int64_t bonus);
// The activity line of an open card.
std::string bonusText(const std::string& globalValue);
// The difficulty card's texts.
std::string lockedText(std::int64_t level);
std::string difficultyTriesText(std::int64_t used, std::int64_t tries);

// The trial card's button.
struct CardButton {
  std::string image;
  bool enabled = false;
  bool operator==(const CardButton&) const = default;
};
CardButton cardButton(bool picked, std::int64_t used, std::int64_t tries);

// A sweep press: the refusal's message box, or none to ask for confirmation.
std::optional<std::string> sweepRefusal(const trans::SUserTrial* record, std::optional<std::int64_t> vipNeeded,
                                        std::uint32_t vip);
std::string sweepQuestion(const std::string& trialName);

// The trial building's red point for one record: its tries are spent and a reached tier
// is still untaken.
bool recordRedPoint(const trans::SUserTrial& record, std::int64_t rowTries, const std::vector<Tier>& tiers);

// The rules window's text: the general rules (with an optional activity line first) or
// the rules of one trial.
std::string generalRules(const std::string& activityLine);
std::string trialRules(std::uint32_t trialId);
std::string countAddLine(const std::string& from, const std::string& to, const std::string& value);
std::string allOpenLine(const std::string& from, const std::string& to);

}  // namespace game::trialrules
