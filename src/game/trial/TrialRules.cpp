/*
 * Answers questions about trials from the values passed in and keeps no state between calls.
 * Record helpers work on a player's list of records, where trial id and difficulty together form
 * the key. Tier helpers compare a score with reward thresholds, and the red point check builds on
 * them. The remaining functions choose a button, refuse a sweep or build markup strings, whose
 * [font=...] and [br] tags are left for the caller to have drawn.
 */
#include "game/trial/TrialRules.h"

#include <fmt/format.h>

#include "trans/gen/Constants.h"

namespace game::trialrules {

namespace c = trans::consts;

std::uint32_t trailFormationType(std::uint32_t trialId) {
  switch (trialId) {
    case c::kTrialSurvival: return c::kFormationTypeTrialSurvival;
    case c::kTrialStrength: return c::kFormationTypeTrialStrength;
    case c::kTrialAgile: return c::kFormationTypeTrialAgile;
    case c::kTrialIntelligence: return c::kFormationTypeIntelligence;
    default: return 0;
  }
}

// Inverts trailFormationType by trying ids 1 to kTrialCount, so the mapping lives in one switch. A
// trial with an id above kTrialCount would not be found here.
std::uint32_t formationTrailType(std::uint32_t formationType) {
  for (std::uint32_t id = 1; id <= kTrialCount; ++id)
    if (trailFormationType(id) == formationType) return id;
  return 0;
}

std::uint32_t trialFightType(std::uint32_t trialId) {
  switch (trialId) {
    case c::kTrialSurvival: return c::kFightTypeTrialSurvival;
    case c::kTrialStrength: return c::kFightTypeTrialStrength;
    case c::kTrialAgile: return c::kFightTypeTrialAgile;
    case c::kTrialIntelligence: return c::kFightTypeTrialIntelligence;
    default: return 0;
  }
}

bool checkWday(int wday, int hour, const std::vector<std::uint32_t>& openDay) {
  for (std::uint32_t d : openDay) {
    if (d < 1 || d > 7) continue;
    // Converts Monday-first days to Sunday-first ones: 1 (Monday) becomes 2, and 7 (Sunday)
    // becomes 8 and wraps to 1.
    int w = static_cast<int>(d) + 1;
    if (w == 8) w = 1;
    if (hour >= 6) {
      if (wday == w) return true;
    } else {
      // Before 06:00 the calendar has moved on but the game day has not, so the match is against
      // the following weekday. A trial open on day 7 has w = 1 and next = 2, so it is still open
      // on Monday at 05:00.
      int next = w + 1;
      if (next == 8) next = 1;
      if (wday == next) return true;
    }
  }
  return false;
}

// The result points into the given vector. An upsert that appends may reallocate the vector and
// leave the pointer dangling, so don't hold it across updates.
const trans::SUserTrial* findTrial(const std::vector<trans::SUserTrial>& map, std::uint32_t id,
                                   std::uint32_t difficulty) {
  for (const auto& r : map)
    if (r.trial_id == id && r.difficulty == difficulty) return &r;
  return nullptr;
}

std::int64_t usedTries(const std::vector<trans::SUserTrial>& map, std::uint32_t id) {
  std::int64_t used = 0;
  for (const auto& r : map)
    if (r.trial_id == id) used += r.try_count;
  return used;
}

void upsert(std::vector<trans::SUserTrial>& map, const trans::SUserTrial& record) {
  for (auto& r : map) {
    if (r.trial_id == record.trial_id && r.difficulty == record.difficulty) {
      r = record;
      return;
    }
  }
  map.push_back(record);
}

// For thresholds 10, 20, 30 and a value of 25 this gives reached 20, next 30 and the second tier's
// reward_count as index. Below the first threshold, reached and index stay 0. Past the last one,
// next equals reached. The early break needs thresholds that rise along with reward_count.
MaxVal getMaxVal(const std::vector<Tier>& tiers, std::optional<std::uint32_t> value) {
  MaxVal out;
  if (tiers.empty() || !value) return out;
  for (const Tier& t : tiers) {
    out.next = t.trial_val;
    if (*value < t.trial_val) break;
    out.reached = t.trial_val;
    out.index = t.reward_count;
  }
  return out;
}

std::vector<Tier> rewardsReached(const std::vector<Tier>& tiers, std::uint32_t value) {
  std::vector<Tier> out;
  for (const Tier& t : tiers)
    if (t.trial_val <= value) out.push_back(t);
  return out;
}

std::vector<trans::S3UInt32> mergeRewards(const std::vector<trans::S3UInt32>& list) {
  std::vector<trans::S3UInt32> out;
  for (const auto& e : list) {
    bool merged = false;
    for (auto& m : out) {
      if (m.cate == e.cate && m.objid == e.objid) {
        m.val += e.val;
        merged = true;
        break;
      }
    }
    if (!merged) out.push_back(e);
  }
  return out;
}

std::string weekdayChar(std::uint32_t day) {
  static const char* const kChars[] = {"一", "二", "三", "四", "五", "六", "日"};
  return day >= 1 && day <= 7 ? kChars[day - 1] : "";
}

std::string weekdayText(const std::string& font, const std::vector<std::uint32_t>& openDay) {
  std::string days;
  for (std::uint32_t d : openDay) {
    const std::string ch = weekdayChar(d);
    // Days outside 1 to 7 are dropped before the separator is added, so they leave no stray mark
    // in the list.
    if (ch.empty()) continue;
    if (!days.empty()) days += "、";
    days += ch;
  }
  return fmt::format("[font={}]每周[font=TRIAL_TWO]{}[font={}]开放", font, days, font);
}

// The tries argument already includes the bonus. With used 1, tries 3 and bonus 1 the text reads
// 2/2 +1: the tries left count the bonus, while the total leaves it out.
std::string triesText(const std::string& font, std::int64_t used, std::int64_t tries, std::int64_t bonus) {
  if (bonus == 0) return fmt::format("[font={}]剩余次数：[font=TRIAL_TWO]{}/{}", font, tries - used, tries);
  return fmt::format("[font={}]剩余次数：[font=TRIAL_TWO]{}/{} [font=TRIAL_1]+{}", font, tries - used, tries - bonus,
                     bonus);
}

std::string bonusText(const std::string& globalValue) { return fmt::format("活动期间，试炼增加{}次", globalValue); }

std::string lockedText(std::int64_t level) { return fmt::format("[font=TRIAL_FOUR]{}级[font=TRIAL_THREE]可进入", level); }

std::string difficultyTriesText(std::int64_t used, std::int64_t tries) {
  return fmt::format("[font=TRIAL_THREE]剩余次数：[font=TRIAL_TWO]{}/{}", tries - used, tries);
}

CardButton cardButton(bool picked, std::int64_t used, std::int64_t tries) {
  // Tested before the tries, so a picked card can still be sent back once its tries are spent.
  if (picked) return {"TrialMain_Return.png", true};
  if (used < tries) return {"TrialMain_Enter.png", true};
  return {"TrialMain_Finish.png", false};
}

std::optional<std::string> sweepRefusal(const trans::SUserTrial* record, std::optional<std::int64_t> vipNeeded,
                                        std::uint32_t vip) {
  // This check comes first because the later star check dereferences the record. An absent
  // vipNeeded skips the VIP check altogether.
  if (!record || record->max_single_val == 0 || record->try_count == 0) return "该玩法还未进行挑战，无法扫荡！[btn=one]";
  if (vipNeeded && *vipNeeded > static_cast<std::int64_t>(vip)) return fmt::format("需要VIP{}级[btn=one]", *vipNeeded);
  if (record->trial_val != static_cast<std::uint32_t>(kFullStars)) return std::string("需三星通关才能扫荡！[btn=one]");
  return std::nullopt;
}

std::string sweepQuestion(const std::string& trialName) { return "是否一键扫荡“" + trialName + "”"; }

bool recordRedPoint(const trans::SUserTrial& record, std::int64_t rowTries, const std::vector<Tier>& tiers) {
  if (static_cast<std::int64_t>(record.try_count) < rowTries) return false;
  const auto reached = rewardsReached(tiers, record.trial_val);
  // reward_count is compared with the number of tiers reached. With thresholds 10, 20, 30 and a
  // trial_val of 25, two are reached: a count of 1 shows the point, a count of 2 does not.
  return record.reward_count < reached.size();
}

std::string countAddLine(const std::string& from, const std::string& to, const std::string& value) {
  return fmt::format("[font=TRIAL_2]{}-{}试炼次数增加{}次[br]", from, to, value);
}

std::string allOpenLine(const std::string& from, const std::string& to) {
  return fmt::format("[font=TRIAL_2]{}-{}所有种类的试炼全部开放[br]", from, to);
}

// The activity line is joined on without a separator, so it must bring its own [br], as
// countAddLine and allOpenLine do. An empty line leaves just the rules.
std::string generalRules(const std::string& activityLine) {
  return activityLine +
         "[font=JJ_1]1、挑战与奖励规则：[br]"
         "[font=JJ_2]试炼共有四种，开放的试炼每天可以挑战2次，[br]"
         "[font=JJ_2]两次挑战结束后，根据试炼成绩发放奖励[br]"
         "[font=JJ_1]2、成绩统计：[br]"
         "[font=JJ_2]板甲试炼：所有板甲英雄造成的伤害和治疗[br]"
         "[font=JJ_2]按双倍计算成绩[br]"
         "[font=JJ_2]锁甲试炼：所有锁甲英雄造成的伤害和治疗[br]"
         "[font=JJ_2]按双倍计算成绩[br]"
         "[font=JJ_2]皮甲试炼：所有皮甲英雄造成的伤害和治疗[br]"
         "[font=JJ_2]按双倍计算成绩[br]"
         "[font=JJ_2]布甲试炼：所有布甲英雄造成的伤害和治疗[br]"
         "[font=JJ_2]按双倍计算成绩[br]"
         "[font=JJ_1]3、奖励说明：[br]"
         "[font=JJ_2]板甲试炼：产出大地充能石和板甲英雄灵魂石[br]"
         "[font=JJ_2]锁甲试炼：产出火焰充能石和锁甲英雄灵魂石[br]"
         "[font=JJ_2]皮甲试炼：产出疾风充能石和皮甲英雄灵魂石[br]"
         "[font=JJ_2]布甲试炼：产出流水充能石和布甲英雄灵魂石";
}

std::string trialRules(std::uint32_t trialId) {
  static const char* const kTitles[] = {"板甲试炼：", "锁甲试炼：", "皮甲试炼：", "布甲试炼："};
  static const char* const kArmour[] = {"板甲", "锁甲", "皮甲", "布甲"};
  static const char* const kElement[] = {"大地", "火焰", "疾风", "流水"};
  // Rejects 0 before the subtraction below, which would otherwise wrap round to a huge index.
  if (trialId < 1 || trialId > kTrialCount) return "";
  const std::size_t k = trialId - 1;
  return fmt::format(
      "[font=JJ_1]{}[br]"
      "[font=JJ_2]1、推荐上阵{}英雄和{}属性图腾[br]"
      "[font=JJ_2]2、{}英雄在本玩法中获得双倍属性加成[br]"
      "[font=JJ_2]3、奖励中产出大量{}充能石",
      kTitles[k], kArmour[k], kElement[k], kArmour[k], kElement[k]);
}

}  // namespace game::trialrules
