#pragma once
// Totem and temple tables: Totem, TotemAttr, TotemExt, TotemGlyph, TotemGlyphHide,
// TempleGlyph, TempleGlyphAttr, TempleGroup, TempleGroupLevelUp, TempleHole,
// TempleScoreReward, TempleSuitAttr. The totem and temple models, the line-up model and
// the battle view read them; the battle simulation itself reads none. TotemGlyphHide is
// read only by the game server's host.
#include <memory>
#include <string_view>
#include <tuple>

#include "server/StaticDataMgr.h"

namespace server {

// One totem card. The totem screens list the rows from id 80100 up.
struct TotemRecord {
  KeyNumber id = 0;  // also the objid of kCoinTotem rewards and costs
  Text name;
  Number type;  // series 1 to 4; groups the totem list pages
  Text ready;
  Number init_lv;       // star level on obtaining
  Number init_attr_lv;  // TotemAttr level of the bonuses shown for a totem not owned
  Number max_lv;
  PairList get_attr;  // team attributes on unsealing: Effect id, amount
  Number get_score;
  TripleList activate_conds;  // kCoinTotem: totem objid at star val; 20: arena wins; else a holding
  Text animation_name;        // body model stem; the star level is appended
  Text ready_animation;       // effect name and flag joined by "%"
  Text passive_act;           // action flag, optionally "%" and the effect index
  Number avatar;              // "image/icon/totem/<avatar>.png"
  Number quality;
  Text desc;
  Text path;
};

struct TotemTable {
  using Record = TotemRecord;
  static constexpr std::string_view name = "Totem";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(name),
                                             GC_COLUMN(type),
                                             GC_COLUMN(ready),
                                             GC_COLUMN(init_lv),
                                             GC_COLUMN(init_attr_lv),
                                             GC_COLUMN(max_lv),
                                             GC_LIST_COLUMN(get_attr, 6),
                                             GC_COLUMN(get_score),
                                             GC_LIST_COLUMN(activate_conds, 3),
                                             GC_COLUMN(animation_name),
                                             GC_COLUMN(ready_animation),
                                             GC_COLUMN(passive_act),
                                             GC_COLUMN(avatar),
                                             GC_COLUMN(quality),
                                             GC_COLUMN(desc),
                                             GC_COLUMN(path)};
};

// The TotemAttr levels that belong to one star level: the speed, formation and wake
// levels run up to this many per star, and the star-up charge of star s is the row of
// level s times this.
inline constexpr int kTotemAttrLevelsPerStar = 5;

// A totem at one level. The level key is read by star level (skill, skill_up_desc), by
// blessing level (speed, formation, wake, train_cost) or by star level times five
// (accelerate_cost, acc_count). Level 0 holds the bonuses of attribute level 0.
struct TotemAttrRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  PairCell speed;               // Odd id and level raising the speed of the totem's lane
  PairCell skill;               // Skill id and level of the active skill
  PairCell wake;                // Odd id and level of awakening
  Text formation_add_position;  // mode and places joined by "%"
  PairCell formation_add_attr;  // Odd id and level of the formation bonus
  Text formation_up_desc;
  Number energy_time;
  TripleList train_cost;       // one blessing step from this level
  TripleList accelerate_cost;  // one star-up charge step at star level/5
  Number acc_count;            // charge steps that complete that star-up
  Text skill_up_desc;
  Text formation_attr_up_desc;
};

struct TotemAttrTable {
  using Record = TotemAttrRecord;
  static constexpr std::string_view name = "TotemAttr";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(speed),
                                             GC_COLUMN(skill),
                                             GC_COLUMN(wake),
                                             GC_COLUMN(formation_add_position),
                                             GC_COLUMN(formation_add_attr),
                                             GC_COLUMN(formation_up_desc),
                                             GC_COLUMN(energy_time),
                                             GC_LIST_COLUMN(train_cost, 3),
                                             GC_LIST_COLUMN(accelerate_cost, 3),
                                             GC_COLUMN(acc_count),
                                             GC_COLUMN(skill_up_desc),
                                             GC_COLUMN(formation_attr_up_desc)};
};

// A preset totem for line-ups no player owns (monster sides, arena robots).
struct TotemExtRecord {
  KeyNumber id = 0;
  Number totem_id;
  Number level;         // star level
  Number wake_lv;       // TotemAttr level of skill and wake
  Number formation_lv;  // TotemAttr level of the formation bonus
  Number speed_lv;
};

struct TotemExtTable {
  using Record = TotemExtRecord;
  static constexpr std::string_view name = "TotemExt";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(totem_id), GC_COLUMN(level), GC_COLUMN(wake_lv), GC_COLUMN(formation_lv),
                 GC_COLUMN(speed_lv)};
};

// A glyph of the older totem glyph feature; the client only walks its ids.
struct TotemGlyphRecord {
  KeyNumber id = 0;
  Text name;
  Number type;
  Number quality;
  PairList attrs;  // Effect id, amount
  Text icon;
  Text icon2;
};

struct TotemGlyphTable {
  using Record = TotemGlyphRecord;
  static constexpr std::string_view name = "TotemGlyph";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name),          GC_COLUMN(type), GC_COLUMN(quality),
                 GC_LIST_COLUMN(attrs, 5), GC_COLUMN(icon), GC_COLUMN(icon2)};
};

struct TotemGlyphHideRecord {
  KeyNumber id = 0;
  PairCell attr;
};

struct TotemGlyphHideTable {
  using Record = TotemGlyphHideRecord;
  static constexpr std::string_view name = "TotemGlyphHide";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(attr)};
};

// A rune: the goods of kCoinGlyph and the glyphs set in temple holes and on totems.
struct TempleGlyphRecord {
  KeyNumber id = 0;
  Text name;
  Number type;  // armour kind 1 to 4; 0 an experience rune
  Number quality;
  Number init_lv;  // TempleGlyphAttr level shown for a rune not owned
  Number exp;      // base experience when devoured
  Text icon;       // animation "image/armature/glyph/<icon>/<icon>.ExportJson"
  Text icon2;
};

struct TempleGlyphTable {
  using Record = TempleGlyphRecord;
  static constexpr std::string_view name = "TempleGlyph";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name), GC_COLUMN(type), GC_COLUMN(quality), GC_COLUMN(init_lv),
                 GC_COLUMN(exp),  GC_COLUMN(icon), GC_COLUMN(icon2)};
};

// A rune at one level; no row for the next level means the rune is at its highest.
struct TempleGlyphAttrRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  Number exp;  // experience needed to reach this level
  TripleList lvup_cost;
  PairList attrs;  // Effect id, amount; the first entry is the main attribute
};

struct TempleGlyphAttrTable {
  using Record = TempleGlyphAttrRecord;
  static constexpr std::string_view name = "TempleGlyphAttr";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(exp), GC_LIST_COLUMN(lvup_cost, 3), GC_LIST_COLUMN(attrs, 6)};
};

// A collection group of heroes and totems.
struct TempleGroupRecord {
  KeyNumber id = 0;
  Text name;
  Number init_lv;
  Number get_score;
  PairList members;  // kCoinSoldier or kCoinTotem, and the id; the count is the group's size
  TripleList get_rewards;
};

struct TempleGroupTable {
  using Record = TempleGroupRecord;
  static constexpr std::string_view name = "TempleGroup";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name), GC_COLUMN(init_lv), GC_COLUMN(get_score),
                 GC_LIST_COLUMN(members, 6), GC_LIST_COLUMN(get_rewards, 6)};
};

// A group at one level; the temple windows treat level 5 as the highest.
struct TempleGroupLevelUpRecord {
  KeyNumber id = 0;
  KeyNumber level = 0;
  Number star;  // total member stars needed
  Number score;
  PairList attrs;  // team attributes: Effect id, amount
};

struct TempleGroupLevelUpTable {
  using Record = TempleGroupLevelUpRecord;
  static constexpr std::string_view name = "TempleGroupLevelUp";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(level)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(star), GC_COLUMN(score), GC_LIST_COLUMN(attrs, 6)};
};

// A rune hole number, 1 to kTempleHoleMaxCount, the same for every armour kind.
struct TempleHoleRecord {
  KeyNumber id = 0;
  Number level;          // team level at which it can be opened
  TripleList cost_item;  // items; the first is the expansion scroll
  TripleList cost_coin;  // currencies
};

struct TempleHoleTable {
  using Record = TempleHoleRecord;
  static constexpr std::string_view name = "TempleHole";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(level), GC_LIST_COLUMN(cost_item, 3), GC_LIST_COLUMN(cost_coin, 3)};
};

// A reward of the daily temple score, claimed once by its id.
struct TempleScoreRewardRecord {
  KeyNumber id = 0;
  Number score;
  TripleList reward;
};

struct TempleScoreRewardTable {
  using Record = TempleScoreRewardRecord;
  static constexpr std::string_view name = "TempleScoreReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(score), GC_LIST_COLUMN(reward, 6)};
};

// A rune suit bonus of one armour kind: attack rows have a quality condition and no
// cond_exp, defence rows an experience condition and no cond_quality.
struct TempleSuitAttrRecord {
  KeyNumber id = 0;
  Number type;  // armour kind
  Number cond_exp;
  Number cond_quality;
  Number cond_count;
  PairList odds;  // Odd id and level; the first is the one shown
};

struct TempleSuitAttrTable {
  using Record = TempleSuitAttrRecord;
  static constexpr std::string_view name = "TempleSuitAttr";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(type), GC_COLUMN(cond_exp), GC_COLUMN(cond_quality),
                 GC_COLUMN(cond_count), GC_LIST_COLUMN(odds, 6)};
};

using TotemPtr = RecordPtr<TotemTable>;
using TotemAttrPtr = RecordPtr<TotemAttrTable>;
using TotemExtPtr = RecordPtr<TotemExtTable>;
using TotemGlyphPtr = RecordPtr<TotemGlyphTable>;
using TotemGlyphHidePtr = RecordPtr<TotemGlyphHideTable>;
using TempleGlyphPtr = RecordPtr<TempleGlyphTable>;
using TempleGlyphAttrPtr = RecordPtr<TempleGlyphAttrTable>;
using TempleGroupPtr = RecordPtr<TempleGroupTable>;
using TempleGroupLevelUpPtr = RecordPtr<TempleGroupLevelUpTable>;
using TempleHolePtr = RecordPtr<TempleHoleTable>;
using TempleScoreRewardPtr = RecordPtr<TempleScoreRewardTable>;
using TempleSuitAttrPtr = RecordPtr<TempleSuitAttrTable>;

// Loaders: read the table's file unless it is cached.
void TempleGlyphLoadData();
void TempleGlyphAttrLoadData();
void TempleGroupLoadData();
void TempleGroupLevelUpLoadData();
void TempleHoleLoadData();
void TempleScoreRewardLoadData();
void TempleSuitAttrLoadData();
void TotemLoadData();
void TotemAttrLoadData();
void TotemExtLoadData();
void TotemGlyphLoadData();
void TotemGlyphHideLoadData();

// Lookups: the shared record with its defaults set, or nullptr.
TempleGlyphPtr findTempleGlyph(double id);
TempleGlyphAttrPtr findTempleGlyphAttr(double id, double level);
TempleGroupPtr findTempleGroup(double id);
TempleGroupLevelUpPtr findTempleGroupLevelUp(double id, double level);
TempleHolePtr findTempleHole(double id);
TempleScoreRewardPtr findTempleScoreReward(double id);
TempleSuitAttrPtr findTempleSuitAttr(double id);
TotemPtr findTotem(double id);
TotemAttrPtr findTotemAttr(double id, double level);
TotemExtPtr findTotemExt(double id);
TotemGlyphPtr findTotemGlyph(double id);
TotemGlyphHidePtr findTotemGlyphHide(double id);

void registerTotemTables(StaticDataMgr& mgr);

}  // namespace server
