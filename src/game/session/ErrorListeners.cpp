/*
 * Registers event listeners and remembers them, so that the destructor can remove the same entries
 * from the event manager.
 */
#include "game/session/ErrorListeners.h"

#include "core/Services.h"
#include "manager/FloatingTips.h"

namespace game {

ErrorListeners::~ErrorListeners() {
  // At shutdown the services or the event manager may be gone already; then nothing is removed.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(list_);
}

void ErrorListeners::listen(core::EventMgr::EventList list) {
  core::eventMgr().addList(list);
  list_.insert(list_.end(), list.begin(), list.end());
}

core::EventMgr::Handler ErrorListeners::handler(std::function<void()> fn) {
  return core::EventMgr::handler(
      [fn = std::move(fn)](const core::Value&, const core::EventName&) { fn(); });
}

// Only the pointer is captured, so the text must outlive the handler, as a string literal does.
core::EventMgr::Handler ErrorListeners::redTip(const char* text) {
  return handler([text] { manager::floatingTips().showError(text); });
}

}  // namespace game
