/*
 * Plays an effect through the installed sound service, or else through the engine's audio; with
 * neither a service root nor a director the call does nothing.
 */
#include "display/ports/UiSound.h"

#include "core/Services.h"
#include "platform/engine/Director.h"

namespace display::ports {

void EngineUiSound::playEffect(const std::string& path) {
  if (auto* d = engine::Director::current()) d->getAudioEngine().playEffect(path);
}

void playUiEffect(const std::string& path) {
  if (auto* root = core::Services::currentOrNull()) {
    if (auto* sound = root->find<UiSound>()) {
      sound->playEffect(path);
      return;
    }
  }
  EngineUiSound().playEffect(path);
}

}  // namespace display::ports
