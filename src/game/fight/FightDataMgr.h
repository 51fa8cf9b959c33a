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

#include "game/fight/struct/FightRecords.h"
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

class FightDataMgr {
 public:
  FightDataMgr() = default;
  FightDataMgr(const FightDataMgr&) = delete;
  FightDataMgr& operator=(const FightDataMgr&) = delete;

  // True while a fight is entered and not yet released.
  bool fighting() const { return fighting_; }
  void setFighting(bool on) { fighting_ = on; }
  // Releases the running fight: every role, the fight-wide lists and the layers.
  void releaseAll();

  // The effect layer (drawn above the roles) and the node that holds the role views,
  // each made on first use and kept until the fight is released.
  const engine::NodePtr& getLayerEffect();
  const engine::NodePtr& getLayerRole();

  // The backdrop's change length in seconds; 0 without a backdrop.
  double bgChangeTime() const { return bg ? bg->getChangeTime() : 0; }

  server::CFightData* theFight = nullptr;  // the running simulation, read only
  const FightBackdrop* bg = nullptr;        // the fight scene's backdrop
  engine::NodePtr box;                      // the fight screen's drop box
  AnimList<BodyAnimation> colonyBuffAnimationList;
  AnimList<SceneSoundAnimation> sceneSoundAnimationList;
  AnimList<OthersAnimation> othersAnimationList;
  AnimList<TrialEndInfoAnimation> trialEndInfoAnimationList;

  // What the log translator reads of the running fight.
  std::vector<trans::SFightPlayerInfo> fight_info_list;  // every player entry, waves included
  std::uint32_t round = 0;                                // round of the last log laid
  std::optional<std::vector<trans::SFightOrder>> order_list;  // unset in copy fights
  double totemTime = 0;                                   // the totem clock in seconds
  std::uint32_t fight_type = 0;
  bool collaborationist = false;  // the scripted opening show
  bool load_fight_log = false;    // a saved client log is replayed
  double leftHpMax = 0;           // the largest hp of the left fighters

  // The controller's states.
  enum State : int { SLEEP = 0, CHECK_FIGHT_END = 1 };
  struct StateEntry {
    double time = 0;
    int state = CHECK_FIGHT_END;
  };
  // Queues the first state entry at the time (CHECK_FIGHT_END when none is given).
  void fightInit(double time, std::optional<int> state = std::nullopt) {
    stateQueue.push_back({time, state.value_or(CHECK_FIGHT_END)});
  }
  std::vector<StateEntry> stateQueue;

  // Story triggers of a copy fight, the attacks so far and the guided copy fight.
  struct Gut {
    std::vector<trans::S3UInt32> gut;
  };
  std::optional<Gut> gut;
  std::uint32_t ackNo = 0;
  void addAckNo() { ++ackNo; }
  std::uint32_t fight_induct = 0;

  // Drops still to show (one unit per entry; in a boss copy one box only).
  std::vector<trans::S3UInt32> coins;
  bool copy_boss = false;
  std::uint32_t copy_boss_id = 0;
  // The first reward list: dropped items the controller plays as arcs.
  AnimList<DropAnimation> rewardList;
  void rewardPush(std::shared_ptr<DropAnimation> record) { rewardList.push_back(std::move(record)); }

 private:
  bool fighting_ = false;
  engine::NodePtr layerEffect_;
  engine::NodePtr layerRole_;
};

FightDataMgr& fightDataMgr();

}  // namespace game::fight
