#pragma once
// CopyMgr (`CopyMgr`): the controller of the walk through an opened copy. It plans each
// step (resolve by itself after a short delay, or offer the search when the step costs
// stamina), starts the fights the chunks hold (after a refurbish of the copy when heroes
// or the line-up changed), the direct fights of one-chunk copies and the boss fights of
// the boss dialog, queues the equipment a copy drops and shows it piece by piece, and
// answers whether a new copy has opened.
//
// Commands: "CopyMgr delayDoChunk", "CopyMgr directFight" (skip line-up flag), "CopyMgr
// directFightEnd" (the fight controller, at the end of a walk fight of a longer copy).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyData.h"
#include "game/session/WaitedRequestSlot.h"
#include "server/tables/BattleTables.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Records.h"

namespace game {

// The payload of CopyTipsEquip: the dropped piece and the piece worn in its place.
struct CopyTipsPair {
  trans::SUserItem piece;
  std::optional<trans::SUserItem> worn;
};

class CopyMgr {
 public:
  static constexpr double kStepDelay = 0.5;
  static constexpr double kStoryStepDelay = 0.1;
  // A direct fight waits for the copy record no longer than the wait overlay does.
  static constexpr double kDirectFightLimit = 10.0;
  static constexpr std::uint32_t kMonsterBoss = 2;
  // The red tip of a fight asked for that did not start.
  static constexpr const char* kFightFailed = "副本战斗未能开始，请稍后再试";
  // The "error" line of a boss fight's reply whose fight the fight controller refused.
  static constexpr const char* kBossFightRefused = "CopyMgr: the fight controller refused the boss fight's record";

  CopyMgr();  // binds the commands
  ~CopyMgr();
  CopyMgr(const CopyMgr&) = delete;
  CopyMgr& operator=(const CopyMgr&) = delete;

  void start();
  void stop();
  void delayDoChunk();
  void doChunk();
  void showCopyFormation(bool skipFormation);
  void fightMonster();
  void fightMonsterDirect(bool skipFormation);
  void showBossFormation();
  void commitNormalFight(std::uint32_t fightId);
  // A direct fight outside the copy scene, in a copy of more chunks, has ended: a win is
  // recorded as the chunk's step (no copy scene shows after it to do so).
  void directFightEnd();
  // The story runner reached the fight row of the story chunk: the fight under the chunk's
  // value starts as a walk fight does, without the line-up (after a refurbish when one is
  // due or on its way). False, with an "error" line, when the walk holds no such fight.
  bool fightStory();
  // A story's fight asked for and not yet back through the copy scene.
  bool storyFightPending() const { return storyFight_ != StoryFight::None; }
  // The copy scene shows while a story's fight is pending: a won fight lets the story go
  // on (its end commits the fight step with this outcome); a lost one gives the story up,
  // commits what is queued and plays the chunk again; no fight at all plans it again.
  void storyFightBack(bool fromFight);
  std::optional<server::CopyGutRecord> getCopyGut(std::uint32_t copyId, const trans::S3UInt32& chunk);
  void doFunciton(const trans::SFight* fight);
  void checkOpenNextCopy(std::uint32_t oldLevel, std::uint32_t newLevel);
  bool checkNextCopy() const;
  bool isNewCopyOpen() const;
  bool isNewEliteOpen() const;
  void equipPush(const trans::SUserItem& item);
  void equipShow();

  // Puts the boss fight just sent ("copy fihgtBoss") on the ledger: its reply, its
  // refusals, its time-out; each end that starts no fight puts the player back.
  void waitForBossFight(std::uint32_t bossId);
  // A boss fight's reply came: whether it answers the boss fight waited for (on the ledger).
  // False for a late one, whose wait ran out and put the player back: it starts nothing.
  bool takeBossFight(const trans::AnyMessage& reply);
  // The boss fight's reply was taken: a fight not entered (a record the controller refused)
  // puts the player back on the map as a refusal does, with none of the reply's rewards.
  void bossFightArrived(bool entered);
  // The refurbish a walk fight may wait for was refused, or its wait ran out.
  void refurbishEnded(const std::string& why);
  // Forgets the login's walk state: waits, queued drops, flags.
  void logout();

  core::TimerId stepTimer() const { return stepTimer_; }
  bool waitsForRefurbish() const { return pendingStart_ != nullptr; }
  bool waitsForBossFight() const { return bossFight_.waiting(); }

  std::optional<BossShown> bossData;
  bool isChange = false;
  // Team experience the copy HUD announced and no commit has sent yet.
  std::int64_t countCopyExp = 0;
  std::deque<trans::SUserItem> equipList;
  std::map<std::uint32_t, trans::SUserItem> srcEquipList;
  struct GutCache {
    std::optional<std::uint32_t> id;
    std::vector<server::CopyGutRecord> jsons;
  } copy_gut;

 private:
  // Runs `then` once on the next RefreshCopyUpdate (a newer wait replaces an older one).
  void onceRefreshed(std::function<void()> then);
  void dropRefreshWait();
  void startWalkFight();
  // A fight asked for that will not start: the "copy" wait overlay goes (it takes every
  // touch and the back key), a start still waiting for the refurbish is dropped, an empty
  // fight scene is left for the walk or the map under it, and the red tip says so.
  // fault: the client's own data let no fight start (an "error" line); a refusal or a
  // time-out is the server's answer and is only traced.
  void endFightWait(const std::string& why, bool fault = true);
  // Leaves the empty fight scene and floats the red tip, on the next frame.
  void putBack();
  void onOverTime();
  bool awaitingFight() const {
    return pendingStart_ || waitsForBossFight() || storyFight_ == StoryFight::Asked;
  }
  // Passes the free steps before the next fight of the walk and meets its encounter.
  void walkToFight();
  enum class StoryFight { None, Asked, Fighting };

  core::TimerId stepTimer_ = 0;
  core::EventMgr::Handler pendingStart_;
  core::EventMgr::Handler equipShowHandler_;
  core::EventMgr::EventList waitEnders_;         // LoadOverTime and FightBegin
  WaitedRequestSlot bossFight_;  // the boss fight on the ledger; let go once it loaded or ended
  double directWaited_ = 0;
  bool directWaiting_ = false;
  bool directAsk_ = false;      // the line-up asked for now is a direct fight's
  bool directNext_ = false;     // the next walk fight to start is a direct one
  bool directRunning_ = false;  // the walk fight running was started directly
  StoryFight storyFight_ = StoryFight::None;
};

CopyMgr& copyMgr();

}  // namespace game
