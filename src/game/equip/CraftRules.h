#pragma once
// The rules of the crafting window and the gem windows as plain functions over records and
// rows: missing materials, material count lines, the auto-buy price, the purchase-wait
// text, the keep/wear warnings, the panel texts and attribute lines of a piece, the gem
// picker's grid and the gem upgrade's rate and refusal.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Geometry.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Records.h"

namespace game::craft {

// How many of an item the common bag holds.
using CountFn = std::function<std::int64_t(std::uint32_t itemId)>;
// The market row of an item, none without one.
using MarketFn = std::function<server::MarketPtr(std::uint32_t itemId)>;

inline constexpr engine::Color3B kEnough{108, 255, 0};
inline constexpr engine::Color3B kShort{255, 0, 0};
inline constexpr int kMaterialCells = 2;

inline constexpr const char* kNeedLevel = "需要战队等级";
inline constexpr const char* kNoMaterials = "合成材料不够";
inline constexpr const char* kMarketShort = "拍卖行材料不够";
inline constexpr const char* kMoneyShort = "金币不足";
inline constexpr const char* kSoldOut = "材料已经出售";
inline constexpr const char* kBuying = "材料购买中";

// The item materials short in the bag, each with the amount missing, in recipe order.
std::vector<trans::S3UInt32> missingMaterials(const server::ItemMergeRecord& recipe, const CountFn& count);

// One material cell: the count shown over the need, its colour and the purchase mark.
struct MaterialLine {
  std::int64_t owned = 0;
  std::int64_t need = 0;
  std::string text;
  engine::Color3B colour = kShort;
  bool buy = false;
};
// While offers are held a short material counts as covered.
MaterialLine materialLine(std::int64_t owned, std::int64_t need, bool offersHeld);

// The price an offer adds: the market's estimate for its count at its percent; stock
// supplied by the system (cargo 0) names no percent and takes the estimate's own.
std::int64_t offerPrice(const trans::SMarketMatch& offer, const server::MarketRecord& market);

// The crafting panel: the item materials for the cells and the price (non-item materials
// plus the held offers).
struct CraftView {
  std::vector<MaterialLine> cells;  // at most kMaterialCells
  std::vector<std::uint32_t> cellItems;
  std::int64_t price = 0;
};
CraftView craftView(const server::ItemMergeRecord& recipe, const CountFn& count,
                    const std::optional<std::vector<trans::SMarketMatch>>& offers, const MarketFn& market);

// "材料购买中" and none, one or two dots by the whole seconds of the clock modulo 3.
std::string buyingText(double seconds);

// The warnings before a better piece is discarded, naming the colour of the piece kept.
std::string keepWornWarning(int qualityIndex);
std::string wearNewWarning(int qualityIndex);

// "T2布甲套装" and "(头盔2阶)".
std::string panelTitle(std::uint32_t level, std::uint32_t type);
std::string panelType(std::uint32_t slot, std::uint32_t level);

// The attribute lines of a piece: the main pairs, then the secondary ones while fewer than
// five lines are used. Each is the effect's name and the value rounded down.
inline constexpr int kInfoLines = 5;
std::vector<std::pair<std::string, std::int64_t>> pieceLines(const trans::SUserItem& piece,
                                                             const server::ItemRecord& row);

// --- gems -------------------------------------------------------------------------------

// The gems of the common bag that fit an equipment slot, in the bag's order.
std::vector<trans::SUserItem> fittingGems(const std::vector<trans::SUserItem>& bag, std::uint32_t slot);
// The picker's grid: at least eight cells, rows of four.
struct Grid {
  int cells = 0;
  int rows = 0;
};
Grid pickerGrid(std::size_t gems);

inline constexpr int kTopGemLevel = 8;
inline constexpr const char* kGemShort = "宝石不足";
inline constexpr const char* kGuaranteeShort = "合成石不足";

// The shown rate: success_rate / 100 in its shortest decimal form and "%", "100%" ticked.
std::string successRateText(double successRate, bool guaranteed);
// The refusal of an upgrade, none when it may be sent. The inlaid gem is not counted.
std::optional<std::string> upgradeRefusal(std::int64_t gemsHeld, std::int64_t gemsNeeded, bool guaranteed,
                                          std::int64_t guaranteeHeld, std::int64_t guaranteeNeeded);
// A quality index for a frame: outside 1 to 5 gives 1.
int frameIndex(double quality);

}  // namespace game::craft
