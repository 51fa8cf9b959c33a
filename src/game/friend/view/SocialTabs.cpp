/*
 * Swaps the panel in the chat window's tab area: showTab first clears the area through leave, then
 * attaches the requested panel, and close also lets go of the friends panel that leave keeps.
 */
#include "game/friend/view/SocialTabs.h"

#include "core/EventMgr.h"
#include "core/Services.h"
#include "game/friend/FriendData.h"
#include "game/friend/ports/ChatHostPort.h"
#include "game/friend/view/FriendViews.h"
#include "game/mail/view/MailViews.h"

namespace game {

SocialTabs::~SocialTabs() {
  // At teardown the root's services go one by one: the panels unhook only while those they
  // unhook from are still there.
  auto* root = core::Services::currentOrNull();
  if (root && root->find<core::EventMgr>() && root->find<FriendData>()) close();
}

void SocialTabs::leave() {
  if (mailUI) {
    mailUI->releaseAll();
    mailUI->removeFromParent();
    mailUI.reset();
  }
  // The shared pointer outlives the detaching, so showTab can attach the same panel again.
  if (friendUI) friendUI->removeFromParent();
  current.clear();
}

bool SocialTabs::showTab(const std::string& tab) {
  leave();
  auto area = ports::chatHostPort().tabArea();
  if (!area || (tab != kFriendTab && tab != kMailTab)) return false;
  current = tab;
  if (tab == kMailTab) {
    mailUI = NMailBoxUI::create();
    area->addChild(mailUI);
    return true;
  }
  if (!friendUI) {
    friendUI = FriendUI::create();
    friendUI->addMainUI(area);
  }
  area->addChild(friendUI);
  friendUI->onShow();
  return true;
}

void SocialTabs::close() {
  leave();
  if (friendUI) {
    // leave has only detached the panel, so its onClose runs here, before the pointer goes.
    friendUI->onClose();
    friendUI.reset();
  }
}

}  // namespace game
