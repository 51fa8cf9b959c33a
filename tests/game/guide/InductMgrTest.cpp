// The tutorial runner over a small set of tutorials: started by its event through the
// queue, stepped, its actions run, recorded once, ended with InductEnd; guides advance on
// their next events and give way to forced tutorials; a clear records and ends both.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/EventMgr.h"
#include "game/guide/InductMgr.h"
#include "game/guide/InductRules.h"
#include "game/player/GameData.h"
#include "platform/engine/FrameScheduler.h"
#include "support/TestRoot.h"

namespace {

using namespace game::guide;

constexpr const char* kTutorials = R"({"format": "tutorials 1", "tutorials": [
 {"id": 1, "note": "back to the city", "steps": [{"type": "fun", "ui": "backButton", "module": "btn"}]},
 {"id": 3, "note": "two forced steps", "start": {"events": ["SceneShows", "InductEnd"], "checks": [["sceneIs", "main"]]},
  "steps": [{"type": "no", "offPoint": {"x": 100, "y": 200}, "show": [{"do": "closeAllWindows"}],
             "handle": [{"do": "dispatchEvent", "event": "ArenaDefine"}]},
            {"type": "no", "offPoint": {"x": 300, "y": 200}, "handle": [{"do": "closeWindow", "window": "TaskUI"}]}]},
 {"id": 4, "note": "after 3", "start": {"events": ["SceneShows"], "checks": [["tutorialDone", 3]]},
  "steps": [{"type": "no"}]},
 {"id": 6, "note": "a guide", "start": {"events": ["ShowWinName"], "flags": ["optional", "notRecord"]},
  "steps": [{"type": "window", "ui": "TeamUpgradeUI", "module": "item.btn_confirm", "next": [{"event": "TeamUpgradeHide"}]}]},
 {"id": 7, "note": "recorded early", "start": {"events": ["TaskAdd"]},
  "steps": [{"type": "no", "isEnd": true}, {"type": "no"}, {"type": "no"}]},
 {"id": 9, "note": "misspelt", "start": {"events": ["TaskAdd", "SceneShows"]}, "steps": [{"type": "no", "isend": true}]},
 {"id": 10, "note": "fight", "start": {"events": ["FightInduct"], "index": [{"type": "event", "index": 1, "event": "FightInduct", "data": 1}],
  "flags": ["notRecord", "mustEvent"]}, "steps": [{"type": "no", "show": [{"do": "runnerCall", "op": "runJJCFight"}]}]}
]})";

struct FakeHost : InductHost {
  std::string scene = "main";
  bool queueHolds = false;  // the window manager holds popups back
  std::map<std::string, std::function<void()>> queued;
  std::vector<std::string> actions, commands, ops;
  std::map<std::uint32_t, std::uint32_t>* vars = nullptr;
  game::GameData* game = nullptr;
  int pauses = 0, continues = 0;

  std::string sceneName() const override { return scene; }
  bool holds(const Condition& c) const override {
    if (c.kind == "sceneIs") return c.args.at(0).asString() == scene;
    if (c.kind == "tutorialDone") {
      auto it = game->user.var_map.find(getKey(static_cast<std::uint32_t>(c.args.at(0).asNumber())));
      return it != game->user.var_map.end() && it->second.value > 0;
    }
    return false;
  }
  void checkPriorityPop(const std::string& name, int, std::function<void()> fn) override {
    queued[name] = std::move(fn);  // a later request under the name replaces the earlier
    if (!queueHolds) release();
  }
  void release() {
    auto q = std::move(queued);
    queued.clear();
    for (auto& [n, fn] : q) fn();
  }
  void runAction(const Action& a) override { actions.push_back(a.kind + (a.window.empty() ? "" : " " + a.window)); }
  void runnerOp(const std::string& op, const std::vector<core::Value>&) override { ops.push_back(op); }
  void fightPause() override { ++pauses; }
  void fightContinue() override { ++continues; }
  std::optional<trans::SGutInfo> transformGut(std::uint32_t id) const override {
    trans::SGutInfo g;
    g.gut_id = id;
    g.event.resize(1);
    return g;
  }
  void runCommand(std::string_view name, const std::vector<core::Value>& args) override {
    commands.push_back(std::string(name) + " " + args.at(0).toText() + (args.size() > 1 ? " " + args[1].toText() : ""));
    if (name == "induct logset") {
      game->user.var_map[getKey(static_cast<std::uint32_t>(args[0].asNumber()))].value =
          static_cast<std::uint32_t>(args[1].asNumber());
    }
  }
};

class InductMgrTest : public ::testing::Test {
 protected:
  InductMgrTest() {
    host.game = &t.root.emplace<game::GameData>();
    t.root.install<core::Scheduler>(std::make_unique<engine::FrameScheduler>());
    problems = data.load(kTutorials);
    events = &t.root.get<core::EventMgr>();
    events->addListener("InductEnd", core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
                          ended.push_back(static_cast<std::uint32_t>(v.asNumber()));
                        }));
    events->addListener("GutInfo", core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
                          gutInfos.push_back(v.asNumber());
                        }));
    mgr.initStart();
  }
  std::uint32_t var(std::uint32_t id) {
    auto it = host.game->user.var_map.find(getKey(id));
    return it == host.game->user.var_map.end() ? 0 : it->second.value;
  }
  testing_support::TestRoot t;
  InductData data;
  FakeHost host;
  std::vector<Problem> problems;
  InductMgr mgr{data, &host};
  core::EventMgr* events = nullptr;
  std::vector<std::uint32_t> ended;
  std::vector<double> gutInfos;
};

TEST_F(InductMgrTest, ATutorialStartsOnItsEventRunsItsStepsAndIsRecordedOnce) {
  std::vector<std::uint32_t> faulty;  // the fixture leaves most ids out ("missing")
  for (const auto& p : problems) {
    if (p.message != "missing") faulty.push_back(p.tutorial);
  }
  EXPECT_EQ(faulty, (std::vector<std::uint32_t>{9}));  // disabled: it never starts

  events->dispatch("SceneShows");
  ASSERT_TRUE(mgr.checkRun());
  EXPECT_EQ(mgr.inductId(), 3u);
  EXPECT_EQ(mgr.index(), 1);
  EXPECT_EQ(host.actions, (std::vector<std::string>{"closeAllWindows"}));  // the first step's show actions
  EXPECT_EQ(mgr.indexData()->offPoint.x, 100);

  mgr.runInductNext(false);
  EXPECT_EQ(mgr.index(), 2);
  mgr.runInductNext(false);
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_EQ(var(3), 3u);  // two steps: the count plus 1
  EXPECT_EQ(ended, (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(host.commands, (std::vector<std::string>{"induct logset 3 3"}));

  // The chain goes on: 4 waits for 3 to be done; 3 does not start again.
  events->dispatch("SceneShows");
  EXPECT_EQ(mgr.inductId(), 4u);
  mgr.runInductNext(false);
  events->dispatch("SceneShows");  // 9 would hold here, but its bad data disabled it
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_EQ(host.commands.size(), 2u);
}

TEST_F(InductMgrTest, StartsWaitInTheQueueAndRecheckTheirConditionsWhenTheirTurnComes) {
  host.queueHolds = true;
  events->dispatch("SceneShows");
  EXPECT_FALSE(mgr.checkRun());
  ASSERT_EQ(host.queued.count("InductUI"), 1u);
  host.scene = "copyUI";  // the rule no longer holds
  host.release();
  EXPECT_FALSE(mgr.checkRun());

  host.scene = "main";
  events->dispatch("SceneShows");
  host.release();
  EXPECT_EQ(mgr.inductId(), 3u);
  // A second forced start while one runs is dropped when its turn comes.
  events->dispatch("TaskAdd");
  host.release();
  EXPECT_EQ(mgr.inductId(), 3u);
  EXPECT_EQ(var(7), 0u);
}

TEST_F(InductMgrTest, AnIsEndStepRecordsTheTutorialWhenItCompletes) {
  events->dispatch("TaskAdd");
  ASSERT_EQ(mgr.inductId(), 7u);
  EXPECT_EQ(var(7), 0u);
  mgr.runInductNext(false);  // leaves the isEnd step
  EXPECT_EQ(var(7), 1u);
  EXPECT_EQ(mgr.index(), 2);
  mgr.runInductNext(false);
  mgr.runInductNext(false);
  EXPECT_EQ(var(7), 1u);  // recorded once
  EXPECT_EQ(host.commands.size(), 1u);
}

TEST_F(InductMgrTest, GuidesAdvanceOnTheirEventsAndGiveWayToForcedTutorials) {
  events->dispatch("ShowWinName", core::Value("TeamUpgradeUI"));
  ASSERT_TRUE(mgr.guideRuns());
  EXPECT_EQ(mgr.guideId(), 6u);
  events->dispatch("TeamUpgradeHide");
  EXPECT_FALSE(mgr.guideRuns());
  EXPECT_EQ(var(6), 0u);      // notRecord
  EXPECT_TRUE(ended.empty());  // only forced tutorials dispatch InductEnd

  events->dispatch("ShowWinName");
  ASSERT_TRUE(mgr.guideRuns());
  events->dispatch("SceneShows");  // a forced start ends the guide
  EXPECT_FALSE(mgr.guideRuns());
  EXPECT_EQ(mgr.inductId(), 3u);
  events->dispatch("ShowWinName");  // a guide never ends a forced tutorial
  EXPECT_EQ(mgr.inductId(), 3u);
}

TEST_F(InductMgrTest, AClearRecordsTheRunningTutorialAtItsStepAndStartsNothingUntilTheNextLogin) {
  events->dispatch("SceneShows");
  mgr.runInductNext(false);
  mgr.clear();
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_EQ(var(3), 2u);
  EXPECT_EQ(ended, (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(mgr.index(), 0);
  // InductEnd and SceneShows during the logout start nothing; the next login does.
  events->dispatch("TaskAdd");
  EXPECT_FALSE(mgr.checkRun());
  mgr.initStart();
  events->dispatch("TaskAdd");
  EXPECT_EQ(mgr.inductId(), 7u);
}

TEST_F(InductMgrTest, FightMarkersPlayTheirStoryFirstAndRunEveryTime) {
  host.scene = "fight";  // (in the city, its InductEnd would start tutorial 3)
  events->dispatch("FightInduct", core::Value(2));  // another marker: mustEvent holds it back
  EXPECT_FALSE(mgr.checkRun());
  events->dispatch("FightInduct", core::Value(1));
  EXPECT_EQ(mgr.inductId(), 10u);
  EXPECT_EQ(host.pauses, 1);
  ASSERT_TRUE(mgr.getInudctGut());
  EXPECT_EQ(mgr.getInudctGut()->gut_id, 10001u);
  EXPECT_EQ(gutInfos, (std::vector<double>{kGutInductInfo}));
  EXPECT_TRUE(mgr.isJJCFight);
  EXPECT_EQ(host.ops, (std::vector<std::string>{"runJJCFight"}));
  mgr.runInductNext(false);
  EXPECT_GE(host.continues, 1);
  events->dispatch("FightInduct", core::Value(1));
  EXPECT_EQ(mgr.inductId(), 10u);  // not recorded: it runs again
  EXPECT_EQ(var(10), 0u);
}

TEST_F(InductMgrTest, TheSwitchOffStartsNothingAndABackToCityRunIsDirect) {
  mgr.open(false);
  events->dispatch("SceneShows");
  EXPECT_FALSE(mgr.checkRun());
  mgr.Run(1, 1, false);  // the GM start needs no switch
  EXPECT_EQ(mgr.inductId(), 1u);
  EXPECT_EQ(mgr.indexData()->ui, "backButton");
}

struct StuckLayer : InductLayer {
  bool ready = false;
  int updates = 0, closes = 0;
  void onShow() override {}
  void updateData() override { ++updates; }
  void onClose() override { ++closes; }
  bool stepReady() const override { return ready; }
};

// A forced step whose target never appears would hold every touch until logout: after the
// wait it ends unrecorded, one "error" line names it, and it stays off until the next login.
TEST_F(InductMgrTest, AStepWhoseTargetNeverComesEndsTheTutorialUnrecordedForTheLogin) {
  StuckLayer layer;
  mgr.setLayers(&layer, nullptr);
  const auto before = t.printedOn("error").size();  // the misspelt tutorial's own lines
  events->dispatch("SceneShows");
  ASSERT_EQ(mgr.inductId(), 3u);
  mgr.Loop(10);
  layer.ready = true;
  mgr.Loop(1);  // the target showed: the wait starts again
  layer.ready = false;
  mgr.Loop(10);
  EXPECT_TRUE(mgr.checkRun());
  EXPECT_EQ(t.printedOn("error").size(), before);
  mgr.Loop(5);
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_EQ(var(3), 0u);
  EXPECT_EQ(ended, (std::vector<std::uint32_t>{3}));
  const auto errors = t.printedOn("error");
  ASSERT_EQ(errors.size(), before + 1);
  EXPECT_NE(errors.back().find("tutorial 3 step 1"), std::string::npos) << errors.back();
  // Off for this login, the others still start; back at the next login.
  events->dispatch("SceneShows");
  EXPECT_FALSE(mgr.checkRun());
  EXPECT_TRUE(mgr.offForLogin(3));
  events->dispatch("TaskAdd");
  EXPECT_EQ(mgr.inductId(), 7u);
  mgr.clear();
  mgr.initStart();
  events->dispatch("SceneShows");
  EXPECT_EQ(mgr.inductId(), 3u);
  mgr.setLayers(nullptr, nullptr);
}

}  // namespace
