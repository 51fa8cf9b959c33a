#pragma once
// Equipment, line-up and crafting tables: EquipQuality, EquipSuit, FixedEquip, Intensify,
// StoneMerge, Fightpower, FormationCopy, FormationIndex, PaperCreate, PaperSkill. The
// battle reads none of them; FixedEquip is read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"

namespace server {

// The band of an equipment's main attribute factor (ten-thousandths) for one colour.
struct EquipQualityRecord {
  KeyNumber quality = 0;  // colour: coin category 21 white .. 25 orange
  Number main_min;
  Number main_max;  // both ends belong to the band
  Number slave_min;
  Number slave_max;
  Number slave_attr_num;
};

struct EquipQualityTable {
  using Record = EquipQualityRecord;
  static constexpr std::string_view name = "EquipQuality";
  static constexpr auto keys = std::tuple{GC_COLUMN(quality)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(main_min), GC_COLUMN(main_max), GC_COLUMN(slave_min),
                 GC_COLUMN(slave_max), GC_COLUMN(slave_attr_num)};
};

// A suit by tier, colour and armour type. Rows in id order never lower limit_level, so
// readers take the tier of the last row a hero's level reaches.
struct EquipSuitRecord {
  KeyNumber id = 0;
  Number level;  // suit tier
  Number quality;
  Number equip_type;
  Number limit_level;
  PairList odds;  // entry 1: the suit bonus, Odd id and level
};

struct EquipSuitTable {
  using Record = EquipSuitRecord;
  static constexpr std::string_view name = "EquipSuit";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(level), GC_COLUMN(quality), GC_COLUMN(equip_type),
                 GC_COLUMN(limit_level), GC_LIST_COLUMN(odds, 3)};
};

// Main and secondary factors by id and colour; only the host reads it.
struct FixedEquipRecord {
  KeyNumber id = 0;
  KeyNumber quality = 0;
  Number main_factor;
  Number slave_factor;
};

struct FixedEquipTable {
  using Record = FixedEquipRecord;
  static constexpr std::string_view name = "FixedEquip";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(quality)};
  static constexpr auto columns = std::tuple{GC_COLUMN(main_factor), GC_COLUMN(slave_factor)};
};

// Strengthening of one equipment slot at one level; levels are consecutive.
struct IntensifyRecord {
  KeyNumber subclass = 0;  // equipment slot 1 to 6
  KeyNumber level = 0;
  TripleCell cost;  // price of one step from this level
  PairList attrs;   // Effect id and amount; an entry with id 0 adds nothing
};

struct IntensifyTable {
  using Record = IntensifyRecord;
  static constexpr std::string_view name = "Intensify";
  static constexpr auto keys = std::tuple{GC_COLUMN(subclass), GC_COLUMN(level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(cost), GC_LIST_COLUMN(attrs, 5)};
};

// A gem made by merging lower gems, under the made gem's item id.
struct StoneMergeRecord {
  KeyNumber id = 0;
  TripleCell material;        // objid: the consumed gem, val: its count
  Number success_rate;        // ten-thousandths
  TripleCell extra_material;  // makes the merge certain
  Number lost_waste;
};

struct StoneMergeTable {
  using Record = StoneMergeRecord;
  static constexpr std::string_view name = "StoneMerge";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(material), GC_COLUMN(success_rate),
                                             GC_COLUMN(extra_material), GC_COLUMN(lost_waste)};
};

// The power-rating analysis: categories 1 to 4, each a list of rows from id 1; row 1 of a
// category carries its tip and opening condition.
struct FightpowerRecord {
  KeyNumber f_type = 0;  // 1 heroes, 2 totems, 3 equipment, 4 temple runes
  KeyNumber id = 0;
  Number s_type;  // sub-item, from 1
  Number common_open;
  Number copy_open;
  Number task_open;
  Number run_open;
  Text name;
  Text description;
  Number length;
  Number width;
  Number upgrade;
  Number up_if;
  Number icon;
  Number isShow;
  Text tips;
  Text s_tips;
  Number level;    // lowest team level for the row
  Number grate_s;  // value that earns the full 100 points
  Text open_desc;
  Number open_type;  // TERM_LEVEL 1 .. TERM_COPY_CLEAR 5, 6 building open
  Number open_term;
};

struct FightpowerTable {
  using Record = FightpowerRecord;
  static constexpr std::string_view name = "Fightpower";
  static constexpr auto keys = std::tuple{GC_COLUMN(f_type), GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(s_type),   GC_COLUMN(common_open), GC_COLUMN(copy_open),   GC_COLUMN(task_open),
      GC_COLUMN(run_open), GC_COLUMN(name),        GC_COLUMN(description), GC_COLUMN(length),
      GC_COLUMN(width),    GC_COLUMN(upgrade),     GC_COLUMN(up_if),       GC_COLUMN(icon),
      GC_COLUMN(isShow),   GC_COLUMN(tips),        GC_COLUMN(s_tips),      GC_COLUMN(level),
      GC_COLUMN(grate_s),  GC_COLUMN(open_desc),   GC_COLUMN(open_type),   GC_COLUMN(open_term)};
};

// The recommended line-up of a campaign copy.
struct FormationCopyRecord {
  KeyNumber copy_id = 0;
  PairList add;    // hero id and slot 0 to 8
  PairList totem;  // totem id and slot 0, 3 or 6
};

struct FormationCopyTable {
  using Record = FormationCopyRecord;
  static constexpr std::string_view name = "FormationCopy";
  static constexpr auto keys = std::tuple{GC_COLUMN(copy_id)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(add, 6), GC_LIST_COLUMN(totem, 3)};
};

// The opening level of a line-up slot 0 to 8 (0, 3 and 6 hold totems).
struct FormationIndexRecord {
  KeyNumber index = 0;
  Number level;  // absent (0): open from the start
};

struct FormationIndexTable {
  using Record = FormationIndexRecord;
  static constexpr std::string_view name = "FormationIndex";
  static constexpr auto keys = std::tuple{GC_COLUMN(index)};
  static constexpr auto columns = std::tuple{GC_COLUMN(level)};
};

// A drawing a crafting profession can make, under its item id.
struct PaperCreateRecord {
  KeyNumber item_id = 0;
  Number active_score;  // price before the profession's reduction
  Number level_limit;   // drawing level
  Number skill_type;    // profession 1 to 4; 0 for every profession
  Number paper_skill_level_limit;
};

struct PaperCreateTable {
  using Record = PaperCreateRecord;
  static constexpr std::string_view name = "PaperCreate";
  static constexpr auto keys = std::tuple{GC_COLUMN(item_id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(active_score), GC_COLUMN(level_limit), GC_COLUMN(skill_type),
                 GC_COLUMN(paper_skill_level_limit)};
};

// One level of a crafting profession. A profession's levels have consecutive ids from 1
// (cloth), 101 (leather), 201 (mail) and 301 (plate).
struct PaperSkillRecord {
  KeyNumber id = 0;
  Number skill_type;  // armour type the profession crafts, 1 to 4
  Number level;
  Number paper_level_limit;
  Number collect_skill_level;
  Number active_score_limit;
  Number active_score_add;
  Number create_cost_reduce;  // ten-thousandths
  Number level_up_star;
  Number level_up_money;
};

struct PaperSkillTable {
  using Record = PaperSkillRecord;
  static constexpr std::string_view name = "PaperSkill";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(skill_type),         GC_COLUMN(level),
                 GC_COLUMN(paper_level_limit),  GC_COLUMN(collect_skill_level),
                 GC_COLUMN(active_score_limit), GC_COLUMN(active_score_add),
                 GC_COLUMN(create_cost_reduce), GC_COLUMN(level_up_star),
                 GC_COLUMN(level_up_money)};
};

using EquipQualityPtr = RecordPtr<EquipQualityTable>;
using EquipSuitPtr = RecordPtr<EquipSuitTable>;
using FixedEquipPtr = RecordPtr<FixedEquipTable>;
using IntensifyPtr = RecordPtr<IntensifyTable>;
using StoneMergePtr = RecordPtr<StoneMergeTable>;
using FightpowerPtr = RecordPtr<FightpowerTable>;
using FormationCopyPtr = RecordPtr<FormationCopyTable>;
using FormationIndexPtr = RecordPtr<FormationIndexTable>;
using PaperCreatePtr = RecordPtr<PaperCreateTable>;
using PaperSkillPtr = RecordPtr<PaperSkillTable>;

// Loaders: read the table's file unless it is cached.
void EquipQualityLoadData();
void EquipSuitLoadData();
void FightpowerLoadData();
void FixedEquipLoadData();
void FormationCopyLoadData();
void FormationIndexLoadData();
void IntensifyLoadData();
void PaperCreateLoadData();
void PaperSkillLoadData();
void StoneMergeLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
EquipQualityPtr findEquipQuality(double quality);
EquipSuitPtr findEquipSuit(double id);
FightpowerPtr findFightpower(double f_type, double id);
FixedEquipPtr findFixedEquip(double id, double quality);
FormationCopyPtr findFormationCopy(double copy_id);
FormationIndexPtr findFormationIndex(double index);
IntensifyPtr findIntensify(double subclass, double level);
PaperCreatePtr findPaperCreate(double item_id);
PaperSkillPtr findPaperSkill(double id);
StoneMergePtr findStoneMerge(double id);

// The next level of the profession level `id`: the row id + 1 when it has the same
// skill_type; nullptr at the profession's last level (no such row, or another profession's)
// and for an id without a row.
PaperSkillPtr nextPaperSkill(double id);

void registerEquipTables(StaticDataMgr& mgr);

}  // namespace server
