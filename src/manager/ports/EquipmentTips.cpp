/*
 * Answers the equipment tips from the design tables and the player's worn pieces. Type and quality
 * names are fixed switches, the score combines a record's attribute factors with three global
 * numbers, and a suit is found by scanning the suit table. Attribute lines scale the base values
 * of the item row by the record's factors, which count in ten-thousandths. Lookups that find
 * nothing give zero, an empty text or null.
 */
#include "manager/ports/EquipmentTips.h"

#include <cmath>
#include <memory>

#include "core/DefaultUse.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "ui/ports/ItemData.h"

namespace manager::ports {

namespace {

// A missing global, one without data and a cell that yields no number all read as 0, so the score
// is 0 when "equip_grade_a" is absent.
double globalNumber(std::string_view name) {
  server::GlobalPtr row = server::findGlobal(name);
  if (!row || !row->data) return 0;
  return server::cellNumber(*row->data).value_or(0);
}

}  // namespace

std::vector<trans::SUserItem> NoWornEquipment::wornEquipment() const {
  GC_DEFAULT();
  return {};
}

WornEquipment& wornEquipment() {
  core::Services& root = core::Services::current();
  if (WornEquipment* w = root.find<WornEquipment>()) return *w;
  return root.install<WornEquipment>(std::make_unique<NoWornEquipment>());
}

int getEquipmentCountForQuality(int equipType, int tier, int quality) {
  int n = 0;
  for (const trans::SUserItem& piece : wornEquipment().wornEquipment()) {
    server::ItemPtr row = server::findItem(piece.item_id);
    // Absent cells compare as 0, and a piece whose item row is not found is not counted.
    if (!row || row->equip_type.value_or(0) != equipType || row->level.value_or(0) != tier) {
      continue;
    }
    // Adding 20 moves the item quality onto the 21..25 numbering of the suit qualities: a piece of
    // quality 3 becomes 23, which reaches 22 and 23 but not 24.
    if (ui::getItemQuality(*row, &piece) + 20 >= quality) ++n;
  }
  return n;
}

std::string getEquipmentQualityName(int quality) {
  switch (quality) {
    case kCoinEquipWhite:
      return "白";
    case kCoinEquipGreen:
      return "绿";
    case kCoinEquipBlue:
      return "蓝";
    case kCoinEquipPurple:
      return "紫";
    case kCoinEquipOrange:
      return "橙";
    default:
      return "";
  }
}

std::int64_t getEquipmentScore(const trans::SWildItem* record, int tier) {
  if (!record) return 0;
  const double a = globalNumber("equip_grade_a");
  const double b = globalNumber("equip_grade_b");
  const double c = globalNumber("equip_grade_c");
  const double factors = 13333.0 + static_cast<double>(record->main_attr_factor) +
                         static_cast<double>(record->slave_attr_factor) / 3.0;
  // For example, main 1000 and slave 3000 give factors of 15333; with a = 10000, b = 100, c = 50
  // and tier 4 the bracket is 2 + 1, so the score is 45999.
  const double score =
      factors * a / 10000.0 * (std::pow(static_cast<double>(tier), c / 100.0) + b / 100.0);
  // The power can be infinite or not a number, as for tier 0 with a negative exponent, and
  // converting such a value to an integer is undefined.
  if (!std::isfinite(score)) return 0;
  return static_cast<std::int64_t>(std::floor(score));
}

server::EquipSuitPtr getEquipSuit(int tier, int quality, int equipType) {
  auto suits = server::GetDataList<server::EquipSuitTable>();
  if (!suits) return nullptr;
  // The first matching row in table order wins, and absent cells compare as 0.
  for (const auto& [id, row] : *suits) {
    if (row && row->level.value_or(0) == tier && row->quality.value_or(0) == quality &&
        row->equip_type.value_or(0) == equipType) {
      return server::findEquipSuit(id);
    }
  }
  return nullptr;
}

std::string getEquipTypeName(int equipType) {
  switch (equipType) {
    case 1:
      return "布甲";
    case 2:
      return "皮甲";
    case 3:
      return "锁甲";
    case 4:
      return "板甲";
    default:
      return "";
  }
}

std::string equipSuitBonusText(int tier, int quality, int equipType) {
  server::EquipSuitPtr suit = getEquipSuit(tier, quality, equipType);
  if (!suit || suit->odds.empty()) return "";
  // Both numbers of the pair together select the effect row; the second is part of the key, not an
  // amount to show.
  const server::Pair& bonus = suit->odds.front();
  server::OddPtr odd = server::findOdd(bonus.first, bonus.second);
  return odd && odd->description ? *odd->description : "";
}

std::int64_t scaledAttr(double base, std::int64_t factor) {
  const double whole = std::floor(base);
  // Below 1e9 the product with 10000 + factor stays far inside 64 bits for factors in the
  // ten-thousands. Base 100 with factor 1400 gives 1140000 / 10000 = 114.
  if (whole == base && std::fabs(base) < 1e9) {
    // Whole bases in whole numbers: the real form would floor 100 * 1.14 to 113.
    const std::int64_t num = static_cast<std::int64_t>(base) * (10000 + factor);
    std::int64_t q = num / 10000;
    // Integer division cuts towards zero, so a negative result with a remainder needs one less to
    // match floor: base -15 with factor 1000 gives -16.5, cut to -16 and corrected to -17.
    if (num % 10000 != 0 && num < 0) --q;
    return q;
  }
  return static_cast<std::int64_t>(
      std::floor(base * (1.0 + static_cast<double>(factor) / 10000.0)));
}

std::optional<trans::SUserItem> readEquipRecord(const core::Value& value) {
  if (!value.isObject()) return std::nullopt;
  return trans::fromValue<trans::SUserItem>(value);
}

std::vector<AttrLine> equipAttrLines(const server::ItemRecord& row,
                                     const trans::SWildItem* record) {
  auto effectName = [](double id) {
    server::EffectPtr effect = server::findEffect(id);
    return effect && effect->desc ? *effect->desc : std::string();
  };
  std::vector<AttrLine> lines;
  for (const server::Pair& attr : row.attrs) {
    if (attr.first == 0) continue;
    const std::int64_t value = record ? scaledAttr(attr.second, record->main_attr_factor)
                                      : static_cast<std::int64_t>(std::floor(attr.second));
    lines.push_back({effectName(attr.first), value, false});
  }
  if (!record) return lines;
  for (std::uint16_t index : record->slave_attrs) {
    if (index == 0) continue;
    // A bad index drops only its own line; the remaining attributes are still listed.
    if (index > row.slave_attrs.size()) {
      core::logMgr().error("equipment " + std::to_string(record->item_id) +
                           ": no random attribute " + std::to_string(index));
      continue;
    }
    // Indexes count from 1, so index 1 reads place 0. The two checks above keep the subtraction
    // and the access in range.
    const server::Pair& attr = row.slave_attrs[index - 1];
    lines.push_back(
        {effectName(attr.first), scaledAttr(attr.second, record->slave_attr_factor), true});
  }
  return lines;
}

}  // namespace manager::ports
