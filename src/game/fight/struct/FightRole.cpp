/*
 * Holds one unit of the battle view: its definitions, its model and hp bar, and the timed lists
 * that animation records enter. init chooses body and sound, and initView must follow it, because
 * it borrows a model for that body; attrCall runs both again to put another unit at the same
 * station. The filter functions compare a new record with those listed and then add it, move it in
 * time or drop it. Side-wide status effects go to a list of the fight controller that the roles
 * share. releaseAll returns the model and empties the role.
 */
#include "game/fight/struct/FightRole.h"

#include <algorithm>
#include <string>

#include "core/Config.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightData.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

// An empty setting counts as unset, and so does a missing configuration service; both give the
// fallback.
std::string settingOr(const char* key, const char* fallback) {
  if (auto* config = core::Services::current().find<core::Config>()) {
    const std::string v = config->data.get(key).stringOr("");
    if (!v.empty()) return v;
  }
  return fallback;
}

// T of the body-effect rules: the end + 1 when the record has an end, else its start.
double nextTime(const BodyAnimation& r) {
  return r.endTime != 0 ? r.endTime + 1 : r.startTime;
}

bool isRemoval(const BodyAnimation& r) {
  return r.oddSet.set_type == tc::kObjectDel;
}

bool sameStatus(const BodyAnimation& a, const BodyAnimation& b) {
  // The level is not compared, so the removal of a status also ends an effect that was added at
  // another level.
  return a.odd && b.odd && a.odd->id == b.odd->id;
}

double onceLength(const BodyAnimation& r) {
  return r.effectItem ? kEffectFrameMs * r.effectItem->count : 0;
}

}  // namespace

std::string fallbackBodyStyle() { return settingOr("fallbackBodyStyle", "moren-model"); }
std::string changeFallbackBodyStyle() { return settingOr("changeFallbackBodyStyle", "moren-change"); }

// False means the design row is missing, and body then keeps its old value. True does not promise
// a body, since the style may have no definition, so callers test body and not the result. With
// keepTotemLevel the names, the totem's level and its skill data stay as they were, while body is
// still looked up anew.
bool FightRole::bodyFromRow(const trans::SFightSoldier& unit, bool keepTotemLevel) {
  auto& files = fightFileMgr();
  switch (unit.attr) {
    case tc::kAttrTotem: {
      totem = server::findTotem(unit.soldier_id);
      if (!totem) return false;
      const std::string name = totem->animation_name.value_or("");
      if (!keepTotemLevel) {
        animation_name = name;
        totem_level = unit.totem.level;
        // A mirrored totem without a player as its owner is shown at level 5 whatever the unit
        // says. playerInfo must therefore be set before this call, as init does.
        if (isMirror() && (!playerInfo || playerInfo->attr != tc::kAttrPlayer)) totem_level = 5;
        skill = unit.skill_list.empty()
                    ? nullptr
                    : server::findSkill(unit.skill_list.front().skill_id, unit.skill_list.front().skill_level);
        totemAttr = server::findTotemAttr(totem->id, 0);
        totemOdd = totemAttr && totemAttr->formation_add_attr
                       ? server::findOdd(totemAttr->formation_add_attr->first, totemAttr->formation_add_attr->second)
                       : nullptr;
      }
      // The level is part of a totem's style: level 3 looks up the name followed by "3". That is
      // why the level is settled first.
      body = files.getBody(name + std::to_string(totem_level));
      return true;
    }
    case tc::kAttrMonster: {
      monster = server::findMonster(unit.soldier_id);
      if (!monster) return false;
      if (!keepTotemLevel) animation_name = monster->animation_name.value_or("");
      body = files.getBody(monster->animation_name.value_or(""));
      return true;
    }
    case tc::kAttrSoldier: {
      soldier = server::findSoldier(unit.soldier_id);
      if (!soldier) return false;
      if (!keepTotemLevel) animation_name = soldier->animation_name.value_or("");
      body = files.getBody(soldier->animation_name.value_or(""));
      return true;
    }
    default:
      return false;
  }
}

void FightRole::init(const trans::SFightPlayerInfo& entry, const trans::SFightSoldier& unit) {
  playerInfo = entry;
  playerInfo->soldier_list.clear();  // the role reads only the owner's own fields
  fightSoldier = unit;
  camp = entry.camp;
  guid = unit.guid;
  lastSkillRound = canSkillRound = totemCool = 0;
  state.clear();
  bodyFromRow(unit, false);
  if (!body) body = fightFileMgr().getBody(fallbackBodyStyle());
  // Without any body the unit's own hp still stands, so the bars and deaths of this
  // fight do not read the previous fight's values.
  hp = unit.hp;
  maxHp = unit.last_ext_able.hp;
  if (!body) {
    sound = nullptr;
    core::logMgr().error("战斗角色没有模型:", unit.guid, unit.attr, unit.soldier_id, fallbackBodyStyle());
    return;
  }
  // Looked up by the body's own style, so a unit on the fallback body also takes the fallback's
  // sounds.
  sound = fightFileMgr().getSound(body->style);
}

void FightRole::initView() {
  auto& views = fightViews();
  // A model left from an earlier call goes back to the pool first, and its hp bar is released
  // before it, while the model is still at hand.
  if (playerView) {
    playerView->releaseHp();
    hpView.reset();
    views.recoverModel(playerView);
    playerView.reset();
  }
  if (!fightSoldier) return;
  const std::string style = body ? body->style : std::string();
  const bool isTotem = fightSoldier->attr == tc::kAttrTotem;
  playerView = isTotem ? views.useModel(style, fightSoldier->attr, animation_name, totem_level)
                       : views.useModel(style, fightSoldier->attr, "", 0);
  if (playerView) playerView->init(body, isMirror());
  // A totem has neither an hp bar nor a layer of its own, so hpView stays empty for it.
  if (isTotem) return;
  if (playerView) {
    hpView = playerView->initHp(fightSoldier->attr == tc::kAttrMonster ? tc::kQualityGreen : fightSoldier->quality);
    if (hpView) {
      hpView->maxHp = fightSoldier->last_ext_able.hp;
      // The last values start equal to the current ones, so a fresh bar has no change waiting.
      hpView->hp = hpView->lastHp = fightSoldier->hp;
      hpView->maxRage = 100;
      hpView->rage = hpView->lastRage = fightSoldier->rage;
    }
  }
  layer = engine::Node::create();
}

// Leaves the layer alone; releaseLayer drops it separately.
void FightRole::releaseAll() {
  if (playerView) playerView->removeTouchHandler();
  body = nullptr;
  auto detach = [](const engine::NodePtr& n) {
    if (n) n->removeFromParent();
  };
  // The records hold the handles of the nodes now on screen, so the nodes are detached before the
  // lists are cleared. In the other order the role could no longer reach them.
  for (const auto& r : effectAnimationList) detach(r->uiEffect);
  for (const auto& r : bodyEffectAnimationList) detach(r->uiEffect);
  for (const auto& r : hpAnimationList) detach(r->number);
  for (const auto& r : skillAnimationList) detach(r->text);
  othersAnimationList.clear();
  sceneBlackAnimationList.clear();
  oddAnimationList.clear();
  actionAnimationList.clear();
  effectAnimationList.clear();
  bodyEffectAnimationList.clear();
  pathAnimationList.clear();
  hpAnimationList.clear();
  rageAnimationList.clear();
  soundAnimationList.clear();
  skillAnimationList.clear();
  diskplayAnimationList.clear();
  powerRedAnimationList.clear();
  whiteAnimationList.clear();
  colonyAnimationList.clear();
  callChangeAnimationList.clear();
  filtersAnimationList.clear();
  scaleAnimationList.clear();
  totemValueAnimationList.clear();
  opacityAnimationList.clear();
  pauseAnimationList.clear();
  playerInfo.reset();
  fightSoldier.reset();
  camp = guid = 0;
  lastSkillRound = canSkillRound = totemCool = 0;
  lastTime = 0;
  dearTime = dearActionStartTime = kAliveTime;
  state.clear();
  pause = false;
  if (playerView) {
    fightViews().recoverModel(playerView);
    playerView.reset();
  }
  hpView.reset();
}

void FightRole::releaseLayer() {
  // Detached before the handle is dropped, since afterwards the role cannot reach the node.
  if (layer) layer->removeFromParent();
  layer.reset();
}

// Gives the present model another body in place, without touching hp, maxHp, sound or the
// animation lists. A missing design row keeps the old body, so the change fallback serves a unit
// whose row was found but whose style has no definition, or a role that had no body at all.
void FightRole::attrChange(const trans::SFightSoldier& unit, engine::Vec2 point) {
  fightSoldier = unit;
  guid = unit.guid;
  dearTime = dearActionStartTime = kAliveTime;
  bodyFromRow(unit, true);
  if (!body) {
    body = fightFileMgr().getBody(changeFallbackBodyStyle());
    if (!body) {
      core::logMgr().error("战斗角色变身没有模型:", unit.guid, unit.soldier_id, changeFallbackBodyStyle());
      return;
    }
  }
  if (playerView) {
    playerView->change(body, isMirror());
    if (auto n = playerView->node()) n->setPosition(point);
  }
}

void FightRole::attrCall(const engine::NodePtr& parent, double t, const trans::SFightPlayerInfo& entry,
                         const trans::SFightSoldier& unit) {
  // The old unit's records are not erased but given an end just before t, 4990 for t = 5000, and
  // the fight controller drops them once that has passed. Floating numbers go back at once, and
  // their list is cleared with them.
  for (const auto& r : actionAnimationList) r->endTime = t - 10;
  for (const auto& r : pauseAnimationList) r->endTime = t - 10;
  for (const auto& r : effectAnimationList) r->endTime = t - 10;
  for (const auto& r : bodyEffectAnimationList) r->endTime = t - 10;
  for (const auto& r : hpAnimationList) {
    if (r->number) fightViews().unRedNumber(r->number);
  }
  callChangeAnimationList.clear();
  hpAnimationList.clear();
  // init comes first because initView reads the body and the unit it sets. It also replaces hp and
  // maxHp with the new unit's.
  init(entry, unit);
  initView();
  dearTime = dearActionStartTime = kAliveTime;
  if (playerView) {
    if (auto n = playerView->node()) {
      n->setPosition(station.pos());
      if (parent && !n->getParent()) parent->addChild(n);
    }
  }
  std::string style, flag;
  // BodyOdd::once sets onceeffect, so filterBodyEffectAdd takes the once rule for this record. A
  // reference that does not split, or a style without a definition, only leaves out the effect.
  if (splitEffectRef(fightconst::REVIVE_EFFECTID, style, flag)) {
    if (const Effect* def = fightFileMgr().getEffect(style)) {
      trans::SFightOddSet add;
      add.set_type = tc::kObjectAdd;
      auto record = FightData::createBodyAnimation(t, add, BodyOdd::once(style, 1), def, this, std::nullopt);
      record->role = this;
      filterBodyEffectAdd(record);
    }
  }
  hangHpBar();
}

void FightRole::hangHpBar() {
  // A bar that already has a parent is left where it is, so repeated calls change nothing.
  if (!hpView || !hpView->node || hpView->node->getParent() || !playerView || !playerView->node()) return;
  // The height of the body puts the bar at the head: footY 200 and headY 60 give 140 above the
  // model's origin. Half the width to the left centres it, so a width of 80 gives x = -40.
  const double y = body ? body->footY - body->headY : 0;
  playerView->node()->addChild(hpView->node);
  hpView->node->setPosition({-hpView->width / 2, y});
}

// Swaps only the model shown and leaves body as it is, which is how recoverStyle can later tell
// that the unit's own model has to come back.
void FightRole::attrModel(const engine::NodePtr& parent, const std::string& style) {
  auto& views = fightViews();
  if (playerView) {
    if (playerView->style() == style) return;
    // The bar must leave the old model before that returns to the pool; hangHpBar also refuses a
    // bar that still has a parent.
    if (hpView && hpView->node) hpView->node->removeFromParent();
    views.recoverModel(playerView);
    playerView.reset();
  }
  playerView = views.useModel(style, 0, "", 0);
  if (!playerView) return;
  if (auto n = playerView->node()) n->setPosition(station.pos());
  playerView->chnAction("stand", isMirror());
  hangHpBar();
  if (auto n = playerView->node(); n && parent && !n->getParent()) parent->addChild(n);
}

void FightRole::recoverStyle(double t) {
  if (!playerView || !fightSoldier || !body) return;
  // Nothing is queued while the shown model already has the body's style.
  if (playerView->style() != body->style) FightData::createChangeModelAnimation(t, *this, body->style);
}

// Skills count from 1, so n = 1 is the first entry; 0 or a number past the list gives null.
server::SkillPtr FightRole::getNormalSkill(std::size_t n) const {
  if (!fightSoldier || n < 1 || n > fightSoldier->skill_list.size()) return nullptr;
  const auto& s = fightSoldier->skill_list[n - 1];
  return server::findSkill(s.skill_id, s.skill_level);
}

// The result fits getNormalSkill: the third entry gives 3, and the 0 for no match gives null
// there. Id and level must both match.
int FightRole::getSkillIndex(std::uint32_t skillId, std::uint32_t level) const {
  if (!fightSoldier) return 0;
  for (std::size_t i = 0; i < fightSoldier->skill_list.size(); ++i) {
    const auto& s = fightSoldier->skill_list[i];
    if (s.skill_id == skillId && s.skill_level == level) return static_cast<int>(i + 1);
  }
  return 0;
}

bool FightRole::isStatus(std::uint32_t statusId) const {
  if (!fightSoldier) return false;
  // Compares status_id, whereas setOdd finds its entry by id.
  return std::any_of(fightSoldier->odd_list.begin(), fightSoldier->odd_list.end(),
                     [&](const trans::SFightOdd& o) { return o.status_id == statusId; });
}

std::shared_ptr<ActionAnimation> FightRole::getLastAction(std::string_view type) const {
  // Walks from the back, so the record added last wins, even if another of the type runs later.
  for (auto it = actionAnimationList.rbegin(); it != actionAnimationList.rend(); ++it) {
    if ((*it)->type == type) return *it;
  }
  return nullptr;
}

double FightRole::getLastActionEndTime(double t) const {
  if (actionAnimationList.empty()) return t;
  double last = t;
  for (const auto& r : actionAnimationList) last = std::max(last, r->endTime);
  // Leaves 50 ms after the latest end. With t = 1000, ends of 900 and 1400 give 1450, and a single
  // end of 900 gives 1050. An empty list gives t without the gap.
  return last + 50;
}

// Keeps hp numbers at least 100 ms apart, looking only at the last one listed. If that starts at
// 1200, t = 1100 or 1200 becomes 1300, and t = 1250 stays.
double FightRole::updateHurtTime(double t) const {
  if (hpAnimationList.empty() || hpAnimationList.back()->startTime < t) return t;
  return hpAnimationList.back()->startTime + 100;
}

void FightRole::setHp(double change) {
  // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. With hp 30,
  // a change of -50 gives 0.
  hp = std::clamp(hp + change, 0.0, std::max(maxHp, 0.0));
}

void FightRole::setOdd(const trans::SFightOddSet& change) {
  // Only a removal changes the unit copy here; other kinds of change return without effect.
  if (change.set_type != tc::kObjectDel || !fightSoldier) return;
  auto& list = fightSoldier->odd_list;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const trans::SFightOdd& o) { return o.id == change.fightOdd.id; });
  if (it != list.end()) list.erase(it);
}

// With n = 0 only the oldest record of the type goes, with another n all of them do.
void FightRole::delAction(std::string_view type, int n) {
  auto& list = actionAnimationList;
  if (n == 0) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->type == type; });
    if (it != list.end()) list.erase(it);
    return;
  }
  std::erase_if(list, [&](const auto& r) { return r->type == type; });
}

bool FightRole::filterAction(const std::shared_ptr<ActionAnimation>& record) {
  for (auto it = actionAnimationList.rbegin(); it != actionAnimationList.rend(); ++it) {
    const auto& r = **it;
    // With "stand" listed from 1000 to 1400, another "stand" from 1400 is refused and one from
    // 1401 is taken. The equal-end test matters for open records: their end is 0, so the start
    // test alone would let a second open one in.
    if (r.type == record->type && (record->startTime <= r.endTime || record->endTime == r.endTime)) return false;
  }
  actionAnimationList.push_back(record);
  return true;
}

void FightRole::deferAnimation(AnimList<TextAnimation>& list, const std::shared_ptr<TextAnimation>& record,
                               double /*gap*/) {
  constexpr double kSpacing = 200;
  double s = record->startTime;
  // Texts start at least 200 ms apart. If the last starts at 1000, a record for 1100 to 1900 moves
  // to 1200 to 2000.
  if (!list.empty() && list.back()->startTime > s - kSpacing) s = list.back()->startTime + kSpacing;
  // The end is moved first, since the shift is measured from the old start; this keeps the
  // duration.
  record->endTime += s - record->startTime;
  record->startTime = s;
  list.push_back(record);
}

void FightRole::filterHp(const std::shared_ptr<NumberAnimation>& record) {
  // Neighbouring numbers alternate between the two positions, and an empty list begins again at
  // the first.
  record->offset = !hpAnimationList.empty() && !hpAnimationList.back()->offset;
  hpAnimationList.push_back(record);
}

void FightRole::filterEffect(const std::shared_ptr<EffectAnimation>& record) {
  for (const auto& r : effectAnimationList) {
    // A duplicate is dropped silently, so the caller's handle then belongs to a record that this
    // list does not play. The same style at another start time is taken, even if the two overlap.
    if (r->effectStyle == record->effectStyle && r->startTime == record->startTime) return;
  }
  effectAnimationList.push_back(record);
}

// The once rule wins when a status names both effects. The result is a time from which the caller
// can continue. A clearing record names neither and changes nothing here; its effect comes from
// handing it to filterBodyEffectOnce or filterBodyEffectBuff directly.
double FightRole::filterBodyEffectAdd(const std::shared_ptr<BodyAnimation>& record) {
  if (!record->odd) return record->startTime;
  if (record->odd->hasOnce()) return filterBodyEffectOnce(record);
  if (record->odd->hasBuff()) return filterBodyEffectBuff(record);
  return record->startTime;
}

namespace {

// Ends at T every record of the list with the status (and, for side-wide ones, the side).
void closeStatus(AnimList<BodyAnimation>& list, const BodyAnimation& r, double t, bool bySide) {
  for (const auto& other : list) {
    if (sameStatus(*other, r) && (!bySide || other->mirror == r.mirror)) other->endTime = t;
  }
}

bool sideHolds(const AnimList<BodyAnimation>& colony, const BodyAnimation& r, bool side) {
  // A record not decorated for this side never matches, so ordinary statuses pass the shared list
  // by.
  if (!r.decorated || r.mirror != side) return false;
  return std::any_of(colony.begin(), colony.end(), [&](const auto& other) { return sameStatus(*other, r); });
}

}  // namespace

double FightRole::filterBodyEffectOnce(const std::shared_ptr<BodyAnimation>& record) {
  auto& r = *record;
  const double t = nextTime(r);
  auto& colony = fightDataMgr().colonyBuffAnimationList;
  if (r.odd && r.odd->sideWide()) {
    // Decorating comes first because it makes mirror mean the side, which closeStatus compares
    // below.
    FightData::createColonyBuffAnimation(record, *this);
    if (isRemoval(r)) {
      closeStatus(colony, r, t, true);
      return t;
    }
    // A side-wide record that fails this test goes on to the role's own rules.
    if (r.odd->hasOnce() && r.effectItem) {
      r.startTime = t;
      r.endTime = t + onceLength(r);
      colony.push_back(record);
      return r.endTime;
    }
  }
  if (!r.odd || r.odd->clearing()) {
    // A clearing record ends every effect of this role, whatever its status; the records stay
    // listed with their new end.
    for (const auto& other : bodyEffectAnimationList) other->endTime = t;
    return t;
  }
  // This stands before the removal test, so a removal too must carry its effect and item to close
  // anything.
  if (!r.effect || !r.effectItem) return r.startTime;
  if (isRemoval(r)) {
    closeStatus(bodyEffectAnimationList, r, t, false);
    return t;
  }
  if (sideHolds(colony, r, isMirror())) return t;
  if (r.odd->hasOnce()) {
    // A record that came in with end 499 starts at 500; with 12 frames it runs to 800, and that
    // end is returned so that a following effect can be chained.
    r.startTime = t;
    r.endTime = t + onceLength(r);
    bodyEffectAnimationList.push_back(record);
    return r.endTime;
  }
  return t;
}

// Adds a lasting effect with an open end, to be closed by a later removal or clearing record. A
// second add of a status that is still shown is dropped and returns its own start.
double FightRole::filterBodyEffectBuff(const std::shared_ptr<BodyAnimation>& record) {
  auto& r = *record;
  const double t = nextTime(r);
  auto& colony = fightDataMgr().colonyBuffAnimationList;
  if (r.odd && r.odd->sideWide()) {
    FightData::createColonyBuffAnimation(record, *this);
    if (isRemoval(r)) {
      closeStatus(colony, r, t, true);
      return t;
    }
    for (auto it = colony.rbegin(); it != colony.rend(); ++it) {
      const auto& other = **it;
      if (!sameStatus(other, r) || other.mirror != r.mirror) continue;
      // The newest record of this status and side decides: the same kind of change means it is
      // already listed, another kind lets the new one in.
      if (other.oddSet.set_type != r.oddSet.set_type) break;
      return r.startTime;
    }
    if (!r.effectItem) return r.startTime;
    r.startTime = t;
    r.endTime = 0;
    colony.push_back(record);
    return t;
  }
  if (!r.odd || r.odd->clearing()) {
    for (const auto& other : bodyEffectAnimationList) other->endTime = t;
    return t;
  }
  if (!r.effect || !r.effectItem) return r.startTime;
  if (isRemoval(r)) {
    // Only a removal without an end closes the status, and T is then its start. One with an end
    // changes no record and just returns the moment after it.
    if (r.endTime == 0) closeStatus(bodyEffectAnimationList, r, t, false);
    return t;
  }
  if (sideHolds(colony, r, isMirror())) return r.startTime;
  for (auto it = bodyEffectAnimationList.rbegin(); it != bodyEffectAnimationList.rend(); ++it) {
    const auto& other = **it;
    // Closed records are skipped, so a status may come back: opened at 1000 and closed at 3000, it
    // is added again at 4000.
    if (other.endTime != 0 || !sameStatus(other, r)) continue;
    if (other.oddSet.set_type != r.oddSet.set_type) break;
    return r.startTime;
  }
  r.startTime = t;
  // Set to 0 even if the record came with an end, because that end has already been used to find
  // the start.
  r.endTime = 0;
  bodyEffectAnimationList.push_back(record);
  return t;
}

void FightRole::filterPetrifaction(const trans::SFightOddSet& change, const std::string& shader, double start,
                                   double end) {
  if (change.set_type == tc::kObjectDel) {
    for (const auto& r : filtersAnimationList) {
      // Only open records are closed; one that was given its end in advance keeps it.
      if (r->attr == shader && r->endTime == 0) r->endTime = start;
    }
    return;
  }
  auto r = newAnimation<FilterAnimation>();
  r->attr = shader;
  r->startTime = start;
  r->endTime = end;
  filtersAnimationList.push_back(r);
}

void FightRole::filterPause(const trans::SFightOddSet& change, double start) {
  if (change.set_type == tc::kObjectDel) {
    // Ends every pause listed, while a new pause keeps the end of 0 it was made with and so stays
    // open.
    for (const auto& r : pauseAnimationList) r->endTime = start;
    return;
  }
  auto r = newAnimation<PauseAnimation>();
  r->startTime = start;
  pauseAnimationList.push_back(r);
}

void FightRole::filterTotemValue(const std::shared_ptr<TotemValueAnimation>& record) {
  auto& list = totemValueAnimationList;
  if (list.empty()) {
    list.push_back(record);
    return;
  }
  if (checkAttr(tc::kAttrTotem)) {
    // For a totem only the newest value counts, so the list is cut to this one record.
    list.assign(1, record);
    return;
  }
  const auto& last = *list.back();
  if (last.value == record->value) return;
  // Starts must keep rising in list order: after a record at 2000, one for 1990 moves to 2010.
  if (record->startTime <= last.startTime) record->startTime = last.startTime + 10;
  list.push_back(record);
}

}  // namespace game::fight
