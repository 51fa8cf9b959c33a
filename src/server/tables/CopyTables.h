#pragma once
// Campaign, story and tutorial tables: Area, Copy, CopyChunk, CopyGut, CopyMaterial,
// CopyReward, Gut, Induct, Tomb, TombReward, TombRewardBase, Trial, TrialReward,
// TrialRewardCount. None of them feeds the battle; CopyChunk, CopyReward, TombReward,
// TombRewardBase and TrialReward are read only by the game server's host.
//
// Campaign numbering: copy id = area * 1000 + n * 10 + k, where area * 100 + n is the
// copy's group (n from 1) and k its place in the group (1 to 9). Ascending copy id is the
// order of play.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "server/StaticDataMgr.h"

namespace server {

// A campaign area with its star chests.
struct AreaRecord {
  KeyNumber id = 0;
  Text name;
  Number normal_pass_reward;  // Reward ids of the four chests
  Number elite_pass_reward;
  Number normal_full_reward;
  Number elite_full_reward;
  NumberList copy;  // the area's copy groups in ascending order; 0 entries are skipped
  Number icon;      // icon / 1000: the area map's backdrop
  Number level;
};

struct AreaTable {
  using Record = AreaRecord;
  static constexpr std::string_view name = "Area";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(name),
                                             GC_COLUMN(normal_pass_reward),
                                             GC_COLUMN(elite_pass_reward),
                                             GC_COLUMN(normal_full_reward),
                                             GC_COLUMN(elite_full_reward),
                                             GC_LIST_COLUMN(copy, 16),
                                             GC_COLUMN(icon),
                                             GC_COLUMN(level)};
};

// A copy (stage) of the campaign.
struct CopyRecord {
  KeyNumber id = 0;
  Text name;
  Number type;  // 0 general, 1 boss
  Number level;
  Number task;   // Task id to finish first; 0 for none
  Number guage;  // chunks of the progress gauge
  TripleList boss_chunk;
  Number pass_reward;
  TripleList pass_equip;
  TripleList chunk;  // an empty list: no progress gauge
  PairList reward;
  PairCell mapid;  // first: exploration backdrop, second: fight backdrop
  Text desc;
  Number icon;
  PairCell pos;  // marker position on the area map
  Text foot_sound;
  Text bg_sound;
  Number drop_item;
  Number elitedrop_item;
};

struct CopyTable {
  using Record = CopyRecord;
  static constexpr std::string_view name = "Copy";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name),           GC_COLUMN(type),
                 GC_COLUMN(level),          GC_COLUMN(task),
                 GC_COLUMN(guage),          GC_LIST_COLUMN(boss_chunk, 4),
                 GC_COLUMN(pass_reward),    GC_LIST_COLUMN(pass_equip, 4),
                 GC_LIST_COLUMN(chunk, 16), GC_LIST_COLUMN(reward, 16),
                 GC_COLUMN(mapid),          GC_COLUMN(desc),
                 GC_COLUMN(icon),           GC_COLUMN(pos),
                 GC_COLUMN(foot_sound),     GC_COLUMN(bg_sound),
                 GC_COLUMN(drop_item),      GC_COLUMN(elitedrop_item)};
};

struct CopyChunkRecord {
  KeyNumber id = 0;
  TripleList event;
};

struct CopyChunkTable {
  using Record = CopyChunkRecord;
  static constexpr std::string_view name = "CopyChunk";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(event, 16)};
};

// The stories of a copy's fight, keyed by copy id.
struct CopyGutRecord {
  KeyNumber id = 0;
  TripleCell chunk;  // cate: event kind, objid: monster; matched on both
  PairCell win_end;  // Gut id (0 for none) and the step handed with it
  PairCell fail_end;
  TripleList gut;  // cate: action number from 1, objid: Gut id, val: step
};

struct CopyGutTable {
  using Record = CopyGutRecord;
  static constexpr std::string_view name = "CopyGut";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{GC_COLUMN(chunk), GC_COLUMN(win_end),
                                             GC_COLUMN(fail_end), GC_LIST_COLUMN(gut, 16)};
};

// A level of the copy map's material collection points.
struct CopyMaterialRecord {
  KeyNumber collect_level = 0;
  Number active_score;   // cost of one collection
  NumberList materials;  // entry k: Item id for the crafting profession k
  Number min_num;
  Number max_num;
};

struct CopyMaterialTable {
  using Record = CopyMaterialRecord;
  static constexpr std::string_view name = "CopyMaterial";
  static constexpr auto keys = std::tuple{GC_COLUMN(collect_level)};
  static constexpr auto columns = std::tuple{GC_COLUMN(active_score), GC_LIST_COLUMN(materials, 4),
                                             GC_COLUMN(min_num), GC_COLUMN(max_num)};
};

struct CopyRewardRecord {
  KeyNumber gid = 0;
  PairList coin;
};

struct CopyRewardTable {
  using Record = CopyRewardRecord;
  static constexpr std::string_view name = "CopyReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(gid)};
  static constexpr auto columns = std::tuple{GC_LIST_COLUMN(coin, 16)};
};

// One step of a story dialogue; steps run 0, 1, 2 ... without gaps.
struct GutRecord {
  KeyNumber id = 0;
  KeyNumber step = 0;
  Number type;  // 1 talk, 2 fight, 3 box, 4 reward, 5 video, 6 special
  Number target;
  Number face;  // 1 left, 2 right sliding in, 3 right rising
  Number move_face;
  Number move_speed;
  Number attr;  // unit kind of the speaker; 0: no portrait, no name
  Text talk;
  Number monster;
  Number reward;
  Number box;
  Text video;
  Text sound;  // "sound/" + sound + ".mp3"; empty plays none
  Number weather;
  Number shock;
  Number shaking_screen;  // 1 starts the shake, any other non-zero value stops it
  Number red_screen;
  Text special;
  TripleCell take_coin;
};

struct GutTable {
  using Record = GutRecord;
  static constexpr std::string_view name = "Gut";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(step)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(type),       GC_COLUMN(target),   GC_COLUMN(face),           GC_COLUMN(move_face),
      GC_COLUMN(move_speed), GC_COLUMN(attr),     GC_COLUMN(talk),           GC_COLUMN(monster),
      GC_COLUMN(reward),     GC_COLUMN(box),      GC_COLUMN(video),          GC_COLUMN(sound),
      GC_COLUMN(weather),    GC_COLUMN(shock),    GC_COLUMN(shaking_screen), GC_COLUMN(red_screen),
      GC_COLUMN(special),    GC_COLUMN(take_coin)};
};

// Hint and voice clip of one tutorial step (index from 1).
struct InductRecord {
  KeyNumber id = 0;
  KeyNumber index = 0;
  Number sound;  // 1: the step's voice clip plays
  Text info;     // bubble text; empty shows no bubble
  Number face;   // 1 above the pointer, 2 below, else beside it
};

struct InductTable {
  using Record = InductRecord;
  static constexpr std::string_view name = "Induct";
  static constexpr auto keys = std::tuple{GC_COLUMN(id), GC_COLUMN(index)};
  static constexpr auto columns = std::tuple{GC_COLUMN(sound), GC_COLUMN(info), GC_COLUMN(face)};
};

// A guard of the tomb gauntlet.
struct TombRecord {
  KeyNumber id = 0;
  Text name;
  Number monster_id;
  Number ratio;
  Text desc;
};

struct TombTable {
  using Record = TombRecord;
  static constexpr std::string_view name = "Tomb";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(name), GC_COLUMN(monster_id), GC_COLUMN(ratio), GC_COLUMN(desc)};
};

struct TombRewardRecord {
  KeyNumber id = 0;
  Number quality;
  Number reward;
  PairCell level_rand;
  Number percent;
  Number extra_reward;
  Number extra_percent;
  Text desc;
};

struct TombRewardTable {
  using Record = TombRewardRecord;
  static constexpr std::string_view name = "TombReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(quality),      GC_COLUMN(reward),        GC_COLUMN(level_rand), GC_COLUMN(percent),
      GC_COLUMN(extra_reward), GC_COLUMN(extra_percent), GC_COLUMN(desc)};
};

struct TombRewardBaseRecord {
  KeyNumber id = 0;
  Number reward;
  Number tomb_coin;
  Text desc;
};

struct TombRewardBaseTable {
  using Record = TombRewardBaseRecord;
  static constexpr std::string_view name = "TombRewardBase";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(reward), GC_COLUMN(tomb_coin), GC_COLUMN(desc)};
};

// One of the four trials; a difficulty is a place in monster_id and limit_level.
struct TrialRecord {
  KeyNumber id = 0;
  Text name;
  NumberList open_day;  // weekdays 1 Monday to 7 Sunday
  Number strength_cost;
  Number try_count;
  NumberList monster_id;
  NumberList limit_level;
  Number trial_occu;
  PairList occu_odd;  // first: Odd id carried in the trial's fights
  Text desc;
};

struct TrialTable {
  using Record = TrialRecord;
  static constexpr std::string_view name = "Trial";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns = std::tuple{
      GC_COLUMN(name),       GC_LIST_COLUMN(open_day, 3),   GC_COLUMN(strength_cost),
      GC_COLUMN(try_count),  GC_LIST_COLUMN(monster_id, 4), GC_LIST_COLUMN(limit_level, 4),
      GC_COLUMN(trial_occu), GC_LIST_COLUMN(occu_odd, 3),   GC_COLUMN(desc)};
};

struct TrialRewardRecord {
  KeyNumber id = 0;
  Number trial_id;
  Number reward;
  PairCell level_rand;
  Number percent;
  Text desc;
};

struct TrialRewardTable {
  using Record = TrialRewardRecord;
  static constexpr std::string_view name = "TrialReward";
  static constexpr auto keys = std::tuple{GC_COLUMN(id)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(trial_id), GC_COLUMN(reward), GC_COLUMN(level_rand), GC_COLUMN(percent),
                 GC_COLUMN(desc)};
};

// A reward tier of a trial, numbered from 1 within the trial.
struct TrialRewardCountRecord {
  KeyNumber trial_id = 0;
  KeyNumber reward_count = 0;
  Number trial_val;  // the score at which the tier is reached
  TripleCell reward_cost;
  Text desc;
};

struct TrialRewardCountTable {
  using Record = TrialRewardCountRecord;
  static constexpr std::string_view name = "TrialRewardCount";
  static constexpr auto keys = std::tuple{GC_COLUMN(trial_id), GC_COLUMN(reward_count)};
  static constexpr auto columns =
      std::tuple{GC_COLUMN(trial_val), GC_COLUMN(reward_cost), GC_COLUMN(desc)};
};

using AreaPtr = RecordPtr<AreaTable>;
using CopyPtr = RecordPtr<CopyTable>;
using CopyChunkPtr = RecordPtr<CopyChunkTable>;
using CopyGutPtr = RecordPtr<CopyGutTable>;
using CopyMaterialPtr = RecordPtr<CopyMaterialTable>;
using CopyRewardPtr = RecordPtr<CopyRewardTable>;
using GutPtr = RecordPtr<GutTable>;
using InductPtr = RecordPtr<InductTable>;
using TombPtr = RecordPtr<TombTable>;
using TombRewardPtr = RecordPtr<TombRewardTable>;
using TombRewardBasePtr = RecordPtr<TombRewardBaseTable>;
using TrialPtr = RecordPtr<TrialTable>;
using TrialRewardPtr = RecordPtr<TrialRewardTable>;
using TrialRewardCountPtr = RecordPtr<TrialRewardCountTable>;

void AreaLoadData();
void CopyLoadData();
void CopyChunkLoadData();
void CopyGutLoadData();
void CopyMaterialLoadData();
void CopyRewardLoadData();
void GutLoadData();
void InductLoadData();
void TombLoadData();
void TombRewardLoadData();
void TombRewardBaseLoadData();
void TrialLoadData();
void TrialRewardLoadData();
void TrialRewardCountLoadData();

AreaPtr findArea(double id);
CopyPtr findCopy(double id);
CopyChunkPtr findCopyChunk(double id);
CopyGutPtr findCopyGut(double id);
CopyMaterialPtr findCopyMaterial(double collect_level);
CopyRewardPtr findCopyReward(double gid);
GutPtr findGut(double id, double step);
InductPtr findInduct(double id, double index);
TombPtr findTomb(double id);
TombRewardPtr findTombReward(double id);
TombRewardBasePtr findTombRewardBase(double id);
TrialPtr findTrial(double id);
TrialRewardPtr findTrialReward(double id);
TrialRewardCountPtr findTrialRewardCount(double trial_id, double reward_count);

void registerCopyTables(StaticDataMgr& mgr);

// ---------------------------------------------------------------------------------------
// Campaign numbering.

double copyGroupOf(double copyId);    // copy id / 10, rounded down
double copyAreaOf(double copyId);     // copy id / 1000, rounded down
double firstCopyOfArea(double area);  // (area * 100 + 1) * 10 + 1
// The first copy of a group, whose position places the group's marker on the area map.
double firstCopyOfGroup(double group);  // group * 10 + 1
// A copy is cleared when its id is at or below the highest cleared copy.
bool isCopyCleared(double copyId, double highestCleared);

// Every Copy id in ascending order (the order of play).
std::vector<double> sortedCopyIds();

// The area's copy groups without the 0 entries.
std::vector<double> areaCopyGroups(const AreaRecord& area);
// Number of the area map's backdrop image: icon / 1000, rounded down.
double areaBackdropNumber(const AreaRecord& area);

std::string copyMapImagePath(double mapNumber);        // "image/map/" + n + ".jpg"
std::string ambienceSoundPath(std::string_view name);  // "sound/Ambiences/" + name + ".mp3"

// ---------------------------------------------------------------------------------------
// Stories and tutorial steps.

// The kinds (type) of a story's steps from 0 up to its last, read from the whole table
// as loaded (an absent type reads 0); empty for a story without step 0. A gap ends the
// story, as it does for the story runner.
std::vector<double> gutStepTypes(double id);
// "sound/" + sound + ".mp3"; nothing for a step without a sound.
std::optional<std::string> gutSoundPath(const GutRecord& step);

// The tutorial's stories: 10000 before a tutorial that asks for a story first, 10000 + n
// at its fight event n.
inline constexpr double kInductStoryId = 10000;
double inductFightStoryId(double fightEvent);
// "sound/induct/" + id + "_" + index + ".mp3" when the step's sound is 1; nothing else.
std::optional<std::string> inductVoicePath(const InductRecord& step);

// ---------------------------------------------------------------------------------------
// Tomb and trials.

// The id of the first Tomb row whose monster_id is the guard's target id; 1 when none.
double tombIdOfGuard(double targetId);

// Trial of a trial fight: fight types 7 to 10 give trials 1 to 4; any other gives 0.
double trialIdOfFightType(double fightType);
// Entry of a difficulty (from 1) in a per-difficulty list: a place in the closed-up list,
// not a column number. Nothing past its end.
std::optional<double> trialDifficultyEntry(const NumberList& perDifficulty, double difficulty);

}  // namespace server
