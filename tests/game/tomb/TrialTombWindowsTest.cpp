// The trial and tomb windows over a root with the window manager (tests/fixtures/
// xls-trialtomb in front of xls-copy; the server clock stands on a Tuesday at 22:13, so
// trial 2 (Tuesday, Friday) is open and trial 1 (Monday, Thursday) closed).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "display/ArmatureSprite.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/RandomSource.h"
#include "game/copy/CopyFixture.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/session/DoubleBadges.h"
#include "game/soldier/ports/Neighbours.h"
#include "game/tomb/TombData.h"
#include "game/tomb/view/TombWindows.h"
#include "game/trial/TrialMgr.h"
#include "game/trial/view/TrialWindows.h"
#include "manager/BackButton.h"
#include "manager/LoadMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/PopMgrWindowHost.h"
#include "manager/PopWayMgr.h"
#include "manager/RewardGetUI.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/Defaults.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/UIClass.h"

namespace {

namespace ET = core::EventType;
namespace c = trans::consts;
// Length in seconds of one simulated frame; frames() converts its argument with it.
constexpr double kFrame = 1.0 / 60;

// A null node counts as not shown, so a false result alone does not prove that the node exists.
bool shown(const engine::NodePtr& n) { return n && n->isVisible(); }

// Activity switchboard for the tests: an activity runs exactly while its name is in the set, which
// a test edits directly.
class Activities final : public game::copy_ports::CopyActivityPort {
 public:
  bool checkIsInActivity(const std::string& name) const override { return running.count(name) != 0; }
  std::set<std::string> running;
};

// A null or non-image node gives a marker text instead of a null dereference, so a wrong node
// shows up as a readable mismatch.
std::string imageOf(const engine::NodePtr& n) {
  auto* view = dynamic_cast<engine::ui::ImageView*>(n.get());
  return view ? view->getImageSource().name : std::string("(no image)");
}

// Model views that remember their style and what they were asked to play.
class ProbeModels final : public game::soldier_ports::ModelPort {
 public:
  // The style is stored as the node's name, which lets a test tell from a card's view which model
  // was asked for.
  engine::NodePtr useModel(const std::string& style) override {
    auto n = engine::Node::create();
    n->setName(style);
    return n;
  }
  // Keeping the pointer holds the returned view alive, so a test can compare it with the view a
  // card had before.
  void recoverModel(const engine::NodePtr& view) override { recovered.push_back(view); }
  // Calls are logged in order under the view's name, that is its style; the newest is at the back.
  void playOne(const engine::NodePtr& view, const std::string& action) override {
    played.emplace_back(view->getName(), action);
  }
  std::vector<engine::NodePtr> recovered;
  std::vector<std::pair<std::string, std::string>> played;
};

// Fixture that puts the window manager and its companions on the copy fixture's root, then drives
// windows by simulated frames and checks dialogs, requests and card states.
class TrialTombWindows : public copy_test::CopyFixture {
 protected:
  // The lambda handed to the base class works only on the root it is given. The members of this
  // class are filled in the body, which runs once the base and its root are built.
  TrialTombWindows()
      : CopyFixture([](core::Services& root, engine::FrameScheduler& frameSched) {
          root.get<core::FileUtils>().addSearchPath(GC_FIXTURES "/xls-trialtomb", true);
          root.get<core::FileUtils>().addSearchPath(GC_SOURCE_DIR "/res");
          // The plist has a relative path, so the res search path is added before it is loaded.
          root.emplace<engine::Director>(&frameSched).getSpriteFrameCache().addSpriteFrames(
              "image/share/SharedSource.plist");
          root.emplace<engine::armature::ArmatureDataManager>();
          root.install<game::copy_ports::CopyActivityPort>(std::make_unique<Activities>());
          root.emplace<manager::LoadMgr>();
          root.emplace<manager::SoundMgr>();
          root.emplace<manager::PopWayMgr>();
          root.emplace<manager::BackButton>();
          root.emplace<manager::PopMgr>();
          root.install<ui::WindowHost>(std::make_unique<manager::PopMgrWindowHost>());
          root.emplace<ui::UIClassRegistry>();
          manager::registerRewardGetUI();  // the box's reward window
          manager::ports::installDefaultPorts(root);
          root.install<core::RandomSource>(std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.5}));
          auto& sceneMgr = root.emplace<manager::SceneMgr>();
          sceneMgr.registerBuiltinScenes();
          // This needs both managers: PopMgr to receive the layer and SceneMgr to hand it out,
          // hence its place after their creation.
          root.get<manager::PopMgr>().setWinLayer(sceneMgr.getLayer(manager::SceneMgr::LAYER_WINDOW));
        }) {
    game::registerFeature(t.root, "trial");
    game::registerFeature(t.root, "tomb");
    auto u = account(30);
    // VIP 2 is a baseline the tests lean on: the trial sweep demands it, and it allows one tomb
    // restart a day.
    u.simple.vip_level = 2;
    setUser(u);
    pop = &t.root.get<manager::PopMgr>();
    // The port was installed by its interface; the cast reaches the running set behind it. The
    // root owns the object, and this pointer only borrows it.
    acts = dynamic_cast<Activities*>(t.root.find<game::copy_ports::CopyActivityPort>());
    boxes = dynamic_cast<manager::StackedMessageBoxes*>(&manager::messageBoxes());
    director = &engine::director();
  }
  // Prints leftover error lines at teardown, so they are visible even for tests that do not check
  // errors() themselves.
  ~TrialTombWindows() override {
    for (const auto& e : errors()) std::fprintf(stderr, "error line: %s\n", e.c_str());
  }
  // Rounds to whole frames, so 0.5 s is 30 ticks. The clock gets whole milliseconds, 16 a frame,
  // and so moves 480 ms in that time while the director is given the full 500.
  void frames(double seconds) {
    const int n = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < n; ++i) {
      t.clock->advance(static_cast<std::int64_t>(kFrame * 1000));
      director->tick(kFrame);
    }
  }
  // Opens a window through the "ui show" command and runs half a second before looking it up. The
  // result is null if the window is not there or is not a W, so callers assert on it first.
  template <class W>
  std::shared_ptr<W> open(const char* name) {
    core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
    frames(0.5);
    return std::dynamic_pointer_cast<W>(pop->getWindow(name));
  }
  // 25 monster stages, the first `opened` beaten with their boxes open.
  void run(std::uint32_t opened, std::uint32_t win) {
    // Edits the fixture's user record in place. A window already open is told separately, by
    // tombUiUpdata, and tombData().area stays as it was until init() or a direct assignment.
    auto& list = user().tomb_target_list;
    list.clear();
    // Positions count from 1. Every fifth stage gets its own target, 8005, 8010 and so on up to
    // 8025, and the others share 8001.
    for (std::uint32_t p = 1; p <= 25; ++p)
      list.push_back({c::kAttrMonster, p % 5 == 0 ? 8000 + p : 8001, p <= opened ? 1u : 0u});
    // win and opened are set apart on purpose: run(0, 1) is a beaten stage whose box is still
    // closed, while equal numbers leave no box waiting.
    user().tomb_info.win_count = win;
    user().tomb_info.reward_count = opened;
  }

  // These four pointers borrow objects that live outside this class; nothing here may delete them.
  manager::PopMgr* pop = nullptr;
  Activities* acts = nullptr;
  manager::StackedMessageBoxes* boxes = nullptr;
  engine::Director* director = nullptr;
};

TEST_F(TrialTombWindows, TrialCardsShowWeekdaysTriesAndTheDifficultyLocks) {
  // Both records belong to trial 2, for difficulties 1 and 2. Each accounts for one used try,
  // which is how the item below reaches 0/2.
  user().trial_map = {{2, 1, 3, 1, 0, 9}, {2, 2, 1, 1, 0, 9}};
  link->clearSent();
  auto w = open<game::TrialMainUI>("TrialMainUI");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(link->count("PQTrialUpdate"), 1u) << "every opening asks for fresh records";
  ASSERT_EQ(w->items.size(), 4u);
  // Items are zero-based, so items[0] is trial 1, closed on the fixture's Tuesday, and items[1] is
  // the open trial 2.
  EXPECT_EQ(w->items[0]->shownText, "[font=TRIAL_ONE]每周[font=TRIAL_TWO]一、四[font=TRIAL_ONE]开放");
  EXPECT_FALSE(shown(w->items[0]->btn)) << "a closed trial has no button";
  EXPECT_TRUE(w->items[1]->open);
  EXPECT_EQ(w->items[1]->buttonImage, "TrialMain_Finish.png") << "two tries used over two difficulties";
  EXPECT_EQ(w->items[1]->shownText, "[font=TRIAL_ONE]剩余次数：[font=TRIAL_TWO]0/2");
  EXPECT_EQ(w->cards.size(), 3u);

  // A difficulty above the team level is locked with its level.
  for (auto& card : w->cards) card->setData(server::findTrial(2));
  // The cards were filled directly through setData, without tapping an item. The third difficulty
  // asks for level 40, so its text gives the level in place of the remaining tries.
  EXPECT_TRUE(w->cards[2]->locked);
  EXPECT_EQ(w->cards[2]->shownText, "[font=TRIAL_FOUR]40级[font=TRIAL_THREE]可进入");
  EXPECT_FALSE(w->cards[0]->locked);
  EXPECT_EQ(w->cards[0]->shownText, "[font=TRIAL_THREE]剩余次数：[font=TRIAL_TWO]0/2");
  EXPECT_TRUE(errors().empty());
}

// The window wears the watcher's trial badges (the label on its background); a lone one
// stands in the same place whichever of the two it is.
TEST_F(TrialTombWindows, TheDoubleBadgesAreTheTrialBadgesSideBySide) {
  // The activity name is also the file name of the label image, as the check on the badge's child
  // shows.
  constexpr const char* kItem = "trial_huodong_item_double";
  constexpr const char* kOther = "trial_huodong_other_mulit";
  // Set before the window opens, so the first drawing already has both badges. Later edits of the
  // set are each followed by an update event.
  acts->running = {kItem, kOther};
  auto w = open<game::TrialMainUI>("TrialMainUI");
  ASSERT_NE(w, nullptr);
  frames(0.1);
  // Badges hang on the layout if the window has one, otherwise on the window itself; the lookups
  // must use the same holder.
  auto holder = w->layout ? w->layout : engine::NodePtr(w);
  // The single place is 120 in from the holder's right edge. With both badges up, the item badge
  // moves a further 160 to the left.
  const double x = holder->getContentSize().width - 120;
  auto item = game::double_badges::heldBadge(holder, kItem);
  auto other = game::double_badges::heldBadge(holder, kOther);
  ASSERT_TRUE(item && other);
  EXPECT_EQ(w->badges, (std::vector<std::string>{kItem, kOther}));
  EXPECT_DOUBLE_EQ(item->getPositionX(), x - 160);
  EXPECT_DOUBLE_EQ(other->getPositionX(), x);
  EXPECT_EQ(imageOf(item), "image/ui/ActivityDouble/bg_trial.png");
  ASSERT_EQ(item->getChildrenCount(), 1u);
  EXPECT_EQ(imageOf(item->getChildren()[0]), "image/ui/ActivityDouble/trial_huodong_item_double.png");
  EXPECT_EQ(item->getChildren()[0]->getPosition(), (engine::Vec2{75, 28}));

  acts->running = {kOther};
  // The payload names the activity that changed, here the one that just stopped. The set is edited
  // first because the window is expected to reflect it as soon as dispatch returns.
  core::eventMgr().dispatch(ET::ActivityDoubleUpdate, core::Value(std::string(kItem)));
  EXPECT_FALSE(game::double_badges::heldBadge(holder, kItem));
  other = game::double_badges::heldBadge(holder, kOther);
  ASSERT_TRUE(other);
  EXPECT_DOUBLE_EQ(other->getPositionX(), x);
  // The mirror case: now the item badge is alone and must move from x - 160 to x.
  acts->running = {kItem};
  core::eventMgr().dispatch(ET::ActivityDoubleUpdate, core::Value(std::string(kOther)));
  EXPECT_FALSE(game::double_badges::heldBadge(holder, kOther));
  item = game::double_badges::heldBadge(holder, kItem);
  ASSERT_TRUE(item);
  EXPECT_DOUBLE_EQ(item->getPositionX(), x) << "the lone badge moves to the one place";
  EXPECT_TRUE(errors().empty());
}

TEST_F(TrialTombWindows, ATrialSweepChecksThenAsksAndSends) {
  user().trial_map = {{2, 1, 3, 1, 0, 9}};
  auto w = open<game::TrialMainUI>("TrialMainUI");
  ASSERT_NE(w, nullptr);
  // Lowered after the window opened, on the live record. Card 0 has been played, so the VIP level
  // is all that stands in its way.
  game::gameData().simple()->vip_level = 1;
  for (auto& card : w->cards) card->setData(server::findTrial(2));
  w->cards[0]->onSweep();
  EXPECT_EQ(boxes->current(), "需要VIP2级[btn=one]");
  // Each notice is answered before the next sweep, so that current() reads the new box and not the
  // previous one.
  boxes->answer(true);
  game::gameData().simple()->vip_level = 2;
  // Card 1 is difficulty 2, which has no record in trial_map, so the sweep is refused even with
  // the VIP level restored.
  w->cards[1]->onSweep();
  EXPECT_EQ(boxes->current(), "该玩法还未进行挑战，无法扫荡！[btn=one]");
  boxes->answer(true);
  link->clearSent();
  w->cards[0]->onSweep();
  EXPECT_EQ(boxes->current(), "是否一键扫荡“锁甲试炼”");
  // Only the confirmed question sends the request. It also leaves the trial picked in the manager
  // and opens the sweep window.
  boxes->answer(true);
  auto q = link->last<trans::PQTrialMopUp>();
  ASSERT_TRUE(q);
  EXPECT_EQ(q->id, 2u);
  EXPECT_EQ(q->difficulty, 1u);
  EXPECT_EQ(game::trialMgr().currentTrial, 2u);
  EXPECT_TRUE(pop->isOpen("SaoDangUI"));
}

TEST_F(TrialTombWindows, TheRulesWindowShowsTheRulesOfThePickedTrial) {
  auto w = open<game::TrialRuleUI>("TrialRuleUI");
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->shownText.find("1、挑战与奖励规则："), std::string::npos) << "nothing picked: the general rules";
  // The window is closed and given time to go before the pick changes, so the second opening
  // builds its text from trial 3.
  pop->removeWindowByName("TrialRuleUI", true);
  frames(0.5);
  game::trialMgr().currentTrial = 3;
  w = open<game::TrialRuleUI>("TrialRuleUI");
  ASSERT_NE(w, nullptr);
  // rfind with position 0 tries only the start of the text, so this is a starts-with check.
  EXPECT_EQ(w->shownText.rfind("[font=JJ_1]皮甲试炼：", 0), 0u);
}

TEST_F(TrialTombWindows, ATombRunStartOffersTheSweep) {
  // No wins, a best run of 5 and a try_count of 2 together put the start button in sweep mode; the
  // lines below change only try_count to leave it.
  run(0, 0);
  user().tomb_info.max_win_count = 5;
  user().tomb_info.try_count = 2;
  auto w = open<game::TombMainUI>("TombMainUI");
  ASSERT_NE(w, nullptr);
  frames(0.2);
  EXPECT_TRUE(w->mopup);
  EXPECT_EQ(w->startImage, "tomb_text2.png");
  ASSERT_EQ(w->list.size(), 5u);
  EXPECT_EQ(w->list[0]->state, game::tombrules::CardState::kCurrent);
  EXPECT_EQ(w->list[1]->state, game::tombrules::CardState::kLocked);
  link->clearSent();
  w->onStart();
  EXPECT_EQ(boxes->current(), game::tombrules::mopupQuestion(5));
  boxes->answer(true);
  EXPECT_EQ(link->count("PQTombMopUp"), 1u);
  EXPECT_TRUE(pop->isOpen("SaoDangUI"));
  // Closed so that the rest of the test goes on with the tomb window alone.
  pop->removeWindowByName("SaoDangUI", true);

  user().tomb_info.try_count = 1;
  // The open window refreshes on this event, so the changed record shows without reopening it.
  core::eventMgr().dispatch(ET::tombUiUpdata);
  EXPECT_FALSE(w->mopup);
  w->onStart();
  EXPECT_EQ(boxes->current(), "今日剩余重置次数：0[btn=one]") << "VIP 2 restarts once a day";
  EXPECT_TRUE(errors().empty());
}

TEST_F(TrialTombWindows, TombCardsFollowTheBoxesAndTheNextAreaSlidesIn) {
  run(0, 1);  // one win, its box still closed
  auto w = open<game::TombMainUI>("TombMainUI");
  ASSERT_NE(w, nullptr);
  frames(0.2);
  EXPECT_EQ(w->list[0]->state, game::tombrules::CardState::kBeaten);
  EXPECT_TRUE(shown(w->list[0]->box_close));
  EXPECT_NE(std::dynamic_pointer_cast<display::ArmatureSprite>(w->list[0]->finger), nullptr)
      << "the hint, the tutorial's hand, points at the closed box";
  EXPECT_EQ(w->list[1]->state, game::tombrules::CardState::kLocked) << "no card is current";
  link->clearSent();
  w->list[0]->onBox();
  auto q = link->last<trans::PQTombRewardGet>();
  ASSERT_TRUE(q);
  // The request counts from zero: the box of stage 1 is index 0.
  EXPECT_EQ(q->reward_index, 0u);

  trans::PRTombRewardGet got;
  got.target = user().tomb_target_list[0];
  got.target.reward = 1;
  // The count is raised by hand before the reply is delivered. With one win and one opened box the
  // two are level again, which is what makes card 2 current.
  user().tomb_info.reward_count = 1;
  link->deliver(got);
  EXPECT_TRUE(shown(w->list[0]->box_open));
  EXPECT_EQ(w->list[0]->finger, nullptr);
  EXPECT_EQ(w->list[1]->state, game::tombrules::CardState::kCurrent);

  run(5, 6);
  // Recomputes the area from the boxes. Five are open, so the first closed one is stage 6, in area
  // 1 counted from zero, and the cards show stages 6 to 10.
  game::tombData().init();
  core::eventMgr().dispatch(ET::tombUiUpdata);
  EXPECT_EQ(game::tombData().area, 1);
  EXPECT_EQ(w->list[0]->titleText, "第6关") << "the area of the first closed box is shown";
  // The fifth card is stage 10, target 8010, titled with a name where the first card has its stage
  // number.
  EXPECT_EQ(w->list[4]->titleText, "亡灵领主守卫");

  run(5, 5);
  // Puts the view back on the first area although its five boxes are open; that is the state in
  // which the next button appears.
  game::tombData().area = 0;
  core::eventMgr().dispatch(ET::tombUiUpdata);
  EXPECT_TRUE(shown(w->field("btn_next")));
  w->onNext();
  // Gives the slide time to end, so the checks below read the new area's cards.
  frames(1.2);
  EXPECT_EQ(game::tombData().area, 1);
  ASSERT_EQ(w->list.size(), 5u);
  EXPECT_EQ(w->list[0]->titleText, "第6关");
  EXPECT_EQ(w->list[1]->state, game::tombrules::CardState::kLocked);
  EXPECT_EQ(w->list[0]->state, game::tombrules::CardState::kCurrent);
  EXPECT_TRUE(errors().empty());
}

// A card's model follows its state and its target: a locked card's black model stands in
// colour once the card is current, and a swapped target brings its own model.
TEST_F(TrialTombWindows, TombCardModelsFollowTheCardStateAndItsTarget) {
  // The probe must be in place before the window opens, so that the cards take their first models
  // from it.
  auto* probe = t.root.provide<game::soldier_ports::ModelPort>(std::make_unique<ProbeModels>());
  ASSERT_NE(probe, nullptr);
  auto& models = *probe;
  run(0, 0);  // the run's start: card 1 current, card 2 locked
  auto w = open<game::TombMainUI>("TombMainUI");
  ASSERT_NE(w, nullptr);
  frames(0.2);
  // The same card object is followed through every refresh below; only its state and its view
  // change.
  auto card = w->list[1];
  ASSERT_EQ(card->state, game::tombrules::CardState::kLocked);
  ASSERT_TRUE(card->view);
  EXPECT_EQ(card->view->getName(), "gw-01");
  EXPECT_EQ(card->view->getColor(), (engine::Color3B{0, 0, 0})) << "a locked card's model is black";
  EXPECT_TRUE(card->view->getParent()) << "it stands in the card";

  // The target stays the same here, so this step tests the change of state alone: black turns to
  // white, which leaves the model's own colours.
  run(1, 1);  // stage 1 beaten, its box open: card 2 is current
  core::eventMgr().dispatch(ET::tombUiUpdata);
  ASSERT_EQ(card->state, game::tombrules::CardState::kCurrent);
  ASSERT_TRUE(card->view);
  EXPECT_EQ(card->view->getColor(), engine::Color3B::white())
      << "the current card's model is coloured";
  EXPECT_EQ(models.played.back(), (std::pair<std::string, std::string>{"gw-01", "stand"}))
      << "and stands";

  // This pointer keeps the first view alive after the card drops it, so its parent can be
  // inspected and its return to the pool matched.
  const auto old = card->view;
  // 8005 is the target that run() gives stage 5, so its style differs from that of 8001.
  user().tomb_target_list[1].target_id = 8005;  // the target swapped for another
  core::eventMgr().dispatch(ET::tombUiUpdata);
  ASSERT_TRUE(card->view);
  EXPECT_EQ(card->view->getName(), "boss-01") << "the new target's model";
  EXPECT_FALSE(old->getParent()) << "the old one leaves the card";
  EXPECT_NE(std::find(models.recovered.begin(), models.recovered.end(), old),
            models.recovered.end())
      << "and goes back to the pool";
  EXPECT_TRUE(errors().empty());
}

TEST_F(TrialTombWindows, TheLastAreaShowsNoNextButtonAndMarksItsLastStage) {
  run(25, 25);
  game::tombData().init();
  // With all 25 boxes open the computed area is 5, one past the last. The window holds its own
  // area at 4, so the last five stages stay on show.
  EXPECT_EQ(game::tombData().area, 5);
  auto w = open<game::TombMainUI>("TombMainUI");
  ASSERT_NE(w, nullptr);
  frames(0.2);
  EXPECT_EQ(w->area, 4);
  EXPECT_FALSE(shown(w->field("btn_next")));
  // list[4] in area 4 is stage 25, the end of the tomb, and gets the flag in place of Panel_12.
  EXPECT_TRUE(shown(w->list[4]->tile_flag));
  EXPECT_FALSE(shown(w->list[4]->Panel_12));
}

}  // namespace
