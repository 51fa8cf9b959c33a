/*
 * Keeps the widget's size and the inner label's text area in step. Each change of text or font
 * ends in relabel(), which hands the label's new measure to the base class or fits the label again
 * to the set size. Both paths end in onSizeChanged(), where the text area is written and the label
 * centred.
 */
#include "platform/engine/ui/Text.h"

namespace engine::ui {

std::shared_ptr<Text> Text::create() {
  return makeWidget<Text>();
}

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontName,
                                   double fontSize) {
  auto t = create();
  t->setFontName(fontName);
  t->setFontSize(fontSize);
  t->setString(text);
  return t;
}

Text::Text() {
  label_ = Label::createWithTTF("", "", 10);
  addRenderer(label_);
}

Size Text::getVirtualRendererSize() const {
  if (isIgnoreContentAdaptWithSize()) return label_->getContentSize();
  // The size the text would take without a text area.
  auto probe =
      Label::createWithTTF(label_->getString(), label_->getFontName(), label_->getFontSize());
  return probe->getContentSize();
}

// With a set size the label's new measure is ignored and the same text area is applied again.
void Text::relabel() {
  if (isIgnoreContentAdaptWithSize()) {
    updateNaturalSize(label_->getContentSize());
  } else {
    onSizeChanged();
  }
}

void Text::setString(const std::string& text) {
  label_->setString(text);
  relabel();
}

void Text::setFontSize(double size) {
  TTFConfig cfg = label_->getTTFConfig();
  cfg.fontSize = size;
  label_->setTTFConfig(cfg);
  relabel();
}

void Text::setFontName(const std::string& name) {
  TTFConfig cfg = label_->getTTFConfig();
  cfg.fontFilePath = name;
  label_->setTTFConfig(cfg);
  relabel();
}

void Text::onSizeChanged() {
  if (isIgnoreContentAdaptWithSize()) {
    // On the way back from a set size the label was measured with its old text area. Clearing the
    // area changes the measure, so the size is stored again, through Node, because Widget's setter
    // would switch to a set size.
    if (label_->getDimensions() != Size{}) {
      label_->setDimensions(0, 0);
      Node::setContentSize(label_->getContentSize());
    }
  } else {
    Size s = getContentSize();
    if (label_->getDimensions() != s) label_->setDimensions(s.width, s.height);
  }
  centreRenderer(*label_);
}

void Text::copyKindProperties(const Widget& from) {
  const auto* t = dynamic_cast<const Text*>(&from);
  if (!t) return;
  label_->setTTFConfig(t->label_->getTTFConfig());
  label_->setTextColor(t->label_->getTextColor());
  label_->setAlignment(t->label_->getHorizontalAlignment(), t->label_->getVerticalAlignment());
  if (t->label_->getEffects().shadow) {
    const auto& e = t->label_->getEffects();
    label_->enableShadow(e.shadowColor, e.shadowOffset, e.shadowBlur);
  }
  if (t->label_->getEffects().glow) label_->enableGlow(t->label_->getEffects().glowColor);
  if (t->label_->getEffects().outline)
    label_->enableOutline(t->label_->getEffects().outlineColor,
                          t->label_->getEffects().outlineSize);
  // Comes last so that the one measurement is made with the copied font.
  setString(t->getString());
}

}  // namespace engine::ui
