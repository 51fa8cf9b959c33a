#pragma once
// Display: the SDL video subsystem, one window and its OpenGL context: OpenGL ES 2, or an
// OpenGL 3.3 core context where the driver offers no ES (or when asked for). Off screen it
// uses SDL's "offscreen" video driver, which makes the context through Mesa's EGL with no
// display server (software rasterised on a machine without a GPU), so pictures can be
// taken anywhere. One display at a time per process.
#include <memory>
#include <string>

struct SDL_Window;

namespace render {

// Which OpenGL the context speaks. Automatic: ES 2 first, then 3.3 core.
enum class GlApi { kAuto, kEs2, kCore33 };

struct DisplayOptions {
  bool offscreen = true;   // no window on screen
  int width = 1136;        // window (or off-screen surface) size in pixels
  int height = 640;
  bool resizable = true;
  std::string title = "client";
  GlApi api = GlApi::kAuto;
};

class Display {
 public:
  // None, with the reason in error, when SDL or the context cannot be started.
  static std::unique_ptr<Display> open(const DisplayOptions& options, std::string& error);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // The drawable size in pixels (follows window resizes).
  int width() const;
  int height() const;
  bool offscreen() const { return offscreen_; }
  // True for a desktop core context (3.3 or later), false for OpenGL ES.
  bool coreProfile() const { return core_; }
  void swap();
  SDL_Window* window() const { return window_; }
  // "OpenGL ES 3.2 Mesa ... | llvmpipe ..."
  const std::string& description() const { return description_; }

 private:
  Display() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = true;
  bool core_ = false;
  std::string description_;
};

}  // namespace render
