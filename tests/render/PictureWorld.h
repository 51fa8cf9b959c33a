#pragma once
// A test world for pictures: the runtime core, the files of res/ (shaders) and a scratch
// folder of made-up images, the director with a running scene, and the drawing back end
// off screen. Tests that get no world skip: the machine cannot make such an OpenGL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scene.h"
#include "platform/render/Backend.h"
#include "support/TestRoot.h"

namespace picture_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};
inline std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}
inline bool near(Rgb a, Rgb b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// A picture read back from the frame: pixel (x, y) counts from the bottom-left.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> px;
  Rgb at(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  // The box around every pixel that differs from the background, or none.
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < 0; }
  };
  Box inkBox(Rgb background, int tolerance = 8) const {
    Box b;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (near(at(x, y), background, tolerance)) continue;
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  }
};

// The OpenGL that the worlds of a test ask for (tests drawn under both set it).
inline render::GlApi& apiForWorlds() {
  static render::GlApi api = render::GlApi::kAuto;
  return api;
}

class PictureWorld {
 public:
  static constexpr int kWidth = 1136, kHeight = 640;

  PictureWorld(int width = kWidth, int height = kHeight) {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    files.addSearchPath(scratch);
    scene = engine::Scene::create();
    director.runWithScene(scene);
    render::BackendOptions options;
    options.display.width = width;
    options.display.height = height;
    options.display.api = apiForWorlds();
    options.sound = false;
    backend = render::Backend::open(director, options, error);
  }
  ~PictureWorld() {
    backend.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }

  // One frame drawn and read back.
  Picture frame() {
    director.tick(1.0 / 60);
    backend->drawFrame();
    Picture p;
    p.width = backend->display().width();
    p.height = backend->display().height();
    p.px = backend->readFrame();
    return p;
  }

  // Writes a made-up image (width x height, colour per pixel from the top-left) under the
  // scratch folder and returns its resource name.
  template <class Fn>
  std::string image(const std::string& name, int width, int height, Fn colourAt) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Rgb c = colourAt(x, y);  // y from the top
        std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        px[i] = static_cast<std::uint8_t>(c.r), px[i + 1] = static_cast<std::uint8_t>(c.g);
        px[i + 2] = static_cast<std::uint8_t>(c.b), px[i + 3] = 255;
      }
    }
    std::string err;
    EXPECT_TRUE(render::writePng((scratch / name).string(), px, width, height, err)) << err;
    return name;
  }

  std::string error;
  std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                  ("gc_pictures_" + std::to_string(::getpid()));
  testing_support::TestRoot t;
  core::FileUtils& files = t.root.emplace<core::FileUtils>(
      std::vector<std::filesystem::path>{GC_SOURCE_DIR "/res"},
      std::filesystem::temp_directory_path() / "gc_pictures_write/");
  engine::Director& director = t.root.emplace<engine::Director>();
  std::shared_ptr<engine::Scene> scene;
  std::unique_ptr<render::Backend> backend;
};

// Makes the world, or skips the test when no context can be made here.
#define GC_PICTURE_WORLD(var, ...)                                                  \
  picture_test::PictureWorld var{__VA_ARGS__};                                      \
  if (!var.backend) GTEST_SKIP() << "no OpenGL context off screen: " << var.error

// Where a node's box lands on the screen.
inline engine::Rect worldRect(const engine::Node& n) {
  engine::Size s = n.getContentSize();
  return n.getNodeToWorldTransform().apply(engine::Rect{0, 0, s.width, s.height});
}

inline bool isUnder(const engine::Node& n, const engine::Node& top) {
  for (auto p = n.getParent(); p; p = p->getParent())
    if (p.get() == &top) return true;
  return false;
}

// Pixels of the rectangle that differ from its most common colour.
inline int inkIn(const Picture& p, engine::Rect r) {
  std::map<std::tuple<int, int, int>, int> counts;
  int x0 = std::max(0, static_cast<int>(r.getMinX())), x1 = std::min(p.width, static_cast<int>(r.getMaxX()));
  int y0 = std::max(0, static_cast<int>(r.getMinY())), y1 = std::min(p.height, static_cast<int>(r.getMaxY()));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Rgb c = p.at(x, y);
      ++counts[{c.r / 16, c.g / 16, c.b / 16}];
    }
  int most = 0, all = 0;
  for (auto& [k, n] : counts) most = std::max(most, n), all += n;
  return all - most;
}

}  // namespace picture_test
