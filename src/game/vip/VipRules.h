#pragma once
// The weekly VIP packs' rules as plain functions: bought out, buyable, the red point, the
// level strip's scrolling, the countdown and the texts of a reward cell. The model and
// the windows feed them the record, the design numbers and the clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/tables/ShopTables.h"
#include "trans/gen/Records.h"

namespace game::vip {

// The strip: one level button and its gap, its left margin, the visible width.
constexpr double kButtonStep = 112;
constexpr double kStripMargin = 6;
constexpr double kStripView = 450;
// Index the strip scrolls to when moving up onto the last two levels.
constexpr int kLastStripIndex = 7;
// Level buttons answer only to touches that begin within this band of the screen.
constexpr double kTouchLeft = 338;
constexpr double kTouchRight = 790;
// Reward cells: their side, their distance in a row; amounts from here show in ten thousands.
constexpr double kCellSide = 102;
constexpr double kCellStep = 121;
constexpr std::uint32_t kTenThousand = 10000;

struct Globals {
  int maxWeek = 0;   // highest week with packs
  int maxLevel = 0;  // top VIP level with a pack
  std::uint32_t buyLimit = 0;  // purchases of one pack per buying period
};

// A Global setting read as a whole non-negative number; none for a missing row or a
// value that is no such number.
std::optional<std::int64_t> parseGlobal(std::string_view text);

const trans::SUserVipTimeLimitGoods* recordOf(const std::vector<trans::SUserVipTimeLimitGoods>& list, int level);
// Seconds until the pack can be bought again; 0 once that time has passed.
std::int64_t secondsLeft(std::uint32_t nextBuyTime, std::int64_t now);
// Bought out only while the count has reached the limit and the next buying time lies
// ahead: a passed time makes the pack buyable again without any message.
bool isBoughtOut(const trans::SUserVipTimeLimitGoods* record, std::uint32_t limit, std::int64_t now);
bool canBuy(std::uint32_t vipLevel, int level, bool boughtOut);
bool showRedPoint(const std::vector<trans::SUserVipTimeLimitGoods>& list, std::uint32_t vipLevel,
                  const Globals& g, std::int64_t now);
// The first buyable level from 0 to the top one; none when there is none.
std::optional<int> firstBuyable(const std::vector<trans::SUserVipTimeLimitGoods>& list, std::uint32_t vipLevel,
                                const Globals& g, std::int64_t now);

// min(week, top week); an absent week counts as 1.
int cappedWeek(std::optional<std::int64_t> week, int maxWeek);

struct Price {
  double real = 0;  // regular, crossed out
  double paid = 0;  // what is paid, in diamonds
};
Price priceOf(const server::VipTimeLimitShopRecord* row);

struct StripMove {
  bool scroll = false;
  int index = 0;
};
// The strip's answer to a move of the selection from level `prev` to level `next`.
StripMove isMove(int prev, int next, int maxLevel);
// Horizontal scroll percentage of a strip index; 0 when the strip does not overflow.
double stripPercent(int index, double scrollableWidth);
// Whether a touch beginning at this x (screen points) may select a level.
bool inTouchBand(double x);

// Duration text with at most four units ("1分5秒"), "0秒" at 0.
std::string cdText(std::int64_t seconds);

// A reward cell's amount: the digits and whether the ten-thousands picture follows.
struct Amount {
  std::string digits;
  bool tenThousands = false;
};
Amount amountText(double amount);

// The buy button's state for a level.
enum class BuyState { OutOfReach, BoughtOut, Buyable };
BuyState buyState(std::uint32_t vipLevel, int level, bool boughtOut);

// What a press of the buy button leads to, in the order the checks run.
enum class BuyCheck { LevelTooLow, TooFewDiamonds, BoughtOut, Send };
BuyCheck checkBuy(std::uint32_t vipLevel, int level, std::int64_t diamonds, double paid, bool boughtOut);

// Left edges of `n` cells placed `step` apart, the row centred on 0.
std::vector<double> centredRow(std::size_t n, double step);

}  // namespace game::vip
