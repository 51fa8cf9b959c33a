#pragma once
// InductMgr: the tutorial runner. It tests the start rules of the tutorial data whenever
// one of their events is dispatched, starts at most one forced tutorial and one optional
// guide at a time through the window manager's priority queue, walks their steps, runs
// their actions, plays the step voices, advances guide steps on their next events,
// records finished tutorials in the server variables "induct_" + id and hands story
// scenes to the story runner where a tutorial asks for one.
//
// What the runner needs of the game stands behind InductHost (conditions, the queue,
// actions, voices, the fight, stories); the two layers that show the current steps
// behind InductLayer. Both default to nothing, so the runner is testable headless.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/Scheduler.h"
#include "game/guide/InductData.h"
#include "trans/gen/Records.h"

namespace game::guide {

// The tutorial's stories (the story before a tutorial that asks for one, and those of its
// fight events) are numbered by the design tables: server::kInductStoryId and
// server::inductFightStoryId.
inline constexpr std::uint32_t kBackToCityTutorial = 1;
inline constexpr int kGutInductInfo = 3;
// How long a forced step may wait for its target before the runner gives up on it.
inline constexpr double kStuckSeconds = 15;

class InductHost {
 public:
  virtual ~InductHost() = default;
  virtual std::string sceneName() const { return {}; }
  virtual int mainPage() const { return 1; }
  // A condition of the data (negation is the rules').
  virtual bool holds(const Condition& /*c*/) const { return false; }
  // `PopMgr.checkPriorityPop`: the function runs when the queue gives the name its turn.
  virtual void checkPriorityPop(const std::string& /*name*/, int /*kind*/, std::function<void()> fn) { fn(); }
  // Every action kind but "runnerCall", and the runner operations it does not own.
  virtual void runAction(const Action& /*a*/) {}
  virtual void runnerOp(const std::string& /*op*/, const std::vector<core::Value>& /*args*/) {}
  // The voice clip of the design row (id, step); none unless its `sound` is 1.
  virtual std::optional<std::string> stepVoice(std::uint32_t /*id*/, int /*step*/) const { return std::nullopt; }
  virtual int playEffect(const std::string& /*path*/) { return 0; }
  virtual void stopEffect(int /*handle*/) {}
  virtual void fightPause() {}
  virtual void fightContinue() {}
  virtual void replayerCopyOpen() {}
  virtual std::optional<trans::SGutInfo> transformGut(std::uint32_t /*gutId*/) const { return std::nullopt; }
  virtual void runCommand(std::string_view /*name*/, const std::vector<core::Value>& /*args*/) {}
  virtual void breadcrumb(std::string_view /*area*/, std::string_view /*text*/) {}
  virtual bool configSwitch() const { return true; }  // `Config.data.guide`
  // Seconds a forced step may wait for its target (the setting "guide_stuck_seconds").
  virtual double stuckSeconds() const { return kStuckSeconds; }
  // Every entry the steps reach is answered here: a forced tutorial that could never get
  // past a step would hold every touch for good.
  virtual bool reachable(const std::vector<Step>& /*steps*/) const { return true; }
};

// InductUI (forced) or GuideUI (optional) as the runner drives them.
class InductLayer {
 public:
  virtual ~InductLayer() = default;
  virtual void onShow() = 0;
  virtual void updateData() = 0;
  virtual void onClose() = 0;
  // The current step's target was found on the last updateData.
  virtual bool stepReady() const { return true; }
};

class InductMgr {
 public:
  explicit InductMgr(const InductData& data, InductHost* host = nullptr);
  ~InductMgr();
  InductMgr(const InductMgr&) = delete;
  InductMgr& operator=(const InductMgr&) = delete;

  void setHost(InductHost* host) { host_ = host ? host : &noHost_; }
  void setLayers(InductLayer* forced, InductLayer* guide) {
    forcedLayer_ = forced;
    guideLayer_ = guide;
  }

  void clear();
  void open(bool enabled) { switch_ = enabled; }
  bool isOpen() const { return switch_; }
  void initStart();
  void runInductForId(std::uint32_t id, int step);
  void Run(std::uint32_t id, int step, bool optional);
  void runInductNext(bool optional);
  void runInduct(const Step& step, bool optional);
  void endInduct(bool optional);
  bool checkCanRun(std::uint32_t id) const { return id != 0 && !checkRunEnd(id); }
  bool checkRunEnd(std::uint32_t id) const;
  bool checkCanStart(const std::vector<Condition>& list) const;
  void endSaveCompleteId(bool optional);
  void initInductGut(std::uint32_t id, int step);
  void endInductGut(std::uint32_t gutId);
  void runGut(const trans::SGutInfo& gut);
  const std::optional<trans::SGutInfo>& getInudctGut() const { return gut_; }
  bool checkRun() const { return forced_.running; }
  bool guideRuns() const { return guide_.running; }
  // One frame: the layers follow their targets; a forced step whose target stays absent
  // for stuckSeconds ends the tutorial unrecorded and keeps it off until the next login.
  void Loop(double dt = 0);
  bool offForLogin(std::uint32_t id) const { return off_.count(id) != 0; }
  // The operations of "runnerCall" that the runner owns; the rest go to the host.
  void runnerCall(const std::string& op, const std::vector<core::Value>& args);
  void replayerCopyOpen() { host_->replayerCopyOpen(); }
  // Runs actions in order; one that fails is logged and the rest still run.
  void runActions(const std::vector<Action>& list);

  std::uint32_t inductId() const { return forced_.id; }
  int index() const { return forced_.index; }
  const Step* indexData() const { return forced_.current; }
  std::uint32_t guideId() const { return guide_.id; }
  int guideIndex() const { return guide_.index; }
  const Step* guideIndexData() const { return guide_.current; }
  int voice() const { return voice_; }
  bool isJJCFight = false;

 private:
  struct Track {
    bool running = false;
    std::vector<Step> steps;
    std::uint32_t id = 0;
    int index = 0;
    const Step* current = nullptr;
  };
  struct Deferred {
    std::uint32_t id = 0;
    int step = 1;
  };
  Track& track(bool optional) { return optional ? guide_ : forced_; }
  bool holds(const Condition& c) const { return host_->holds(c); }
  bool isOptional(std::uint32_t id) const;
  void onStartEvent(const core::Value& v, const core::EventName& e);
  void onAdvanceEvent(const core::Value& v, const core::EventName& e);
  void onGutInductEnd(const core::Value& v);
  void onInductEnd(const core::Value& v);
  void fightStory(std::int64_t n);
  void startLoop();
  void stopLoop();
  void stopLoopIfIdle();
  void giveUpStuckStep();
  bool doneOrOff(std::uint32_t id) const { return checkRunEnd(id) || offForLogin(id); }
  void listen(const core::EventName& e, const core::EventMgr::Handler& h);
  void unlisten(const core::EventName& e, const core::EventMgr::Handler& h);

  const InductData& data_;
  InductHost noHost_;
  InductHost* host_;
  InductLayer* forcedLayer_ = nullptr;
  InductLayer* guideLayer_ = nullptr;
  bool switch_ = true;
  Track forced_, guide_;
  std::optional<trans::SGutInfo> gut_;
  std::optional<Deferred> deferred_;
  bool awaitTutorialOne_ = false;
  int voice_ = 0;
  double stuck_ = 0;        // how long the current forced step has waited for its target
  bool unrecorded_ = false;  // the end in progress records nothing
  std::set<std::uint32_t> off_;  // given up on this login
  std::uint64_t loop_ = 0;
  bool loopOnTimers_ = false;
  // Between a clear (a logout) and the next login's initStart no event starts anything, so
  // the end-of-track events of a logout start nothing in the old scene.
  bool armed_ = false;
  core::EventMgr::Handler start_, advance_, gutEnd_, inductEnd_;
  std::vector<std::string> startEvents_, advanceEvents_;
};

}  // namespace game::guide
