/*
 * Routes each text to the tips manager or its fallback, choosing anew on every call.
 */
#include "game/player/AccountTips.h"

#include "core/Services.h"
#include "game/player/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "manager/TipsMgr.h"

namespace game {

namespace {
// Null when there is no service root or it holds no tips manager; callers must check.
manager::TipsMgr* tips() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<manager::TipsMgr>() : nullptr;
}
}  // namespace

void showErrorTip(const std::string& text) {
  manager::floatingTips().showError(text);
}

void showSuccessTip(const std::string& text) {
  if (auto* t = tips()) {
    t->showSuccess(text);
  } else {
    ports::effectsPort().showSuccess(text);
  }
}

void showGreenTip(const std::string& text) {
  if (auto* t = tips()) {
    t->showGreen(text);
  } else {
    // The fallback uses the same call as success texts.
    ports::effectsPort().showSuccess(text);
  }
}

}  // namespace game
