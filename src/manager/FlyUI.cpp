/*
 * Shows short texts that rise and fade one after another. FlyTxt() queues a text on a shared node,
 * made when needed, and starts it if nothing is flying. Otherwise the label in flight starts the
 * next one through startNext(). landed() removes finished labels and, when none are flying or
 * queued, takes the node off the screen and out of the holder.
 */
#include "manager/FlyUI.h"

#include <utility>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "manager/SceneMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"

namespace manager {

namespace {

// The root's one FlyUI, while it lives.
struct FlyUIHolder {
  std::shared_ptr<FlyUI> node;
};

FlyUIHolder& holder() {
  core::Services& root = core::Services::current();
  if (auto* h = root.find<FlyUIHolder>()) return *h;
  return root.emplace<FlyUIHolder>();
}

engine::NodePtr effectLayer() {
  SceneMgrLayers fallback;
  return portOr<WindowLayersPort>(fallback).getLayer(SceneMgr::LAYER_EFFECT);
}

}  // namespace

std::shared_ptr<FlyUI> FlyUI::create() {
  auto node = engine::makeNode<FlyUI>();
  node->popType = ui::kPopNone;
  node->winName = "FlyUI";
  node->guarded("ctor", [&] { node->ctor(); });
  return node;
}

void FlyUI::startNext() {
  if (inList.empty()) return;
  std::string text = std::move(inList.front());
  inList.pop_front();
  auto label =
      engine::Label::createWithTTF(text, std::string(display::FontNames::HEITI), kFontSize);
  display::FontStyle::applyStyle(
      label.get(), display::FontStyle::get(kColour.r, kColour.g, kColour.b, kFontSize));
  label->enableGlow(kGlow);
  label->setAnchorPoint({0.5, 0.5});
  label->setAlignment(engine::TextHAlignment::kCenter);
  addChild(label);
  flyList.push_back(label);
  // The actions belong to the label, which this node holds: raw pointers are safe here.
  FlyUI* self = this;
  // Rise, pause, hand over, fade, land: the next label starts 2 * kStep after this one, which is
  // gone at 3 * kStep, so at most two are visible together.
  label->runAction(engine::Sequence::create(
      engine::MoveTo::create(kStep, kRiseTo), engine::DelayTime::create(kStep),
      engine::CallFunc::create([self] { self->startNext(); }),
      engine::Spawn::create(engine::FadeOut::create(kStep), engine::MoveTo::create(kStep, kFadeTo)),
      engine::CallFunc::create([self] { self->landed(); })));
}

void FlyUI::landed() {
  // Leaving the parent and the holder may release the last other references while this method
  // still runs.
  auto keep = std::static_pointer_cast<FlyUI>(shared_from_this());
  if (!flyList.empty()) {
    // The labels all take the same time, so the front one is the one that has just finished. The
    // local pointer keeps it alive while its own action removes it.
    std::shared_ptr<engine::Label> oldest = std::move(flyList.front());
    flyList.pop_front();
    oldest->removeFromParent();
  }
  if (!flyList.empty()) return;
  // A text queued after the last label passed its hand-over would otherwise be lost.
  if (!inList.empty()) {
    startNext();
    return;
  }
  removeFromParent();
  FlyUIHolder& h = holder();
  // The holder may already point to a newer node, which must stay.
  if (h.node == keep) h.node.reset();
}

ui::WindowClassPtr registerFlyUI() {
  return ui::createUIClassEx<FlyUI>("FlyUI", ui::kPopNone);
}

void FlyTxt(const std::string& text) {
  FlyUIHolder& h = holder();
  // A node taken off the screen by someone else would never move again: start afresh.
  if (h.node && !h.node->getParent()) h.node.reset();
  if (!h.node) {
    engine::NodePtr parent = effectLayer();
    if (!parent) {
      // Without a layer the text is dropped and only logged.
      core::logMgr().error("FlyTxt: no effect layer for", text);
      return;
    }
    h.node = FlyUI::create();
    const engine::Size visible = engine::director().getVisibleSize();
    parent->addChild(h.node, FlyUI::kZ);
    h.node->setPosition(visible.width / 2, visible.height / 2 - FlyUI::kRaise);
  }
  std::shared_ptr<FlyUI> node = h.node;
  node->inList.push_back(text);
  // While a label flies, its hand-over or landing picks the text up; starting it here would
  // overlap the two.
  if (node->flyList.empty()) node->startNext();
}

// Only looks: it creates neither holder nor node, and gives null when there is no root or nothing
// is flying.
std::shared_ptr<FlyUI> currentFlyUI() {
  core::Services* root = core::Services::currentOrNull();
  auto* h = root ? root->find<FlyUIHolder>() : nullptr;
  return h ? h->node : nullptr;
}

}  // namespace manager
