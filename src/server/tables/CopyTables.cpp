/*
 * Ties the campaign, story, tutorial, tomb and trial tables to the static data manager, and
 * derives ids, file paths and list entries from their rows. Registration works on the manager
 * passed in, while the loaders and finders go through staticDataMgr(). The finders fetch single
 * rows by key; the functions that need a whole table walk the list from GetDataList instead. Ids
 * and numbers are doubles, so the numbering helpers round down explicitly where integer division
 * would have done it.
 */
#include "server/tables/CopyTables.h"

#include <cmath>

#include "core/Value.h"

namespace server {

void registerCopyTables(StaticDataMgr& mgr) {
  mgr.add<AreaTable>();
  mgr.add<CopyTable>();
  mgr.add<CopyChunkTable>();
  mgr.add<CopyGutTable>();
  mgr.add<CopyMaterialTable>();
  mgr.add<CopyRewardTable>();
  mgr.add<GutTable>();
  mgr.add<InductTable>();
  mgr.add<TombTable>();
  mgr.add<TombRewardTable>();
  mgr.add<TombRewardBaseTable>();
  mgr.add<TrialTable>();
  mgr.add<TrialRewardTable>();
  mgr.add<TrialRewardCountTable>();
}

void AreaLoadData() {
  staticDataMgr().load<AreaTable>();
}
void CopyLoadData() {
  staticDataMgr().load<CopyTable>();
}
void CopyChunkLoadData() {
  staticDataMgr().load<CopyChunkTable>();
}
void CopyGutLoadData() {
  staticDataMgr().load<CopyGutTable>();
}
void CopyMaterialLoadData() {
  staticDataMgr().load<CopyMaterialTable>();
}
void CopyRewardLoadData() {
  staticDataMgr().load<CopyRewardTable>();
}
void GutLoadData() {
  staticDataMgr().load<GutTable>();
}
void InductLoadData() {
  staticDataMgr().load<InductTable>();
}
void TombLoadData() {
  staticDataMgr().load<TombTable>();
}
void TombRewardLoadData() {
  staticDataMgr().load<TombRewardTable>();
}
void TombRewardBaseLoadData() {
  staticDataMgr().load<TombRewardBaseTable>();
}
void TrialLoadData() {
  staticDataMgr().load<TrialTable>();
}
void TrialRewardLoadData() {
  staticDataMgr().load<TrialRewardTable>();
}
void TrialRewardCountLoadData() {
  staticDataMgr().load<TrialRewardCountTable>();
}

AreaPtr findArea(double id) {
  return staticDataMgr().find<AreaTable>(id);
}
CopyPtr findCopy(double id) {
  return staticDataMgr().find<CopyTable>(id);
}
CopyChunkPtr findCopyChunk(double id) {
  return staticDataMgr().find<CopyChunkTable>(id);
}
CopyGutPtr findCopyGut(double id) {
  return staticDataMgr().find<CopyGutTable>(id);
}
CopyMaterialPtr findCopyMaterial(double collect_level) {
  return staticDataMgr().find<CopyMaterialTable>(collect_level);
}
CopyRewardPtr findCopyReward(double gid) {
  return staticDataMgr().find<CopyRewardTable>(gid);
}
// Both arguments are doubles, so swapped values still compile; the order has to match
// GutTable::keys, id before step.
GutPtr findGut(double id, double step) {
  return staticDataMgr().find<GutTable>(id, step);
}
InductPtr findInduct(double id, double index) {
  return staticDataMgr().find<InductTable>(id, index);
}
TombPtr findTomb(double id) {
  return staticDataMgr().find<TombTable>(id);
}
TombRewardPtr findTombReward(double id) {
  return staticDataMgr().find<TombRewardTable>(id);
}
TombRewardBasePtr findTombRewardBase(double id) {
  return staticDataMgr().find<TombRewardBaseTable>(id);
}
TrialPtr findTrial(double id) {
  return staticDataMgr().find<TrialTable>(id);
}
TrialRewardPtr findTrialReward(double id) {
  return staticDataMgr().find<TrialRewardTable>(id);
}
TrialRewardCountPtr findTrialRewardCount(double trial_id, double reward_count) {
  return staticDataMgr().find<TrialRewardCountTable>(trial_id, reward_count);
}

// ---------------------------------------------------------------------------------------
// Campaign numbering.

double copyGroupOf(double copyId) {
  // Without the floor the place digit would survive as a fraction: copy 12034 gives group 1203,
  // not 1203.4.
  return std::floor(copyId / 10);
}
double copyAreaOf(double copyId) {
  // Copy 12034 belongs to area 12; the three digits dropped hold the group's number within the
  // area and the place.
  return std::floor(copyId / 1000);
}
double firstCopyOfArea(double area) {
  // Group 1, place 1: area 12 gives 1201 for the group and 12011 for the copy. The result is pure
  // arithmetic, so it does not show that such a row exists.
  return (area * 100 + 1) * 10 + 1;
}
double firstCopyOfGroup(double group) {
  return group * 10 + 1;
}
bool isCopyCleared(double copyId, double highestCleared) {
  // One number can stand for all progress because ids ascend in order of play: with 12034 as the
  // highest, 12031 is cleared and 12041 is not.
  return copyId <= highestCleared;
}

std::vector<double> sortedCopyIds() {
  auto copies = GetDataList<CopyTable>();
  std::vector<double> ids;
  ids.reserve(copies->size());
  for (const auto& [id, row] : *copies) ids.push_back(id);  // the map is in key order
  return ids;
}

std::vector<double> areaCopyGroups(const AreaRecord& area) {
  std::vector<double> groups;
  for (double g : area.copy) {
    // Skipping zeros closes the list up: 1201, 0, 1202 becomes 1201, 1202, so a position in the
    // result is not a column number.
    if (g != 0) groups.push_back(g);
  }
  return groups;
}

double areaBackdropNumber(const AreaRecord& area) {
  // An absent icon counts as 0 and gives backdrop 0; icon 3005 gives 3.
  return std::floor(area.icon.value_or(0) / 1000);
}

std::string copyMapImagePath(double mapNumber) {
  return "image/map/" + core::numberText(mapNumber) + ".jpg";
}

std::string ambienceSoundPath(std::string_view name) {
  return "sound/Ambiences/" + std::string(name) + ".mp3";
}

// ---------------------------------------------------------------------------------------
// Stories and tutorial steps.

std::vector<double> gutStepTypes(double id) {
  std::vector<double> types;
  auto guts = GetDataList<GutTable>();
  const auto* steps = guts->get(id);
  if (!steps) return types;
  // Probes steps by key rather than iterating over the rows, so steps 0, 1 and 3 yield two entries
  // and the index in the result equals the step number.
  for (double step = 0;; ++step) {
    const GutPtr* row = steps->get(step);
    if (!row) break;
    // A missing type still adds an entry; skipping it would shift the later steps away from their
    // indices.
    types.push_back((*row)->type.value_or(0));
  }
  return types;
}

std::optional<std::string> gutSoundPath(const GutRecord& step) {
  // Presence is tested before the dereference, and empty text counts as absent, so a path without
  // a file name is never built.
  if (!step.sound || step.sound->empty()) return std::nullopt;
  return "sound/" + *step.sound + ".mp3";
}

double inductFightStoryId(double fightEvent) {
  // Event 3 gives story 10003; event 0 would give 10000, the story shown before a tutorial.
  return kInductStoryId + fightEvent;
}

std::optional<std::string> inductVoicePath(const InductRecord& step) {
  if (step.sound.value_or(0) != 1) return std::nullopt;
  return "sound/induct/" + core::numberText(step.id) + "_" + core::numberText(step.index) + ".mp3";
}

// ---------------------------------------------------------------------------------------
// Tomb and trials.

double tombIdOfGuard(double targetId) {
  auto guards = GetDataList<TombTable>();
  for (const auto& [id, row] : *guards) {
    // The rows come in key order, so the lowest id wins when several share a monster. An absent
    // monster_id compares as 0.
    if (row->monster_id.value_or(0) == targetId) return id;
  }
  return 1;  // a player guard, or a monster without a row
}

double trialIdOfFightType(double fightType) {
  // kFightTypeTrialSurvival 7 .. kFightTypeTrialIntelligence 10 in the catalogue.
  if (fightType >= 7 && fightType <= 10 && fightType == std::floor(fightType)) {
    // Only whole numbers get here: 7 gives 1 and 10 gives 4, while 7.5 falls through to 0 instead
    // of becoming trial 1.5.
    return fightType - 6;
  }
  return 0;
}

std::optional<double> trialDifficultyEntry(const NumberList& perDifficulty, double difficulty) {
  // The negated comparison also rejects NaN, which "difficulty < 1" would let through to the cast
  // below, where converting it is undefined. An empty list rejects every difficulty.
  if (!(difficulty >= 1) || difficulty > static_cast<double>(perDifficulty.size())) {
    return std::nullopt;
  }
  // Difficulties count from 1 and the vector from 0, so difficulty 4 of four reads index 3. The
  // cast drops a fraction: 2.5 reads the same entry as 2.
  return perDifficulty[static_cast<std::size_t>(difficulty) - 1];
}

}  // namespace server
