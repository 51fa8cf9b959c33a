// The unit model view frame by frame and the model pool's lending and returns.
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewFixture.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/Station.h"
#include "manager/ports/UnitModels.h"

namespace fightview_test {
namespace {

using RoleView = ViewWorld;

// Lends one view for a test and checks that it came with an armature. The check is an EXPECT
// because a function that returns a value cannot use ASSERT, so a failure here is reported but
// does not stop the caller.
v::UIRoleForFightPtr made(ViewWorld& t) {
  auto view = t.models.useModel("tv-01");
  EXPECT_TRUE(view && view->playerView());
  return view;
}

TEST_F(RoleView, IdleStepsLoopOrSwingBackAndForth) {
  // The first entry of frames is the frame shown right after chnAction, and each later one is the
  // frame after one more call of stand. A looping action goes from 3 back to 0, while the swinging
  // one turns at 4 and again at 0 without showing either end twice.
  struct Case {
    const char* flag;
    std::vector<int> frames;
  };
  for (const Case& c : {Case{"stand", {0, 1, 2, 3, 0, 1}}, Case{"sway", {0, 1, 2, 3, 4, 3, 2, 1, 0, 1}}}) {
    auto view = made(*this);
    view->chnAction(false, c.flag, nullptr, nullptr);
    std::vector<int> shown{view->frame};
    for (std::size_t i = 1; i < c.frames.size(); ++i) {
      // Each call comes 100 ms after the last, well over one frame's time, yet moves the picture
      // by a single frame: stand takes one step per call and does not catch up on lost time.
      view->stand(100.0 * static_cast<double>(i));
      shown.push_back(view->playerView()->getCurrentFrameIndex());
    }
    EXPECT_EQ(shown, c.frames) << c.flag;
    // With true the view leaves the pool instead of waiting there, so the second case starts on a
    // fresh view and not on one that was left in mid-action.
    models.recoverModel(view, true);
  }
}

TEST_F(RoleView, IdleStepsAreSpacedByTheJumpFrame) {
  auto view = made(*this);
  for (int jump : {1, 2}) {
    // The same view serves both passes, so the time of the last step and the frame are set back by
    // hand. With a jump of 1 the steps fall at 33 and 66 ms. With a jump of 2 the call at 33
    // changes nothing and the first step comes at 66.
    view->chnAction(false, "stand", nullptr, nullptr);
    view->jump_frame = jump;
    view->lastTime = 0;
    view->frame = 0;
    view->stand(32);
    EXPECT_EQ(view->frame, 0);
    view->stand(33);
    EXPECT_EQ(view->frame, jump == 1 ? 1 : 0);
    view->stand(66);
    EXPECT_EQ(view->frame, jump == 1 ? 2 : 1);
  }
}

TEST_F(RoleView, ActionsRetimeTheirRecordAndADyingRolesDeathTime) {
  auto view = made(*this);
  f::Station station;
  f::FightRole alive(station), dying(station);
  // Any value other than kAliveTime marks this role as dying. Its death time must follow the
  // retimed record, while the living role's must stay as it is.
  dying.dearTime = 5000;
  f::ActionAnimation record;
  record.startTime = 1000;
  // The value only has to differ from 0: a record with an end gets a new one from the length of
  // the action, and an end of 0 means open and is left alone.
  record.endTime = 1;
  // dead: 8 frames at 40 ms; physical1: 10 frames at ceil(1000 / 40) = 25 ms.
  EXPECT_TRUE(view->chnAction(true, "dead", &record, &alive));
  EXPECT_EQ(record.endTime, 1000 + 8 * 40);
  EXPECT_EQ(alive.dearTime, f::kAliveTime);
  // The first argument of chnAction mirrors the view, which shows as a negative horizontal scale
  // on the view layer.
  EXPECT_EQ(view->viewLayer()->getScaleX(), -1);
  view->chnAction(true, "dead", &record, &dying);
  // The death action's end, 1000 + 8 * 40 = 1320, replaces the 5000 set above.
  EXPECT_EQ(dying.dearTime, 1320);
  f::ActionAnimation open;
  view->chnAction(false, "physical1", &open, &alive);
  EXPECT_EQ(open.endTime, 0);  // an open record stays open
  // attack shows the given frame of the action already chosen and retimes the record by that
  // action, here to 1250. It has to follow the chnAction that selected physical1.
  view->attack(3, &record, &alive);
  EXPECT_EQ(record.endTime, 1000 + 10 * 25);
  EXPECT_EQ(view->playerView()->getCurrentFrameIndex(), 3);
  view->attack(11);  // past the last frame: ignored
  EXPECT_EQ(view->playerView()->getCurrentFrameIndex(), 3);
  // An armature slower than 1 frame/s plans at 25 ms instead of dividing by zero.
  view->chnAction(false, "slow", &record, &alive);
  EXPECT_EQ(view->frameRate, 25);
  // Nothing may have been logged so far, or the count of one below would not belong to the missing
  // action.
  EXPECT_TRUE(errors().empty());
  view->chnAction(false, "jump", nullptr, nullptr);
  ASSERT_EQ(errors().size(), 1u);
  // rfind with position 0 asks whether the text begins with this prefix, so whatever the message
  // adds after the model's name may change freely.
  EXPECT_EQ(errors()[0].rfind("缺少动作，动作标签：jump 模型：tv-01", 0), 0u);
  v::UIRoleForFight::create()->chnAction(false, "stand", nullptr, nullptr);  // no armature: nothing
}

TEST_F(RoleView, OneShotsPlayOnTheirOwnTimer) {
  // Asked before the armature exists, the one-shot starts with it.
  auto early = v::UIRoleForFight::create();
  // The request is kept until init supplies the armature. Until then there is nothing to step, so
  // the timer must not run.
  early->playOne(false, "physical1");
  EXPECT_FALSE(early->timerRunning());
  early->init(files.getBody("tv-01"), false, true, 0, {}, 0);
  EXPECT_EQ(early->actionType, "physical1");
  EXPECT_TRUE(early->timerRunning());
  // This view was created directly and not lent by the pool, so it is released by itself and not
  // through recoverModel.
  early->releaseAll();

  // With keep the one-shot stops on its last frame and its timer ends. Without it the view falls
  // back to stand, and the timer runs on to play that idle action.
  for (bool keep : {true, false}) {
    auto view = made(*this);
    w.scene->addChild(view);
    view->playOne(false, "physical1", keep);
    w.frames(8, 0.05);  // 25 ms frames: 10 frames are over after 250 ms
    EXPECT_EQ(view->timerRunning(), !keep);
    EXPECT_EQ(view->actionType, keep ? "physical1" : "stand");
    if (keep) {
      EXPECT_EQ(view->playerView()->getCurrentFrameIndex(), 9);
    }
    models.recoverModel(view, true);
  }

  auto view = made(*this);
  w.scene->addChild(view);
  view->playOne(false, "physical1");
  // After 100 ms the one-shot is about four frames into its ten, so it is still running when it is
  // asked for again. Had the second request restarted it, the next 50 ms would leave it at about
  // frame 2, below the index noted here.
  w.frames(2, 0.05);
  int at = view->playerView()->getCurrentFrameIndex();
  view->playOne(false, "physical1");  // the running one-shot goes on
  w.frames(1, 0.05);
  EXPECT_GT(view->playerView()->getCurrentFrameIndex(), at);
  // Only a request for the same action is ignored; a different one replaces the running one-shot
  // at once.
  view->playOne(false, "stand");
  EXPECT_EQ(view->actionType, "stand");
  EXPECT_TRUE(view->timerRunning());
  view->stopStand();
  EXPECT_FALSE(view->timerRunning());
  models.recoverModel(view, true);
}

TEST_F(RoleView, TalkNameAndBar) {
  auto view = made(*this);
  view->setTalk("你好");
  // One bubble serves all talks of a view. It is hidden and shown again, not rebuilt, which is why
  // the pointer kept here is compared with the later one.
  auto bubble = view->talkBg();
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->getPosition().y, 10 - 150);
  EXPECT_EQ(bubble->getParent(), view->sprite());
  view->setTalk("");
  EXPECT_FALSE(bubble->isVisible());
  view->setTalk("再见");
  EXPECT_EQ(view->talkBg(), bubble);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(view->talkTxt()->getString(), "再见");

  view->setRoleName(std::string("阿尔萨斯"), {255, 0, 0});
  EXPECT_TRUE(view->nameBg()->isVisible());
  EXPECT_EQ(view->txtName()->getString(), "阿尔萨斯");
  // No name at all hides the label.
  view->setRoleName(std::nullopt);
  EXPECT_FALSE(view->txtName()->isVisible());

  view->releaseHp();  // no bar yet: nothing
  auto bar = view->initHp(2);
  // A second request returns the bar the view already has, so the list in numbers still holds a
  // single entry afterwards.
  EXPECT_EQ(view->initHp(2), bar);
  EXPECT_EQ(bar->node->getParent().get(), view.get());
  // Moving the bar left by half its width centres it on the view's origin.
  EXPECT_EQ(bar->node->getPosition().x, -bar->width / 2);
  EXPECT_EQ(numbers.normalHpSecondList.size(), 1u);
  view->releaseHp();
  // The test still holds the bar, so it can be looked at after its release: it is detached from
  // the view, and its entry stays in the list marked as free.
  EXPECT_FALSE(bar->node->getParent());
  EXPECT_FALSE(numbers.normalHpSecondList[0]->use);
  // The argument chooses the kind of bar, and each kind has its own list.
  view->initHp(1);
  EXPECT_EQ(numbers.normalHpList.size(), 1u);
  // The streamed text is evaluated only when the check fails, so errors()[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(errors().empty()) << errors()[0];
}

TEST_F(RoleView, ThePoolLendsLoadsOnceAndTakesBack) {
  auto a = models.useModel("tv-01");
  auto b = models.useModel("tv-01");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Two views are lent at once, but the armature file they share is loaded a single time.
  EXPECT_EQ(std::count(pool.loaded.begin(), pool.loaded.end(), "image/armature/fight/model/tv-01/tv-01.ExportJson"), 1);
  EXPECT_FALSE(a->nameBg()->isVisible());

  auto parent = engine::Node::create();
  // Parent, position, mirror, opacity and shader are all changed, so that each trace a borrower
  // can leave is seen to be cleared before the next loan.
  parent->addChild(a);
  a->setPosition(30, 40);
  a->setMirror(true);
  a->setOpacity(100);
  a->setGLProgramStateChildren("white");
  models.recoverModel(a);
  auto again = models.useModel("tv-01");
  EXPECT_EQ(again, a);
  EXPECT_FALSE(again->getParent());
  EXPECT_EQ(again->getPosition(), engine::Vec2(0, 0));
  EXPECT_FALSE(again->mirror);
  EXPECT_EQ(again->viewLayer()->getScaleX(), 1);
  EXPECT_EQ(again->getOpacity(), 255);
  EXPECT_EQ(again->playerView()->getScale(), 0.8);
  EXPECT_NE(again->playerView()->getGLProgramState(), files.getFiltersWhite());

  // Returned in place it stays under its parent for the next borrower.
  parent->addChild(b);
  b->setPosition(5, 6);
  models.formationRecoverModel(b);
  models.recoverModel(a);
  // Both views are free now and are lent in the order in which they were created, a before b.
  auto first = models.useModel("tv-01");
  auto second = models.useModel("tv-01");
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_EQ(second->getParent(), parent);

  // The armature file goes only with the last view of its style: dropping a leaves it loaded
  // because b still needs it.
  models.recoverModel(a, true);
  EXPECT_TRUE(pool.removed.empty());
  models.recoverModel(b, true);
  EXPECT_TRUE(models.styleList["tv-01"].empty());
  EXPECT_EQ(pool.removed, std::vector<std::string>{"image/armature/fight/model/tv-01/tv-01.ExportJson"});

  w.t.log->open("ModelMgr");
  EXPECT_FALSE(models.useModel("nobody"));
  ASSERT_EQ(w.t.printedOn("ModelMgr").size(), 1u);
  EXPECT_EQ(w.t.printedOn("ModelMgr")[0].rfind("getModel not body style:nobody", 0), 0u);
}

// A line-up the test can rewrite between calls through units. Both queries return the same list,
// whatever type is asked for.
class FixedLineUps final : public f::LineUps {
 public:
  std::vector<f::LineUpUnit> entries(int) const override { return units; }
  std::vector<f::LineUpUnit> editedAndOpposing() const override { return units; }
  std::optional<std::uint32_t> copyWarMap() const override { return std::nullopt; }
  int type() const override { return kCommon; }
  std::vector<f::LineUpUnit> units;
};
class FixedModels final : public manager::ports::UnitModels {
 public:
  // Attr 3 gives the totem's name for any id. Other units have a name only for id 1, so a unit
  // such as attr 2, id 9 stands for one without a model.
  std::optional<std::string> animationName(std::uint32_t attr, std::uint32_t id) const override {
    if (attr == 3) return std::string("tt-tv");
    return id == 1 ? std::optional<std::string>("tv-01") : std::nullopt;
  }
};

TEST_F(RoleView, ReleasesKeepViewsInUseAndTheLineUpsStyles) {
  auto& lineUps = static_cast<FixedLineUps&>(w.t.root.install<f::LineUps>(std::make_unique<FixedLineUps>()));
  w.t.root.install<manager::ports::UnitModels>(std::make_unique<FixedModels>());
  auto busy = models.useModel("tv-01");
  // The first view is still lent, so this call makes a second one and returns it at once. The
  // style then holds one busy and one free view.
  models.recoverModel(models.useModel("tv-01"));
  models.recoverModel(models.useModel("tt-tv1", 3, "tt-tv", 1));
  EXPECT_EQ(models.urlList["tt-tv1"], "image/armature/fight/totem/tt-tv1/tt-tv1.ExportJson");
  EXPECT_TRUE(errors().empty()) << errors()[0];

  lineUps.units = {{2, 1, 10, std::nullopt}, {3, 5, 11, std::nullopt}};
  models.releaseUnFormationModel();
  EXPECT_EQ(models.styleList["tv-01"].size(), 2u);  // the line-up's style stays
  EXPECT_TRUE(models.styleList["tt-tv1"].empty());  // totem styles never match a mark

  lineUps.units.clear();
  // With nobody in the line-up the free view goes, but the busy one must survive because its
  // borrower still uses it.
  models.releaseUnFormationModel();
  ASSERT_EQ(models.styleList["tv-01"].size(), 1u);
  EXPECT_EQ(models.styleList["tv-01"][0], busy);

  // Preloading the line-up leaves one free view of each style.
  lineUps.units = {{2, 1, 10, std::nullopt}, {3, 5, 11, std::nullopt}, {2, 9, 12, std::nullopt}};
  models.loadFormationModel();
  EXPECT_EQ(models.styleList["tt-tv1"].size(), 1u);
  EXPECT_FALSE(models.styleList["tt-tv1"][0]->use);
  // This release does not ask the line-up: free views go even for styles it names, and only the
  // busy one is left.
  models.releaseIdleness();
  EXPECT_EQ(models.styleList["tv-01"].size(), 1u);
  EXPECT_TRUE(models.styleList["tt-tv1"].empty());
}

// The sounds loaded with a line-up: each hero's death sounds and the sounds of its first
// skill's action and effect, once each; not a totem's, not another action's or effect's.
TEST(SoundPreload, TheLineUpLoadsDeathSoundsAndTheFirstSkillsSounds) {
  display_test::DisplayRoot w;
  w.t.root.emplace<server::StaticDataMgr>();
  w.files.addSearchPath(GC_FIXTURES "/fightview", true);
  // Files are named here without folder or ending; loadSound returns them as full paths, so
  // fight/hit becomes sound/fight/hit.mp3.
  auto sound = [](std::uint8_t kind, const char* file) {
    f::EffectSound s;
    s.attr = kind;
    s.sound = file;
    return s;
  };
  auto shaft = [](const char* flag, std::uint8_t index, std::vector<f::EffectSound> list) {
    trans::STimeShaftSound t;
    t.flag = flag;
    t.effectIndex = index;
    t.list = std::move(list);
    return t;
  };
  f::BodySound body;
  body.style = "tv-01";
  body.soundList = {sound(f::ACK, "fight/shout"), sound(f::DEAD, "fight/tv_dead")};
  // fight/hit is listed twice for physical1 with effect 0, in two separate entries, to show that a
  // file is returned once. The entries for effect 1 and for magic1 must not be picked up.
  body.dataList = {shaft("physical1", 0, {sound(f::ACK, "fight/slash"), sound(f::TARGET, "fight/hit")}),
                   shaft("physical1", 1, {sound(f::ACK, "fight/other_effect")}),
                   shaft("magic1", 0, {sound(f::ACK, "fight/other_action")}),
                   shaft("physical1", 0, {sound(f::FIRE, "fight/hit")})};
  // The totem starts as a copy of the hero's sounds and gets a death sound of its own, so a totem
  // wrongly included would show up as an extra file.
  f::BodySound totem = body;
  totem.style = "tt-tv";
  totem.soundList = {sound(f::DEAD, "fight/totem_dead")};
  trans::SSoundData sounds;
  sounds.list = {body, totem};
  w.t.root.emplace<f::FightFileMgr>(viewBodies(), viewEffects(), sounds);
  auto& models = w.t.root.emplace<v::ModelMgr>();
  auto& lineUps = static_cast<FixedLineUps&>(w.t.root.install<f::LineUps>(std::make_unique<FixedLineUps>()));
  w.t.root.install<manager::ports::UnitModels>(std::make_unique<FixedModels>());

  struct Case {
    const char* what;
    std::vector<f::LineUpUnit> units;
    std::vector<std::string> files;
  };
  const std::pair<std::uint32_t, std::uint32_t> physical{9001, 1};  // physical1, effect 0
  const Case cases[] = {
      {"a hero with its first skill",
       {{2, 1, 10, physical}},
       {"sound/fight/tv_dead.mp3", "sound/fight/slash.mp3", "sound/fight/hit.mp3"}},
      {"without a first skill: the death sound only", {{2, 1, 10, std::nullopt}}, {"sound/fight/tv_dead.mp3"}},
      {"a skill the tables lack", {{2, 1, 10, std::make_pair(9999u, 1u)}}, {"sound/fight/tv_dead.mp3"}},
      {"two heroes of one model, and a totem",
       {{2, 1, 10, physical}, {3, 5, 11, physical}, {2, 1, 12, physical}},
       {"sound/fight/tv_dead.mp3", "sound/fight/slash.mp3", "sound/fight/hit.mp3"}},
  };
  // Each file once, in no order a rule fixes.
  auto sorted = [](std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lineUps.units = c.units;
    // One ModelMgr answers all cases, and the second expects the death sound the first already
    // returned: the result is the full list for the line-up, not just what is new.
    EXPECT_EQ(sorted(models.loadSound()), sorted(c.files));
  }
  EXPECT_TRUE(w.t.printedOn("error").empty()) << w.t.printedOn("error")[0];
}

TEST_F(RoleView, TheModelBrowserStopsAtBothEnds) {
  models.testModel();
  ASSERT_TRUE(models.test_view);
  EXPECT_EQ(models.test_index, 1);
  EXPECT_EQ(models.test_view->style(), "tv-01");
  // Index 1 is the first model, so stepping back stays there; at the other end index 3 holds in
  // the same way.
  models.beforeModel();
  EXPECT_EQ(models.test_index, 1);
  models.nextModel();
  models.nextModel();  // "no-file" has no armature: the view is lent without one
  EXPECT_EQ(models.test_index, 3);
  models.nextModel();
  EXPECT_EQ(models.test_index, 3);
  EXPECT_EQ(models.test_view->style(), "no-file");
}

}  // namespace
}  // namespace fightview_test
