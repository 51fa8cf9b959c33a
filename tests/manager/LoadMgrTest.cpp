/*
 * Runs the resource pools against a scratch folder and a director whose clock the tests move by
 * hand, and checks when a loaded resource is kept and when it is freed. An owner is a kind
 * (window, scene, manual or model) plus a name; loading under an owner records it as a holder, and
 * releasing the owner drops its records. A texture leaves the cache with its last holder, while
 * shared sheets and parsed skeletal data stay. Sweeps, asynchronous loads and the fight preload
 * advance only when a test ticks or runs the world. The last tests use bare roots to see which
 * pool the display ports choose.
 */
#include "manager/LoadMgr.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/FileUtils.h"
#include "display/Scene.h"
#include "manager/ManagerWorld.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "server/StaticDataMgr.h"
#include "trans/gen/Constants.h"

namespace {

using manager::LoadMgr;
namespace fs = std::filesystem;

// A resource folder made for the test: a few sprite sheets of the engine's JSON form.
struct ResourceDir {
  fs::path root = testing_support::scratchDir("gc-loadmgr");
  ResourceDir() {
    // No image file is written in this constructor, although tests load .png and .jpg paths and
    // expect a cached texture for them.
    sheet("image/ui/BagUI/BagUI0.plist", "bag_bg.png");
    sheet("image/share/SharedSource.plist", "share_btn.png");
    sheet("image/ui/Win/Win.plist", "win_bg.png");
    armature("image/armature/fight/model/ranger/ranger.ExportJson", "ranger");
    armature("image/armature/fight/model/orc/orc.ExportJson", "orc");
    // For totems the number is part of the folder, the file and the armature name, so "fire" with
    // 3 has to find fire3/fire3.ExportJson.
    armature("image/armature/fight/totem/fire3/fire3.ExportJson", "fire3");
    armature("image/armature/fight/totem/fire1/fire1.ExportJson", "fire1");
    armature("image/armature/ui/glow/glow.ExportJson", "glow");
  }
  ~ResourceDir() {
    // The error_code overload reports a failed removal through ec, so nothing is thrown out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // The path is what the pools record, while the name inside the JSON is what getArmatureData
  // looks up, so a test needs both.
  void armature(const std::string& path, const std::string& name) {
    fs::create_directories((root / path).parent_path());
    // The first raw string stops inside an open JSON quote and the second one closes it. The name
    // goes in unescaped, so it must not contain a quote or a backslash.
    std::ofstream(root / path) << R"({"textures": [], "texturesPng": [], "armatures": [{"name": ")"
                               << name << R"(", "size": [80, 120], "movements": [{"name": "stand",
                               "frames": 10}]}]})";
  }
  // The JSON names only the frame and no image, so the loader has to find the image from the
  // sheet's own path or from an argument.
  void sheet(const std::string& path, const std::string& frame) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << R"({"frames": {")" << frame << R"(": {"rect": [0, 0, 10, 10]}}})";
  }
};

// Members are built from top to bottom and depend on that order: dir must exist before its root
// becomes the search path, and w before the references into its root and director. Destruction
// runs in reverse, so the world is gone before the folder is deleted.
struct LoadMgrTest : ::testing::Test {
  ResourceDir dir;
  manager_test::ManagerWorld w;
  core::FileUtils& files =
      w.t.root.emplace<core::FileUtils>(std::vector<fs::path>{dir.root}, dir.root / "w");
  engine::armature::ArmatureDataManager& armatures =
      w.t.root.emplace<engine::armature::ArmatureDataManager>();
  LoadMgr& pools = w.t.root.emplace<LoadMgr>();
  engine::TextureCache& textures = w.director.getTextureCache();
  engine::SpriteFrameCache& frames = w.director.getSpriteFrameCache();

  // This looks up the key without loading, so asking does not itself put the texture into the
  // cache.
  bool cached(const std::string& path) const { return textures.getTextureForKey(path) != nullptr; }
};

// The second load adds a holder to the same texture. After the window's release the scene still
// holds it, so the cache, the pool entry and getRefMapTexture are unchanged; the scene's release
// clears all three at once, with no tick of the director in between.
TEST_F(LoadMgrTest, ATextureHeldByWindowAndSceneGoesWithTheLastOwner) {
  auto tex = pools.loadImage("image/bg/a.png", LoadMgr::WINDOW, "BagUI");
  ASSERT_TRUE(tex);
  pools.loadImage("image/bg/a.png", LoadMgr::SCENE, "main");
  EXPECT_EQ(pools.getRefMapTexture("image/bg/a.png"), tex);

  pools.releaseWindow("BagUI");
  EXPECT_TRUE(cached("image/bg/a.png"));
  EXPECT_TRUE(pools.hasPool(LoadMgr::IMAGE, "image/bg/a.png"));
  EXPECT_EQ(pools.getRefMapTexture("image/bg/a.png"), tex);

  pools.releaseScene("main");
  EXPECT_FALSE(cached("image/bg/a.png"));
  EXPECT_FALSE(pools.hasPool(LoadMgr::IMAGE, "image/bg/a.png"));
  EXPECT_EQ(pools.getRefMapTexture("image/bg/a.png"), nullptr);
}

TEST_F(LoadMgrTest, ReleasingAnOwnerTwiceIsHarmless) {
  pools.loadImage("image/bg/a.png", LoadMgr::WINDOW, "BagUI");
  pools.loadPlist("image/ui/BagUI/BagUI0.plist", "", LoadMgr::WINDOW, "BagUI");
  pools.releaseWindow("BagUI");
  pools.loadImage("image/bg/a.png", LoadMgr::SCENE, "main");  // loaded again by another owner
  pools.releaseWindow("BagUI");
  EXPECT_TRUE(cached("image/bg/a.png"));
  EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("image/ui/BagUI/BagUI0.plist"));
}

TEST_F(LoadMgrTest, ASheetRecordsItsImageOfTheSamePathAndGoesWithItsOwner) {
  // With an empty image argument the image path follows from the sheet: BagUI0.plist gives
  // BagUI0.png, which is recorded under the same owner and therefore goes with it.
  ASSERT_TRUE(pools.loadPlist("image/ui/BagUI/BagUI0.plist", "", LoadMgr::WINDOW, "BagUI"));
  EXPECT_TRUE(frames.getSpriteFrameByName("bag_bg.png"));
  EXPECT_EQ(pools.recordedBy(LoadMgr::WINDOW, "BagUI", LoadMgr::IMAGE),
            (std::set<std::string>{"image/ui/BagUI/BagUI0.png"}));
  EXPECT_TRUE(cached("image/ui/BagUI/BagUI0.png"));

  // An image path that is given is recorded as it stands, even when it does not match the name of
  // the sheet.
  pools.addPlistPool("image/ui/Win/Win.plist", "image/ui/Win/other.png", LoadMgr::SCENE, "fight");
  EXPECT_TRUE(pools.hasPool(LoadMgr::IMAGE, "image/ui/Win/other.png"));

  pools.releaseWindow("BagUI");
  EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("image/ui/BagUI/BagUI0.plist"));
  EXPECT_FALSE(frames.getSpriteFrameByName("bag_bg.png"));
  EXPECT_FALSE(cached("image/ui/BagUI/BagUI0.png"));
}

// A shared sheet loads like any other but leaves no record for its owner, neither for the sheet
// nor for its image. The window's release thus finds nothing to free, and the frames stay loaded.
TEST_F(LoadMgrTest, SharedSheetsAreNeverPooledNorFreed) {
  const std::string shared = "image/share/SharedSource.plist";
  ASSERT_TRUE(pools.loadPlist(shared, "", LoadMgr::WINDOW, "BagUI"));
  EXPECT_FALSE(pools.hasPool(LoadMgr::PLIST, shared));
  EXPECT_TRUE(pools.recordedBy(LoadMgr::WINDOW, "BagUI", LoadMgr::IMAGE).empty());
  pools.releaseWindow("BagUI");
  EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(shared));
  try {
    // MainUI0.plist counts as shared although it lies outside image/share, and removing it by hand
    // raises the assertion even though this test never loaded it.
    pools.removePlist("image/ui/MainUI/MainUI0.plist");
    FAIL();
  } catch (const core::AssertionFailure& e) {
    EXPECT_STREQ(e.what(), "共享资源被释放！！！");
  }
}

TEST_F(LoadMgrTest, RecordingWithoutPathOrOwnerKindIsAProgrammingError) {
  // The cases are an empty path, an owner kind of 0, and an empty path that arrives through
  // loadImage instead of a direct record.
  for (auto record : std::vector<std::function<void()>>{
           [&] { pools.addImagePool("", LoadMgr::WINDOW, "x"); },
           [&] { pools.addPool(LoadMgr::IMAGE, "a.png", 0, "x"); },
           [&] { pools.loadImage("", LoadMgr::SCENE, "main"); },
       }) {
    try {
      record();
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from the
      // test.
      ADD_FAILURE();
    } catch (const core::AssertionFailure& e) {
      EXPECT_STREQ(e.what(), "空对象！！！");
    }
  }
}

// An image held by a model owner gets a pool entry, but recordedBy lists nothing for that owner.
// The holder is therefore taken away one path at a time with removePool, using the same kind and
// name. A skeletal file under a model owner gets no pool entry at all.
TEST_F(LoadMgrTest, ModelOwnersHoldButAreNeverRecordedByName) {
  pools.addImagePool("image/m.png", LoadMgr::MODEL, "FightDataMgr");
  EXPECT_TRUE(pools.hasPool(LoadMgr::IMAGE, "image/m.png"));
  EXPECT_TRUE(pools.recordedBy(LoadMgr::MODEL, "FightDataMgr", LoadMgr::IMAGE).empty());
  pools.addArmaturePool("a.ExportJson", LoadMgr::MODEL, "FightDataMgr");
  EXPECT_FALSE(pools.hasPool(LoadMgr::JSON, "a.ExportJson"));
  pools.removePool(LoadMgr::IMAGE, "image/m.png", LoadMgr::MODEL, "FightDataMgr");
  EXPECT_FALSE(pools.hasPool(LoadMgr::IMAGE, "image/m.png"));
}

TEST_F(LoadMgrTest, ManualOwnersAreReleasedWithTheirOwner) {
  // A manual owner named after a window goes with the window's release.
  pools.loadImage("image/chat/face.png", LoadMgr::MANUAL, "ChatUI");
  pools.releaseWindow("ChatUI");
  EXPECT_FALSE(cached("image/chat/face.png"));

  // Any other manual owner goes when its feature releases it, also by command.
  pools.loadImage("image/map/war.jpg", LoadMgr::MANUAL, "FightDataMgr");
  // Neither name equals FightDataMgr, so these two releases must leave the map alone.
  pools.releaseScene("fight");
  pools.releaseWindow("BagUI");
  EXPECT_TRUE(cached("image/map/war.jpg"));
  core::command().run("LoadMgr releaseManual", {"FightDataMgr"});
  EXPECT_FALSE(cached("image/map/war.jpg"));
}

TEST_F(LoadMgrTest, AManualOwnerNamedAfterASceneGoesWhenTheSceneLeavesTheStack) {
  auto& sound = w.t.root.emplace<manager::SoundMgr>();
  (void)sound;
  auto& scenes = w.t.root.emplace<manager::SceneMgr>();
  for (const char* name : {"copyUI", "copy", "fight"}) {
    auto s = manager::GameScene::create();
    s->onShow = [](const core::Command::Args&) {};
    scenes.insertScene(name, s);
  }
  // The stack grows to copyUI, copy, fight. The first leaveScene takes off fight and uncovers
  // copy; the second takes off copy itself, and only then does the owner named "copy" lose its
  // map.
  scenes.enterScene("copyUI");
  scenes.enterScene("copy");
  pools.loadImage("image/map/next.jpg", LoadMgr::MANUAL, "copy");  // the next fight's map
  scenes.enterScene("fight");
  EXPECT_TRUE(cached("image/map/next.jpg"));  // the copy is only covered by the fight
  scenes.leaveScene();
  EXPECT_TRUE(cached("image/map/next.jpg"));
  scenes.leaveScene();  // the copy leaves the stack
  EXPECT_FALSE(cached("image/map/next.jpg"));
}

// A release only asks for a sweep, and the timer carries it out later. Two steps of 0.25 s reach
// the half second: loose.png goes and the request is cleared. With no new request, a further
// second leaves loose2.png in place.
TEST_F(LoadMgrTest, UnusedTexturesAreSweptAtMostOncePerHalfSecond) {
  textures.addImage("image/loose.png");  // nothing holds it
  pools.loadImage("image/bg/a.png", LoadMgr::WINDOW, "BagUI");
  EXPECT_FALSE(pools.isSweepRunning());
  pools.releaseWindow("BagUI");
  EXPECT_TRUE(pools.isSweepRunning());
  EXPECT_TRUE(pools.isSweepAsked());
  EXPECT_TRUE(cached("image/loose.png"));  // not at the release itself
  w.run(0.5, 0.25);
  EXPECT_FALSE(cached("image/loose.png"));
  EXPECT_FALSE(pools.isSweepAsked());

  textures.addImage("image/loose2.png");
  w.run(1, 0.25);
  EXPECT_TRUE(cached("image/loose2.png"));  // no sweep asked since the last one
  // Two requests before the next sweep are as good as one: loose2.png is gone half a second later.
  pools.removeUnused();
  pools.removeUnused();
  w.run(0.5, 0.25);
  EXPECT_FALSE(cached("image/loose2.png"));
}

TEST_F(LoadMgrTest, AsyncImageIsHeldWhenItArrives) {
  // The call returns before the image is cached, and the two ticks below let it arrive. By then
  // the scene must be its holder, otherwise releaseScene would leave the texture behind.
  pools.loadImageAsync("image/big.jpg", LoadMgr::SCENE, "copy");
  EXPECT_FALSE(cached("image/big.jpg"));
  w.director.tick(0.01);
  w.director.tick(0.01);
  ASSERT_TRUE(cached("image/big.jpg"));
  EXPECT_TRUE(pools.getRefMapTexture("image/big.jpg"));
  pools.releaseScene("copy");
  EXPECT_FALSE(cached("image/big.jpg"));
}

TEST_F(LoadMgrTest, CommandsReleaseSceneAndWindowOwners) {
  pools.loadImage("image/a.png", LoadMgr::SCENE, "main");
  pools.loadImage("image/b.png", LoadMgr::WINDOW, "BagUI");
  // The argument is the owner's name; the command frees the texture at once, just as the direct
  // call does.
  core::command().run("LoadMgr releaseScene", {"main"});
  core::command().run("LoadMgr releaseWindow", {"BagUI"});
  EXPECT_FALSE(cached("image/a.png"));
  EXPECT_FALSE(cached("image/b.png"));
}

TEST_F(LoadMgrTest, DisplayScenesReleaseTheirPoolWhenTheyLeaveTheTree) {
  auto scene = display::Scene::create();
  // The name is set before addRelease because it becomes the owner name under which the image is
  // held, as the holdersOf check shows.
  scene->name = "main";
  scene->addRelease("image/map/main.png");
  EXPECT_EQ(pools.holdersOf(LoadMgr::IMAGE, "image/map/main.png", LoadMgr::SCENE),
            (std::set<std::string>{"main"}));
  auto base = engine::Scene::create();
  // The base scene has to be running first, so that adding the child makes it enter the tree and
  // removing it makes it leave, which triggers the release.
  w.director.runWithScene(base);
  base->addChild(scene);
  scene->removeFromParent();
  EXPECT_FALSE(cached("image/map/main.png"));
}

TEST_F(LoadMgrTest, LeakCheckLogsTexturesLeftSinceTheSnapshot) {
  w.t.log->open("resource");
  textures.addImage("image/share/SharedSource.png");
  // The snapshot already contains SharedSource.png, so adding that image again below is no leak.
  // Only behind.png is new when the comparison runs.
  pools.recordOpenCached();
  textures.addImage("image/left/behind.png");
  textures.addImage("image/share/SharedSource.png");
  pools.compareOpenCached("BagUI");
  // The comparison is delayed: nothing is logged after 0.75 s, and one entry is there after 1.25 s
  // in total. That entry holds the window's name, the heading and the paths together.
  w.run(0.75, 0.25);
  EXPECT_TRUE(w.t.printedOn("resource").empty());
  w.run(0.5, 0.25);
  auto lines = w.t.printedOn("resource");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("BagUI"), std::string::npos);
  EXPECT_NE(lines[0].find("窗口没有释放的资源：\n"), std::string::npos);
  EXPECT_NE(lines[0].find("image/left/behind.png"), std::string::npos);
  EXPECT_EQ(lines[0].find("dumploadInfo"), std::string::npos);

  // This adds two entries to the one from the leak check, so the texture heading is found at index
  // 1.
  pools.showCacheInfo();
  lines = w.t.printedOn("resource");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("---------------- TextureInfo -------------"), std::string::npos);
}

TEST_F(LoadMgrTest, ReachabilityChangeLogsTheNetworkDescription) {
  w.t.log->open("net");
  // The event carries no network type; the handler asks the netInfo port, so the value must be set
  // before the dispatch. The static_cast relies on the port being a FixedNetInfo.
  static_cast<manager::ports::FixedNetInfo&>(manager::ports::netInfo()).set("wifi");
  core::eventMgr().dispatch("reachabilityChanged");
  auto lines = w.t.printedOn("net");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("net_info: wifi"), std::string::npos);
}

// ---- skeletal files and the fight preload -------------------------------------------------

TEST_F(LoadMgrTest, ArmatureFilesAreRecordedButNeverUnloaded) {
  const std::string glow = "image/armature/ui/glow/glow.ExportJson";
  pools.loadArmatureFileInfo(glow, LoadMgr::WINDOW, "RewardUI");
  EXPECT_TRUE(armatures.isArmatureFileLoaded(glow));
  EXPECT_TRUE(pools.hasPool(LoadMgr::JSON, glow));
  // For a skeletal file the release drops the pool record only; unlike a texture or a sheet, what
  // was parsed from it remains available.
  pools.releaseWindow("RewardUI");
  EXPECT_FALSE(pools.hasPool(LoadMgr::JSON, glow));
  EXPECT_TRUE(armatures.getArmatureData("glow"));  // the data stays

  pools.loadArmatureFileInfoTotem("fire", 3, LoadMgr::MODEL, "FightDataMgr");
  EXPECT_TRUE(armatures.getArmatureData("fire3"));
  EXPECT_FALSE(pools.hasPool(LoadMgr::JSON, "image/armature/fight/totem/fire3/fire3.ExportJson"));

  int done = 0;
  const std::string orc = LoadMgr::fightModelFile("orc");
  pools.loadArmatureFileInfoAsync(orc, LoadMgr::SCENE, "fight", [&] { ++done; });
  // The data is not there when the call returns. The callback runs once, after the world has
  // advanced.
  EXPECT_FALSE(armatures.getArmatureData("orc"));
  w.run(0.1, 0.05);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(armatures.getArmatureData("orc"));
}

TEST_F(LoadMgrTest, FightPreloadSkipsUnitsWithoutARowAndReportsProgress) {
  using trans::consts::kAttrMonster;
  using trans::consts::kAttrSoldier;
  using trans::consts::kAttrTotem;
  // Rows are keyed by unit kind and id. Monster 999 gets no row at all, and 8001 gets one with an
  // empty name, so both ways of having nothing to load are covered.
  w.units.rows[{kAttrSoldier, 101}] = "ranger";
  w.units.rows[{kAttrTotem, 7}] = "fire";
  w.units.rows[{kAttrMonster, 8001}] = "";  // a row that names no animation
  std::vector<std::pair<double, std::string>> progress;
  int done = 0;
  pools.loadFightModelListAsyncForWait(
      {{kAttrSoldier, 101, 0}, {kAttrMonster, 999, 0}, {kAttrMonster, 8001, 0}, {kAttrTotem, 7, 3}},
      [&] { ++done; },
      [&](double percent, const std::string& file) { progress.emplace_back(percent, file); });
  // fightModelCount is the number of files still to arrive. Of the four units two are finished
  // inside the call, which leaves ranger and fire3.
  EXPECT_EQ(pools.fightModelCount, 2);  // the monsters without a row or a name are done at once
  w.run(0.1, 0.05);
  ASSERT_EQ(progress.size(), 2u);
  // When ranger arrives, three of the four units are done: the two skipped ones and ranger itself,
  // so 3 * 100 / 4 = 75. The totem then brings it to 100.
  EXPECT_NEAR(progress[0].first, 300.0 / 4, 1e-9);
  EXPECT_EQ(progress[0].second, "image/armature/fight/model/ranger/ranger.ExportJson");
  EXPECT_DOUBLE_EQ(progress[1].first, 100);
  EXPECT_EQ(progress[1].second, "image/armature/fight/totem/fire3/fire3.ExportJson");
  EXPECT_EQ(pools.fightModelCount, 0);
  EXPECT_EQ(done, 0);  // always through the 0.1 s timer
  w.run(0.1, 0.05);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(armatures.getArmatureData("fire3"));
  EXPECT_FALSE(pools.hasPool(LoadMgr::JSON, "image/armature/fight/model/ranger/ranger.ExportJson"));
  // Another second must not fire the callback again.
  w.run(1);
  EXPECT_EQ(done, 1);
}

// With nothing to load the callback still waits for the timer: not yet at 0.05 s, but at 0.1 s. A
// list whose only unit has no row ends the same way, so a caller never gets the callback from
// inside its own call.
TEST_F(LoadMgrTest, AnEmptyFightPreloadIsDoneAfterATenthOfASecond) {
  int done = 0;
  pools.loadFightModelListAsyncForWait({}, [&] { ++done; });
  w.run(0.05, 0.05);
  EXPECT_EQ(done, 0);
  w.run(0.05, 0.05);
  EXPECT_EQ(done, 1);
  pools.loadFightModelListAsyncForWait({{trans::consts::kAttrSoldier, 5, 0}}, [&] { ++done; });
  w.run(0.1, 0.05);
  EXPECT_EQ(done, 2);  // every unit without a row
}

// A preload, an image and a single model are all pending when the cache is cleared. A full second
// later neither the callback nor any of the resources has turned up.
TEST_F(LoadMgrTest, ClearAsyncCacheCancelsPendingLoads) {
  w.units.rows[{trans::consts::kAttrSoldier, 101}] = "ranger";
  int done = 0;
  pools.loadFightModelListAsyncForWait({{trans::consts::kAttrSoldier, 101, 0}}, [&] { ++done; });
  pools.loadImageAsync("image/big.jpg", LoadMgr::SCENE, "copy");
  pools.loadFightModelAsync(101, trans::consts::kAttrSoldier);
  pools.clearAsyncCache();
  w.run(1, 0.05);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(armatures.getArmatureData("ranger"));
  EXPECT_FALSE(cached("image/big.jpg"));

  // The cancelled load must not leave the model marked as loaded or under way, because the same
  // request has to work again here.
  pools.loadFightModelAsync(101, trans::consts::kAttrSoldier);
  pools.loadFightModelAsync(404, trans::consts::kAttrSoldier);  // no row: nothing
  w.run(0.1, 0.05);
  EXPECT_TRUE(armatures.getArmatureData("ranger"));
}

TEST(TableUnitModelsTest, ReadsTheAnimationNameOfTheDesignRow) {
  testing_support::TestRoot t;
  t.root.emplace<core::FileUtils>(std::vector<fs::path>{fs::path(GC_FIXTURES) / "xls-hero-equip"},
                                  fs::path());
  t.root.emplace<server::StaticDataMgr>();
  manager::ports::TableUnitModels models;
  EXPECT_EQ(models.animationName(trans::consts::kAttrSoldier, 101), "ranger");
  EXPECT_EQ(models.animationName(trans::consts::kAttrSoldier, 99999), std::nullopt);
  // The id 101 exists for soldiers, so it is the kind alone that makes this lookup come back
  // empty.
  EXPECT_EQ(models.animationName(1, 101), std::nullopt);  // not a unit kind
}

}  // namespace

namespace {

TEST(ScenePoolTest, TheFirstUseInstallsThePoolOfTheRootsLoadMgrOrTheDefault) {
  {
    // The block ends the first root before the second is built, so each part sees only its own
    // services. LoadMgr has to be in the root before the first scenePool call, since that call
    // makes the choice.
    testing_support::TestRoot t;
    t.root.emplace<engine::Director>();
    t.root.emplace<manager::LoadMgr>();
    EXPECT_NE(dynamic_cast<manager::LoadMgrScenePool*>(&display::ports::scenePool()), nullptr);
    // The port returns the object that the root now holds, so the choice is made once and then
    // kept.
    EXPECT_EQ(&display::ports::scenePool(), t.root.find<display::ports::ScenePool>());
  }
  testing_support::TestRoot t;
  t.root.emplace<engine::Director>();
  EXPECT_NE(dynamic_cast<display::ports::DefaultScenePool*>(&display::ports::scenePool()), nullptr);
}

TEST(EffectPoolTest, TheRootsLoadMgrServesTheEffectsUnlessAPoolCameFirst) {
  {
    testing_support::TestRoot t;
    t.root.emplace<engine::Director>();
    t.root.emplace<manager::LoadMgr>();
    EXPECT_NE(dynamic_cast<manager::LoadMgrEffectPool*>(&display::ports::effectPool()), nullptr);
  }
  testing_support::TestRoot t;
  t.root.emplace<engine::Director>();
  // This pool is installed before LoadMgr is made, and LoadMgr must leave it in place instead of
  // putting its own over it.
  auto& own = t.root.install<display::ports::EffectPool>(
      std::make_unique<display::ports::DefaultEffectPool>());
  t.root.emplace<manager::LoadMgr>();
  EXPECT_EQ(&display::ports::effectPool(), &own);
}

}  // namespace
