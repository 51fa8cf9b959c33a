/*
 * Draws the line-up board and lets the player rearrange it by touch. Units live in roles_ by
 * station, 0 to 8 for the own side and 9 to 17 for the opponent, with models borrowed from the
 * view pool. init has to come first, as it picks the layer the units stand on; drawSide then
 * rebuilds one side from formationData(), and units whose model was not available are tried again
 * by a timer. A touch runs through startDrag, drag and stopDrag, which change the shared line-up
 * and announce it with an event. At the end views go back through dispose, or through recoverModel
 * first when the next fight is to take them over.
 */
#include "game/formation/view/FormationView.h"

#include <cmath>

#include <fmt/format.h>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/formation/LineUpBars.h"
#include "game/formation/view/Pictures.h"
#include "game/soldier/SoldierData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;

void trail(const std::string& text) { manager::saveTrail("UI", text); }

}  // namespace

void FormationView::init(engine::NodePtr container) {
  auto& data = formationData();
  canFormation_ = data.getCanFormation(data.type);
  conBg_ = engine::Node::create();
  addChild(conBg_, 2);
  // A given container wins over the fight's role layer, and a private node is the last resort.
  // fightLayer_ records whether the layer was obtained from the fight manager and so has to be
  // released later.
  auto* fights = container ? nullptr : core::Services::current().find<fight::FightDataMgr>();
  fightLayer_ = fights != nullptr;
  if (container)
    con_ = container;
  else if (fights)
    con_ = fights->getLayerRole();
  else {
    con_ = engine::Node::create();
    addChild(con_, 3);
  }
  const auto next = FormationData::getNextOpenIndex();
  for (std::uint32_t slot = 0; slot < 9; ++slot) {
    const auto at = data.getRolePos(slot, false);
    engine::NodePtr circle;
    if (FormationData::isIndexOpen(slot)) {
      circle = formation_view::picture(
          FormationData::isTotemPos(slot) ? "formation_circle_totem.png" : "formation_circle_soldier.png");
    } else if (next && static_cast<std::uint32_t>(next->index) == slot) {
      circle = formation_view::picture("formation_circle_none.png");
      auto text = engine::ui::Text::create(fmt::format("{}级开启", FormationData::getIndexOpenLevel(slot)), "", 16);
      text->enableOutline({0, 0, 0, 255}, 2);
      text->setPosition({at.x, at.y - 25});
      conBg_->addChild(text, 1);
    }
    if (circle) {
      circle->setPosition(at);
      conBg_->addChild(circle, 0);
    }
  }
  if (!container && canFormation_) {
    auto lbl = formation_view::picture("formation_lbl.png");
    lbl->setPosition({260, 560});
    addChild(lbl, 4);
  }
}

void FormationView::clearSide(bool opponent) {
  // Waiting units of this side are dropped as well, or one from the old line-up would appear on
  // the board after the redraw.
  std::erase_if(deferred_, [opponent](const auto& d) { return d.second.second == opponent; });
  if (deferred_.empty()) stopDeferred();
  for (auto it = roles_.begin(); it != roles_.end();) {
    if (it->second.isMirror != opponent) {
      ++it;
      continue;
    }
    if (it->second.node) it->second.node->removeFromParent();
    giveBack(it->second);
    // erase returns the next element, so the loop must not advance the iterator again in this
    // branch.
    it = roles_.erase(it);
  }
}

// The health bar is released while the view is still held, so the view returns to the pool without
// it. A role whose view is already gone is left alone, which makes a second call harmless.
void FormationView::giveBack(Role& role) {
  if (!role.view) return;
  if (role.bar) role.view->releaseHp();
  role.bar.reset();
  fight::fightViews().recoverModel(role.view);
  role.view.reset();
}

void FormationView::showBar(Role& role, bool opponent) {
  const auto values = opponent ? lineup_bars::opponentBar(type_, role.formation, role.exData)
                               : lineup_bars::ownBar(type_, role.formation.guid);
  if (!values) return;
  // Only an own hero is marked dead and put in the dead pose; a fallen opponent merely shows its
  // bar at 0.
  role.dead = !opponent && values->dead;
  if (role.dead && role.view) role.view->chnAction("dead", false);
  if (!role.view) return;
  role.bar = role.view->initHp(values->quality);
  if (!role.bar) return;
  role.bar->maxHp = values->maxHp;
  // The current and last values start out equal, for health and for rage alike.
  role.bar->hp = role.bar->lastHp = values->hp;
  role.bar->maxRage = values->maxRage;
  role.bar->rage = role.bar->lastRage = values->rage;
}

void FormationView::updateData(bool withOpponent) {
  drawSide(false);
  if (withOpponent) drawSide(true);
}

void FormationView::updateArena() { drawSide(true); }

void FormationView::drawSide(bool opponent) {
  // The side is emptied first, which also makes roles_ a true picture of the occupied stations for
  // the free-slot check below.
  clearSide(opponent);
  auto& data = formationData();
  if (opponent) {
    if (oppFormation_)
      for (const auto& e : *oppFormation_) drawEntry(e, true);
    return;
  }
  const bool heroMore = data.checkCanUpSoldier(type_);
  const bool totemMore = data.checkCanUpTotem(type_);
  for (auto& [slot, marker] : canUps_) marker->removeFromParent();
  canUps_.clear();
  if (newOpen_) newOpen_->removeFromParent();
  newOpen_.reset();
  // Own units and helpers are drawn before the markers, because a slot counts as free only when
  // roles_ has no entry for it.
  for (const auto& e : data.getTypeData(type_)) drawEntry(FormationEntry(e), false);
  if (data.helpFormation)
    for (const auto& e : *data.helpFormation) drawEntry(e, false);
  for (std::uint32_t slot = 0; slot < 9; ++slot) {
    if (!FormationData::isIndexOpen(slot) || roles_.count(static_cast<int>(slot))) continue;
    // A marker needs a free open slot and also a unit of the fitting kind that can still go up, so
    // a player with no more heroes sees no hero markers.
    const bool want = FormationData::isTotemPos(slot) ? totemMore : heroMore;
    if (!want) continue;
    const auto at = data.getRolePos(slot, false);
    auto marker = formation_view::picture("formation_can_up.png");
    marker->setPosition({at.x, at.y - 25});
    conBg_->addChild(marker, 1);
    canUps_[static_cast<int>(slot)] = marker;
    // At most one slot gets the "new" sign: the first marked one whose opening level equals the
    // present team level. It moves 20 up and back down in 1.6 seconds, without end.
    if (!newOpen_ && FormationData::getIndexOpenLevel(slot) == FormationData::teamLevel()) {
      newOpen_ = formation_view::picture(kFolder + "new_open.png");
      newOpen_->setPosition({at.x - 15, at.y + 73});
      con_->addChild(newOpen_, 20);
      auto up = engine::MoveBy::create(0.8, {0, 20});
      auto down = engine::MoveBy::create(0.8, {0, -20});
      newOpen_->runAction(engine::RepeatForever::create(engine::Sequence::create({up, down})));
    }
  }
}

void FormationView::drawEntry(const FormationEntry& e, bool opponent, bool retry) {
  // Guid 0 means an empty place, and an index outside the board would give a station that belongs
  // to the other side or to none.
  if (e.guid == 0 || e.formation_index >= FormationData::kPosMax) return;
  auto& data = formationData();
  // Opponents are shifted by 9, so index 4 is station 4 on the own side and 13 on the other.
  const int station = static_cast<int>(e.formation_index) + (opponent ? 9 : 0);
  std::optional<FormationExData> ex = opponent ? data.oppExData : std::nullopt;
  auto unit = data.getJsonByGuid(e.formation_type, e.guid, e.attr, opponent, ex, e.isFake);
  // A unit needs both its table row and its record; the code below reads one of the two records
  // without a further check.
  if (!unit.hasJson() || !unit.hasRecord()) return;
  std::string body;
  std::string name;
  std::uint32_t level = 0;
  if (unit.soldier) {
    body = unit.soldier->animation_name.value_or("");
    name = unit.soldier->name.value_or("");
    level = unit.hero ? unit.hero->level : static_cast<std::uint32_t>(unit.heroRobot->level.value_or(0));
  } else if (unit.totem) {
    level = unit.totemRec ? unit.totemRec->level : static_cast<std::uint32_t>(unit.totemRobot->level.value_or(0));
    name = unit.totem->name.value_or("");
  } else if (unit.monster) {
    body = unit.monster->animation_name.value_or("");
    name = unit.monster->name.value_or("");
    level = static_cast<std::uint32_t>(unit.monster->level.value_or(0));
  }
  // Robots and monsters of the other side stand with their level-5 look.
  if (e.isFake && opponent) level = 5;
  // A totem's model name ends in its level, so the level must be final here: a base name "x" at
  // level 5 becomes "x5".
  if (unit.totem) body = fmt::format("{}{}", unit.totem->animation_name.value_or(""), level);
  if (body.empty()) return;
  fight::RoleViewPtr view = fight::fightViews().useModel(body, e.attr, body, level);
  if (!view) {
    // Without a view the unit is not shown at all: the job tries once more next frame.
    if (!retry) {
      // Keyed by station, so a later entry for the same place replaces the waiting one. One timer
      // serves the whole list, and after a failed retry the unit is given up until the next
      // redraw.
      deferred_[station] = {e, opponent};
      if (deferTimer_ == 0) {
        // The timer may outlive the board, so it holds a weak pointer and checks it before
        // touching this.
        std::weak_ptr<engine::Node> weak = shared_from_this();
        deferTimer_ = core::timerMgr().startTimer(
            [this, weak](double) {
              if (weak.lock()) drawDeferred();
            },
            0);
      }
    }
    return;
  }
  Role role;
  role.formation = e;
  role.isMirror = opponent;
  role.exData = ex;
  role.index = station;
  role.view = view;
  role.node = view->node();
  view->chnAction("stand", opponent);
  auto [color, suffix] = data.getNameColorAndNum(e, opponent, ex);
  // Named through the view's own name display: the view goes back to the pool (and on to
  // a fight) with nothing of the board on it.
  view->setRoleName(e.attr == c::kAttrSoldier ? fmt::format("Lv.{} {}{}", level, name, suffix) : name + suffix,
                    color);
  role.node->setPosition(data.getRolePos(e.formation_index, opponent));
  // A pooled view may already have a parent, in which case it is left there. The station also
  // serves as the drawing order, which a drag raises and the lift restores.
  if (!role.node->getParent()) con_->addChild(role.node, station, station);
  if (unit.monster) {
    auto talk = server::findMonsterTalk(unit.monster->id);
    if (talk && talk->talk && !talk->talk->empty()) view->setTalk(*talk->talk);
  }
  if (e.attr != c::kAttrTotem) showBar(role, opponent);
  roles_[station] = std::move(role);
}

// Handles one waiting unit per tick, which spreads the loading of models over several frames.
void FormationView::drawDeferred() {
  if (deferred_.empty()) {
    stopDeferred();
    return;
  }
  auto first = deferred_.begin();
  const int station = first->first;
  // Copied out of the map, since the next line destroys the element it came from.
  const auto [entry, opponent] = first->second;
  deferred_.erase(first);
  // A unit drawn since (a redraw) keeps its view.
  if (!roles_.count(station)) drawEntry(entry, opponent, true);
  // The unit now stands where a free-slot marker went up meanwhile.
  if (auto marker = canUps_.find(station); roles_.count(station) && marker != canUps_.end()) {
    marker->second->removeFromParent();
    canUps_.erase(marker);
  }
  if (deferred_.empty()) stopDeferred();
}

void FormationView::stopDeferred() {
  if (deferTimer_ == 0) return;
  // This also runs from the destructor, when the services may already be gone; then there is no
  // timer left to kill. An id of 0 means that none is running.
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killTimer(deferTimer_);
  deferTimer_ = 0;
}

FormationView::~FormationView() { stopDeferred(); }

std::optional<int> FormationView::hitTest(engine::Vec2 point, bool pickMode, bool withOpponent) const {
  // The geometry is left to the shared data; the board only adds which stations are occupied.
  return formationData().hitTest(point, pickMode, withOpponent, [this](int n) { return roles_.count(n) != 0; });
}

engine::Vec2 FormationView::getRolePosition(std::optional<int> station) const {
  // Station 13 is turned back into index 13 % 9 = 4 on the opponent's side. No station, or one
  // outside 0 to 17, gives the origin.
  if (!station || *station < 0 || *station > 17) return {0, 0};
  return formationData().getRolePos(static_cast<std::uint32_t>(*station % 9), *station >= 9);
}

void FormationView::playSpecialAction(std::uint32_t type, std::uint32_t attr, std::uint32_t guid) {
  auto& data = formationData();
  const auto slot = data.getIndexByGuid(type, guid, attr);
  auto it = roles_.find(static_cast<int>(slot));
  // A unit that is not on the line-up, or is still waiting for its model, has nothing to play.
  if (slot >= FormationData::kPosMax || it == roles_.end() || !it->second.view) return;
  if (attr == c::kAttrTotem) {
    it->second.view->chnAction("sf", false);
    if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playUI("totem_updown");
    return;
  }
  // Heroes that fell in the tomb or the tree attack stay in the dead pose instead of showing one
  // of three random moves.
  const bool dead = (type == c::kFormationTypeTomb && FormationData::checkIsTombDead(guid)) ||
                    (type == c::kFormationTypeTreeAttack && FormationData::checkIsResFightDead(guid));
  static const char* kMoves[] = {"physical1", "physical2", "physical3"};
  it->second.view->chnAction(dead ? "dead" : kMoves[std::rand() % 3], false);
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) {
    if (const auto* hero = SoldierData::getSoldier(guid)) sound->playSoldierTalk(std::to_string(hero->soldier_id));
  }
}

// Gives the views up for the coming fight but leaves their nodes on the layer. It has to run
// before dispose, which would otherwise return the views itself and remove the nodes; the released
// flag tells it to skip them.
void FormationView::recoverModel() {
  for (auto& [station, role] : roles_) {
    role.released = role.view != nullptr;
    if (!role.view) continue;
    role.bar.reset();
    fight::fightViews().formationRecoverModel(role.view);
    role.view.reset();
  }
}

void FormationView::releaseUnitLayer() {
  if (!fightLayer_) return;
  if (auto* fights = core::Services::current().find<fight::FightDataMgr>())
    fights->releaseLayerRole();
  // Cleared so that a second call does not release the layer twice.
  fightLayer_ = false;
}

void FormationView::dispose() {
  for (auto& [station, role] : roles_) {
    // A view handed to the fight stays on its station of the role layer, free in the
    // pool: the fight borrows it from there.
    if (role.released) continue;
    giveBack(role);
    if (role.node) role.node->removeFromParent();
  }
  roles_.clear();
  deferred_.clear();
  stopDeferred();
  if (newOpen_) newOpen_->removeFromParent();
  newOpen_.reset();
  canUps_.clear();
  // Makes a long press that is still waiting find an outdated token and do nothing.
  ++longPressToken_;
}

// --- touches -------------------------------------------------------------------------

void FormationView::startDrag(engine::Vec2 point) {
  trail("[FormationView] down [self]");
  auto& data = formationData();
  if (data.LookOther()) return;
  // A touch whose lift never came (the tip took it over) leaves nothing behind.
  tipShown_ = false;
  // Opponents can be picked too, since their totems also show a tip; drag and stopDrag keep them
  // from being moved.
  downStation_ = hitTest(point, true, true);
  downPoint_ = point;
  downStationPoint_ = getRolePosition(downStation_);
  dragged_.reset();
  // An empty slot stays remembered in downStation_ without starting a drag, and stopDrag uses it
  // to open the side panel.
  if (downStation_ && roles_.count(*downStation_)) {
    auto& role = roles_[*downStation_];
    if (role.node) role.node->setLocalZOrder(kDragZ);
    dragged_ = downStation_;
    // The token ties the timer to this press: after a lift or a new grab it no longer matches, and
    // the late call is dropped.
    const auto token = ++longPressToken_;
    core::timerMgr().callLater(
        [this, token, weak = std::weak_ptr<engine::Node>(shared_from_this())] {
          if (weak.lock() && token == longPressToken_) longPress();
        },
        kLongPress);
  }
}

void FormationView::longPress() {
  if (!dragged_) return;
  auto it = roles_.find(*dragged_);
  if (it == roles_.end() || it->second.formation.attr != c::kAttrTotem) return;
  // The tip replaces the drag: the unit goes back.
  if (it->second.node) {
    it->second.node->setPosition(getRolePosition(dragged_));
    it->second.node->setLocalZOrder(*dragged_);
  }
  // Ends the drag before the tip appears, so further moves are ignored and the lift only clears
  // tipShown_.
  dragged_.reset();
  tipShown_ = true;
  auto& data = formationData();
  const auto& e = it->second.formation;
  auto unit = data.getJsonByGuid(e.formation_type, e.guid, e.attr, it->second.isMirror, it->second.exData, e.isFake);
  // A totem with a record of its own is shown as it is. For one known only from the tables a
  // record is put together, with the robot's level or else level 1.
  trans::STotem record;
  if (unit.totemRec) {
    record = *unit.totemRec;
  } else if (unit.totem) {
    record.guid = e.guid;
    record.id = static_cast<std::uint32_t>(unit.totem->id);
    record.level = unit.totemRobot ? static_cast<std::uint32_t>(unit.totemRobot->level.value_or(0)) : 1;
  } else {
    return;
  }
  core::Value glyphs = core::Value::array();
  for (const auto& g : data.getGlyphList(e.formation_type, e.attr, it->second.isMirror, it->second.exData, e.isFake))
    glyphs.push(trans::toValue(g));
  if (auto* tips = core::Services::current().find<manager::TipsMgr>())
    tips->showTips(getRolePosition(it->first), manager::TipsMgr::TYPE_TOTEM, trans::toValue(record), std::move(glyphs));
}

void FormationView::drag(engine::Vec2 point) {
  auto& data = formationData();
  if (data.LookOther() || tipShown_ || !dragged_ || !canFormation_) return;
  auto it = roles_.find(*dragged_);
  // Only real units of the own side follow the finger; opponents and fake entries stay where they
  // are.
  if (it == roles_.end() || it->second.isMirror || it->second.formation.isFake) return;
  // Moves by the distance since the touch began, so the unit does not jump to the finger: a slot
  // at (300, 200), touched at (310, 220) with the finger now at (350, 260), gives (340, 240).
  const auto at = getRolePosition(dragged_);
  if (it->second.node) it->second.node->setPosition({at.x + point.x - downPoint_.x, at.y + point.y - downPoint_.y});
}

void FormationView::stopDrag(engine::Vec2 point) {
  trail("[FormationView] up [self]");
  auto& data = formationData();
  if (data.LookOther()) return;
  if (tipShown_) {
    tipShown_ = false;
    return;
  }
  ++longPressToken_;
  auto* pop = core::Services::current().find<manager::PopMgr>();
  // When the window is no longer open, a late lift changes nothing.
  if (pop && !pop->hasWindow("FormationWin")) return;
  // The callback may be unset, and the panel then counts as closed.
  const bool panelOut = isPanelOut && isPanelOut();
  auto openPanelFor = [&](int slot) {
    // The tab is chosen before the command runs, so that the shared data already names the kind
    // that fits the slot.
    data.attr = FormationData::isTotemPos(static_cast<std::uint32_t>(slot)) ? c::kAttrTotem : c::kAttrSoldier;
    core::command().run("formation show ui");
  };
  if (!dragged_) {
    // A tap on an empty, open slot of the own side brings out the panel; with the panel already
    // out it does nothing.
    if (!panelOut && downStation_ && *downStation_ < 9 && FormationData::isIndexOpen(static_cast<std::uint32_t>(*downStation_)))
      openPanelFor(*downStation_);
    downStation_.reset();
    return;
  }
  const int station = *dragged_;
  // Cleared before the early returns below, so no path leaves a drag behind.
  dragged_.reset();
  auto it = roles_.find(station);
  if (it == roles_.end()) return;
  if (it->second.node) it->second.node->setLocalZOrder(station);
  if (!canFormation_ || it->second.isMirror) {
    if (it->second.node) it->second.node->setPosition(getRolePosition(station));
    return;
  }
  const bool tap = std::abs(point.x - downPoint_.x) < kTapFuzz && std::abs(point.y - downPoint_.y) < kTapFuzz;
  // A tap depends on the panel: when it is out the unit is taken off, otherwise the panel opens on
  // the unit's kind. Fake units cannot be taken off.
  if (tap) {
    if (panelOut) {
      if (!it->second.formation.isFake &&
          data.downByGuid(type_, it->second.formation.guid, it->second.formation.attr))
        core::eventMgr().dispatch(core::EventType::UserFormationUpdate);
    } else {
      openPanelFor(station);
    }
    return;
  }
  // The drop is judged by where the unit stands, not by the finger, which may have grabbed it off
  // centre. Only the own side is searched.
  const auto at = it->second.node ? it->second.node->getPosition() : point;
  const auto target = it->second.formation.isFake ? std::nullopt : hitTest(at, false, false);
  // No answer from switchIndex counts as a refusal. After a successful switch the board is not
  // redrawn here; only the event is sent.
  if (target && data.switchIndex(type_, static_cast<std::uint32_t>(station), static_cast<std::uint32_t>(*target)).value_or(false)) {
    if (auto* s = core::Services::current().find<manager::SoundMgr>()) s->playEffect("sound/ui/sfx_moverole.mp3");
    core::eventMgr().dispatch(core::EventType::UserFormationUpdate);
    return;
  }
  // Reached when there was no valid target or the switch was refused: drawing the side again from
  // the unchanged data puts the unit back in its slot.
  drawSide(false);
}

}  // namespace game
