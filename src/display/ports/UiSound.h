#pragma once
// The one sound the display kit plays: the click of a tab or a button. It goes to an
// installed UiSound, else to the root's SoundMgr (which obeys the player's sound setting),
// else straight to the engine's audio engine (EngineUiSound).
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

// The installed one, else the root's SoundMgr, else straight on the audio engine.
void playUiEffect(const std::string& path);

inline constexpr const char* kClickSound = "sound/ui/click.mp3";

}  // namespace display::ports
