#include "manager/tips/TipsBase.h"

#include "core/Services.h"
#include "display/FontStyle.h"
#include "display/UIFactory.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "ui/RichText.h"

namespace manager::tips {

std::shared_ptr<TipsBase> TipsBase::create(double w) {
  auto tips = engine::makeNode<TipsBase>();
  tips->width = w;
  tips->ctor();
  return tips;
}

void TipsBase::ctor() {
  ensureParts();
}

void TipsBase::ensureParts() {
  if (bg) return;
  bg = display::UIFactory::getScale9Sprite(kBgFrame, {32, 32, 1, 1}, {width, 50},
                                           shared_from_this());
  otherCon = engine::Node::create();
  addChild(otherCon);
  richCon = engine::Node::create();
  addChild(richCon);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  base_close = display::UIFactory::getButton(
      kCloseFrame, shared_from_this(), 0, 0, kCloseZ, engine::ui::TextureResType::kPlist,
      [weak](engine::Node*) {
        if (auto self = std::dynamic_pointer_cast<TipsBase>(weak.lock())) self->onCloseReleased();
      },
      true);
}

void TipsBase::onCloseReleased() {
  core::Services* root = core::Services::currentOrNull();
  if (ActionMgr* a = root ? root->find<ActionMgr>() : nullptr) a->save("UI", kCloseTrail);
  if (PopMgr* pop = root ? root->find<PopMgr>() : nullptr) {
    pop->removeWindow(std::static_pointer_cast<ui::UIWindow>(shared_from_this()));
  }
}

std::string TipsBase::getStyleString(std::string_view text, engine::Color3B colour, int size) {
  return display::FontStyle::getRichText(text, colour, size);
}

void TipsBase::addRich(std::string_view markup) {
  richStrs.emplace_back(markup);
}

void TipsBase::addText(std::string_view text, engine::Color3B colour, int size) {
  addRich(getStyleString(text, colour, size));
}

void TipsBase::addTextBr(std::string_view text, engine::Color3B colour, int size) {
  addRich(getStyleString(text, colour, size) + "[br]");
}

void TipsBase::addBr() {
  addRich("[br]");
}

void TipsBase::addNode(const engine::NodePtr& node, std::optional<double> x,
                       std::optional<double> y, int z) {
  if (!node) return;
  ensureParts();
  otherCon->addChild(node, z);
  if (x && y) node->setPosition(*x, *y);
}

void TipsBase::setOtherSize(double w, double h) {
  ensureParts();
  otherCon->setContentSize({w, h});
}

void TipsBase::clear() {
  ensureParts();
  richStrs.clear();
  otherCon->removeAllChildren();
  richCon->removeAllChildren();
  // The rows' height is what the renderer leaves behind; an empty content has none. The
  // header likewise: a redraw whose render stops early must not keep the old header height.
  richCon->setContentSize({0, 0});
  otherCon->setContentSize({0, 0});
}

std::string TipsBase::markup() const {
  std::string all;
  for (const auto& s : richStrs) all += s;
  return all;
}

void TipsBase::updateView() {
  clear();
  // A renderer that fails on bad data leaves what it added so far; the panel still closes.
  guarded("render", [this] { render(); });
  ui::RichTextLayout rows;
  rows.firstRowHeight = 0;
  rows.width = width - 2 * kPadding;
  rows.rowGap = kRowGap;
  ui::RichTextUtil::DisposeRichText(markup(), richCon, rows);
  layout();
}

void TipsBase::layout() {
  ensureParts();
  const double r = richCon->getContentSize().height;
  const double h = otherCon->getContentSize().height;
  richCon->setPosition(kPadding, kPadding + r);
  otherCon->setPosition(kPadding, kPadding + r);
  const engine::Size size{width, 2 * kPadding + r + h};
  // The window manager centres a window by its size when it opens, before the tip's data
  // gives it one: an open panel keeps its centre where it was as it grows.
  const engine::Size old = getContentSize();
  if (getParent()) {
    engine::Vec2 p = getPosition();
    setPosition(p.x + (old.width - size.width) / 2, p.y + (old.height - size.height) / 2);
  }
  bg->setContentSize(size);
  setContentSize(size);
  base_close->setPosition(size.width - kCloseInset, size.height - kCloseInset);
}

void TipsBase::setData(const core::Value& d, const core::Value& extra) {
  data = d;
  exData = extra;
  updateView();
}

}  // namespace manager::tips
