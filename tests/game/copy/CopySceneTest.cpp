// The copy scene with its background, HUD and overlays, frame by frame: a walk entered
// from the map, the two-step encounter fought and won (replies held until the scene shows
// again), a lost fight, the forced commit of a window, the end timers and the cleared
// window, and the equipment-drop tips.
#include <gtest/gtest.h>

#include "CopyFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/view/CopyBossMet.h"
#include "game/copy/view/CopyScene.h"
#include "game/copy/view/CopySceneBG.h"
#include "game/copy/view/CopySceneUI.h"
#include "game/copy/view/CopySearchCompleteUI.h"
#include "game/copy/view/CopyTipsMainUI.h"
#include "game/copy/view/CopyWidgets.h"
#include "game/session/IncomingDispatch.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "ui/UIClass.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;

constexpr std::uint32_t kBox = c::kCopyEventTypeBox;
constexpr std::uint32_t kGut = c::kCopyEventTypeGut;
constexpr std::uint32_t kShop = c::kCopyEventTypeShop;
constexpr std::uint32_t kFight = c::kCopyEventTypeFight;
constexpr std::uint32_t kMeet = c::kCopyEventTypeFightMeet;
constexpr double kFrame = 1.0 / 60;

// Runs the real copy scene on a hand-driven clock, between an empty map scene and an empty fight
// scene. Tests enter through enterFromMap, move time with frames, and end a fight by storing its
// outcome in the model and leaving the fight scene. Calls that would open other screens are
// captured in lineUps or read from the fight and panel ports. The name hides the scene class, so
// that one is written game::CopyScene.
class CopyScene : public CopyFixture {
 protected:
  CopyScene()
      : CopyFixture([](core::Services& root, engine::FrameScheduler& frameSched) {
          // The search path comes first, because the sprite frame list below is loaded by a
          // relative name.
          root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
          root.emplace<engine::Director>(&frameSched).getSpriteFrameCache().addSpriteFrames(
              "image/share/SharedSource.plist");
          root.emplace<engine::armature::ArmatureDataManager>();
          root.emplace<manager::LoadMgr>();
          root.emplace<manager::SoundMgr>();
          root.emplace<manager::PopWayMgr>();
          root.emplace<manager::BackButton>();
          root.emplace<manager::PopMgr>();
          root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
          root.emplace<ui::UIClassRegistry>();
          manager::ports::installDefaultPorts(root);
          // Chance is replaced by a source fed with the single value 0.5, so that a run can be
          // repeated.
          root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
          auto& sceneMgr = root.emplace<manager::SceneMgr>();
          sceneMgr.registerBuiltinScenes();
          // Needs the scene manager created just above, since the window layer belongs to it.
          root.get<manager::PopMgr>().setWinLayer(sceneMgr.getLayer(manager::SceneMgr::LAYER_WINDOW));
          // The map and the fight need to exist as scenes to enter and leave, but do nothing when
          // shown.
          for (const char* name : {"copyUI", "fight"}) {
            auto s = manager::GameScene::create();
            s->name = name;
            s->onShow = [](const manager::GameScene::Args&) {};
            sceneMgr.insertScene(name, s);
          }
        }) {
    setUser(account(10, 30));
    scenes = &manager::sceneMgr();
    director = &engine::director();
    auto& cmd = core::command();
    // Takes the place of the line-up screen: it notes the monster and copies the start callback
    // without calling it, so the test decides when the fight begins.
    cmd.bind("formation show monster", [this](const core::Command::Args& a) {
      lineUps.push_back(a.at(0).intOr(0));
      if (const auto* f = a.at(1).opaqueAs<std::function<void()>>()) lineUpStart = *f;
      return core::Value();
    });
    fights = &game::copy_ports::copyFightPort();
    panels = &game::copy_ports::copyPanelsPort();
  }

  ~CopyScene() override {
    // Prints the logged error lines to help read a failed run; it does not fail the test itself.
    for (const auto& e : errors()) std::fprintf(stderr, "error line: %s\n", e.c_str());
  }
  void frames(double seconds) {
    // Rounded to the nearest frame, since a quotient such as 0.55 / kFrame may land just below 33
    // and would lose a frame when cut. One kFrame gives exactly one tick.
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      // The clock counts whole milliseconds, so a frame moves it by 16 while the director gets the
      // full 1/60 s. After 60 frames the clock shows 960 ms and the director one second.
      t.clock->advance(static_cast<std::int64_t>(kFrame * 1000));
      director->tick(kFrame);
    }
  }
  // Enter the walk from the campaign map.
  void enterFromMap(const trans::SUserCopy& w) {
    // The walk has to be in place before the scene opens, and the map is entered first so that the
    // copy is reached from it. The closing frame lets the scene start its first step.
    walk(w);
    scenes->enterScene("copyUI");
    scenes->enterScene("copy");
    frames(kFrame);
  }
  std::shared_ptr<game::CopyScene> scene() {
    // Null while another scene, such as the fight, is current.
    return std::dynamic_pointer_cast<game::CopyScene>(scenes->getCurrentScene());
  }
  // The line-up's start, the fight scene, the outcome, and back to the copy.
  void fightAndReturn(bool won) {
    // A failed assertion here leaves this helper but not the test that called it.
    ASSERT_TRUE(lineUpStart);
    scenes->pushScene("fight");
    // Moved out before the call, so that a line-up opened later, as after a loss, can store its
    // own start.
    auto start = std::move(lineUpStart);
    start();
    // The outcome must be in the model before the fight scene is left, because the copy scene acts
    // on it when it shows again.
    model->fightData = game::CopyFightData{{trans::SFightOrder{1, 2, 3}}, {}, won};
    scenes->leaveScene();
    frames(kFrame);
  }
  std::size_t fightCommits() const { return link->count("PQCopyCommitEventFight"); }

  manager::SceneMgr* scenes = nullptr;
  engine::Director* director = nullptr;
  std::vector<std::int64_t> lineUps;
  std::function<void()> lineUpStart;
  game::copy_ports::CopyFightPort* fights = nullptr;
  game::copy_ports::CopyPanelsPort* panels = nullptr;
};

// Whatever stamina count the model carried is cleared on both entries. The request count is
// cumulative: 0 after a walk of shop and box, then 1 after the walk with a fight, so only the
// second entry asked.
TEST_F(CopyScene, EnteringFromTheMapResetsStaminaAndAsksForFightsOnlyWithOneAhead) {
  model->strength = 7;
  enterFromMap(walkOf(1011, {t3(kShop, 0, 0), t3(kBox, 0, 0)}));
  ASSERT_TRUE(scene());
  EXPECT_EQ(model->strength, 0u);
  EXPECT_EQ(model->into_copy_id, 1011u);
  EXPECT_EQ(model->stepSound, "footstep_grass");
  EXPECT_EQ(link->count("PQCopyRefurbish"), 0u);
  EXPECT_TRUE(panels->attached);
  EXPECT_TRUE(panels->staminaOnly);

  scenes->leaveScene();
  model->strength = 3;
  enterFromMap(walkOf(1011, {t3(kShop, 0, 0), t3(kFight, 7001, 1)}));
  EXPECT_EQ(link->count("PQCopyRefurbish"), 1u);
  EXPECT_EQ(model->strength, 0u);
}

TEST_F(CopyScene, NameAndProgressMakeWayWhileTheTopBarFliesIn) {
  auto w = freeWalkOf(1011, {t3(kShop, 0, 0), t3(kShop, 0, 0), t3(kBox, 0, 0)});
  w.coins[0] = {t3(c::kCoinMoney, 0, 5)};
  enterFromMap(w);
  auto ui = scene()->mainUI;
  frames(0.55);
  ASSERT_EQ(panels->topFlights, 1);
  // The reward came while the progress bar's pop-up still moved both pieces.
  const engine::Vec2 nameHome{game::CopyName::kX, game::CopyName::kY};
  // The money of the first step flies the bar in at about 0.5 s. Here it is about 2.15 s, so the
  // 2.2 s pause is still running; the next 1.3 s cover its end at about 2.7 s and the slide home.
  frames(1.6);
  EXPECT_GT(ui->copyName->getPositionY(), nameHome.y + 100) << "out of the way of the second bar";
  frames(1.3);
  EXPECT_NEAR(ui->copyName->getPositionX(), nameHome.x, 0.5);
  EXPECT_NEAR(ui->copyName->getPositionY(), nameHome.y, 0.5) << "home again after 2.2 s and the slide";
  EXPECT_NEAR(ui->progress->getPositionY() - ui->copyName->getPositionY(), 40, 0.5) << "the two moved together";
}

// On one time line: the first step resolves at 0.5 s and hands on at once, the second resolves at
// 1.0 s, and its money holds the hand-over until 2.3 s. The checks at 2.2 s and 2.4 s lie on
// either side of that moment.
TEST_F(CopyScene, FreeStepsWalkThemselvesWithTheirHandOver) {
  auto w = freeWalkOf(1011, {t3(kShop, 0, 0), t3(kShop, 0, 0), t3(kBox, 0, 0)});
  w.coins[0] = {t3(c::kCoinTeamXp, 0, 20)};  // experience only: hands on at once
  w.coins[1] = {t3(c::kCoinMoney, 0, 5)};    // money: hands on after 1.3 s
  w.reward[2].cate = 2;                      // the box costs stamina
  enterFromMap(w);
  frames(0.45);
  EXPECT_EQ(model->copy->posi, 0) << "a free chunk resolves 0.5 s after its plan";
  frames(0.1);
  EXPECT_EQ(model->copy->posi, 1);
  EXPECT_EQ(game::copyMgr().countCopyExp, 20);
  ASSERT_EQ(panels->expShown.size(), 1u);
  EXPECT_EQ(panels->expShown[0].second, 20);
  frames(0.55);
  EXPECT_EQ(model->copy->posi, 2) << "the next plan followed at once";
  EXPECT_EQ(panels->topFlights, 1) << "money flies the top bar in";
  frames(1.1);
  EXPECT_FALSE(scene()->mainUI->btn_search->isVisible()) << "still within the 1.3 s hand-over";
  frames(0.2);
  EXPECT_TRUE(scene()->mainUI->btn_search->isVisible()) << "a paid chunk offers the search";
  EXPECT_TRUE(scene()->mainUI->clickArea);
}

// An encounter takes two halves of one position. The search ends the first half and sets index to
// 1 while posi stays 0; winning the fight completes the position and moves posi to 1. The button,
// the fade-in and the reply lock are checked along the way, because each of them controls when the
// next input counts.
TEST_F(CopyScene, AnEncounterIsMetThenFoughtAndTheWinRecordedWhenTheSceneShowsAgain) {
  auto w = walkOf(1011, {t3(kMeet, 7001, 4), t3(kBox, 0, 0)});
  w.reward[0].cate = 3;
  enterFromMap(w);
  auto hud = scene()->mainUI;
  ASSERT_TRUE(hud->btn_search->isVisible());

  core::command().run("cmd copy search");
  EXPECT_FALSE(hud->btn_search->isVisible());
  EXPECT_FALSE(hud->clickArea);
  core::command().run("cmd copy search");  // ignored: the button is hidden
  // 1.9 s and then 0.2 s enclose the two-second search, which the repeated command above must
  // neither restart nor double.
  frames(1.9);
  EXPECT_FALSE(scene()->bg->met) << "the search takes two seconds";
  EXPECT_FALSE(scene()->bg->isSearchComplete);
  frames(0.2);
  auto met = scene()->bg->met;
  ASSERT_TRUE(met);
  EXPECT_TRUE(model->isMetBoss);
  EXPECT_EQ(model->copy->posi, 0);
  EXPECT_EQ(model->copy->index, 1) << "the first half is recorded";
  EXPECT_FALSE(panels->headVisible) << "the HUD steps back for the encounter";
  EXPECT_FALSE(met->fightReady());
  // Being met is not enough to fight: the button refuses touches until its fade-in is over.
  frames(1.6);
  EXPECT_TRUE(met->fightReady()) << "the fight button takes touches once faded in";

  core::eventMgr().dispatch(ET::FightCopyMonster);
  EXPECT_EQ(lineUps, std::vector<std::int64_t>{7001});
  fightAndReturn(true);
  ASSERT_EQ(fights->entries.size(), 1u);
  // The seed belongs to the chunk's value 4, as 1002 belongs to value 2 in storyWalk.
  EXPECT_EQ(fights->entries[0].seed, 1004u);
  EXPECT_EQ(model->copy->posi, 1);
  EXPECT_EQ(game::copy_ports::copyHudPort().strengthShown, 24) << "the monster's stamina is spent";
  EXPECT_EQ(fightCommits(), 1u) << "the fight step goes out at once";
  EXPECT_FALSE(game::incomingDispatch().locked()) << "the scene releases the held replies";
}

TEST_F(CopyScene, ALostFightCommitsAndBringsTheSameChunkBackWithoutRecording) {
  auto w = freeWalkOf(1011, {t3(kShop, 0, 0), t3(kFight, 7001, 1)});
  // posi counts finished steps, so 1 makes the second chunk, the fight, the current one.
  w.posi = 1;
  enterFromMap(w);
  frames(0.6);
  ASSERT_EQ(lineUps.size(), 1u) << "a fight chunk goes to the line-up";
  fightAndReturn(false);
  // The chunk is planned again within the single frame after the return. Nothing was recorded, so
  // posi stays at 1 and no fight step is sent.
  EXPECT_EQ(lineUps.size(), 2u) << "the line-up of the same monster is back";
  EXPECT_EQ(model->copy->posi, 1);
  EXPECT_EQ(fightCommits(), 0u);
}

// A story whose second step is a fight, its fight and seed under the chunk's value 2.
trans::SUserCopy storyWalk() {
  // In a story chunk the second number is the story's id, used as the key of gut, and the third is
  // the key of its fight and seed.
  auto w = freeWalkOf(1011, {t3(kGut, 101, 2), t3(kShop, 0, 0)});
  w.fight[2].fight_id = 2;
  w.seed[2].value = 1002;
  trans::SGutInfo story;
  story.gut_id = 101;
  // A row follows the fight, so a win has to lead back into the story and not end it.
  story.event = {t3(1, 0, 0), t3(c::kGutTypeFight, 1001, 0), t3(1, 0, 0)};
  w.gut[101] = story;
  return w;
}

// Counts how often the story of storyWalk is started, by listening for GutInfo with its chunk
// value 2; other payloads are ignored. The destructor unregisters the handler before the base
// class is torn down.
struct CopySceneStoryFight : CopyScene {
  CopySceneStoryFight() {
    starts = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
      if (v.intOr(0) == 2) ++storyStarts;
    });
    core::eventMgr().addListener(ET::GutInfo, starts);
  }
  ~CopySceneStoryFight() override { core::eventMgr().removeListener(ET::GutInfo, starts); }
  // Answers a refurbish as the server would, with the whole walk compressed into one reply.
  void refurbished(const trans::SUserCopy& w) {
    trans::PRCopyRefurbish r;
    r.data = trans::zlib::compressRecord(w);
    link->deliver(r);
  }
  // Unlike fightAndReturn this neither calls a line-up's start nor pushes the fight scene, since a
  // story's fight opens that scene by itself.
  void backFromFight(bool won) {
    model->fightData = game::CopyFightData{{trans::SFightOrder{1, 2, 3}}, {}, won};
    scenes->leaveScene();
    frames(kFrame);
  }
  std::vector<bool>& storyTold() { return game::copy_ports::copyStoryPort().storyFightEnds; }
  int storyStarts = 0;
  core::EventMgr::Handler starts;
};

TEST_F(CopySceneStoryFight, AStorysFightStartsAsAWalkFightAfterTheRefurbishAndItsWinGoesBackToTheStory) {
  const auto w = storyWalk();
  enterFromMap(w);
  EXPECT_EQ(link->count("PQCopyRefurbish"), 1u) << "a story with a fight asks for fresh fights";
  frames(0.15);
  ASSERT_EQ(storyStarts, 1) << "the story chunk plays after 0.1 s";

  // The story reaches its fight row before the refurbish answered: the fight waits for it.
  auto& mgr = game::copyMgr();
  // True means the request was accepted, not that a fight is running: the entry is still missing
  // until the reply arrives.
  ASSERT_TRUE(mgr.fightStory());
  EXPECT_TRUE(fights->entries.empty());
  auto fresh = w;
  // Differs from the seed the walk was entered with, which proves that the fight uses the reply
  // and not the old record.
  fresh.seed[2].value = 2002;
  refurbished(fresh);
  ASSERT_EQ(fights->entries.size(), 1u);
  EXPECT_EQ(fights->entries[0].fight.fight_id, 2u);
  EXPECT_EQ(fights->entries[0].seed, 2002u) << "the refreshed seed";
  EXPECT_TRUE(fights->entries[0].walk);
  EXPECT_TRUE(lineUps.empty()) << "a story's fight has no line-up";
  EXPECT_TRUE(scenes->isSceneName("fight"));
  EXPECT_TRUE(game::incomingDispatch().locked());

  backFromFight(true);
  EXPECT_EQ(storyTold(), std::vector<bool>{true});
  // Three times the 0.1 s delay before a story chunk plays, so a chunk planned again would have
  // raised the count by now.
  frames(0.3);
  EXPECT_EQ(storyStarts, 1) << "the story goes on; its chunk is not planned again";
  EXPECT_FALSE(mgr.storyFightPending());
  EXPECT_TRUE(model->fightData && model->fightData->isWin) << "kept for the story's end to commit";
  EXPECT_EQ(model->copy->posi, 0);
  EXPECT_FALSE(game::incomingDispatch().locked());
}

TEST_F(CopySceneStoryFight, AStorysFightLostOrNeverStartedGivesTheStoryUpAndItPlaysAgain) {
  auto& mgr = game::copyMgr();
  // Lost: the story is given up and its chunk plays again at once.
  enterFromMap(storyWalk());
  // Answered before the story reaches its fight, so fightStory starts it at once here.
  refurbished(storyWalk());
  frames(0.15);
  ASSERT_TRUE(mgr.fightStory());
  ASSERT_EQ(fights->entries.size(), 1u);
  backFromFight(false);
  EXPECT_EQ(storyTold(), std::vector<bool>{false});
  EXPECT_EQ(storyStarts, 2);
  EXPECT_FALSE(model->fightData) << "a lost outcome is never committed with the story";
  EXPECT_FALSE(mgr.storyFightPending());

  // The refurbish never answers: the overlay's time runs out, the story plays again.
  core::command().run("copy refurbish", {core::Value("copy_fight")});
  ASSERT_TRUE(model->wait_ref);
  ASSERT_TRUE(mgr.fightStory());
  // The time-out carries the key of the overlay that expired. Only "copy" ends the waiting fight,
  // so the story is told false a second time after that key and not after this one.
  core::eventMgr().dispatch(ET::LoadOverTime, core::Value("copy_open"));
  EXPECT_EQ(storyTold(), std::vector<bool>{false}) << "another key's time-out";
  core::eventMgr().dispatch(ET::LoadOverTime, core::Value("copy"));
  EXPECT_EQ(storyTold(), (std::vector<bool>{false, false}));
  refurbished(storyWalk());
  // Giving up also cancels the pending start; otherwise this reply would open a fight the story no
  // longer expects.
  EXPECT_EQ(fights->entries.size(), 1u) << "a late reply starts nothing";
  // Counted from here, so that the replay after the time-out is checked apart from the earlier
  // starts.
  const int before = storyStarts;
  frames(0.15);
  EXPECT_EQ(storyStarts, before + 1);

  // No fight under the chunk's value: nothing starts and the story is told so.
  auto bare = storyWalk();
  bare.fight.clear();
  walk(bare);
  // The count is compared as a difference, because earlier steps may have logged lines of their
  // own.
  const auto lines = errors().size();
  EXPECT_FALSE(mgr.fightStory());
  EXPECT_EQ(errors().size(), lines + 1);
  EXPECT_FALSE(mgr.storyFightPending());
}

TEST_F(CopyScene, OpeningTheBagCommitsAndMakesTheNextFightWaitForARefurbish) {
  auto w = freeWalkOf(1011, {t3(kShop, 0, 0), t3(kShop, 0, 0), t3(kFight, 7001, 1)});
  enterFromMap(w);
  frames(0.6);
  ASSERT_EQ(model->copy->posi, 1);
  // A free step is recorded in the model at once but not sent, so opening the bag has something to
  // commit.
  ASSERT_EQ(link->count("PQCopyCommitEvent"), 0u);
  core::eventMgr().dispatch(ET::ShowWindow, core::Value::object({{"winName", "BagMain"}}));
  EXPECT_EQ(link->count("PQCopyCommitEvent"), 1u);
  EXPECT_TRUE(model->isNeedRefurish);
  EXPECT_FALSE(scene()->mainUI->copyName->isVisible());
  core::eventMgr().dispatch(ET::CloseWindow, core::Value::object({{"winName", "BagMain"}}));
  EXPECT_TRUE(scene()->mainUI->copyName->isVisible());
}

TEST_F(CopyScene, TheLastStepClosesAfterASecondAndTheClearedWindowWaitsForTheNextCopy) {
  // One hero lost costs one star, which gives the two stars checked in the window.
  fights->lost = 1;
  auto w = freeWalkOf(1011, {t3(kShop, 0, 0)});
  enterFromMap(w);
  frames(0.5);
  ASSERT_EQ(model->copy->posi, 1);
  // 0.95 s and then 0.1 s enclose the one-second pause between the last step and the close
  // request.
  frames(0.95);
  EXPECT_EQ(link->count("PQCopyClose"), 0u);
  frames(0.1);
  EXPECT_EQ(link->count("PQCopyClose"), 1u);
  EXPECT_TRUE(model->isSendMsg);
  auto& pop = manager::popMgr();
  EXPECT_FALSE(pop.isOpen("CopySearchCompleteUI"));
  frames(0.5);
  ASSERT_TRUE(pop.isOpen("CopySearchCompleteUI"));
  auto win = std::dynamic_pointer_cast<game::CopySearchCompleteUI>(pop.getWindow("CopySearchCompleteUI"));
  ASSERT_TRUE(win);
  EXPECT_EQ(win->stars, 2);
  EXPECT_FALSE(win->isClose);
  EXPECT_FALSE(pop.removeWindowByName("CopySearchCompleteUI")) << "not before every star is in";
  // Sent while the stars are still coming in. The click is dropped and not remembered, so a second
  // one is needed once isClose is true.
  core::eventMgr().dispatch(ET::WindowOutClick, core::Value::object({{"winName", "CopySearchCompleteUI"}}));
  frames(0.6);
  EXPECT_TRUE(win->isClose);
  EXPECT_EQ(win->litStars, 2);
  EXPECT_TRUE(scenes->isSceneName("copy")) << "the early click did nothing";

  core::eventMgr().dispatch(ET::WindowOutClick, core::Value::object({{"winName", "CopySearchCompleteUI"}}));
  // Leaving needs two things after the valid click: one second has to pass, and the log update has
  // to arrive. At 0.9 s neither has happened, at 1.1 s only the first, so the scene remains until
  // UpdateCopyLog.
  frames(0.9);
  EXPECT_TRUE(scenes->isSceneName("copy")) << "the close is unanswered: one second first";
  frames(0.2);
  EXPECT_TRUE(scenes->isSceneName("copy")) << "then the wait for the next copy";
  core::eventMgr().dispatch(ET::UpdateCopyLog);
  frames(kFrame);
  EXPECT_TRUE(scenes->isSceneName("copyUI"));
  EXPECT_FALSE(panels->attached) << "the borrowed panels went back";
}

TEST_F(CopyScene, ClearedStarsFollowTheHeroesLost) {
  struct Case {
    int lost;
    int stars;
  };
  // Three stars less the heroes lost, but never below one in these cases: two lost and three lost
  // both leave one star.
  for (auto k : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{3, 1}}) EXPECT_EQ(game::CopySearchCompleteUI::starsFor(k.lost), k.stars);
}

// Drops wait in equipList, and a new tip opens only after the window of the last one is gone. Two
// pieces with the same item id are told apart by guid. After the second removal the count stays at
// 2, as the queue is empty.
TEST_F(CopyScene, EquipmentDropsShowOneTipAfterAnotherWithTheirSlotsGain) {
  scenes->enterScene("copyUI");
  trans::SUserItem first, second;
  first.item_id = 70;
  first.guid = 1;
  second.item_id = 70;
  second.guid = 2;
  game::CopyTipsPair shown;
  int tipCount = 0;
  auto onTip = core::EventMgr::handler([&](const core::Value& v, const core::EventName&) {
    ++tipCount;
    // Copied out of the event, so that it can still be checked after the dispatch has ended.
    shown = *v.opaqueAs<game::CopyTipsPair>();
  });
  core::eventMgr().addListener(ET::CopyTipsEquip, onTip, std::nullopt, core::EventMgr::LOWER);
  auto& mgr = game::copyMgr();
  mgr.equipPush(first);
  mgr.equipPush(second);
  frames(kFrame);
  EXPECT_EQ(tipCount, 1);
  EXPECT_EQ(shown.piece.guid, 1u);
  auto& pop = manager::popMgr();
  auto win = std::dynamic_pointer_cast<game::CopyTipsMainUI>(pop.getWindow("CopyTipsMainUI"));
  ASSERT_TRUE(win);
  EXPECT_EQ(win->gain, 285) << "slot 5";
  auto right = std::dynamic_pointer_cast<engine::ui::Text>(win->field("right.text"));
  ASSERT_TRUE(right);
  // The slot has no worn piece to compare with, so the right side says so instead of showing one.
  EXPECT_EQ(right->getString(), "无装备");

  pop.removeWindowByName("CopyTipsMainUI", true);
  frames(0.5);
  EXPECT_EQ(tipCount, 2);
  EXPECT_EQ(shown.piece.guid, 2u);
  pop.removeWindowByName("CopyTipsMainUI", true);
  frames(0.5);
  EXPECT_EQ(tipCount, 2);
  EXPECT_TRUE(mgr.equipList.empty());
  // The handler refers to local variables and therefore has to be gone before the test returns.
  core::eventMgr().removeListener(ET::CopyTipsEquip, onTip);

  for (auto [slot, gain] : {std::pair{1u, 164}, {3u, 85}, {4u, 215}, {5u, 285}, {6u, 50}})
    EXPECT_EQ(game::CopyTipsMainUI::gainOf(slot), gain) << slot;
}

TEST_F(CopyScene, TheProgressBarSpansUpToTheLastEncounter) {
  walk(walkOf(1011, {t3(kShop, 0, 0), t3(kMeet, 7001, 4), t3(kShop, 0, 0), t3(kMeet, 101001, 5), t3(kBox, 0, 0)}));
  // The length is the last encounter's index counted from 0: of the five chunks, the fourth gives
  // 3. Without an encounter the last chunk counts, so two chunks give 1.
  EXPECT_EQ(game::CopyProgressUI::lengthOf(), 3);
  walk(walkOf(1011, {t3(kShop, 0, 0), t3(kBox, 0, 0)}));
  EXPECT_EQ(game::CopyProgressUI::lengthOf(), 1);
  // A length of 0 is treated like 1, and percent likewise answers 0 for it. Percentages are cut to
  // whole numbers, 1 of 3 being 33, and stop at 100 once the walk is past the last encounter.
  EXPECT_DOUBLE_EQ(game::CopyProgressUI::xOf(0, 0), game::CopyProgressUI::xOf(0, 1)) << "no division by zero";
  EXPECT_EQ(game::CopyProgress::percent(3, 0), 0);
  EXPECT_EQ(game::CopyProgress::percent(1, 3), 33);
  EXPECT_EQ(game::CopyProgress::percent(4, 3), 100);
}

}  // namespace
}  // namespace copy_test
