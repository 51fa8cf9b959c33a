/*
 * Shows a text through a LabelAtlas that is rebuilt whenever the character map changes and kept
 * when the text alone changes. The five properties are stored beside it so that getters and clones
 * can use them. Both paths finish by passing the label's measure to the base class, which calls
 * onSizeChanged() to centre and scale it.
 */
#include "platform/engine/ui/TextAtlas.h"

#include "platform/engine/ui/ImageSource.h"

namespace engine::ui {

std::shared_ptr<TextAtlas> TextAtlas::create() {
  return makeWidget<TextAtlas>();
}

std::shared_ptr<TextAtlas> TextAtlas::create(const std::string& text,
                                             const std::string& charMapFile, int itemWidth,
                                             int itemHeight, const std::string& startCharMap) {
  auto t = create();
  t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
  return t;
}

TextAtlas::TextAtlas() {
  atlas_ = LabelAtlas::create("", "", 0, 0, 0);
  atlas_->setAnchorPoint({0.5, 0.5});
  addRenderer(atlas_);
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
  text_ = text;
  charMap_ = charMapFile;
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startCharMap;
  // Read as unsigned so that bytes above 127 stay positive: "0" gives 48, an empty string 0.
  int start = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
  auto next = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, start);
  next->setAnchorPoint({0.5, 0.5});
  // The old label must still be in atlas_ here, since it is looked up to find its place in the
  // drawing order.
  replaceRenderer(atlas_, next);
  atlas_ = next;
  updateNaturalSize(atlas_->getContentSize());
}

void TextAtlas::setString(const std::string& text) {
  text_ = text;
  atlas_->setString(text);
  updateNaturalSize(atlas_->getContentSize());
}

void TextAtlas::onSizeChanged() {
  centreRenderer(*atlas_);
  if (isIgnoreContentAdaptWithSize()) {
    // Undoes the scale left by an earlier set size.
    atlas_->setScale(1);
  } else {
    fitImageNode(*atlas_, getContentSize());
  }
}

void TextAtlas::copyKindProperties(const Widget& from) {
  const auto* t = dynamic_cast<const TextAtlas*>(&from);
  if (t) setProperty(t->text_, t->charMap_, t->itemWidth_, t->itemHeight_, t->startChar_);
}

}  // namespace engine::ui
