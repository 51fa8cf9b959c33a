#pragma once
// Hero and altar tables: Soldier, SoldierBase, SoldierEquip, SoldierExt, SoldierLv,
// SoldierQuality, SoldierQualityOccu, SoldierQualityXp, SoldierRecruit, SoldierStar, Altar,
// AltarType. The battle reads none of them (its fighters come complete in the fight
// record); hero screens, the altar draw replica, line-ups and the temple do. SoldierEquip
// and most attribute columns of SoldierExt are read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"
#include "server/tables/FighterAttrs.h"

namespace server {

// One row per hero.
struct SoldierRecord {
  KeyNumber id = 0;
  Text name;
  Number star;     // star grade of a newly gained hero (SoldierStar key)
  Number quality;  // quality step of a newly gained hero (SoldierQuality key)
  Number gender;
  Number equip_type;  // armour type 1 to 4
  Text animation_name;
  Number avatar;      // picture number of icon, body and portrait
  Number occupation;  // class 1 to 11
  Number formation;   // preferred line-up slot
  Number race;
  Number source;
  TripleCell star_cost;   // objid: the soul-stone item a star raise consumes
  TripleCell exist_give;  // what a draw gives instead of a hero already held
  PairList get_attr;      // temple unseal bonus: Effect id, amount
  Number get_score;
  PairList skills;  // Skill id and level: every turn, full rage, totem awakening, ...
  PairList odds;    // passive skills: Odd id (its level comes from the hero record)
  TextList sounds;  // voice lines
  Text desc;
};

struct SoldierTable {
  using Record = SoldierRecord;
  static constexpr std::string_view name = "Soldier";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(name),         GC_COLUMN(star),
                                             GC_COLUMN(quality),      GC_COLUMN(gender),
                                             GC_COLUMN(equip_type),   GC_COLUMN(animation_name),
                                             GC_COLUMN(avatar),       GC_COLUMN(occupation),
                                             GC_COLUMN(formation),    GC_COLUMN(race),
                                             GC_COLUMN(source),       GC_COLUMN(star_cost),
                                             GC_COLUMN(exist_give),   GC_LIST_COLUMN(get_attr, 6),
                                             GC_COLUMN(get_score),    GC_LIST_COLUMN(skills, 6),
                                             GC_LIST_COLUMN(odds, 4), GC_LIST_COLUMN(sounds, 3),
                                             GC_COLUMN(desc)};
};

// A hero's own factors on the per-level values, in ten-thousandths, and its starting rage.
// Keyed by the hero id. The factor on hitper applies to the part of the level's hit above
// 10000.
struct SoldierBaseRecord {
  KeyNumber id = 0;
  GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD)
  GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_FIELD)
  Number initial_rage;
};

struct SoldierBaseTable {
  using Record = SoldierBaseRecord;
  static constexpr std::string_view name = "SoldierBase";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple_cat(fighterCombatColumns<Record>(), fighterRecoverColumns<Record>(),
                     std::tuple{GC_COLUMN(initial_rage)});
};

// Hero-equipment effects; only the host reads them.
struct SoldierEquipRecord {
  KeyNumber soldier_id = 0;
  KeyNumber equip_id = 0;
  PairList effects;
};

struct SoldierEquipTable {
  using Record = SoldierEquipRecord;
  static constexpr std::string_view name = "SoldierEquip";
  static constexpr auto keys = std::tuple{GC_COLUMN(soldier_id), GC_COLUMN(equip_id)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(effects, 3)};
};

// A prepared hero standing in for a hero of a computer-run arena opponent; its id is the
// hero's guid in that opponent's line-up.
struct SoldierExtRecord {
  KeyNumber id = 0;
  Number soldier_id;
  Number level;
  Number fighting;
  Number star;
  Number quality;
  Number initial_rage;
  GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD)
  GC_FIGHTER_RESIST_ATTRS(GC_ATTR_FIELD)
  PairList odds;
  PairList skills;
  GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_FIELD)
};

struct SoldierExtTable {
  using Record = SoldierExtRecord;
  static constexpr std::string_view name = "SoldierExt";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple_cat(std::tuple{GC_COLUMN(soldier_id), GC_COLUMN(level), GC_COLUMN(fighting),
                                GC_COLUMN(star), GC_COLUMN(quality), GC_COLUMN(initial_rage)},
                     fighterCombatColumns<Record>(), fighterResistColumns<Record>(),
                     std::tuple{GC_LIST_COLUMN(odds, 7), GC_LIST_COLUMN(skills, 6)},
                     fighterRecoverColumns<Record>());
};

// The values of every hero at one level, levels 1, 2, 3 ... without gaps; hitper in
// ten-thousandths.
struct SoldierLvRecord {
  KeyNumber lv = 0;
  TripleCell cost;  // val: holy water to raise a hero from this level to the next
  GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD)
  GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_FIELD)
};

struct SoldierLvTable {
  using Record = SoldierLvRecord;
  static constexpr std::string_view name = "SoldierLv";
  static constexpr auto keys = std::tuple{GC_COLUMN(lv)};
  static constexpr auto columns = std::tuple_cat(
      std::tuple{GC_COLUMN(cost)}, fighterCombatColumns<Record>(), fighterRecoverColumns<Record>());
};

// One row per quality step, steps 1, 2, 3 ...
struct SoldierQualityRecord {
  KeyNumber lv = 0;
  PairCell quality_effect;  // first: colour grade 1 to 5; second: the plus number (0 none)
  Number xp;                // quality xp to step up from here; 0 marks the top step
  Number skill_active;      // passive skills open at this step
  Number disillusion_skill_level;
  Number lv_limit;  // hero level needed to step up
  Number skill_point;
  TripleList costs;
  GC_FIGHTER_MAIN_ATTRS(GC_ATTR_FIELD)
};

struct SoldierQualityTable {
  using Record = SoldierQualityRecord;
  static constexpr std::string_view name = "SoldierQuality";
  static constexpr auto keys = std::tuple{GC_COLUMN(lv)};
  static constexpr auto columns =
      std::tuple_cat(std::tuple{GC_COLUMN(quality_effect), GC_COLUMN(xp), GC_COLUMN(skill_active),
                                GC_COLUMN(disillusion_skill_level), GC_COLUMN(lv_limit),
                                GC_COLUMN(skill_point), GC_LIST_COLUMN(costs, 6)},
                     fighterMainColumns<Record>());
};

// The skill book a hero of one class puts on before stepping up from one quality step.
struct SoldierQualityOccuRecord {
  KeyNumber quality_id = 0;
  KeyNumber occu_id = 0;
  TripleCell cost;  // objid: the book's item id
  Number limit_lv;  // hero level needed to put it on
};

struct SoldierQualityOccuTable {
  using Record = SoldierQualityOccuRecord;
  static constexpr std::string_view name = "SoldierQualityOccu";
  static constexpr auto keys = std::tuple{GC_COLUMN(quality_id), GC_COLUMN(occu_id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cost), GC_COLUMN(limit_lv)};
};

// The four quality-xp materials, by slot 1 to 4.
struct SoldierQualityXpRecord {
  KeyNumber id = 0;
  TripleCell coin;  // objid: the material's item id
  PairCell quality_lv;
  Number quality_xp;  // xp one item gives
};

struct SoldierQualityXpTable {
  using Record = SoldierQualityXpRecord;
  static constexpr std::string_view name = "SoldierQualityXp";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(coin), GC_COLUMN(quality_lv), GC_COLUMN(quality_xp)};
};

// A hero recruited with soul stones.
struct SoldierRecruitRecord {
  KeyNumber id = 0;
  Number soldier_id;
  TripleList cost_;  // cells cost_1, cost_2: the soul stones held, then the money paid
};

struct SoldierRecruitTable {
  using Record = SoldierRecruitRecord;
  static constexpr std::string_view name = "SoldierRecruit";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(soldier_id), GC_LIST_COLUMN(cost_, 2)};
};

// One row per star grade 1 to 6.
struct SoldierStarRecord {
  KeyNumber lv = 0;
  Number cost;            // soul stones for the raise from this grade
  TripleCell need_money;  // val: money for that raise
  Number grow;            // factor on the per-level values, in ten-thousandths
};

struct SoldierStarTable {
  using Record = SoldierStarRecord;
  static constexpr std::string_view name = "SoldierStar";
  static constexpr auto keys = std::tuple{GC_COLUMN(lv)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(cost), GC_COLUMN(need_money), GC_COLUMN(grow)};
};

// One possible result of one kind of altar draw. The draw replica walks the whole table in
// id order, so which rows qualify and their order decide its result.
struct AltarRecord {
  KeyNumber id = 0;
  Number type;        // 1 coin altar, 2 diamond altar, 3 armour-type altar
  Number equip_type;  // kind 3 only: the armour type whose period offers the row
  Number lv;          // lowest team level that can draw it
  TripleCell reward;
  TripleCell extra_reward;
  Number prob;     // weight
  Number is_rare;  // non-zero: a guaranteed rare pick comes from these rows
  Number is_ten;   // non-zero: the every-tenth and lucky picks come from these rows
};

struct AltarTable {
  using Record = AltarRecord;
  static constexpr std::string_view name = "Altar";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(type),         GC_COLUMN(equip_type), GC_COLUMN(lv),      GC_COLUMN(reward),
      GC_COLUMN(extra_reward), GC_COLUMN(prob),       GC_COLUMN(is_rare), GC_COLUMN(is_ten)};
};

// The rotation of the armour-type altar; ids run 1, 2, 3 ... and readers also take the
// table as a list by position.
struct AltarTypeRecord {
  KeyNumber id = 0;
  Number t_type;  // armour type offered
  Number day;     // length of the period in days
  Number limit;   // cap on the player's type-altar draws
};

struct AltarTypeTable {
  using Record = AltarTypeRecord;
  static constexpr std::string_view name = "AltarType";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(t_type), GC_COLUMN(day), GC_COLUMN(limit)};
};

using SoldierPtr = RecordPtr<SoldierTable>;
using SoldierBasePtr = RecordPtr<SoldierBaseTable>;
using SoldierEquipPtr = RecordPtr<SoldierEquipTable>;
using SoldierExtPtr = RecordPtr<SoldierExtTable>;
using SoldierLvPtr = RecordPtr<SoldierLvTable>;
using SoldierQualityPtr = RecordPtr<SoldierQualityTable>;
using SoldierQualityOccuPtr = RecordPtr<SoldierQualityOccuTable>;
using SoldierQualityXpPtr = RecordPtr<SoldierQualityXpTable>;
using SoldierRecruitPtr = RecordPtr<SoldierRecruitTable>;
using SoldierStarPtr = RecordPtr<SoldierStarTable>;
using AltarPtr = RecordPtr<AltarTable>;
using AltarTypePtr = RecordPtr<AltarTypeTable>;

// Loaders: read the table's file unless it is cached.
void AltarLoadData();
void AltarTypeLoadData();
void SoldierLoadData();
void SoldierBaseLoadData();
void SoldierEquipLoadData();
void SoldierExtLoadData();
void SoldierLvLoadData();
void SoldierQualityLoadData();
void SoldierQualityOccuLoadData();
void SoldierQualityXpLoadData();
void SoldierRecruitLoadData();
void SoldierStarLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
AltarPtr findAltar(double id);
AltarTypePtr findAltarType(double id);
SoldierPtr findSoldier(double id);
SoldierBasePtr findSoldierBase(double id);
SoldierEquipPtr findSoldierEquip(double soldier_id, double equip_id);
SoldierExtPtr findSoldierExt(double id);
SoldierLvPtr findSoldierLv(double lv);
SoldierQualityPtr findSoldierQuality(double lv);
SoldierQualityOccuPtr findSoldierQualityOccu(double quality_id, double occu_id);
SoldierQualityXpPtr findSoldierQualityXp(double id);
SoldierRecruitPtr findSoldierRecruit(double id);
SoldierStarPtr findSoldierStar(double lv);

void registerHeroTables(StaticDataMgr& mgr);

}  // namespace server
