/*
 * Turns world tree records into values the views can show or act on and keeps no state between
 * calls. The three reward functions share one path: filter the records, work out whole hours where
 * time counts, ask the caller's lookup for coins and fold them into one list through mergeCoin.
 * Price texts go from parseCost to parseCount, which refuses a bad run by giving an empty
 * optional.
 */
#include "game/tree/TreeRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "trans/gen/Constants.h"

namespace game::tree {

namespace c = trans::consts;

// Bit 0 is the own camp and bit 1 the protector's, so 2 gives {false, true}; from 4 up other bits
// are set and the flag is refused.
std::optional<std::pair<bool, bool>> campState(std::uint32_t defeatFlag) {
  if (defeatFlag > 3) return std::nullopt;
  return std::pair<bool, bool>{(defeatFlag & 1u) != 0, (defeatFlag & 2u) != 0};
}

// The result points into `camps`, so it is valid only while that vector lives and isn't changed.
const trans::STreeDefence* defenceData(const std::vector<trans::STreeDefence>& camps, bool left) {
  for (const auto& d : camps)
    if ((d.pos == 1) == left) return &d;
  return nullptr;
}

std::optional<RankAsk> lootRankAsk(std::int64_t arenaRank) {
  if (arenaRank == 0) return std::nullopt;
  // An unknown rank (-1) still asks the first page, as the server's numbers would.
  const std::int64_t index = std::max<std::int64_t>(arenaRank - 50, 0);
  // Count is taken from the rank and not from index: rank 120 gives index 70 and count 170, rank
  // -1 gives 0 and 49. Both are limited to 32 bits before the casts, which would otherwise wrap.
  const std::int64_t count =
      std::clamp<std::int64_t>(arenaRank + 50, 0, std::numeric_limits<std::uint32_t>::max());
  return RankAsk{static_cast<std::uint32_t>(
                     std::min<std::int64_t>(index, std::numeric_limits<std::uint32_t>::max())),
                 static_cast<std::uint32_t>(count)};
}

bool isProtectType(std::uint32_t type) {
  return type == c::kFormationTypeTreeProtect1 || type == c::kFormationTypeTreeProtect2 ||
         type == c::kFormationTypeTreeProtect3;
}

std::optional<std::uint32_t> nextFormateType(const std::vector<trans::STreeProtect>& protecting) {
  for (std::uint32_t t : {c::kFormationTypeTreeProtect1, c::kFormationTypeTreeProtect2,
                          c::kFormationTypeTreeProtect3}) {
    const bool used = std::any_of(protecting.begin(), protecting.end(),
                                  [t](const auto& p) { return p.num == t; });
    if (!used) return t;
  }
  return std::nullopt;
}

void mergeCoin(std::vector<trans::S3UInt32>& into, const trans::S3UInt32& coin,
               std::uint64_t factor) {
  // Multiplied in 64 bits and capped: 3000000000 x 2 becomes 4294967295 instead of wrapping. The
  // sum below is capped the same way.
  const std::uint64_t add = std::min<std::uint64_t>(std::uint64_t{coin.val} * factor,
                                                    std::numeric_limits<std::uint32_t>::max());
  for (auto& e : into) {
    if (e.cate == coin.cate && e.objid == coin.objid) {
      e.val = static_cast<std::uint32_t>(std::min<std::uint64_t>(
          std::uint64_t{e.val} + add, std::numeric_limits<std::uint32_t>::max()));
      return;
    }
  }
  trans::S3UInt32 n = coin;
  n.val = static_cast<std::uint32_t>(add);
  into.push_back(n);
}

std::vector<trans::S3UInt32> treeReward(const std::vector<trans::STreeReward>& produce,
                                        const LevelCoins& hourly) {
  std::vector<trans::S3UInt32> sum;
  for (const auto& p : produce) {
    if (p.type != c::kObjectAdd) continue;
    std::int64_t hours = p.times;
    // 5 hours produced at level 2 with a deleted record of 2 hours at that level leave 3. Signed
    // hours let a larger loss go below zero, which the next check skips.
    for (const auto& lost : produce)
      if (lost.type == c::kObjectDel && lost.level == p.level) hours -= lost.times;
    if (hours <= 0) continue;
    for (const auto& coin : hourly(p.level))
      mergeCoin(sum, coin, static_cast<std::uint64_t>(hours));
  }
  return sum;
}

std::vector<trans::S3UInt32> randomReward(const std::vector<trans::STreeEvent>& events,
                                          const RewardCoins& reward) {
  std::vector<trans::S3UInt32> sum;
  for (const auto& e : events) {
    if (e.finish != 1) continue;
    for (const auto& coin : reward(e.reward)) mergeCoin(sum, coin);
  }
  return sum;
}

std::vector<trans::S3UInt32> protectReward(const std::vector<trans::STreeProtect>& protects,
                                           std::uint32_t treeLevel, std::int64_t now,
                                           const LevelCoins& hourly) {
  std::vector<trans::S3UInt32> sum;
  for (const auto& p : protects) {
    const std::uint32_t level = p.level > 0 ? p.level : treeLevel;
    // Integer division drops the started hour: 7199 seconds count as 1. A begin time ahead of
    // `now` gives 0 or less and is skipped.
    const std::int64_t hours = (now - static_cast<std::int64_t>(p.begin_time)) / 3600;
    if (hours < 1) continue;
    for (const auto& coin : hourly(level)) mergeCoin(sum, coin, static_cast<std::uint64_t>(hours));
  }
  return sum;
}

void applyTreeLog(std::vector<trans::STreeLog>& log, std::uint32_t setType,
                  const trans::STreeLog& entry) {
  const auto same = [&](const trans::STreeLog& l) {
    return l.type == entry.type && l.target_id == entry.target_id;
  };
  if (setType == c::kObjectAdd) {
    if (log.size() < kListCap) log.push_back(entry);
    return;
  }
  if (setType == c::kObjectDel) {
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (same(*it)) {
        // A reverse iterator's base() is one element past the one it refers to, so the step by
        // next() is needed to erase the match itself. Erasing invalidates the iterators, hence the
        // return.
        log.erase(std::next(it).base());
        return;
      }
    }
    return;
  }
  for (auto& l : log)
    if (same(l)) l = entry;
}

std::vector<trans::STreeLog> sortedLog(std::vector<trans::STreeLog> log) {
  std::stable_sort(log.begin(), log.end(),
                   [](const auto& a, const auto& b) { return a.time > b.time; });
  return log;
}

std::optional<trans::STreeLog> newestAccept(const std::vector<trans::STreeLog>& log) {
  std::optional<trans::STreeLog> best;
  for (const auto& l : log)
    if (l.type == c::kTreeLogProtectAccept && (!best || l.time > best->time)) best = l;
  return best;
}

double xpPercent(std::uint32_t xp, std::uint32_t levelupXp) {
  if (levelupXp == 0) return 100.0;
  return std::min(100.0, static_cast<double>(xp) / levelupXp * 100.0);
}

std::pair<std::int64_t, std::int64_t> blessUsed(bool own, const trans::STreeSimple& s) {
  const std::int64_t self = s.self_bless_times, be = s.frd_be_bless_times;
  // With self 2 and be 1 an own tree gives {3, 7}, another's {4, 7}. Signed arithmetic lets
  // counters above the limits go negative instead of wrapping.
  return {static_cast<std::int64_t>(kBlessTimes) - (own ? self : be), 10 - self - be};
}

std::optional<std::int64_t> parseCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Nine digits at most, so the value fits 32 bits and the casts in parseCost lose nothing. Signs
  // and inner spaces fail the digit test.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int64_t n = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + (ch - '0');
  }
  return n;
}

std::optional<trans::S3UInt32> parseCost(std::string_view text) {
  std::vector<std::string_view> runs;
  std::size_t i = 0;
  while (i < text.size()) {
    // The cast matters: isalnum is undefined for negative char values. Leading, repeated and
    // trailing '%' are accepted, as only the number of runs is checked.
    while (i < text.size() && !std::isalnum(static_cast<unsigned char>(text[i]))) {
      if (text[i] != '%') return std::nullopt;
      ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) runs.push_back(text.substr(start, i - start));
  }
  if (runs.size() != 3) return std::nullopt;
  std::int64_t v[3];
  for (int k = 0; k < 3; ++k) {
    auto n = parseCount(runs[static_cast<std::size_t>(k)]);
    if (!n) return std::nullopt;
    v[k] = *n;
  }
  trans::S3UInt32 cost;
  cost.cate = static_cast<std::uint32_t>(v[0]);
  cost.objid = static_cast<std::uint32_t>(v[1]);
  cost.val = static_cast<std::uint32_t>(v[2]);
  return cost;
}

std::string fill(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      // Inserted text isn't scanned again, surplus values are ignored, and a '%' without an 's' is
      // copied as it is.
      if (next < values.size()) out += values[next];
      ++next;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

int collectOpenLevel(int level) {
  // Level 2 opens at 10, level 3 at 30, level 6 at 90.
  return (level - 2) * 20 + 10;
}

std::string collectCountdown(std::int64_t secondsLeft) {
  secondsLeft = std::max<std::int64_t>(secondsLeft, 0);
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%02lld:%02lld", static_cast<long long>(secondsLeft / 60),
                static_cast<long long>(secondsLeft % 60));
  return std::string(buf) + "后次数+1)";
}

std::string cdText(std::int64_t seconds) {
  if (seconds <= 0) return {};
  char buf[32];
  // Hours aren't wrapped into days: 90061 seconds give 25:01:01.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

ProtectRowState protectRowState(std::uint32_t protectCount, bool defendsMe, bool asked) {
  // Later checks override earlier ones: asked beats protecting, which beats full. So an own
  // request shows even when all three slots are taken.
  ProtectRowState s{fill("当前保护人数%s/3", {std::to_string(protectCount)}), false};
  if (protectCount == kProtectSlots) s = {"名额已满", true};
  if (defendsMe) s = {"保护中", true};
  if (asked) s = {"已申请", true};
  return s;
}

}  // namespace game::tree
