/*
 * Stateless rules of the shop: two work on the purchase log the caller passes in, the others map
 * an hour, a count or an id to an answer. mergeShopLog adds no second entry for an id already
 * logged, so boughtCount can stop at the first match.
 */
#include "game/store/StoreRules.h"

#include <algorithm>
#include <array>

namespace game::store {

std::uint32_t boughtCount(const std::vector<trans::SUserShopLog>& log, std::uint32_t id) {
  auto it = std::find_if(log.begin(), log.end(), [id](const trans::SUserShopLog& e) { return e.id == id; });
  if (it == log.end()) return 0;
  return it->daily_count != 0 ? it->daily_count : it->history_count;
}

void mergeShopLog(std::vector<trans::SUserShopLog>& log, const std::vector<trans::SUserShopLog>& entries) {
  // Entries are taken in order, so when an id comes twice the later one stands.
  for (const auto& e : entries) {
    auto it = std::find_if(log.begin(), log.end(), [&e](const trans::SUserShopLog& l) { return l.id == e.id; });
    if (it != log.end()) {
      *it = e;
    } else {
      log.push_back(e);
    }
  }
}

int nextDailyRenewalHour(int hour) {
  // The comparisons are strict: at 12 sharp the answer is already 18.
  if (hour < 12) return 12;
  if (hour < 18) return 18;
  if (hour < 21) return 21;
  return 12;
}

double courageRefreshCost(std::int64_t refreshesMade) {
  static constexpr std::array<double, 7> kCosts = {20, 20, 50, 50, 100, 100, 200};
  // The count is used as an index, so a negative one must become 0 before the cast. Counts 0 and 1
  // cost 20, 2 costs 50, and 6 or more stay at 200.
  if (refreshesMade < 0) refreshesMade = 0;
  return refreshesMade < static_cast<std::int64_t>(kCosts.size()) ? kCosts[static_cast<std::size_t>(refreshesMade)]
                                                                  : kCosts.back();
}

DailyRefreshCost dailyRefreshCost(std::uint32_t ticketsHeld) {
  if (ticketsHeld > 0) return {true, 0};
  return {false, kDailyRefreshDiamonds};
}

bool ingoreRedPoint(std::uint32_t objectId) { return objectId < 1005 || objectId > 1012; }

}  // namespace game::store
