/*
 * Answers questions about the player's heroes by joining the live rosters in gameData() with the
 * static tables. Lookups and sorted lists feed the per-hero checks (level, star, step, book,
 * recruit), and those feed the roster-wide scans that checkSoldierRedPoint combines. Hero pointers
 * returned here point into the roster, so they are good only while that entry stays in place. The
 * window helpers at the end record the hero in the shared SoldierDefine or pass data to a window
 * once it has been shown.
 */
#include "game/soldier/SoldierData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/ItemData.h"
#include "game/player/QualityData.h"
#include "game/soldier/ports/Neighbours.h"
#include "manager/PopMgr.h"
#include "server/StaticDataMgr.h"

namespace game {

namespace c = trans::consts;
using server::Number;

namespace {

// An empty cell reads as 0, so the checks below treat a missing cost or limit as zero.
double num(const Number& n) { return n.value_or(0); }
std::uint32_t whole(const Number& n) {
  return static_cast<std::uint32_t>(std::clamp<double>(std::floor(num(n)), 0, 4294967295.0));
}
// Rounds down and clamps before the cast, since converting a double outside the 32-bit range is
// undefined: -3 becomes 0 and 7.9 becomes 7.
std::uint32_t floorTo32(double v) {
  return static_cast<std::uint32_t>(std::clamp<double>(std::floor(v), 0, 4294967295.0));
}
std::uint32_t objidOf(const server::TripleCell& t) { return t ? floorTo32(t->objid) : 0; }
std::uint32_t valOf(const server::TripleCell& t) { return t ? floorTo32(t->val) : 0; }

// Type 0 stands for every type and matches even a hero without a table row; any other type needs
// the row.
bool equipMatches(std::uint32_t heroId, std::uint32_t equipType) {
  if (equipType == 0) return true;
  auto row = server::findSoldier(heroId);
  return row && whole(row->equip_type) == equipType;
}

manager::PopMgr* popMgr() { return core::Services::current().find<manager::PopMgr>(); }

// Opens the window by name and hands the hero to it when it opened.
void showResultWindow(const char* name, const trans::SUserSoldier& hero) {
  core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
  if (auto* pop = popMgr()) {
    // The cast yields null when the window did not open or does not take a hero, and the hand-over
    // is then skipped.
    if (auto* w = dynamic_cast<HeroResultTarget*>(pop->getWindow(name).get())) w->setData(hero);
  }
}

}  // namespace

SoldierDefine& soldierDefine() { return core::use<SoldierDefine>(); }
SoldierData& soldierData() { return core::use<SoldierData>(); }

// --- rosters and lists --------------------------------------------------------------------

SoldierData::Roster& SoldierData::getTable(std::uint32_t type) {
  // A reference to the live roster, not a copy: changes made through it change the player's data.
  return gameData().user.soldier_map[type];
}

const SoldierData::Hero* SoldierData::getSoldier(std::uint32_t guid, std::uint32_t type) {
  const Roster& r = getTable(type);
  auto it = r.find(guid);
  return it == r.end() ? nullptr : &it->second;
}

// Searches by table id rather than guid. Several heroes may share one id, in which case the first
// in roster order is returned; id 0 never matches.
const SoldierData::Hero* SoldierData::getSoldierBySId(std::uint32_t soldierId, std::uint32_t type) {
  if (soldierId == 0) return nullptr;
  for (const auto& [guid, hero] : getTable(type)) {
    if (hero.soldier_id == soldierId) return &hero;
  }
  return nullptr;
}

bool SoldierData::notHaveSoldier(std::uint32_t soldierId, std::uint32_t type) {
  return getSoldierBySId(soldierId, type) == nullptr;
}

std::size_t SoldierData::getCount(std::uint32_t type) { return getTable(type).size(); }

// Counts heroes at this quality or above, not only those exactly at it.
std::size_t SoldierData::getSoldierByQuality(std::uint32_t quality) {
  std::size_t n = 0;
  for (const auto& [guid, hero] : getTable()) n += hero.quality >= quality ? 1 : 0;
  return n;
}

std::vector<const SoldierData::Hero*> SoldierData::getSortedSoldierList() { return SoldiersByEquipType(0); }

// Collects pointers into the default roster and sorts those, so no hero is copied. The pointers
// must not be kept across changes to the roster.
std::vector<const SoldierData::Hero*> SoldierData::SoldiersByEquipType(std::uint32_t equipType) {
  std::vector<const Hero*> out;
  for (const auto& [guid, hero] : getTable()) {
    // Every hero for "all"; by type only those whose row exists.
    if (equipType == 0 || equipMatches(hero.soldier_id, equipType)) out.push_back(&hero);
  }
  std::sort(out.begin(), out.end(), [](const Hero* a, const Hero* b) { return soldierSortFun(*a, *b); });
  return out;
}

// --- fight attributes ---------------------------------------------------------------------

const trans::SFightExtAbleInfo* SoldierData::getFightextAble(std::uint32_t guid, std::uint32_t attr) {
  const auto& map = gameData().user.fightextable_map;
  auto it = map.find(attr);
  if (it == map.end()) return nullptr;
  for (const auto& e : it->second) {
    if (e.guid == guid) return &e;
  }
  return nullptr;
}

const trans::SFightExtAbleInfo* SoldierData::getSoldierFightExtAble(std::uint32_t guid) {
  return getFightextAble(guid, c::kAttrSoldier);
}

std::uint32_t SoldierData::getFightValue(std::uint32_t guid, std::uint32_t attr) {
  const auto* e = getFightextAble(guid, attr);
  return e ? getAbleFightValue(e->able) : 0;
}

// Only the stronger attack counts, while both defences do. Attacks 100 and 60, defences 40 and 20
// and hp 1000 give 100 * 5 + 60 * 2.5 + 1000 * 0.4 = 1050. The sum is done in double and cut to a
// whole number once, at the end.
std::uint32_t SoldierData::getAbleFightValue(const trans::SFightExtAble& a) {
  const double v = std::max<double>(a.physical_ack, a.magic_ack) * 5 +
                   (static_cast<double>(a.physical_def) + a.magic_def) * 2.5 + a.hp * 0.4;
  return floorTo32(v);
}

// Computes a hero's attributes from table rows alone, without a roster entry. The result is
// written into the caller's block and returned by reference; fields not assigned here keep what
// they held.
trans::SFightExtAble& SoldierData::getFightValueVir(const server::SoldierLvRecord& L,
                                                   const server::SoldierStarRecord& S,
                                                   const server::SoldierQualityRecord& Q,
                                                   const server::SoldierBaseRecord& B,
                                                   trans::SFightExtAble& block) {
  const double grow = num(S.grow);
// Ratios are in ten-thousandths. Level hp 1000 with grow 12000, quality hp 200 and base 11000
// gives (1200 + 200) * 1.1 = 1540. The critical attributes further down use neither grow nor the
// quality row. Each result is floored only once, after the whole formula.
#define GC_GROWN(x) block.x = floorTo32((num(L.x) * grow / 10000 + num(Q.x)) * num(B.x) / 10000);
  GC_GROWN(hp) GC_GROWN(physical_ack) GC_GROWN(physical_def) GC_GROWN(magic_ack)
  GC_GROWN(magic_def) GC_GROWN(speed)
#undef GC_GROWN
#define GC_SCALED(x) block.x = floorTo32(num(L.x) * num(B.x) / 10000);
  GC_SCALED(critper) GC_SCALED(crithurt) GC_SCALED(critper_def) GC_SCALED(crithurt_def)
  GC_SCALED(recover_critper) GC_SCALED(recover_critper_def)
#undef GC_SCALED
  block.hitper = floorTo32(num(L.hitper) + (num(L.hitper) - 10000) * (num(B.hitper) - 10000) / 10000);
  return block;
}

// Rates a hero the player need not own: level 1 with the star and quality of its table row. If one
// of the four rows is missing the result is 0 and the caller's block stays untouched, so 0 must be
// checked before the block is read.
std::uint32_t SoldierData::getNotRecruitFightValue(const server::SoldierRecord* row,
                                                   trans::SFightExtAble* block) {
  if (!row) return 0;
  auto L = server::findSoldierLv(1);
  auto S = server::findSoldierStar(num(row->star));
  auto Q = server::findSoldierQuality(num(row->quality));
  auto B = server::findSoldierBase(row->id);
  if (!L || !S || !Q || !B) return 0;
  trans::SFightExtAble own;
  // Callers that want only the number may pass no block; a local one then takes the attributes.
  trans::SFightExtAble& target = block ? *block : own;
  return getAbleFightValue(getFightValueVir(*L, *S, *Q, *B, target));
}

const trans::SFightExtAble* SoldierData::getEquipExtByGuid(std::uint32_t guid) const {
  auto it = equipExt_map.find(guid);
  return it == equipExt_map.end() ? nullptr : &it->second;
}

// --- display helpers ----------------------------------------------------------------------

std::string SoldierData::getAvatarUrl(const server::SoldierRecord& row) {
  return fmt::format("image/icon/avatar/{}.png", whole(row.avatar));
}
std::string SoldierData::getOccUrl(const server::SoldierRecord& row) {
  return fmt::format("image/icon/occupation/{}.png", whole(row.occupation));
}
std::string SoldierData::getOccNameUrl(const server::SoldierRecord& row) {
  return fmt::format("image/icon/occname/{}.png", whole(row.occupation));
}

std::optional<std::string> SoldierData::getOccName(const server::SoldierRecord& row) {
  static const char* const kNames[] = {"圣骑士", "死亡骑士", "战士", "猎人", "萨满",  "德鲁伊",
                                       "潜行者", "武僧",     "法师", "术士", "牧师"};
  const double o = num(row.occupation);
  // Occupations run from 1 to 11 and the array from 0, so 11 reads the last name. Fractions are
  // refused, as the cast would silently turn 2.5 into 2.
  if (o < 1 || o > 11 || o != std::floor(o)) return std::nullopt;
  return kNames[static_cast<int>(o) - 1];
}

std::optional<std::string> SoldierData::getEquipTypeName(const server::SoldierRecord& row) {
  static const char* const kNames[] = {"布甲", "皮甲", "锁甲", "板甲"};
  const double t = num(row.equip_type);
  // Same one-based scheme as getOccName, with four armour types.
  if (t < 1 || t > 4 || t != std::floor(t)) return std::nullopt;
  return kNames[static_cast<int>(t) - 1];
}

// Splits a quality into its grade and a plus suffix: an effect pair of 3 and 2 gives grade 3 with
// a suffix for 2, and a second value of 0 gives no suffix. An unknown quality falls back to grade
// 1.
std::pair<int, std::string> SoldierData::getQualityAndNum(std::uint32_t quality) {
  auto row = server::findSoldierQuality(quality);
  if (!row || !row->quality_effect) return {1, ""};
  const int grade = static_cast<int>(row->quality_effect->first);
  const double plus = row->quality_effect->second;
  return {grade, plus != 0 ? "+" + core::numberText(plus) : ""};
}

// Frame numbers lag the quality by one: quality 3 uses frame 2. Quality 0 shares frame 0 with
// quality 1, which also keeps the unsigned subtraction from wrapping.
std::string SoldierData::getQualityFrameName(std::uint32_t quality) {
  return fmt::format("qu_soldier_{}.png", quality > 0 ? quality - 1 : 0);
}

std::pair<std::string, engine::Color3B> SoldierData::getSoldierQualityColor(std::uint32_t quality) {
  auto [grade, suffix] = getQualityAndNum(quality);
  return {QualityData::getName(grade) + suffix, QualityData::getColor(grade)};
}

// Finds the first quality row whose skill_active names this slot and describes that quality. When
// none does, a fixed text is returned without a colour, so callers must handle the empty optional.
std::pair<std::string, std::optional<engine::Color3B>> SoldierData::SoldierQualityOpenNeed(
    std::uint32_t slot) {
  for (const auto& [lv, row] : *server::GetDataList<server::SoldierQualityTable>()) {
    if (num(row->skill_active) == slot) {
      auto [text, colour] = getSoldierQualityColor(static_cast<std::uint32_t>(lv));
      return {text, colour};
    }
  }
  return {"橙色", std::nullopt};
}

// Two-character labels carry two full-width spaces, which makes them as wide as the four-character
// ones. An unknown key gives no label.
std::optional<std::string> SoldierData::getArrLabel(std::string_view key) {
  static const std::map<std::string_view, const char*> kLabels = {
      {"hp", "生　　命"},           {"physical_ack", "攻击强度"}, {"physical_def", "护　　甲"},
      {"magic_ack", "法术强度"},     {"magic_def", "魔法抗性"},    {"speed", "速　　度"},
      {"parryper", "偏　　斜"},      {"critper", "暴击等级"},      {"critper_def", "暴击抵抗"},
      {"crithurt", "暴击伤害"},      {"crithurt_def", "韧　　性"}, {"hitper", "命　　中"},
      {"dodgeper", "躲　　闪"},      {"parryper_dec", "精　　准"}};
  auto it = kLabels.find(key);
  if (it == kLabels.end()) return std::nullopt;
  return std::string(it->second);
}

// A skill absent from the list counts as level 1, so callers cannot tell it from one that really
// is at level 1.
std::uint32_t SoldierData::getLevel(const std::vector<trans::SSoldierSkill>& skills, std::uint32_t skillId) {
  for (const auto& s : skills) {
    if (s.id == skillId) return s.level;
  }
  return 1;
}

// --- red points ---------------------------------------------------------------------------

bool SoldierData::enLevelUp(std::uint32_t level, const server::SoldierLvRecord* lvRow) {
  const std::uint32_t t = gameData().teamLevel().value_or(0);
  if (t < 3 || t > 20 || !lvRow) return false;
  auto team = server::findLevel(t);
  if (!team) return false;
  return level < num(team->soldier_lv) &&
         valOf(lvRow->cost) <= CoinData::getCoinByCate(c::kCoinWater);
}

// The item to spend is named by the hero's row, but how many are needed and the money come from
// the row of the current star. At kMaxStar there is nothing left to raise.
bool SoldierData::enableStarUp(std::uint32_t star, const server::SoldierRecord* row) {
  if (star >= kMaxStar || !row) return false;
  auto starRow = server::findSoldierStar(star);
  if (!starRow) return false;
  return ItemData::getItemCount(objidOf(row->star_cost)) >= num(starRow->cost) &&
         CoinData::getCoinByCate(c::kCoinMoney) >= valOf(starRow->need_money);
}

// True once the hero's quality_xp reaches the need of its present quality. A missing hero, hero
// row or quality row gives false, which enEatStepItem reads as not yet full.
bool SoldierData::enStepXp(const Hero* hero) {
  if (!hero || !server::findSoldier(hero->soldier_id)) return false;
  auto q = server::findSoldierQuality(hero->quality);
  return q && num(q->xp) <= hero->quality_xp;
}

// Needs full quality XP, a book defined for this quality and occupation, and a book already found
// on the hero by getSoldierSkillBook.
bool SoldierData::enStepUp(const Hero* hero) {
  if (!enStepXp(hero)) return false;
  auto row = server::findSoldier(hero->soldier_id);
  auto occu = row ? server::findSoldierQualityOccu(hero->quality, num(row->occupation)) : nullptr;
  if (!occu || !server::findItem(objidOf(occu->cost))) return false;
  return ItemData::getSoldierSkillBook(hero->guid) != nullptr;
}

// The counterpart of enStepUp: here the hero must have no book yet, so the two are never both true
// for a hero in the same state. The level must reach limit_lv, and the book must be in the bag or
// be makeable according to bookMergeRecursionCheck.
bool SoldierData::enBookDress(const Hero* hero) {
  if (!hero) return false;
  auto row = server::findSoldier(hero->soldier_id);
  auto occu = row ? server::findSoldierQualityOccu(hero->quality, num(row->occupation)) : nullptr;
  if (!occu || hero->level < num(occu->limit_lv)) return false;
  const std::uint32_t book = objidOf(occu->cost);
  if (!server::findItem(book)) return false;
  if (ItemData::getSoldierSkillBook(hero->guid)) return false;
  return ItemData::getItemCount(book) >= 1 || ItemData::bookMergeRecursionCheck(book);
}

// Tells whether feeding XP items to this hero should be suggested. It must be short of XP, at
// least one of the four XP items must be available, and no other unfilled hero may have a lower
// quality.
bool SoldierData::enEatStepItem(const Hero* hero) {
  if (!hero || hero->quality == 1 || enStepXp(hero)) return false;
  bool anyItem = false;
  for (int i = 1; i <= 4 && !anyItem; ++i) {
    auto xp = server::findSoldierQualityXp(i);
    const std::uint32_t item = xp ? objidOf(xp->coin) : 0;
    if (!xp || !server::findItem(item)) continue;
    // Either source is enough: the bag or the count reported by the campaign port.
    anyItem = ItemData::getItemCount(item) > 0 || soldier_ports::campaignPort().getEatItemNum(item) > 0;
  }
  if (!anyItem) return false;
  std::uint32_t lowest = 0;
  for (const auto& [guid, other] : getTable()) {
    // Heroes with full XP do not hold the others back. With unfilled heroes at qualities 3, 4 and
    // 5, lowest ends at 3 and only heroes of quality 3 or below pass.
    if (enStepXp(&other)) continue;
    if (lowest == 0 || other.quality < lowest) lowest = other.quality;
  }
  return lowest != 0 && hero->quality <= lowest;
}

// Only the first cost entry is looked at. A row without costs is not recruitable, and neither is a
// hero already in the default roster.
bool SoldierData::enRecruit(const server::SoldierRecruitRecord* row) {
  if (!row) return false;
  const std::uint32_t hero = whole(row->soldier_id);
  if (!notHaveSoldier(hero)) return false;
  if (row->cost_.empty()) return false;
  const auto& stones = row->cost_.front();
  return ItemData::getItemCount(floorTo32(stones.objid)) >= stones.val;
}

// Collects the equip types with at least one hero ready to level or star up, in one pass over the
// roster. A hero without a row can add type 0 to the level set but never to the star set, since
// enableStarUp refuses a null row.
std::pair<std::set<std::uint32_t>, std::set<std::uint32_t>> SoldierData::starAndLevelUpMap() {
  std::set<std::uint32_t> level, star;
  for (const auto& [guid, hero] : getTable()) {
    auto row = server::findSoldier(hero.soldier_id);
    const std::uint32_t type = row ? whole(row->equip_type) : 0;
    if (enLevelUp(hero.level, server::findSoldierLv(hero.level).get())) level.insert(type);
    if (enableStarUp(hero.star, row.get())) star.insert(type);
  }
  return {level, star};
}

bool SoldierData::hasStepUp(std::uint32_t equipType) {
  for (const auto& [guid, hero] : getTable()) {
    if (equipMatches(hero.soldier_id, equipType) && enStepUp(&hero)) return true;
  }
  return false;
}

bool SoldierData::hasBookDress(std::uint32_t equipType) {
  for (const auto& [guid, hero] : getTable()) {
    if (equipMatches(hero.soldier_id, equipType) && enBookDress(&hero)) return true;
  }
  return false;
}

// An absent type means no filter here. Passing 0 is different: unlike in equipMatches, it then
// matches only heroes whose equip type is 0.
bool SoldierData::hasRecruit(std::optional<std::uint32_t> equipType) {
  for (const auto& [id, row] : *server::GetDataList<server::SoldierRecruitTable>()) {
    if (equipType) {
      auto hero = server::findSoldier(num(row->soldier_id));
      if (!hero || whole(hero->equip_type) != *equipType) continue;
    }
    if (enRecruit(server::findSoldierRecruit(id).get())) return true;
  }
  return false;
}

// Reports each equip type once, however many of its heroes can be recruited; rows whose hero is
// unknown are left out.
std::set<std::uint32_t> SoldierData::enRecruitMapByEquipType() {
  std::set<std::uint32_t> out;
  for (const auto& [id, row] : *server::GetDataList<server::SoldierRecruitTable>()) {
    auto hero = server::findSoldier(num(row->soldier_id));
    if (hero && enRecruit(server::findSoldierRecruit(id).get())) out.insert(whole(hero->equip_type));
  }
  return out;
}

// The cheaper answer wins: each later scan runs only if the earlier ones found nothing. A new
// per-hero check has to be added here to light the overall point.
bool SoldierData::checkSoldierRedPoint() {
  if (hasRecruit()) return true;
  auto [level, star] = starAndLevelUpMap();
  return !level.empty() || !star.empty() || hasStepUp() || hasBookDress();
}

// --- books and recruiting -----------------------------------------------------------------

std::optional<trans::S3UInt32> SoldierData::getSoldierBook(const Hero& hero) {
  auto row = server::findSoldier(hero.soldier_id);
  auto occu = row ? server::findSoldierQualityOccu(hero.quality, num(row->occupation)) : nullptr;
  if (!occu || !occu->cost) return std::nullopt;
  return trans::S3UInt32{floorTo32(occu->cost->cate), floorTo32(occu->cost->objid),
                         floorTo32(occu->cost->val)};
}

// Tells whether some hero still waits for this item as its book. Heroes that already have one are
// skipped, even if their quality calls for the same item.
bool SoldierData::checkSoldiersBooks(std::uint32_t itemId) {
  for (const auto& [guid, hero] : getTable()) {
    if (ItemData::getSoldierSkillBook(hero.guid)) continue;
    auto book = getSoldierBook(hero);
    if (book && book->objid == itemId) return true;
  }
  return false;
}

// Returns the level needed and whether the hero has reached it. An unknown guid or missing row
// gives 0 and false, so a need of 0 does not by itself mean the level is met.
std::pair<std::uint32_t, bool> SoldierData::checkSoldierBookDressLv(std::uint32_t guid) {
  const Hero* hero = getSoldier(guid);
  auto row = hero ? server::findSoldier(hero->soldier_id) : nullptr;
  auto occu = row ? server::findSoldierQualityOccu(hero->quality, num(row->occupation)) : nullptr;
  if (!occu) return {0, false};
  const std::uint32_t need = whole(occu->limit_lv);
  return {need, hero->level >= need};
}

// The table is keyed by its own id, so finding a hero takes a scan; the first matching row is
// returned, or null when the hero has none.
server::SoldierRecruitPtr SoldierData::getRecruitInfo(std::uint32_t soldierId) {
  for (const auto& [id, row] : *server::GetDataList<server::SoldierRecruitTable>()) {
    if (num(row->soldier_id) == soldierId) return server::findSoldierRecruit(id);
  }
  return nullptr;
}

// Lists heroes not yet owned, whether or not they can be afforded; type 0 keeps every type. num is
// how many of the first cost item the player holds, 0 for a row without costs, and it leads the
// sort.
std::vector<RecruitEntry> SoldierData::getRecruitList(std::uint32_t equipType) {
  std::vector<RecruitEntry> out;
  for (const auto& [id, raw] : *server::GetDataList<server::SoldierRecruitTable>()) {
    auto row = server::findSoldierRecruit(id);
    auto hero = server::findSoldier(num(row->soldier_id));
    if (!hero || !notHaveSoldier(whole(row->soldier_id))) continue;
    if (equipType != 0 && whole(hero->equip_type) != equipType) continue;
    RecruitEntry e;
    e.num = row->cost_.empty() ? 0 : ItemData::getItemCount(floorTo32(row->cost_.front().objid));
    e.star = whole(hero->star);
    e.id = static_cast<std::uint32_t>(hero->id);
    e.jData = hero;
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), soldierSortFun2);
  return out;
}

// Highest level first, then star, then table id. std::sort needs a strict ordering, so equal
// heroes must compare false both ways.
bool SoldierData::soldierSortFun(const Hero& a, const Hero& b) {
  if (a.level != b.level) return a.level > b.level;
  if (a.star != b.star) return a.star > b.star;
  if (a.soldier_id != b.soldier_id) return a.soldier_id > b.soldier_id;
  return a.guid < b.guid;  // the same hero twice: by guid, so the order stays total
}

// Most cost items held first: 30 held at star 1 comes before 20 held at star 3. Star and then id
// decide only between equal counts.
bool SoldierData::soldierSortFun2(const RecruitEntry& a, const RecruitEntry& b) {
  if (a.num != b.num) return a.num > b.num;
  if (a.star != b.star) return a.star > b.star;
  return a.id > b.id;
}

// --- windows ------------------------------------------------------------------------------

void SoldierData::soldierGetUI(std::function<void()> onClose, std::uint32_t soldierId,
                               std::optional<trans::S3UInt32> replaceReward) {
  core::command().run("ui show",
                      {core::Value("SoldierGetUI"), core::Value(std::int64_t{manager::SPECIAL})});
  if (auto* pop = popMgr()) {
    if (auto* w = dynamic_cast<SoldierGetTarget*>(pop->getWindow("SoldierGetUI").get()))
      w->setCloseCB(std::move(onClose), soldierId, replaceReward);
  }
}

// The shared SoldierDefine is filled before the window is shown, so code run by the opening
// already sees this hero. The update event goes out last, even if no window took the hero.
void SoldierData::virShowStepSuccessUI(const Hero& hero) {
  SoldierDefine& d = soldierDefine();
  d.stepUpSoldier = hero;
  d.stepUp = true;
  showResultWindow("SoldierStepSuccess", hero);
  core::eventMgr().dispatch(core::EventType::UserSoldierUpdate);
}

// Only records the hero and raises stepUp; unlike virShowStepSuccessUI it opens no window and
// sends no event. While qStepQualify is 1 or less, the earlier record is left as it was.
void SoldierData::showStepSuccessUI(const Hero& hero) {
  SoldierDefine& d = soldierDefine();
  if (d.qStepQualify <= 1) return;
  d.stepUpSoldier = hero;
  d.stepUp = true;
}

}  // namespace game
