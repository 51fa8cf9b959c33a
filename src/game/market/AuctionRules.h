#pragma once
// The auction house's rows and the rules its model and windows apply, as plain functions:
// tiers, unit prices, merged buy rows, the purchase of up to ten units, counts and percents
// of the sell dialogs, the sales log's tax and markup, a listing's time left and the
// purchase error texts. The server decides every sale; these only decide what is shown
// and which listings a purchase names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trans/gen/Records.h"
#include "ui/HeldStep.h"

namespace game::auction {

// Row kinds (`AuctionUtilType`).
enum class RowKind : int { Shang = 1, Weishang = 2, Buy = 3 };

// One row of every list of the model: an own listing, a bag stack or a market listing.
struct AuctionRow {
  RowKind shangjia = RowKind::Buy;
  int t = 1;                      // tier 1 to 10
  std::uint32_t cointype = 0;     // price currency, always money
  std::uint32_t leixin = 0;       // goods kind: item, or active score for an own listing
  std::uint32_t coin = 0;         // the item id
  std::string name;
  int coinbg = 1;                 // quality, picks the frame
  double count = 0;
  double money = 0;               // unit price (bag stack: the value at 100 %)
  double percent = 0;
  std::uint32_t cargo_id = 0;
  std::uint32_t guid = 0;
  trans::SMarketSellCargo value;  // market listing as received
  std::uint32_t start_time = 0;   // own listing
  // A merged buy row: the merged listings' ids and counts, in cell order.
  std::vector<std::uint32_t> idlist;
  std::vector<double> countlist;
};

struct SaleRow {
  std::string time, name, thingname;
  double count = 0, money = 0, suishou = 0;
};

inline constexpr int kMaxTier = 10;
inline constexpr int kMenuTiers = 6;
inline constexpr double kListingSeconds = 86400;
inline constexpr double kTaxRate = 0.1;
inline constexpr int kPercentMin = 80, kPercentMax = 180, kPercentStep = 10, kPercentStart = 100;
inline constexpr double kBuyAllUnits = 10;
// The count a listing of the market's own stock shows.
inline constexpr const char* kStockCount = "999";

// The tier of goods of that item level.
int tierOfLevel(double level);
// The `level` a list request sends for a tier (20, 35, 50 ... 155).
int tierStartLevel(int tier);
// The tier a list reply's level names: the tier starting at it, else 0 (none).
int tierOfReplyLevel(double level);
// The tier the window opens on for a team level (1 to 6).
int openingTier(double teamLevel);

double unitPrice(double value, double percent);
double taxOf(double income);
// Shortest decimal form with at most 14 significant digits: 13.5, 10.
std::string numberText(double n);

// Rows of equal unit price and item id merged into the first of them, in first-listing order.
std::vector<AuctionRow> mergeRows(const std::vector<AuctionRow>& cell);
// The listings "buy up to ten" names from a merged row, walking idlist in order.
std::vector<trans::SMarketMatch> tenUnits(const AuctionRow& row);
// The `value` of a one-unit purchase: the item id for the market's own stock (cargo 0),
// else the unit price, rounded up to a whole number so that it covers the price.
std::uint32_t oneUnitValue(std::uint32_t cargoId, double price, std::uint32_t itemId);
// The index (0-based) of a draw in [0, 1) over n entries.
std::size_t pickIndex(double draw, std::size_t n);

// Percent steps of the sell dialogs.
int percentDown(int percent);
int percentUp(int percent);
// Count steps of the listing dialog.
std::int64_t countDown(std::int64_t count);
std::int64_t countUp(std::int64_t count, std::int64_t bag);
// The count the typed text gives: a number cut to its whole part, held between 1 and the
// bag count; any other text 1 (also held under the bag count).
std::int64_t typedCount(std::string_view text, std::int64_t bag);

// The remaining-time label of an own listing, none when it has no earlier start.
std::optional<std::string> timeLeftText(std::int64_t startTime, std::int64_t now);

// The sales-log row of an entry ("YYYY-MM-DD HH:MM:SS" local).
SaleRow saleRowOf(const trans::SMarketLog& entry, const std::string& itemName);
// The two lines of a sales-log row, the buyer's name escaped.
std::string saleMarkup(const SaleRow& row);

// The message box text of a failed purchase.
std::string buyErrorText(std::uint32_t result);
std::string buyErrorBox(std::uint32_t result);

using HeldStep = ui::HeldStep;

}  // namespace game::auction
