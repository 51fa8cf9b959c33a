/*
 * Holds the helpers the HUD widgets build on. HudLayout loads a layout tree and resolves controls
 * in it by path, noting each path it could not find. The free functions read and write label text
 * whatever the label's class, unhook nodes, measure the screen and pass popups, breadcrumbs and
 * error tips to their managers.
 */
#include "game/hud/view/HudLayout.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "manager/ActionMgr.h"
#include "manager/FloatingTips.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "ui/UIClass.h"

namespace game::hud {

HudLayout::HudLayout(const std::string& name) {
  root_ = ui::getLayout(std::string(kHudFolder) + name + ".ExportJson");
  if (!root_) {
    core::logMgr().error("HUD layout missing: " + name);
    // Keeps root_ non-null, so need can dereference it; every lookup in the empty node then counts
    // as missed.
    root_ = engine::Node::create();
  }
}

// Returns null on a miss, so callers must check before they use the control.
engine::NodePtr HudLayout::need(std::string_view path) {
  auto node = ui::fieldPath(*root_, path);
  if (!node) missed_.emplace_back(path);
  return node;
}

// Tries the three text classes in turn; a null node or one of another class is left alone.
void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node.get())) {
    t->setString(text);
  } else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(node.get())) {
    a->setString(text);
  } else if (auto* l = dynamic_cast<engine::Label*>(node.get())) {
    l->setString(text);
  }
}

// Reads the same three classes as setText and gives an empty string for anything else.
std::string textOf(const engine::NodePtr& node) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node.get())) return t->getString();
  if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(node.get())) return a->getString();
  if (auto* l = dynamic_cast<engine::Label*>(node.get())) return l->getString();
  return {};
}

double widthOf(const engine::NodePtr& node) { return node ? node->getContentSize().width : 0; }

void detach(const engine::NodePtr& node) {
  if (node && node->getParent()) node->removeFromParent(false);
}

engine::Size screenSize() {
  auto* r = core::Services::currentOrNull();
  auto* d = r ? r->find<engine::Director>() : nullptr;
  return d ? d->getVisibleSize() : engine::Size{1136, 640};
}

// Expects a live services root, unlike screenSize, but does without the action manager.
void saveAction(const std::string& text) {
  if (auto* actions = core::Services::current().find<manager::ActionMgr>()) actions->save("UI", text);
}

void showPopup(const std::string& window, const std::string& breadcrumb) {
  if (!breadcrumb.empty()) saveAction(breadcrumb);
  core::command().run("ui show", {core::Value(window), core::Value(std::int64_t{2})});
}

void showRedText(const std::string& text) {
  if (auto* tips = core::Services::current().find<manager::FloatingTips>()) tips->showError(text);
}

}  // namespace game::hud
