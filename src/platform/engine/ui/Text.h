#pragma once
// Text: a text widget drawn by an inner TrueType label (which carries the label effects:
// shadow, glow, outline). Its natural size is the label's; a set size becomes the
// label's text area (lines wrap to its width). Takes no touches until made touchable.
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
 public:
  static std::shared_ptr<Text> create();
  static std::shared_ptr<Text> create(const std::string& text, const std::string& fontName,
                                      double fontSize);
  const char* typeName() const override { return "Text"; }

  void setString(const std::string& text);
  const std::string& getString() const { return label_->getString(); }
  // Characters, not bytes.
  std::size_t getStringLength() const { return label_->getStringLength(); }
  void setFontSize(double size);
  double getFontSize() const { return label_->getFontSize(); }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return label_->getFontName(); }
  void setTextColor(Color4B c) { label_->setTextColor(c); }
  Color4B getTextColor() const { return label_->getTextColor(); }
  void setTextAreaSize(Size s) { setContentSize(s); }
  Size getTextAreaSize() const { return label_->getDimensions(); }
  void setTextHorizontalAlignment(TextHAlignment h) { label_->setHorizontalAlignment(h); }
  TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
  void setTextVerticalAlignment(TextVAlignment v) { label_->setVerticalAlignment(v); }
  TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
  void enableShadow(Color4B color = {0, 0, 0, 255}, Size offset = {2, -2}, int blur = 0) {
    label_->enableShadow(color, offset, blur);
  }
  void enableOutline(Color4B color, int size = 1) { label_->enableOutline(color, size); }
  void enableGlow(Color4B color) { label_->enableGlow(color); }
  void disableEffect() { label_->disableEffect(); }

  const LabelPtr& getLabel() const { return label_; }
  Node* getVirtualRenderer() const override { return label_.get(); }
  Size getVirtualRendererSize() const override;

 protected:
  Text();
  void onSizeChanged() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  void relabel();

  LabelPtr label_;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace engine::ui
