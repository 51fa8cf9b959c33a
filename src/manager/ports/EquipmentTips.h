#pragma once
// What the equipment tips need of the equipment subsystem (`EquipmentData`): the names of
// armour types and suit qualities, the score of a piece, the suit of a tier, quality and
// armour type, and how many of the player's worn pieces reach a suit. Names, score and
// suit lookup are fixed rules over the design tables and live here; the worn pieces come
// from WornEquipment, which the equipment subsystem installs (none before: every count is 0).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "server/tables/EquipTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace manager::ports {

// Suit qualities: the equipment colours of the coin numbering.
inline constexpr int kCoinEquipWhite = trans::consts::kCoinEquipWhite;
inline constexpr int kCoinEquipGreen = trans::consts::kCoinEquipGreen;
inline constexpr int kCoinEquipBlue = trans::consts::kCoinEquipBlue;
inline constexpr int kCoinEquipPurple = trans::consts::kCoinEquipPurple;
inline constexpr int kCoinEquipOrange = trans::consts::kCoinEquipOrange;

// The player's worn team-equipment pieces.
class WornEquipment {
 public:
  virtual ~WornEquipment() = default;
  virtual std::vector<trans::SUserItem> wornEquipment() const = 0;
};

// No player equipment known yet (a do-nothing default).
class NoWornEquipment final : public WornEquipment {
 public:
  std::vector<trans::SUserItem> wornEquipment() const override;
};

// The root's worn equipment; NoWornEquipment is installed on first use when none is.
WornEquipment& wornEquipment();

// `EquipmentData.getEquipmentCountForQuality`: worn pieces of the armour type and tier
// whose quality (by their main attribute factor) is at least the given category.
int getEquipmentCountForQuality(int equipType, int tier, int quality);
// `EquipmentData.getEquipmentQualityName`: "白", "绿", "蓝", "紫", "橙" for 21..25, else "".
std::string getEquipmentQualityName(int quality);
// `EquipmentData.getEquipmentScore`: floor((13333 + main + slave / 3) * A / 10000 *
// (tier ^ (C / 100) + B / 100)) with the global values "equip_grade_a/b/c" (0 when absent);
// 0 without a record.
std::int64_t getEquipmentScore(const trans::SWildItem* record, int tier);
// `EquipmentData.getEquipSuit`: the suit row of that tier, quality and armour type, or none.
server::EquipSuitPtr getEquipSuit(int tier, int quality, int equipType);
// `EquipmentData.getEquipTypeName`: "布甲", "皮甲", "锁甲", "板甲" for 1..4, else "".
std::string getEquipTypeName(int equipType);

// The suit bonus text of a quality: the `description` of the effect named by the first
// pair of the suit row; "" without a suit, a pair or an effect row.
std::string equipSuitBonusText(int tier, int quality, int equipType);

// A scaled attribute: floor(base * (1 + factor / 10000)), exact for whole bases.
std::int64_t scaledAttr(double base, std::int64_t factor);

// A player equipment record in its value form (fields of SUserItem; a missing or wrongly
// typed field reads as absent); none when the value is no object.
std::optional<trans::SUserItem> readEquipRecord(const core::Value& value);

// One attribute line of a piece: the attribute's name (`findEffect` desc) and its value.
struct AttrLine {
  std::string name;
  std::int64_t value = 0;
  bool random = false;  // a random (secondary) attribute of the player's piece
};

// The non-empty main attributes of the row (scaled by main_attr_factor with a record, base
// values without), then, with a record, each non-zero index of its slave_attrs as the pair
// at that place (from 1) of the row's slave_attrs, scaled by slave_attr_factor. An index
// the row does not have is skipped with a line on "error".
std::vector<AttrLine> equipAttrLines(const server::ItemRecord& row, const trans::SWildItem* record);

}  // namespace manager::ports
