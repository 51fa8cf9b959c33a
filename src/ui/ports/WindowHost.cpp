/*
 * Stands in for a window manager by noting each request in public containers. Showing or hiding
 * only appends the window's name: no animation runs and the window itself is not changed.
 */
#include "ui/ports/WindowHost.h"

#include <memory>

#include "core/Services.h"

namespace ui {

void RecordingWindowHost::addWinCreate(const std::string& name, const WindowClassPtr& cls) {
  // emplace leaves an existing entry alone, so registering a name twice keeps the first class.
  if (cls) classes.emplace(name, cls);
}

void RecordingWindowHost::showUiPanel(UIWindow& window, const std::string&) {
  shown.push_back(window.winName);
}

void RecordingWindowHost::hideUiPanel(UIWindow& window, bool) {
  hidden.push_back(window.winName);
}

void RecordingWindowHost::addPlistPool(const std::string& owner, const std::string& sheet,
                                       const std::string& image, bool scene) {
  sheets.push_back({owner, sheet, image, scene});
}

WindowHost& windowHost() {
  core::Services& root = core::Services::current();
  if (WindowHost* host = root.find<WindowHost>()) return *host;
  // A default: the window manager's host may still take its place.
  return root.installIfMissing<WindowHost, RecordingWindowHost>();
}

}  // namespace ui
