// The tutorial's entry into the main-screen chat strip: its mail button.
#include "game/chat/view/MainChatUI.h"
#include "game/InductEntry.h"
#include "game/hud/MainUIMgr.h"

namespace game {

// Makes the strip's mail button known to the tutorial as a node path and as an object call, under
// the same getMainChat and mailbtnTouch names that registerChatInduct binds to code.
void declareChatInduct(guide::InductNames& names) {
  names.addRootPath(guide::InductNames::kHudPanel, "getMainChat", "bg.mailbtn");
  names.addObjectCall(guide::InductNames::kHudPanel, "getMainChat", "mailbtnTouch", "");
}

void registerChatInduct() {
  guide::inductCalls().addCall("hudPanel", "getMainChat", "mailbtnTouch", [](const guide::InductCalls::Args&) {
    // The HUD is looked up at each call; with none, or before it is built, the call does nothing.
    auto* hud = core::Services::current().find<hud::MainUIMgr>();
    if (!hud || !hud->built()) return;
    if (auto strip = std::dynamic_pointer_cast<MainChatUI>(hud->getMainChat())) strip->mailbtnTouch();
  });
}

}  // namespace game
