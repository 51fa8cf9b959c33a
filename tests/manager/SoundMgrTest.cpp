/*
 * Drives the sound manager and the shake manager inside a ManagerWorld, which supplies scripted
 * random draws, a clock that tests advance by hand, game settings and an audio engine whose state
 * can be read back. Each sound test makes a call on SoundMgr and then checks both sides: what the
 * engine is playing or has loaded, and what the manager remembers in its current track and effect
 * cache. The shake tests start a jitter on a node, tick single frames and check the node's pose
 * against its rest pose. Draws have to be set before the call that uses them, and effect ages
 * depend on the order of play, run and release.
 */
#include "manager/SoundMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "display/ShakeMgr.h"
#include "display/ports/UiSound.h"
#include "manager/ManagerWorld.h"

namespace {

using display::ShakeMgr;
using manager::SoundMgr;

// The world is declared first because the manager is built inside its root; the reference stays
// valid as long as the world does.
struct SoundMgrTest : ::testing::Test {
  manager_test::ManagerWorld w;
  SoundMgr& sound = w.t.root.emplace<SoundMgr>();

  // Asks the engine rather than the manager's cache, so a test can tell a file that is really
  // unloaded from one merely forgotten.
  bool loaded(const std::string& path) { return w.audio().isEffectLoaded(path); }
};

TEST_F(SoundMgrTest, SceneTracks) {
  struct Case {
    const char* scene;
    double draw;
    std::optional<std::string> track;
  };
  // The fight scene picks between two tracks by the draw: 0.0 gives the first and 0.5 already
  // gives the second. A scene without music yields nullopt, not an empty path.
  const std::vector<Case> cases{
      {"main", 0.0, "sound/scene/Menumusic.mp3"},
      {"copyUI", 0.0, "sound/scene/Menumusic.mp3"},
      {"copy", 0.0, "sound/scene/Menumusic.mp3"},
      {"opening", 0.0, "sound/scene/Battlemusic2.mp3"},
      {"fight", 0.0, "sound/scene/Battlemusic1.mp3"},
      {"fight", 0.5, "sound/scene/Battlemusic2.mp3"},
      {"common", 0.0, std::nullopt},
      {"test", 0.0, std::nullopt},
  };
  for (const auto& c : cases) {
    w.setRandom({c.draw});
    EXPECT_EQ(sound.getSceneMusic(c.scene), c.track) << c.scene << " " << c.draw;
  }
}

TEST_F(SoundMgrTest, ArenaFightsTakeTheArenaTracks) {
  // Both formation types lead to the arena choice, where a low draw takes the arena track and a
  // high one falls to an ordinary battle track.
  for (int type : {2, 3}) {
    w.formation().setType(type);
    w.setRandom({0.0});
    EXPECT_EQ(sound.getSceneMusic("fight"), "sound/scene/arenamusic.mp3");
    w.setRandom({0.9});
    EXPECT_EQ(sound.getSceneMusic("fight"), "sound/scene/Battlemusic1.mp3");
  }
  w.formation().setType(1);
  w.setRandom({0.0});
  EXPECT_EQ(sound.getSceneMusic("fight"), "sound/scene/Battlemusic1.mp3");
  // The flag has the same effect as an arena formation type, even though the type is 1 here. The
  // end of a fight clears it through the event manager, so it cannot leak into the next fight.
  sound.isArena = true;
  EXPECT_EQ(sound.getSceneMusic("fight"), "sound/scene/arenamusic.mp3");
  core::eventMgr().dispatch(core::EventType::FightEnd);
  EXPECT_FALSE(sound.isArena);
}

TEST_F(SoundMgrTest, TheCopySceneTakesTheAmbienceOfTheCopyInPlay) {
  w.copies().setCurrCopyMusic("forest");
  EXPECT_EQ(sound.getSceneMusic("copy"), "sound/Ambiences/forest.mp3");
  w.copies().setCurrCopyMusic("");
  EXPECT_EQ(sound.getSceneMusic("copy"), "sound/scene/Menumusic.mp3");
  w.copies().setCurrCopyMusic("../../secret");  // design data must not leave the folder
  EXPECT_EQ(sound.getSceneMusic("copy"), "sound/scene/Menumusic.mp3");
  // One error for the whole test: the refused name is reported, while the ordinary fallback to the
  // menu track is silent.
  EXPECT_EQ(w.t.printedOn("error").size(), 1u);
}

TEST_F(SoundMgrTest, MusicSettingOffRemembersTheTrackAndResumeStartsIt) {
  // With the setting off the request is still recorded, so the right track is known when music
  // comes back. Resuming checks the setting too, which is why the first resume starts nothing.
  w.settings().setSettingValue("music", false);
  sound.playSceneMusic("main");
  EXPECT_FALSE(w.audio().isMusicPlaying());
  EXPECT_EQ(sound.currentTrack(), "sound/scene/Menumusic.mp3");
  sound.resumeAllMusic();
  EXPECT_FALSE(w.audio().isMusicPlaying());

  w.settings().setSettingValue("music", true);
  sound.resumeAllMusic();
  EXPECT_EQ(w.audio().getCurrentMusic(), "sound/scene/Menumusic.mp3");
  EXPECT_TRUE(w.audio().isMusicLooping());
}

TEST_F(SoundMgrTest, PlaySceneMusicLeavesTheCurrentTrackAlone) {
  sound.playSceneMusic("main");
  // The log is emptied so that the check below covers just the next two requests. Restarting the
  // same file would make the music jump back to its beginning on each change between menu scenes.
  w.audio().clearCalls();
  sound.playSceneMusic("copyUI");  // the same file
  sound.playSceneMusic("common");  // no track
  EXPECT_TRUE(w.audio().getCalls().empty());
  // Stopping also forgets the track, unlike a start refused by the setting, so a later resume has
  // nothing to bring back.
  sound.stopMusic();
  EXPECT_EQ(sound.currentTrack(), "");
  EXPECT_FALSE(w.audio().isMusicPlaying());
}

TEST_F(SoundMgrTest, PauseAndEnableSceneMusic) {
  sound.playSceneMusic("main");
  sound.pauseAllMusic();
  EXPECT_TRUE(w.audio().isMusicPaused());
  // Enabling continues music that was paused; the track does not have to be requested again.
  sound.enableSceneMusic(true);
  EXPECT_FALSE(w.audio().isMusicPaused());
  sound.setMusicValume(0.1);
  EXPECT_DOUBLE_EQ(w.audio().getMusicVolume(), 0.1);
  sound.resetMusicValume();
  EXPECT_DOUBLE_EQ(w.audio().getMusicVolume(), 1);
}

TEST_F(SoundMgrTest, EffectsFollowTheSoundSettingTheForceFlagAndTheVoiceChat) {
  auto id = sound.playEffect("sound/ui/click.mp3");
  ASSERT_TRUE(id);
  EXPECT_EQ(w.audio().getPlayingEffects().at(*id).pitch, 1);

  w.settings().setSettingValue("sound", false);
  EXPECT_FALSE(sound.playEffect("sound/ui/click.mp3"));
  // The force flag overrides the sound setting, and the third argument is the pitch, which is 1
  // when left out.
  auto forced = sound.playEffect("sound/fight/hit.mp3", true, 1.5);
  ASSERT_TRUE(forced);
  EXPECT_EQ(w.audio().getPlayingEffects().at(*forced).pitch, 1.5);

  // A running voice chat outranks the force flag: the same forced effect that played a moment ago
  // is now refused.
  sound.setPlayChat(true);
  EXPECT_TRUE(sound.isPlayChat());
  EXPECT_FALSE(sound.playEffect("sound/fight/hit.mp3", true));
  EXPECT_FALSE(sound.playChat("temp/sound/1.amr"));
  // The click started before the setting went off and the forced hit are both still there:
  // switching the setting off does not cut effects already playing, and refused calls add nothing.
  EXPECT_EQ(w.audio().getPlayingEffects().size(), 2u);
}

TEST_F(SoundMgrTest, TheDisplayKitsClickFollowsTheSoundSetting) {
  // The display kit reaches the manager through its port, so its clicks obey the same setting as
  // direct calls. The count stays at 1 after the second click.
  display::ports::playUiEffect(display::ports::kClickSound);
  EXPECT_EQ(w.audio().getPlayingEffects().size(), 1u);
  w.settings().setSettingValue("sound", false);
  display::ports::playUiEffect(display::ports::kClickSound);
  EXPECT_EQ(w.audio().getPlayingEffects().size(), 1u);
}

TEST_F(SoundMgrTest, TheVoiceChatRoutine) {
  sound.playSceneMusic("main");
  sound.playEffect("sound/ui/click.mp3");
  // What the chat does around a clip.
  sound.stopAllEffects();
  // The order matters. Effects are stopped before the clip starts, or the clip would be stopped
  // with them, and the chat flag goes up after the clip has started because it blocks new sounds.
  sound.setMusicValume(SoundMgr::kChatMusicVolume);
  auto clip = sound.playChat("temp/sound/7.amr");
  ASSERT_TRUE(clip);
  sound.setPlayChat(true);
  EXPECT_FALSE(sound.playUI("click"));
  sound.stopEffect(*clip);
  sound.setPlayChat(false);
  // Resuming does not revive the click, since it was stopped and not paused; the list of playing
  // effects stays empty.
  sound.resumeAllEffect();
  sound.resetMusicValume();
  EXPECT_TRUE(w.audio().getPlayingEffects().empty());
  EXPECT_TRUE(sound.playUI("click"));
  EXPECT_DOUBLE_EQ(w.audio().getMusicVolume(), 1);
}

TEST_F(SoundMgrTest, ReleaseUnloadsFilesOnceTheirIdsAreTwentySecondsOld) {
  auto old = sound.playEffect("sound/a.mp3");
  // Timeline: the first id starts at 0 s, the second at 15 s, and the release comes at 20 s. Their
  // ages are then 20 and 5, so exactly 20 s already counts as expired.
  w.run(15);
  auto newer = sound.playEffect("sound/a.mp3");  // a newer id of the same file
  w.run(5);                                      // the first id is 20 s old now
  sound.release();
  EXPECT_FALSE(w.audio().getPlayingEffects().count(*old));
  EXPECT_TRUE(w.audio().getPlayingEffects().count(*newer));
  EXPECT_TRUE(loaded("sound/a.mp3"));  // its newer id keeps it
  EXPECT_EQ(sound.effectCache().at("sound/a.mp3").size(), 1u);
  auto young = sound.playEffect("sound/b.mp3");
  ASSERT_TRUE(young);

  // Now at 35 s: the second id of a.mp3 is 20 s old and was the last one holding that file, while
  // b.mp3 is 15 s old and stays.
  w.run(15);
  sound.release();
  EXPECT_FALSE(loaded("sound/a.mp3"));
  EXPECT_FALSE(sound.effectCache().count("sound/a.mp3"));
  EXPECT_TRUE(loaded("sound/b.mp3"));

  // The true argument drops everything whatever its age.
  sound.release(true);
  EXPECT_FALSE(loaded("sound/b.mp3"));
  EXPECT_TRUE(sound.effectCache().empty());
}

TEST_F(SoundMgrTest, AChangeOfTrackReleasesExpiredEffects) {
  sound.playEffect("sound/a.mp3");
  // No explicit release here: starting a different scene track triggers one, and at 21 s the
  // effect is past the limit.
  w.run(21);
  sound.playSceneMusic("main");
  EXPECT_FALSE(loaded("sound/a.mp3"));
}

TEST_F(SoundMgrTest, EffectsPastTheMixersChannelsStopTheOldest) {
  std::vector<SoundMgr::EffectId> ids;
  // Two files alternate, so the limit has to count ids across files and not per file. Five plays
  // over the limit must push out ids 0 to 4 and leave the rest.
  for (std::size_t i = 0; i < SoundMgr::kMaxEffects + 5; ++i) {
    auto id = sound.playEffect(i % 2 ? "sound/a.mp3" : "sound/b.mp3");
    ASSERT_TRUE(id);
    ids.push_back(*id);
  }
  const auto& playing = w.audio().getPlayingEffects();
  EXPECT_EQ(playing.size(), SoundMgr::kMaxEffects);
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(playing.count(ids[i]), i >= 5 ? 1u : 0u) << i;
  // The cache must lose the pushed-out ids as well, or it would go on counting effects that no
  // longer play.
  std::size_t cached = 0;
  for (const auto& [path, cachedIds] : sound.effectCache()) cached += cachedIds.size();
  EXPECT_EQ(cached, SoundMgr::kMaxEffects);
}

TEST_F(SoundMgrTest, StopEffectAndStopAllEffects) {
  auto a = sound.playEffect("sound/a.mp3");
  sound.playEffect("sound/b.mp3");
  sound.stopEffect(*a);
  // Stopping one effect removes its id but keeps the file's entry and the loaded file, ready for
  // another play until the next release.
  EXPECT_TRUE(sound.effectCache().at("sound/a.mp3").empty());
  sound.release();  // a file left without ids is unloaded
  EXPECT_FALSE(loaded("sound/a.mp3"));
  // Stopping everything unloads the files at once, with no release call needed.
  sound.stopAllEffects();
  EXPECT_FALSE(loaded("sound/b.mp3"));
  EXPECT_TRUE(sound.effectCache().empty());
  EXPECT_TRUE(w.audio().getPlayingEffects().empty());
}

TEST_F(SoundMgrTest, PauseAndResumeEffectsOnlyWithTheSoundSettingOn) {
  auto id = sound.playEffect("sound/a.mp3");
  // Switching the setting off first makes the pause a no-op, so the effect already running goes on
  // unpaused.
  w.settings().setSettingValue("sound", false);
  sound.pauseAllEffect();
  EXPECT_FALSE(w.audio().getPlayingEffects().at(*id).paused);
  w.settings().setSettingValue("sound", true);
  sound.pauseAllEffect();
  EXPECT_TRUE(w.audio().getPlayingEffects().at(*id).paused);
  sound.resumeAllEffect();
  EXPECT_FALSE(w.audio().getPlayingEffects().at(*id).paused);
  sound.setEffectsVolume(0.5);
  EXPECT_DOUBLE_EQ(w.audio().getEffectsVolume(), 0.5);
  sound.setEffectsVolume();
  EXPECT_DOUBLE_EQ(w.audio().getEffectsVolume(), 1);
}

TEST_F(SoundMgrTest, NamedEffectsBuildTheirFilesAndRefuseClimbingNames) {
  // The expected files match floor(draw * 3) + 1: 0.0 gives 1, 0.4 gives 1.2 and so 2, and 0.9
  // gives 2.7 and so 3.
  w.setRandom({0.0, 0.4, 0.9});
  std::vector<std::string> talks;
  for (int i = 0; i < 3; ++i) {
    auto id = sound.playSoldierTalk("30012");
    ASSERT_TRUE(id);
    talks.push_back(w.audio().getPlayingEffects().at(*id).path);
  }
  EXPECT_EQ(talks, (std::vector<std::string>{"sound/talk/30012_1.mp3", "sound/talk/30012_2.mp3",
                                             "sound/talk/30012_3.mp3"}));
  auto ui = sound.playUI("sfx_windowslideon");
  ASSERT_TRUE(ui);
  EXPECT_EQ(w.audio().getPlayingEffects().at(*ui).path, "sound/ui/sfx_windowslideon.mp3");
  // Names become part of a path, so one that contains a separator is refused before any file is
  // touched and no id comes back.
  EXPECT_FALSE(sound.playUI("../x"));
  EXPECT_FALSE(sound.playSoldierTalk("a/b"));
  EXPECT_FALSE(sound.playEffect(""));
}

// ---- shakes ------------------------------------------------------------------------------

struct ShakeMgrTest : ::testing::Test {
  manager_test::ManagerWorld w;
  ShakeMgr& shakes = w.t.root.emplace<ShakeMgr>();
  engine::NodePtr node = engine::Node::create();

  // A rest pose away from zero shows that stopping restores the recorded values and does not just
  // reset the node.
  ShakeMgrTest() {
    node->setPosition(100, 200);
    node->setRotation(30);
  }
  void frame() { w.director.tick(1.0 / 60); }
};

TEST_F(ShakeMgrTest, PositionJittersEveryFrameWithinTheStrengthAndComesBack) {
  // Each frame takes two draws, x then y. The expected offsets match floor(draw * 7) - 3 for
  // strength 3: 0.0 gives -3, 0.99 gives 3, 0.5 gives 0 and 0.2 gives -2.
  w.setRandom({0.0, 0.99, 0.5, 0.2});
  shakes.startShake(node, 3, "GutMgr");
  EXPECT_TRUE(w.timers.hasPerFrame(&shakes));
  frame();
  EXPECT_EQ(node->getPosition(), (engine::Vec2{97, 203}));
  frame();
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 198}));
  for (int i = 0; i < 50; ++i) {
    frame();
    EXPECT_LE(std::abs(node->getPositionX() - 100), 3);
    EXPECT_LE(std::abs(node->getPositionY() - 200), 3);
    EXPECT_EQ(node->getRotation(), 30);
  }
  // The stop itself puts the node back, without waiting for a frame, and as the last shake it also
  // unhooks the frame function.
  shakes.stopShake(node);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 200}));
  EXPECT_FALSE(w.timers.hasPerFrame(&shakes));
  frame();
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 200}));
}

TEST_F(ShakeMgrTest, RotationJitterLeavesThePosition) {
  w.setRandom({0.99});
  shakes.startRotation(node, 3);
  frame();
  EXPECT_EQ(node->getRotation(), 33);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 200}));
  shakes.stopShake(node);
  EXPECT_EQ(node->getRotation(), 30);
}

TEST_F(ShakeMgrTest, RestartingAShakeKeepsTheTrueRestPosition) {
  w.setRandom({0.99});
  shakes.startShake(node, 5);
  frame();
  ASSERT_EQ(node->getPosition(), (engine::Vec2{105, 205}));
  // If the jittered pose (105, 205) were recorded as the rest pose, the node would stay 5 off
  // after the stop and drift further with each restart.
  shakes.shake(node, 2, 4);  // restored first, then recorded again
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 200}));
  EXPECT_EQ(shakes.count(), 1u);
  frame();
  shakes.stopShake(node);
  EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 200}));
  EXPECT_EQ(node->getRotation(), 30);
}

TEST_F(ShakeMgrTest, StopAllShakeStopsTheGroupAndTheLastStopEndsTheFrameFunction) {
  auto other = engine::Node::create();
  auto loose = engine::Node::create();
  shakes.startShake(node, 3, "GutMgr");
  shakes.startRotation(other, 3, "GutMgr");
  shakes.startShake(loose, 5, "SWFRender");
  frame();
  shakes.stopAllShake("GutMgr");
  EXPECT_FALSE(shakes.isShaking(*node));
  EXPECT_FALSE(shakes.isShaking(*other));
  EXPECT_TRUE(shakes.isShaking(*loose));
  // The third node belongs to another group and still shakes, so the shared frame function must
  // stay until that one stops too.
  EXPECT_TRUE(w.timers.hasPerFrame(&shakes));
  shakes.stopAllShake("GutMgr");  // nodes that no longer shake: nothing
  // A group keeps its living nodes after their shakes end, so its size is no measure of what is
  // shaking.
  EXPECT_EQ(shakes.groupNodes("GutMgr").size(), 2u);
  shakes.stopAllShake("SWFRender");
  EXPECT_EQ(shakes.count(), 0u);
  EXPECT_FALSE(w.timers.hasPerFrame(&shakes));
}

TEST_F(ShakeMgrTest, ANodeThatGoesAwayWhileShakingIsForgotten) {
  shakes.startShake(node, 3, "GutMgr");
  // The fixture gives up its pointer while the shake runs. The manager must not keep the node
  // alive, and the next frame drops the shake, the group entry and the frame function together.
  node.reset();
  frame();
  EXPECT_EQ(shakes.count(), 0u);
  EXPECT_FALSE(w.timers.hasPerFrame(&shakes));
  EXPECT_TRUE(shakes.groupNodes("GutMgr").empty());
}

}  // namespace
