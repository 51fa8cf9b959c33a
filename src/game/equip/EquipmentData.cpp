/*
 * Answers questions about worn, waiting and unworn equipment, suits, strengthening, gems and
 * crafting, mostly by matching bag pieces against static item rows. checkEquipment is the shared
 * filter behind most of the searches, and getEquipmentSubclassData is the way to the per-slot
 * strengthening and gem records in the user data. Crafting runs on the current selection:
 * MadeEquipment prepares the recipe and opens the window, and checkNewThanOld later compares the
 * waiting piece with the worn one. Another player's suit is read through getTipsList, which falls
 * back to the player's own worn list when no such data is held.
 */
#include "game/equip/EquipmentData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/Services.h"
#include "game/equip/view/EquipmentUI.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "manager/ports/EquipmentTips.h"
#include "server/tables/BattleTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"
#include "ui/ports/ItemData.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace mp = manager::ports;

// A missing number counts as 0, and so does one outside the 32-bit range, where the cast would be
// undefined.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v >= 0 && v <= 4294967295.0 ? static_cast<std::uint32_t>(v) : 0;
}

bool hasEffect(double id) { return id != 0 && server::findEffect(id) != nullptr; }

// An effect without a description gives an empty name. Its values are summed under the empty key,
// which ordered does not list.
std::string effectName(double id) {
  server::EffectPtr effect = server::findEffect(id);
  return effect && effect->desc ? *effect->desc : std::string();
}

}  // namespace

// Sets both the order and the choice of the attributes that ordered returns. Totals are keyed by
// the effect's description, so an entry here has to match that text exactly or its total is not
// listed.
const std::vector<std::string> EquipmentData::info_name_list = {
    "生命", "攻击强度", "护甲", "法术强度", "魔法抗性", "速度", "暴击等级",
    "暴击抵抗", "暴击伤害", "韧性", "命中", "躲闪", "格挡", "精准"};

EquipmentData::EquipmentData() = default;

// --- names ------------------------------------------------------------------------------

std::string EquipmentData::getEquipTypeName(std::uint32_t type) {
  // The cap keeps a large unsigned value from turning negative in the cast to int.
  // getEquipmentQualityName, getEquipSuit and getEquipmentScore cap their arguments for the same
  // reason.
  return mp::getEquipTypeName(static_cast<int>(std::min<std::uint32_t>(type, 99)));
}

std::string EquipmentData::getEquipTypeOccupation(std::uint32_t type) {
  switch (type) {
    case 1:
      return "法师、术士、牧师";
    case 2:
      return "德鲁伊、潜行者、武僧";
    case 3:
      return "猎人、萨满";
    case 4:
      return "圣骑士、死亡骑士、战士";
    default:
      return "";
  }
}

std::string EquipmentData::getEquipmentQualityName(std::uint32_t category) {
  return mp::getEquipmentQualityName(static_cast<int>(std::min<std::uint32_t>(category, 99)));
}

// Slots count from 1, so slot 1 reads names[0]; 0 and anything above 6 give an empty name.
std::string EquipmentData::getEquipmentSubclassName(std::uint32_t slot) {
  static const char* const names[] = {"头盔", "胸甲", "裤子", "肩膀", "护手", "鞋子"};
  return slot >= 1 && slot <= 6 ? names[slot - 1] : "";
}

// Uses the same slot numbers as getEquipmentSubclassName, but gives the attribute for that slot's
// gems: slot 1 is 魔抗.
std::string EquipmentData::getEquipmentSubclassMosaicName(std::uint32_t slot) {
  static const char* const names[] = {"魔抗", "护甲", "生命", "魔法", "攻击", "速度"};
  return slot >= 1 && slot <= 6 ? names[slot - 1] : "";
}

// --- pieces and suits -------------------------------------------------------------------

std::vector<trans::SUserItem>& EquipmentData::getEquipmentList() {
  // This is a reference to the bag's own table, not a copy, so a change made through it changes
  // the bag.
  return ItemData::getTable(c::kBagFuncSoldierEquip);
}

// A type, level, slot or category of 0 means any. A piece whose item row is not found does not
// match, even with every filter at 0.
bool EquipmentData::checkEquipment(const trans::SUserItem& piece, std::uint32_t type, std::uint32_t level,
                                   std::uint32_t slot, std::uint32_t category, bool atLeast) {
  server::ItemPtr row = server::findItem(piece.item_id);
  if (!row) return false;
  if (type != 0 && whole(row->equip_type) != type) return false;
  if (level != 0 && whole(row->level) != level) return false;
  if (slot != 0 && whole(row->subclass) != slot) return false;
  if (category != 0) {
    // The colour comes from the piece's own factor, not from its row. For category 22 a piece of
    // colour 23 passes with atLeast and fails without it.
    const std::uint32_t colour = getEquipmentQuality(piece.main_attr_factor);
    if (atLeast ? colour < category : colour != category) return false;
  }
  return true;
}

// Returns a copy of the first match in list order, not the best one. With other set, the search
// runs over getTipsList instead of the player's worn pieces.
std::optional<trans::SUserItem> EquipmentData::getEquipmentForCondition(std::uint32_t type, std::uint32_t level,
                                                                        std::uint32_t slot, bool other) const {
  const auto& list = other ? getTipsList() : getEquipmentList();
  for (const auto& piece : list)
    if (checkEquipment(piece, type, level, slot)) return piece;
  return std::nullopt;
}

std::optional<trans::SUserItem> EquipmentData::getEquipmentForConditionMin(std::uint32_t type,
                                                                           std::uint32_t level,
                                                                           std::uint32_t slot) {
  // Tries the levels downwards, so level 3 looks for 3, then 2, then 1 and the highest match wins.
  // The loop ends before 0, which checkEquipment would read as any level; a level of 0 therefore
  // finds nothing.
  for (std::uint32_t l = std::min<std::uint32_t>(level, kLevels); l >= 1; --l) {
    for (const auto& piece : getEquipmentList())
      if (checkEquipment(piece, type, l, slot)) return piece;
  }
  return std::nullopt;
}

std::uint32_t EquipmentData::suitInUse(std::uint32_t type) {
  const auto& levels = gameData().user.equip_suit_level;
  // Types count from 1 while the list counts from 0. The result 0 stands for no suit level
  // recorded.
  return type >= 1 && type <= levels.size() ? levels[type - 1] : 0;
}

std::vector<trans::SUserItem> EquipmentData::getEquipmentListForSuit(std::uint32_t type, std::uint32_t level) {
  // Level 0 asks for the suit in use. If none is recorded the level stays 0, and checkEquipment
  // then accepts pieces of all levels.
  if (level == 0) level = suitInUse(type);
  std::vector<trans::SUserItem> out;
  for (const auto& piece : getEquipmentList())
    if (checkEquipment(piece, type, level, 0)) out.push_back(piece);
  return out;
}

int EquipmentData::getEquipmentCountForQuality(std::uint32_t type, std::uint32_t level, std::uint32_t category,
                                               bool other) const {
  if (!other) {
    // The worn bag stands behind the manager's worn-equipment port: one rule for both.
    return mp::getEquipmentCountForQuality(static_cast<int>(type), static_cast<int>(level),
                                           static_cast<int>(category));
  }
  // Counts pieces of the given category or better, in any slot.
  int n = 0;
  for (const auto& piece : getTipsList())
    if (checkEquipment(piece, type, level, 0, category, true)) ++n;
  return n;
}

// A suit is complete when every slot from 1 to kSlots has a matching piece. The first empty slot
// ends the search.
bool EquipmentData::checkSelectSuit(std::uint32_t type, std::uint32_t level) {
  for (std::uint32_t slot = 1; slot <= kSlots; ++slot) {
    bool found = false;
    for (const auto& piece : getEquipmentList())
      if (checkEquipment(piece, type, level, slot)) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return true;
}

server::EquipSuitPtr EquipmentData::getEquipSuit(std::uint32_t level, std::uint32_t category, std::uint32_t type) {
  return mp::getEquipSuit(static_cast<int>(std::min<std::uint32_t>(level, 99)),
                          static_cast<int>(std::min<std::uint32_t>(category, 99)),
                          static_cast<int>(std::min<std::uint32_t>(type, 99)));
}

// Finds the highest suit level a hero may wear, 0 if there is none or the table is not loaded.
std::uint32_t EquipmentData::getLevel(std::uint32_t heroLevel) {
  auto suits = server::GetDataList<server::EquipSuitTable>();
  std::uint32_t level = 0;
  if (!suits) return 0;
  for (const auto& [id, row] : *suits) {
    if (!row) continue;
    // Stopping here relies on the rows coming in rising order of limit_level. With limits of 20,
    // 35 and 50, hero level 40 ends at the third row and keeps the level of the second; a limit
    // equal to the hero's level still counts.
    if (row->limit_level.value_or(0) > heroLevel) break;
    level = whole(row->level);
  }
  return level;
}

// Finds the static item row for a kind of piece, whether or not the player owns one. Unlike in
// checkEquipment, 0 is no wildcard here: all three values must be equal.
server::ItemPtr EquipmentData::getNoEquipment(std::uint32_t type, std::uint32_t level, std::uint32_t slot) {
  auto items = server::GetDataList<server::ItemTable>();
  if (!items) return nullptr;
  for (const auto& [id, row] : *items) {
    if (row && whole(row->type) == c::kItemTypeEquip && whole(row->equip_type) == type &&
        whole(row->level) == level && whole(row->subclass) == slot)
      return server::findItem(row->id);
  }
  return nullptr;
}

std::vector<trans::SUserItem> EquipmentData::getUnEquipmentList() {
  std::vector<trans::SUserItem> out;
  // The common bag holds other kinds of items too, so the row's type decides. The result holds
  // copies, and changing them leaves the bag as it is.
  for (const auto& e : ItemData::getTable(c::kBagFuncCommon)) {
    server::ItemPtr row = server::findItem(e.item_id);
    if (row && whole(row->type) == c::kItemTypeEquip) out.push_back(e);
  }
  return out;
}

std::vector<trans::SUserItem> EquipmentData::getUnEquipmentListForCondition(std::uint32_t type,
                                                                            std::uint32_t level,
                                                                            std::uint32_t slot) {
  std::vector<trans::SUserItem> out;
  for (const auto& e : getUnEquipmentList())
    if (checkEquipment(e, type, level, slot)) out.push_back(e);
  return out;
}

// Carries over just the fields that determine the piece's look and attributes; all others keep
// their defaults.
trans::SUserItem EquipmentData::getEquipmentForChat(const trans::SUserItem& piece) {
  trans::SUserItem out;
  out.item_id = piece.item_id;
  out.main_attr_factor = piece.main_attr_factor;
  out.slave_attrs = piece.slave_attrs;
  out.slave_attr_factor = piece.slave_attr_factor;
  return out;
}

// --- colour, attributes and score -------------------------------------------------------

std::uint32_t EquipmentData::getEquipmentQuality(std::uint32_t factor) {
  // The shared item-quality rule holds the bands; an equipment row with this factor.
  server::ItemRecord row;
  // The quality rule takes an item row and a piece, so both are made up here with nothing but the
  // equipment type and the factor filled in.
  row.type = c::kItemTypeEquip;
  trans::SWildItem piece;
  piece.main_attr_factor = factor;
  // Adding 20 turns the quality index into the category used by checkEquipment: index 2 becomes
  // 22. qualityIndex takes the same 20 off again.
  return static_cast<std::uint32_t>(ui::getItemQuality(row, &piece) + 20);
}

int EquipmentData::qualityIndex(const trans::SUserItem& piece) {
  return static_cast<int>(getEquipmentQuality(piece.main_attr_factor)) - 20;
}

// Adds to the totals passed in and does not clear them, so several pieces can be summed into one
// map. Main attributes are scaled by the piece's factor.
EquipmentData::Totals& EquipmentData::getEquipmentMainAttrInfo(const trans::SUserItem& piece,
                                                               const server::ItemRecord& row, Totals& totals,
                                                               const Pairs* extra) {
  for (const server::Pair& attr : row.attrs) {
    if (!hasEffect(attr.first)) continue;
    totals[effectName(attr.first)] += mp::scaledAttr(attr.second, piece.main_attr_factor);
  }
  if (extra) {
    for (const server::Pair& attr : *extra) {
      if (!hasEffect(attr.first)) continue;
      // The extra pairs are not scaled by the piece's factor. Each is rounded down before it is
      // added, so 7.9 adds 7.
      totals[effectName(attr.first)] += static_cast<std::int64_t>(std::floor(attr.second));
    }
  }
  return totals;
}

EquipmentData::Totals& EquipmentData::getEquipmentSlaveAttrInfo(const trans::SUserItem& piece,
                                                                const server::ItemRecord& row, Totals& totals) {
  for (std::uint16_t k : piece.slave_attrs) {
    // The piece stores positions in the row's list counted from 1. Checking 0 and the upper end
    // first keeps k - 1 inside the list.
    if (k == 0 || k > row.slave_attrs.size()) continue;
    const server::Pair& attr = row.slave_attrs[k - 1];
    if (!hasEffect(attr.first)) continue;
    totals[effectName(attr.first)] += mp::scaledAttr(attr.second, piece.slave_attr_factor);
  }
  return totals;
}

// Both parts go into the same map, so a main 10 and a secondary 5 with the same effect name become
// 15. The returned reference is the caller's own map.
EquipmentData::Totals& EquipmentData::getEquipmentInfo(const trans::SUserItem& piece, const server::ItemRecord& row,
                                                       Totals& totals, const Pairs* extra) {
  getEquipmentMainAttrInfo(piece, row, totals, extra);
  return getEquipmentSlaveAttrInfo(piece, row, totals);
}

EquipmentData::Totals EquipmentData::getEquipmentAllInfo(std::uint32_t type, std::uint32_t level, bool other) const {
  Totals totals;
  for (const auto& piece : other ? getTipsList() : getEquipmentList()) {
    server::ItemPtr row = server::findItem(piece.item_id);
    // Type and level are compared directly, so 0 is not a wildcard here as it is in
    // checkEquipment.
    if (!row || whole(row->equip_type) != type || whole(row->level) != level) continue;
    const std::uint32_t slot = whole(row->subclass);
    // The viewer's own slot record gives the bonus, also for another player's suit.
    const Pairs* extra = nullptr;
    // Declared outside the inner block so that the strengthening row stays held while extra points
    // into it, up to the end of getEquipmentInfo.
    server::IntensifyPtr streng;
    if (const auto* record = getEquipmentSubclassData(type, slot)) {
      streng = server::findIntensify(slot, record->level);
      if (streng) extra = &streng->attrs;
    }
    getEquipmentInfo(piece, *row, totals, extra);
  }
  return totals;
}

std::int64_t EquipmentData::getEquipmentScore(const trans::SUserItem* piece, std::uint32_t level) {
  return mp::getEquipmentScore(piece, static_cast<int>(std::min<std::uint32_t>(level, 99)));
}

std::int64_t EquipmentData::getEquipmentScoreForSuit(std::uint32_t type, std::uint32_t level) {
  // Level 0 is replaced here, before the list is built, so that the pieces are chosen and scored
  // at the same level.
  if (level == 0) level = suitInUse(type);
  std::int64_t sum = 0;
  for (const auto& piece : getEquipmentListForSuit(type, level)) sum += getEquipmentScore(&piece, level);
  return sum;
}

std::vector<std::pair<std::string, std::int64_t>> EquipmentData::ordered(const Totals& totals) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  // Walks the name list rather than the map to get the display order. An attribute without a total
  // is left out, but one whose total is 0 is still listed.
  for (const auto& name : info_name_list) {
    auto it = totals.find(name);
    if (it != totals.end()) out.emplace_back(name, it->second);
  }
  return out;
}

// --- slot records, strengthening and gems -----------------------------------------------

const trans::SUserEquipSubclass* EquipmentData::getEquipmentSubclassData(std::uint32_t type, std::uint32_t slot) {
  // The result points into the user's own list, so it must not be kept across
  // updateEquipmentSubclassData, which may append and move the records. Null means the slot has no
  // record yet.
  for (const auto& r : gameData().user.equip_subclass_list)
    if (r.equip_type == type && r.subclass == slot) return &r;
  return nullptr;
}

// Replaces the whole record of the same type and slot, or appends it if there is none. This keeps
// a second record for the slot from arising, which matters because getEquipmentSubclassData stops
// at the first match.
void EquipmentData::updateEquipmentSubclassData(const trans::SUserEquipSubclass& record) {
  auto& list = gameData().user.equip_subclass_list;
  for (auto& r : list) {
    if (r.equip_type == record.equip_type && r.subclass == record.subclass) {
      r = record;
      return;
    }
  }
  list.push_back(record);
}

std::uint32_t EquipmentData::intensifyLevel(std::uint32_t type, std::uint32_t slot) {
  const auto* r = getEquipmentSubclassData(type, slot);
  // A slot without a record counts as not strengthened.
  return r ? r->level : 0;
}

std::uint32_t EquipmentData::stoneAt(std::uint32_t type, std::uint32_t slot, std::uint32_t gemSlot) {
  const auto* r = getEquipmentSubclassData(type, slot);
  // Gem slots count from 1. A missing record or a slot outside the list gives 0, which
  // getStoneMergeForSuccess treats as no gem.
  if (!r || gemSlot < 1 || gemSlot > r->stones.size()) return 0;
  return r->stones[gemSlot - 1];
}

std::int64_t EquipmentData::getEquipmentIntensifyVal(std::uint32_t slot, std::int64_t from, std::int64_t times,
                                                     std::int64_t cap) {
  // The row of level l holds the cost of the step from l to l + 1, so the last row is one below
  // the target. From 3, 2 times, with cap 10 sums rows 3 and 4; with cap 4 just row 3. With 0
  // times the range is empty and the sum is 0.
  const std::int64_t last = std::min(from + times - 1, cap - 1);
  std::int64_t sum = 0;
  for (std::int64_t l = std::max<std::int64_t>(from, 0); l <= last; ++l) {
    server::IntensifyPtr row = server::findIntensify(slot, static_cast<double>(l));
    // A level without a row or a cost adds nothing, and the fraction of a cost is cut.
    if (row && row->cost) sum += static_cast<std::int64_t>(row->cost->val);
  }
  return sum;
}

// Finds the merge that uses this gem as its material, not the one that produces it. Null means the
// gem has no such merge, or the id is 0.
server::StoneMergePtr EquipmentData::getStoneMergeForSuccess(std::uint32_t gemId) {
  if (gemId == 0) return nullptr;
  auto rows = server::GetDataList<server::StoneMergeTable>();
  if (!rows) return nullptr;
  for (const auto& [id, row] : *rows)
    if (row && row->material && row->material->objid == gemId) return server::findStoneMerge(row->id);
  return nullptr;
}

server::StoneMergePtr EquipmentData::getStoneMergeForIndex(std::uint32_t type, std::uint32_t slot,
                                                           std::uint32_t gemSlot) {
  if (!getEquipmentSubclassData(type, slot)) return nullptr;
  // An empty gem slot gives id 0, which ends in null, so callers need one test for no record, no
  // gem and no further merge.
  return getStoneMergeForSuccess(stoneAt(type, slot, gemSlot));
}

bool EquipmentData::checkMosaicUp(std::uint32_t gemId) {
  server::StoneMergePtr recipe = getStoneMergeForSuccess(gemId);
  if (!recipe || !recipe->material) return false;
  // One gem is counted on top of those in the bag: a recipe that takes 3 passes with 2 in the bag.
  return static_cast<double>(ItemData::getItemCount(gemId) + 1) >= recipe->material->val;
}

bool EquipmentData::isStoneSlotOpen(std::uint32_t teamLevel, std::uint32_t gemSlot) {
  // The comparison is strict, so gem slot 1 opens at team level 21 and slot 2 at 36: (36 - 20) /
  // 15 + 1 is about 2.07, while 35 gives exactly 2. Working in doubles keeps levels below 20
  // negative instead of wrapping round.
  return (static_cast<double>(teamLevel) - 20.0) / 15.0 + 1.0 > static_cast<double>(gemSlot);
}

// An unknown team level reads as 0, which leaves all gem slots from 1 upwards closed.
std::uint32_t EquipmentData::teamLevel() { return gameData().teamLevel().value_or(0); }

// --- waiting pieces and crafting --------------------------------------------------------

std::optional<trans::SUserItem> EquipmentData::getSoldierEquipTemp(std::uint32_t type, std::uint32_t level,
                                                                   std::uint32_t slot) {
  // Searches the temporary bag, where crafted pieces wait until the player chooses between them
  // and the worn ones.
  for (const auto& piece : ItemData::getTable(c::kBagFuncSoldierEquipTemp))
    if (checkEquipment(piece, type, level, slot)) return piece;
  return std::nullopt;
}

bool EquipmentData::checkSoldierEquipTemp(std::uint32_t type, std::uint32_t level, std::uint32_t slot) {
  return getSoldierEquipTemp(type, level, slot).has_value();
}

// Levels and slots start at 1 because 0 would mean any to checkEquipment. True as soon as one
// waiting piece of the type is found.
bool EquipmentData::CheckSolderEquipTempForType(std::uint32_t type) {
  for (std::uint32_t level = 1; level <= kLevels; ++level)
    for (std::uint32_t slot = 1; slot <= kSlots; ++slot)
      if (checkSoldierEquipTemp(type, level, slot)) return true;
  return false;
}

bool EquipmentData::CheckSolderEquipTempForLevel(std::uint32_t level) {
  for (std::uint32_t type = 1; type <= kTypes; ++type)
    for (std::uint32_t slot = 1; slot <= kSlots; ++slot)
      if (checkSoldierEquipTemp(type, level, slot)) return true;
  return false;
}

void EquipmentData::setEquipmentMadeData(std::uint32_t type, std::uint32_t level, std::uint32_t slot) {
  equipmentMadeData.jItem = getNoEquipment(type, level, slot);
  // Cleared first, so that the recipe of an earlier selection does not remain when the new one has
  // no item or no recipe.
  equipmentMadeData.noEquipment = nullptr;
  if (!equipmentMadeData.jItem) return;
  server::ItemMergePtr recipe = ItemData::getItemMergeForItemId(equipmentMadeData.jItem->id);
  // The recipe is taken only if what it produces is this very item; otherwise noEquipment stays
  // null.
  if (recipe && recipe->dst_item && recipe->dst_item->objid == equipmentMadeData.jItem->id)
    equipmentMadeData.noEquipment = recipe;
}

// Works on selectType, selectLevel and selectSubclass, so these have to be set before the call.
// The recipe and autoTips are filled in before the window is asked for, so they are ready when it
// opens.
void EquipmentData::MadeEquipment() {
  setEquipmentMadeData(selectType, selectLevel, selectSubclass);
  bool othersWorn = true;
  for (std::uint32_t slot = 1; slot <= kSlots; ++slot) {
    if (slot == selectSubclass) continue;
    if (!getEquipmentForCondition(selectType, selectLevel, slot)) othersWorn = false;
  }
  // True when the crafted piece would complete the suit: the selected slot is empty and all the
  // others are filled. If the slot already holds a piece, or another slot is empty, it is false.
  autoTips = !getEquipmentForCondition(selectType, selectLevel, selectSubclass) && othersWorn;
  core::command().run("ui show", {core::Value(kMadeWindow), core::Value(std::int64_t{manager::MODEL})});
}

// True if the bag covers the item materials. Other materials, such as money, are passed over and
// not checked here, and an item without a recipe gives false.
bool EquipmentData::checkMade(std::uint32_t itemId) {
  server::ItemMergePtr recipe = ItemData::getItemMergeForItemId(itemId);
  if (!recipe) return false;
  for (const server::Triple& m : recipe->materials) {
    if (m.cate != c::kCoinItem) continue;
    if (static_cast<double>(ItemData::getItemCount(static_cast<std::uint32_t>(m.objid))) < m.val) return false;
  }
  return true;
}

// The first value tells whether the piece given up is the better one, the second is the quality of
// the piece kept. Worn 3 against crafted 4 gives {true, 3} when the worn piece is kept and {false,
// 4} when the new one is put on.
std::pair<bool, int> EquipmentData::checkNewThanOld(bool keepWorn) const {
  auto waiting = getSoldierEquipTemp(selectType, selectLevel, selectSubclass);
  auto worn = getEquipmentForCondition(selectType, selectLevel, selectSubclass);
  const int crafted = waiting ? qualityIndex(*waiting) : 1;
  // Without a waiting piece both qualities are 1, so neither choice reports a loss.
  const int wornQ = waiting && worn ? qualityIndex(*worn) : 1;
  if (keepWorn) return {wornQ < crafted, wornQ};
  return {crafted < wornQ, crafted};
}

// --- suit in use and tips ---------------------------------------------------------------

std::string EquipmentData::selectSuitText(std::uint32_t type, std::uint32_t level) {
  // The required hero level is read from the white row of the suit; without that row the text
  // shows 0.
  server::EquipSuitPtr white = getEquipSuit(level, c::kCoinEquipWhite, type);
  const std::uint32_t limit = white ? whole(white->limit_level) : 0;
  return fmt::format(
      "[font=CHAT_3]T{}{}套装已经穿齐，是否使用该套装备？[br][font=CHAT_3]（生效后{}级以上{}英雄自动使用该套装备）", level,
      getEquipTypeName(type), limit, getEquipTypeOccupation(type));
}

void EquipmentData::selectSuit(std::uint32_t type, std::uint32_t level) {
  // The command is run from the message box's callback, not here. Type and level are captured by
  // value because the box outlives this call.
  manager::messageBoxes().showMsgBox(selectSuitText(type, level), [type, level] {
    core::command().run("equip selectSuit",
                        {core::Value(std::int64_t{type}), core::Value(std::int64_t{level})});
  });
}

void EquipmentData::showEquipmentTips(const engine::NodePtr& widget, const std::optional<trans::SUserItem>& piece) {
  engine::Vec2 at;
  if (widget) {
    engine::Vec2 p = widget->getPosition();
    p.y -= 100;
    // A position is relative to the parent, so the parent converts it to world space. The tip is
    // placed 100 below the widget's position; without a widget, the default point is used.
    at = widget->getParent() ? widget->getParent()->convertToWorldSpace(p) : p;
  }
  // Looked up with find, so that without a tips manager the call simply does nothing.
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips) return;
  if (piece) {
    tips->showTips(at, manager::TipsMgr::TYPE_EQUIP, trans::toValue(*piece));
  } else {
    tips->showTips(at, manager::TipsMgr::TYPE_STRING, core::Value(kNoPieceTip));
  }
}

void EquipmentData::showSuit(const trans::PRChatGetEquip& reply) {
  // The reply is stored before the window is asked for, so that the data is there when the window
  // opens.
  setData(reply);
  // A plain tip over the chat: no mask dims or blocks the chat behind it.
  core::command().run("ui show", {core::Value(EquipmentTips::kName)});
}

const std::vector<trans::SUserItem>& EquipmentData::getTipsList() const {
  // The reference is either into the held tips data or into the player's own bag, so it should be
  // used at once and not kept.
  return tipsData ? tipsData->item_list : getEquipmentList();
}

// The model has to be registered first, which registerEquipFeature does.
EquipmentData& equipmentData() { return core::use<EquipmentData>(); }

}  // namespace game
