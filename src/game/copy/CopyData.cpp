/*
 * Answers what the player has passed, may enter, has earned and is walking through in the
 * campaign. Progress is worked out anew from the user's copy log and boss rounds on each call,
 * joined with the design tables. The walk copy is a separate record stored by setWalkCopy, and its
 * position drives the chunk, fight and stamina queries. The per-area boss lists are built by
 * initAreaBossList and extended by addNewBoss; both admit bosses up to the walk copy's id, so that
 * record has to be set first. clearLoginState drops these lists between logins.
 */
#include "game/copy/CopyData.h"

#include <algorithm>
#include <fmt/format.h>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRules.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "manager/SceneMgr.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace r = copyrules;

namespace {

const trans::SUserData& user() { return gameData().user; }

std::uint32_t whole(const std::optional<double>& n) {
  return n && *n > 0 ? static_cast<std::uint32_t>(*n) : 0;
}
std::uint32_t whole(double n) { return n > 0 ? static_cast<std::uint32_t>(n) : 0; }

// Any type other than elite reads the normal log. The result refers to the live user data, not to
// a copy of it.
const std::map<std::uint32_t, std::uint32_t>& roundMap(std::uint32_t type) {
  return type == r::kElite ? user().mopup.elite_round : user().mopup.normal_round;
}

// Keeps "no record" apart from a recorded round, which hasPassBoss needs: for elite bosses the
// mere presence of a record can count.
std::optional<std::uint32_t> roundOf(std::uint32_t bossId, std::uint32_t type) {
  const auto& rounds = roundMap(type);
  auto it = rounds.find(bossId);
  if (it == rounds.end()) return std::nullopt;
  return it->second;
}

std::vector<std::uint32_t> groupsOf(std::uint32_t areaId) {
  std::vector<std::uint32_t> out;
  if (auto area = server::findArea(areaId)) {
    for (double g : server::areaCopyGroups(*area)) out.push_back(whole(g));
  }
  return out;
}

trans::S3UInt32 triple(const server::Triple& t) { return {whole(t.cate), whole(t.objid), whole(t.val)}; }

// known separates a player whose data is not there yet from one with 0 stamina. Callers must test
// it before trusting the number.
std::uint32_t playerStamina(bool& known) {
  const auto* simple = gameData().simple();
  known = simple != nullptr;
  return simple ? simple->strength : 0;
}

}  // namespace

CopyData::CopyData() {
  // A root without the design tables (the message layer's own tests) has no level to read.
  if (!core::Services::current().find<server::StaticDataMgr>()) return;
  auto row = server::findGlobal("elite_boss_open_level");
  auto n = row ? server::cellNumber(row->data.value_or("")) : std::nullopt;
  if (!n) core::logMgr().log("warn", "Global elite_boss_open_level missing; the map's tabs open at 0");
  elite_open_level = whole(n);
}

// --- ids and stars --------------------------------------------------------------------

CopyBoss CopyData::getCopyBoss(std::uint32_t copyId, std::uint32_t type) {
  // Types other than elite are folded into normal here, so the returned record carries one of
  // these two types.
  const std::uint32_t t = type == r::kElite ? r::kElite : r::kNormal;
  return {copyId, r::bossIdOf(copyId, t), t};
}

std::uint32_t CopyData::getCopyIdByBossId(std::uint32_t type, std::uint32_t bossId) {
  return r::copyOfBoss(type, bossId);
}

int CopyData::getStars(std::int64_t round) { return r::getStars(round); }

int CopyData::getBossStars(std::uint32_t bossId, std::uint32_t type) const {
  auto round = roundOf(bossId, type);
  return round ? r::getStars(*round) : 0;
}

std::pair<int, int> CopyData::getCopyStars(std::uint32_t copyId, std::uint32_t type) const {
  return {getBossStars(getCopyBoss(copyId, type).boss_id, type), 3};
}

// Looks at the boss CopyMgr currently holds, not at the walk copy; without one the answer is 0.
int CopyData::getCurCopyStars() const {
  auto* mgr = core::Services::current().find<CopyMgr>();
  if (!mgr || !mgr->bossData) return 0;
  return getCopyStars(mgr->bossData->copy_id, mgr->bossData->type).first;
}

// An equal or worse result leaves an earlier starReward in place; clearCopyParam and
// clearLoginState remove it. Going from 1 star to 3 stores a gain of 2.
void CopyData::getComStars(std::uint32_t copyId, std::int64_t oldRound, std::int64_t newRound) {
  const int gain = r::getStars(newRound) - r::getStars(oldRound);
  if (gain > 0) starReward = StarReward{copyId, gain};
}

// Bosses with a recorded round still add nothing while their copy lies beyond the highest passed
// one.
int CopyData::getAreaGetStar(std::uint32_t areaId, std::uint32_t type) const {
  const std::uint32_t max = getMaxPassCopy();
  int stars = 0;
  for (const auto& [boss, round] : roundMap(type)) {
    const std::uint32_t copyId = r::copyOfBoss(type, boss);
    if (r::areaOf(copyId) == areaId && r::isCleared(copyId, max)) stars += r::getStars(round);
  }
  return stars;
}

int CopyData::getAreaAllStars(std::uint32_t areaId) const {
  int stars = 0;
  for (std::uint32_t g : groupsOf(areaId)) {
    // Copy ids are the group times 10 plus a running digit: group 12 looks up 121, 122 and so on.
    // The first gap ends the group, so with 123 absent 124 is not reached.
    for (std::uint32_t k = 1; k <= 9; ++k) {
      auto row = server::findCopy(g * 10 + k);
      if (!row) break;
      if (whole(row->type) == static_cast<std::uint32_t>(c::kCopyTypeBoss)) stars += 3;
    }
  }
  return stars;
}

// --- progress and open checks ---------------------------------------------------------

std::uint32_t CopyData::getMaxPassCopy(std::uint32_t type, bool strict) const {
  // For the normal type this is simply the highest key in the copy log. For elite a copy counts
  // once its elite boss has a record, and strict also demands a round below kNotPassedRound. The
  // result is 0 when nothing qualifies.
  std::uint32_t max = 0;
  for (const auto& [id, log] : user().copy_log_map) {
    if (type == r::kElite && !hasPassBoss(r::eliteBossId(id), r::kElite, strict)) continue;
    max = std::max(max, id);
  }
  return max;
}

std::uint32_t CopyData::getMaxPassCopyStart(int minStars, std::uint32_t type) const {
  std::uint32_t max = 0;
  for (const auto& [id, log] : user().copy_log_map) {
    // Stars are read for the requested type, so the same copy may qualify as normal and fail as
    // elite.
    if (getCopyStars(id, type).first < minStars) continue;
    if (type == r::kElite && !hasPassBoss(r::eliteBossId(id), r::kElite, false)) continue;
    max = std::max(max, id);
  }
  return max;
}

// A copy recorded in the user data wins over the log, even if its id is lower than the highest
// passed one.
std::uint32_t CopyData::getMaxCopyId() const {
  return user().copy.copy_id != 0 ? user().copy.copy_id : getMaxPassCopy();
}

const std::vector<std::uint32_t>& CopyData::sortedCopyIds() {
  // Filled on the first call and reused afterwards, so the design tables must be loaded before
  // anything asks for the next copy. An empty result is kept as well.
  if (!sortedIds_) {
    sortedIds_.emplace();
    for (double id : server::sortedCopyIds()) sortedIds_->push_back(whole(id));
  }
  return *sortedIds_;
}

std::uint32_t CopyData::getNextCopyId(std::uint32_t type) {
  const std::uint32_t max = getMaxPassCopy(type, false);
  // Elite has no successor step: the highest copy with an elite boss record is itself the answer.
  if (type == r::kElite) return max;
  const auto& ids = sortedCopyIds();
  if (ids.empty()) return 0;
  auto it = std::lower_bound(ids.begin(), ids.end(), max);
  // With ids 11, 12 and 21, a highest pass of 12 leads to 21 and one of 21 to 0, meaning no copy
  // is left. A new account has 0, which is not in the list, and starts at 11; so does an id the
  // table no longer holds.
  if (it == ids.end() || *it != max) return ids.front();
  ++it;
  return it == ids.end() ? 0 : *it;
}

bool CopyData::hasPassBoss(std::uint32_t bossId, std::uint32_t type, bool strict) const {
  auto round = roundOf(bossId, type);
  if (!round) return false;
  // A non-strict elite query accepts a record whose round still says not passed, which is how an
  // elite boss can be open without being beaten. Normal bosses always need a round below
  // kNotPassedRound.
  return (type == r::kElite && !strict) || *round < r::kNotPassedRound;
}

bool CopyData::checkClearance(std::uint32_t copyId) const { return r::isCleared(copyId, getMaxPassCopy()); }

bool CopyData::checkNotClearance(std::uint32_t passedCopy, std::uint32_t nextCopy,
                                 std::uint32_t areaId) {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  // True only while the copy scene is showing the given area and nextCopy is exactly the step
  // after the progress made so far. The area compared is the one setCurrAreaInfo stored.
  return area_id == areaId && scenes && scenes->isSceneName("copyUI") && checkClearance(passedCopy) &&
         !checkClearance(nextCopy) && getNextCopyId(r::kNormal) == nextCopy;
}

std::optional<trans::SCopyLog> CopyData::getCopyLogById(std::uint32_t copyId) const {
  for (const auto& [id, log] : user().copy_log_map) {
    // Matches the log's own copy_id instead of the map key, hence the scan in place of a find.
    if (log.copy_id == copyId) return log;
  }
  return std::nullopt;
}

// Level is tested before the task, so a player lacking both hears about the level. Without a level
// argument the team level is used, or 0 if that is unknown. A level refusal has no text when the
// area is not given or not found.
OpenCheck CopyData::checkOpenAreaBy(std::uint32_t copyId, std::optional<std::uint32_t> level,
                                    std::optional<std::uint32_t> areaId) const {
  auto row = server::findCopy(copyId);
  if (!row) return {false, kNoCopy, false};
  const std::uint32_t have = level ? *level : gameData().teamLevel().value_or(0);
  if (have < whole(row->level)) {
    auto area = areaId ? server::findArea(*areaId) : nullptr;
    if (!area) return {false, "", false};
    return {false, fmt::format("战队等级达到{}级开启", whole(area->level)), true};
  }
  const std::uint32_t task = whole(row->task);
  if (task > 0 && !ports::taskPort().hasLogTask(task)) return {false, kNeedTask, false};
  return {true, "", false};
}

bool CopyData::checkOpenCopy(std::uint32_t copyId, bool silent) const {
  std::string refusal;
  auto row = server::findCopy(copyId);
  if (!row) {
    refusal = kNoCopy;
  } else if (gameData().teamLevel().value_or(0) < whole(row->level)) {
    refusal = fmt::format("战队等级达到{}级开启", whole(row->level));
  } else if (whole(row->task) > 0 && !ports::taskPort().hasLogTask(whole(row->task))) {
    refusal = kNeedTask;
  }
  // The chain above stops at the first reason, so at most one tip is shown. silent suppresses the
  // tip but not the refusal.
  if (refusal.empty()) return true;
  if (!silent) manager::floatingTips().showError(refusal);
  return false;
}

// An area is as open as its first copy.
OpenCheck CopyData::checkOpenArea(std::uint32_t areaId) const {
  return checkOpenAreaBy(r::firstCopyOfArea(areaId), gameData().teamLevel().value_or(0), areaId);
}

bool CopyData::checkOpenCopyBy(std::uint32_t copyId, std::uint32_t type) {
  // For elite a boss record is enough, beaten or not, since the query is not strict.
  if (type == r::kElite) return hasPassBoss(r::eliteBossId(copyId), r::kElite, false);
  const std::uint32_t next = getNextCopyId(r::kNormal);
  // With every copy passed there is no next one; a passed copy stays open.
  return copyId <= next || (next == 0 && copyId != 0 && checkClearance(copyId));
}

// --- campaign map lists and boss marks ------------------------------------------------

std::vector<std::uint32_t> CopyData::getAreaCopyList(std::uint32_t areaId, std::uint32_t type,
                                                     bool filter, bool contiguous) {
  // The next normal copy bounds both types: an elite copy is never listed beyond normal progress
  // when filter is set.
  const std::uint32_t next = getNextCopyId(r::kNormal);
  std::vector<std::uint32_t> list;
  for (std::uint32_t g : groupsOf(areaId)) {
    const std::uint32_t copyId = r::firstCopyOfGroup(g);
    if (!filter) {
      list.push_back(copyId);
    } else if (copyId <= next) {
      // With contiguous set, the first elite copy that has a record opens the list, and later
      // groups up to next join without their own check, so the list has no holes. Otherwise each
      // elite copy must have its record.
      if (type != r::kElite || (contiguous && !list.empty()) ||
          hasPassBoss(r::eliteBossId(copyId), r::kElite, false))
        list.push_back(copyId);
    }
  }
  return list;
}

CopyData::AreaLists CopyData::getAllAreaCopyList() {
  AreaLists lists;
  const std::uint32_t last = r::areaOf(getNextCopyId(r::kNormal));
  for (std::uint32_t a = 1; a <= last; ++a) {
    auto normal = getAreaCopyList(a, r::kNormal, false, false);
    // Empty lists get no entry. getPresentType relies on this: a missing entry becomes state 0,
    // and back() is never called on an empty list.
    if (!normal.empty()) lists[r::kNormal][a] = std::move(normal);
    auto elite = getAreaCopyList(a, r::kElite, true, true);
    if (!elite.empty()) lists[r::kElite][a] = std::move(elite);
  }
  return lists;
}

// The state climbs in order: 0 no copies listed, 1 last listed copy not passed, 2 pass reward
// waiting, 3 pass reward taken but stars short, 4 full-star reward waiting, 5 both taken. Each
// test assumes the earlier ones have failed to match, so they cannot be reordered.
int CopyData::getPresentType(std::uint32_t areaId, std::uint32_t type, int earned, int obtainable) {
  const auto lists = getAllAreaCopyList();
  auto byType = lists.find(type);
  if (byType == lists.end()) return 0;
  auto list = byType->second.find(areaId);
  if (list == byType->second.end()) return 0;
  // Strict on purpose of the state: an elite boss that has a record but was not beaten must not
  // release the pass reward.
  if (getMaxPassCopy(type, true) < list->second.back()) return 1;
  const auto& logs = user().area_log_map;
  auto log = logs.find(areaId);
  const bool elite = type == r::kElite;
  if (log == logs.end() || (elite ? log->second.elite_pass_take_time : log->second.normal_pass_take_time) == 0)
    return 2;
  if (earned != obtainable) return 3;
  return (elite ? log->second.elite_full_take_time : log->second.normal_full_take_time) == 0 ? 4 : 5;
}

std::optional<std::pair<std::vector<trans::S3UInt32>, int>> CopyData::getCopyAreaReward(
    std::uint32_t areaId, std::uint32_t showType) {
  auto area = server::findArea(areaId);
  if (!area) return std::nullopt;
  const int state = getPresentType(areaId, showType, getAreaGetStar(areaId, showType), getAreaAllStars(areaId));
  const bool elite = showType == r::kElite;
  // States 0 to 2 show the pass reward, 3 to 5 the full-star one, so the display moves on as soon
  // as the pass reward is taken.
  const auto& rewardId = state <= 2 ? (elite ? area->elite_pass_reward : area->normal_pass_reward)
                                    : (elite ? area->elite_full_reward : area->normal_full_reward);
  auto reward = server::findReward(whole(rewardId));
  if (!reward) return std::nullopt;
  std::vector<trans::S3UInt32> coins;
  for (const auto& t : reward->coins) coins.push_back(triple(t));
  return std::make_pair(std::move(coins), state);
}

void CopyData::initAreaBossList() {
  const std::uint32_t max = getMaxPassCopy();
  // Without any passed copy the existing lists are left untouched rather than emptied.
  if (max == 0) return;
  // One pass over each boss log, bucketed by area: a late account has dozens of areas
  // and hundreds of bosses, and asking every area in turn walked every log once per area.
  const std::uint32_t last = r::areaOf(max);
  for (const std::uint32_t type : {r::kNormal, r::kElite}) {
    // Area numbers index the vector directly; they start at 1, so it needs last + 1 slots and slot
    // 0 stays empty.
    std::vector<std::vector<BossRecord>> byArea(last + 1);
    for (const auto& [boss, round] : roundMap(type)) {
      const std::uint32_t area = r::areaOf(r::copyOfBoss(type, boss));
      if (area == 0 || area > last) continue;
      if (auto rec = getBossData(area, type, boss, round)) byArea[area].push_back(*rec);
    }
    for (std::uint32_t a = 1; a <= last; ++a) {
      std::stable_sort(byArea[a].begin(), byArea[a].end(),
                       [](const BossRecord& x, const BossRecord& y) { return x.copy_id < y.copy_id; });
      // Assigning replaces the old list, so running this again adds no duplicates. Areas without
      // bosses receive empty lists for both types.
      areaBossList[a][type] = std::move(byArea[a]);
    }
  }
}

// Applies the same filter and order as initAreaBossList to one area, but walks the whole boss log
// to do so and stores nothing.
std::vector<BossRecord> CopyData::getPassBossList(std::uint32_t areaId, std::uint32_t type) const {
  std::vector<BossRecord> list;
  for (const auto& [boss, round] : roundMap(type)) {
    if (auto rec = getBossData(areaId, type, boss, round)) list.push_back(*rec);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const BossRecord& a, const BossRecord& b) { return a.copy_id < b.copy_id; });
  return list;
}

std::optional<BossRecord> CopyData::getBossData(std::uint32_t areaId, std::uint32_t type,
                                                std::uint32_t bossId, std::uint32_t round) const {
  const std::uint32_t copyId = r::copyOfBoss(type, bossId);
  // An unbeaten normal boss is dropped here, while an elite one is kept with its round so that it
  // can be listed as open.
  if (type != r::kElite && round >= r::kNotPassedRound) return std::nullopt;
  // Without a walk copy the limit is 0, which rejects any boss whose copy id is above 0.
  const std::uint32_t walkId = copy ? copy->copy_id : 0;
  if (r::areaOf(copyId) != areaId || copyId > walkId) return std::nullopt;
  return BossRecord{copyId, bossId, round, type};
}

bool CopyData::hasAreaBoss(std::uint32_t areaId, std::uint32_t type, std::uint32_t bossId) const {
  auto area = areaBossList.find(areaId);
  if (area == areaBossList.end()) return false;
  auto list = area->second.find(type);
  if (list == area->second.end()) return false;
  return std::any_of(list->second.begin(), list->second.end(),
                     [&](const BossRecord& b) { return b.boss_id == bossId; });
}

void CopyData::addAreaBoss(std::uint32_t areaId, std::uint32_t type, const BossRecord& boss) {
  auto& area = areaBossList[areaId];
  // The bare subscripts create empty lists for both types, so a new area entry has the same shape
  // as one made by initAreaBossList.
  area[r::kNormal];
  area[r::kElite];
  area[type].push_back(boss);
}

void CopyData::addNewBoss(std::uint32_t type, std::uint32_t bossId, std::uint32_t round) {
  const std::uint32_t areaId = r::areaOf(r::copyOfBoss(type, bossId));
  // A boss already listed for the area is not announced a second time. newAreaBossList holds one
  // boss per area and type, so a later new boss replaces an earlier mark.
  if (hasAreaBoss(areaId, type, bossId)) return;
  if (auto rec = getBossData(areaId, type, bossId, round)) {
    newAreaBossList[areaId][type] = *rec;
    addAreaBoss(areaId, type, *rec);
  }
}

std::optional<BossRecord> CopyData::getNewBoss(std::uint32_t areaId, std::uint32_t type) const {
  auto area = newAreaBossList.find(areaId);
  if (area == newAreaBossList.end()) return std::nullopt;
  auto rec = area->second.find(type);
  if (rec == area->second.end()) return std::nullopt;
  return rec->second;
}

// Removes just the "new" mark; the boss itself stays in areaBossList.
void CopyData::clearNewBoss(std::uint32_t areaId, std::uint32_t type) {
  auto area = newAreaBossList.find(areaId);
  if (area != newAreaBossList.end()) area->second.erase(type);
}

// --- the walk copy --------------------------------------------------------------------

const trans::S3UInt32* CopyData::chunkAt(std::int64_t position) const {
  // Positions start at 1, so with 5 chunks 1 to 5 are valid and 0 or 6 give null. The pointer
  // refers into the stored copy and must not be kept across setWalkCopy.
  if (!copy || position < 1 || position > static_cast<std::int64_t>(copy->chunk.size())) return nullptr;
  return &copy->chunk[static_cast<std::size_t>(position - 1)];
}

const trans::S3UInt32* CopyData::rewardAt(std::int64_t position) const {
  // Checked against the reward list's own size, because a record can hold fewer rewards than
  // chunks.
  if (!copy || position < 1 || position > static_cast<std::int64_t>(copy->reward.size())) return nullptr;
  return &copy->reward[static_cast<std::size_t>(position - 1)];
}

const std::vector<trans::S3UInt32>* CopyData::coinsAt(std::int64_t position) const {
  if (!copy || position < 1 || position > static_cast<std::int64_t>(copy->coins.size())) return nullptr;
  return &copy->coins[static_cast<std::size_t>(position - 1)];
}

const trans::S3UInt32* CopyData::getCurrChunk() const {
  // posi counts the chunks already done: 0 means the first chunk is current, and posi equal to the
  // chunk count means the copy is finished and yields null.
  return copy ? chunkAt(std::int64_t{copy->posi} + 1) : nullptr;
}

std::optional<CopyData::NextFight> CopyData::getNextFight() const {
  if (!copy) return std::nullopt;
  // The search begins at the current chunk, not behind it, and passes over chunks that are not
  // fights.
  for (std::int64_t p = std::max<std::int64_t>(std::int64_t{copy->posi} + 1, 1);
       p <= static_cast<std::int64_t>(copy->chunk.size()); ++p) {
    const auto& chunk = *chunkAt(p);
    if (chunk.cate != static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet) &&
        chunk.cate != static_cast<std::uint32_t>(c::kCopyEventTypeFight))
      continue;
    const std::uint32_t key = fightKey(chunk);
    auto fight = copy->fight.find(key);
    auto seed = copy->seed.find(key);
    if (fight == copy->fight.end() || seed == copy->seed.end()) {
      core::logMgr().error(fmt::format("copy {}: the fight at position {} has no {} under key {}",
                                       copy->copy_id, p, fight == copy->fight.end() ? "fight" : "seed", key));
      // A fight without its data ends the search; moving on to a later fight would skip one the
      // player still has to face.
      return std::nullopt;
    }
    return NextFight{&fight->second, seed->second.value, key};
  }
  return std::nullopt;
}

// The monster id is filled for a meet chunk alone; other kinds, plain fights included, return 0
// beside the copy id.
std::pair<std::uint32_t, std::uint32_t> CopyData::getCurrCopyMonster() const {
  const auto* chunk = getCurrChunk();
  const bool meet = chunk && chunk->cate == static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet);
  return {copy ? copy->copy_id : 0, meet ? chunk->objid : 0};
}

bool CopyData::storyFights(const trans::S3UInt32& chunk) const {
  if (!copy || chunk.cate != static_cast<std::uint32_t>(c::kCopyEventTypeGut)) return false;
  const auto gut = copy->gut.find(chunk.objid);
  if (gut == copy->gut.end()) return false;
  for (const auto& e : gut->second.event)
    if (e.cate == static_cast<std::uint32_t>(c::kGutTypeFight)) return true;
  return false;
}

std::uint32_t CopyData::getChunkStrength() const {
  if (!copy) return 0;
  const std::int64_t p = std::int64_t{copy->posi} + 1;
  const auto* chunk = chunkAt(p);
  const auto* reward = rewardAt(p);
  if (!chunk || !reward) return 0;
  // A meet chunk costs the monster's own strength once index is nonzero. In the remaining cases
  // the cost sits in the cate field of the reward at the same position.
  if (chunk->cate == static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet) && copy->index != 0) {
    auto monster = server::findMonster(chunk->objid);
    return monster ? whole(monster->strength) : 0;
  }
  return reward->cate;
}

std::uint32_t CopyData::useChunkStrength() {
  const std::uint32_t cost = getChunkStrength();
  // strength gathers what has been spent on top of the player's stamina value. With stamina 50, 5
  // already spent and a cost of 6, it becomes 11 and the HUD shows 39.
  strength += cost;
  bool known = false;
  // Signed 64-bit arithmetic lets the remainder go below 0 instead of wrapping; the HUD then keeps
  // its last value.
  const std::int64_t left = std::int64_t{playerStamina(known)} - strength;
  if (known && left >= 0) copy_ports::copyHudPort().setStrengthValue(left);
  return cost;
}

bool CopyData::enabledSearch() const {
  bool known = false;
  const std::int64_t stamina = playerStamina(known);
  if (!known || !copy) return false;
  // Compares with what remains after earlier spending: stamina 50 with 47 spent leaves 3, so a
  // chunk costing 6 is refused.
  return std::int64_t{getChunkStrength()} <= stamina - std::int64_t{strength};
}

std::pair<std::int64_t, std::int64_t> CopyData::getCopyGuage(std::uint32_t copyId) const {
  // The walk copy reports its real position against its chunk count. Any other copy reports the
  // table's guage twice, which reads as complete.
  if (copy && copy->copy_id == copyId) return {copy->posi, static_cast<std::int64_t>(copy->chunk.size())};
  auto row = server::findCopy(copyId);
  const std::int64_t guage = row ? whole(row->guage) : 0;
  return {guage, guage};
}

// --- presentation ---------------------------------------------------------------------

std::string CopyData::getCopyName(std::uint32_t copyId) {
  auto row = server::findCopy(copyId);
  return row && row->name ? *row->name : std::to_string(copyId);
}

std::string CopyData::getSearchName(std::uint32_t chunkCate) {
  switch (chunkCate) {
    case 2: return "宝箱";
    case 3: return "奖励";
    case 4: return "剧情";
    case 5: return "商人";
    case 6: return "战斗";
    case 7: return "迎敌";
    default: return "";
  }
}

std::optional<std::string> CopyData::getCurrCopyMusic() {
  // Follows normal progress rather than the copy being walked. No row gives nullopt, while a row
  // without music gives an empty string.
  auto row = server::findCopy(getNextCopyId(r::kNormal));
  if (!row) return std::nullopt;
  return row->bg_sound.value_or("");
}

std::optional<std::uint32_t> CopyData::getCopyMap(std::optional<std::uint32_t> copyId) const {
  auto row = server::findCopy(copyId ? *copyId : (copy ? copy->copy_id : 0));
  if (!row) return std::nullopt;
  // mapid is a pair: its first part is used here, its second by getWarMap. 0 means the row has no
  // map, nullopt that there is no row.
  return row->mapid ? whole(row->mapid->first) : 0;
}

std::optional<std::uint32_t> CopyData::getWarMap(std::optional<std::uint32_t> copyId) const {
  auto row = server::findCopy(copyId ? *copyId : (copy ? copy->copy_id : 0));
  if (!row) return std::nullopt;
  return row->mapid ? whole(row->mapid->second) : 0;
}

std::pair<std::vector<trans::S3UInt32>, std::uint32_t> CopyData::getCopyResultInfo(
    const std::vector<trans::S3UInt32>& rewards) {
  std::pair<std::vector<trans::S3UInt32>, std::uint32_t> out{{}, 0};
  for (const auto& reward : rewards) {
    // Team experience is summed apart from the list: entries of 30 and 20 beside one item return
    // that item and 50. The other rewards keep their order.
    if (reward.cate == static_cast<std::uint32_t>(c::kCoinTeamXp)) out.second += reward.val;
    else out.first.push_back(reward);
  }
  return out;
}

void CopyData::setCurrAreaInfo(std::uint32_t area, std::uint32_t type, std::uint32_t boss,
                               std::uint32_t copyId) {
  area_id = area;
  area_type = type;
  boss_id = boss;
  copy_id = copyId;
}

void CopyData::clearCopyParam() {
  isMonsterBoss = false;
  fightBossID = 0;
  starReward.reset();
  getBossReward.clear();
}

std::vector<std::string> CopyData::checkCopyRecord(const trans::SUserCopy& record) {
  std::vector<std::string> problems;
  const auto chunks = static_cast<std::int64_t>(record.chunk.size());
  // posi equal to the chunk count is valid, since a finished copy stands there.
  if (record.posi < 0 || record.posi > chunks)
    problems.push_back(fmt::format("posi {} outside its {} chunks", record.posi, chunks));
  if (static_cast<std::int64_t>(record.reward.size()) < chunks)
    problems.push_back(fmt::format("reward has {} entries for {} chunks", record.reward.size(), chunks));
  if (static_cast<std::int64_t>(record.coins.size()) < chunks)
    problems.push_back(fmt::format("coins has {} lists for {} chunks", record.coins.size(), chunks));
  for (std::size_t i = 0; i < record.chunk.size(); ++i) {
    const auto& chunk = record.chunk[i];
    if (chunk.cate < 2 || chunk.cate > 7) {
      problems.push_back(fmt::format("chunk {} has unknown kind {}", i + 1, chunk.cate));
      // An unknown kind is reported once and its fight data is not examined.
      continue;
    }
    if (chunk.cate != static_cast<std::uint32_t>(c::kCopyEventTypeFightMeet) &&
        chunk.cate != static_cast<std::uint32_t>(c::kCopyEventTypeFight))
      continue;
    const std::uint32_t key = fightKey(chunk);
    if (!record.fight.count(key)) problems.push_back(fmt::format("chunk {} has no fight under key {}", i + 1, key));
    if (!record.seed.count(key)) problems.push_back(fmt::format("chunk {} has no seed under key {}", i + 1, key));
  }
  return problems;
}

void CopyData::setWalkCopy(const trans::SUserCopy& record) {
  // Problems are logged but do not stop the record from being stored; the position lookups return
  // null for entries it lacks.
  for (const auto& problem : checkCopyRecord(record))
    core::logMgr().error(fmt::format("copy record {}: {}", record.copy_id, problem));
  copy = record;
}

// Boss lists and records belong to one account and must not show up under the next. sortedIds_
// stays, as it comes from the design tables and not from the player.
void CopyData::clearLoginState() {
  refusedOpen.reset();
  wait_open = false;  // the open in flight goes with the login
  starReward.reset();
  areaBossList.clear();
  newAreaBossList.clear();
  bossRecordData.clear();
  bossRecordTime.clear();
  bossRecordID = 0;
}

CopyData& copyData() { return core::use<CopyData>(); }

// --- MonsterData ----------------------------------------------------------------------

namespace MonsterData {

// The number goes through whole first, so a table value of 12.0 names 12.png.
std::string getAvatarUrl(double avatar) { return fmt::format("image/icon/avatar/{}.png", whole(avatar)); }
std::string getBodyUrl(double avatar) { return fmt::format("image/body/{}.png", whole(avatar)); }
std::string getPhotoUrl(double avatar) { return fmt::format("image/photo/{}.png", whole(avatar)); }

// nullopt means the monster has no talk row; a row with an empty cell gives an empty string.
std::optional<std::string> getTalk(std::uint32_t monsterId) {
  auto row = server::findMonsterTalk(monsterId);
  if (!row) return std::nullopt;
  return row->talk.value_or("");
}

}  // namespace MonsterData

}  // namespace game
