#pragma once
// What every HUD widget shares: its layout tree with the controls looked up once by name
// (a missing one is remembered, and the sweep of the widgets fails on it), and the small
// node helpers the widgets use.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace game::hud {

inline constexpr const char* kHudFolder = "image/ui/MainUI/";

class HudLayout {
 public:
  // Loads kHudFolder + name + ".ExportJson"; an unreadable file leaves an empty node.
  explicit HudLayout(const std::string& name);
  const engine::NodePtr& root() const { return root_; }
  // A control by its chain of names; a miss is remembered.
  engine::NodePtr need(std::string_view path);
  const std::vector<std::string>& missed() const { return missed_; }

 private:
  engine::NodePtr root_;
  std::vector<std::string> missed_;
};

void setText(const engine::NodePtr& node, const std::string& text);
std::string textOf(const engine::NodePtr& node);
double widthOf(const engine::NodePtr& node);
// Detaches a node from its parent without stopping its actions; no parent, nothing.
void detach(const engine::NodePtr& node);
// The screen the widgets are placed on (the design size without a director).
engine::Size screenSize();
// "ui show" of a window as a closable popup, with the breadcrumb when one is given.
void showPopup(const std::string& window, const std::string& breadcrumb = {});
void saveAction(const std::string& text);
void showRedText(const std::string& text);

}  // namespace game::hud
