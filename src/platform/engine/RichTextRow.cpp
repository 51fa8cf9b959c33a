/*
 * Keeps two parallel lists, the elements as data and the nodes that show them, where entry i of
 * one belongs to entry i of the other. Pushing at the end adds one node after the existing ones;
 * inserting or removing edits the elements and then has formatText rebuild the node list. Both
 * ways go through placeRenderer, which appends to the node list, so elements must be placed in
 * order.
 */
#include "platform/engine/RichTextRow.h"

#include <algorithm>

#include "core/Assert.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"

namespace engine {

RichElement RichElement::makeText(int tag, Color3B color, std::uint8_t opacity, std::string text,
                                  std::string fontName, double fontSize) {
  RichElement e;
  e.type = Type::kText;
  e.tag = tag;
  e.color = color;
  e.opacity = opacity;
  e.text = std::move(text);
  e.fontName = std::move(fontName);
  e.fontSize = fontSize;
  return e;
}

RichElement RichElement::makeImage(int tag, Color3B color, std::uint8_t opacity,
                                   std::string filePath) {
  RichElement e;
  e.type = Type::kImage;
  e.tag = tag;
  e.color = color;
  e.opacity = opacity;
  e.filePath = std::move(filePath);
  return e;
}

RichElement RichElement::makeCustom(int tag, Color3B color, std::uint8_t opacity, NodePtr node) {
  core::gcAssert(node != nullptr, "RichElement: a custom element needs a node");
  RichElement e;
  e.type = Type::kCustom;
  e.tag = tag;
  e.color = color;
  e.opacity = opacity;
  e.node = std::move(node);
  return e;
}

void RichTextRow::pushBackElement(RichElement e) {
  elements_.push_back(std::move(e));
  // Only the new element is laid out: the others stay where they are, so a row filled
  // element by element costs one node each, not the whole row again per element.
  double x = 0, height = 0;
  // Summed before the new node joins the list, or its own width would push it right. With nodes 30
  // and 20 wide, a new one 10 wide goes to x = 50 and the row becomes 60 wide.
  for (const NodePtr& r : renderers_) {
    x += r->getContentSize().width;
    height = std::max(height, r->getContentSize().height);
  }
  placeRenderer(elements_.back(), x);
  const Size added = renderers_.back()->getContentSize();
  setContentSize({x + added.width, std::max(height, added.height)});
}

void RichTextRow::placeRenderer(const RichElement& e, double x) {
  NodePtr r;
  switch (e.type) {
    case RichElement::Type::kText:
      r = Label::createWithTTF(e.text, e.fontName, e.fontSize);
      break;
    case RichElement::Type::kImage:
      r = Sprite::create(e.filePath);
      break;
    case RichElement::Type::kCustom:
      r = e.node;
      // A custom node is reused at each layout, unlike texts and images, which get new nodes. It
      // may still have a parent, here or elsewhere, and must leave it before addChild.
      r->removeFromParent(false);
      break;
  }
  // The element's colour and opacity replace those a custom node came with.
  r->setColor(e.color);
  r->setOpacity(e.opacity);
  r->setAnchorPoint({0, 0});
  r->setPosition(x, 0);
  addChild(r);
  renderers_.push_back(r);
}

void RichTextRow::insertElement(RichElement e, std::size_t index) {
  // With 3 elements, index 9 becomes 3 and the element goes last.
  index = std::min(index, elements_.size());
  elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
  formatText();
}

void RichTextRow::removeElement(std::size_t index) {
  // An index past the end is ignored here, not clamped as for an insertion.
  if (index >= elements_.size()) return;
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
  formatText();
}

void RichTextRow::removeAllElements() {
  elements_.clear();
  formatText();
}

void RichTextRow::formatText() {
  // Detaches the old nodes before the list forgets them; otherwise they would remain children and
  // show beside the new ones. An empty row ends with a zero size.
  for (const NodePtr& r : renderers_) r->removeFromParent(false);
  renderers_.clear();
  double x = 0, height = 0;
  for (const RichElement& e : elements_) {
    placeRenderer(e, x);
    x += renderers_.back()->getContentSize().width;
    height = std::max(height, renderers_.back()->getContentSize().height);
  }
  setContentSize({x, height});
}

}  // namespace engine
