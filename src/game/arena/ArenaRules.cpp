/*
 * Turns plain arena numbers and battle-log rows into counts, records and display texts. Nothing is
 * kept between calls, and the current time comes in as an argument. A log's age is split by
 * elapsedSince, carried inside the Record and worded later by elapsedText. Functions that can have
 * no answer return an empty optional, which callers must test before use.
 */
#include "game/arena/ArenaRules.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "trans/gen/Constants.h"

namespace game::arena {

namespace {

namespace c = trans::consts;

// The result views the caller's characters, so they must outlive it. The unsigned char casts
// matter because isspace is undefined for negative values, which UTF-8 bytes can be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Plain division truncates toward zero, so -30 / 60 would give 0 and a future time would read as
// just now; rounding down gives -1. The divisor must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::string two(std::int64_t n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(n));
  return buf;
}

}  // namespace

// "-3.7" gives -3 and "5." gives 5, while "12a", ".5" and a lone sign give none.
std::optional<std::int64_t> parseWhole(std::string_view text) {
  text = trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    // Tested before multiplying, with room for a last digit of 9, so the next step cannot
    // overflow; the few values at the very top of the range are refused too.
    if (value > (std::numeric_limits<std::int64_t>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  std::string_view rest = text.substr(digits);
  if (!rest.empty()) {
    // Only a decimal part may follow.
    if (rest.front() != '.') return std::nullopt;
    for (char ch : rest.substr(1))
      if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
  }
  return negative ? -value : value;
}

std::string rewardTimeText(std::string_view text) {
  text = trim(text);
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::string(text);
  std::string hours(trim(text.substr(0, comma)));
  std::string minutes(trim(text.substr(comma + 1)));
  if (minutes == "0") minutes += "0";
  return hours + ":" + minutes;
}

// With 2 purchases of 5, 10 free, 7 used and a bonus of 3, all is 20 and left is 16. Keeping the
// bonus out of all lets purchasesMade recover the 2 from it.
Counts challengeCounts(std::int64_t addTimes, std::int64_t curTimes, std::int64_t freeTimes, std::int64_t base,
                       std::int64_t bonus) {
  Counts out;
  out.all = addTimes * base + freeTimes;
  out.left = out.all - curTimes + bonus;
  return out;
}

std::int64_t purchasesMade(std::int64_t all, std::int64_t freeTimes, std::int64_t base) {
  if (base <= 0 || all <= freeTimes) return 0;
  return (all - freeTimes) / base;
}

// Both bounds are tested before the cast, so a negative level cannot wrap to a huge row.
std::uint32_t vipRowFor(std::int64_t vipLevel) {
  if (vipLevel <= 0) return 0;
  return vipLevel > kVipRowMax ? kVipRowMax : static_cast<std::uint32_t>(vipLevel);
}

std::uint32_t opponentAvatar(std::uint32_t avatar, std::uint32_t id) {
  if (avatar != 0) return avatar;
  const std::uint32_t m = id % 8;
  return m == 0 ? 8 : m;
}

// Each field is the whole age in its own unit, not a remainder: 90000 seconds give 1500 minutes,
// 25 hours and 1 day.
Elapsed elapsedSince(std::int64_t now, std::int64_t logTime) {
  Elapsed e;
  const std::int64_t d = now - logTime;
  e.minute = floorDiv(d, 60);
  e.hour = floorDiv(d, 3600);
  e.day = floorDiv(e.hour, 24);
  return e;
}

// Largest unit first, since a day-old record also has hours and minutes above zero.
std::optional<std::string> elapsedText(const Elapsed& e) {
  if (e.day > 0) return std::to_string(e.day) + "天前";
  if (e.hour > 0) return std::to_string(e.hour) + "小时前";
  if (e.minute == 0) return std::string("刚刚");
  if (e.minute > 0) return std::to_string(e.minute) + "分钟前";
  return std::nullopt;
}

std::optional<Record> recordFromLog(const trans::SSingleArenaLog& log, std::uint32_t myId, std::int64_t now) {
  if (log.win_flag != c::kFightLeft && log.win_flag != c::kFightRight) return std::nullopt;
  Record r;
  r.time = elapsedSince(now, log.log_time);
  // When the ack side is someone else, the player is taken as the def side, which wins on
  // kFightRight; otherwise the player wins on kFightLeft.
  if (log.ack_id != myId) {
    r.avatar = log.ack_avatar;
    r.level = log.ack_level;
    r.name = log.ack_name;
    r.roleid = log.ack_id;
    r.winflag = log.win_flag == c::kFightRight;
  } else {
    r.avatar = log.def_avatar;
    r.level = log.def_level;
    r.name = log.def_name;
    r.roleid = log.def_id;
    r.winflag = log.win_flag == c::kFightLeft;
  }
  r.downname = log.rank_num;
  // Widened to signed before the minus, so an unsigned count cannot wrap; a loss of 3 places is
  // stored as -3.
  if (!r.winflag && log.rank_num > 0) r.downname = -static_cast<std::int64_t>(log.rank_num);
  r.fightid = log.fight_id;
  return r;
}

ResultRanks resultRanks(std::int64_t rank, std::int64_t addrank) {
  ResultRanks out;
  out.after = rank;
  // A smaller rank is better, so the old one is found by adding: rank 40 with a gain of 15 was 55.
  out.before = addrank != 0 ? rank + addrank : rank;
  out.gained = addrank != 0;
  return out;
}

std::optional<std::string> cooldownText(std::int64_t end, std::int64_t now) {
  if (end <= now) return std::nullopt;
  const std::int64_t left = end - now;
  return "冷却时间  " + two((left / 60) % 60) + ":" + two(left % 60);
}

std::optional<std::string> dayRewardTip(const std::vector<DayRewardRow>& rows, std::int64_t rank) {
  for (const auto& row : rows) {
    // Both ends are inclusive and the first matching row wins, so row order decides any overlap.
    if (row.first > rank || rank > row.second) continue;
    std::string text = "[font=TIP_C]当前排名可获得：[br]";
    std::size_t n = 0;
    for (const auto& r : row.reward) {
      // Counted before the label is looked up, so an entry of another category still uses one of
      // the five places.
      if (n++ >= 5) break;
      const char* label = nullptr;
      if (r.cate == c::kCoinMoney) label = "金币 * ";
      else if (r.cate == c::kCoinGold) label = "钻石 * ";
      else if (r.cate == c::kCoinMedal) label = "竞技场勋章 * ";
      if (!label) continue;
      text += std::string(label) + std::to_string(r.val) + "[br]";
    }
    return text;
  }
  return std::nullopt;
}

std::string buyPrompt(std::int64_t base, std::int64_t price) {
  return "[image=diamond.png][font=ZH_3] 增加" + std::to_string(base) + "次挑战需要消耗" + std::to_string(price) +
         "钻石";
}

std::string clearPrompt(std::int64_t price) {
  return "[image=diamond.png][font=ZH_3]  是否消耗" + std::to_string(price) + "钻石重置冷却";
}

std::string rankLabel(std::int64_t rank) { return rank == 0 ? std::string("—") : std::to_string(rank); }

}  // namespace game::arena
