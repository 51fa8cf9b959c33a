/*
 * Connects SDL's window, input and sound to the engine's director. open builds the parts and
 * registers the renderer as the director's pass drawer; a frame is then pumpEvents, drawFrame and
 * present, in that order. Input goes through handle, which converts positions with toWorld and
 * keeps the touches that are down in mouseDown_ and fingers_. Text goes to the first edit box
 * being edited in the last draw pass, and followKeyboard matches SDL's text input to whether there
 * is one.
 */
#include "platform/render/Backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/render/Sound.h"

namespace render {

namespace {
// Looks the log up without requiring it, so a message is dropped quietly when there is no service
// root or no log.
void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}
void dispatch(std::string_view name) {
  core::Services* root = core::Services::currentOrNull();
  if (core::EventMgr* events = root ? root->find<core::EventMgr>() : nullptr) events->dispatch(name);
}
constexpr std::uint32_t kSecondCloseMs = 3000;
constexpr std::string_view kReachabilityChanged = "reachabilityChanged";
}  // namespace

Backend::Backend(engine::Director& director) : director_(director) {}

std::unique_ptr<Backend> Backend::open(engine::Director& director, const BackendOptions& options,
                                       std::string& error) {
  std::unique_ptr<Backend> b(new Backend(director));
  // The display comes first because opening it makes the GL context current for the renderer. On
  // failure the half-built backend is destroyed, which the destructor allows for: its resets
  // accept empty pointers.
  b->display_ = Display::open(options.display, error);
  if (!b->display_) return nullptr;
  b->renderer_ = std::make_unique<Renderer>();
  if (options.sound) b->sound_ = std::make_unique<Sound>();
  director.setPassDrawer(b->renderer_.get());
  director.setFrameSize({static_cast<double>(b->display_->width()),
                         static_cast<double>(b->display_->height())});
  return b;
}

Backend::~Backend() {
  // Another drawer may have been set since open; only this backend's own is taken away.
  if (director_.getPassDrawer() == renderer_.get()) director_.setPassDrawer(nullptr);
  if (textInput_) SDL_StopTextInput();
  sound_.reset();
  // Goes before the display, while the GL context still exists.
  renderer_.reset();
  display_.reset();
}

// Computed afresh on each call, so drawing and input both follow a resize.
Target Backend::target() const {
  return Target::fit(director_, display_->width(), display_->height());
}

// Window units can differ from drawable pixels on a high-density screen, and SDL counts y from the
// top while the target counts from the bottom. With a 568x320 window drawn at 1136x640, the point
// (100, 20) becomes pixel (200, 600).
engine::Vec2 Backend::toWorld(int windowX, int windowY) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(display_->window(), &ww, &wh);
  double kx = ww > 0 ? static_cast<double>(display_->width()) / ww : 1;
  double ky = wh > 0 ? static_cast<double>(display_->height()) / wh : 1;
  return target().toWorld(windowX * kx, display_->height() - windowY * ky);
}

// Forgetting the touches matters as much as cancelling them: a later move or release of the same
// button or finger finds no entry and is ignored, so the director gets no end after a cancel.
void Backend::cancelTouches() {
  engine::Vec2 at{};
  if (mouseDown_) director_.injectTouchCancelled(0, at);
  for (auto& [finger, id] : fingers_) director_.injectTouchCancelled(id, at);
  mouseDown_ = false;
  fingers_.clear();
}

void Backend::enterBackground() {
  // Minimised, hidden and the system's own notice can all arrive for one change; the flag lets the
  // first through. Likewise the SHOWN of a new window finds background_ false and sends no
  // foreground event.
  if (background_) return;
  background_ = true;
  cancelTouches();
  dispatch(core::EventType::EnterBackground);
}

void Backend::enterForeground() {
  if (!background_) return;
  background_ = false;
  dispatch(core::EventType::EnterForeground);
  dispatch(kReachabilityChanged);
}

void Backend::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        std::uint32_t now = SDL_GetTicks();
        if (closedOnce_ && now - lastClose_ < kSecondCloseMs) {
          quit_ = true;
        } else {
          director_.injectBackKey();
        }
        closedOnce_ = true;
        lastClose_ = now;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Asks the display for its size because the event carries window units, not drawable
        // pixels.
        director_.setFrameSize({static_cast<double>(display_->width()),
                                static_cast<double>(display_->height())});
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        cancelTouches();
      } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        enterBackground();
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        enterForeground();
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        mouseDown_ = true;
        director_.injectTouchBegan(0, toWorld(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) director_.injectTouchMoved(0, toWorld(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        director_.injectTouchEnded(0, toWorld(e.button.x, e.button.y));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 0, wh = 0;
      // Finger positions are fractions of the window, so they are scaled to window units first:
      // 0.5 across a 568 wide window is 284.
      SDL_GetWindowSize(display_->window(), &ww, &wh);
      engine::Vec2 at = toWorld(static_cast<int>(e.tfinger.x * ww), static_cast<int>(e.tfinger.y * wh));
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;
        // Ids count up and are not reused, which keeps 0 for the mouse: after fingers 1 and 2
        // lift, the next one is 3.
        int id = nextFinger_++;
        fingers_.emplace(e.tfinger.fingerId, id);
        director_.injectTouchBegan(id, at);
      } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
          director_.injectTouchMoved(it->second, at);
        } else {
          director_.injectTouchEnded(it->second, at);
          fingers_.erase(it);
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        // Holding the key down presses back once; the editing keys below do accept repeats.
        if (!e.key.repeat) director_.injectBackKey();
        break;
      }
      if (!textInput_) break;
      for (const auto& item : director_.getLastDrawPass().items()) {
        auto node = item.node.lock();
        // The pass holds its nodes weakly. One that is gone locks to null, the cast gives null and
        // the item is skipped; one that lives is held by node while its box handles the key.
        auto* box = dynamic_cast<engine::ui::EditBox*>(node.get());
        if (!box || !box->isEditing()) continue;
        if (k == SDLK_BACKSPACE) box->deleteBackward();
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) box->pressReturn();
        break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const auto& item : director_.getLastDrawPass().items()) {
        auto node = item.node.lock();
        auto* box = dynamic_cast<engine::ui::EditBox*>(node.get());
        if (box && box->isEditing()) {
          box->typeText(e.text.text);
          break;
        }
      }
      break;
    default:
      break;
  }
}

void Backend::followKeyboard() {
  bool editing = false;
  for (const auto& item : director_.getLastDrawPass().items()) {
    auto node = item.node.lock();
    auto* box = dynamic_cast<engine::ui::EditBox*>(node.get());
    if (box && box->isEditing()) {
      editing = true;
      break;
    }
  }
  // SDL is told only of changes. Since this looks at the last draw pass, a box that starts editing
  // gets text input at the first pump after it has been drawn.
  if (editing != textInput_) {
    textInput_ = editing;
    if (editing) SDL_StartTextInput(); else SDL_StopTextInput();
  }
}

bool Backend::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
  // Runs after the queue is empty, so it sees what the events just did to the edit boxes.
  followKeyboard();
  return !quit_ && !director_.isEnded();
}

void Backend::drawFrame() {
  int w = display_->width(), h = display_->height();
  renderer_->beginFrame(w, h);
  renderer_->drawPass(director_.getLastDrawPass(), target());
  // There is no sound object when the options turned sound off.
  if (sound_) sound_->follow(director_.getAudioEngine());
}

void Backend::present() {
  display_->swap();
}

std::vector<std::uint8_t> Backend::readFrame() const {
  return renderer_->readPixels(display_->width(), display_->height());
}

bool Backend::writePng(const std::string& path) const {
  std::string error;
  // The qualifier is needed: inside the class the plain name finds this member, not the free
  // function.
  if (render::writePng(path, readFrame(), display_->width(), display_->height(), error)) return true;
  logError("Backend: cannot write the screenshot " + path + ": " + error);
  return false;
}

bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width,
              int height, std::string& error) {
  // Widened before multiplying so that a large size cannot overflow int. 1136x640 needs 2908160
  // bytes; a longer buffer is accepted and its tail ignored.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no picture";
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < height; ++y) {
    // Flips the picture: the top row, y = 0, is the last row of the buffer. The surface is stepped
    // by its pitch, which may be wider than width * 4.
    const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    auto* to = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width * 4; x += 4) {
      to[x] = from[x];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x + 2];
      // The alpha left by blending is dropped, or parts of the picture could come out see-through.
      to[x + 3] = 255;
    }
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  // Read before the surface is freed, so that no later call can replace the message.
  if (!ok) error = IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace render
