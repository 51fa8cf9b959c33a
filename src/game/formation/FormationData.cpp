/*
 * Keeps line-ups per formation type as flat lists of entries (guid, attr, slot) and answers who
 * stands where, what may move and what a tap hits. Queries and edits go through getTypeData, which
 * hands out a live reference to the player's own stored list or, while another player is viewed,
 * to that player's list. Edits change this list in place, and sendToServer later posts the
 * player's own copy. Limits come from the team level and static tables. Unit records are resolved
 * from the player's data, another player's panel or robot tables. Window state held here is reset
 * by clear, also on logout.
 */
#include "game/formation/FormationData.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/struct/Station.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/player/GameData.h"
#include "game/player/QualityData.h"
#include "game/player/UserData.h"
#include "game/session/IncomingDispatch.h"
#include "game/session/Session.h"
#include "game/soldier/SoldierData.h"
#include "manager/FloatingTips.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;

// The station grid is laid out in this size, so a point given to hitTest has to be in the same
// coordinates.
constexpr std::uint32_t kDesignW = 1136;
constexpr std::uint32_t kDesignH = 640;

// Turns a nullable table number into an unsigned count: unset, zero and negative give 0, fractions
// are cut (2.9 gives 2), and 5e9 is capped at 0xffffffff because casting an out-of-range double is
// undefined.
std::uint32_t whole(const server::Number& n) {
  if (!n || *n <= 0) return 0;
  return *n >= 4294967295.0 ? 0xffffffffu : static_cast<std::uint32_t>(*n);
}
std::uint32_t whole(double n) {
  // The negated test also catches NaN, for which every ordered comparison is false, so NaN gives
  // 0.
  if (!(n > 0)) return 0;
  return n >= 4294967295.0 ? 0xffffffffu : static_cast<std::uint32_t>(n);
}

struct Recommend {
  const char* hero;
  const char* totem;
  std::uint32_t equipType;  // 0: none
  std::uint32_t totemType;
};

// Returns null for a type without a row. getRecommendText then falls back to the common row, while
// isRecommend answers false.
const Recommend* recommendRow(std::uint32_t type) {
  static const std::map<std::uint32_t, Recommend> rows = {
      {c::kFormationTypeCommon, {"点击头像进行上下阵操作", "点击图腾进行上下阵操作", 0, 0}},
      {c::kFormationTypeTrialSurvival, {"本玩法推荐使用板甲英雄", "本玩法推荐使用土系图腾", 4, 1}},
      {c::kFormationTypeTrialStrength, {"本玩法推荐使用锁甲英雄", "本玩法推荐使用火系图腾", 3, 2}},
      {c::kFormationTypeTrialAgile, {"本玩法推荐使用皮甲英雄", "本玩法推荐使用风系图腾", 2, 4}},
      {c::kFormationTypeIntelligence, {"本玩法推荐使用布甲英雄", "本玩法推荐使用水系图腾", 1, 3}},
  };
  auto it = rows.find(type);
  return it == rows.end() ? nullptr : &it->second;
}

bool isArenaType(std::uint32_t type) {
  return type == c::kFormationTypeSingleArenaAct || type == c::kFormationTypeSingleArenaDef;
}

// Panels of different kinds, seen through the fields the lookups read.
trans::SUserTombPanel asTombPanel(const trans::SUserSingleArenaPanel& p) {
  // Copies just the fields the unit lookups read. fightextable_map is not among them, so
  // getFightByPanel finds no fight values in a panel converted here.
  trans::SUserTombPanel out;
  out.simple = p.simple;
  out.info = p.info;
  out.formation_map = p.formation_map;
  out.soldier_map = p.soldier_map;
  out.totem_info = p.totem_info;
  return out;
}

}  // namespace

const engine::Color3B FormationData::DEFAULT_NAME_COLOR{229, 255, 167};

FormationData& formationData() { return core::use<FormationData>(); }

// The stations have to be filled before the box sizes are derived from them. Slots 0 and 2 lie two
// columns apart, so a quarter of that span is half a column when slot 1 is midway: a span of 400
// gives boxW_ 100, and neighbouring boxes meet without overlapping.
FormationData::FormationData() {
  fight::StationList grid(kDesignW, kDesignH);
  for (const auto& s : grid) stations_.push_back(s.pos());
  boxW_ = std::abs(stations_[2].x - stations_[0].x) / 4;
  boxH_ = std::abs(stations_[7].y - stations_[1].y) / 4;
  clear();
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

// The handler captures this, so it must be removed before the object goes. During shutdown the
// service root or the event manager may already be absent, hence the lookups that can yield null.
FormationData::~FormationData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
}

// Resets window and viewing state but leaves the stored line-ups in gameData alone. Pointers that
// getPanel returned for arena targets are dangling after this, as their storage is emptied.
void FormationData::clear() {
  arenaPanels_.clear();
  style = STYLE_ONE;
  type = c::kFormationTypeCommon;
  attr = c::kAttrSoldier;
  okFun = nullptr;
  cancelFun = nullptr;
  oppFormation.reset();
  oppFightValue.reset();
  oppExData.reset();
  helpFormation.reset();
  isMonsterBoss = false;
  monsterId = 0;
  reopen = false;
  backupData.reset();
  lastUpIndex.reset();
  lastFightValue.reset();
  otherFormatData.reset();
}

// --- store ---------------------------------------------------------------------------

std::map<std::uint32_t, FormationData::List>& FormationData::getData() {
  return gameData().user.formation_map;
}

// The reference is live: changes through it change the stored list. While another player is
// viewed, t does not select anything, since that player's panel carries a single list. The
// operator[] lookup also creates an empty own list for a type not seen before.
FormationData::List& FormationData::getTypeData(std::uint32_t t) {
  auto& own = getData()[t];
  if (LookOther() && otherFormatData) return otherFormatData->formation_map;
  return own;
}

void FormationData::setTypeData(std::uint32_t t, List list) { getData()[t] = std::move(list); }

trans::SUserFormation FormationData::createFormation(std::uint32_t t, std::uint32_t guid, std::uint32_t a,
                                                     std::uint32_t slot) {
  trans::SUserFormation f;
  f.guid = guid;
  f.attr = a;
  f.formation_type = t;
  f.formation_index = slot;
  return f;
}

// The pointer leads into the stored list, so adding or erasing entries can invalidate it; use it
// at once or copy the entry.
const trans::SUserFormation* FormationData::getDataByIndex(std::uint32_t t, std::uint32_t slot) {
  for (const auto& e : getTypeData(t))
    if (e.formation_index == slot) return &e;
  return nullptr;
}

// Both attr and guid must match, so a soldier and a totem with the same guid stay distinct.
// kPosMax means not placed, and getIsUp relies on that.
std::uint32_t FormationData::getIndexByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a) {
  for (const auto& e : getTypeData(t))
    if (e.attr == a && e.guid == guid) return e.formation_index;
  return kPosMax;
}

bool FormationData::getIsUp(std::uint32_t t, std::uint32_t guid, std::uint32_t a) {
  return getIndexByGuid(t, guid, a) != kPosMax;
}

FormationData::List FormationData::getAttrList(std::uint32_t t, std::uint32_t a) {
  List out;
  for (const auto& e : getTypeData(t))
    if (e.attr == a) out.push_back(e);
  return out;
}

std::size_t FormationData::getCount(std::uint32_t t, std::uint32_t a) { return getCountByList(getTypeData(t), a); }

// --- slot rules ----------------------------------------------------------------------

std::uint32_t FormationData::teamLevel() {
  const auto* simple = gameData().simple();
  return simple ? simple->team_level : 0;
}

// A slot without a table row reports level 0 and so counts as open. Code that accepts arbitrary
// slots has to test against kPosMax as well, as checkCanMove does.
std::uint32_t FormationData::getIndexOpenLevel(std::uint32_t slot) {
  auto row = server::findFormationIndex(slot);
  return row ? whole(row->level) : 0;
}

bool FormationData::isIndexOpen(std::uint32_t slot) { return getIndexOpenLevel(slot) <= teamLevel(); }

// Finds the locked slot with the lowest opening level, ties going to the lower index. At level 10
// with slots opening at 10, 12, 12 and 15, it returns the lower-indexed of the two at 12. Null
// means no slot is left to open.
server::FormationIndexPtr FormationData::getNextOpenIndex() {
  const std::uint32_t level = teamLevel();
  server::FormationIndexPtr best;
  std::uint32_t bestLevel = 0;
  for (const auto& [key, row] : *server::staticDataMgr().data<server::FormationIndexTable>()) {
    const std::uint32_t open = whole(row->level);
    if (open <= level) continue;
    if (!best || open < bestLevel || (open == bestLevel && row->index < best->index)) {
      best = row;
      bestLevel = open;
    }
  }
  return best;
}

// The cap is the smaller of two limits: the count the level row allows and the number of open
// slots of that kind. With 5 heroes allowed but 4 front slots open, the result is 4. A level
// without a row gives 0.
std::uint32_t FormationData::getMaxUpCount(std::uint32_t a) {
  const std::uint32_t level = teamLevel();
  auto row = server::findLevel(level);
  const std::uint32_t byLevel =
      row ? whole(a == c::kAttrTotem ? row->formation_totem_count : row->formation_count) : 0;
  // The open slots are counted once per team level and cached as (front, totem), so the table is
  // not walked on each call. The cache relies on the slot table staying unchanged.
  auto it = MAX_UP_COUNT.find(level);
  if (it == MAX_UP_COUNT.end()) {
    std::pair<std::uint32_t, std::uint32_t> counts{0, 0};
    for (const auto& [key, slotRow] : *server::staticDataMgr().data<server::FormationIndexTable>()) {
      // A row with no level set counts as open from the start.
      if (slotRow->level && whole(slotRow->level) > level) continue;
      if (isTotemPos(whole(slotRow->index)))
        ++counts.second;
      else
        ++counts.first;
    }
    it = MAX_UP_COUNT.emplace(level, counts).first;
  }
  const std::uint32_t open = a == c::kAttrTotem ? it->second.second : it->second.first;
  return std::min(byLevel, open);
}

// Checks just the head count; whether a suitable slot is free is found out in upByGuid.
bool FormationData::checkCanUp(std::uint32_t t, std::uint32_t, std::uint32_t a) {
  return getCount(t, a) < getMaxUpCount(a);
}

// Rules are tested in order and the first one broken supplies the message, so a closed slot is
// reported as closed even if it is also of the wrong kind. An occupied slot is no obstacle here,
// because switchIndex swaps the two units.
bool FormationData::checkCanMove(std::uint32_t, std::uint32_t, std::uint32_t a, std::uint32_t slot,
                                 bool showErrors) {
  auto refuse = [&](const char* text) {
    if (showErrors) manager::floatingTips().showError(text);
    return false;
  };
  if (slot >= kPosMax || !isIndexOpen(slot)) return refuse(kClosed);
  if (a == c::kAttrTotem && !isTotemPos(slot)) return refuse(kTotemFront);
  if (a == c::kAttrSoldier && isTotemPos(slot)) return refuse(kFrontTotem);
  if (helpFormation) {
    for (const auto& h : *helpFormation)
      if (h.formation_index == slot) return refuse(kHelpSlot);
  }
  return true;
}

// Slots to try, in order, beginning with the preferred one. Rows 0, 3 and 6 stay within slots 0, 3
// and 6, the other rows within the remaining six, so the search never crosses between the two
// groups. An index past 8 uses row 4.
const std::vector<std::uint32_t>& FormationData::placementRow(std::uint32_t row) {
  static const std::array<std::vector<std::uint32_t>, 9> rows = {{
      {0, 3, 6},
      {1, 4, 7, 2, 5, 8},
      {2, 5, 8, 1, 4, 7},
      {3, 0, 6},
      {4, 1, 7, 2, 5, 8},
      {5, 2, 8, 1, 4, 7},
      {6, 3, 0},
      {7, 4, 1, 2, 5, 8},
      {8, 5, 2, 1, 4, 7},
  }};
  return rows[row < 9 ? row : 4];
}

std::vector<std::uint32_t> FormationData::getRecommendIndexList(std::uint32_t t, std::uint32_t guid,
                                                                std::uint32_t a) {
  if (a == c::kAttrTotem) return placementRow(3);
  auto unit = getJsonByGuid(t, guid, a, false, std::nullopt, false);
  if (!unit.soldier) return placementRow(4);
  const double pref = unit.soldier->formation.value_or(0);
  // The preference is a double from a table, so range and wholeness are checked before it becomes
  // an index: 2.5 or 9 is logged and replaced by row 4. NaN is caught too, as it differs from its
  // own floor.
  if (pref < 0 || pref > 8 || pref != std::floor(pref)) {
    // The table holds only slots; anything else stands in the middle row.
    core::logMgr().error("英雄站位数据错误：", unit.soldier->id, " formation=", pref);
    return placementRow(4);
  }
  return placementRow(static_cast<std::uint32_t>(pref));
}

// --- edits ---------------------------------------------------------------------------

bool FormationData::upByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a, bool send) {
  if (!checkCanUp(t, guid, a) || getIsUp(t, guid, a)) return false;
  const auto order = getRecommendIndexList(t, guid, a);
  auto& list = getTypeData(t);
  bool placed = false;
  for (std::uint32_t slot : order) {
    if (!isIndexOpen(slot)) continue;
    auto it = std::find_if(list.begin(), list.end(), [slot](const auto& e) { return e.formation_index == slot; });
    if (it == list.end()) {
      // A helper's slot has no entry in this list, so it would look free; it must be looked up
      // separately.
      if (helpFormation && std::any_of(helpFormation->begin(), helpFormation->end(),
                                       [slot](const auto& h) { return h.formation_index == slot; }))
        continue;
      list.push_back(createFormation(t, guid, a, slot));
      placed = true;
    } else if (it->guid == 0) {
      // An entry with guid 0 is an empty placeholder. It is reused rather than joined by a second
      // entry for the same slot, and sendToServer strips those left over.
      it->attr = a;
      it->guid = guid;
      placed = true;
    }
    if (placed) {
      lastUpIndex = slot;
      break;
    }
  }
  if (placed && send) sendToServer(t);
  return placed;
}

// Changes the list without sending it; the caller has to call sendToServer to make the removal
// known.
bool FormationData::downByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a) {
  auto& list = getTypeData(t);
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.attr == a && e.guid == guid; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Three outcomes: nullopt when there is no target or it equals the source, false when the source
// is empty or the move is refused, true when done. Nothing is sent.
std::optional<bool> FormationData::switchIndex(std::uint32_t t, std::uint32_t from, std::optional<std::uint32_t> to) {
  if (!to || *to == from) return std::nullopt;
  auto& list = getTypeData(t);
  auto moved = std::find_if(list.begin(), list.end(), [from](const auto& e) { return e.formation_index == from; });
  if (moved == list.end()) return false;
  if (!checkCanMove(t, moved->guid, moved->attr, *to, true)) return false;
  // The unit in the target slot takes the old slot before the moved one is changed. In the other
  // order, this loop could meet the moved unit itself in the target slot and send it back. Moving
  // 4 to 7 leaves the former unit of 7 in 4.
  for (auto& e : list) {
    if (e.formation_index == *to) {
      e.formation_index = from;
      break;
    }
  }
  moved->formation_index = *to;
  return true;
}

void FormationData::downIllegalRole(std::uint32_t t) {
  auto& list = getTypeData(t);
  // Walking backwards keeps the indexes still to be visited valid, since an erase shifts just the
  // entries behind it.
  for (std::size_t i = list.size(); i-- > 0;)
    if (!isIndexOpen(list[i].formation_index)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// Frees the slots helpers occupy by dropping the player's units from them. Those units are not
// moved elsewhere.
void FormationData::holdFormation(std::uint32_t t, const FormationList& assist) {
  auto& list = getTypeData(t);
  for (const auto& h : assist) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& e) { return e.formation_index == h.formation_index; });
    if (it != list.end()) list.erase(it);
  }
}

// Seeds an empty line-up with a copy of the common one and sends it. A line-up with entries is
// left untouched, and one that was emptied is filled again on the next call.
void FormationData::initFormation(std::uint32_t t) {
  if (LookOther() || t == c::kFormationTypeCommon) return;
  if (!getData()[t].empty()) return;
  getData()[t] = getData()[c::kFormationTypeCommon];
  sendToServer(t);
}

// --- sending and comparing -----------------------------------------------------------

void FormationData::sendToServer(std::uint32_t t, std::function<void()> callback) {
  auto& list = getData()[t];
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i].guid == 0) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  if (t == c::kFormationTypeCommon) UserData::updateFightValue(getFightValue(list));
  trans::PQFormationSet q;
  q.formation_type = t;
  q.formation_list = list;
  if (callback)
    incomingDispatch().sendReturnMsg(q, std::move(callback));
  else
    session().send_msg(q);
  // While a copy is in progress, the campaign is told that its line-up has changed.
  if (t == c::kFormationTypeCommon && gameData().user.copy.copy_id != 0)
    formation_ports::campaignPort().setIsChange(true);
}

// Compares regardless of entry order by sorting both arguments in place, so the caller's lists
// come back reordered. Pass copies if the order matters.
bool FormationData::compare(List& a, List& b) {
  if (a.size() != b.size()) return false;
  std::stable_sort(a.begin(), a.end(), sortFunc);
  std::stable_sort(b.begin(), b.end(), sortFunc);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].guid != b[i].guid || a[i].attr != b[i].attr || a[i].formation_index != b[i].formation_index ||
        a[i].formation_type != b[i].formation_type)
      return false;
  }
  return true;
}

// --- prescribed and monster line-ups -------------------------------------------------

void FormationData::setRecommendFormation(std::function<void()> callback) {
  auto row = server::findFormationCopy(gameData().user.copy.copy_id);
  if (row) {
    List built;
    for (const auto& p : row->add) {
      const auto* hero = SoldierData::getSoldierBySId(whole(p.first));
      if (hero && whole(p.second) < kPosMax)
        built.push_back(createFormation(c::kFormationTypeCommon, hero->guid, c::kAttrSoldier, whole(p.second)));
    }
    const auto totems = ownTotems();
    for (const auto& p : row->totem) {
      auto it = std::find_if(totems.begin(), totems.end(), [&](const auto& tt) { return tt.id == whole(p.first); });
      if (it != totems.end() && whole(p.second) < kPosMax)
        built.push_back(createFormation(c::kFormationTypeCommon, it->guid, c::kAttrTotem, whole(p.second)));
    }
    // A copy, because compare sorts what it is given and the stored list should keep its order.
    List current = getData()[c::kFormationTypeCommon];
    if (!built.empty() && !compare(built, current)) {
      setTypeData(c::kFormationTypeCommon, built);
      sendToServer(c::kFormationTypeCommon, std::move(callback));
      return;
    }
  }
  if (callback) callback();
}

bool FormationData::getCanFormation(std::uint32_t t) {
  if (LookOther()) return false;
  if (t != c::kFormationTypeCommon) return true;
  // The level must exceed the minimum; being equal to it is not enough.
  if (teamLevel() <= kMinTeamLevelEdit) return false;
  return formation_ports::campaignPort().getMaxCopyId() >= kFirstAreaEnd;
}

// Uses the first fight configuration of the monster. The guid of each entry carries a table id
// instead of an owned unit's id, and entries outside the board are dropped. An unknown monster or
// configuration gives an empty list.
FormationList FormationData::getMonsterFormation(std::uint32_t id, std::uint32_t t) {
  FormationList out;
  auto monster = server::findMonster(id);
  if (!monster || monster->fight_monster.empty()) return out;
  auto conf = server::findMonsterFightConf(monster->fight_monster.front());
  if (!conf) return out;
  for (const auto& p : conf->add)
    if (whole(p.second) < kPosMax)
      out.emplace_back(createFormation(t, whole(p.first), c::kAttrMonster, whole(p.second)), true);
  for (const auto& p : conf->totemadd)
    if (whole(p.second) < kPosMax)
      out.emplace_back(createFormation(t, whole(p.first), c::kAttrTotem, whole(p.second)), true);
  return out;
}

// --- fight value and availability ----------------------------------------------------

std::uint32_t FormationData::unitFightValue(std::uint32_t guid, std::uint32_t a) {
  return SoldierData::getFightValue(guid, a);
}

// A further hero fits when both the cap and the supply exceed the number placed. In the two modes
// that track hp, dead heroes do not count as supply: with 3 placed, a cap of 5 and 3 alive, the
// answer is false.
bool FormationData::checkCanUpSoldier(std::uint32_t t) {
  if (LookOther()) return false;
  const std::size_t n = getCount(t, c::kAttrSoldier);
  std::size_t available = SoldierData::getCount();
  if (t == c::kFormationTypeTomb) available = getTombLiveSoldierCount();
  if (t == c::kFormationTypeTreeAttack) available = getResFightLiveSoldierCount();
  return n < getMaxUpCount(c::kAttrSoldier) && n < available;
}

bool FormationData::checkCanUpTotem(std::uint32_t t) {
  if (LookOther()) return false;
  const std::size_t n = getCount(t, c::kAttrTotem);
  return n < getMaxUpCount(c::kAttrTotem) && n < ownTotems().size();
}

namespace {
// A hero's state in such a mode lives in a separate copy under heroType, and hp 0 marks it dead. A
// hero without a copy counts as alive, both here and in deadCopy.
std::size_t deadCopies(std::uint32_t heroType) {
  std::size_t dead = 0;
  for (const auto& [guid, copy] : SoldierData::getTable(heroType)) dead += copy.hp == 0 ? 1 : 0;
  return dead;
}
bool deadCopy(std::uint32_t guid, std::uint32_t heroType) {
  const auto* copy = SoldierData::getSoldier(guid, heroType);
  return copy && copy->hp == 0;
}
}  // namespace

std::size_t FormationData::getTombLiveSoldierCount() {
  const std::size_t held = SoldierData::getCount();
  const std::size_t dead = deadCopies(c::kSoldierTypeTombSelf);
  // The counts are unsigned, so subtracting more dead copies than heroes held would wrap to a huge
  // number; 0 is returned instead.
  return held > dead ? held - dead : 0;
}

std::size_t FormationData::getResFightLiveSoldierCount() {
  const std::size_t held = SoldierData::getCount();
  const std::size_t dead = deadCopies(c::kSoldierTypeTreeAttack);
  return held > dead ? held - dead : 0;
}

bool FormationData::checkIsTombDead(std::uint32_t guid) { return deadCopy(guid, c::kSoldierTypeTombSelf); }
bool FormationData::checkIsResFightDead(std::uint32_t guid) { return deadCopy(guid, c::kSoldierTypeTreeAttack); }

// True for an owned hero outside the common line-up; room on the board is not considered.
bool FormationData::getCanUpById(std::uint32_t heroStaticId) {
  const auto* hero = SoldierData::getSoldierBySId(heroStaticId);
  return hero && !getIsUp(c::kFormationTypeCommon, hero->guid, c::kAttrSoldier);
}

// --- unit records --------------------------------------------------------------------

std::vector<trans::STotem> FormationData::ownTotems() {
  std::vector<trans::STotem> out;
  for (const auto& [key, info] : gameData().user.totem_map)
    out.insert(out.end(), info.totem_list.begin(), info.totem_list.end());
  return out;
}

std::vector<trans::STotemGlyph> FormationData::ownGlyphs() {
  std::vector<trans::STotemGlyph> out;
  for (const auto& [key, info] : gameData().user.totem_map)
    out.insert(out.end(), info.glyph_list.begin(), info.glyph_list.end());
  return out;
}

// Chooses the panel by formation type; null means no target data, another kind of unit, or a type
// without panels. Callers treat null as unit not found.
const trans::SUserTombPanel* FormationData::getPanel(std::uint32_t t, std::uint32_t a,
                                                     const std::optional<FormationExData>& exData) const {
  if ((a != c::kAttrSoldier && a != c::kAttrTotem) || !exData) return nullptr;
  auto& ports = formation_ports::panelsPort();
  if (isArenaType(t)) {
    if (exData->targetId < 1000000) return nullptr;
    const auto* p = ports.arenaPanel(exData->targetId);
    if (!p) return nullptr;
    // Kept per target so the pointer stays valid while the window shows it.
    auto& kept = arenaPanels_[exData->targetId];
    kept = asTombPanel(*p);
    return &kept;
  }
  if (t == c::kFormationTypeTomb) return ports.tombPanel(exData->targetId);
  // The looted player's entries come typed as that player's defence line-up.
  if (t == c::kFormationTypeTreeAttack || t == c::kFormationTypeTreeDefence)
    return ports.harryPanel();
  return nullptr;
}

// Resolves a unit in two steps: first its record, from the robot table (isFake), the other
// player's panel (mirror) or the player's own data, then the static row by the id in that record.
// isFake wins over mirror. Whatever is not found stays empty, so callers must test the fields they
// use.
FormationUnit FormationData::getJsonByGuid(std::uint32_t t, std::uint32_t guid, std::uint32_t a, bool mirror,
                                           const std::optional<FormationExData>& exData, bool isFake) const {
  FormationUnit u;
  if (a == c::kAttrSoldier) {
    std::uint32_t id = 0;
    if (isFake) {
      u.heroRobot = server::findSoldierExt(guid);
      if (u.heroRobot) id = whole(u.heroRobot->soldier_id);
    } else if (mirror) {
      if (const auto* p = getPanel(t, a, exData)) {
        if (auto it = p->soldier_map.find(guid); it != p->soldier_map.end()) u.hero = it->second;
      }
    } else if (const auto* h = SoldierData::getSoldier(guid)) {
      u.hero = *h;
    }
    if (u.hero) id = u.hero->soldier_id;
    if (id) u.soldier = server::findSoldier(id);
  } else if (a == c::kAttrTotem) {
    std::uint32_t id = 0;
    if (isFake) {
      u.totemRobot = server::findTotemExt(guid);
      if (u.totemRobot) id = whole(u.totemRobot->totem_id);
    } else if (mirror) {
      if (const auto* p = getPanel(t, a, exData)) {
        for (const auto& tt : p->totem_info.totem_list)
          if (tt.guid == guid) u.totemRec = tt;
      }
    } else {
      for (const auto& tt : ownTotems())
        if (tt.guid == guid) u.totemRec = tt;
    }
    if (u.totemRec) id = u.totemRec->id;
    if (id) u.totem = server::findTotem(id);
  } else if (a == c::kAttrMonster) {
    // For monsters the guid is itself the static id, so neither flag matters.
    u.monster = server::findMonster(guid);
  }
  return u;
}

std::vector<trans::STotemGlyph> FormationData::getGlyphList(std::uint32_t t, std::uint32_t a, bool mirror,
                                                            const std::optional<FormationExData>& exData,
                                                            bool isFake) const {
  // Here mirror is tested before isFake, the reverse of getJsonByGuid: a mirrored fake unit gets
  // the panel's glyphs, an unmirrored one gets none.
  if (mirror) {
    const auto* p = getPanel(t, a, exData);
    return p ? p->totem_info.glyph_list : std::vector<trans::STotemGlyph>{};
  }
  return isFake ? std::vector<trans::STotemGlyph>{} : ownGlyphs();
}

std::pair<engine::Color3B, std::string> FormationData::getNameColorAndNum(
    const FormationEntry& e, bool mirror, const std::optional<FormationExData>& exData) const {
  auto u = getJsonByGuid(e.formation_type, e.guid, e.attr, mirror, exData, e.isFake);
  if (e.attr == c::kAttrSoldier && (u.hero || u.heroRobot)) {
    const std::uint32_t quality = u.hero ? u.hero->quality : whole(u.heroRobot->quality);
    auto [grade, suffix] = SoldierData::getQualityAndNum(quality);
    return {QualityData::getColor(grade), suffix};
  }
  if (e.attr == c::kAttrTotem && (u.totemRec || u.totemRobot)) {
    // A totem's level serves as its colour grade, and it has no number suffix.
    const std::uint32_t level = u.totemRec ? u.totemRec->level : whole(u.totemRobot->level);
    return {QualityData::getColor(static_cast<int>(level)), ""};
  }
  return {DEFAULT_NAME_COLOR, ""};
}

// Adds up the soldiers' values, matching each entry to the first ability record with its guid;
// totems and soldiers without a record add nothing. The 64-bit sum is capped at 0xffffffff, where
// a 32-bit one would wrap.
std::uint32_t FormationData::getFightByPanel(const trans::SUserTombPanel* panel) {
  if (!panel) return 0;
  std::uint64_t sum = 0;
  for (const auto& e : panel->formation_map) {
    if (e.attr != c::kAttrSoldier) continue;
    for (const auto& f : panel->fightextable_map) {
      if (f.guid == e.guid) {
        sum += SoldierData::getAbleFightValue(f.able);
        break;
      }
    }
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xffffffffu));
}

std::uint32_t FormationData::getOtherFight() const {
  return otherFormatData ? getFightByPanel(&*otherFormatData) : 0;
}

std::string FormationData::getRecommendText(std::uint32_t t, std::uint32_t a) {
  const Recommend* row = recommendRow(t);
  if (!row) row = recommendRow(c::kFormationTypeCommon);
  return a == c::kAttrTotem ? row->totem : row->hero;
}

bool FormationData::isRecommend(std::uint32_t t, std::uint32_t a, std::uint32_t value) {
  const Recommend* row = recommendRow(t);
  if (!row) return false;
  const std::uint32_t want = a == c::kAttrTotem ? row->totemType : row->equipType;
  // 0 stands for no recommendation, so a unit whose value is 0 does not match the common row.
  return want != 0 && want == value;
}

// --- board geometry ------------------------------------------------------------------

engine::Vec2 FormationData::getRolePos(std::uint32_t slot, bool opponent) const {
  const std::size_t n = slot + (opponent ? 9u : 0u);
  return n < stations_.size() ? stations_[n] : engine::Vec2{0, 0};
}

// Returns the station under the point, 0 to 8 for the own side and 9 to 17 for the opponent, or
// nullopt. The point is rounded in place, so the caller sees whole coordinates afterwards.
std::optional<int> FormationData::hitTest(engine::Vec2& point, bool pickMode, bool withOpponent,
                                          const std::function<bool(int)>& occupied) const {
  point.x = std::round(point.x);
  point.y = std::round(point.y);
  const int last = withOpponent ? 17 : 8;
  auto inBox = [&](int n) {
    const auto& s = stations_[static_cast<std::size_t>(n)];
    // The comparison is strict, so a point exactly on the border of two boxes belongs to neither.
    return std::abs(point.x - s.x) < boxW_ && std::abs(point.y - s.y) < boxH_;
  };
  auto inEllipse = [&](int n) {
    const auto& s = stations_[static_cast<std::size_t>(n)];
    const double dx = point.x - s.x;
    // The ellipse is centred kEllipseLift above the station in y, so an occupied slot is tested
    // around a raised centre and not around the station point.
    const double dy = point.y - s.y - kEllipseLift;
    return dx * dx / (kEllipseA * kEllipseA) + dy * dy / (kEllipseB * kEllipseB) <= 1;
  };
  if (pickMode) {
    // Shapes may overlap in pick mode, and the descending order lets the highest station win.
    // Occupied stations use the ellipse, free ones the box; without an occupied callback each one
    // uses the box.
    for (int n = last; n >= 0; --n) {
      const bool hit = occupied && occupied(n) ? inEllipse(n) : inBox(n);
      if (hit) return n;
    }
  } else {
    for (int n = 0; n <= last; ++n)
      if (inBox(n)) return n;
  }
  return std::nullopt;
}

}  // namespace game
