// The campaign map headless over tests/fixtures/xls-copy (area 1: stages 1011, 1021 and
// 1031, the last behind task 5001; area 2, team level 10: 2011 and 2021): the entry
// commands and the area each opens, the back button, paging, a stage tapped, the star box
// and its reward window, the star flight and boss experience after a fight, the material
// tab and the double-reward badges.
#include <gtest/gtest.h>

#include <set>

#include "CopyFixture.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/copy/CopyMgr.h"
#include "game/copy/CopyRules.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/copy/view/CopyMapRules.h"
#include "game/copy/view/CopyPresentUI.h"
#include "game/copy/view/CopyUIScene.h"
#include "game/copy/view/NCopyUI.h"
#include "game/guide/InductData.h"
#include "game/guide/view/InductUI.h"
#include "game/player/AlteractData.h"
#include "game/session/DoubleBadges.h"
#include "game/session/IncomingDispatch.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIClass.h"

namespace copy_test {
namespace {

namespace ET = core::EventType;
namespace m = game::copymap;
using game::double_badges::heldBadge;
// One step of the director in seconds; frames() turns durations into a number of these.
constexpr double kFrame = 1.0 / 60;

// The test edits the set directly. A change is not announced, so a map already shown needs an
// ActivityDoubleUpdate event to ask again.
class FakeActivities : public game::copy_ports::CopyActivityPort {
 public:
  bool checkIsInActivity(const std::string& name) const override { return running.count(name) != 0; }
  std::set<std::string> running;
};

// A null node and a node that is not a text both give the marker string, so a wrong field name
// fails the comparison with a readable value instead of crashing.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : "<no text>";
}

class CopyMap : public CopyFixture {
 protected:
  // The fixture runs this function before it registers the player and copy features, so they find
  // scenes, windows and ports in place. The body below runs after the login.
  CopyMap()
      : CopyFixture([](core::Services& root, engine::FrameScheduler& frameSched) {
          // The design tables still come from the fixture's folder; this adds the real resources
          // for layouts and pictures.
          root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
          // The director is built on the fixture's scheduler, so ticking it also drives what is
          // scheduled there.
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
          // A fixed sequence replaces chance, so repeated runs draw the same values.
          root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
          root.install<game::copy_ports::CopyActivityPort>(std::make_unique<FakeActivities>());
          // The port's own class is installed, because its open and close counters are what the
          // material test reads.
          root.install<game::copy_ports::CopyMaterialPort>(std::make_unique<game::copy_ports::CopyMaterialPort>());
          auto& sceneMgr = root.emplace<manager::SceneMgr>();
          sceneMgr.registerBuiltinScenes();
          // The window layer belongs to the scene manager, so windows can be given their parent
          // only once the scenes are registered.
          root.get<manager::PopMgr>().setWinLayer(sceneMgr.getLayer(manager::SceneMgr::LAYER_WINDOW));
          // Both scenes are empty. They exist so the map can be entered from them, and coming from
          // "fight" is a case of its own.
          for (const char* name : {"main", "fight"}) {
            auto s = manager::GameScene::create();
            s->name = name;
            s->onShow = [](const manager::GameScene::Args&) {};
            sceneMgr.insertScene(name, s);
          }
        }) {
    setUser(account(10, 30));
    scenes = &manager::sceneMgr();
    director = &engine::director();
    pop = &t.root.get<manager::PopMgr>();
    back = &t.root.get<manager::BackButton>();
    // The cast is unchecked and holds because the set-up function above installed exactly this
    // type under the port.
    activities = &static_cast<FakeActivities&>(t.root.get<game::copy_ports::CopyActivityPort>());
    material = &t.root.get<game::copy_ports::CopyMaterialPort>();
    // The handlers are members with initialisers, so they are already built when the body runs,
    // though they are declared at the end of the class.
    core::eventMgr().addListener(ET::CopyPage, pages_);
    core::eventMgr().addListener(ET::showExpBarUI, exp_);
  }
  // The handlers write into this object's vectors, so they are taken off first. The base class
  // still holds the services at this point, which is why the event manager can be reached.
  ~CopyMap() override {
    core::eventMgr().removeListener(ET::CopyPage, pages_);
    core::eventMgr().removeListener(ET::showExpBarUI, exp_);
    // Printed to help in reading a failure; an error line does not fail a test by itself, so tests
    // that care check errors().
    for (const auto& e : errors()) std::fprintf(stderr, "error line: %s\n", e.c_str());
  }
  void frames(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames and 0.6 s is 36, even when the
    // division lands just below the whole number.
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      // The clock takes whole milliseconds, 16 for a frame of 16.67, and moves before the tick.
      // Over 36 frames it gains 576 ms while the director gets 0.6 s, so checks should not need
      // the two to agree exactly.
      t.clock->advance(static_cast<std::int64_t>(kFrame * 1000));
      director->tick(kFrame);
    }
  }
  void tapOn(const engine::NodePtr& node) {
    // A fatal failure in a helper returns from the helper only; the calling test goes on to its
    // next line.
    ASSERT_NE(node, nullptr);
    const engine::Size s = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so the tap lands right
    // wherever the parents stand. Something drawn above the node can still take it.
    director->injectTap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    frames(kFrame);
  }
  // The server's open copy, so the map draws instead of asking for one.
  void openCopy(std::uint32_t id) { user().copy.copy_id = id; }
  std::shared_ptr<game::CopyUIScene> map() {
    return std::dynamic_pointer_cast<game::CopyUIScene>(scenes->registeredScene("copyUI"));
  }
  std::vector<std::uint32_t> shown() {
    // The order is that of the layer's list, so the tests compare order as well as content.
    // Without a shown map the result is empty.
    std::vector<std::uint32_t> ids;
    if (auto s = map(); s && s->mainUI)
      for (auto& b : s->mainUI->currLayer->list) ids.push_back(b->copyId());
    return ids;
  }
  bool onBackStack() {
    // An entry counts only if it holds this very scene object, so states pushed by others do not
    // matter.
    for (const auto& e : back->stateList())
      if (e.cls == map().get()) return true;
    return false;
  }
  // The list holds the claims sent since the link was made, so the tests compare running totals:
  // 1, then 2, then still 2.
  std::vector<trans::PQCopyAreaPresentTake> claims() const { return link->all<trans::PQCopyAreaPresentTake>(); }
  // A take time of 0 means not taken; a non-zero one marks the reward as claimed.
  void areaLog(std::uint32_t area, std::uint32_t passTaken, std::uint32_t fullTaken) {
    auto& log = user().area_log_map[area];
    log.normal_pass_take_time = passTaken;
    log.normal_full_take_time = fullTaken;
  }

  manager::SceneMgr* scenes = nullptr;
  engine::Director* director = nullptr;
  manager::PopMgr* pop = nullptr;
  manager::BackButton* back = nullptr;
  FakeActivities* activities = nullptr;
  game::copy_ports::CopyMaterialPort* material = nullptr;
  // Filled by the CopyPage listener in order of arrival; a value that is not a number is kept as
  // 0.
  std::vector<std::int64_t> paged;
  std::vector<core::Value> expShown;

 private:
  core::EventMgr::Handler pages_ = core::EventMgr::handler(
      [this](const core::Value& v, const core::EventName&) { paged.push_back(v.intOr(0)); });
  core::EventMgr::Handler exp_ =
      core::EventMgr::handler([this](const core::Value& v, const core::EventName&) { expShown.push_back(v); });
};

TEST_F(CopyMap, DefaultEntryOpensTheNextCopysAreaAndTheBackButtonWaitsFor1021) {
  passed({1011, 1012});
  // The record's open copy is the next one to play, so the default entry goes to its area and
  // stage 1031 behind it is not built.
  openCopy(1021);
  scenes->enterScene("main");
  core::command().run("NCopyUI show default");
  frames(0.1);
  ASSERT_TRUE(scenes->isSceneName("copyUI"));
  EXPECT_EQ(model->area_id, 1u);
  EXPECT_EQ(model->area_type, 1u);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1011, 1021})) << "stages up to the next copy";
  EXPECT_TRUE(map()->getBuild(1021));
  EXPECT_FALSE(map()->getBuild(1031));
  EXPECT_FALSE(map()->hasBack) << "a new player gets no back button before 1021 is cleared";
  EXPECT_FALSE(onBackStack());

  passed({1021});
  // passed() writes the log without telling the map, so the check has to be called before the
  // button can appear.
  game::copy_ports::copyMapPort().checkPushBack();  // what the copy-log replies run on the map
  EXPECT_TRUE(map()->hasBack);
  EXPECT_TRUE(onBackStack());
  scenes->leaveScene();
  EXPECT_FALSE(map()->hasBack);
  EXPECT_FALSE(onBackStack()) << "closing pops the back state";
  EXPECT_EQ(map()->mainUI, nullptr) << "every show builds a new layer";
  EXPECT_TRUE(errors().empty());
}

TEST_F(CopyMap, EntriesFallBackToTheAreaBeforeAClosedOneAndRefuseClosedAreas) {
  // This replaces the whole record, so it has to come before passed() and openCopy(), which add to
  // it.
  setUser(account(5, 30));
  passed({1011, 1012, 1021, 1031});
  // This is the one elite entry the test writes, so the elite fallback below lands on 1021
  // although 1031 is cleared on the normal tab.
  user().mopup.elite_round[game::copyrules::eliteBossId(1021)] = 0;
  openCopy(2011);
  core::command().run("NCopyUI show default");
  frames(0.1);
  EXPECT_EQ(model->area_id, 1u) << "area 2 needs team level 10";

  // The arguments are area and tab. Unlike the default entry, a direct request for a closed area
  // does not fall back: it shows the tip and leaves the selection alone.
  core::command().run("NCopyUI show", {std::int64_t{2}, std::int64_t{1}});
  EXPECT_EQ(tips->errors, std::vector<std::string>{"10级开通此副本区域"});
  EXPECT_EQ(model->area_id, 1u) << "the selection is unchanged";

  // Without a copy the next copy's area is closed: the highest passed copy of the tab.
  core::command().run("NCopyUI show copy", {std::int64_t{2}, std::int64_t{0}});
  EXPECT_EQ(model->area_id, 1u);
  EXPECT_EQ(model->area_type, 2u);
  EXPECT_EQ(model->copy_id, 1021u);
}

TEST_F(CopyMap, ShowCopyWhileShownRedrawsWithoutASceneChange) {
  passed({1011, 1012, 1021, 1031});
  openCopy(2011);
  core::command().run("NCopyUI show default");
  frames(0.1);
  EXPECT_EQ(model->area_id, 2u);
  // Held as a shared pointer, so the later comparison is between two live objects and cannot be
  // fooled by reused memory.
  auto layer = map()->mainUI;
  // Taken before the command, so an extra scene on the stack would show as a larger size.
  const auto stack = scenes->queue().size();
  core::command().run("NCopyUI show copy", {std::int64_t{1}, std::int64_t{1021}});
  EXPECT_EQ(map()->mainUI, layer) << "the same layer";
  EXPECT_EQ(scenes->queue().size(), stack);
  EXPECT_EQ(model->area_id, 1u);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1011, 1021, 1031}));
}

// Tutorials 19 (step 2) and 56 (step 1) point at the right arrow when their player stands
// before the next area's first copy, which is when the arrow sways for ever: it is their
// target all the same.
TEST_F(CopyMap, TheSwayingRightArrowIsTheTutorialsTarget) {
  passed({1011, 1012, 1021, 1031});
  openCopy(2011);
  core::command().run("NCopyUI show copy", {std::int64_t{1}, std::int64_t{1021}});
  frames(0.1);
  // The sway is the condition under test; without it the target check below would pass for a still
  // arrow and prove nothing.
  ASSERT_TRUE(map()->mainUI->rightSways);
  game::guide::InductData data;
  EXPECT_TRUE(data.loadFile().empty());
  for (const auto& [id, step] : {std::pair{19u, 2u}, std::pair{56u, 1u}}) {
    const auto* steps = data.steps(id);
    // Steps are counted from 1 and the list from 0, so step 2 is at(1); the size is checked first
    // because at() throws when out of range.
    ASSERT_TRUE(steps && steps->size() >= step) << id;
    const auto [ready, node] = game::guide::checkInit(map(), steps->at(step - 1));
    EXPECT_TRUE(ready) << "tutorial " << id;
    EXPECT_EQ(node, map()->mainUI->btn_right) << "tutorial " << id;
  }
}

TEST_F(CopyMap, ArrowsPageAndARefusedPageStillDispatches) {
  passed({1011, 1012, 1021, 1031});
  openCopy(2011);
  core::command().run("NCopyUI show copy", {std::int64_t{1}, std::int64_t{1021}});
  frames(0.1);
  auto layer = map()->mainUI;
  ASSERT_TRUE(layer);
  EXPECT_FALSE(layer->btn_left->isVisible());
  ASSERT_TRUE(layer->btn_right->isVisible());
  EXPECT_TRUE(layer->rightSways) << "the next copy opens the next area";
  // tapOn() runs a single frame, so the new area is already selected while the slide has only
  // begun.
  tapOn(layer->btn_right);
  EXPECT_EQ(model->area_id, 2u);
  EXPECT_TRUE(layer->isMove);
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{2011})) << "stages up to the next copy";
  tapOn(layer->btn_left);  // ignored while the page slides
  EXPECT_EQ(model->area_id, 2u);
  // Long enough for the slide to end; until then the layer ignores the arrows, so a tap sent
  // sooner would be lost.
  frames(0.6);
  EXPECT_FALSE(layer->isMove);
  EXPECT_EQ(paged, (std::vector<std::int64_t>{2}));

  // A swipe shorter than 280 px does nothing; one of 280 px pages back.
  layer->swipe(279);
  EXPECT_EQ(model->area_id, 2u);
  layer->swipe(280);
  EXPECT_EQ(model->area_id, 1u);
  frames(0.6);

  // Changed in the record alone and without an event, so the refusal shows that the level is read
  // when the arrow is tapped.
  user().simple.team_level = 5;
  tapOn(layer->btn_right);
  EXPECT_EQ(model->area_id, 1u) << "area 2 is closed at level 5";
  EXPECT_FALSE(layer->isMove);
  // A refused page leaves the level that is needed here.
  EXPECT_EQ(game::alteractData().need_level, 10u);
  // Three pages were tried and two are noted: the first to area 2 and the refused one, both with
  // value 2. The swipe back to area 1 adds none.
  EXPECT_EQ(paged, (std::vector<std::int64_t>{2, 2})) << "CopyPage also for a refused page";
}

TEST_F(CopyMap, AStageTappedOpensItsBossDialogAndAClosedOneItsRefusal) {
  passed({1011, 1012, 1021});
  openCopy(1031);
  core::command().run("NCopyUI show default");
  frames(0.1);
  auto b = map()->getBuild(1011);
  auto closed = map()->getBuild(1031);
  ASSERT_TRUE(b);
  ASSERT_TRUE(closed);
  // The fixture's rows have no map places: the stages are set apart.
  b->setPosition(300, 300);
  map()->getBuild(1021)->setPosition(550, 300);
  closed->setPosition(800, 300);
  // The tap goes to the marker's tree picture, which is the part that answers it.
  tapOn(b->cp->tree);
  frames(0.5);
  auto dialog = pop->getWindow("BossInfoUI");
  ASSERT_TRUE(dialog) << "the boss dialog of the stage";
  ASSERT_TRUE(game::copyMgr().bossData);
  EXPECT_EQ(game::copyMgr().bossData->copy_id, 1011u);
  // The dialog has to be gone before the second tap, or the check that none is open would find
  // this one.
  pop->removeWindowByName("BossInfoUI", true);
  frames(0.5);

  tapOn(closed->cp->tree);
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("BossInfoUI"));
  // 1031 waits for a task this player has not done, so being the next copy is not enough to open
  // it.
  EXPECT_EQ(tips->errors, std::vector<std::string>{"需要完成前置任务"});
}

TEST_F(CopyMap, StarBoxClaimsOnceByButtonOrByClose) {
  passed({1011, 1012, 1021, 1031});
  openCopy(2011);
  core::command().run("NCopyUI show copy", {std::int64_t{1}, std::int64_t{1011}});
  frames(0.1);
  auto star = map()->mainUI->star;
  EXPECT_EQ(star->state, 2) << "every copy of area 1 passed, clear reward due";
  EXPECT_TRUE(star->glowing);
  EXPECT_EQ(star->attr, m::kAttrPass);

  tapOn(star->image);
  frames(0.5);
  // The window is fetched by name and cast, so a null here means either that it did not open or
  // that another class stands under the name.
  auto w = std::dynamic_pointer_cast<game::CopyPresentUI>(pop->getWindow("CopyPresentUI"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->success);
  EXPECT_TRUE(w->field("btn_get")->isVisible());
  // Nothing was pressed in the window, so the claim counted next can only come from the closing
  // itself.
  pop->removeWindowByName("CopyPresentUI");  // a tap outside
  frames(0.5);
  ASSERT_EQ(claims().size(), 1u) << "the close claims the due reward";
  EXPECT_EQ(claims()[0].area_attr, 1u);
  EXPECT_EQ(claims()[0].area_id, 1u);
  EXPECT_EQ(claims()[0].mopup_type, 1u);

  // The server has not answered the first claim and the record is unchanged, so the box still
  // counts the reward as due and the window offers its button again.
  tapOn(star->image);
  frames(0.5);
  w = std::dynamic_pointer_cast<game::CopyPresentUI>(pop->getWindow("CopyPresentUI"));
  ASSERT_TRUE(w);
  tapOn(w->field("btn_get"));
  frames(0.5);
  EXPECT_FALSE(pop->isOpen("CopyPresentUI"));
  EXPECT_EQ(claims().size(), 2u) << "the button claims and the close after it sends none";

  // The reply: the box counts stars now.
  areaLog(1, 100, 0);
  trans::PRCopyAreaPresentTake reply;
  reply.mopup_type = 1;
  reply.area_attr = 1;
  reply.area_id = 1;
  link->deliver(reply);
  frames(kFrame);
  EXPECT_EQ(star->state, 3);
  EXPECT_EQ(star->attr, m::kAttrFullStar);
  EXPECT_FALSE(star->glowing);

  tapOn(star->image);
  frames(0.5);
  w = std::dynamic_pointer_cast<game::CopyPresentUI>(pop->getWindow("CopyPresentUI"));
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->success);
  EXPECT_TRUE(w->field("notFullStar")->isVisible());
  // passed() records clears without stars, hence 0 of the area's 9.
  EXPECT_EQ(textOf(w->field("notFullStar.numStar")), "0/9");
  pop->removeWindowByName("CopyPresentUI");
  frames(0.5);
  EXPECT_EQ(claims().size(), 2u) << "counting stars claims nothing";
}

TEST_F(CopyMap, StarFlightAndBossExperienceShowOnceAfterAFight) {
  passed({1011, 1012, 1021});
  openCopy(1031);
  // Left in the model as a fight would leave it: the copy and its number of stars. Drawing the map
  // uses it up, which is what keeps the flight from repeating.
  model->starReward = game::StarReward{1021, 2};
  // Two entries, so the check shows that the bar takes the team experience of 120 and passes over
  // the 50 of the other category.
  model->getBossReward = {{1, 0, 50}, {c::kCoinTeamXp, 0, 120}};
  // The hold is set by hand, and the map has to be entered from the "fight" scene for it to be
  // released.
  game::incomingDispatch().lock_queue(true);
  scenes->enterScene("fight");
  core::command().run("NCopyUI show default");
  frames(0.1);
  EXPECT_EQ(map()->mainUI->starFlights, 2) << "two stars fly into the box";
  EXPECT_FALSE(model->starReward);
  ASSERT_EQ(expShown.size(), 1u);
  EXPECT_EQ(expShown[0].get("val").intOr(0), 120);
  EXPECT_TRUE(model->getBossReward.empty());
  EXPECT_FALSE(game::incomingDispatch().locked()) << "back from a fight the hold ends";

  core::eventMgr().dispatch(ET::UserCopyUpdate);
  EXPECT_EQ(map()->mainUI->starFlights, 0) << "a later redraw flies none";
  EXPECT_EQ(expShown.size(), 1u);

  model->getBossReward = {{1, 0, 50}};
  // The list is not empty this time but has no team experience, so the count of shown bars stays
  // at one.
  core::eventMgr().dispatch(ET::UserCopyUpdate);
  EXPECT_EQ(expShown.size(), 1u) << "no team experience, no bar";
}

TEST_F(CopyMap, NoOpenCopyAsksForOneOnceAndDrawsNothing) {
  // openCopy() is left out on purpose: a record without an open copy is what makes the map send
  // the request.
  passed({1011});
  core::command().run("NCopyUI show default");
  frames(0.1);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u);
  EXPECT_TRUE(shown().empty());
  // The event makes the map redraw while the first request is unanswered; without the waiting
  // mark, each redraw would send another.
  core::eventMgr().dispatch(ET::UserCopyUpdate);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u) << "an open already outstanding is not asked again";

  trans::PRCopyOpen refused;
  refused.result = static_cast<std::int32_t>(trans::err::kErrCopyNotExist);
  // The refusal clears the waiting mark, yet the redraw after it must not ask again, or map and
  // server would go round without end.
  link->deliver(refused);
  frames(0.1);
  EXPECT_EQ(link->count("PQCopyOpen"), 1u) << "a refusal is answered once, not asked again every round trip";
  EXPECT_FALSE(model->wait_open);
  EXPECT_FALSE(shown().empty()) << "the map draws without the open copy";

  // The arguments are the old and the new team level. The rise from 10 to 11 lifts the block left
  // by the refusal, and the next update sends the second request.
  game::copyMgr().checkOpenNextCopy(10, 11);
  core::eventMgr().dispatch(ET::UserCopyUpdate);
  EXPECT_EQ(link->count("PQCopyOpen"), 2u) << "a new team level asks again";
}

TEST_F(CopyMap, MaterialTabNeedsACraftAndRebuildsOnEveryCopyUpdate) {
  setUser(account(25, 30));
  passed({1011, 1012});
  openCopy(1021);
  core::command().run("NCopyUI show default");
  frames(0.1);
  auto layer = map()->mainUI;
  // The layer's tab handler is called directly with tab 3. The refusal shows a tip and leaves both
  // the selection and the material view untouched.
  layer->handler({3, core::Value(std::int64_t{3})});
  EXPECT_EQ(tips->errors, std::vector<std::string>{m::kNeedCraft});
  EXPECT_EQ(material->opens, 0);
  EXPECT_EQ(model->curSelectUI, 1);

  // Any one craft will do for the tab; a non-zero skill in the record counts as having it.
  user().other.paper_skill = 1;
  layer->handler({3, core::Value(std::int64_t{3})});
  EXPECT_EQ(model->curSelectUI, 3);
  EXPECT_EQ(material->opens, 1);
  EXPECT_FALSE(layer->star->isVisible());
  core::eventMgr().dispatch(ET::UserCopyUpdate);
  EXPECT_EQ(material->opens, 2) << "a copy update rebuilds the material view";
  // The old view is closed once for the rebuild, so opens stays one ahead of closes while the tab
  // is shown.
  EXPECT_EQ(material->closes, 1);

  layer->handler({1, core::Value(std::int64_t{1})});
  EXPECT_EQ(model->curSelectUI, 1);
  // Leaving the tab closes the view without opening another, which brings both counters to 2.
  EXPECT_EQ(material->closes, 2);
  EXPECT_TRUE(layer->star->isVisible());
  EXPECT_EQ(shown(), (std::vector<std::uint32_t>{1011, 1021}));
}

TEST_F(CopyMap, DoubleBadgesFollowTheActivities) {
  passed({1011, 1012});
  openCopy(1021);
  activities->running = {m::kItemDouble, m::kMoneyFactor};
  core::command().run("NCopyUI show default");
  frames(0.1);
  auto layer = map()->mainUI;
  EXPECT_EQ(layer->titleBadges, (std::vector<std::string>{m::kItemDouble, m::kMoneyFactor}));
  // The badge is looked up on the node that holds it, so this checks that it was really attached
  // and not just listed in titleBadges.
  auto money = heldBadge(layer->areaName, m::kMoneyFactor);
  ASSERT_TRUE(money);
  EXPECT_DOUBLE_EQ(money->getPositionX(), 36);
  EXPECT_TRUE(heldBadge(layer->copySelect->btn_elite, "fla_double_copy"));

  // The set is changed before the event, because the event only names an activity and the layer
  // asks the port what still runs.
  activities->running = {m::kMoneyFactor};
  core::eventMgr().dispatch(ET::ActivityDoubleUpdate, core::Value(std::string(m::kItemDouble)));
  EXPECT_FALSE(heldBadge(layer->areaName, m::kItemDouble)) << "an ended activity loses its badge";
  // The money badge moves from 36 to 100, its place when it stands alone, so an update must place
  // the remaining badge anew and not just remove the ended one.
  EXPECT_DOUBLE_EQ(heldBadge(layer->areaName, m::kMoneyFactor)->getPositionX(), 100);
  activities->running.clear();
  core::eventMgr().dispatch(ET::ActivityDoubleUpdate, core::Value(std::string(m::kMoneyFactor)));
  EXPECT_TRUE(layer->titleBadges.empty());
  // The elite button's badge goes as well once no activity is left.
  EXPECT_FALSE(heldBadge(layer->copySelect->btn_elite, "fla_double_copy"));
}

}  // namespace
}  // namespace copy_test
