// The fight clock, the state queue, the state steps that ask the simulation, the tick
// and the fight-wide record lists.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightRules.h"
#include "game/fight/RoleRunners.h"
#include "game/fight/RunnerParts.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "manager/ActionMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "game/fight/SecondSummons.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"
#include "utils/ParaCurve.h"

namespace game::fight {

namespace tc = trans::consts;

// Drives a running fight from one timer. idle() advances two clocks, totemTime and runTime, plays
// the due markers and states, then the records the translator laid, and lastly acts on station.
// Turns alternate: parse_round_soldier() asks the simulation for the next actor and lays its
// approach, parse_round_skill() computes that turn's logs and lays them end to end, and each
// queues the other at the time its own part ends. check_fight_end() breaks this cycle by routing
// to FIGHT_END. Recorded orders and totem casts are fed in between a preview and its turn, so the
// preview may be asked again.
std::shared_ptr<FightHud>& currentHud();

namespace {

// Inclusive at both ends: 7 and 10 count, 6 and 11 do not. check_fight_end() gives these types a
// longer wait before the end.
bool isTrial(std::uint32_t type) { return type >= 7 && type <= 10; }
bool isArena(std::uint32_t type) {
  return type == tc::kFightTypeSingleArenaMonster || type == tc::kFightTypeSingleArenaPlayer;
}

void trail(const std::string& text) { manager::saveTrail("fight", text); }

// A missing result becomes an empty list, so callers treat "no logs" as a turn that takes no time.
std::vector<trans::SFightLog> records(const std::optional<server::FightLogs>& logs) {
  std::vector<trans::SFightLog> out;
  if (!logs) return out;
  for (const auto& l : *logs) out.push_back(layLog(l));
  return out;
}

}  // namespace

// Whole milliseconds of the run clock, rounded down: 1.2345 s gives 1234. Queue entries and
// fight-wide records are compared with this value, so their times must be on the same scale.
double FightDataMgr::runMs() const { return std::floor(runTime * 1000); }

// Both clocks restart from zero together. The old timer is stopped first, since a second one
// calling idle() would make the fight run at double pace.
void FightDataMgr::fightStart() {
  station = SLEEP;
  clearSecondSummons();
  runTime = totemTime = 0;
  TimerStop();
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) {
    timerId = timers->startTimer([this](double dt) { idle(dt); }, 0.001);
  }
}

// Id 0 means no timer, which makes repeated calls harmless. The id is cleared even when the timer
// service is already gone.
void FightDataMgr::TimerStop() {
  if (timerId == 0) return;
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killTimer(timerId);
  timerId = 0;
}

// A missing fight counts as ended, so loops guarded by this stop. The last permitted round is
// still played: with a maximum of 30, round 30 goes on and round 31 ends the fight.
bool FightDataMgr::checkEnd() const {
  if (!theFight) return true;
  return theFight->checkEnd() || theFight->getRound() > theFight->getFightMaxRound();
}

void FightDataMgr::idle(double dt) {
  if (pause || !initFinish) return;
  totemTime += dt * speed;
  const double tt = std::floor(totemTime * 1000);
  auto hud = currentHud();
  if (hud) hud->idle(tt);
  // A true answer holds the run clock for this tick while totemTime has already moved on. With dt
  // 0.016 and speed 2, totemTime gains 32 ms and runTime nothing, so queued states and laid
  // records wait without having their times shifted.
  if (totemIdle && totemIdle(tt, round)) return;
  runTime += dt * speed;
  const double t = runMs();
  // Markers go before the state queue because they set flags such as disillusion_station, which
  // the state steps of this same tick read.
  runOthers(t);
  runStationList(t);
  // A state step may have paused or closed the fight; the record lists and roles below must not be
  // touched then.
  if (pause || !fighting()) return;
  runReward(t, rewardItemAnimationList1);
  runReward(t, rewardItemAnimationList2);
  runColonyBuff(t);
  runTrialEndInfo(t);
  runSceneSound();
  auto& roles = fightRoleMgr();
  std::vector<FightRole*> units;
  for (const auto& r : roles) {
    if (r->filled()) units.push_back(r.get());
  }
  int i = 0;
  for (FightRole* role : sort(units)) {
    ++i;
    // Two z values per unit keep a role's layer directly above its own node and below the next
    // unit: the first gets 2 and 3, the second 4 and 5.
    if (auto node = role->playerView->node()) node->setLocalZOrder(2 * i);
    if (role->layer) role->layer->setLocalZOrder(2 * i + 1);
    if (!role->checkAttr(tc::kAttrTotem)) runAnythings(t, *role);
  }
  // Skips the rest of an arena fight: pending states are dropped and the switch below runs
  // check_second_skill() in this same tick. The end states and checkEnd() are excluded so that the
  // skip does not start again once the fight is decided.
  if (autoFightFlag && isArena(fight_type) && station != FIGHT_END && station != FIGHT_WAIT_QUIT && !checkEnd()) {
    stateQueue.clear();
    station = PARSE_SECOND_SKILL;
  }
  switch (station) {
    case CHECK_FIGHT_END:
      check_fight_end(t, std::nullopt);
      break;
    case PARSE_ROUND_SKILL:
      parse_round_skill(t, nullptr);
      break;
    case PARSE_SECOND_SKILL:
      check_second_skill(t);
      break;
    case FIGHT_END:
      fight_end();
      break;
    default:
      break;
  }
}

// The order comes from the nodes' heights. A role without a view or node is still passed on, with
// an empty height, so the indexes drawOrder() answers match those of roles.
std::vector<FightRole*> FightDataMgr::sort(const std::vector<FightRole*>& roles) {
  std::vector<std::optional<double>> heights;
  for (FightRole* r : roles) {
    engine::NodePtr node = r->playerView ? r->playerView->node() : nullptr;
    heights.push_back(node ? std::optional<double>(node->getPositionY()) : std::nullopt);
  }
  std::vector<FightRole*> out;
  for (std::size_t k : drawOrder(heights)) out.push_back(roles[k]);
  return out;
}

void FightDataMgr::runStationList(double t) {
  const auto due = dueEntries(stateQueue, t);
  // Going backwards keeps the smaller indexes valid after each erase, which relies on dueEntries()
  // answering in ascending order. Entries pushed by a step land at the end, are not in due, and
  // wait for a later tick.
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    // Copied because the entry is erased before its step runs, and the step may push to the queue
    // and move its storage.
    StateEntry entry = stateQueue[*it];
    stateQueue.erase(stateQueue.begin() + static_cast<std::ptrdiff_t>(*it));
    station = entry.state;
    switch (entry.state) {
      case PARSE_ROUND_SKILL:
        parse_round_skill(t, entry.obj);
        break;
      case PARSE_ROUND_SOLDIER:
        parse_round_soldier(t);
        break;
      case PRO_DOUBLE_ROUND_SOLDIER: {
        // Passing a next state makes parse_round_soldier() skip check_fight_end() and queue
        // nothing itself. Its returned entry serves only as a sign of success; the times are read
        // from lastTimed_.
        auto next = entry.data ? parse_round_soldier(t, entry.data, SLEEP) : std::nullopt;
        vsPlayerRoundSoldier = next ? lastTimed_ : nullptr;
        const double at = vsPlayerRoundSoldier ? vsPlayerRoundSoldier->targetTime : t;
        stateQueue.push_back({at, at, PRO_DOUBLE_SYN, nullptr, std::nullopt});
        break;
      }
      case PRO_DOUBLE_SYN:
        sendSeqno();
        break;
      default:
        break;
    }
    if (!fighting()) return;
  }
}

// While the fight goes on, next is queued, or without one station asks for the turn's logs. Once
// it is over, next's state is replaced by FIGHT_END but its times are kept, so an approach already
// laid can finish. Trial types wait 2000 ms more: a next at 5000 ends at 7000.
void FightDataMgr::check_fight_end(double t, const std::optional<StateEntry>& next) {
  if (!checkEnd()) {
    if (next) stateQueue.push_back(*next);
    else station = PARSE_ROUND_SKILL;
    return;
  }
  if (isTrial(fight_type)) {
    const double s = next ? next->time + 2000 : t + 2000;
    const double e = next ? next->endTime + 2000 : t + 2000;
    stateQueue.push_back({s, e, FIGHT_END, nullptr, std::nullopt});
  } else if (next) {
    stateQueue.push_back({next->time, next->endTime, FIGHT_END, nullptr, std::nullopt});
  } else {
    station = FIGHT_END;
  }
  // The story event goes out as soon as the end is found, not when FIGHT_END is reached. Records
  // dispatch none, and a first of 0 means there is no entry for that result.
  if (!record && gut && theFight) {
    auto* events = core::Services::current().find<core::EventMgr>();
    const auto winner = theFight->getWinCamp();
    auto pair = [](const trans::S2UInt32& p) {
      return core::Value::object({{"first", core::Value(p.first)}, {"second", core::Value(p.second)}});
    };
    if (events && winner == tc::kFightLeft && gut->win_end.first != 0) events->dispatch("FightCopyGut", pair(gut->win_end));
    if (events && winner == tc::kFightRight && gut->fail_end.first != 0) {
      events->dispatch("FightCopyGut", pair(gut->fail_end));
    }
  }
}

// Each log starts where the one before it ended: from t 1000, logs ending at 1800 and 2500 put
// PARSE_ROUND_SOLDIER at 2500. With no logs it is queued at t.
void FightDataMgr::parse_round_skill(double t, const std::shared_ptr<StepTiming>& obj) {
  station = SLEEP;
  runStation = "parse_round_skill";
  if (!theFight) return;
  const auto logs = records(theFight->roundSkill());
  auto& log = core::logMgr();
  log.log("FightDataMgrLog", "roundSkill logs: " + std::to_string(logs.size()));
  StateEntry entry{t, t, PARSE_ROUND_SOLDIER, nullptr, std::nullopt};
  auto& translator = fightAnimationMgr();
  bool first = true;
  for (const auto& l : logs) {
    // Only the first log belongs to the approach laid beforehand, so only it receives the
    // preview's times.
    const auto [end, role] = translator.parseLog(entry.time, l, first ? obj.get() : nullptr);
    first = false;
    entry.time = entry.endTime = end;
    round = l.round;
    log.log("FightDataMgr", "当前回合：" + std::to_string(round));
    if (role) role->lastTime = end;
  }
  // While disillusion_station is set, no follow-up is queued and the turn cycle stops here.
  if (!disillusion_station) stateQueue.push_back(entry);
}

std::optional<FightDataMgr::StateEntry> FightDataMgr::parse_round_soldier(
    double t, std::optional<trans::SFightSkillObject> object, std::optional<int> nextState) {
  station = SLEEP;
  runStation = "parse_round_soldier";
  if (!object) object = parse_round_soldier_resource();
  if (!object) return std::nullopt;
  auto& translator = fightAnimationMgr();
  // Strays walk back first, and the approach starts only from the time that walk returns.
  const double at = translator.fixOffsetAll(t, *object);
  auto timed = std::make_shared<StepTiming>(translator.parseFightSkillObject(at, *object));
  std::optional<StateEntry> entry;
  if (!disillusion_station) {
    // pathTime is the earliest moment the logs may be computed. The timing travels with the entry
    // only for a real actor; guid 0 leaves obj null and parse_round_skill() then has no preview.
    entry = StateEntry{timed->pathTime, timed->pathTime, nextState.value_or(PARSE_ROUND_SKILL), nullptr,
                       std::nullopt};
    if (object->order.guid != 0) entry->obj = timed;
  }
  if (!nextState) check_fight_end(t, entry);
  last_role_guid = object->order.guid;
  lastTimed_ = timed;
  return entry;
}

std::optional<trans::SFightSkillObject> FightDataMgr::roundSkillSoldier() {
  if (!theFight) return std::nullopt;
  auto next = theFight->roundSkillSoldier();
  // A cast may change the next actor: its preview is asked again.
  while (replayOrders(next.order.guid)) {
    if (!fighting() || !theFight) return std::nullopt;
    next = theFight->roundSkillSoldier();
  }
  if (!fighting() || !theFight) return std::nullopt;
  return next;
}

// Answers true when a cast was made or the fight closed meanwhile, which tells roundSkillSoldier()
// to check the fight and ask for the preview again. False means the front order, if any, belongs
// to the coming step.
bool FightDataMgr::replayOrders(std::optional<std::uint32_t> previewGuid) {
  if (!order_list || !theFight) return false;
  auto pass = [&] {
    // Drops one recorded order for each order the simulation has made since the last call. With
    // orders_passed at 4 and 6 orders made, two leave the front. The counter advances even when
    // the record is already empty, so it stays level with the simulation.
    for (const std::size_t made = theFight->getOrderList().size(); orders_passed < made; ++orders_passed) {
      if (!order_list->empty()) order_list->erase(order_list->begin());
    }
  };
  // Each step makes one order in either run, so the front is the next step's order unless
  // it is a switch or a cast the record made before that step. Both camps of an arena
  // fight play automatically: their totems' turns are steps, never casts.
  for (pass(); !order_list->empty(); pass()) {
    const trans::SFightOrder order = order_list->front();
    if (order.guid == tc::kFightRoundAuto) {
      // The switch is not erased here. It leaves the front when pass() counts the order
      // setAutoFight() makes; without that order the loop would meet the same entry again.
      theFight->setAutoFight(order.order_id, order.order_level);
      continue;
    }
    if (!previewGuid || !server::castOnRequest(*theFight, order, *previewGuid)) return false;
    FightRole* role = fightRoleMgr().getRole(order.guid);
    const std::size_t before = theFight->getOrderList().size();
    if (role && role->checkAttr(tc::kAttrTotem)) playTotem(*role, std::ceil(totemTime * 1000), true);
    if (!fighting() || !theFight || !order_list) return true;
    // A changed count proves the cast happened. Its record is left for pass() to drop on the next
    // call; erasing it here as well would lose the order after it.
    if (theFight->getOrderList().size() != before) return true;
    // An order the simulation cannot make here is passed over.
    order_list->erase(order_list->begin());
  }
  return false;
}

std::optional<trans::SFightSkillObject> FightDataMgr::parse_round_soldier_resource() {
  auto next = roundSkillSoldier();
  if (!next) return next;
  core::logMgr().log("FightDataMgr", "loading fight parse_round_soldier_resource begin");
  auto* effects = core::Services::current().find<view::FightEffectMgr>();
  for (const auto& name : fightAnimationMgr().parse_round_soldier_resource(*next)) {
    if (effects) effects->loadAsync(name);
  }
  return next;
}

// Computes the remaining turns within one call and discards their logs, so nothing more is laid on
// the roles. Resetting runStation means the preview is asked at most once, before the first turn.
void FightDataMgr::check_second_skill(double t) {
  while (theFight && !checkEnd()) {
    if (runStation == "parse_round_soldier") {
      theFight->roundSkillSoldier();
      runStation = "parse_round_skill";
    }
    theFight->roundSkill();
  }
  station = SLEEP;
  check_fight_end(t, std::nullopt);
}

// Indexes are collected first and erased from the back so none shifts. Markers due in the same
// tick therefore act from the last listed to the first, and the first listed has the final say on
// a shared flag.
void FightDataMgr::runOthers(double t) {
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < othersAnimationList.size(); ++i) {
    if (othersAnimationList[i]->endTime < t) due.push_back(i);
  }
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    const auto rec = othersAnimationList[*it];
    othersAnimationList.erase(othersAnimationList.begin() + static_cast<std::ptrdiff_t>(*it));
    switch (rec->attr) {
      case 1: totem_btn_lock = true; break;
      case 2: totem_btn_lock = false; break;
      case 3: jump_frame = 2; break;
      case 4: jump_frame = 1; break;
      case 5: disillusion_station = true; break;
      case 6: disillusion_station = false; break;
      case 7: totem_btn_Enable = true; break;
      case 8: totem_btn_Enable = false; break;
      case 9:
        if (auto* events = core::Services::current().find<core::EventMgr>()) {
          events->dispatch("FightInduct", core::Value(rec->val));
        }
        if (fight_induct == 2061) fight_induct = 0;
        break;
      default: break;
    }
  }
}

namespace {

// The box flight of an item that lies on the field.
std::shared_ptr<DropAnimation> boxFlight(const DropAnimation& floor, double t) {
  // An item without a role has no flight, and callers test for null. Otherwise the flight begins
  // 100 ms after t.
  if (!floor.role) return nullptr;
  return FightData::createItemRewardFloor3(*floor.role, t + 100, -0.0015, floor.offset, floor.itemView);
}

}  // namespace

void FightDataMgr::runReward(double t, AnimList<DropAnimation>& list) {
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto& r = *list[i];
    if (r.endTime <= t) {
      due.push_back(i);
    } else if (r.startTime <= t && r.itemView) {
      const double span = r.endTime - r.startTime;
      // The span is above zero here because records with endTime <= t went to due. From 2000 to
      // 2600 at t 2150, the curve is read at 150 of 600. The view joins the role's layer only now,
      // so it stays off the field before its start.
      core::ParaCurve curve(r.startPT.x, r.startPT.y, r.endPT.x, r.endPT.y, span, r.gravity);
      r.itemView->setPosition(curve.getCurrentX(t - r.startTime), curve.getCurrentY(t - r.startTime));
      if (!r.itemView->getParent() && r.role && r.role->layer) r.role->layer->addChild(r.itemView);
    }
  }
  auto hud = currentHud();
  for (auto it = due.rbegin(); it != due.rend(); ++it) {
    const auto rec = list[*it];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
    // A tick rarely falls exactly on endTime, so the item is set on its end point instead of
    // staying at the last computed position.
    if (rec->itemView) rec->itemView->setPosition(rec->endPT);
    switch (rec->attr) {
      case 2:
        // This list keeps the landed record alive for the touch listener's weak pointer and for
        // the raw pointers in takenItems.
        rewardItemList.push_back(rec);
        if (checkEnd()) {
          takenItems.push_back(rec.get());
          if (auto fly = boxFlight(*rec, runMs())) rewardItemAnimationList2.push_back(fly);
        } else if (rec->itemView) {
          // The first touch on a lying item sends it to the box.
          auto listener = engine::EventListenerTouchOneByOne::create();
          listener->setSwallowTouches(true);
          // A strong pointer would keep the record alive for as long as the listener exists.
          std::weak_ptr<DropAnimation> weak = rec;
          listener->onTouchBegan = [this, weak](engine::Touch& touch, engine::Event&) {
            auto item = weak.lock();
            if (!item || !item->itemView || item->itemView->getParent() == nullptr) return false;
            // The bounding box is expressed in the parent's space, so the touch has to be
            // converted to that space before the test.
            const auto p = item->itemView->getParent()->convertToNodeSpace(touch.getLocation());
            if (!item->itemView->getBoundingBox().containsPoint(p)) return false;
            // takenItems is shared with parseRewardFlyBox() and the branch for an ended fight.
            // Checking it gives an item one flight, and so one count in the box.
            if (std::find(takenItems.begin(), takenItems.end(), item.get()) != takenItems.end()) return false;
            takenItems.push_back(item.get());
            if (auto fly = boxFlight(*item, runMs())) rewardItemAnimationList2.push_back(fly);
            return true;
          };
          if (auto* director = core::Services::current().find<engine::Director>()) {
            director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, rec->itemView);
          }
        }
        break;
      case 3:
        if (auto* texts = core::Services::current().find<view::FightTextMgr>()) texts->unItemReward(*rec);
        if (hud) hud->addBoxCount();
        break;
      default:
        break;
    }
  }
}

// Sends the items still lying on the field to the box, passing over those already touched or sent.
void FightDataMgr::parseRewardFlyBox() {
  const double t = runMs();
  for (const auto& item : rewardItemList) {
    if (std::find(takenItems.begin(), takenItems.end(), item.get()) != takenItems.end()) continue;
    takenItems.push_back(item.get());
    if (auto fly = boxFlight(*item, t)) rewardItemAnimationList2.push_back(fly);
  }
}

void FightDataMgr::runColonyBuff(double t) {
  auto* effects = runner::effectPool();
  runner::playList(
      colonyBuffAnimationList, runner::closedBy(t), runner::startedBefore(t),
      [&](BodyAnimation& r, std::size_t) {
        // The view is taken from the pool when the record first plays and reused on later ticks.
        // If none could be had, the record is tried again the next time it is played.
        if (!r.uiEffect && effects) {
          const bool under = r.effectItem && r.effectItem->layer == 1;
          effects->useEffect(r, under ? getLayerColonyEffect() : getLayerEffect(), r.role);
          if (r.uiEffect) placeColony(r);
        }
        if (!r.uiEffect) return false;
        showLoopFrame(r, t);
        return true;
      },
      runner::returnEffect(effects));
}

void FightDataMgr::runTrialEndInfo(double t) {
  auto hud = currentHud();
  // The index runs down so that an erase leaves the entries still to be visited in place. A record
  // ending exactly at t waits for a later tick.
  for (std::size_t k = trialEndInfoAnimationList.size(); k-- > 0;) {
    if (!(trialEndInfoAnimationList[k]->endTime < t)) continue;
    auto rec = trialEndInfoAnimationList[k];
    trialEndInfoAnimationList.erase(trialEndInfoAnimationList.begin() + static_cast<std::ptrdiff_t>(k));
    if (hud) hud->setTrialValue(rec->endInfo);
  }
}

void FightDataMgr::runSceneSound() {
  auto& list = sceneSoundAnimationList;
  if (list.size() < 2) return;
  auto* sound = core::Services::current().find<manager::SoundMgr>();
  // Everything but the newest entry is stopped and removed: with three entries, k takes 1 and then
  // 0. Only sounds that received an id can be stopped.
  for (std::size_t k = list.size() - 1; k-- > 0;) {
    if (sound && list[k]->soundId) sound->stopEffect(static_cast<int>(*list[k]->soundId));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
  }
  auto& last = *list.back();
  if (!last.played) {
    // Set even without a sound service, so the entry is not tried again later.
    last.played = true;
    if (sound) last.soundId = sound->playEffect("sound/" + last.file + "/" + last.sound + ".mp3");
  }
}

// A touch after the end casts nothing; it drops the pending states and moves on to the end. For
// kFightTypeCommonPlayer the cast is only sent as a command, with the first skill in the list, and
// nothing is played here.
void FightDataMgr::touchTotem(FightRole& role) {
  if (checkEnd()) {
    stateQueue.clear();
    check_fight_end(runMs(), std::nullopt);
    return;
  }
  if (!theFight) return;
  server::SFightSoldier* unit = theFight->findSoldier(role.guid);
  if (!unit) return;
  if (fight_type == tc::kFightTypeCommonPlayer) {
    if (role.fightSoldier && !role.fightSoldier->skill_list.empty()) {
      const auto& s = role.fightSoldier->skill_list.front();
      core::command().run("fight ack", {core::Value(fight_id.value_or(0)), core::Value(role.guid),
                                        core::Value(s.skill_id), core::Value(s.skill_level)});
    }
    return;
  }
  if (fight_info_list.size() > 1) {
    trail("click totem_id:" + std::to_string(role.fightSoldier ? role.fightSoldier->soldier_id : 0) +
          "  id:" + std::to_string(fight_id.value_or(0)) +
          "  player_guid:" + std::to_string(fight_info_list[1].player_guid) +
          "  guid:" + std::to_string(fight_info_list[1].guid));
  }
  // Rounded down like the time idle() hands to totemIdle, whereas replayOrders() rounds up: a
  // totemTime of 1.2345 gives 1234 here and 1235 there.
  playTotem(role, std::floor(totemTime * 1000), false);
}

void FightDataMgr::playTotem(FightRole& role, double tt, bool forced) {
  if (totemPlay) {
    totemPlay(role, tt, forced);
    return;
  }
  // Until the totem player exists a cast lands at once on the run clock.
  if (!theFight) return;
  server::SFightSoldier* unit = theFight->findSoldier(role.guid);
  if (!unit) return;
  // A forced cast comes from a recorded order and skips this readiness check; a touch must pass
  // it.
  if (!forced && !unit->checkTotemSkill()) return;
  const auto logs = records(theFight->useTotemSkill(*unit));
  double t = runMs();
  // max keeps the start from moving backwards if a log ends before an earlier one. The final time
  // is not used to shift the state queue, so the turn flow does not wait for this cast.
  for (const auto& l : logs) t = std::max(t, fightAnimationMgr().parseLog(t, l, nullptr).first);
}

}  // namespace game::fight
