/*
 * Loads a fight HUD layout and gives the HUD code small helpers that tolerate absent nodes, other
 * widget kinds and services that are not installed. The constructor puts an empty node in place of
 * a layout that cannot be read, so code built on it carries on while need() logs the controls it
 * cannot find. The helpers look their service up at call time and do nothing, or return a plain
 * default, when it is absent.
 */
#include "game/fight/hud/FightLayout.h"

#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/view/FightNumberMgr.h"
#include "manager/ActionMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "platform/engine/ui/LayoutReader.h"

namespace game::fight::hud {

FightLayout::FightLayout(std::string_view path) : path_(path) {
  root_ = view::readFightLayout(path);
  if (!root_) {
    core::logMgr().error("fight layout missing: " + path_);
    root_ = engine::Node::create();
  }
}

// A default-constructed layout has no root and answers null without logging; one built from a path
// has a root even when the file was missing.
engine::NodePtr FightLayout::need(std::string_view path) const {
  if (!root_) return nullptr;
  auto node = engine::ui::getFieldByPath(root_, path);
  if (!node) core::logMgr().error("fight layout " + path_ + " lacks " + std::string(path));
  return node;
}

// dynamic_cast on a null pointer yields null, so a null node falls through all three tests and
// nothing happens.
void setLabel(const engine::NodePtr& node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node.get())) t->setString(text);
  else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(node.get())) a->setString(text);
  else if (auto* l = dynamic_cast<engine::Label*>(node.get())) l->setString(text);
}

std::string labelText(const engine::NodePtr& node) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node.get())) return t->getString();
  if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(node.get())) return a->getString();
  if (auto* l = dynamic_cast<engine::Label*>(node.get())) return l->getString();
  return {};
}

void setPercent(const engine::NodePtr& bar, double percent) {
  if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar.get())) b->setPercent(percent);
}

double percentOf(const engine::NodePtr& bar) {
  if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar.get())) return b->getPercent();
  return 0;
}

void detach(const engine::NodePtr& node) {
  if (node && node->getParent()) node->removeFromParent();
}

engine::Size visibleSize() {
  if (auto* director = core::Services::current().find<engine::Director>()) return director->getVisibleSize();
  return engine::Director::kDesignSize;
}

void keepUntilNextFrame(engine::NodePtr node) {
  if (auto* director = core::Services::current().find<engine::Director>()) {
    // The callback body is empty on purpose: the captured pointer is what keeps the node alive
    // until the director drops the callback.
    director->runNextFrame([node = std::move(node)] {});
  }
}

void playSound(const std::string& path) {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(path);
}

void fightTrail(const std::string& text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("fight", text);
}

void uiTrail(const std::string& text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save("UI", text);
}

}  // namespace game::fight::hud
