/*
 * Plays JSON timelines on a simulated clock and checks the nodes, file holds, jitters and timers
 * that result. A test creates a player, calls play() and then steps the frames; each 25 ms of
 * clock time moves the timeline on by one frame. Nodes enter the player's symbolMap as their
 * tracks become active, so the map is read after some frames have run. File holds are looked up in
 * the shared LoadMgr under the player's window name, and jitters in the shared ShakeMgr.
 */
#include "display/SWFRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DisplayTestRoot.h"
#include "core/RandomSource.h"
#include "display/ShakeMgr.h"
#include "manager/LoadMgr.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace {

using display::SWFRender;
using nlohmann::json;

struct SWFWorld : ::testing::Test {
  display_test::DisplayRoot w;
  engine::armature::ArmatureDataManager& armatures =
      w.t.root.emplace<engine::armature::ArmatureDataManager>();
  manager::LoadMgr& pools = w.t.root.emplace<manager::LoadMgr>();
  display::ShakeMgr& shakes = w.t.root.emplace<display::ShakeMgr>();
  core::SequenceRandomSource& random = w.t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.9}));

  // The window name is the holder under which the player's armature files are registered.
  std::shared_ptr<SWFRender> make(const json& timeline, const std::string& win = "OpeningUI") {
    auto p = SWFRender::create(timeline, win);
    w.scene->addChild(p);
    return p;
  }
  // Moves the clock (and the engine) by ms in one frame.
  void late(int ms) { w.frames(1, ms / 1000.0); }
};

// The hero moves and fades from frame 0 to 40, then holds for 10 frames, so its track covers
// frames 0 to 49. The first keyframe states no duration and lasts until the second starts.
json moverTimeline() {
  return json::parse(R"({
    "height": 640, "armaturePath": "anim/armature/", "imagePath": "anim/",
    "symbol": {"hero": {"type": 1, "name": "probe", "x": 3, "y": 4, "scale": 0.5, "depth": 2,
                        "completeStop": 1}},
    "children": {"hero": [
      {"startFrame": 0, "x": 100, "y": 50, "tweenType": "motion", "alpha": 1},
      {"startFrame": 40, "x": 200, "y": 150, "alpha": 0, "tweenType": "none", "duration": 10}
    ]}
  })");
}

TEST_F(SWFWorld, KeyframesInheritAndLastUntilTheNext) {
  auto t = display::normaliseTimeline(json::parse(R"({
    "children": {"a": [
      {"startFrame": 2, "x": 5, "duration": 5, "scale": 2, "shakeRotation": 1},
      {"startFrame": 4, "y": 7},
      {"startFrame": 9, "scaleX": 3}
    ]}
  })"));
  const auto& a = t.children.at("a");
  ASSERT_EQ(a.size(), 3u);
  // The stated 5 is cut to 4 - 2 = 2 because the next keyframe starts sooner; the second lasts 9 -
  // 4 = 5.
  EXPECT_EQ(a[0].duration, 2);
  EXPECT_EQ(a[1].duration, 5);
  EXPECT_EQ(a[2].duration, 5);  // the last keeps the duration it inherited
  EXPECT_EQ(a[1].x, 5);
  EXPECT_EQ(a[2].y, 7);
  EXPECT_EQ(a[1].shakeRotation, 1);
  // The third keyframe states scaleX 3 but still ends with 2. alpha and tweenType appear nowhere
  // in the input, so the values checked here are defaults.
  for (const auto& k : a) {
    EXPECT_EQ(k.scaleX, 2);  // an inherited scale still sets both scales
    EXPECT_EQ(k.scaleY, 2);
    EXPECT_EQ(k.alpha, 1);
    EXPECT_EQ(k.tweenType, "none");
  }
}

TEST_F(SWFWorld, MotionTweenPlacesTheSymbolHalfwayAt500ms) {
  auto p = make(moverTimeline());
  // The player sits at the timeline's height, so timeline y 0 falls on the top edge and symbols go
  // to negative y below it.
  EXPECT_EQ(p->getPosition(), (engine::Vec2{0, 640}));
  p->play();
  w.frames(15, 0.025);  // 375 ms: frames 1 .. 15
  ASSERT_TRUE(p->symbolMap.count("hero"));
  w.frames(5, 0.025);  // 500 ms
  EXPECT_EQ(p->frame, 20);
  auto node = p->symbolMap.at("hero");
  EXPECT_EQ(node->getParent(), p);
  EXPECT_EQ(node->getLocalZOrder(), 2);
  // Frame 20 is halfway through the 40-frame tween: x = 100 + 100 / 2 = 150, and y = 50 + 100 / 2
  // = 100, negated because timeline y runs down. Opacity is half of 255, 127.5, with the fraction
  // dropped.
  EXPECT_NEAR(node->getPositionX(), 150, 1e-9);
  EXPECT_NEAR(node->getPositionY(), -100, 1e-9);
  EXPECT_EQ(node->getOpacity(), 127);
  auto* holder = dynamic_cast<display::ArmatureSymbol*>(node.get());
  ASSERT_TRUE(holder && holder->armature);
  // The symbol's own offset and scale go to the armature inside the holder, while the keyframe
  // values move the holder. This offset's y is not negated.
  EXPECT_EQ(holder->armature->getPosition(), (engine::Vec2{3, 4}));
  EXPECT_EQ(holder->armature->getScale(), 0.5);
  EXPECT_EQ(pools.holdersOf(manager::LoadMgr::JSON, "anim/armature/probe/probe.ExportJson",
                            manager::LoadMgr::WINDOW),
            (std::set<std::string>{"OpeningUI"}));
}

TEST_F(SWFWorld, LateTickAppliesEveryMissedFrameAndItsFirstFrameEffects) {
  auto p = make(json::parse(R"({
    "armaturePath": "anim/armature/", "imagePath": "anim/",
    "symbol": {"hero": {"type": 1, "name": "probe"}},
    "children": {"hero": [
      {"startFrame": 0, "x": 1},
      {"startFrame": 2, "stop": 1, "green": 1, "shakeRotation": 1, "rotationVar": 5},
      {"startFrame": 4, "shakeRotation": 0, "stop": 0, "green": 0, "rotation": 30}
    ]}
  })"));
  p->play();
  late(100);  // frames 1 .. 4 in one tick
  EXPECT_EQ(p->frame, 4);
  auto node = p->symbolMap.at("hero");
  auto& armature = *static_cast<display::ArmatureSymbol&>(*node).armature;
  // Jumping straight to frame 4 would miss the stop and the gray of frame 2. The zeros on frame 4
  // do not undo them: the armature stays paused and gray, while shakeRotation 0 does end the
  // jitter.
  EXPECT_TRUE(armature.getPlayer().isPaused());  // frame 2 stopped it
  EXPECT_EQ(armature.getGLProgramState(), w.programs->createProgramState("gray"));
  EXPECT_FALSE(shakes.isShaking(*node));  // started on frame 2, stopped on frame 4
  EXPECT_EQ(node->getRotation(), 30);

  // A jitter running when the player stops is stopped with it.
  auto q = make(json::parse(R"({
    "symbol": {"s": {"type": 3}},
    "children": {"s": [{"startFrame": 0, "shakeRotation": 1, "duration": 100}]}
  })"),
                "StoryUI");
  q->play();
  late(25);
  ASSERT_TRUE(shakes.isShaking(*q->symbolMap.at("s")));  // a start at 0 takes effect on frame 1
  q->stop();
  // stop() leaves the symbol in the map, unlike a natural end, which empties it.
  EXPECT_FALSE(shakes.isShaking(*q->symbolMap.at("s")));
  EXPECT_FALSE(q->isPlaying);
}

TEST_F(SWFWorld, PlayEndsOnTheFirstFrameWithoutActiveTracks) {
  auto p = make(moverTimeline());
  int done = 0;
  p->play([&] { ++done; });
  p->play([&] { done += 10; });  // replaces the handler, the clock runs on
  w.frames(48, 0.025);           // frames 1 .. 48: the last keyframe ends after frame 49
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(p->symbolMap.count("hero"));
  // The armature's one-second movement completed meanwhile and was stopped there.
  EXPECT_TRUE(static_cast<display::ArmatureSymbol&>(*p->symbolMap.at("hero"))
                  .armature->getPlayer()
                  .isPaused());
  // Frame 40 + 10 = 50 is the first that no keyframe covers, and it falls within these three
  // steps. Only the second handler runs, hence 10 and not 11.
  w.frames(3, 0.025);
  EXPECT_EQ(done, 10);
  EXPECT_FALSE(p->isPlaying);
  EXPECT_EQ(p->timer_id, 0u);
  EXPECT_TRUE(p->symbolMap.empty());
  EXPECT_EQ(p->getChildrenCount(), 0u);
  EXPECT_TRUE(pools
                  .holdersOf(manager::LoadMgr::JSON, "anim/armature/probe/probe.ExportJson",
                             manager::LoadMgr::WINDOW)
                  .empty());
  const int shown = p->frame;
  w.frames(5, 0.025);
  EXPECT_EQ(p->frame, shown);
  EXPECT_EQ(done, 10);
}

TEST_F(SWFWorld, ChildSymbolsHangOnTheirParentSymbol) {
  auto p = make(json::parse(R"({
    "imagePath": "anim/",
    "symbol": {"body": {"type": 3, "depth": 1},
               "badge": {"type": 2, "name": "badge.png", "parent": "body", "x": 8, "scale": 2}},
    "children": {"body": [{"startFrame": 0, "duration": 10, "alpha": 0.5}],
                 "badge": [{"startFrame": 0, "duration": 10}]}
  })"));
  p->play();
  late(25);
  auto body = p->symbolMap.at("body");
  auto badge = p->symbolMap.at("badge");
  EXPECT_EQ(badge->getParent(), body);
  EXPECT_EQ(body->getParent(), p);
  auto& image = *static_cast<display::SpriteSymbol&>(*badge).image;
  EXPECT_EQ(image.getPosition(), (engine::Vec2{8, 0}));
  EXPECT_EQ(image.getScale(), 2);
  EXPECT_EQ(image.getDisplayedOpacity(), 127);  // symbol nodes pass their opacity on
}

TEST_F(SWFWorld, BadTimelinesAreLoggedNotFatal) {
  auto p = make(json::parse(R"({
    "height": "tall",
    "symbol": {"loop": {"type": 3, "parent": "loop"}, "odd": {"type": 9}, "bad": 4},
    "children": {"loop": [{"startFrame": 0, "duration": 5}], "ghost": [{"startFrame": 0}],
                 "odd": [{"startFrame": "soon", "duration": 10}, 7], "bad": {}}
  })"));
  // A track needs a symbol of the same name; ghost has none and is dropped at creation, before
  // play().
  EXPECT_FALSE(p->json.children.count("ghost"));
  p->play();
  w.frames(4, 0.025);
  EXPECT_EQ(p->symbolMap.at("loop")->getParent(), nullptr);  // its own parent: refused
  EXPECT_EQ(p->symbolMap.at("odd")->getParent(), p);         // unknown type: an empty node
  EXPECT_GE(w.t.printedOn("error").size(), 6u);
  // An array in place of the timeline object gives a player without tracks, which can still be
  // played.
  auto empty = make(json::array());
  empty->play();
  w.frames(2, 0.025);
  EXPECT_TRUE(empty->symbolMap.empty());
}

TEST_F(SWFWorld, DroppingAPlayingPlayerLeavesNoTimer) {
  core::TimerId timer = 0;
  {
    // Not built with make(), because the scene would share ownership and keep the player alive
    // past this block. The running timer must not own it either, or the player would never be
    // destroyed.
    auto p = SWFRender::create(moverTimeline(), "GoneUI");
    p->play();
    timer = p->timer_id;
    ASSERT_NE(timer, 0u);
    ASSERT_TRUE(w.sched.isScheduled(timer));
  }
  EXPECT_FALSE(w.sched.isScheduled(timer));
  w.frames(5, 0.025);  // a timer left behind would tick a destroyed player
}

}  // namespace
