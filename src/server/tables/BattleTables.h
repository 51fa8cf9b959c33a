/*
 * Describes battle and monster data as pairs of types: a record struct holds one row, and a table
 * struct ties that record to a table name, its key columns and its other columns. StaticDataMgr is
 * handed the table struct as a template argument, and the lookups return shared pointers to the
 * records. Rows refer to each other by id rather than by pointer, so following a reference takes
 * another lookup: a Skill row names Odd rows, an Odd row names an Effect row, and Monster and
 * MonsterFightConf rows name each other.
 */
#pragma once
// Battle and monster tables: Odd, Skill, Effect, Monster, MonsterFightConf, MonsterTalk,
// Npc, RoleConfig, TombMonsterLv, TrialMonsterLv. The battle reads Skill, Odd, Effect and
// Monster through their lookups on both the client and the host, so every value here can
// change the course of a fight.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"
#include "server/tables/FighterAttrs.h"

namespace server {

// A status effect (odd) at one level.
struct OddRecord {
  // Keys are plain numbers starting at 0, while the Number fields below may be absent, so code
  // that reads a row before its defaults are set needs value_or.
  KeyNumber id = 0;
  KeyNumber level = 0;
  Text name;
  Number max_count;
  Number condition;
  Number immediately;
  Number percent;
  Number icon;
  Number type;
  Number attr;
  Number delay_round;
  Number keep_round;
  // This cell and the next may be empty, so test them before reading cate, objid or val.
  TripleCell status;  // cate: status kind, objid and val: its values
  // For example, cate 5, objid 30 refers to Effect row 5 with the amount 30; findEffect(5) tells
  // whether that row exists.
  TripleCell effect;  // cate: Effect id, objid: amount, val: buff or debuff
  Number effect_count;
  Text description;
  Number target_type_skill;
  Number target_type_special;
  Number target_type;
  Number target_range_count;
  Number target_range_cond;
  PairCell addodd;
  PairCell changeodd;
  Number limit_count;
  Number limit_count_all;
  Text onceeffect;
  Text buffeffect;
  Text buffname;
  Text buffeffectname;
  Number buff_offset;
  Number buff_only;
  Text passive_act;
};

// Ties OddRecord to its table. A field added to the record needs an entry in columns too, since
// keys and columns together list the fields the table knows.
struct OddTable {
  using Record = OddRecord;
  static constexpr std::string_view name = "Odd";
  // The order fixes the argument order of findOdd: id first, then level. One odd thus has a
  // separate row for each of its levels.
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  // GC_COLUMN(name) here stands for the record's name field, not for the table name declared
  // above.
  static constexpr auto columns = std::tuple{GC_COLUMN(name),
                                             GC_COLUMN(max_count),
                                             GC_COLUMN(condition),
                                             GC_COLUMN(immediately),
                                             GC_COLUMN(percent),
                                             GC_COLUMN(icon),
                                             GC_COLUMN(type),
                                             GC_COLUMN(attr),
                                             GC_COLUMN(delay_round),
                                             GC_COLUMN(keep_round),
                                             GC_COLUMN(status),
                                             GC_COLUMN(effect),
                                             GC_COLUMN(effect_count),
                                             GC_COLUMN(description),
                                             GC_COLUMN(target_type_skill),
                                             GC_COLUMN(target_type_special),
                                             GC_COLUMN(target_type),
                                             GC_COLUMN(target_range_count),
                                             GC_COLUMN(target_range_cond),
                                             GC_COLUMN(addodd),
                                             GC_COLUMN(changeodd),
                                             GC_COLUMN(limit_count),
                                             GC_COLUMN(limit_count_all),
                                             GC_COLUMN(onceeffect),
                                             GC_COLUMN(buffeffect),
                                             GC_COLUMN(buffname),
                                             GC_COLUMN(buffeffectname),
                                             GC_COLUMN(buff_offset),
                                             GC_COLUMN(buff_only),
                                             GC_COLUMN(passive_act)};
};

// A skill at one level.
struct SkillRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  Number disillusion;
  Number type;
  Number distance;
  Text name;
  Number condition;
  Number attr;
  Number occupation;
  Number icon;
  Number icon_type;
  Number buckle_blood;
  Text vibrate;
  Text flash;
  // The number of entries sets the number of hits. An entry of 100 and 150, for example, describes
  // one hit whose might is 100 at full HP and 150 at no HP.
  PairList mights;  // one entry per hit: might at full HP, might at no HP
  Number hurt_add;
  Number break_per;
  Number can_break;
  Number self_addrage;
  Number self_costrage;
  Number def_addrage;
  Number def_delrage;
  Number self_addtotem;
  Number self_costtotem;
  Number def_addtotem;
  Number clear_rage;
  Number clear_odd;
  Number suck_hp;
  Number pattern;
  Number target_type;
  Number target_range_count;
  Number target_range_cond;
  // Each pair holds both keys of an Odd row, so an entry of 12 and 3 is looked up as findOdd(12,
  // 3); the id alone does not select a row.
  PairList odds;  // Odd id and level
  Number cooldown;
  Number start_round;
  Text action_flag;
  Number effect_index;
  Text skillname;
  Number interval;
  Text desc;
};

// Ties SkillRecord to its table, with the same two-part key as OddTable: raising a skill's level
// means reading another row, not scaling this one.
struct SkillTable {
  using Record = SkillRecord;
  static constexpr std::string_view name = "Skill";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  // List fields must use GC_LIST_COLUMN, which also takes a count; the single-valued fields use
  // GC_COLUMN.
  static constexpr auto columns = std::tuple{GC_COLUMN(disillusion),
                                             GC_COLUMN(type),
                                             GC_COLUMN(distance),
                                             GC_COLUMN(name),
                                             GC_COLUMN(condition),
                                             GC_COLUMN(attr),
                                             GC_COLUMN(occupation),
                                             GC_COLUMN(icon),
                                             GC_COLUMN(icon_type),
                                             GC_COLUMN(buckle_blood),
                                             GC_COLUMN(vibrate),
                                             GC_COLUMN(flash),
                                             GC_LIST_COLUMN(mights, 15),
                                             GC_COLUMN(hurt_add),
                                             GC_COLUMN(break_per),
                                             GC_COLUMN(can_break),
                                             GC_COLUMN(self_addrage),
                                             GC_COLUMN(self_costrage),
                                             GC_COLUMN(def_addrage),
                                             GC_COLUMN(def_delrage),
                                             GC_COLUMN(self_addtotem),
                                             GC_COLUMN(self_costtotem),
                                             GC_COLUMN(def_addtotem),
                                             GC_COLUMN(clear_rage),
                                             GC_COLUMN(clear_odd),
                                             GC_COLUMN(suck_hp),
                                             GC_COLUMN(pattern),
                                             GC_COLUMN(target_type),
                                             GC_COLUMN(target_range_count),
                                             GC_COLUMN(target_range_cond),
                                             GC_LIST_COLUMN(odds, 3),
                                             GC_COLUMN(cooldown),
                                             GC_COLUMN(start_round),
                                             GC_COLUMN(action_flag),
                                             GC_COLUMN(effect_index),
                                             GC_COLUMN(skillname),
                                             GC_COLUMN(interval),
                                             GC_COLUMN(desc)};
};

// An attribute effect; the battle only asks whether a row exists.
struct EffectRecord {
  // This id is what the cate of an Odd row's effect cell refers to. Removing a row therefore
  // changes the answer the battle gets for odds that name it, even though the other fields here
  // are not consulted.
  KeyNumber id = 0;
  Number mode;
  Number local_id;
  Text desc;
  Number PercenValue;
  Number icon;
};

struct EffectTable {
  using Record = EffectRecord;
  static constexpr std::string_view name = "Effect";
  // One key column, so findEffect takes a single value and there are no levels.
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(mode), GC_COLUMN(local_id), GC_COLUMN(desc),
                                             GC_COLUMN(PercenValue), GC_COLUMN(icon)};
};

// One monster as it enters a fight. Its attributes come from shared macro lists, and its statuses,
// skills and line-ups are references into other tables.
struct MonsterRecord {
  KeyNumber id = 0;
  Number local_id;
  Number class_id;
  Text name;
  Number type;  // 1 ordinary, 2 boss
  Number equip_type;
  Number level;
  Text animation_name;
  Text music;
  Number avatar;
  Number occupation;
  Number quality;
  NumberList packets;
  Number fight_value;
  Number initial_rage;
  // The macro applies GC_ATTR_FIELD to every attribute of the group and so declares one field for
  // each. An attribute added to the shared list appears here without an edit, and the matching
  // column function in MonsterTable has to cover it as well.
  GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD)
  GC_FIGHTER_RESIST_ATTRS(GC_ATTR_FIELD)
  PairList odds;    // starting statuses: Odd id and level
  // The position carries the meaning, so inserting or reordering entries turns one kind of skill
  // into another.
  PairList skills;  // by position: ordinary, rage, disillusion, changed skill
  Number money;
  Number exp;
  Text desc;
  Number hp_layer;
  // These line-ups contain Monster ids in turn, so the references can lead back to this row; code
  // that follows them needs its own stopping point.
  NumberList fight_monster;  // MonsterFightConf indexes
  Number help_monster;
  Number strength;
  // The recovery group stands apart from the other two attribute groups, in the same place as in
  // the column list of MonsterTable.
  GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_FIELD)
  TextList sounds;
};

// Ties MonsterRecord to its table, mixing columns written out by hand with the attribute groups
// generated for the record.
struct MonsterTable {
  using Record = MonsterRecord;
  static constexpr std::string_view name = "Monster";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  // The attribute functions return whole tuples, so tuple_cat is needed to splice them into one
  // flat list; placing them inside std::tuple{...} would nest them instead. The pieces follow the
  // field order of MonsterRecord.
  static constexpr auto columns = std::tuple_cat(
      std::tuple{GC_COLUMN(local_id), GC_COLUMN(class_id), GC_COLUMN(name), GC_COLUMN(type),
                 GC_COLUMN(equip_type), GC_COLUMN(level), GC_COLUMN(animation_name),
                 GC_COLUMN(music), GC_COLUMN(avatar), GC_COLUMN(occupation), GC_COLUMN(quality),
                 GC_LIST_COLUMN(packets, 5), GC_COLUMN(fight_value), GC_COLUMN(initial_rage)},
      fighterCombatColumns<Record>(), fighterResistColumns<Record>(),
      std::tuple{GC_LIST_COLUMN(odds, 7), GC_LIST_COLUMN(skills, 6), GC_COLUMN(money),
                 GC_COLUMN(exp), GC_COLUMN(desc), GC_COLUMN(hp_layer),
                 GC_LIST_COLUMN(fight_monster, 5), GC_COLUMN(help_monster), GC_COLUMN(strength)},
      fighterRecoverColumns<Record>(), std::tuple{GC_LIST_COLUMN(sounds, 3)});
};

// The line-up of a monster side.
struct MonsterFightConfRecord {
  KeyNumber index = 0;
  // An entry of 1001 and 4 puts Monster 1001 on station 4. Stations count from 0, so there are
  // nine of them, more than the six given for this list in the table below.
  PairList add;       // Monster id and station 0 to 8
  PairList totemadd;  // TotemExt id and station
};

// Ties the line-up record to its table; the key is called index here, not id, and Monster rows
// refer to it through fight_monster.
struct MonsterFightConfTable {
  using Record = MonsterFightConfRecord;
  static constexpr std::string_view name = "MonsterFightConf";
  static constexpr auto keys = std::tuple{GC_COLUMN(index)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(add, 6), GC_LIST_COLUMN(totemadd, 3)};
};

struct MonsterTalkRecord {
  KeyNumber id = 0;
  Text talk;
};

// Ties the talk text to its own id key; the record holds no reference to a Monster row.
struct MonsterTalkTable {
  using Record = MonsterTalkRecord;
  static constexpr std::string_view name = "MonsterTalk";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(talk)};
};

struct NpcRecord {
  KeyNumber id = 0;
  Text name;
  Number body;
};

// Ties NpcRecord to its table; the name column is the NPC's text, separate from the table name.
struct NpcTable {
  using Record = NpcRecord;
  static constexpr std::string_view name = "Npc";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(name), GC_COLUMN(body)};
};

struct RoleConfigRecord {
  KeyNumber id = 0;
  Text roleName;
  Number width;
  Number height;
  Number bruiseFrame;
  Number deadFrame;
  Number physicalFrame;
  Number sfFrame;
};

// Ties RoleConfigRecord to its table under a single id key.
struct RoleConfigTable {
  using Record = RoleConfigRecord;
  static constexpr std::string_view name = "RoleConfig";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(roleName),  GC_COLUMN(width),         GC_COLUMN(height), GC_COLUMN(bruiseFrame),
      GC_COLUMN(deadFrame), GC_COLUMN(physicalFrame), GC_COLUMN(sfFrame)};
};

// Combat attributes by level; TombMonsterLv and TrialMonsterLv share this layout.
struct MonsterLvRecord {
  KeyNumber lv = 0;
  // The macros are the ones MonsterRecord uses, so the fields carry the same names there and here.
  // The resistance group is left out, so code written for both records cannot rely on it.
  GC_FIGHTER_COMBAT_ATTRS(GC_ATTR_FIELD)
  GC_FIGHTER_RECOVER_ATTRS(GC_ATTR_FIELD)
};

// Holds everything the two level tables have in common. It has no table name, so it serves only as
// a base; a column changed here changes in both tables.
struct MonsterLvLayout {
  using Record = MonsterLvRecord;
  static constexpr auto keys = std::tuple{GC_COLUMN(lv)};
  static constexpr auto columns =
      std::tuple_cat(fighterCombatColumns<Record>(), fighterRecoverColumns<Record>());
};

// A type of its own rather than an alias, because the type is what tells the manager which table
// is meant; only the name is added to the inherited layout.
struct TombMonsterLvTable : MonsterLvLayout {
  static constexpr std::string_view name = "TombMonsterLv";
};

struct TrialMonsterLvTable : MonsterLvLayout {
  static constexpr std::string_view name = "TrialMonsterLv";
};

using OddPtr = RecordPtr<OddTable>;
using SkillPtr = RecordPtr<SkillTable>;
using EffectPtr = RecordPtr<EffectTable>;
using MonsterPtr = RecordPtr<MonsterTable>;
using MonsterFightConfPtr = RecordPtr<MonsterFightConfTable>;
using MonsterTalkPtr = RecordPtr<MonsterTalkTable>;
using NpcPtr = RecordPtr<NpcTable>;
using RoleConfigPtr = RecordPtr<RoleConfigTable>;
using MonsterLvPtr = std::shared_ptr<MonsterLvRecord>;

// Loaders: read the table's file unless it is cached.
void EffectLoadData();
// Covers the Monster table alone; the Odd, Skill and MonsterFightConf rows that monsters refer to
// have loaders of their own.
void MonsterLoadData();
void MonsterFightConfLoadData();
void MonsterTalkLoadData();
void NpcLoadData();
void OddLoadData();
void RoleConfigLoadData();
void SkillLoadData();
void TombMonsterLvLoadData();
void TrialMonsterLvLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
EffectPtr findEffect(double id);
// The record is shared, so a change made through the pointer is seen by every other holder; copy
// the record before adjusting values for one fight.
MonsterPtr findMonster(double id);
MonsterFightConfPtr findMonsterFightConf(double index);
MonsterTalkPtr findMonsterTalk(double id);
NpcPtr findNpc(double id);
OddPtr findOdd(double id, double level);
RoleConfigPtr findRoleConfig(double id);
SkillPtr findSkill(double id, double level);
// Returns the same pointer type as findTrialMonsterLv, since both tables share one record. The
// compiler therefore cannot tell a row of one from a row of the other.
MonsterLvPtr findTombMonsterLv(double lv);
MonsterLvPtr findTrialMonsterLv(double lv);

void registerBattleTables(StaticDataMgr& mgr);

}  // namespace server
