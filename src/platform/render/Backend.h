#pragma once
// Backend: the engine's drawing, input and sound on SDL2. It opens a display (a window, or
// off screen), draws the director's draw pass after every tick, turns mouse, finger and
// key events into the director's touch and key input, types text into the edit box whose
// keyboard is open, plays the audio engine through the mixer and takes screenshots.
//
// Input mapping: the left mouse button is touch 0 (began, moved while held, ended), each
// finger a touch of its own from 1, a window focus loss cancels the touches that are down;
// Escape and the device back key are the back key; closing the window presses the back
// key, and a second close within three seconds ends the program.
//
// Life cycle: the window minimised or hidden (or the system's will-enter-background) sends
// EnterBackground once; shown again, EnterForeground and then "reachabilityChanged", since
// the network may have changed while the game was away and the window has no notice of its
// own for that.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

union SDL_Event;

namespace engine {
class Director;
}

namespace render {

class Sound;

struct BackendOptions {
  DisplayOptions display;
  bool sound = true;
};

class Backend {
 public:
  // None (with the reason in error) when the display cannot be opened.
  static std::unique_ptr<Backend> open(engine::Director& director, const BackendOptions& options,
                                       std::string& error);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Handles the waiting window and input events; false once the program should end.
  bool pumpEvents();
  void handle(const SDL_Event& event);
  // Draws the director's last draw pass into the back buffer (and follows the audio).
  void drawFrame();
  // Shows the back buffer.
  void present();
  // The drawn frame: width x height x 4 bytes, rows from the bottom.
  std::vector<std::uint8_t> readFrame() const;
  // Writes the drawn frame as a PNG; false (and an "error" line) when it cannot.
  bool writePng(const std::string& path) const;

  Display& display() { return *display_; }
  Renderer& renderer() { return *renderer_; }
  Target target() const;

 private:
  explicit Backend(engine::Director& director);
  engine::Vec2 toWorld(int windowX, int windowY) const;
  void cancelTouches();
  void followKeyboard();
  void enterBackground();
  void enterForeground();

  engine::Director& director_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Sound> sound_;
  bool mouseDown_ = false;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> touch id
  int nextFinger_ = 1;
  std::uint32_t lastClose_ = 0;
  bool closedOnce_ = false;
  bool quit_ = false;
  bool textInput_ = false;
  bool background_ = false;
};

// Writes width x height RGBA pixels (rows from the bottom) as an opaque PNG.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width,
              int height, std::string& error);

}  // namespace render
