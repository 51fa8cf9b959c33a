// The opening over a real player record and scene manager: the steps of `user_step`, the
// notice screen, the preload, the scene each campaign position leads to, the fake
// progress, and the waits that end (logout, overtime, a direct fight that starts none).
#include <gtest/gtest.h>

#include "OpeningFixture.h"

namespace {

using namespace opening_test;
using Wait = game::OpeningMgr::Wait;

// Adds nothing to the fixture; it gives the tests below their suite name.
struct OpeningMgrTest : OpeningFixture {};

// ---- the steps of user_step ------------------------------------------------------------

TEST_F(OpeningMgrTest, EachStoredStepRunsWhatIsLeftOfTheOpening) {
  struct Case {
    std::uint32_t stored;
    std::vector<std::uint32_t> sent;
    bool notice;
    std::vector<int> deviceSteps;
    const char* line;  // a login line that must be there
  };
  // A stored step is not sent again, only those after it: a stored 2 sends 3 and 4, a stored 4
  // sends nothing. The notice belongs to the account without a step. Milestone 22 goes with
  // sending step 3 and 23 with sending step 4, while 19 comes in every case.
  const std::vector<Case> cases = {
      {0, {2, 3, 4}, true, {19, 22, 23}, "新手第一次进入主场景"},
      {2, {3, 4}, false, {19, 22, 23}, "引导步骤: 2"},
      {3, {4}, false, {19, 23}, "引导步骤: 3"},
      {4, {}, false, {19}, "旧号进入主场景"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    campaign->maxCopy = 3011;
    // The fixture lives through all the cases, so what the last login sent, logged and printed has
    // to go before the next one.
    link->clearSent();
    devices->asked.clear();
    t.printed.clear();
    int firstEntries = 0;
    auto counter = core::EventMgr::handler([&](const core::Value&, const core::EventName&) { ++firstEntries; });
    core::eventMgr().addListener(core::EventType::FirstEnterScene, counter);
    loginWith(withStep(c.stored));
    // Six frames are enough for the longest case: three for the 0.1 s wait, then one for the step
    // that follows.
    frames(6);
    EXPECT_EQ(userSteps(), c.sent);
    std::vector<int> opening;  // the record's own milestone comes before
    for (int step : devices->asked)
      if (step >= 19) opening.push_back(step);
    EXPECT_EQ(opening, c.deviceSteps);
    EXPECT_EQ(mgr->getViewB() != nullptr, c.notice);
    EXPECT_EQ(firstEntries, c.stored == 4 ? 0 : 1);
    EXPECT_TRUE(loggedLogin(c.line));
    EXPECT_TRUE(loggedLogin("进入引导场景"));
    EXPECT_TRUE(loggedLogin("延后处理引导步骤"));
    // The listener refers to firstEntries, a local of this pass, so it must be gone before the
    // pass ends. The logout and the return to "opening" then give the next login the same starting
    // point.
    core::eventMgr().removeListener(core::EventType::FirstEnterScene, counter);
    core::eventMgr().dispatch(core::EventType::UserLogout);
    scenes->leaveSceneTo("opening");
  }
  EXPECT_EQ(errors(), 0u);
}

// Follows the account without a step frame by frame. Step 2 is sent within the login itself, two
// frames (about 0.07 s) change nothing, the third completes the 0.1 s and sends step 3, and the
// fourth sends step 4.
TEST_F(OpeningMgrTest, TheStepsWaitATenthOfASecondAndThenTakeAFrameEach) {
  campaign->maxCopy = 3011;
  loginWith(withStep(0));
  EXPECT_EQ(userSteps(), std::vector<std::uint32_t>{2});  // raised before anything else
  EXPECT_TRUE(scenes->isSceneName("opening"));
  frames(2);
  EXPECT_EQ(userSteps(), std::vector<std::uint32_t>{2});
  frames(1);  // 0.1 s: the continue step
  EXPECT_EQ(userSteps(), (std::vector<std::uint32_t>{2, 3}));
  frames(1);
  EXPECT_EQ(userSteps(), (std::vector<std::uint32_t>{2, 3, 4}));
}

// ---- the scene each campaign position leads to -----------------------------------------

TEST_F(OpeningMgrTest, TheCampaignPositionLeadsToTheFirstFightTheMapOrTheCity) {
  struct Case {
    std::uint32_t copy;
    const char* scene;  // current once the road ends
    std::vector<std::string> mustRun;
    std::vector<std::string> mustNotRun;
  };
  // The values stand on both sides of each border: 1011 still goes to the first fight, 1012 and
  // 2999 open the map over the city, and 3000 shows the city alone. A border moved by one fails
  // here.
  const std::vector<Case> cases = {
      {1011, "fight", {"NCopyUI show default true", "CopyMgr directFight true", "loading wait show firstFight"},
       {"loading wait hide opening"}},
      {1012, "main", {"NCopyUI show default", "loading wait hide opening", "loading can frog true", "loading close"},
       {"CopyMgr directFight true"}},
      {2999, "main", {"NCopyUI show default", "loading wait hide opening"}, {"CopyMgr directFight true"}},
      {3000, "main", {"loading wait hide opening", "loading can frog true"}, {"NCopyUI show default", "CopyMgr directFight true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    ran.clear();
    shown.clear();
    campaign->maxCopy = c.copy;
    // The double outlives the case, so the flag set by copy 1011 would otherwise still be up for
    // the later copies, which must leave it down.
    campaign->isChange = false;
    loginWith(withStep(4));
    frames(12);
    EXPECT_EQ(scenes->getSceneName().value_or(""), c.scene);
    for (const auto& line : c.mustRun) EXPECT_TRUE(ranLine(line)) << line;
    for (const auto& line : c.mustNotRun) EXPECT_FALSE(ranLine(line)) << line;
    EXPECT_EQ(campaign->isChange, c.copy <= 1011);
    EXPECT_EQ(mgr->waiting(), Wait::None);
    // "main" is on the stack below whatever shows; the map command stands in no scene.
    const auto& q = scenes->queue();
    EXPECT_NE(std::find(q.begin(), q.end(), "main"), q.end());
    core::command().run("loading logout");
    core::eventMgr().dispatch(core::EventType::UserLogout);
    scenes->leaveSceneTo("opening");
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(OpeningMgrTest, ThePreloadLoadsOneTableAFrameThenTheLineUpAndShowFightModels) {
  campaign->maxCopy = 3011;
  loginWith(withStep(4));
  frames(3);  // the 0.1 s wait
  ASSERT_TRUE(mgr->hasPreLoad());
  std::vector<std::size_t> perFrame;
  // The count is read before each frame, so the first reading is 0 and the seventh is 6, with all
  // six tables in. The seventh frame still belongs to the preload; the model counts and the
  // cleared flag are checked after it.
  for (int i = 0; i < 7; ++i) {
    perFrame.push_back(mgr->preloaded());
    frames(1);
  }
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lineUp->models, 1);
  EXPECT_EQ(lineUp->showModels, 1) << "the opening show fight's models";
  EXPECT_FALSE(mgr->hasPreLoad());
  EXPECT_TRUE(scenes->isSceneName("main"));
  for (const char* table : {"xls/Monster", "xls/SoldierEquip", "xls/Odd", "xls/Skill", "xls/Item", "xls/TotemAttr"})
    EXPECT_TRUE(t.root.get<server::StaticDataMgr>().isCached(table)) << table;
  const auto c = crumbs();
  EXPECT_NE(std::find(c.begin(), c.end(), "loading: preload start"), c.end());
  EXPECT_NE(std::find(c.begin(), c.end(), "loading: preload end"), c.end());
  // At least one ping for each of the seven frames: the preload keeps the ping going while it
  // loads.
  EXPECT_GE(count("system ping"), 7u);
  EXPECT_EQ(errors(), 0u);
}

// ---- the notice screen -----------------------------------------------------------------

TEST_F(OpeningMgrTest, TheNoticeFadesInStartsThePreloadAndGoesOnItsFirstTapOnly) {
  campaign->maxCopy = 0;  // the campaign is still on its way
  loginWith(withStep(0));
  frames(6);
  ASSERT_NE(mgr->getViewB(), nullptr);
  EXPECT_EQ(mgr->getViewB()->getParent(), scenes->getLayer(manager::SceneMgr::LAYER_DEBUG));
  EXPECT_LT(mgr->getViewB()->getOpacity(), 255);  // fading in
  EXPECT_FALSE(mgr->hasPreLoad());
  // Together with the six frames before, this outlasts the fade-in. The preload had not begun
  // while the notice was still fading in.
  seconds(1.6);
  EXPECT_EQ(mgr->getViewB()->getOpacity(), 255);
  seconds(0.5);  // the preload ran beneath the notice and the campaign wait began
  EXPECT_EQ(mgr->waiting(), Wait::Campaign);
  // Held back while the notice is up: no waiting overlay, no fake progress.
  EXPECT_FALSE(ranLine("loading wait show opening"));
  EXPECT_FALSE(mgr->perloadPercent());
  // Keeps the node alive after the manager lets go of it, so its missing parent can still be
  // checked.
  auto white = mgr->getViewB();
  tap(mgr->noticeButton());
  const auto taps = crumbs();
  EXPECT_EQ(std::count(taps.begin(), taps.end(), "UI: [独创内容] click [btn]"), 1);
  // The notice is still there during its fade-out and can be hit, but the click must not be taken
  // twice: the crumb's count stays at 1.
  tap(mgr->noticeButton());  // a second tap during the fade-out
  seconds(1.6);
  EXPECT_EQ(mgr->getViewB(), nullptr);
  EXPECT_EQ(white->getParent(), nullptr);
  const auto after = crumbs();
  EXPECT_EQ(std::count(after.begin(), after.end(), "UI: [独创内容] click [btn]"), 1);
  // Now the wait shows its overlay and the fake progress.
  EXPECT_TRUE(ranLine("loading wait show opening"));
  EXPECT_TRUE(ranLine("loading show preload"));
  EXPECT_TRUE(mgr->perloadPercent());
  EXPECT_EQ(errors(), 0u);
}

// Both the tap and the end of the fade-in could start the preload. The model count is read soon
// after the tap and again two seconds later, when a second start would have shown itself as a 2.
TEST_F(OpeningMgrTest, ATapDuringTheFadeInStillStartsThePreloadOnce) {
  campaign->maxCopy = 3011;
  loginWith(withStep(0));
  frames(6);
  ASSERT_NE(mgr->noticeButton(), nullptr);
  tap(mgr->noticeButton());
  frames(8);
  EXPECT_EQ(lineUp->models, 1);
  seconds(2);
  EXPECT_EQ(mgr->getViewB(), nullptr);
  EXPECT_EQ(lineUp->models, 1);
  EXPECT_TRUE(scenes->isSceneName("main"));
}

// ---- the fake progress -----------------------------------------------------------------

TEST_F(OpeningMgrTest, WhileNoCampaignIsKnownTheFakeProgressRisesToNinetyFive) {
  campaign->maxCopy = 0;
  loginWith(withStep(4));
  frames(12);
  ASSERT_EQ(mgr->waiting(), Wait::Campaign);
  // The optional holds 0 here, which is not the same as empty: the progress is running but has not
  // moved yet.
  ASSERT_EQ(mgr->perloadPercent(), std::optional<double>(0));
  EXPECT_EQ(count("loading show preload"), 1u);
  seconds(0.2);
  // The first step sends the old value and then adds to it, so "0" is on record while the value
  // already reads 0.2.
  EXPECT_TRUE(ranLine("loading fake percent 0"));
  EXPECT_NEAR(*mgr->perloadPercent(), 0.2, 1e-9);
  seconds(0.2);
  EXPECT_NEAR(*mgr->perloadPercent(), 0.4, 1e-9);
  // At 0.2 every 0.2 s the progress gains one point a second, so 100 s would carry it past 100 if
  // nothing held it. The tolerance is one step, as the stop may fall just beside 95; the next
  // second must then leave the value exactly as it was.
  seconds(100);
  EXPECT_NEAR(*mgr->perloadPercent(), 95.0, 0.2 + 1e-9);
  const double top = *mgr->perloadPercent();
  seconds(1);
  EXPECT_EQ(*mgr->perloadPercent(), top);
  EXPECT_EQ(count("loading show preload"), 1u);
  // The campaign arrives: the road goes on, the progress ends with the loading screen.
  campaign->maxCopy = 3011;
  frames(1);
  EXPECT_FALSE(mgr->perloadPercent());
  EXPECT_TRUE(scenes->isSceneName("main"));
}

// ---- waits that end --------------------------------------------------------------------

TEST_F(OpeningMgrTest, ALogoutMidPreloadStopsTheLoopsAndTheNextLoginRunsAgain) {
  campaign->maxCopy = 3011;
  loginWith(withStep(4));
  // Three frames for the wait and two for the preload, so two of the six tables are in when the
  // logout comes. The assertions around it make sure the preload is really caught halfway.
  frames(5);
  ASSERT_TRUE(mgr->hasPreLoad());
  ASSERT_GT(mgr->preloaded(), 0u);
  ASSERT_LT(mgr->preloaded(), 6u);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_FALSE(mgr->hasPreLoad());
  EXPECT_EQ(mgr->waiting(), Wait::None);
  const auto pings = count("system ping");
  // Twenty frames are more than the rest of the preload would need, so a loop left running would
  // show up in the pings or the model count.
  frames(20);
  EXPECT_EQ(count("system ping"), pings);  // the per-frame preload is gone
  EXPECT_EQ(lineUp->models, 0);
  EXPECT_TRUE(scenes->isSceneName("opening"));

  loginWith(withStep(4));
  frames(15);
  EXPECT_EQ(lineUp->models, 1);
  EXPECT_TRUE(scenes->isSceneName("main"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(OpeningMgrTest, ALogoutTakesTheNoticeAndTheFakeProgressAway) {
  campaign->maxCopy = 0;
  loginWith(withStep(0));
  // Long enough for the preload beneath the notice to finish, so the logout meets a fully shown
  // notice and a road already waiting for the campaign.
  seconds(2.5);
  ASSERT_NE(mgr->getViewB(), nullptr);
  auto white = mgr->getViewB();
  core::eventMgr().dispatch(core::EventType::UserLogout);
  EXPECT_EQ(mgr->getViewB(), nullptr);
  EXPECT_EQ(white->getParent(), nullptr);
  EXPECT_TRUE(scenes->getLayer(manager::SceneMgr::LAYER_DEBUG)->getChildren().empty());
  EXPECT_FALSE(mgr->needShowB());
  // Compares the whole list of recorded commands, so a leftover loop or timer is caught whichever
  // of them it runs.
  const auto before = ran.size();
  seconds(2);
  EXPECT_EQ(ran.size(), before);  // no loop, no timer of that login runs on
}

TEST_F(OpeningMgrTest, NoCopyComingShowsTheCityWithNoErrorLine) {
  // The copy's own request ends (refused, or out of time): the overlay's time-out alone
  // is not its end.
  struct Case {
    const char* what;
    bool overlayRanOut;  // the opening overlay's time-out came first
  };
  // The two events can come in either order and must end alike. The overlay's time-out changes
  // nothing while awaiting is true; the wait ends in the frame after awaiting turns false with
  // maxCopy still 0.
  for (const Case& c : {Case{"the overlay ran out first", true}, Case{"the copy ended first", false}}) {
    SCOPED_TRACE(c.what);
    campaign->maxCopy = 0;
    campaign->awaiting = true;
    ran.clear();
    shown.clear();
    loginWith(withStep(4));
    frames(12);
    ASSERT_EQ(mgr->waiting(), Wait::Campaign);
    seconds(2);
    ASSERT_EQ(mgr->waiting(), Wait::Campaign);  // a late copy is waited for
    if (c.overlayRanOut) {
      core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));  // its tenth second
      frames(1);
      ASSERT_EQ(mgr->waiting(), Wait::Campaign) << "the copy's request still waits";
    }
    campaign->awaiting = false;
    frames(1);
    EXPECT_EQ(mgr->waiting(), Wait::None);
    EXPECT_TRUE(scenes->isSceneName("main"));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "main"), shown.end());
    EXPECT_TRUE(ranLine("loading wait hide opening"));
    EXPECT_TRUE(ranLine("loading can frog true"));
    EXPECT_FALSE(ranLine("loading logout"));
    EXPECT_FALSE(mgr->perloadPercent());
    core::eventMgr().dispatch(core::EventType::UserLogout);
    scenes->leaveSceneTo("opening");
  }
  EXPECT_EQ(errors(), 0u);
}

// Both reasons to give up are present, no copy awaited and the overlay out of time, yet the city
// must not appear behind a notice nobody has tapped. The tap releases the wait, and two seconds
// cover the fade-out and the way to the city.
TEST_F(OpeningMgrTest, TheNoticeHoldsTheCampaignsTimeOutBackUntilItGoes) {
  campaign->maxCopy = 0;
  loginWith(withStep(0));
  seconds(20);  // the notice stays up, untapped
  campaign->awaiting = false;
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));
  frames(2);
  EXPECT_EQ(mgr->waiting(), Wait::Campaign);
  EXPECT_FALSE(scenes->isSceneName("main"));
  tap(mgr->noticeButton());
  seconds(2);
  EXPECT_EQ(mgr->waiting(), Wait::None);
  EXPECT_TRUE(scenes->isSceneName("main"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(OpeningMgrTest, WaitingPastTheOvertimeEndsInABoxOverTheLoginScreen) {
  campaign->maxCopy = 1011;
  // The line-up's callback is kept back and not called in this test, so the time limit is what
  // ends the wait.
  lineUp->hold = true;
  loginWith(withStep(4));
  frames(12);
  ASSERT_EQ(mgr->waiting(), Wait::LineUp);
  seconds(20);
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));  // the overlay's tenth second and on
  EXPECT_FALSE(ranLine("loading logout"));
  // The first time-out came about 20 s into the wait and was let pass; this one comes after more
  // than 30 s and ends the road with a logout and the box.
  seconds(10.5);
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));
  EXPECT_TRUE(ranLine("loading logout"));
  EXPECT_EQ(boxes->current(), game::OpeningMgr::kOverTimeText);
  EXPECT_EQ(mgr->waiting(), Wait::None);
  EXPECT_FALSE(mgr->perloadPercent());
  ASSERT_EQ(t.printedOn("error").size(), 1u);
  // The error line names what the road was waiting for. Its count was asserted just before, so the
  // index is valid.
  EXPECT_NE(t.printedOn("error")[0].find("the line-up"), std::string::npos);
}

TEST_F(OpeningMgrTest, TheOvertimeIsASettingAndTheNoticeTimeDoesNotCount) {
  t.root.get<core::Config>().data["opening_overtime"] = 5;
  campaign->maxCopy = 1011;
  lineUp->hold = true;
  loginWith(withStep(0));
  // Thirty seconds are six times the limit set above, but they pass under the notice and so do not
  // count.
  seconds(30);  // the notice stays up, untapped
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));
  EXPECT_FALSE(ranLine("loading logout"));
  tap(mgr->noticeButton());
  // The fade-out takes up to about 1.6 s of this, which leaves the five seconds of the setting to
  // run out with the notice gone.
  seconds(6.6);
  core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value("opening"));
  EXPECT_TRUE(ranLine("loading logout"));
}

// Two waits in a row, each let go by hand. The map command runs straight from the line-up's
// callback, without a frame between; the missing chunks then hold the direct fight back, under its
// own overlay "firstFight", until a frame finds them there.
TEST_F(OpeningMgrTest, TheFirstFightRoadWaitsForTheLineUpAndTheCopysSteps) {
  campaign->maxCopy = 1011;
  campaign->chunks = false;
  lineUp->hold = true;
  loginWith(withStep(4));
  frames(12);
  EXPECT_EQ(mgr->waiting(), Wait::LineUp);
  EXPECT_EQ(lineUp->asked, 1);
  EXPECT_FALSE(ranLine("NCopyUI show default true"));
  lineUp->held();
  EXPECT_TRUE(ranLine("NCopyUI show default true"));
  frames(5);
  EXPECT_EQ(mgr->waiting(), Wait::Chunks);
  EXPECT_TRUE(ranLine("loading wait show firstFight"));
  const auto c = crumbs();
  EXPECT_EQ(c.back(), "loading: copy chunk == 0");
  EXPECT_FALSE(ranLine("CopyMgr directFight true"));
  campaign->chunks = true;
  frames(1);
  EXPECT_TRUE(ranLine("loading wait hide firstFight"));
  // A count and not just a presence: the per-frame wait must start the fight a single time once
  // the chunks are in.
  EXPECT_EQ(count("CopyMgr directFight true"), 1u);
  EXPECT_TRUE(scenes->isSceneName("fight"));
}

TEST_F(OpeningMgrTest, ADirectFightThatStartsNoFightShowsTheMap) {
  struct Case {
    const char* what;
    bool stamina, pending;
    double after;  // seconds the campaign waits for its refresh before it gives the fight up
  };
  for (const Case& c :
       {Case{"short of stamina", false, true, 0}, Case{"nothing asked", true, false, 0},
        Case{"given up by the campaign", true, true, 20}}) {
    SCOPED_TRACE(c.what);
    // The command is recorded but enters no scene, so the road has to notice by itself that no
    // fight is coming.
    directFightShows = false;
    campaign->maxCopy = 1011;
    campaign->stamina = c.stamina;
    campaign->pending = c.pending;
    ran.clear();
    loginWith(withStep(4));
    frames(14);
    ASSERT_TRUE(ranLine("CopyMgr directFight true"));
    // With stamina there and a fight pending, the road stays in Wait::Fight however long that
    // lasts. It ends in the frame after the campaign drops the fight, and "main", until then only
    // pushed, is shown at last.
    if (c.after > 0) {
      EXPECT_EQ(mgr->waiting(), Wait::Fight);
      EXPECT_EQ(std::find(shown.begin(), shown.end(), "main"), shown.end());  // pushed, not shown
      seconds(c.after);
      EXPECT_EQ(mgr->waiting(), Wait::Fight);  // the road has no clock of its own
      campaign->pending = false;               // refused, or its overlay's time-out
      frames(1);
    }
    EXPECT_EQ(mgr->waiting(), Wait::None);
    EXPECT_TRUE(scenes->isSceneName("main"));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "main"), shown.end());
    EXPECT_TRUE(ranLine("loading wait hide opening"));
    EXPECT_TRUE(ranLine("loading can frog true"));
    // Short of stamina the order turns round: the opening overlay goes first and the direct fight
    // is run after it, so the positions in ran are compared.
    if (!c.stamina) {
      // The map is there first, so the direct fight's stamina offer stands above it.
      const auto map = std::find(ran.begin(), ran.end(), "loading wait hide opening");
      const auto fight = std::find(ran.begin(), ran.end(), "CopyMgr directFight true");
      EXPECT_LT(map, fight);
    }
    core::eventMgr().dispatch(core::EventType::UserLogout);
    scenes->leaveSceneTo("opening");
    // Cleared after the scene change as well, so no "main" of this case can satisfy or upset the
    // checks of the next one.
    shown.clear();
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(OpeningMgrTest, TheFightSceneEndsTheFakeProgressThroughTheCommand) {
  campaign->maxCopy = 0;
  loginWith(withStep(4));
  frames(12);
  ASSERT_TRUE(mgr->perloadPercent());
  ran.clear();
  core::command().run("opening hide preload");
  EXPECT_FALSE(mgr->perloadPercent());
  EXPECT_FALSE(mgr->shouldShowPreload());
  EXPECT_TRUE(ranLine("loading close"));
  // Drops the "loading close" of the first call. With the progress already ended, the direct call
  // with true must not close the loading screen again.
  ran.clear();
  mgr->hidePreload(true);
  EXPECT_FALSE(ranLine("loading close"));
}

}  // namespace
