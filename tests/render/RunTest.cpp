// The seen frame loop off screen: pictures of what shows, named after it.
#include "platform/render/Run.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "PictureWorld.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Settling.h"

namespace {

// The frame callback plays the game's part: it counts its calls, announces the window at frames 10
// and 20 and ticks the director. The expected files follow from that and the options: the name
// given for the start, the announced name with its space turned into an underscore, a second
// picture numbered -2, and one play picture for each of the two seconds.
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
    // The same name again, with the window still in the scene: the second showing must get its own
    // file and not replace the first.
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
  // Two seconds at 60 frames a second make 120 calls, so the callback runs exactly once per frame.
  EXPECT_EQ(frames, 120);
  EXPECT_TRUE(w.t.printedOn("error").empty());
}

// An entrance in two parts with a pause between them (the second waits on a timer, as a
// result window's steps do): the picture is of its end, once it has stood still.
TEST(RunShown, PicturesAWindowOnceItsWholeEntranceHasEnded) {
  picture_test::PictureWorld w;
  if (!w.backend) GTEST_SKIP() << "no OpenGL ES context off screen: " << w.error;
  w.backend.reset();
  auto window = engine::LayerColor::create({255, 0, 0, 255}, 200, 200);
  int frames = 0;
  // With dt at 1/60, 0.25 s is 15 frames and 0.3 s is 18, so the second part starts at frame 38.
  constexpr int kShown = 5, kSecondPart = kShown + 15 + 18;  // 0.25 s of the first part, a 0.3 s pause
  auto frame = [&](double dt) {
    ++frames;
    if (frames == kShown) {
      w.scene->addChild(window);
      window->runAction(engine::MoveBy::create(0.25, {10, 0}));
      core::eventMgr().dispatch(core::EventType::ShowWinName, core::Value("Result"));
    }
    // From about frame 20 until here no action runs on the window, so the settled callback already
    // answers true. A run that took its picture at the first still frame would catch the window
    // red.
    if (frames == kSecondPart) {
      // The colour changes only after the second move has ended, so blue in the picture proves
      // that the whole entrance was waited for.
      window->runAction(engine::Sequence::create(engine::MoveBy::create(0.25, {10, 0}), engine::CallFunc::create([&] {
        window->setColor({0, 0, 255});
      })));
    }
    w.director.tick(dt);
  };
  render::RunOptions o;
  o.screenshots = w.scratch / "shots";
  o.seconds = 2;
  o.shownNode = [&](const std::string&) -> engine::NodePtr { return window; };
  o.settled = [&](const std::string&) { return !engine::playsToAnEnd(*window); };
  std::string error;
  ASSERT_EQ(render::runShown(w.director, frame, o, error), 0) << error;
  SDL_Surface* raw = IMG_Load((o.screenshots / "Result.png").string().c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  // The conversion fixes the byte order to red, green, blue, alpha whatever the file holds, so
  // byte 0 of a pixel is red and byte 2 is blue below.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  long red = 0, blue = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      red += row[4 * x] > 200 && row[4 * x + 2] < 50;
      blue += row[4 * x + 2] > 200 && row[4 * x] < 50;
    }
  }
  SDL_FreeSurface(s);
  EXPECT_EQ(red, 0) << "pictured before the entrance's second part";
  EXPECT_GT(blue, 0);
}

// A window that shows under a dark cover (a notice fading out) and closes soon after the
// cover goes: its picture is of it lit, not of the cover.
TEST(RunShown, PicturesAWindowOnlyOnceItIsLitEvenWhenItClosesSoonAfter) {
  picture_test::PictureWorld w;
  if (!w.backend) GTEST_SKIP() << "no OpenGL ES context off screen: " << w.error;
  w.backend.reset();
  auto window = engine::Node::create();
  for (int i = 0; i < 40; ++i) {
    // The shade runs from 60 to 216 and so stays within a byte, giving forty strips of different
    // colours instead of one flat area.
    const auto shade = static_cast<std::uint8_t>(60 + i * 4);
    auto square = engine::LayerColor::create({shade, static_cast<std::uint8_t>(255 - shade), 128, 255}, 40, 200);
    square->setPosition(i * 40, 0);
    window->addChild(square);
  }
  auto cover = engine::LayerColor::create({0, 0, 0, 255}, 4000, 4000);
  int frames = 0;
  // The cover goes at frame 65 and the window at 77, which leaves twelve frames, 0.2 s, to picture
  // it lit.
  constexpr int kShown = 5, kUncovered = kShown + 60, kClosed = kUncovered + 12;
  auto frame = [&](double dt) {
    ++frames;
    if (frames == kShown) {
      w.scene->addChild(window);
      w.scene->addChild(cover, 10);
      core::eventMgr().dispatch(core::EventType::ShowWinName, core::Value("Covered"));
    }
    if (frames == kUncovered) cover->removeFromParent();
    if (frames == kClosed) window->removeFromParent();
    w.director.tick(dt);
  };
  render::RunOptions o;
  o.screenshots = w.scratch / "shots";
  o.seconds = 2;
  o.shownNode = [&](const std::string&) -> engine::NodePtr { return window; };
  // Always settled, so only the cover can be a reason for the run to wait.
  o.settled = [](const std::string&) { return true; };
  std::string error;
  ASSERT_EQ(render::runShown(w.director, frame, o, error), 0) << error;
  SDL_Surface* raw = IMG_Load((o.screenshots / "Covered.png").string().c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch, which may be more than four bytes per pixel, and copied without
    // that padding so the buffer is exactly width x height x 4.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    rgba.insert(rgba.end(), row, row + 4 * s->w);
  }
  // The size is copied out first, because the surface is gone after the next line.
  const int width = s->w, height = s->h;
  SDL_FreeSurface(s);
  EXPECT_TRUE(render::litFrame(rgba, width, height)) << "pictured under its cover";
}

}  // namespace
