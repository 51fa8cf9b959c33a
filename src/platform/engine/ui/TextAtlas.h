#pragma once
// TextAtlas: a widget showing a text cut from a character map (cells of a fixed size, the
// first showing the start character). Its natural size is the atlas label's; a set size
// scales the label to it. Takes no touches until made touchable.
#include <memory>
#include <string>

#include "platform/engine/LabelAtlas.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
 public:
  static std::shared_ptr<TextAtlas> create();
  // The start character is the first byte of startCharMap (none: byte 0).
  static std::shared_ptr<TextAtlas> create(const std::string& text, const std::string& charMapFile,
                                           int itemWidth, int itemHeight,
                                           const std::string& startCharMap);
  const char* typeName() const override { return "TextAtlas"; }

  void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                   int itemHeight, const std::string& startCharMap);
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  std::size_t getStringLength() const { return text_.size(); }
  const std::string& getCharMapFile() const { return charMap_; }
  int getItemWidth() const { return itemWidth_; }
  int getItemHeight() const { return itemHeight_; }
  const std::string& getStartCharMap() const { return startChar_; }

  Node* getVirtualRenderer() const override { return atlas_.get(); }
  Size getVirtualRendererSize() const override { return atlas_->getContentSize(); }

 protected:
  TextAtlas();
  void onSizeChanged() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  std::string text_, charMap_, startChar_;
  int itemWidth_ = 0, itemHeight_ = 0;
  std::shared_ptr<LabelAtlas> atlas_;
};

using TextAtlasPtr = std::shared_ptr<TextAtlas>;

}  // namespace engine::ui
