// The end of a fight: what each kind commits or reports, the quit step with the result
// window, and the release of everything the fight held.
#include <string>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightEndWait.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "manager/ActionMgr.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "server/battle/FightRegistry.h"
#include "server/battle/HostEnv.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

std::shared_ptr<FightHud>& currentHud();

namespace {

// Adds a line to the "fight" trail, the one name used for all the marks in this code.
void trail(const std::string& text) { manager::saveTrail("fight", text); }

// The binding is checked first, so a root without the feature behind a command skips that step and
// the end of the fight still runs on.
void runIfBound(std::string_view name, const core::Command::Args& args) {
  if (auto* cmd = core::Services::current().find<core::Command>(); cmd && cmd->isBound(name)) cmd->run(name, args);
}

// How long the end check may stay unanswered (setting "fightEndWait", seconds).
double endWaitSeconds() {
  if (auto* config = core::Services::current().find<core::Config>()) {
    // A missing or non-numeric setting reads as 30, and zero or a negative number also falls
    // through to 30: 45 gives 45 seconds, -5 gives 30. The timer is thus never armed with a delay
    // of zero or less.
    const double v = config->data.get("fightEndWait").numberOr(30);
    if (v > 0) return v;
  }
  return 30;
}

}  // namespace

// Sorts the fight by kind. A collaborationist fight is released at once. A fight that is neither a
// record nor a copy sends its report and returns, leaving the quit to the answer, a refusal or a
// time-out. Records and copy fights need no verdict and run on to fight_quit at the bottom.
void FightDataMgr::fight_end() {
  if (!fighting()) return;
  station = FIGHT_WAIT_QUIT;
  if (collaborationist) {
    releaseAll();
    return;
  }
  runIfBound("loading wait show", {core::Value("fight")});
  auto& root = core::Services::current();
  auto* copyData = root.find<game::CopyData>();
  // The locally played winner, 0 without a fight. It also serves as the winner when the end check
  // is lost.
  winCamp = theFight ? theFight->getWinCamp() : 0;
  parseRewardFlyBox();
  leftDeadSoldierCount = theFight ? theFight->getLeftDeadSoldierCount() : 0;
  if (record) {
    if (copyData) {
      copyData->fightData.reset();
      copyData->getBossReward.clear();
    }
  } else if (fight_type != tc::kFightTypeCopy) {
    if (!theFight) return;
    const trans::PQCommonFightClientEnd report = server::clientReport(*theFight);
    core::command().run("fight clientend", {core::Value::opaque(report)});
    if (auto* wait = root.find<FightEndWait>()) wait->asked(fight_id.value_or(0));
    // A lost or refused answer must not hold the waiting overlay for ever.
    if (auto* timers = root.find<core::TimerMgr>()) {
      // The id is captured by value so that a timer left from this fight cannot quit a later one.
      const std::uint32_t id = fight_id.value_or(0);
      // An earlier timer is ended before the new one takes its place, so the handle always belongs
      // to the newest wait.
      endWaitTimer = timers->killTimer(endWaitTimer);
      endWaitTimer = timers->callLater(
          [this, id] {
            // The timer has fired, so its handle is cleared before fight_quit would try to kill
            // it.
            endWaitTimer = 0;
            if (!fighting() || fight_id != id || station != FIGHT_WAIT_QUIT) return;
            core::logMgr().error("fight " + std::to_string(id) + ": no end check in time; released");
            // No coins are passed, because only the answer to the check brings them for this kind
            // of fight.
            fight_quit(trans::err::kErrFightCheck, winCamp, {});
          },
          endWaitSeconds());
    }
    return;
  } else if (!copyData || !copyData->isFightBoss) {
    if (copyData && theFight) {
      game::CopyFightData result;
      result.order_list = theFight->getOrderList();
      result.fight_info_list = server::clientReport(*theFight).fight_info_list;
      result.isWin = winCamp == tc::kFightLeft;
      // Stored before either command below runs, so a handler that reads fightData finds this
      // fight's result.
      copyData->fightData = result;
      // A copy of one fight chunk commits it here; a story's fight goes back to its story.
      const bool oneFight = copyData->copy && copyData->copy->chunk.size() == 1 &&
                            copyData->copy->chunk.front().cate != tc::kCopyEventTypeGut;
      // A won copy with a single chunk that is not a story commits here. The same copy lost, a
      // copy of two chunks, or a story chunk goes to directFightEnd.
      if (oneFight && result.isWin) {
        runIfBound("copy commit oneMonster", {core::Value(fight_id.value_or(0))});
      } else {
        runIfBound("CopyMgr directFightEnd", {});
      }
    }
  } else if (winCamp == tc::kFightLeft) {
    if (theFight) {
      trans::PQCopyBossFightCommit commit;
      commit.fight_id = fight_id.value_or(0);
      commit.order_list = theFight->getOrderList();
      commit.fight_info_list = server::clientReport(*theFight).fight_info_list;
      runIfBound("copy commitFightBoss", {core::Value::opaque(commit)});
    }
  } else if (copyData) {
    // A lost boss fight commits nothing and drops the reward list held for it.
    copyData->getBossReward.clear();
  }
  // The trail reads entry 1 of the list, so at least two entries are needed.
  if (fight_info_list.size() > 1) {
    trail("fight_end win_camp:" + std::to_string(winCamp) + " type:" + std::to_string(fight_type) +
          "  id:" + std::to_string(fight_id.value_or(0)) +
          "  player_guid:" + std::to_string(fight_info_list[1].player_guid) +
          "  guid:" + std::to_string(fight_info_list[1].guid));
  }
  // Result 0 stands for a passed check: these kinds go straight to the result window with the
  // local winner.
  fight_quit(0, winCamp, coins);
}

// FightEndWait calls this on a refusal and on its own time-out. The fight is then quit with the
// local winner and no coins.
void FightDataMgr::endCheckLost() {
  // Only while the end check sent by fight_end waits (its timer is armed then).
  if (!fighting() || station != FIGHT_WAIT_QUIT || endWaitTimer == 0) return;
  trail("end check lost id:" + std::to_string(fight_id.value_or(0)));
  fight_quit(trans::err::kErrFightCheck, winCamp, {});
}

// The common exit for a local result, the server's answer and a lost check. A non-zero result
// releases the fight at once. With 0 the result window goes up, and its callback does the release.
void FightDataMgr::fight_quit(std::uint32_t checkResult, std::uint32_t winner,
                              const std::vector<trans::S3UInt32>& coinList) {
  core::logMgr().log("FightDataMgr", "check result" + std::to_string(checkResult));
  runIfBound("loading wait hide", {core::Value("fight")});
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) endWaitTimer = timers->killTimer(endWaitTimer);
  // resetFields leaves win_camp alone, so releaseAll can still read it for the power window.
  win_camp = winner;
  auto* copyData = core::Services::current().find<game::CopyData>();
  // fight_end chooses its branch by this flag, so it may be cleared only now. A record leaves it
  // as it was.
  if (!record && copyData) copyData->isFightBoss = false;
  // Both ends count: type 10 with one coin entry shows the list, type 11 or an empty list does
  // not. This runs before the result is tested.
  if (fight_type >= 7 && fight_type <= 10 && !coinList.empty()) {
    core::Value list = core::Value::array();
    for (const auto& e : coinList) list.push(trans::recordToValue(e));
    runIfBound("trial showRewardList", {list});
  }
  if (checkResult != 0) {
    releaseAll();
    return;
  }
  const std::uint32_t id = fight_id.value_or(0);
  // The callback may come late, so it releases only if the same fight is still on.
  fightResultPort().show(winner, coinList, [this, id] {
    if (fighting() && fight_id == id) releaseAll();
  });
  // The fight may already be gone once show returns; its roles must not be touched then.
  if (!fighting() || fight_id != id) return;
  trail("role release start");
  // Roles are freed while the result window is still up; their layers, the HUD and the scene
  // layers wait for releaseAll. That call releases each role again, so a role must bear a second
  // release.
  for (const auto& role : fightRoleMgr()) role->releaseAll();
  if (auto* models = core::Services::current().find<view::ModelMgr>()) models->releaseUnFormationModel();
  trail("role release end");
}

// Puts the per-fight state back for the next entry. win_camp, leftDeadSoldierCount and fight_type
// are not cleared here: the first two are still read after the fight.
void FightDataMgr::resetFields() {
  stateQueue.clear();
  runTime = totemTime = 0;
  theScene.reset();
  fight_id.reset();
  collaborationist = false;
  gut.reset();
  coins.clear();
  pause = false;
  disillusion_station = false;
  totem_btn_lock = totem_btn_Enable = totem_btn_right_lock = false;
  order_list.reset();
  orders_passed = 0;
  initFinish = false;
  record = false;
  fight_induct = 0;
  copy_id = 0;
  copy_boss = false;
  copy_boss_id = 0;
  pauseLock = false;
  autoFightFlag = false;
  round = 0;
  seqno = 0;
  jump_frame = 1;
  last_role_guid = 0;
  ackNo = 0;
  theFight = nullptr;
  station = SLEEP;
  runStation.clear();
  load_fight_log = false;
  leftHpMax = rightHpMax = 0;
  fight_power.reset();
  lastTimed_.reset();
}

// Frees the fight in order: timers, registry entry, HUD, views, fields, layers, then the steps put
// off to later frames. Without a running fight it does nothing, so a repeated call is harmless to
// the next steps.
void FightDataMgr::releaseAll() {
  if (!fighting()) return;
  auto& root = core::Services::current();
  auto& log = core::logMgr();
  // Some callers come here without fight_quit, so the overlay and the wait timer are ended here as
  // well.
  runIfBound("loading wait hide", {core::Value("fight")});
  TimerStop();
  if (auto* timers = root.find<core::TimerMgr>()) endWaitTimer = timers->killTimer(endWaitTimer);
  trail("releaseAll start");
  trail("delFight");
  log.log("FightDataMgr", "*****************FightDataMgr:releaseAll*****************");
  // Must come before resetFields, which clears fight_id.
  if (fight_id) server::theFightList().delFight(*fight_id);
  if (touchListener_) {
    if (auto* director = root.find<engine::Director>()) director->getEventDispatcher().removeEventListener(touchListener_);
    touchListener_.reset();
  }
  TimerStop();
  vsPlayerRoundSoldier.reset();
  othersAnimationList.clear();
  rewardItemAnimationList1.clear();
  rewardItemAnimationList2.clear();
  rewardItemList.clear();
  takenItems.clear();
  colonyBuffAnimationList.clear();
  trialEndInfoAnimationList.clear();
  sceneSoundAnimationList.clear();
  trail("ui start");
  fightChatPort().release();
  // Taken by reference, so the reset below empties the shared slot and not a copy.
  if (auto& hud = currentHud()) {
    hud->releaseAll();
    if (auto node = hud->node()) node->removeFromParent();
    hud.reset();
  }
  if (auto* pops = root.find<manager::PopMgr>()) {
    if (auto win = pops->getWindow("FightResultUI")) win->removeFromParent(false);
  }
  trail("ui end");
  trail("view start");
  if (auto* roles = root.find<FightRoleMgr>()) {
    for (auto& role : *roles) {
      role->releaseAll();
      role->releaseLayer();
    }
  }
  if (auto* translator = root.find<FightAnimationMgr>()) translator->releaseAll();
  if (auto* totems = root.find<FightTotemMgr>()) totems->releaseAll();
  if (auto* effects = root.find<view::FightEffectMgr>()) effects->releaseAll();
  if (auto* texts = root.find<view::FightTextMgr>()) {
    texts->releaseAll();
    texts->releaseReward();
  }
  if (auto* numbers = root.find<view::FightNumberMgr>()) numbers->releaseAll();
  trail("view end");
  // Both values are copied before resetFields, which clears fight_power, because the later frames
  // need them.
  const bool copyFight = fight_type == tc::kFightTypeCopy;
  const bool power = fight_power.value_or(false);
  resetFields();
  trail("layer start");
  // The list holds addresses so that each member itself is reset, not a copy of its pointer.
  for (auto* slot : {&layerTop_, &layerBlackRole_, &layerBlackEffect_, &layerNumber_, &layerUI_, &layerRed_,
                     &layerBackground_, &layerEffect_, &layerHp_, &layerColonyEffect_, &layerScene_}) {
    if (!*slot) continue;
    if (slot == &layerNumber_) (*slot)->removeAllChildren();
    (*slot)->removeFromParent();
    slot->reset();
  }
  trail("layer end");
  if (auto* sound = root.find<manager::SoundMgr>()) sound->isArena = false;
  trail("releaseAll end");
  auto* timers = root.find<core::TimerMgr>();
  if (!timers) return;
  // Copied now, since a new fight may change win_camp before the frames below run.
  const auto winner = win_camp;
  // A fight entered before these frames (it took the scene that is still "fight") keeps
  // its scene, its models and its files; the power window waits for no fight either.
  timers->runNextFrame([copyFight, power, winner] {
    auto& r = core::Services::current();
    auto loaded = [root = &r] {
      // Looked up anew at each call: a fight can also start between the first and the second
      // frame.
      auto* data = root->find<FightDataMgr>();
      return data && data->fighting();
    };
    const bool next = loaded();
    if (!next) {
      if (auto* models = r.find<view::ModelMgr>()) models->releaseUnFormationModel();
      if (auto* loads = r.find<manager::LoadMgr>()) loads->releaseManual("FightDataMgr");
    }
    if (auto* later = r.find<core::TimerMgr>()) {
      later->runNextFrame([copyFight, power, winner, loaded] {
        auto* events = core::Services::current().find<core::EventMgr>();
        if (!events) return;
        // Sent even if another fight has started. The power window needs more: a copy fight won by
        // kFightRight, fight_power unset or false, and no new fight.
        events->dispatch("FightEnd");
        if (winner && copyFight && *winner == tc::kFightRight && !power && !loaded()) {
          events->dispatch("FightPowerShow");
        }
      });
    }
    if (auto* scenes = r.find<manager::SceneMgr>(); !next && scenes && scenes->isSceneName("fight")) {
      core::command().run("scene leave");
    }
  });
}

}  // namespace game::fight
