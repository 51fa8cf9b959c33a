/*
 * Describes each table by a pair of structs: a record that holds one row, and a descriptor that
 * gives the table's name, its key and its other columns. The static data manager takes the
 * descriptor as a template argument, so a loader or lookup needs no parsing code of its own. A
 * lookup hands back a RecordPtr to one row, or nullptr when there is none. Rows point at other
 * rows by plain numbers, which the reader follows with a further lookup. A new table needs a
 * record, a descriptor, a pointer alias, a loader, a lookup and a line in registerItemTables.
 */
#pragma once
// Item, reward and player tables: Item, ItemMerge, ItemOpen, ItemType, BagCount, Reward,
// Packet, Bias, Level, Global, Var, Open, Alternacts, Avatar, UI. None of them feeds the
// battle; ItemType, BagCount, Packet, Bias and Var are read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"

namespace server {

// One row per item id. References such as bias_id are held as plain numbers and nothing here
// checks that their target exists, so a reader tests the result of the lookup it makes with them.
struct ItemRecord {
  KeyNumber id = 0;
  Number model;
  Text name;
  Number icon;
  Text icon_resource;
  Number type;         // kItemTypeEquip 1 .. kItemTypeStone 5
  Number client_type;  // bag tab
  Number subclass;     // equipment slot; for a gift 1 marks a rune gift
  Number equip_type;   // armour type 1 to 4
  Number level;        // equipment tier
  Number limitlevel;
  Number stackable;
  Number occupation;
  Number quality;
  Number bind;
  Number del_bind;
  Number due_time;
  Number unique;
  Number drop_dead;
  Number drop_logout;
  Number auto_buy_gold;
  TripleCell coin;  // worth of one piece
  Number auto_sell;
  // At most four pairs, the count given to its column in ItemTable.
  PairList attrs;        // main attributes: Effect id, base amount
  // With cells 1, 2 and 4 filled, closing up leaves three pairs and the fourth cell is addressed
  // as 3. Filling or emptying an earlier cell therefore shifts the numbers of the later ones, and
  // a stored number then points at another attribute.
  PairList slave_attrs;  // secondary pool, addressed 1-based after closing up
  Number multiuse;
  TripleCell buff;  // use effect
  Number bias_id;
  Number can_exchange;
  Number can_sell;
  Number can_drop;
  Number can_grant;
  Number cooltime;
  Number oddid;
  Number marktype;
  Text desc;  // "replace" marks a line break
  Number soul_score;
  Number open_cost;
  Number src_item_id;
  PairList sources;
};

// The alias must keep the name Record, because the column macros find the members through it. The
// static constexpr members are implicitly inline, so including this header in many sources gives
// no duplicate definitions.
struct ItemTable {
  using Record = ItemRecord;
  static constexpr std::string_view name = "Item";
  // The key is listed apart from the other columns, and its type decides what the lookup takes: a
  // KeyNumber here, so findItem is given a number.
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  // A member added to ItemRecord but not listed here still compiles, yet no column of the file
  // reaches it. GC_LIST_COLUMN also takes the number of cells, which are named by the field and a
  // running number: (attrs, 4) covers attrs1 to attrs4.
  static constexpr auto columns =
      std::tuple{GC_COLUMN(model),         GC_COLUMN(name),          GC_COLUMN(icon),
                 GC_COLUMN(icon_resource), GC_COLUMN(type),          GC_COLUMN(client_type),
                 GC_COLUMN(subclass),      GC_COLUMN(equip_type),    GC_COLUMN(level),
                 GC_COLUMN(limitlevel),    GC_COLUMN(stackable),     GC_COLUMN(occupation),
                 GC_COLUMN(quality),       GC_COLUMN(bind),          GC_COLUMN(del_bind),
                 GC_COLUMN(due_time),      GC_COLUMN(unique),        GC_COLUMN(drop_dead),
                 GC_COLUMN(drop_logout),   GC_COLUMN(auto_buy_gold), GC_COLUMN(coin),
                 GC_COLUMN(auto_sell),     GC_LIST_COLUMN(attrs, 4), GC_LIST_COLUMN(slave_attrs, 6),
                 GC_COLUMN(multiuse),      GC_COLUMN(buff),          GC_COLUMN(bias_id),
                 GC_COLUMN(can_exchange),  GC_COLUMN(can_sell),      GC_COLUMN(can_drop),
                 GC_COLUMN(can_grant),     GC_COLUMN(cooltime),      GC_COLUMN(oddid),
                 GC_COLUMN(marktype),      GC_COLUMN(desc),          GC_COLUMN(soul_score),
                 GC_COLUMN(open_cost),     GC_COLUMN(src_item_id),   GC_LIST_COLUMN(sources, 10)};
};

// A crafting recipe.
struct ItemMergeRecord {
  // The recipe's own number, not that of its product. Finding the recipe that makes a given item
  // means walking the table and comparing dst_item.
  KeyNumber id = 0;
  Number type;
  Number limit_level;
  Number item_id;
  Number package_id;
  TripleCell dst_item;
  // A recipe with two materials leaves three of its five cells empty.
  TripleList materials;
  Text desc;
};

struct ItemMergeTable {
  using Record = ItemMergeRecord;
  static constexpr std::string_view name = "ItemMerge";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  // The 5 bounds what is read: a sixth material in the file needs this count raised as well.
  static constexpr auto columns = std::tuple{
      GC_COLUMN(type),     GC_COLUMN(limit_level),       GC_COLUMN(item_id), GC_COLUMN(package_id),
      GC_COLUMN(dst_item), GC_LIST_COLUMN(materials, 5), GC_COLUMN(desc)};
};

// One choice of a choose-one chest.
struct ItemOpenRecord {
  // Numbers the single choice, so findItemOpen never returns a whole chest; a reader that wants
  // several choices has to collect their rows.
  KeyNumber id = 0;
  Number open_id;
  Number reward;
  PairCell level_rand;
  Number percent;
  Text desc;
};

struct ItemOpenTable {
  using Record = ItemOpenRecord;
  static constexpr std::string_view name = "ItemOpen";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(open_id), GC_COLUMN(reward), GC_COLUMN(level_rand), GC_COLUMN(percent),
                 GC_COLUMN(desc)};
};

// Keyed by the type rather than by an item, so items of one type share one row and with it one
// bag_type.
struct ItemTypeRecord {
  KeyNumber item_type = 0;
  Number bag_type;
  // Plain numbers, at most four of them, as the column count below says.
  NumberList bag_moves;
};

struct ItemTypeTable {
  using Record = ItemTypeRecord;
  static constexpr std::string_view name = "ItemType";
  static constexpr auto keys = std::tuple{GC_COLUMN(item_type)};
  static constexpr auto columns = std::tuple{GC_COLUMN(bag_type), GC_LIST_COLUMN(bag_moves, 4)};
};

// Keyed by bag_type, the value an ItemType row also carries. The path from an item type to its
// bag_init thus takes two lookups: if findItemType gives bag_type 2, findBagCount(2) follows.
struct BagCountRecord {
  KeyNumber bag_type = 0;
  Number bag_init;
};

struct BagCountTable {
  using Record = BagCountRecord;
  static constexpr std::string_view name = "BagCount";
  static constexpr auto keys = std::tuple{GC_COLUMN(bag_type)};
  static constexpr auto columns = std::tuple{GC_COLUMN(bag_init)};
};

// A reward bundle; no entry means no reward.
struct RewardRecord {
  KeyNumber id = 0;
  // At most 16 triples. A reader handles two cases alike: no row for the id, and a row whose list
  // is empty.
  TripleList coins;
};

struct RewardTable {
  using Record = RewardRecord;
  static constexpr std::string_view name = "Reward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(coins, 16)};
};

// Both this list and Reward's coins take up to 16 cells, but these are pairs and those are
// triples, so code that walks one does not fit the other.
struct PacketRecord {
  KeyNumber id = 0;
  PairList reward;
  Number bias_id;
};

struct PacketTable {
  using Record = PacketRecord;
  static constexpr std::string_view name = "Packet";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(reward, 16), GC_COLUMN(bias_id)};
};

// Holds the numbers that the bias_id of an Item or Packet row leads to. It has no reference back
// to them, so a changed row affects whatever shares its id.
struct BiasRecord {
  KeyNumber id = 0;
  Number begin_count;
  Number must_count;
  Number begin_factor;
  Number add_factor;
  Number day_count;
  Number back_id;
};

struct BiasTable {
  using Record = BiasRecord;
  static constexpr std::string_view name = "Bias";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(begin_count), GC_COLUMN(must_count), GC_COLUMN(begin_factor),
                 GC_COLUMN(add_factor),  GC_COLUMN(day_count),  GC_COLUMN(back_id)};
};

// Per-level values: by team level, by VIP level or by the ordinal of a daily action,
// depending on the column. Rows run from 0 without gaps.
struct LevelRecord {
  // One row mixes values that do not belong together. Row 3 holds what applies at team level 3, at
  // VIP level 3 and to a daily action of ordinal 3, so a reader must pick the row by the meaning
  // of the column it wants. A player of team level 40 and VIP level 3 needs two rows. Past the
  // last row the lookup gives nullptr, which a step to the next level has to expect.
  KeyNumber level = 0;
  Number team_xp;
  Number vip_xp;
  Number strength;
  Number strength_buy;
  Number strength_price;
  Number strength_give;
  Number formation_count;
  Number formation_totem_count;
  Number soldier_lv;
  Number active_score_max;
  Number building_gold_times;
  Number building_water_times;
  Number singlearena_times;
  Number singlearena_price;
  // This and the next two are separate columns, each with a name of its own, so code has to name
  // the one it wants and cannot index them.
  TripleCell task_30001;
  TripleCell task_30002;
  TripleCell task_300021;
  Number copy_normal_reset_times;
  Number copy_elite_reset_times;
  Number copy_normal_reset_price;
  Number copy_elite_reset_price;
  Text open_desc;
  Number tomb_ratio;
  Text vip_rights_desc;
  Number glyph_lv;
  // Four single fields, not a list, so a reader that holds a number from 1 to 4 must map it to the
  // field itself and decide what any other number gives.
  Number type_altar_prob_1;
  Number type_altar_prob_2;
  Number type_altar_prob_3;
  Number type_altar_prob_4;
  // Laid out like the four fields above, but each is a whole triple rather than a number.
  TripleCell type_altar_cost_1;
  TripleCell type_altar_cost_2;
  TripleCell type_altar_cost_3;
  TripleCell type_altar_cost_4;
};

// Uses no list columns, and the columns stand in the order of LevelRecord's fields, one to a line,
// so the two can be compared name by name when a column is added.
struct LevelTable {
  using Record = LevelRecord;
  static constexpr std::string_view name = "Level";
  static constexpr auto keys = std::tuple{GC_COLUMN(level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(team_xp),
                                             GC_COLUMN(vip_xp),
                                             GC_COLUMN(strength),
                                             GC_COLUMN(strength_buy),
                                             GC_COLUMN(strength_price),
                                             GC_COLUMN(strength_give),
                                             GC_COLUMN(formation_count),
                                             GC_COLUMN(formation_totem_count),
                                             GC_COLUMN(soldier_lv),
                                             GC_COLUMN(active_score_max),
                                             GC_COLUMN(building_gold_times),
                                             GC_COLUMN(building_water_times),
                                             GC_COLUMN(singlearena_times),
                                             GC_COLUMN(singlearena_price),
                                             GC_COLUMN(task_30001),
                                             GC_COLUMN(task_30002),
                                             GC_COLUMN(task_300021),
                                             GC_COLUMN(copy_normal_reset_times),
                                             GC_COLUMN(copy_elite_reset_times),
                                             GC_COLUMN(copy_normal_reset_price),
                                             GC_COLUMN(copy_elite_reset_price),
                                             GC_COLUMN(open_desc),
                                             GC_COLUMN(tomb_ratio),
                                             GC_COLUMN(vip_rights_desc),
                                             GC_COLUMN(glyph_lv),
                                             GC_COLUMN(type_altar_prob_1),
                                             GC_COLUMN(type_altar_prob_2),
                                             GC_COLUMN(type_altar_prob_3),
                                             GC_COLUMN(type_altar_prob_4),
                                             GC_COLUMN(type_altar_cost_1),
                                             GC_COLUMN(type_altar_cost_2),
                                             GC_COLUMN(type_altar_cost_3),
                                             GC_COLUMN(type_altar_cost_4)};
};

// A named design setting, held as text and converted by its reader.
struct GlobalRecord {
  // Matched as text at run time: a misspelt name compiles and shows up only as nullptr from
  // findGlobal.
  KeyText global_name;
  // A setting of 30 arrives as the characters 3 and 0. The reader has to convert it and decide
  // what an empty or non-numeric text means.
  Text data;
  Text describe;
};

struct GlobalTable {
  using Record = GlobalRecord;
  static constexpr std::string_view name = "Global";
  static constexpr auto keys = std::tuple{GC_COLUMN(global_name)};
  static constexpr auto columns = std::tuple{GC_COLUMN(data), GC_COLUMN(describe)};
};

// Keyed by text like Global, but the value in flag is already a Number and needs no conversion by
// the reader.
struct VarRecord {
  KeyText key;
  Number flag;
  Text des;
};

struct VarTable {
  using Record = VarRecord;
  static constexpr std::string_view name = "Var";
  static constexpr auto keys = std::tuple{GC_COLUMN(key)};
  static constexpr auto columns = std::tuple{GC_COLUMN(flag), GC_COLUMN(des)};
};

// Kinds of unlock condition (Open.open_type).
inline constexpr int TERM_LEVEL = 1;
// These values are compared with numbers written in the table's file, so renumbering one here
// without changing the data would turn its rows into another kind. A new kind takes an unused
// number.
inline constexpr int TERM_TASK_ACCEPTED = 2;
inline constexpr int TERM_TASK_FINISHED = 3;
inline constexpr int TERM_ACTIVITY = 4;
inline constexpr int TERM_COPY_CLEAR = 5;

// The unlock rule of a feature.
struct OpenRecord {
  KeyNumber id = 0;
  Number type;
  // One of the TERM_ values above; a row with 5 here is of the kind TERM_COPY_CLEAR.
  Number open_type;
  // Has a meaning only together with open_type, so the same number in two rows of different kinds
  // does not state the same condition.
  Number open_term;
  Number run_type;
  Text run_data;
  Text name;
  Text desc;
  Text final_command;  // a command line for the command bus's text form
};

// Unlike the key, the type field is an ordinary column, so findOpen cannot select by it.
struct OpenTable {
  using Record = OpenRecord;
  static constexpr std::string_view name = "Open";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(type),     GC_COLUMN(open_type), GC_COLUMN(open_term), GC_COLUMN(run_type),
      GC_COLUMN(run_data), GC_COLUMN(name),      GC_COLUMN(desc),      GC_COLUMN(final_command)};
};

// A way to obtain an item or a currency.
struct AlternactsRecord {
  // Numbers the way itself, not the item. Listing the ways to one item means walking the table and
  // comparing item_id; findAlternacts with an item's id would return an unrelated row or nullptr.
  KeyNumber id = 0;
  Number cate;
  Number item_id;
  Number item_type;
  Number link_type;
  Text link_data;
  Text icon;
  Number open_type;
  Number open_term;
  Text name;
  Text link_desc;
  Text undesc;
};

struct AlternactsTable {
  using Record = AlternactsRecord;
  static constexpr std::string_view name = "Alternacts";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(cate),      GC_COLUMN(item_id),   GC_COLUMN(item_type), GC_COLUMN(link_type),
      GC_COLUMN(link_data), GC_COLUMN(icon),      GC_COLUMN(open_type), GC_COLUMN(open_term),
      GC_COLUMN(name),      GC_COLUMN(link_desc), GC_COLUMN(undesc)};
};

// The id numbers the row, while avatar is a value of its own. The two can differ, so findAvatar
// must be given the id.
struct AvatarRecord {
  KeyNumber id = 0;
  Number type;  // 1 common, 2 hero, 3 achievement
  Number avatar;
  Number soldier;
  Text path;
};

struct AvatarTable {
  using Record = AvatarRecord;
  static constexpr std::string_view name = "Avatar";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(type), GC_COLUMN(avatar), GC_COLUMN(soldier), GC_COLUMN(path)};
};

// Properties of a window class, by class name.
struct UIRecord {
  // The class name is the key, so a renamed window class needs its row renamed too, or findUI
  // returns nullptr for it.
  KeyText ui;
  Number group;
  Text name;
  Text desc;
};

// The key is a KeyText, which is why findUI takes a string_view where most lookups take a double.
struct UITable {
  using Record = UIRecord;
  static constexpr std::string_view name = "UI";
  static constexpr auto keys = std::tuple{GC_COLUMN(ui)};
  static constexpr auto columns = std::tuple{GC_COLUMN(group), GC_COLUMN(name), GC_COLUMN(desc)};
};

using ItemPtr = RecordPtr<ItemTable>;
using ItemMergePtr = RecordPtr<ItemMergeTable>;
using ItemOpenPtr = RecordPtr<ItemOpenTable>;
using ItemTypePtr = RecordPtr<ItemTypeTable>;
using BagCountPtr = RecordPtr<BagCountTable>;
using RewardPtr = RecordPtr<RewardTable>;
using PacketPtr = RecordPtr<PacketTable>;
using BiasPtr = RecordPtr<BiasTable>;
using LevelPtr = RecordPtr<LevelTable>;
using GlobalPtr = RecordPtr<GlobalTable>;
using VarPtr = RecordPtr<VarTable>;
using OpenPtr = RecordPtr<OpenTable>;
using AlternactsPtr = RecordPtr<AlternactsTable>;
using AvatarPtr = RecordPtr<AvatarTable>;
using UIPtr = RecordPtr<UITable>;

// Loaders: read the table's file unless it is cached. Each names one table only, so a reader that
// follows numbers into a second table calls that table's loader too.
void AlternactsLoadData();
void AvatarLoadData();
void BagCountLoadData();
void BiasLoadData();
void GlobalLoadData();
void ItemLoadData();
void ItemMergeLoadData();
void ItemOpenLoadData();
void ItemTypeLoadData();
void LevelLoadData();
void OpenLoadData();
void PacketLoadData();
void RewardLoadData();
void UILoadData();
void VarLoadData();

// Lookups: the shared record with its defaults set, or nullptr. The row is shared by its readers,
// so it is for reading only. Numeric keys are all double, and the compiler does not notice an id
// meant for another table.
AlternactsPtr findAlternacts(double id);
AvatarPtr findAvatar(double id);
BagCountPtr findBagCount(double bag_type);
BiasPtr findBias(double id);
GlobalPtr findGlobal(std::string_view global_name);
ItemPtr findItem(double id);
ItemMergePtr findItemMerge(double id);
ItemOpenPtr findItemOpen(double id);
ItemTypePtr findItemType(double item_type);
LevelPtr findLevel(double level);
OpenPtr findOpen(double id);
PacketPtr findPacket(double id);
RewardPtr findReward(double id);
UIPtr findUI(std::string_view ui);
VarPtr findVar(std::string_view key);

// Adds the descriptors of this header to mgr. The loaders and lookups above do not take a manager;
// they go through staticDataMgr().
void registerItemTables(StaticDataMgr& mgr);

}  // namespace server
