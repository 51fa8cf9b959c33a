#include "platform/render/Display.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

namespace render {

namespace {
bool g_open = false;
// A window and context closed by their owner are kept (hidden) for the next off-screen
// display of the same size and API, or until the process ends: making a context costs a
// lot on the software rasteriser, and unloading the driver would lose track of what it
// allocated.
struct Spare {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int width = 0, height = 0;
  std::string description;
  bool offscreen = true;
  bool core = false;
} g_spare;

bool fits(const Spare& spare, const DisplayOptions& options) {
  const bool apiFits = options.api == GlApi::kAuto || (options.api == GlApi::kCore33) == spare.core;
  return options.offscreen && spare.window && spare.offscreen && spare.width == options.width &&
         spare.height == options.height && apiFits;
}

// The window is made for one kind of context (EGL picks its surface's configuration by the
// API), so each try makes a window of its own.
bool tryContext(const DisplayOptions& options, bool core, SDL_Window*& window, SDL_GLContext& context,
                std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.offscreen) {
    flags |= SDL_WINDOW_HIDDEN;
  } else {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  }
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            options.width, options.height, flags);
  if (!window) {
    error = std::string("window: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string(core ? "OpenGL 3.3 core context: " : "OpenGL ES context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& options, std::string& error) {
  if (g_open) {
    error = "a display is open already";
    return nullptr;
  }
  if (fits(g_spare, options)) {
    std::unique_ptr<Display> d(new Display());
    d->window_ = g_spare.window;
    d->context_ = g_spare.context;
    d->description_ = g_spare.description;
    d->core_ = g_spare.core;
    g_spare = Spare{};
    SDL_GL_MakeCurrent(d->window_, d->context_);
    g_open = true;
    return d;
  }
  bool videoHeld = false;
  if (g_spare.window) {
    SDL_GL_DeleteContext(g_spare.context);
    SDL_DestroyWindow(g_spare.window);
    // On the same video driver the spare's hold on the subsystem passes to this display,
    // so the graphics driver stays loaded (see Spare).
    videoHeld = g_spare.offscreen == options.offscreen;
    g_spare = Spare{};
    if (!videoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (!videoHeld) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touch screens send finger events; the mouse events SDL would make of them are not
    // wanted twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("video: ") + SDL_GetError();
      return nullptr;
    }
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool core = options.api == GlApi::kCore33;
  bool made = tryContext(options, core, window, context, error);
  if (!made && options.api == GlApi::kAuto) {
    // A desktop driver without ES: the same drawing through a core context.
    const std::string esError = error;
    core = true;
    made = tryContext(options, core, window, context, error);
    if (!made) error = esError + "; " + error;
  }
  if (!made) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, context);
  if (!options.offscreen) SDL_GL_SetSwapInterval(1);
  std::unique_ptr<Display> d(new Display());
  d->window_ = window;
  d->context_ = context;
  d->offscreen_ = options.offscreen;
  d->core_ = core;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  d->description_ = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
  g_open = true;
  return d;
}

Display::~Display() {
  g_open = false;
  if (!g_spare.window) {
    if (!offscreen_) SDL_HideWindow(window_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    g_spare = Spare{window_, static_cast<SDL_GLContext>(context_), w, h, description_, offscreen_, core_};
    return;
  }
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Display::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Display::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Display::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace render

// The graphics driver (Mesa's rasteriser and its compiler, and the desktop OpenGL library
// of a core context) keeps allocations for the life of the process; the leak checker of
// sanitized builds is told to pass over them, and only them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa\n"
         "leak:libglapi\n"
         "leak:libGLESv2\n"
         "leak:libGL.so\n";
}
