/*
 * Forwards the UI toolkit's window calls to the two managers: classes and window sheets go to
 * PopMgr, showing and hiding to PopWayMgr.
 */
#include "manager/PopMgrWindowHost.h"

#include "manager/PopMgr.h"
#include "manager/PopWayMgr.h"
#include "manager/ports/WindowMgrPorts.h"

namespace manager {

void PopMgrWindowHost::addWinCreate(const std::string& name, const ui::WindowClassPtr& cls) {
  popMgr().addWinCreate(name, cls);
}

bool PopMgrWindowHost::isNeedCache(std::string_view name) const {
  // The set is empty, so the answer is false for every name.
  return PopMgr::NEED_CACHE_DIC.count(name) != 0;
}

void PopMgrWindowHost::showUiPanel(ui::UIWindow& window, const std::string& endEvent) {
  popWayMgr().showUiPanel(window, endEvent);
}

void PopMgrWindowHost::hideUiPanel(ui::UIWindow& window, bool noAnimation) {
  popWayMgr().hideUiPanel(window, noAnimation);
}

void PopMgrWindowHost::addPlistPool(const std::string& owner, const std::string& sheet,
                                    const std::string& image, bool scene) {
  // Window sheets go through PopMgr so that its releaseWin later addresses the same pool,
  // including its own default one.
  if (!scene) {
    popMgr().addWinPlist(owner, sheet, image);
    return;
  }
  // A scene's sheets go to the installed pool port, else straight to the resource manager.
  RecordingWindowPool fallback;
  // The fallback lives only for this call.
  portOr<WindowPoolPort>(fallback).addPlistPool(owner, sheet, image, true);
}

}  // namespace manager
