/*
 * Rates the player's strength by category and supports the window that shows it. Design rows are
 * gathered into dataMap_; the row current for the team level gives the standard against which a
 * raw value from the hero, totem, equipment or glyph data is scored, and the scores are combined
 * per category and overall. A second part follows window show and hide events in winCount and
 * pauses refreshes while other windows cover this one. The rest deals with clicks on entries,
 * remembered scores, slot hit boxes and attention marks.
 */
#include "game/fightpower/FightPowerData.h"

#include <algorithm>
#include <cstdio>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "game/equip/EquipmentData.h"
#include "game/fightpower/FightPowerRules.h"
#include "game/formation/FormationData.h"
#include "game/player/GameData.h"
#include "game/player/OpenFuncData.h"
#include "game/player/ports/Neighbours.h"
#include "game/totem/TotemData.h"
#include "manager/FloatingTips.h"
#include "manager/PopMgr.h"
#include "server/StaticDataMgr.h"
#include "server/tables/BuildingTables.h"
#include "server/tables/TotemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
namespace E = core::EventType;
namespace fp = fightpower;

// A number cell of 0 reads as absent.
std::optional<double> present(const server::Number& n) {
  if (!n || *n == 0) return std::nullopt;
  return *n;
}
// Drops the fraction and reads an empty cell as 0.
int whole(const server::Number& n) { return static_cast<int>(n.value_or(0)); }

// The pattern must hold exactly one %s. Text beyond 255 bytes is cut to fit the buffer.
std::string filled(const char* pattern, const std::string& term) {
  char buf[256];
  std::snprintf(buf, sizeof buf, pattern, term.c_str());
  return buf;
}

void openWindow(const std::string& name) {
  core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
}

// The heroes and totems of the common line-up that the player's tables hold.
std::vector<const trans::SUserSoldier*> lineUpHeroes() {
  // The pointers lead into the user's own tables, so they are for immediate use, before those
  // tables change.
  std::vector<const trans::SUserSoldier*> out;
  auto* formation = core::Services::current().find<FormationData>();
  if (!formation) return out;
  const auto& heroes = gameData().user.soldier_map;
  auto common = heroes.find(c::kSoldierTypeCommon);
  if (common == heroes.end()) return out;
  for (const auto& e : formation->getTypeData(c::kFormationTypeCommon)) {
    // Entries of other kinds or with guid 0 are passed over, and a guid missing from the table is
    // dropped as well.
    if (e.attr != c::kAttrSoldier || e.guid == 0) continue;
    auto it = common->second.find(e.guid);
    if (it != common->second.end()) out.push_back(&it->second);
  }
  return out;
}
std::vector<const trans::STotem*> lineUpTotems() {
  std::vector<const trans::STotem*> out;
  auto* formation = core::Services::current().find<FormationData>();
  if (!formation || !core::Services::current().find<TotemData>()) return out;
  for (const auto& e : formation->getTypeData(c::kFormationTypeCommon)) {
    if (e.attr != c::kAttrTotem || e.guid == 0) continue;
    if (const trans::STotem* t = TotemData::getTotem(e.guid)) out.push_back(t);
  }
  return out;
}

}  // namespace

FightPowerData::FightPowerData() { initPos(); }

FightPowerData::~FightPowerData() {
  // The services may already be gone here. If they are not, the lists have to come out, because
  // the window and update handlers capture this.
  core::Services* root = core::Services::currentOrNull();
  auto* events = root ? root->find<core::EventMgr>() : nullptr;
  if (!events) return;
  events->removeList(showListeners_);
  events->removeList(winEvents_);
  events->removeList(updateEvents_);
}

// --- design rows ----------------------------------------------------------------------------

const std::map<int, std::map<int, server::FightpowerPtr>>& FightPowerData::getDataList() {
  // Built on first use. While the table is absent the map stays empty, so the next call tries
  // again.
  if (!dataMap_.empty()) return dataMap_;
  auto table = server::GetDataList<server::FightpowerTable>();
  if (!table) return dataMap_;
  for (const auto& [fType, byId] : *table) {
    for (const auto& [rowId, listed] : byId) {
      server::FightpowerPtr row = server::findFightpower(fType, rowId);  // empty cells filled
      if (!row) continue;
      // Rows are filed under the numbers in the row itself, not under the table's keys.
      const int category = static_cast<int>(row->f_type), id = static_cast<int>(row->id);
      if (category < 1 || category > kCategories) {
        core::logMgr().log("data", "Fightpower row " + std::to_string(id) + ": no category " + std::to_string(category));
        continue;
      }
      dataMap_[category][id] = row;
    }
  }
  return dataMap_;
}

// Without a sub-type the whole category is collected afresh; with one, the filtered rows are
// cached under a key such as "2_1". Rows come in ascending id order, as the map keeps them.
FightPowerData::Rows FightPowerData::getDataListType(int category, std::optional<int> stype) {
  const auto& all = getDataList();
  auto it = all.find(category);
  Rows out;
  if (!stype) {
    if (it != all.end())
      for (const auto& [id, row] : it->second) out.push_back(row);
    return out;
  }
  const std::string key = std::to_string(category) + "_" + std::to_string(*stype);
  if (auto cached = stypeMap_.find(key); cached != stypeMap_.end()) return cached->second;
  // present reads a 0 cell as absent, so sub-type 0 matches no row.
  if (it != all.end())
    for (const auto& [id, row] : it->second)
      if (present(row->s_type) && whole(row->s_type) == *stype) out.push_back(row);
  stypeMap_[key] = out;
  return out;
}

server::FightpowerPtr FightPowerData::getDataListTypeData(int category, int stype) {
  const Rows rows = getDataListType(category, stype);
  std::vector<double> levels;
  // levels runs parallel to rows, so the index found in one picks the row in the other. An empty
  // level counts as 0.
  for (const auto& r : rows) levels.push_back(r->level.value_or(0));
  const auto at = fp::currentRow(levels, static_cast<double>(gameData().user.simple.team_level));
  return at ? rows[*at] : nullptr;
}

std::map<int, server::FightpowerPtr> FightPowerData::getDataListCurType(int category) {
  std::map<int, server::FightpowerPtr> out;
  std::vector<int> stypes;
  for (const auto& row : getDataListType(category))
    if (present(row->s_type)) stypes.push_back(whole(row->s_type));
  // A sub-type can turn up in several rows; the count check skips those already resolved. One
  // without a current row is left out of the result.
  for (int s : stypes)
    if (!out.count(s))
      if (auto row = getDataListTypeData(category, s)) out[s] = row;
  return out;
}

// Counts an unbroken run from 1: sub-types 1, 2 and 4 give 2.
int FightPowerData::currentItemCount(int category) {
  const auto current = getDataListCurType(category);
  int n = 0;
  while (current.count(n + 1)) ++n;
  return n;
}

// --- scores ---------------------------------------------------------------------------------

double FightPowerData::getValueTypeStype(int category, int stype) {
  // The raw value behind a score. An unknown category or sub-type, or an absent service, leaves it
  // at 0.
  double v = 0;
  switch (category) {
    case 1:
      if (stype == 1)
        for (const auto* h : lineUpHeroes()) v += h->quality;
      else if (stype == 2)
        for (const auto* h : lineUpHeroes()) v += h->star;
      else if (stype == 3) {
        // Counts the heroes held in the common table, whether or not they stand in the line-up.
        const auto& heroes = gameData().user.soldier_map;
        auto it = heroes.find(c::kSoldierTypeCommon);
        v = it == heroes.end() ? 0 : static_cast<double>(it->second.size());
      }
      break;
    case 2:
      // Adds three levels per totem, so levels 3, 2 and 1 count as 6; the cast makes the sum run
      // in double.
      if (stype == 1)
        for (const auto* t : lineUpTotems()) v += static_cast<double>(t->speed_lv) + t->formation_add_lv + t->wake_lv;
      else if (stype == 2 && core::Services::current().find<TotemData>())
        v = static_cast<double>(TotemData::getData().size());
      break;
    case 3:
      // Plate, mail, leather, cloth: armour type 5 - sub-type.
      if (stype >= 1 && stype <= 4 && core::Services::current().find<EquipmentData>())
        v = static_cast<double>(EquipmentData::getEquipmentScoreForSuit(static_cast<std::uint32_t>(5 - stype)));
      break;
    case 4:
      for (const auto& g : gameData().user.temple.glyph_list) {
        // A glyph with embed_type 0 adds nothing. One without a design row still counts its level
        // but no quality.
        if (g.embed_type == 0) continue;
        if (stype == 1) v += g.level;
        if (stype == 2)
          if (auto row = server::findTempleGlyph(g.id)) v += row->quality.value_or(0);
      }
      break;
    default:
      break;
  }
  return v;
}

// Scores the raw value against grate_s of the current row. Without a current row the score is 0,
// and an empty cell goes into subScore as 0.
int FightPowerData::getPointTypeStype(int category, int stype) {
  server::FightpowerPtr row = getDataListTypeData(category, stype);
  if (!row) return 0;
  return fp::subScore(getValueTypeStype(category, stype), row->grate_s.value_or(0));
}

int FightPowerData::getPointType(int category) {
  // A closed category scores 0 whatever the player owns.
  if (!cheakOpen(category).first) return 0;
  std::vector<int> scores;
  for (const auto& [stype, row] : getDataListCurType(category)) scores.push_back(getPointTypeStype(category, stype));
  return fp::meanScore(scores);
}

int FightPowerData::getPointAll() {
  std::vector<int> scores;
  // Closed categories are left out rather than entered as 0: with one of four closed, three scores
  // go into the result.
  for (int category = 1; category <= kCategories; ++category)
    if (cheakOpen(category).first) scores.push_back(getPointType(category));
  return fp::meanScore(scores);
}

// The member pointer names the column, so one loop serves whichever number column the caller asks
// for. Null rows and empty cells add nothing.
double FightPowerData::getDatalistKeyValueSum(const Rows& list, server::Number server::FightpowerRecord::*field) {
  double sum = 0;
  for (const auto& row : list)
    if (row && ((*row).*field)) sum += *((*row).*field);
  return sum;
}

std::pair<bool, std::string> FightPowerData::cheakOpen(int category, bool showTip) {
  const auto& all = getDataList();
  auto cat = all.find(category);
  server::FightpowerPtr first;
  if (cat != all.end())
    if (auto it = cat->second.find(1); it != cat->second.end()) first = it->second;
  // The row with id 1 carries the condition for its whole category. Without it, or with an empty
  // or 0 type or term, the category is closed and the text empty, so no tip appears.
  if (!first || !present(first->open_type) || !present(first->open_term)) return {false, ""};
  const auto term = static_cast<std::uint32_t>(*first->open_term);
  const std::string termText = std::to_string(term);
  bool open = false;
  std::string text;
  switch (whole(first->open_type)) {
    case OpenFuncData::TERM_LEVEL:
      // The limit itself is enough: for a term of 20, level 20 opens the category and 19 does not.
      open = gameData().user.simple.team_level >= term;
      text = filled("战队等级达%s级开启", termText);
      break;
    case OpenFuncData::TERM_TASK_ACCEPTED: {
      const auto& tasks = ports::taskPort();
      // The log counts as well as the current tasks, so a task that has moved to the log keeps the
      // category open.
      open = tasks.getTask(term) || tasks.hasLogTask(term);
      text = filled("接受[%s]任务后开启", termText);
      break;
    }
    case OpenFuncData::TERM_TASK_FINISHED:
      open = ports::taskPort().hasLogTask(term);
      text = filled("完成[%s]任务后开启", ports::taskPort().getTaskName(term));
      break;
    case OpenFuncData::TERM_ACTIVITY:
      open = true;
      text = filled("活动[%s]未开启", ports::taskPort().getTaskName(term));
      break;
    case OpenFuncData::TERM_COPY_CLEAR:
      open = ports::copyPort().checkClearance(term);
      text = filled("通关[%s]副本后开启", ports::copyPort().getCopyName(term));
      break;
    case 6: {
      server::BuildingPtr building = server::findBuilding(term);
      // The row test comes first because the next call dereferences it; all three conditions must
      // hold.
      open = building && server::buildingPresentsOpening(*building) && ports::buildingPort().checkBuildingExist(term);
      text = kBuildingClosed;
      break;
    }
    default:
      break;
  }
  // A description in the row replaces the text built above. The text also goes back for an open
  // category, so callers must go by the flag and not by whether the text is empty.
  if (first->open_desc && !first->open_desc->empty()) text = *first->open_desc;
  if (showTip && !open && !text.empty()) manager::floatingTips().showError(text);
  return {open, text};
}

// --- navigation and jumps --------------------------------------------------------------------

void FightPowerData::setCurType(int category) {
  // Listeners receive the category being left as the event value and can read the new one from
  // curType, which is why curType is set before the dispatch.
  const int before = curType;
  curType = category;
  core::eventMgr().dispatch(E::FightPowerType, core::Value(std::int64_t{before}));
}

void FightPowerData::itemClickHandle(int stype) {
  // Set before a window opens, so it can be read while opening; a refused temple jump puts it back
  // to 0.
  curStype = stype;
  switch (curType) {
    case 1:
      if (stype == 3) {
        if (gameData().user.simple.team_level >= static_cast<std::uint32_t>(kTempleLevel)) {
          openWindow("TempleUI");
        } else {
          manager::floatingTips().showError(kTempleClosed);
          curStype = 0;
        }
      } else {
        openWindow("SoldierUI");
      }
      break;
    case 2:
      openWindow("TotemUI");
      break;
    case 3:
      if (stype >= 1 && stype <= 4) {
        // Chosen before the window opens, with the mapping used for the score: sub-type 2 selects
        // armour type 3.
        if (auto* equip = core::Services::current().find<EquipmentData>()) equip->selectType = static_cast<std::uint32_t>(5 - stype);
        openWindow("EquipmentUI");
      }
      break;
    case 4:
      openWindow("TempleUI");
      break;
    default:
      break;
  }
}

// A category with no stored score gives 0, while a stored category lacking this sub-type gives
// nullopt. With just 40 stored for (2, 1), that pair gives 40, (2, 2) gives nullopt and (3, 1)
// gives 0.
std::optional<int> FightPowerData::getOldPoint(int category, int stype) const {
  auto cat = valueMap.find(category);
  if (cat == valueMap.end()) return 0;
  auto it = cat->second.find(stype);
  if (it == cat->second.end()) return std::nullopt;
  return it->second;
}

void FightPowerData::updateValueMap(int category, int stype, int score) { valueMap[category][stype] = score; }

// --- hit boxes ----------------------------------------------------------------------------------

void FightPowerData::initPos() {
  // Slots count from 1 and slotPoint from 0, so slot 9 takes point 8.
  for (int slot = 1; slot <= 9; ++slot) {
    const engine::Vec2 p = fp::slotPoint(slot - 1);
    setPos(slot, p.x, p.y);
  }
}

void FightPowerData::setPos(int slot, double x, double y) { FightPointList[slot] = {x, y}; }

bool FightPowerData::hitTestMethod(engine::Vec2 point, int slot, const std::vector<bool>& roles) {
  // Checked before the subtraction, since slot 0 would wrap to a huge unsigned index.
  if (slot < 1 || slot > 9) return false;
  const auto index = static_cast<std::size_t>(slot - 1);
  // roles counts from 0 with one flag per slot; a list too short for the slot reads as nobody
  // standing there.
  if (index >= roles.size() || !roles[index]) return false;
  if (FightPointList.empty()) initPos();
  auto it = FightPointList.find(slot);
  return it != FightPointList.end() && fp::inBox(point, it->second, halfWidth, halfHeight);
}

// --- refresh rules --------------------------------------------------------------------------------

void FightPowerData::addShowSeleListner() {
  core::EventMgr::EventList one{{E::FightPowerShow, core::EventMgr::handler([](const core::Value&, const core::EventName&) {
                                   openWindow(kWindow);
                                 })}};
  core::eventMgr().addList(one);
  // Kept so that the destructor can take the listeners out again.
  showListeners_.insert(showListeners_.end(), one.begin(), one.end());
}

void FightPowerData::addWinEvent() {
  winCount = 1;
  addUpdateListener();
  // A repeated call resets the count but must not register the two handlers twice.
  if (!winEvents_.empty()) return;
  winEvents_ = {{E::ShowWinName, core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
                   if (v.isString()) showWinName(v.asString());
                 })},
                {E::HideWinName, core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
                   if (v.isString()) hidWindName(v.asString());
                 })}};
  core::eventMgr().addList(winEvents_);
}

void FightPowerData::removeWindEvent() {
  winCount = 0;
  removeUpdateListener();
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(winEvents_);
  // The emptied list is what lets addWinEvent register again later.
  winEvents_.clear();
}

// winCount is 1 when the window is on top and higher while others cover it. Opening it gives 1, a
// second window makes it 2 and stops updates, and closing that one returns to 1 and resumes them.
// Other windows are not counted at 0.
void FightPowerData::showWinName(const std::string& name) {
  if (name == kWindow) winCount = 1;
  else if (winCount >= 1) ++winCount;
  if (winCount > 1) removeUpdateListener();
}

void FightPowerData::hidWindName(const std::string& name) {
  if (name == kWindow) winCount = 0;
  else if (winCount > 1) --winCount;
  if (winCount == 1) {
    addUpdateListener();
    // Updates that came while the window was covered were missed, so one redraw follows after the
    // delay.
    core::timerMgr().callLater([this] { updateUI(); }, kRedrawDelay);
  }
}

void FightPowerData::addUpdateListener() {
  // Several paths call this without checking first; a second registration would refresh twice per
  // event.
  if (hasListning) return;
  updateEvents_ = {{E::UserFightExtAbleUpdate, core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                      updateUI();
                    })}};
  core::eventMgr().addList(updateEvents_);
  hasListning = true;
}

void FightPowerData::removeUpdateListener() {
  if (!hasListning) return;
  if (auto* events = core::Services::current().find<core::EventMgr>()) events->removeList(updateEvents_);
  updateEvents_.clear();
  hasListning = false;
}

// Draws nothing itself, but passes the refresh on as an event.
void FightPowerData::updateUI() { core::eventMgr().dispatch(E::FightPowerUpdate); }

// --- attention marks -------------------------------------------------------------------------------

engine::NodePtr FightPowerData::signEffectAction(const std::string& effect, double x, double y,
                                                 const engine::NodePtr& parent) {
  return display::ArmatureSprite::addArmatureScene(kEffects, effect, "main", parent, x, y);
}

void FightPowerData::updateEffect(const engine::NodePtr& widget, const std::string& effect, bool show,
                                  std::optional<engine::Vec2> at) {
  if (!widget) return;
  constexpr const char* kMark = "fightpower_mark";
  // The mark is looked up by its child name, so later calls show or hide the same one. An existing
  // mark keeps its look and place: effect and at matter just when it is created.
  engine::NodePtr mark = widget->getChildByName(kMark);
  if (!show) {
    if (mark) mark->setVisible(false);
    return;
  }
  if (!mark) {
    const engine::Size s = widget->getContentSize();
    // The default is the middle of the widget: a size of 100 by 40 gives (50, 20).
    const engine::Vec2 p = at.value_or(engine::Vec2{s.width / 2, s.height / 2});
    mark = signEffectAction(effect, p.x, p.y, widget);
    if (!mark) return;
    // Without the name the next call would not find this mark and would add another on top.
    mark->setName(kMark);
  }
  mark->setVisible(true);
}

FightPowerData& fightPowerData() { return core::use<FightPowerData>(); }

}  // namespace game
