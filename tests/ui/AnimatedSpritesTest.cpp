/*
 * Plays timer-driven frame sprites, armature effects and particles in a test scene, and compares
 * what they show with the time stepped so far. Most cases share a world holding an armature data
 * manager and a load manager, which records who holds each effect file. One case leaves the load
 * manager out to reach the default effect pool. Expected frames and completion counts follow from
 * each movement's length, its rate and the size of the steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DisplayTestRoot.h"
#include "display/AnimateSprite.h"
#include "display/ArmatureSprite.h"
#include "display/Particle.h"
#include "display/ports/EffectPool.h"
#include "manager/LoadMgr.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace {

using display::AnimateSprite;
using display::ArmatureSprite;

// The tests use two movements of this armature: index 0, "play", has 10 frames at 10 per second,
// and index 1, "stand", has 4 frames at 20 per second.
constexpr const char* kProbe = "anim/armature/probe/probe.ExportJson";

// The references point at objects emplaced in the root that the first member owns, so that member
// has to stay declared first.
struct AnimWorld {
  display_test::DisplayRoot w;
  engine::armature::ArmatureDataManager& armatures =
      w.t.root.emplace<engine::armature::ArmatureDataManager>();
  manager::LoadMgr& pools = w.t.root.emplace<manager::LoadMgr>();

  // Loads the sheet through which the sprites below find frames by names such as f1.png.
  AnimWorld() { w.director.getSpriteFrameCache().addSpriteFrames("anim/frames.plist"); }
  // Initialises the config with a table whose one entry is the debug flag.
  void setDebug(bool on) {
    w.t.root.get<core::Config>().init(core::Value::object({{"debug", on}}));
  }
};

struct AnimatedSprites : ::testing::Test {
  AnimWorld a;
  // A shorthand for the world's root; it is bound to the member above, so the order of the two
  // matters.
  display_test::DisplayRoot& w = a.w;
};

TEST_F(AnimatedSprites, FramesStepOnTheTimerAndAnAbsentLoopFlagLoops) {
  // The cases differ in the fourth picture: without looping f3 stays and the timer is released,
  // with looping the sprite is back on f1.
  struct Case {
    std::optional<bool> loop;
    std::string at300ms;
    bool playing;
  };
  for (const Case& c : {Case{false, "f3.png", false}, Case{std::nullopt, "f1.png", true},
                        Case{true, "f1.png", true}}) {
    auto s = AnimateSprite::create({"f1.png", "f2.png", "f3.png"}, true, 1, 0.1, c.loop);
    w.scene->addChild(s);
    std::vector<std::string> shown{s->getSpriteFrameName()};
    for (int i = 0; i < 3; ++i) {
      // Two 0.05 s frames make up one 0.1 s animation step.
      w.frames(2, 0.05);
      shown.push_back(s->getSpriteFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f1.png", "f2.png", "f3.png", c.at300ms}));
    EXPECT_EQ(s->isPlay, c.playing);
    EXPECT_EQ(s->schedulerID != 0, c.playing);
    // Takes the sprite away before the next case adds its own to the same scene.
    s->remove();
  }
}

TEST_F(AnimatedSprites, GotoAndStopHoldsTheLastFrameAtMost) {
  auto s = AnimateSprite::create(display::createSpriteFrames("f%d.png", 1, 4), true);
  // Positions count from 1 and are held to the list's length, so 10 becomes 4 in a list of four.
  // Stopping also gives the timer back, leaving the id at 0.
  s->gotoAndStop(10);
  EXPECT_EQ(s->getSpriteFrameName(), "f4.png");
  EXPECT_EQ(s->getCurrentFrame(), 4);
  EXPECT_FALSE(s->isPlay);
  EXPECT_EQ(s->schedulerID, 0u);
  s->gotoAndPlay(2);
  EXPECT_EQ(s->getSpriteFrameName(), "f2.png");
  EXPECT_TRUE(s->isPlay);
}

TEST_F(AnimatedSprites, AJumpBelowTheFirstFramePlaysFromTheFirst) {
  auto s = AnimateSprite::create({"f1.png", "f2.png", "f3.png"}, false, 1, 0.1, false);
  w.scene->addChild(s);
  // 0 lies below the first position, so play starts at f1 and still advances after one full step.
  s->gotoAndPlay(0);
  EXPECT_TRUE(s->isPlay);
  EXPECT_EQ(s->getSpriteFrameName(), "f1.png");
  w.frames(2, 0.05);
  EXPECT_EQ(s->getSpriteFrameName(), "f2.png");
  s->remove();
}

TEST_F(AnimatedSprites, OneFrameShowsOnceAndNoFramesShowNothing) {
  auto one = AnimateSprite::create({"f2.png"}, true);
  EXPECT_EQ(one->getSpriteFrameName(), "f2.png");
  // With one frame or none there is nothing to step through, so no timer is taken even though
  // autoplay is on.
  EXPECT_EQ(one->schedulerID, 0u);
  auto none = AnimateSprite::create({}, true);
  EXPECT_EQ(none->getSpriteFrameName(), "");
  EXPECT_EQ(none->schedulerID, 0u);
}

TEST_F(AnimatedSprites, LeavingTheSceneStopsItAndDestructionKillsTheTimer) {
  auto s = AnimateSprite::create({"f1.png", "f2.png"}, false, 1, 0.1);
  w.scene->addChild(s);
  s->play();
  // The local pointer keeps the sprite alive, so its stopped state can be checked after it has
  // left the scene.
  s->removeFromParent();
  EXPECT_FALSE(s->isPlay);
  EXPECT_EQ(s->schedulerID, 0u);
  { auto dropped = AnimateSprite::create({"f1.png", "f2.png"}, true, 1, 0.1); }
  w.frames(12, 0.05);  // a timer left behind would step a destroyed sprite
}

TEST_F(AnimatedSprites, FrameNameListsGoForwardOrBack) {
  // The two numbers are a first index and a count, not a range: 2 and 3 give f2 to f4. Reversed, 9
  // and 3 give 11, 10, 09.
  EXPECT_EQ(display::createSpriteFrames("f%d.png", 2, 3),
            (std::vector<std::string>{"f2.png", "f3.png", "f4.png"}));
  EXPECT_EQ(display::createSpriteFrames("e_%02d.png", 9, 3, true),
            (std::vector<std::string>{"e_11.png", "e_10.png", "e_09.png"}));
  EXPECT_TRUE(display::createSpriteFrames("f%d.png", 1, 0).empty());
}

TEST_F(AnimatedSprites, AddArmatureRecordsTheFileAndPlacesTheEffect) {
  auto parent = engine::Node::create();
  w.scene->addChild(parent);
  int completions = 0;
  auto fx = ArmatureSprite::addArmature(
      kProbe, "probe", "HeroUI", parent, 12, 34, [&](ArmatureSprite&) { ++completions; }, 7, 0);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->getParent(), parent);
  EXPECT_EQ(fx->getPosition(), (engine::Vec2{12, 34}));
  EXPECT_EQ(fx->getLocalZOrder(), 7);
  EXPECT_EQ(fx->json, kProbe);
  // The window name given to addArmature is recorded as the holder of the JSON file, in the window
  // category. The scene variant further down records its name in the scene category.
  EXPECT_EQ(a.pools.holdersOf(manager::LoadMgr::JSON, kProbe, manager::LoadMgr::WINDOW),
            (std::set<std::string>{"HeroUI"}));
  EXPECT_EQ(fx->getPlayer().getCurrentMovementName(), "play");
  EXPECT_EQ(fx->getTotalFrames(), 10);
  EXPECT_EQ(fx->getCurrentRate(), 10);
  // Ten frames at 10 per second take 1 s. Played once, the movement completes a single time and
  // rests on its last index, 9.
  w.frames(10, 0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(fx->getCurrentFrameIndex(), 9);

  fx->removeArmature();
  EXPECT_EQ(fx->getParent(), nullptr);

  // Folder and name combine into the same probe file: "anim/armature/" plus
  // "probe/probe.ExportJson".
  auto scene = ArmatureSprite::addArmatureScene("anim/armature/", "probe", "copy", parent);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(a.pools.holdersOf(manager::LoadMgr::JSON, kProbe, manager::LoadMgr::SCENE),
            (std::set<std::string>{"copy"}));
}

TEST(AnimatedSpritesAlone, WithoutTheResourceManagerAnEffectStillLoadsAndPlays) {
  display_test::DisplayRoot w;
  w.t.root.emplace<engine::armature::ArmatureDataManager>();
  auto fx = ArmatureSprite::addArmature(kProbe, "probe", "HeroUI", w.scene);
  ASSERT_NE(fx, nullptr);
  // The cast proves which pool answers when no load manager has been set up: the default one.
  EXPECT_NE(dynamic_cast<display::ports::DefaultEffectPool*>(&display::ports::effectPool()),
            nullptr);
  EXPECT_EQ(fx->getPlayer().getCurrentMovementName(), "play");
  fx->removeArmature();
  EXPECT_EQ(fx->getParent(), nullptr);
}

TEST_F(AnimatedSprites, MovementsByIndexOrNameWithLoopAndSpeed) {
  // ArmatureSprite::create takes just a name, so the file that defines it is registered first.
  a.armatures.addArmatureFileInfo(kProbe);
  auto fx = ArmatureSprite::create("probe", display::Movement{std::string("stand")});
  ASSERT_NE(fx, nullptr);
  w.scene->addChild(fx);
  int completions = 0;
  fx->onPlayComplete([&](ArmatureSprite&) { ++completions; });
  w.frames(8, 0.05);  // 4 frames at 20 per second, looping: two passes
  EXPECT_EQ(completions, 2);
  fx->chnAction(1, -1, 0);  // the same movement once
  // At 20 per second the four frames finish in 0.2 s. The other 0.2 s of this run must not add a
  // completion.
  w.frames(8, 0.05);
  EXPECT_EQ(completions, 3);
  fx->chnAction(0);
  // Doubles the rate of "play" from 10 to 20 frames per second.
  fx->setSpeedScale(2);
  EXPECT_EQ(fx->getCurrentRate(), 20);
  EXPECT_EQ(fx->getFrameRate(), 20);
  // Stopped at the start of "play", the effect stays on index 0 for 0.3 s. Once resumed, 0.1 s at
  // 20 per second moves it 2 frames.
  fx->stop();
  w.frames(3, 0.1);
  EXPECT_EQ(fx->getCurrentFrameIndex(), 0);
  fx->play();
  w.frames(1, 0.1);
  EXPECT_EQ(fx->getCurrentFrameIndex(), 2);
  fx->gotoAndStop(6);
  w.frames(2, 0.1);
  EXPECT_EQ(fx->getCurrentFrameIndex(), 6);
  EXPECT_EQ(ArmatureSprite::create("nobody"), nullptr);
}

TEST_F(AnimatedSprites, DebugFallbackStandsInForAMissingFile) {
  const std::string missing = "image/armature/ui/none/none/none.ExportJson";
  auto parent = engine::Node::create();
  w.scene->addChild(parent);
  // With debug off a missing file gives null, and the errors must not contain the missing-file
  // text.
  EXPECT_EQ(ArmatureSprite::addArmature(missing, "none", "W", parent), nullptr);
  for (const auto& line : w.t.printedOn("error"))
    EXPECT_EQ(line.find(ArmatureSprite::kMissingText), std::string::npos) << line;

  a.setDebug(true);
  int completions = 0;
  auto fx = ArmatureSprite::addArmature(
      missing, "none", "W", parent, 5, 6, [&](ArmatureSprite&) { ++completions; }, 4, 0,
      std::string("attack"));
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->getArmatureName(), "ckdg-tx-01");
  EXPECT_EQ(fx->getPosition(), (engine::Vec2{5, 6}));
  EXPECT_EQ(fx->getLocalZOrder(), 4);
  EXPECT_EQ(fx->json, ArmatureSprite::kFallbackFile);
  const auto errors = w.t.printedOn("error");
  ASSERT_FALSE(errors.empty());
  // rfind from position 0 tests for a prefix: the line has to begin with the missing-file text and
  // the path.
  EXPECT_EQ(errors.back().rfind(std::string("特效文件缺失：") + missing, 0), 0u) << errors.back();
  // The fallback plays its own movement, so the caller's completion still comes.
  w.frames(13, 0.1);
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimatedSprites, RemoveNextFrameWorksFromInsideTheCompletion) {
  int removed = 0;
  std::shared_ptr<ArmatureSprite> fx = ArmatureSprite::addArmature(
      kProbe, "probe", "W", w.scene, 0, 0,
      [&](ArmatureSprite& self) { self.removeNextFrame([&] { ++removed; }); }, 0, 0);
  std::weak_ptr<ArmatureSprite> weak = fx;
  // Drops the test's own hold. From here the parent keeps the effect alive, and the weak pointer
  // shows when it is destroyed.
  fx.reset();
  // The tenth frame completes the movement. The removal has been asked for but not carried out, so
  // the effect must still exist.
  w.frames(10, 0.1);
  EXPECT_EQ(removed, 0);
  ASSERT_FALSE(weak.expired());
  w.frames(1, 0.1);
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(weak.expired());

  auto loose = ArmatureSprite::addArmature(kProbe, "probe", "W");
  loose->removeNextFrame([&] { ++removed; });
  w.frames(2);
  EXPECT_EQ(removed, 1);  // no parent: nothing to remove, nothing called
}

TEST_F(AnimatedSprites, GlowOutlineAndBack) {
  auto fx = ArmatureSprite::addArmature(kProbe, "probe", "W", w.scene);
  fx->addGrow();
  auto state = fx->getGLProgramState();
  ASSERT_NE(state, nullptr);
  // The glow is a program state whose uniforms hold the outline's settings; removing it puts the
  // "normal" state back.
  EXPECT_EQ(state->getGLProgram(), w.programs->loadProgram("glow"));
  ASSERT_NE(state->getUniform("u_strength"), nullptr);
  EXPECT_EQ(state->getUniform("u_strength")->values, (std::vector<double>{2}));
  EXPECT_EQ(state->getUniform("u_size")->values, (std::vector<double>{0.01, 0.02}));
  EXPECT_EQ(state->getUniform("u_color")->values, (std::vector<double>{1, 0.847, 0, 1}));
  fx->removeGrow();
  EXPECT_EQ(fx->getGLProgramState(), w.programs->createProgramState("normal"));
}

TEST_F(AnimatedSprites, FrameActionsPlayForwardThenBackToEmpty) {
  auto s = ArmatureSprite::getFrameActionsForFrame(3, "f%d.png", 0.2);
  w.scene->addChild(s);
  std::vector<std::string> shown;
  // Thirty steps cover 1.5 s, more than the 3 x 0.2 s forward and 3 x 0.2 s backward.
  for (int i = 0; i < 30; ++i) {
    w.frames(1, 0.05);
    std::string now;
    for (const char* name : {"f1.png", "f2.png", "f3.png"}) {
      if (s->isFrameDisplayed(w.director.getSpriteFrameCache().getSpriteFrameByName(name)))
        now = name;
    }
    // Records changes only, so f3, shown on both sides of the turn, is listed once. An empty
    // string means that none of the three frames is displayed.
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  }
  // Forward, then backward (the turn shows f3 on, within one step); the sprite ends on the
  // empty frame it began with.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"f1.png", "f2.png", "f3.png", "f2.png", "f1.png", ""}));
  EXPECT_EQ(s->getSpriteFrame(), nullptr);
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimatedSprites, FrameActionsFromFilesUseTheImages) {
  auto s = ArmatureSprite::getFrameActionsForFile(2, "anim/glow_%d.png", 0.1);
  w.scene->addChild(s);
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    w.frames(1, 0.05);
    // An empty string stands for a sprite without a texture, its state once the actions have
    // ended.
    shown.push_back(s->getTexture() ? s->getTexture()->getPath() : "");
  }
  // 0.1 s a frame, stepped every 0.05 s: forward to 0.2 s, backward to 0.4 s.
  const std::string one = "anim/glow_1.png", two = "anim/glow_2.png";
  EXPECT_EQ(shown, (std::vector<std::string>{one, two, two, two, two, one, one, ""}));
}

TEST_F(AnimatedSprites, ParticleComesFromTheParticleFolder) {
  auto parent = engine::Node::create();
  auto p = display::Particle::create("fly.plist", 3, 4,
                                     engine::ParticleSystem::PositionType::kGrouped, parent, 2);
  // The bare file name is looked up under image/particle/.
  EXPECT_EQ(p->getFile(), "image/particle/fly.plist");
  EXPECT_EQ(p->getPosition(), (engine::Vec2{3, 4}));
  EXPECT_EQ(p->getParent(), parent);
  EXPECT_EQ(p->getLocalZOrder(), 2);
  EXPECT_EQ(display::Particle::create("fly.plist")->getPositionType(),
            engine::ParticleSystem::PositionType::kGrouped);
}

}  // namespace
