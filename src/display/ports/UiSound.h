#pragma once
// The one sound the display kit plays: the click of a tab or a button. It goes to the
// installed UiSound (the sound manager installs its own when it is made, which obeys the
// player's sound setting), else straight to the engine's audio engine (EngineUiSound).
#include <string>

namespace display::ports {

class UiSound {
 public:
  virtual ~UiSound() = default;
  virtual void playEffect(const std::string& path) = 0;
};

class EngineUiSound final : public UiSound {
 public:
  void playEffect(const std::string& path) override;
};

// The installed one, else straight on the audio engine.
void playUiEffect(const std::string& path);

inline constexpr const char* kClickSound = "sound/ui/click.mp3";

}  // namespace display::ports
