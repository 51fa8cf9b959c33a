/*
 * Loads armature files from the test fixtures, plays their movements and compares a log of
 * callbacks with expected text. make() connects an armature's movement and frame event callbacks
 * to the shared log, and tick() numbers the director's ticks, so "3 hit@3" tells both the tick and
 * the frame of an event. A file has to be registered with the data manager before make() can build
 * an armature by name. The later tests cover the manager itself: names taken over, files removed,
 * malformed files and background loads.
 */
#include "platform/engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/armature/ArmatureDataManager.h"

using namespace engine;
using namespace engine::armature;

namespace {

constexpr const char* kGlow = "image/armature/ui/glow-tx-01/glow-tx-01.ExportJson";
constexpr const char* kHero = "image/armature/fight/model/hero-01/hero-01.ExportJson";
using Type = ArmaturePlayer::MovementEvent;

struct Armatures : ::testing::Test {
  engine_test::EngineRoot e;
  // Armature::create is given just a name; the data behind it comes from this manager in the root.
  ArmatureDataManager& data = e.t.root.emplace<ArmatureDataManager>();
  std::vector<std::string> log;
  int ticks = 0;

  Armatures() {
    // Names such as kGlow are relative and resolve against the fixtures folder given here.
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_widgets/");
  }

  ArmaturePtr make(const std::string& name) {
    ArmaturePtr a = Armature::create(name);
    // An unknown name gives null, which is handed on so that the test can check it before any
    // callback is set.
    if (!a) return a;
    e.scene->addChild(a);
    a->getPlayer().setMovementCallback([this](Armature&, Type t, const std::string& movement) {
      // Indexed by the event's numeric value, so the order here has to follow the MovementEvent
      // enum.
      static const char* kNames[] = {"start", "complete", "loop"};
      log.push_back(std::to_string(ticks) + " " + kNames[static_cast<int>(t)] + " " + movement);
    });
    a->getPlayer().setFrameEventCallback([this](Armature&, const std::string& ev, int frame) {
      log.push_back(std::to_string(ticks) + " " + ev + "@" + std::to_string(frame));
    });
    return a;
  }
  void tick(double dt, int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Counted before the tick runs, so callbacks raised in the first tick are logged with 1.
      ++ticks;
      e.director.tick(dt);
    }
  }
};

TEST_F(Armatures, FrameEventsAndTheEndLandOnExactTicks) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  ArmaturePtr a = make("glow-tx-01");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getContentSize(), (Size{120, 80}));
  EXPECT_EQ(a->getAnchorPoint(), (Vec2{0.5, 0}));
  ASSERT_TRUE(a->getPlayer().play("play"));  // 10 frames at 10 per second, once
  EXPECT_EQ(a->getPlayer().getFrameCount(), 10);
  std::vector<int> frames;
  for (int i = 0; i < 11; ++i) {
    tick(0.1);
    frames.push_back(a->getPlayer().getCurrentFrameIndex());
  }
  // At 10 frames per second a tick of 0.1 s is one frame. The index stops at 9, the last of the
  // ten, and stays there after the end.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}));
  // play() itself logs nothing: the start and the event of frame 0 both come with the first tick.
  // The end comes at tick 10, when frame 9 has had its full time, and is reported once.
  EXPECT_EQ(log, (std::vector<std::string>{"1 start play", "1 begin@0", "3 hit@3", "9 last@9",
                                           "10 complete play"}));
  EXPECT_TRUE(a->getPlayer().isComplete());
  EXPECT_FALSE(a->getPlayer().isPlaying());

  bool drawn = false;
  // The draw command names the armature, its movement and the frame, which shows that the last
  // frame is still drawn after the end.
  for (const auto& c : e.director.getLastDrawPass().commands())
    drawn = drawn || c.what == "armature glow-tx-01 play 9";
  EXPECT_TRUE(drawn);
}

TEST_F(Armatures, LoopSettingsAndLoopCounts) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  struct Case {
    const char* what;
    std::function<void(ArmaturePlayer&)> play;
    std::vector<std::string> expected;  // loop and complete events over 12 ticks of 0.05 s
  };
  // A pass of idle or flash lasts 0.2 s, four ticks, so 12 ticks hold three passes. The last
  // argument of play() overrides the movement's own setting: 0 plays once, 1 loops. With a loop
  // count of 3, the third pass ends as "complete" instead of "loop".
  const Case cases[] = {
      {"the movement's own loop",
       [](ArmaturePlayer& an) { an.play("idle"); },
       {"4 loop idle", "8 loop idle", "12 loop idle"}},
      {"loop 0 plays once",
       [](ArmaturePlayer& an) { an.play("idle", -1, 0); },
       {"4 complete idle"}},
      {"a movement made to play once",
       [](ArmaturePlayer& an) { an.play("flash"); },
       {"4 complete flash"}},
      {"loop 1 loops it",
       [](ArmaturePlayer& an) { an.play("flash", -1, 1); },
       {"4 loop flash", "8 loop flash", "12 loop flash"}},
      {"three passes",
       [](ArmaturePlayer& an) { an.playWithLoopCount("idle", 3); },
       {"4 loop idle", "8 loop idle", "12 complete idle"}},
      {"by index", [](ArmaturePlayer& an) { an.playWithIndex(1, 0, 0); }, {"4 complete idle"}},
  };
  for (const Case& c : cases) {
    ArmaturePtr a = make("glow-tx-01");
    c.play(a->getPlayer());
    // Log and counter start afresh, so the expected tick numbers count from play() in each case.
    log.clear();
    ticks = 0;
    tick(0.05, 12);
    std::vector<std::string> ends;
    for (const std::string& l : log) {
      // Start and frame events are left out; this table is about how passes end.
      if (l.find(" loop ") != std::string::npos || l.find(" complete ") != std::string::npos)
        ends.push_back(l);
    }
    EXPECT_EQ(ends, c.expected) << c.what;
    // The scene would keep the armature ticking and writing to the log of the next case.
    a->removeFromParent();
  }

  // One long tick runs every pass it covers, with their events.
  ArmaturePtr a = make("glow-tx-01");
  a->getPlayer().play("idle");
  log.clear();
  tick(1.0);  // five passes of 0.2 s
  // The passes are not folded into one: each reports its end and its step event, with the same
  // tick number.
  EXPECT_EQ(std::count(log.begin(), log.end(), std::to_string(ticks) + " loop idle"), 5);
  EXPECT_EQ(std::count(log.begin(), log.end(), std::to_string(ticks) + " step@1"), 5);
  EXPECT_EQ(a->getPlayer().getTweenFrames(), 5);  // from the file
}

TEST_F(Armatures, SpeedPauseAndJumps) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  ArmaturePtr a = make("glow-tx-01");
  ArmaturePlayer& an = a->getPlayer();
  an.setSpeedScale(2);
  an.play("play");
  // At double speed four ticks are eight frames. The fifth reaches ten, and the movement ends
  // there.
  tick(0.1, 4);
  EXPECT_EQ(an.getCurrentFrameIndex(), 8);
  tick(0.1);
  EXPECT_TRUE(an.isComplete());
  EXPECT_EQ(log.back(), "5 complete play");

  an.setSpeedScale(1);
  an.gotoAndStop(5);
  EXPECT_EQ(an.getCurrentFrameIndex(), 5);
  EXPECT_TRUE(an.isPaused());
  log.clear();
  tick(0.1, 3);
  EXPECT_EQ(an.getCurrentFrameIndex(), 5);
  an.gotoAndPlay(3);  // lands on frame 3 without its event
  tick(0.1, 7);
  // Eight ticks have passed before the jump. From frame 3 it takes six more to reach frame 9, tick
  // 14, and one more to end. Neither "hit" nor a new start is logged.
  EXPECT_EQ(log, (std::vector<std::string>{"14 last@9", "15 complete play"}));

  log.clear();
  an.play("play");
  tick(0.1, 2);
  a->pause();  // the node: its update waits
  tick(0.1, 5);
  EXPECT_EQ(an.getCurrentFrameIndex(), 2);
  a->resume();
  // The player has a pause of its own, apart from the node's. Either one holds the frame at 2.
  an.pause();
  tick(0.1, 5);
  EXPECT_EQ(an.getCurrentFrameIndex(), 2);
  an.resume();
  // A single step to 3: time spent paused is not made up.
  tick(0.1);
  EXPECT_EQ(an.getCurrentFrameIndex(), 3);
  // stop() counts as complete but raises no callback, as the empty log shows.
  an.stop();
  log.clear();
  tick(0.1, 10);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(an.isComplete());
}

TEST_F(Armatures, ACallbackMayStartTheNextMovement) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  ArmaturePtr a = make("glow-tx-01");
  // Replaces the callback set by make(), so these entries carry no frame number.
  a->getPlayer().setFrameEventCallback([&](Armature& arm, const std::string& ev, int) {
    log.push_back(std::to_string(ticks) + " " + ev);
    // play() is called here from inside the player's own update, which must drop the rest of the
    // old movement: no later event of "play" may follow.
    if (ev == "hit") arm.getPlayer().play("idle");
  });
  a->getPlayer().play("play");
  tick(0.1, 4);
  // "hit" at tick 3 switched to idle; idle starts with the next tick.
  EXPECT_EQ(log, (std::vector<std::string>{"1 start play", "1 begin", "3 hit", "4 start idle",
                                           "4 step"}));
  EXPECT_EQ(a->getPlayer().getCurrentMovementName(), "idle");

  // A failing callback is logged and the animation goes on.
  a->getPlayer().setFrameEventCallback(
      [](Armature&, const std::string&, int) { throw std::runtime_error("boom"); });
  // Four ticks of 0.05 s are one full pass of idle, so its step event is sure to come and throw.
  tick(0.05, 4);
  EXPECT_FALSE(e.t.printedOn("error").empty());
  EXPECT_TRUE(a->getPlayer().isPlaying());
}

TEST_F(Armatures, TheAnimationGoesOnAfterLeavingTheScene) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  ArmaturePtr a = make("glow-tx-01");
  a->getPlayer().play("play");
  tick(0.1, 2);
  a->removeFromParent();  // with clean-up, which drops its timers
  // With its timers dropped the armature stands still, and the index stays at 2.
  tick(0.1, 3);
  EXPECT_EQ(a->getPlayer().getCurrentFrameIndex(), 2);
  e.scene->addChild(a);
  // Returning to the scene is enough to go on from frame 2; play() is not called again.
  tick(0.1);
  EXPECT_EQ(a->getPlayer().getCurrentFrameIndex(), 3);
}

TEST_F(Armatures, TheDataManagerRegistersFilesAndTakesNamesOver) {
  ASSERT_TRUE(data.addArmatureFileInfo(kGlow));
  EXPECT_TRUE(data.addArmatureFileInfo(kGlow));  // not read again
  EXPECT_TRUE(e.director.getSpriteFrameCache().isSpriteFramesWithFileLoaded(
      "image/armature/ui/glow-tx-01/glow-tx-010.plist"));
  ASSERT_TRUE(data.addArmatureFileInfo(kHero));
  EXPECT_EQ(data.getArmatureCount(), 2u);
  // The hero file also defines "glow-tx-01", with size 10 by 10 in place of 120 by 80. The later
  // registration wins, and the first file is left with no names.
  EXPECT_EQ(data.getArmatureData("glow-tx-01")->size, (Size{10, 10}));  // the newer file's
  EXPECT_TRUE(data.getArmatureNamesOfFile(kGlow).empty());
  auto hero = Armature::create("hero-01");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->getPlayer().getMovementCount(), 2);  // its own file's two
  // A movement this armature lacks is refused and leaves the current name empty.
  EXPECT_FALSE(hero->getPlayer().play("run"));
  EXPECT_EQ(hero->getPlayer().getCurrentMovementName(), "");

  data.removeArmatureFileInfo(kHero);
  EXPECT_FALSE(data.isArmatureFileLoaded(kHero));
  EXPECT_EQ(data.getArmatureData("hero-01"), nullptr);
  EXPECT_EQ(Armature::create("hero-01"), nullptr);
  // Removing the file drops the manager's entry, not the data that a living armature is using.
  EXPECT_TRUE(hero->getPlayer().play("dead"));  // a made armature keeps its data
  // Cleared so that the count below belongs to the next call alone.
  e.t.printed.clear();
  // One past the end: the two movements have the indices 0 and 1.
  EXPECT_FALSE(hero->getPlayer().playWithIndex(2));
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);
}

TEST_F(Armatures, BadFilesRegisterNothing) {
  // In order: broken JSON, no armature, a movement without frames, a negative rate, an event on
  // frame 3 of a movement whose frames are 0 to 2, a movement name used twice, a negative size, a
  // missing name and a texture that is not text.
  const std::string cases[] = {
      "{",
      R"({"armatures": []})",
      R"({"armatures": [{"name": "x", "movements": [{"name": "m", "frames": 0}]}]})",
      R"({"armatures": [{"name": "x", "movements": [{"name": "m", "frames": 3, "frameRate": -1}]}]})",
      R"({"armatures": [{"name": "x", "movements": [{"name": "m", "frames": 3,
          "events": [{"frame": 3, "name": "late"}]}]}]})",
      R"({"armatures": [{"name": "x", "movements": [{"name": "m", "frames": 1},
          {"name": "m", "frames": 2}]}]})",
      R"({"armatures": [{"name": "x", "size": [-1, 2], "movements": [{"name": "m", "frames": 1}]}]})",
      R"({"armatures": [{"movements": [{"name": "m", "frames": 1}]}]})",
      R"({"textures": [3], "armatures": [{"name": "x", "movements": [{"name": "m", "frames": 1}]}]})",
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(parseArmatureFile(text, error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_FALSE(data.addArmatureFileInfo("image/armature/none/none.ExportJson"));
  EXPECT_EQ(data.getArmatureCount(), 0u);
  // The one line is about the missing file. The parser hands its reasons back through the string
  // and logs nothing.
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);
}

TEST_F(Armatures, BackgroundLoadsCompleteNextFrameUnlessCancelled) {
  std::vector<std::string> done;
  data.addArmatureFileInfoAsync(kGlow, [&](bool ok) { done.push_back(ok ? "glow" : "no glow"); });
  // Asked for by name before the file is loaded. It still succeeds, as the load requested first is
  // finished first.
  data.prepareArmatureAsync("glow-tx-01", [&](bool ok) { done.push_back(ok ? "ready" : "none"); });
  EXPECT_FALSE(data.isArmatureFileLoaded(kGlow));
  tick(0.1);
  EXPECT_EQ(done, (std::vector<std::string>{"glow", "ready"}));

  data.addArmatureFileInfoAsync(kHero, [&](bool) { done.push_back("hero"); });
  // Cancelling drops the registration along with the callback: after the tick the list still has
  // two entries and the hero file is not loaded.
  data.cancelAsyncLoads();
  tick(0.1);
  EXPECT_EQ(done.size(), 2u);
  EXPECT_FALSE(data.isArmatureFileLoaded(kHero));
}

}  // namespace
