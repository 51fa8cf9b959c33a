/*
 * Checks the engine's shared caches and its audio engine against small fixture files on disk. Each
 * test gets a fresh engine root from the fixture, drives one cache through the director, and reads
 * back what it stored or dropped. Failed loads are counted through the "error" lines printed to
 * the test root; those counts run on through a test, so each expectation includes the lines from
 * the steps before it.
 */
#include "platform/engine/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/AudioEngine.h"
#include "platform/engine/GLProgramCache.h"
#include "platform/engine/Sprite.h"

using namespace engine;

namespace {

// The order of members matters: `e` is built first, then the two references that are taken from
// its director. The constructor body runs last, so the file access is in place before a test body
// loads anything.
struct Caches : ::testing::Test {
  engine_test::EngineRoot e;
  Caches() {
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_nodes/");
  }
  TextureCache& textures = e.director.getTextureCache();
  SpriteFrameCache& frames = e.director.getSpriteFrameCache();
};

TEST_F(Caches, TextureSizeComesFromTheRegistryThePngOrTheDefault) {
  // A registered size wins without a file being read from the test; the next two lookups fall back
  // to the PNG header and then to the default size.
  textures.setImageSize("image/big.png", {300, 200});
  EXPECT_EQ(textures.addImage("image/big.png")->getContentSize(), (Size{300, 200}));
  EXPECT_EQ(textures.addImage("image/ui/Common0.png")->getContentSize(),
            (Size{48, 32}));  // its PNG header
  EXPECT_EQ(textures.addImage("image/nowhere.png")->getContentSize(),
            TextureCache::kDefaultImageSize);
  // Adding a path again returns the cached object, so these are the same pointer and not just
  // equal sizes.
  EXPECT_EQ(textures.addImage("image/big.png"), textures.getTextureForKey("image/big.png"));
  EXPECT_EQ(textures.addImage(""), nullptr);
  // One line in total for all the calls above.
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);
}

TEST_F(Caches, UnusedTexturesGoAndHeldOnesStay) {
  // The sprite keeps a reference to its texture, while the result of the addImage call below is
  // dropped at once. That difference decides which of the two survives the purge.
  auto held = Sprite::create("image/a.png");
  textures.addImage("image/b.png");
  textures.removeUnusedTextures();
  EXPECT_NE(textures.getTextureForKey("image/a.png"), nullptr);
  EXPECT_EQ(textures.getTextureForKey("image/b.png"), nullptr);
  // The printed count is 1 with a single sprite holding the texture.
  EXPECT_NE(textures.getCachedTextureInfo().find("\"image/a.png\" rc=1"), std::string::npos);
  EXPECT_NE(textures.getCachedTextureInfo().find("TextureCache dumploadInfo: 1 textures"),
            std::string::npos);
}

TEST_F(Caches, AsyncLoadsFinishInTheNextFrameUnlessCancelled) {
  // The two callbacks add different amounts, so the final value tells which ran: 1 means c.png
  // arrived once with a real texture, and 10 or 11 would mean the cancelled one was called too.
  int done = 0;
  textures.addImageAsync("image/c.png", [&](const TexturePtr& t) { done += t != nullptr; });
  textures.addImageAsync("image/d.png", [&](const TexturePtr&) { done += 10; });
  textures.unbindImageAsync("image/d.png");
  EXPECT_EQ(done, 0);
  e.director.tick(0.1);
  EXPECT_EQ(done, 1);
  // Cancelling drops the load itself and not only its callback, so nothing is cached under this
  // key.
  EXPECT_EQ(textures.getTextureForKey("image/d.png"), nullptr);
}

TEST_F(Caches, SheetsGiveFramesAndBadOnesAddNothing) {
  ASSERT_TRUE(frames.addSpriteFrames("image/ui/Common0.plist"));
  auto ok = frames.getSpriteFrameByName("btn_ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getRect(), (Rect{0, 0, 24, 16}));
  EXPECT_EQ(ok->getTextureFilename(), "image/ui/Common0.png");
  auto trim = frames.getSpriteFrameByName("icon_trim.png");
  EXPECT_TRUE(trim->isRotated());
  // The frame is trimmed and rotated in the sheet, yet it reports the untrimmed, upright size. The
  // sprite made from it below takes that same size as its content size.
  EXPECT_EQ(trim->getOriginalSize(), (Size{24, 16}));
  EXPECT_EQ(frames.getSpriteFrameByName("broken.png"), nullptr);  // skipped with an error line
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);

  auto s = Sprite::createWithSpriteFrameName("icon_trim.png");
  EXPECT_EQ(s->getContentSize(), (Size{24, 16}));
  EXPECT_EQ(s->getSpriteFrameName(), "icon_trim.png");
  // An unknown frame name still gives a sprite, only without a texture, and adds the second error
  // line.
  auto missing = Sprite::createWithSpriteFrameName("nope.png");
  EXPECT_EQ(missing->getTexture(), nullptr);
  EXPECT_EQ(e.t.printedOn("error").size(), 2u);

  EXPECT_FALSE(frames.addSpriteFrames("image/ui/Bad0.plist"));
  EXPECT_FALSE(frames.addSpriteFrames("image/ui/None.plist"));
  // Two lines from before plus one for each sheet that failed to load.
  EXPECT_EQ(e.t.printedOn("error").size(), 4u);
  EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("image/ui/Bad0.plist"));
}

TEST_F(Caches, RemovingASheetKeepsFramesANewerSheetTookOver) {
  frames.addSpriteFrames("image/ui/Common0.plist");
  // The order of loading decides the owner: the sheet loaded last takes over a frame name that
  // both define.
  frames.addSpriteFrames("image/ui/Other0.plist");  // its own btn_ok.png
  EXPECT_EQ(frames.getSpriteFrameByName("btn_ok.png")->getTextureFilename(), "image/ui/Other0.png");
  // Removal goes by current owner. icon_trim.png still belongs to Common0 and goes; btn_ok.png now
  // belongs to Other0 and stays.
  frames.removeSpriteFramesFromFile("image/ui/Common0.plist");
  EXPECT_EQ(frames.getSpriteFrameByName("icon_trim.png"), nullptr);
  EXPECT_NE(frames.getSpriteFrameByName("btn_ok.png"), nullptr);
  EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("image/ui/Common0.plist"));
}

TEST_F(Caches, ProgramsBuildFromTheirFilesAndStatesRecordUniforms) {
  auto gray = GLProgram::createWithFilenames("shader/gray.vert", "shader/gray.frag");
  ASSERT_NE(gray, nullptr);
  EXPECT_TRUE(gray->isLinked());
  EXPECT_EQ(GLProgram::createWithFilenames("shader/none.vert", "shader/gray.frag"), nullptr);
  auto& cache = e.director.getGLProgramCache();
  cache.addGLProgram(gray, "gray");
  cache.reloadAll();
  // Building the program linked it once and reloadAll links it again on the same object, hence 2.
  EXPECT_EQ(cache.getGLProgram("gray")->getLinkCount(), 2);

  auto state = GLProgramState::create(gray);
  state->setUniformFloat("u_multiple", 1.25);
  state->setUniformVec4("u_color", 1, 0.847, 0, 1);
  state->setUniformFloat("u_multiple", 1.6);  // replaced
  ASSERT_NE(state->getUniform("u_multiple"), nullptr);
  // Setting a uniform again overwrites it; appending would leave both 1.25 and 1.6 here.
  EXPECT_EQ(state->getUniform("u_multiple")->values, (std::vector<double>{1.6}));
  EXPECT_EQ(state->getUniform("u_color")->type, GLProgramState::Uniform::Type::kVec4);
  auto n = Node::create();
  n->setGLProgramState(state);
  EXPECT_EQ(n->getGLProgramState(), state);
}

TEST_F(Caches, AudioKeepsOneTrackAndEffectsById) {
  AudioEngine& audio = e.director.getAudioEngine();
  audio.playMusic("sound/scene/Menumusic.mp3", true);
  audio.pauseMusic();
  EXPECT_TRUE(audio.isMusicPlaying());  // paused still counts as playing
  // Starting a new track replaces the old one and clears the pause left from it.
  audio.playMusic("sound/scene/Battlemusic1.mp3", true);
  EXPECT_EQ(audio.getCurrentMusic(), "sound/scene/Battlemusic1.mp3");
  EXPECT_FALSE(audio.isMusicPaused());
  // Each play gets its own id even for the same file, so one instance can be stopped while the
  // other goes on.
  int a = audio.playEffect("sound/ui/click.mp3");
  int b = audio.playEffect("sound/ui/click.mp3", false, 1.5);
  EXPECT_NE(a, b);
  audio.stopEffect(a);
  EXPECT_EQ(audio.getPlayingEffects().size(), 1u);
  // Unloading the file also ends the instance that is still playing.
  audio.unloadEffect("sound/ui/click.mp3");
  EXPECT_TRUE(audio.getPlayingEffects().empty());
  // Volumes are clamped, so 3 becomes 1.
  audio.setEffectsVolume(3);
  EXPECT_EQ(audio.getEffectsVolume(), 1);
  EXPECT_EQ(audio.getCalls().front(), "playMusic sound/scene/Menumusic.mp3 loop");
  // Only commands are logged, not queries: 0 is the first playMusic, 1 pauseMusic, 2 the second
  // playMusic, 3 the plain effect and 4 the pitched one.
  EXPECT_EQ(audio.getCalls()[4], "playEffect sound/ui/click.mp3 pitch=1.5");
}

TEST_F(Caches, AudioKeepsTheLastCallsOldestFirst) {
  AudioEngine& audio = e.director.getAudioEngine();
  const std::size_t n = AudioEngine::kCallLogSize;
  // Ten more calls than the log holds: 0 to n + 9 are made, 0 to 9 fall out, and 10 becomes the
  // oldest entry.
  for (std::size_t i = 0; i < n + 10; ++i) audio.preloadMusic(std::to_string(i));
  auto calls = audio.getCalls();
  ASSERT_EQ(calls.size(), n);
  EXPECT_EQ(calls.front(), "preloadMusic 10");
  EXPECT_EQ(calls.back(), "preloadMusic " + std::to_string(n + 9));
  audio.clearCalls();
  audio.stopMusic();
  EXPECT_EQ(audio.getCalls(), std::vector<std::string>{"stopMusic"});
}

}  // namespace
