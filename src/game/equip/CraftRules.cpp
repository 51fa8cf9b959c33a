/*
 * Turns recipe records, bag counts, market offers and item rows into what the crafting and gem
 * windows show. Nothing here keeps state: bag counts and market rows arrive through the CountFn
 * and MarketFn passed in, while item and effect rows are looked up in the static tables. craftView
 * is the centre of the crafting part, building its cells through materialLine and adding held
 * offers through offerPrice. The remaining functions stand alone and can be called in any order.
 */
#include "game/equip/CraftRules.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/equip/EquipmentData.h"
#include "game/player/ItemData.h"
#include "manager/ports/EquipmentTips.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"

namespace game::craft {

namespace {

namespace c = trans::consts;

// Table numbers are doubles. Negative values, NaN and values above 4294967295 become 0, because
// casting them to an unsigned integer is undefined; a fraction is cut, so 3.9 gives 3.
std::uint32_t whole(double v) { return v >= 0 && v <= 4294967295.0 ? static_cast<std::uint32_t>(v) : 0; }

// None means there is no such effect and the caller skips the attribute. An effect without a
// description gives an empty name instead, and still takes a line.
std::optional<std::string> effectName(double id) {
  if (id == 0) return std::nullopt;
  server::EffectPtr effect = server::findEffect(id);
  if (!effect) return std::nullopt;
  return effect->desc.value_or("");
}

}  // namespace

std::vector<trans::S3UInt32> missingMaterials(const server::ItemMergeRecord& recipe, const CountFn& count) {
  std::vector<trans::S3UInt32> out;
  for (const server::Triple& m : recipe.materials) {
    if (whole(m.cate) != c::kCoinItem) continue;
    const std::uint32_t item = whole(m.objid);
    // Widened to 64 bits so that need - held is signed arithmetic: a need of 5 with 2 held reports
    // 3. An empty count function counts as nothing held.
    const auto need = static_cast<std::int64_t>(whole(m.val));
    const std::int64_t held = count ? count(item) : 0;
    if (held < need) out.push_back({c::kCoinItem, item, static_cast<std::uint32_t>(need - held)});
  }
  return out;
}

MaterialLine materialLine(std::int64_t owned, std::int64_t need, bool offersHeld) {
  MaterialLine line;
  // With offers held, 2 of 5 is shown as 5/5 in kEnough without the buy mark, while 7 of 5 stays
  // 7/5. Colour and mark below follow this shown count, not the real one.
  line.owned = offersHeld && owned < need ? need : owned;
  line.need = need;
  line.text = fmt::format("{}/{}", line.owned, need);
  line.colour = line.owned >= need ? kEnough : kShort;
  line.buy = line.owned < need;
  return line;
}

std::int64_t offerPrice(const trans::SMarketMatch& offer, const server::MarketRecord& market) {
  const std::optional<double> percent = offer.cargo_id != 0 ? std::optional<double>(offer.percent) : std::nullopt;
  return static_cast<std::int64_t>(server::marketPurchaseEstimate(market, offer.coin.val, percent));
}

CraftView craftView(const server::ItemMergeRecord& recipe, const CountFn& count,
                    const std::optional<std::vector<trans::SMarketMatch>>& offers, const MarketFn& market) {
  CraftView view;
  for (const server::Triple& m : recipe.materials) {
    if (whole(m.cate) == c::kCoinItem) {
      // Goes on rather than stopping, because a later non-item material must still reach the
      // price.
      if (static_cast<int>(view.cells.size()) >= kMaterialCells) continue;  // no cell for a third
      const std::uint32_t item = whole(m.objid);
      // Whether offers are held is all that matters here; an engaged but empty list covers the
      // material too. The item id pushed next keeps cellItems index for index with cells.
      view.cells.push_back(materialLine(count ? count(item) : 0, whole(m.val), offers.has_value()));
      view.cellItems.push_back(item);
    } else {
      view.price += whole(m.val);
    }
  }
  if (offers) {
    for (const trans::SMarketMatch& offer : *offers) {
      // An offer whose market row is not found adds nothing to the price.
      const server::MarketPtr row = market ? market(offer.coin.objid) : nullptr;
      if (row) view.price += offerPrice(offer, *row);
    }
  }
  return view;
}

std::string buyingText(double seconds) {
  // 4.7 seconds floors to 4 and gives one dot. Clamping at 0 keeps the remainder from going
  // negative, which would become a huge length in the size_t cast.
  const auto dots = static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0))) % 3;
  return std::string(kBuying) + std::string(static_cast<std::size_t>(dots), '.');
}

std::string keepWornWarning(int qualityIndex) {
  return "你当前选择的装备品质为【" + ItemData::qualityName(qualityIndex) + "色】，[br]确定放弃更高品质的装备？";
}

std::string wearNewWarning(int qualityIndex) {
  return "你当前选择的装备品质为【" + ItemData::qualityName(qualityIndex) + "色】[br]，确定放弃更高品质的装备？";
}

std::string panelTitle(std::uint32_t level, std::uint32_t type) {
  return "T" + std::to_string(level) + EquipmentData::getEquipTypeName(type) + "套装";
}

std::string panelType(std::uint32_t slot, std::uint32_t level) {
  return "(" + EquipmentData::getEquipmentSubclassName(slot) + std::to_string(level) + "阶)";
}

std::vector<std::pair<std::string, std::int64_t>> pieceLines(const trans::SUserItem& piece,
                                                             const server::ItemRecord& row) {
  std::vector<std::pair<std::string, std::int64_t>> lines;
  // Main pairs are added without a limit here; the resize at the end cuts them if they alone
  // exceed kInfoLines.
  for (const server::Pair& attr : row.attrs) {
    auto name = effectName(attr.first);
    if (!name) continue;
    lines.emplace_back(*name + ":", manager::ports::scaledAttr(attr.second, piece.main_attr_factor));
  }
  for (std::uint16_t k : piece.slave_attrs) {
    if (static_cast<int>(lines.size()) >= kInfoLines) break;
    // slave_attrs holds positions in the row's list counted from 1, so 0 and positions past the
    // end are skipped before k - 1 is used.
    if (k == 0 || k > row.slave_attrs.size()) continue;
    const server::Pair& attr = row.slave_attrs[k - 1];
    auto name = effectName(attr.first);
    if (!name) continue;
    lines.emplace_back(*name + ":", manager::ports::scaledAttr(attr.second, piece.slave_attr_factor));
  }
  if (static_cast<int>(lines.size()) > kInfoLines) lines.resize(kInfoLines);
  return lines;
}

std::vector<trans::SUserItem> fittingGems(const std::vector<trans::SUserItem>& bag, std::uint32_t slot) {
  std::vector<trans::SUserItem> out;
  for (const trans::SUserItem& entry : bag) {
    server::ItemPtr row = server::findItem(entry.item_id);
    // A gem's subclass is the equipment slot it fits.
    if (!row || whole(row->type.value_or(0)) != c::kItemTypeStone || whole(row->subclass.value_or(0)) != slot) continue;
    out.push_back(entry);
  }
  return out;
}

Grid pickerGrid(std::size_t gems) {
  Grid g;
  g.cells = static_cast<int>(std::max<std::size_t>(gems, 8));
  // Rounds up to full rows: 9 gems give 9 cells in 3 rows, and no gems give 8 cells in 2.
  g.rows = (g.cells + 3) / 4;
  return g;
}

std::string successRateText(double successRate, bool guaranteed) {
  if (guaranteed) return "100%";
  // A rate of 8550 gives "85.5%".
  std::string s = fmt::format("{}", successRate / 100.0);  // shortest form that reads back
  return s + "%";
}

std::optional<std::string> upgradeRefusal(std::int64_t gemsHeld, std::int64_t gemsNeeded, bool guaranteed,
                                          std::int64_t guaranteeHeld, std::int64_t guaranteeNeeded) {
  // The gem shortage is reported first when both are short. The guarantee stock matters only when
  // the guarantee is ticked.
  if (gemsHeld < gemsNeeded) return std::string(kGemShort);
  if (guaranteed && guaranteeHeld < guaranteeNeeded) return std::string(kGuaranteeShort);
  return std::nullopt;
}

// The range is tested before the cast, so 3.7 gives 3, while 5.5 and NaN give 1.
int frameIndex(double quality) { return quality >= 1 && quality <= 5 ? static_cast<int>(quality) : 1; }

}  // namespace game::craft
