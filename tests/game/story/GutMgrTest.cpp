// The story runner over the window manager: start points, the rows one by one, the lock of
// a box, and the ends of account, fight and copy stories.
#include <gtest/gtest.h>

#include "StoryFixture.h"
#include "core/Command.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/story/view/GutUI.h"
#include "game/story/view/GutViewRules.h"
#include "manager/ports/StoryTutorial.h"
#include "game/task/ports/TaskPorts.h"
#include "platform/engine/ui/Text.h"

namespace {

using story_test::StoryFixture;

class GutMgrTest : public StoryFixture {};

// Follows an account story from start to finish. Taps move from row to row, the commits wait until
// the window closes, and the finished id is remembered so that the same record cannot start it
// again.
TEST_F(GutMgrTest, AccountStoryPlaysFromStepZeroCommitsEveryEventAndIsRefusedAfterwards) {
  useRecordingScreen();
  loginWithStory(story(100, 3, 2));  // cursor 2 of 3: may start, plays from step 0
  enter("copyUI");
  ASSERT_TRUE(storyOpen());
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"talk one"}));
  // The task check is held back for the story now running; for the id of another story it answers
  // true at once.
  EXPECT_FALSE(game::task_ports::taskStoryPort().checkGutEndForId(100));
  EXPECT_TRUE(game::task_ports::taskStoryPort().checkGutEndForId(200));

  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  EXPECT_EQ(screen.shown.back(), "talk three");
  // The last row is on screen and still nothing is sent: leaving here would lose no half-committed
  // story.
  EXPECT_TRUE(commits().empty());
  core::eventMgr().dispatch(core::EventType::clickGutTalk);  // no fourth row: the window closes
  frames(2);
  EXPECT_FALSE(storyOpen());
  // Commit indexes count from 1 and cover every event. The record's cursor of 2 does not shorten
  // the list.
  EXPECT_EQ(commits(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(lastEnd.get("type").intOr(0), game::story::kGutInfo);
  EXPECT_EQ(lastEnd.get("logList").size(), 3u);
  EXPECT_EQ(lastEnd.get("logList").at(2).get("index").intOr(0), 3);
  // This set is what refuses the story below, since the client's record is unchanged and would
  // still allow a start.
  EXPECT_TRUE(mgr->endGutList.count(100));
  EXPECT_TRUE(game::task_ports::taskStoryPort().checkGutEndForId(100));
  EXPECT_FALSE(mgr->isRing);

  // The record still stands on the client, but the story never opens again in this run.
  screen.shown.clear();
  // Entering a scene is what offers the story, so the test leaves for main and comes back.
  enter("main");
  enter("copyUI");
  EXPECT_FALSE(storyOpen());
  EXPECT_TRUE(screen.shown.empty());
  EXPECT_EQ(commits().size(), 3u);
}

// The copy's answers: the story chunk's record, its fight started on demand, and the
// fight's outcome.
struct CopyStory final : game::story_ports::StoryCopyPort {
  // Always answers with the record, even an untouched one; an empty optional is never returned.
  std::optional<trans::SGutInfo> currentCopyGut() const override { return record; }
  // Counts every request, the refused ones too. fightStarts decides whether the runner is told
  // that a fight began.
  bool fightStory() override {
    ++fightsAsked;
    return fightStarts;
  }
  // Empty until a test sets fought, which stands for a fight without an outcome.
  std::optional<game::story_ports::StoryFight> storyFight() const override { return fought; }
  trans::SGutInfo record;
  std::optional<game::story_ports::StoryFight> fought;
  int fightsAsked = 0;
  bool fightStarts = true;
};

// The outcome of a fight with two orders, 3001 and 3002, and one fight info for each. The tests
// look for 3002 in second place to see that the order is kept.
game::story_ports::StoryFight twoOrders() {
  game::story_ports::StoryFight outcome;
  outcome.orderList = {trans::SFightOrder{1, 3001, 1}, trans::SFightOrder{2, 3002, 1}};
  outcome.fightInfoList.resize(2);
  return outcome;
}

// Story 700: a talk, its fight row, a talk; the record's second event is the fight.
struct CopyStoryFight : GutMgrTest {
  // The root owns the port. This pointer just lets the tests change its answers.
  CopyStory* copy = nullptr;
  void SetUp() override {
    useRecordingScreen();
    loginWith(account());
    copy = t.root.provide<game::story_ports::StoryCopyPort>(std::make_unique<CopyStory>());
    copy->record = story(700, 3);
    // Event index 1 is the second step, matching the fight row between the two talks. The other
    // events stay plain.
    copy->record.event[1].cate = game::story::kGutTypeFight;
    enter("copy");
  }
  // The story starts and its first talk is tapped: the fight row comes next.
  void toTheFight() {
    // The value names the kind of story. It makes the runner take the record from the copy port
    // instead of the account.
    core::eventMgr().dispatch(core::EventType::GutInfo, core::Value(std::int64_t{game::story::kGutCopyInfo}));
    frames(2);
    // A failed ASSERT leaves this helper but not the test that called it, so later checks may fail
    // as a consequence.
    ASSERT_TRUE(storyOpen());
    core::eventMgr().dispatch(core::EventType::clickGutTalk);
    frames(2);
  }
};

// The story is suspended, not ended, during its fight: the window closes, waitsForFight holds the
// place, and a win reopens the window at the next row.
TEST_F(CopyStoryFight, TheFightRowPlaysTheFightAndTheStoryGoesOnAfterItsWin) {
  toTheFight();
  EXPECT_EQ(copy->fightsAsked, 1);
  EXPECT_FALSE(storyOpen()) << "the window makes way for the fight";
  EXPECT_TRUE(mgr->waitsForFight());
  // Closing the window normally ends a story and raises GutEnd. The wait for the fight is the
  // exception.
  EXPECT_TRUE(lastEnd.isNil()) << "the story has not ended";
  // Unlike a running account story, a copy story does not hold back the task check.
  EXPECT_TRUE(game::task_ports::taskStoryPort().checkGutEndForId(700));

  // The outcome must be there before the end is reported, so that the fight step can find its
  // orders.
  copy->fought = twoOrders();
  game::copy_ports::copyStoryPort().storyFightEnd(true);
  frames(2);
  ASSERT_TRUE(storyOpen()) << "the window comes back after the fight";
  // The first talk appears once: the story resumes behind the fight row and does not begin again.
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"talk before the fight", "talk after the fight"}));
  EXPECT_EQ(copy->fightsAsked, 1);
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  frames(2);
  ASSERT_FALSE(storyOpen());
  const auto log = lastEnd.get("logList");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log.at(2).get("index").intOr(0), 3);
  ASSERT_EQ(log.at(1).get("orderList").size(), 2u);
  EXPECT_EQ(log.at(1).get("orderList").at(1).get("order_id").intOr(0), 3002);
  EXPECT_FALSE(mgr->waitsForFight());
  EXPECT_TRUE(t.printedOn("error").empty());
}

// After a loss the runner forgets its place: no wait, no ring, no GutEnd. The story can therefore
// be started anew, which a finished account story cannot.
TEST_F(CopyStoryFight, ALostFightGivesTheStoryUpAndItPlaysAgainFromItsStart) {
  toTheFight();
  game::copy_ports::copyStoryPort().storyFightEnd(false);
  frames(2);
  EXPECT_FALSE(storyOpen());
  EXPECT_FALSE(mgr->waitsForFight());
  EXPECT_FALSE(mgr->isRing);
  EXPECT_TRUE(lastEnd.isNil()) << "nothing is committed";
  // With no fight awaited, even a reported win must not reopen the window.
  game::copy_ports::copyStoryPort().storyFightEnd(true);  // a late answer starts nothing
  frames(2);
  EXPECT_FALSE(storyOpen());

  screen.shown.clear();
  toTheFight();
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"talk before the fight"}));
  // The count runs over both attempts: one fight was asked for in the lost one, a second in the
  // replay.
  EXPECT_EQ(copy->fightsAsked, 2);
}

// When the port refuses, the fight row behaves like a row without an act: the window stays open
// and the next tap moves on. The step is still logged, with an empty order list.
TEST_F(CopyStoryFight, AFightThatCannotBePlayedLeavesTheStepWithoutOrdersAndSaysSo) {
  copy->fightStarts = false;
  toTheFight();
  EXPECT_TRUE(storyOpen()) << "the story goes on without its fight";
  EXPECT_FALSE(mgr->waitsForFight());
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  EXPECT_EQ(screen.shown.back(), "talk after the fight");
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  frames(2);
  ASSERT_FALSE(storyOpen());
  EXPECT_EQ(lastEnd.get("logList").at(1).get("orderList").size(), 0u);
  // Two separate places log: one when the fight is refused, one when the log is built and no
  // outcome is found.
  EXPECT_EQ(t.printedOn("error").size(), 2u) << "the fight not played, the step without its outcome";
}

// Here the fight is marked in the record alone; the rows of story 100 are three talks. The orders
// are attached by the event's category while the log is built, so no fight row is needed for it.
TEST_F(GutMgrTest, ACopyStorysFightStepCarriesTheOrdersAndFightListOfItsFight) {
  useRecordingScreen();
  loginWith(account());
  auto* copy = t.root.provide<game::story_ports::StoryCopyPort>(std::make_unique<CopyStory>());
  ASSERT_NE(copy, nullptr);
  copy->record = story(100, 2);
  copy->record.event[1].cate = game::story::kGutTypeFight;
  copy->fought = twoOrders();
  enter("copy");
  core::eventMgr().dispatch(core::EventType::GutInfo, core::Value(std::int64_t{game::story::kGutCopyInfo}));
  frames(2);
  ASSERT_TRUE(storyOpen());
  // Three taps for three rows, the third closing the window.
  for (int i = 0; i < 3; ++i) core::eventMgr().dispatch(core::EventType::clickGutTalk);
  frames(2);
  ASSERT_FALSE(storyOpen());
  const auto log = lastEnd.get("logList");
  // The log follows the record's two events, not the three rows shown.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log.at(0).get("orderList").isNil()) << "a plain step carries no fight";
  EXPECT_EQ(log.at(1).get("type").intOr(0), game::story::kGutTypeFight);
  ASSERT_EQ(log.at(1).get("orderList").size(), 2u);
  EXPECT_EQ(log.at(1).get("orderList").at(1).get("order_id").intOr(0), 3002);
  EXPECT_EQ(log.at(1).get("fightInfoList").size(), 2u);
  EXPECT_TRUE(commits().empty()) << "a copy story's steps go to the copy, not to the story requests";
}

// A cursor of 3 with 3 events means the story is done, so entering a story scene opens nothing.
TEST_F(GutMgrTest, StoryAtItsLastEventOrOnAWrongSceneDoesNotStart) {
  useRecordingScreen();
  loginWithStory(story(100, 3, 3));
  enter("copyUI");
  EXPECT_FALSE(storyOpen());
  // Calls the runner directly, without a scene change.
  mgr->sceneEnter("fight");
  EXPECT_FALSE(storyOpen());
  EXPECT_TRUE(screen.shown.empty());
}

// Box rows take the control away from the player. The lock is set when the box starts and only
// endGutBox opens it, moving on to the next row in the same step.
TEST_F(GutMgrTest, ATapDuringABoxIsIgnoredAndTheBoxsEndPlaysTheNextRow) {
  useRecordingScreen();
  loginWithStory(story(200, 3));
  enter("copyUI");
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"talk before the box", "box 1"}));
  EXPECT_TRUE(mgr->lock);
  // The box row is not a talk row: the dialogue panel hides while it runs.
  EXPECT_NE(std::find(events.begin(), events.end(), "hideGutTalk nil"), events.end());
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  // Still two entries: the tap was dropped, not stored for later, otherwise the row after the box
  // would be shown.
  EXPECT_EQ(screen.shown.size(), 2u);
  core::eventMgr().dispatch(core::EventType::endGutBox);
  EXPECT_FALSE(mgr->lock);
  EXPECT_EQ(screen.shown.back(), "talk after the box");
}

// Shake and weather belong to any row, whatever its kind, and are applied as the row begins.
TEST_F(GutMgrTest, CommonEffectsShakeTheSceneAndDispatchTheWeatherOnlyWhenSet) {
  useRecordingScreen();
  loginWithStory(story(300, 3));
  enter("copyUI");
  // Recorded as name and value in one string; 7 is the weather of the first row.
  EXPECT_NE(std::find(events.begin(), events.end(), "ChangeMainState 7"), events.end());
  auto shown = scenes->getCurrentScene();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shakes->isShaking(*shown));
  // Video and special rows do nothing of their own; each tap moves on. Shake 2 stops it.
  events.clear();
  // Forgets the first row's weather, so that the final loop judges the later rows alone.
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  EXPECT_FALSE(shakes->isShaking(*shown));
  core::eventMgr().dispatch(core::EventType::clickGutTalk);
  EXPECT_EQ(screen.shown, (std::vector<std::string>{"talk quiet"}));
  // rfind from position 0 is a prefix test: no recorded event may begin with ChangeMainState,
  // since the later rows set no weather.
  for (const auto& e : events) EXPECT_EQ(e.rfind("ChangeMainState", 0), std::string::npos) << e;
}

// A story inside a fight borrows the fight's time: pause at the start, continue exactly once at
// the end. It reports through GutEnd but sends no commits.
TEST_F(GutMgrTest, FightStoryPausesTheFightAndResumesItAtTheEndWithoutRequests) {
  useRecordingScreen();
  // An empty account record keeps the city's story out of the way.
  loginWithStory({});
  enter("fight");
  // first is the story's id, here 500.
  core::eventMgr().dispatch(core::EventType::FightCopyGut,
                            core::Value::object({{"first", 500}, {"second", 0}}));
  ASSERT_TRUE(storyOpen());
  EXPECT_EQ(fight->calls, (std::vector<std::string>{"pause"}));
  EXPECT_EQ(gut->getType(), game::story::kGutFightInfo);
  core::eventMgr().dispatch(core::EventType::clickGutTalk);  // the reward row locks
  EXPECT_EQ(screen.shown.back(), "reward 1");
  // The reward's end both unlocks and advances. As no row is left, it closes the story without a
  // tap.
  core::eventMgr().dispatch(core::EventType::endGutReward);  // no third row: ends
  frames(2);
  EXPECT_FALSE(storyOpen());
  EXPECT_EQ(fight->calls, (std::vector<std::string>{"pause", "continue"}));
  EXPECT_TRUE(commits().empty());
  // Account story 100 was entered here when it ended; a fight story is not.
  EXPECT_FALSE(mgr->endGutList.count(500));
  EXPECT_EQ(lastEnd.get("type").intOr(0), game::story::kGutFightInfo);
  EXPECT_EQ(gut->getType(), game::story::kGutInfo);  // cleared
}

// The fight pauses before the story is looked at: a story that cannot play resumes it and
// is forgotten (the city does not offer it afterwards).
TEST_F(GutMgrTest, AFightStoryThatCannotPlayResumesTheFight) {
  // Both ids must end with a running fight. A pause without its continue would leave the fight
  // standing still.
  useRecordingScreen();
  loginWithStory({});
  for (std::uint32_t id : {999u /* no rows */, 600u /* no first row */}) {
    SCOPED_TRACE(id);
    enter("fight");
    // Each pass compares the whole call list, so the calls of the pass before must go.
    fight->calls.clear();
    core::eventMgr().dispatch(core::EventType::FightCopyGut,
                              core::Value::object({{"first", static_cast<std::int64_t>(id)}, {"second", 0}}));
    frames(2);
    EXPECT_FALSE(storyOpen());
    EXPECT_EQ(fight->calls, (std::vector<std::string>{"pause", "continue"}));
    EXPECT_EQ(gut->getType(), game::story::kGutInfo);
    // main is a scene that offers stories. A record left behind by the failed start would show
    // itself here.
    enter("main");
    EXPECT_FALSE(storyOpen());
    EXPECT_TRUE(screen.shown.empty());
  }
}

// The record has events and the scene fits, so the start is allowed and the missing row is noticed
// afterwards. As nothing was played there is no commit, no GutEnd and no entry among the finished
// stories.
TEST_F(GutMgrTest, AStoryWithoutAFirstRowClosesAtOnceAndReportsNothing) {
  useRecordingScreen();
  loginWithStory(story(400, 2));
  enter("copyUI");
  frames(2);
  EXPECT_FALSE(storyOpen());
  EXPECT_TRUE(commits().empty());
  EXPECT_TRUE(lastEnd.isNil());
  EXPECT_FALSE(mgr->endGutList.count(400));
}

// Uses the real window instead of the recording screen. Closing it by command counts as the
// story's end and commits every step, just as tapping through to the end does.
TEST_F(GutMgrTest, TheStoryWindowShowsTheSpeakerAndClosingItEndsTheStory) {
  loginWithStory(story(100, 3));
  enter("copyUI");
  ASSERT_TRUE(storyOpen());
  auto w = std::dynamic_pointer_cast<game::story::GutUI>(pop->getWindow("GutUI"));
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->talk, nullptr);
  EXPECT_TRUE(w->talk->node()->isVisible());
  auto name = std::dynamic_pointer_cast<engine::ui::Text>(w->talk->textName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "老牛");
  EXPECT_EQ(w->talk->face, 1);
  EXPECT_TRUE(w->talk->iconPlayer->isVisible());
  core::eventMgr().dispatch(core::EventType::clickGutTalk);  // same face: name and text change only
  core::eventMgr().dispatch(core::EventType::clickGutTalk);  // face 2, no speaker
  // Without a speaker the portrait is hidden and the name emptied; otherwise those of the row
  // before would remain.
  EXPECT_EQ(w->talk->face, 2);
  EXPECT_FALSE(w->talk->iconPlayer->isVisible());
  EXPECT_EQ(name->getString(), "");

  core::command().run("ui hide", {core::Value("GutUI")});  // closed from outside
  frames(2);
  EXPECT_FALSE(storyOpen());
  EXPECT_EQ(commits(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_FALSE(mgr->isRing);
}

// A speaker without a portrait (no avatar) draws none rather than a missing picture.
TEST_F(GutMgrTest, ASpeakerWithoutAPortraitShowsNone) {
  // Both ids are soldiers and differ in whether a portrait is known for them: 10203 gives an empty
  // path, 10202 a path built from its id.
  server::GutRecord row;
  row.attr = game::story::kAttrSoldier;
  row.monster = 10203;
  EXPECT_EQ(game::story::portraitPath(row), "");
  row.monster = 10202;
  EXPECT_EQ(game::story::portraitPath(row), "image/photo/10202.png");
}

// Logout also closes the window, but must not pass for a finished story: steps committed now would
// count for a story the player has not seen to its end.
TEST_F(GutMgrTest, ALogoutDuringAStoryCommitsNothing) {
  useRecordingScreen();
  loginWithStory(story(100, 3));
  enter("copyUI");
  ASSERT_TRUE(mgr->isRing);
  core::eventMgr().dispatch(core::EventType::UserLogout);
  frames(2);
  EXPECT_FALSE(storyOpen());
  EXPECT_FALSE(mgr->isRing);
  EXPECT_TRUE(commits().empty());
  EXPECT_FALSE(mgr->endGutList.count(100));
}

// The scene is entered before the record arrives, so here the reply itself has to start the story.
TEST_F(GutMgrTest, ReplyStoresTheAccountStoryAndStartsIt) {
  useRecordingScreen();
  loginWithStory({});
  enter("copyUI");
  EXPECT_FALSE(storyOpen());
  trans::PRGutInfo r;
  r.data = story(100, 3);
  link->deliver(r);
  frames(1);
  EXPECT_EQ(gut->getId(), 100u);
  EXPECT_TRUE(storyOpen());
  core::command().run("gut info");
  // Exactly one request in all: neither login nor the scene change had asked for the record by
  // itself.
  EXPECT_EQ(link->all<trans::PQGutInfo>().size(), 1u);
}

}  // namespace
