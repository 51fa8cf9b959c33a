#pragma once
// FightDataMgr: the fight controller as the battle view sees it. It holds the running
// simulation, the fight's own layers and the fight-wide record lists that the roles and
// the record factory fill; the controller's stepping, state machine and per-frame
// players grow on it with the fight session.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/TimerMgr.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightRecords.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace server {
class CFightData;
}

namespace game::fight {

// The battle backdrop as the records read it.
class FightBackdrop {
 public:
  virtual ~FightBackdrop() = default;
  // The length of the backdrop's change in seconds.
  virtual double getChangeTime() const = 0;
};

// A fight-wide marker: the controller acts on its `attr` once its end has passed (1 lock
// the totem buttons, 2 unlock them, 3 and 4 the stand-animation frame step, 7 and 8 the
// tutorial hold of the totem button, 9 a tutorial step value in `val`).
struct OthersAnimation : Animation {
  int attr = 0;
  int val = 0;
};

// The trial display's end info, taken when the record is due.
struct TrialEndInfoAnimation : Animation {
  std::map<std::uint32_t, trans::SFightEndInfo> endInfo;
};

// The story row of a copy step: entries raised at attack counts (`cate` the count,
// `objid` and `val` the story pair) and the pairs for a won and a lost end (first 0: none).
struct FightGut {
  std::vector<trans::S3UInt32> gut;
  trans::S2UInt32 win_end;
  trans::S2UInt32 fail_end;
};

class FightDataMgr {
 public:
  FightDataMgr() = default;
  FightDataMgr(const FightDataMgr&) = delete;
  FightDataMgr& operator=(const FightDataMgr&) = delete;

  // ---- the session (FightSession.cpp) ---------------------------------------------------
  // True while a fight is loaded (its id set) and not yet released.
  bool fighting() const { return fight_id.has_value(); }
  bool isNotFight() const { return !fighting(); }
  // Marks a fight loaded without entering one (the battle view's own tests).
  void setFighting(bool on) {
    if (on) fight_id = fight_id.value_or(0);
    else fight_id.reset();
  }
  // Entry points; recordEnter and copyEnter do nothing while a fight is loaded.
  void fightEnter(const std::optional<trans::SFightRecord>& rec);
  void recordEnter(const trans::SFightRecord& rec, bool live);
  void SingleArenaEnter(const trans::PRCommonFightServerEnd& reply);
  void copyEnter(const trans::SFight& fight, std::uint32_t seed, const std::vector<trans::S3UInt32>& coins,
                 bool isCopy, const std::optional<FightGut>& gut = std::nullopt);
  void firstShow();
  static std::optional<trans::SFightRecord> createFirstShowData();
  // The copy drop list: one box for a boss, else the coins without team experience and
  // with every item reward split into single items, at most kMaxDropPieces of one reward
  // (the last carries the rest: the count is the server's, the pieces are drawn).
  static constexpr std::uint32_t kMaxDropPieces = 20;
  static std::vector<trans::S3UInt32> dropList(const std::vector<trans::S3UInt32>& coins, bool boss);
  // One item reward as the pieces that drop: single items, at most kMaxDropPieces, the
  // last carrying the rest (none for a count of 0).
  static std::vector<trans::S3UInt32> dropPieces(const trans::S3UInt32& item);
  void fightPause();
  void fightContinue();
  // The shared role layer (attached at scene set-up, kept across fights) and the others.
  const engine::NodePtr& getLayerRole();
  void releaseLayerRole();
  // Views a line-up gave back in place on the role layer that no role borrowed leave it:
  // the fight that would have taken them did not come, or took others.
  void dropUnborrowedViews();
  const engine::NodePtr& getLayerScene() { return layer(layerScene_, 99); }
  const engine::NodePtr& getLayerColonyEffect() { return layer(layerColonyEffect_, 100); }
  const engine::NodePtr& getLayerHp() { return layer(layerHp_, 102); }
  const engine::NodePtr& getLayerEffect() { return layer(layerEffect_, 103); }
  const engine::NodePtr& getLayerBlackground() { return layer(layerBackground_, 105); }
  const engine::NodePtr& getLayerRed() { return layer(layerRed_, 108); }
  const engine::NodePtr& getLayerUI() { return layer(layerUI_, 109); }
  const engine::NodePtr& getLayerNumber() { return layer(layerNumber_, 201); }
  const engine::NodePtr& getLayerBlackRole() { return layer(layerBlackRole_, 202); }
  const engine::NodePtr& getLayerBlackEffect() { return layer(layerBlackEffect_, 203); }
  const engine::NodePtr& getLayerTop() { return layer(layerTop_, 1000); }
  void rewardPush(std::shared_ptr<DropAnimation> made) {
    rewardItemAnimationList1.push_back(std::move(made));
  }
  void addAckNo() { ++ackNo; }
  // The view of the fight's featured hero for the tutorial: `special_role` when one is set,
  // else the first living hero with a view on the player's (left) side; none outside a fight.
  RoleViewPtr getSoldierView() const;
  FightRole* special_role = nullptr;

  // ---- the clock and the state queue (FightClock.cpp) ------------------------------------
  enum State : int {
    SLEEP = 0,
    CHECK_FIGHT_END = 1,
    PARSE_ROUND_SKILL = 2,
    PARSE_ROUND_SOLDIER = 3,
    PARSE_SECOND_SKILL = 5,
    FIGHT_END = 6,
    FIGHT_WAIT_QUIT = 7,
    AUTO_TOTEM = 8,
    FIGHT_INIT = 9,
    PRO_DOUBLE_ROUND_DATA = 101,
    PRO_DOUBLE_ROUND_SOLDIER = 102,
    PRO_DOUBLE_SYN = 103,
    PRO_DOUBLE_SLEEP = 104,
  };
  // A timed state entry: due once the run clock reaches its end.
  struct StateEntry {
    double time = 0;     // start, ms
    double endTime = 0;  // ms
    int state = CHECK_FIGHT_END;
    std::shared_ptr<StepTiming> obj;                   // the approach it follows
    std::optional<trans::SFightSkillObject> data;      // a live fight's skill object
  };
  // Queues a state entry at the time (CHECK_FIGHT_END when none is given).
  void fightInit(double time, std::optional<int> state = std::nullopt) {
    stateQueue.push_back({time, time, state.value_or(CHECK_FIGHT_END), nullptr, std::nullopt});
  }
  void fightStart();
  void TimerStop();
  // The tick: the elapsed real seconds.
  void idle(double dt);
  bool checkEnd() const;
  void check_fight_end(double t, const std::optional<StateEntry>& next);
  void parse_round_skill(double t, const std::shared_ptr<StepTiming>& obj);
  std::optional<StateEntry> parse_round_soldier(double t, std::optional<trans::SFightSkillObject> object = {},
                                                std::optional<int> nextState = std::nullopt);
  // The preview of the next step, after the record's orders due before it were replayed.
  std::optional<trans::SFightSkillObject> roundSkillSoldier();
  // Walks order_list up to the next step: the orders the simulation made since the last
  // walk pass, then the record's automatic-play switches and, given the preview's actor,
  // its totem casts on request are made in place (as the host's check reads the record).
  // True once a cast was made (the next actor may have changed).
  bool replayOrders(std::optional<std::uint32_t> previewGuid);
  std::optional<trans::SFightSkillObject> parse_round_soldier_resource();
  void check_second_skill(double t);
  void runStationList(double t);
  void runOthers(double t);
  void runReward(double t, AnimList<DropAnimation>& list);
  void parseRewardFlyBox();
  // Opens the totem tip (its record and glyphs) at the totem's station.
  void showTotemTip(const FightRole& totem);
  void runColonyBuff(double t);
  void runTrialEndInfo(double t);
  void runSceneSound();
  void touchTotem(FightRole& role);
  // A totem cast at ms of the totem clock; forced when an order list replays it.
  void playTotem(FightRole& role, double tt, bool forced);
  // The draw order: roles with a view, from the highest on screen to the lowest.
  static std::vector<FightRole*> sort(const std::vector<FightRole*>& roles);
  // The totem player, when one is installed: its tick (true while a cast plays, which
  // holds the run clock) and its cast. Without one a cast lands at once.
  std::function<bool(double totemMs, std::uint32_t round)> totemIdle;
  std::function<void(FightRole& role, double totemMs, bool forced)> totemPlay;
  // The run clock in whole ms.
  double runMs() const;

  // ---- the end (FightEnd.cpp) -------------------------------------------------------------
  void fight_end();
  // The end check's answer will not come (refused, or the waiting overlay timed out): the
  // fight is released as unchecked.
  void endCheckLost();
  void fight_quit(std::uint32_t checkResult, std::uint32_t winCamp, const std::vector<trans::S3UInt32>& coins);
  // Ends and frees the loaded fight; nothing without one.
  void releaseAll();
  // Live player fights (FightMessages.cpp).
  void roundSoldierPro(const trans::PRPlayerFightAck& reply);
  void roundDataPro(const trans::PRFightRoundData& reply);
  void sendSeqno();

  // The backdrop's change length in seconds; 0 without a backdrop.
  double bgChangeTime() const { return bg ? bg->getChangeTime() : 0; }

  // ---- the fight's state ------------------------------------------------------------------
  std::optional<std::uint32_t> fight_id;
  server::CFightData* theFight = nullptr;  // the running simulation
  const FightBackdrop* bg = nullptr;        // the fight scene's backdrop
  engine::NodePtr box;                      // the fight screen's drop box
  AnimList<BodyAnimation> colonyBuffAnimationList;
  AnimList<SceneSoundAnimation> sceneSoundAnimationList;
  AnimList<OthersAnimation> othersAnimationList;
  AnimList<TrialEndInfoAnimation> trialEndInfoAnimationList;
  AnimList<DropAnimation> rewardItemAnimationList1;  // falls and bounces
  AnimList<DropAnimation> rewardItemAnimationList2;  // flights to the box
  AnimList<DropAnimation> rewardItemList;            // items lying on the field
  std::vector<const DropAnimation*> takenItems;      // of rewardItemList, already flying

  std::vector<trans::SFightPlayerInfo> fight_info_list;  // every player entry, waves included
  std::uint32_t round = 0;                                // round of the last log laid
  std::optional<std::vector<trans::SFightOrder>> order_list;  // unset in live and copy fights
  std::size_t orders_passed = 0;  // the simulation's orders order_list has passed
  double totemTime = 0;                                   // the totem clock in seconds
  double runTime = 0;                                     // the run clock in seconds
  std::uint32_t fight_type = 0;
  bool record = false;            // a replay or a server-decided arena fight
  bool collaborationist = false;  // the scripted opening show
  bool load_fight_log = false;    // a saved client log is replayed
  double leftHpMax = 0;           // the largest hp of the left fighters
  double rightHpMax = 0;
  int station = SLEEP;
  std::string runStation;
  std::vector<StateEntry> stateQueue;  // unsorted; handled from the last due entry
  double speed = 1.2;
  bool initFinish = false;
  bool pause = false;
  int jump_frame = 1;
  std::uint32_t seqno = 0;
  std::uint32_t last_role_guid = 0;
  std::shared_ptr<StepTiming> vsPlayerRoundSoldier;
  std::optional<std::uint32_t> win_camp;
  std::uint32_t winCamp = 0;
  std::uint32_t leftDeadSoldierCount = 0;
  bool totem_btn_lock = false;
  bool totem_btn_Enable = false;
  bool totem_btn_right_lock = false;
  bool disillusion_station = false;
  std::optional<bool> autoFight;  // the player's choice, kept across fights
  bool autoFightFlag = false;     // skip the rest of an arena fight
  std::optional<bool> fight_power;
  bool pauseLock = false;
  std::uint32_t copy_id = 0;
  core::TimerId timerId = 0;
  // A guard against a lost end check: the release after this long without an answer.
  core::TimerId endWaitTimer = 0;
  engine::NodePtr theScene;
  engine::Vec2 touchBeginPt;
  bool touchListening = false;

  // Story triggers of a copy fight, the attacks so far and the guided copy fight.
  using Gut = FightGut;
  std::optional<Gut> gut;
  std::uint32_t ackNo = 0;
  std::uint32_t fight_induct = 0;

  // Drops still to show (one unit per entry; in a boss copy one box only).
  std::vector<trans::S3UInt32> coins;
  bool copy_boss = false;
  std::uint32_t copy_boss_id = 0;

 private:
  const engine::NodePtr& layer(engine::NodePtr& slot, int z);
  void buildAndEnter(std::uint32_t seed);
  bool addFightUser(std::uint32_t fightId, std::uint32_t seed, const std::vector<trans::SFightPlayerInfo>& list);
  void enterScene();
  void sceneInit();
  void resetFields();

  std::shared_ptr<engine::EventListener> touchListener_;
  std::shared_ptr<StepTiming> lastTimed_;  // the approach the next-actor step laid last
  engine::NodePtr layerRole_;
  engine::NodePtr layerScene_, layerColonyEffect_, layerHp_, layerEffect_, layerBackground_, layerRed_, layerUI_,
      layerNumber_, layerBlackRole_, layerBlackEffect_, layerTop_;
};

FightDataMgr& fightDataMgr();

}  // namespace game::fight
