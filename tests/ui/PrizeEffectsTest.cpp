/*
 * Plays the prize effects on a test scene and checks what is on screen at given frames. Time
 * passes only through w.frames, at 60 frames a second, while the armatures run at 24, so 18
 * armature frames take 45 steps. A prize box falls, holds at frame 18 under a tap layer, and a tap
 * runs the callback and starts the open effect, whose end shrinks the box away. The other effects
 * play once and call back, or stay until switched off. The armature files used are read back from
 * LoadMgr by owner and kind.
 */
#include "ui/PrizeEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DisplayTestRoot.h"
#include "manager/LoadMgr.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace {

using display::ArmatureSprite;
using manager::LoadMgr;

// The visible size is the design size here: cx 568, cy 320, so the box corner (bx, by)
// is (253, 630).
constexpr double kBx = 253, kBy = 630;

// Members are built in the order they are declared, so w must stay first: the two below it are
// emplaced into its root.
struct PrizeEffects : ::testing::Test {
  display_test::DisplayRoot w;
  engine::armature::ArmatureDataManager& armatures =
      w.t.root.emplace<engine::armature::ArmatureDataManager>();
  LoadMgr& pools = w.t.root.emplace<LoadMgr>();

  // Gives null both when no child has the name and when the child is not an ArmatureSprite.
  std::shared_ptr<ArmatureSprite> effect(const engine::NodePtr& parent, const char* name) {
    return std::dynamic_pointer_cast<ArmatureSprite>(parent->getChildByName(name));
  }
  // Searches the whole call log, so a sound from any earlier moment of the test counts too.
  bool played(const std::string& sound) {
    const auto& calls = w.director.getAudioEngine().getCalls();
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.find("playEffect " + sound) != std::string::npos;
    });
  }
  // Looks at direct children only. The texture is tested before its path because a sprite may have
  // none.
  bool hasCaption(const std::string& image) {
    for (const auto& c : w.scene->getChildren()) {
      auto* s = dynamic_cast<engine::Sprite*>(c.get());
      if (s && s->getTexture() && s->getTexture()->getPath() == image) return true;
    }
    return false;
  }
  // Keeps the order in which recordedBy yields the files, so the expected lists must be written in
  // that order.
  std::vector<std::string> recorded(const std::string& owner, int kind) {
    auto files = pools.recordedBy(kind, owner, LoadMgr::JSON);
    return {files.begin(), files.end()};
  }
};

TEST_F(PrizeEffects, BoxDropsWaitsForATapAndOpens) {
  int opened = 0;
  ui::showPrizeBox(
      w.scene, [&] { ++opened; }, "copy", LoadMgr::SCENE);
  auto box = effect(w.scene, "baox-tx-03");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getPosition(), (engine::Vec2{kBx + 322, kBy - 275}));
  EXPECT_EQ(box->getLocalZOrder(), 5);
  EXPECT_TRUE(played("sound/ui/fallbox.mp3"));
  EXPECT_TRUE(hasCaption("image/ui/CopyUI/txt/txt_get_box.png"));

  int frames = 0;
  // The limit of 120 frames ends the loop if the tap layer does not appear. The assertion after it
  // then fails the test instead of letting it hang.
  while (!w.scene->getChildByTag(ui::kPrizeTapTag) && frames < 120) {
    w.frames(1);
    ++frames;
  }
  ASSERT_NE(w.scene->getChildByTag(ui::kPrizeTapTag), nullptr);
  EXPECT_NEAR(frames, 45, 2);  // frame 18 of 20 at 24 per second
  EXPECT_EQ(box->getCurrentFrameIndex(), 18);
  auto hint = effect(w.scene, "jqys-1");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getPosition(), (engine::Vec2{kBx, kBy}));
  // One below the box's 5, so the hint is drawn behind the box.
  EXPECT_EQ(hint->getLocalZOrder(), 4);
  EXPECT_EQ(hint->getScale(), 2);
  auto layer = w.scene->getChildByTag(ui::kPrizeTapTag);
  EXPECT_EQ(layer->getLocalZOrder(), 5);
  // Twice the centre (568, 320), which is the whole visible area: a tap need not hit the box.
  EXPECT_EQ(layer->getContentSize(), (engine::Size{1136, 640}));
  w.frames(30);
  EXPECT_EQ(box->getCurrentFrameIndex(), 18);  // held closed while it waits
  EXPECT_EQ(opened, 0);

  // The tap is queued here and handled while the next frame runs, so a frame must pass before its
  // effects are checked.
  w.director.injectTap({500, 300});
  w.frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(played("sound/ui/openbox.mp3"));
  EXPECT_EQ(box->getCurrentFrameIndex(), 19);
  // With the layer gone, a second tap has nothing to hit and cannot open the box again.
  EXPECT_EQ(w.scene->getChildByTag(ui::kPrizeTapTag), nullptr);
  EXPECT_EQ(hint->getParent(), nullptr);
  auto open = effect(w.scene, "jqys-2");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->getPosition(), (engine::Vec2{kBx + 100, kBy - 100}));
  EXPECT_EQ(open->getLocalZOrder(), 5);
  EXPECT_EQ(open->getScale(), 2);
  // Checked after the tap, because the open effect joins the other two only then.
  EXPECT_EQ(recorded("copy", LoadMgr::SCENE),
            (std::vector<std::string>{"image/armature/scene/copy/baox-tx-03/baox-tx-03.ExportJson",
                                      "image/armature/scene/copy/jqys-1/jqys-1.ExportJson",
                                      "image/armature/scene/copy/jqys-2/jqys-2.ExportJson"}));

  // 18 / 24 = 0.75 s, or 45 steps, and one more.
  w.frames(46);  // the open effect completes (18 frames at 24 per second)
  EXPECT_FALSE(open->isVisible());
  EXPECT_EQ(box->getParent(), w.scene);
  EXPECT_LT(box->getOpacity(), 255);
  // 0.5 s is 30 steps, with two to spare for the removal.
  w.frames(32);  // the box shrinks and fades in 0.5 s, then both go
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_EQ(open->getParent(), nullptr);
  // The local pointer keeps the box alive after it left the scene, so its final scale can still be
  // read.
  EXPECT_NEAR(box->getScale(), 0.2, 1e-9);
  EXPECT_EQ(opened, 1);
}

TEST_F(PrizeEffects, ABoxTakenAwayBeforeItLandsNeverOpens) {
  int opened = 0;
  ui::showPrizeBox(
      w.scene, [&] { ++opened; }, "CopyUI", LoadMgr::WINDOW);
  // Ten steps are 1/6 s, about armature frame 4, well before the box would land at 18. The 60
  // steps after the removal go past the moment when the tap layer would have come.
  w.frames(10);
  effect(w.scene, "baox-tx-03")->removeFromParent();
  w.frames(60);
  EXPECT_EQ(w.scene->getChildByTag(ui::kPrizeTapTag), nullptr);
  EXPECT_EQ(effect(w.scene, "jqys-1"), nullptr);
  EXPECT_EQ(opened, 0);
}

TEST_F(PrizeEffects, ATapAfterTheBoxWentStillPlaysTheOpenEffect) {
  int opened = 0;
  ui::showPrizeBox(
      w.scene, [&] { ++opened; }, "CopyUI", LoadMgr::WINDOW);
  for (int i = 0; i < 120 && !w.scene->getChildByTag(ui::kPrizeTapTag); ++i) w.frames(1);
  ASSERT_NE(w.scene->getChildByTag(ui::kPrizeTapTag), nullptr);
  // Here the box goes after the tap layer has come, so the tap still has something to hit.
  effect(w.scene, "baox-tx-03")->removeFromParent();
  w.director.injectTap({500, 300});
  w.frames(1);
  EXPECT_EQ(opened, 1);
  auto open = effect(w.scene, "jqys-2");
  ASSERT_NE(open, nullptr);
  // The same place as with the box present, so it does not depend on the box node.
  EXPECT_EQ(open->getPosition(), (engine::Vec2{kBx + 100, kBy - 100}));
  w.frames(48);  // completes with no box to shrink: it simply goes
  EXPECT_EQ(open->getParent(), nullptr);
}

TEST_F(PrizeEffects, RewardEffectPlaysThenGoesAndCallsDone) {
  int done = 0;
  ui::showReward(
      w.scene, [&] { ++done; }, "StoryUI", LoadMgr::WINDOW);
  auto fx = effect(w.scene, "jqys-3");
  ASSERT_NE(fx, nullptr);
  // 200 to the left of and 200 above the centre (568, 320).
  EXPECT_EQ(fx->getPosition(), (engine::Vec2{368, 520}));
  EXPECT_TRUE(hasCaption("image/ui/CopyUI/txt/txt_get_prize.png"));
  // The folder is scene/copy although the owner is StoryUI and the kind is WINDOW: these two
  // decide where the file is recorded, not where it is loaded from.
  EXPECT_EQ(recorded("StoryUI", LoadMgr::WINDOW),
            (std::vector<std::string>{"image/armature/scene/copy/jqys-3/jqys-3.ExportJson"}));
  w.frames(55);
  EXPECT_EQ(done, 0);
  int frames = 0;
  // Together with the 55 steps above, this bounds the end of the effect to steps 56 to 75.
  while (done == 0 && frames < 20) {
    w.frames(1);
    ++frames;
  }
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(fx->isVisible());
  EXPECT_EQ(fx->getParent(), w.scene);  // taken away on the next frame
  w.frames(1);
  EXPECT_EQ(fx->getParent(), nullptr);
  // A further second shows that the callback does not run twice.
  w.frames(60);
  EXPECT_EQ(done, 1);
}

TEST_F(PrizeEffects, NewActPlaysAtItsCornerAndCallsDone) {
  auto panel = engine::Node::create();
  w.scene->addChild(panel);
  int done = 0;
  ui::showNewAct(
      panel, [&] { ++done; }, "TempleUI", LoadMgr::WINDOW);
  auto fx = effect(panel, "jfzj-tx-01");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->getPosition(), (engine::Vec2{10, 55}));
  // 20 / 24 s is 50 steps, so the callback is due between step 49 and step 51.
  w.frames(49);  // 20 frames at 24 per second
  EXPECT_EQ(done, 0);
  w.frames(2);
  EXPECT_EQ(done, 1);
}

TEST_F(PrizeEffects, HighlightIsAddedOnceAndTakenAwayNextFrame) {
  auto cell = engine::Node::create();
  w.scene->addChild(cell);
  EXPECT_EQ(ui::setNewAct(cell, false), nullptr);
  EXPECT_EQ(cell->getChildrenCount(), 0u);

  auto act =
      ui::setNewAct(cell, true, engine::Vec2{40, 30}, 6, "TempleUI", 0, engine::Vec2{0.5, 0.8});
  ASSERT_NE(act, nullptr);
  // A repeated call with default arguments returns the highlight that is there. The checks below
  // still find the first call's position, order and scale, so the defaults overwrite nothing.
  EXPECT_EQ(ui::setNewAct(cell, true), act);
  EXPECT_EQ(cell->getChildrenCount(), 1u);
  EXPECT_EQ(ui::newActOf(*cell), act);
  EXPECT_EQ(act->getArmatureName(), "xjfss-tx-01");
  EXPECT_EQ(act->getPosition(), (engine::Vec2{40, 30}));
  EXPECT_EQ(act->getLocalZOrder(), 6);
  EXPECT_EQ(act->getScaleX(), 0.5);
  EXPECT_EQ(act->getScaleY(), 0.8);
  EXPECT_EQ(
      recorded("TempleUI", LoadMgr::WINDOW),
      (std::vector<std::string>{"image/armature/ui/TempleUI/xjfss-tx-01/xjfss-tx-01.ExportJson"}));

  EXPECT_EQ(ui::setNewAct(cell, false), nullptr);
  // The lookup stops finding the highlight at once, although the paused node stays in the cell
  // until the next frame.
  EXPECT_EQ(ui::newActOf(*cell), nullptr);
  EXPECT_TRUE(act->getPlayer().isPaused());
  EXPECT_EQ(act->getParent(), cell);
  w.frames(1);
  EXPECT_EQ(act->getParent(), nullptr);
  // act is still held here, so the new highlight cannot take over its address and the comparison
  // is meaningful.
  EXPECT_NE(ui::setNewAct(cell, true), act);  // a later show makes a new one
}

}  // namespace
