#pragma once
// The boss dialog's, the sweep results' and the boss records' rules as plain functions:
// what a sweep or a fight press leads to, the numbers and texts they show, the size of a
// result block and the age of a record. The windows read the model and hand the values
// in, so every rule is tested without a window.
#include <cstdint>
#include <string>

namespace game::bossrules {

inline constexpr std::uint32_t kSweepTicket = 35;   // item in the common bag
inline constexpr std::uint32_t kSweepLevel = 10;    // team level of the ticket widgets
inline constexpr std::uint32_t kMultiSweepVip = 4;  // VIP level of the multi-sweep
inline constexpr int kMultiSweepMax = 10;
inline constexpr int kFullStars = 3;
inline constexpr std::int64_t kReplayGap = 10;  // server seconds between two replays of a row
inline constexpr int kRecordRows = 5;
inline constexpr int kCellsPerRow = 3;

inline constexpr const char* kLackTimesSweep = "当前次数不足，";
inline constexpr const char* kLackTimesFight = "次数不足";
inline constexpr const char* kLackTimesRefusal = "当前次数不足";
inline constexpr const char* kNoResetLeft = "当前Boss的重置次数已经用完";
inline constexpr const char* kVipForMulti = "vip4以上可用[btn=one]";
inline constexpr const char* kTimesNotZero = "当前次数不为0！";
inline constexpr const char* kVipTooLow = "当前vip等级不足";
inline constexpr const char* kAddTimesTips = "%s %s副本挑战次数增加%s次";

// The number on the multi-sweep button: min(10, attempts left, or the day's base when none
// are left), and no more than the tickets held when some are.
int multiSweepCount(std::int64_t left, std::uint32_t type, std::int64_t tickets);

// The progress of an uncleared copy in whole percent, at most 100; 0 without chunks.
int progressPercent(std::int64_t done, std::int64_t total);

// A sweep press.
struct SweepPlan {
  enum Kind { kNothing, kOfferReset, kNeedVip, kSweep } kind = kNothing;
  int count = 0;          // sweeps asked for
  std::int64_t missing = 0;  // tickets short, paid in diamonds
};
SweepPlan planSweep(int stars, std::int64_t left, bool multi, int shownCount, std::uint32_t vip,
                    std::int64_t tickets);

// The question before paying missing tickets with diamonds.
std::string ticketQuestion(std::int64_t missing);

// A reset offer: allowed resets a day, used today.
struct ResetPlan {
  bool ask = false;          // the question, else the refusal
  std::int64_t priceRow = 0;  // the "Level" row pricing it: the used count
};
ResetPlan planReset(std::int64_t allowed, std::int64_t used);
std::string resetQuestion(std::int64_t price, std::int64_t used, std::int64_t allowed);

// The "+N" tip of the bonus activity.
std::string addTimesTips(const std::string& endDate, const std::string& endTime, std::int64_t bonus);

// The card frame by monster quality 1 to 5 (white otherwise).
std::string cardFrame(double quality);

// Rows of three cells; a block without cells keeps one row.
int cellRows(int cells);
double blockHeight(int cells, double rowHeight);

// How long ago a fight was, in its largest whole unit ("3时前").
std::string recordAge(std::int64_t seconds);

// Whether a replay tap is accepted: more than 10 s since the row's last accepted one.
bool replayAccepted(std::int64_t now, std::int64_t lastClick);

}  // namespace game::bossrules
