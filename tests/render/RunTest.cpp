// The seen frame loop off screen: pictures of what shows, named after it.
#include "platform/render/Run.h"

#include <gtest/gtest.h>

#include "PictureWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "platform/engine/Layer.h"

namespace {

TEST(RunShown, WritesAPictureOfEachSceneAndWindowThatShows) {
  picture_test::PictureWorld w;
  if (!w.backend) GTEST_SKIP() << "no OpenGL ES context off screen: " << w.error;
  w.backend.reset();  // the run opens its own
  auto window = engine::LayerColor::create({0, 0, 255, 255}, 100, 100);
  int frames = 0;
  auto frame = [&](double dt) {
    ++frames;
    if (frames == 10) {
      w.scene->addChild(window);
      core::eventMgr().dispatch(core::EventType::ShowWinName, core::Value("Bag UI"));
    }
    if (frames == 20) core::eventMgr().dispatch(core::EventType::ShowWinName, core::Value("Bag UI"));
    w.director.tick(dt);
  };
  render::RunOptions o;
  o.screenshots = w.scratch / "shots";
  o.shotEvery = 1;
  o.seconds = 2;
  o.shownAtStart = "common";
  std::string error;
  ASSERT_EQ(render::runShown(w.director, frame, o, error), 0) << error;
  for (const char* f : {"common.png", "Bag_UI.png", "Bag_UI-2.png", "play-1.png", "play-2.png"}) {
    EXPECT_TRUE(std::filesystem::exists(o.screenshots / f)) << f;
  }
  EXPECT_EQ(frames, 120);
  EXPECT_TRUE(w.t.printedOn("error").empty());
}

}  // namespace
