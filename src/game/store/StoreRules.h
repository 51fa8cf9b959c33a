#pragma once
// The shop rules that hold without a window: the shop kinds, units bought from the
// purchase log, merging the log replies and the refresh timetable and costs.
#include <cstdint>
#include <vector>

#include "trans/gen/Records.h"

namespace game::store {

// `StoreData.Type`: the shop_type values of the goods table.
enum class ShopType : int { XZ = 1, YX = 2, MR = 3, DJ = 4, GH = 5, JJ = 6, MD = 7 };

inline constexpr std::uint32_t kRefreshTicket = 8;  // "刷新符"
inline constexpr double kDailyRefreshDiamonds = 50;

// Units bought: the log's daily count when not 0, else its lifetime count; 0 unlogged.
std::uint32_t boughtCount(const std::vector<trans::SUserShopLog>& log, std::uint32_t id);
// Each entry replaces the logged one of its id, or is appended.
void mergeShopLog(std::vector<trans::SUserShopLog>& log, const std::vector<trans::SUserShopLog>& entries);
// The hour of the next renewal of the daily goods (12, 18, 21; 12 of the next day from 21
// on) at a server-clock hour.
int nextDailyRenewalHour(int hour);
// Diamonds of a courage refresh after n refreshes made today.
double courageRefreshCost(std::int64_t refreshesMade);
// What a manual daily refresh costs: one ticket while the bag holds one, else diamonds.
struct DailyRefreshCost {
  bool ticket = false;
  double diamonds = 0;
};
DailyRefreshCost dailyRefreshCost(std::uint32_t ticketsHeld);
// The medal cells' red-point filter: false for the goods ids 1005 to 1012.
bool ingoreRedPoint(std::uint32_t objectId);

}  // namespace game::store
