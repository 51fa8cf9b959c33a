#pragma once
// LabelAtlas: a text drawn from a character map: one image cut into cells of a fixed size,
// the first cell showing the start character and the next cells the following byte
// values. Content size: (bytes of the text x cell width, cell height).
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/TextureCache.h"

namespace engine {

class LabelAtlas : public Node {
 public:
  static std::shared_ptr<LabelAtlas> create(const std::string& text, const std::string& charMapFile,
                                            int itemWidth, int itemHeight, int startCharMap);
  const char* typeName() const override { return "LabelAtlas"; }
  bool drawsContent() const override { return texture_ != nullptr && !text_.empty(); }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getCharMapFile() const { return charMap_; }
  int getItemWidth() const { return itemWidth_; }
  int getItemHeight() const { return itemHeight_; }
  int getStartCharMap() const { return startChar_; }
  const TexturePtr& getTexture() const { return texture_; }

 protected:
  LabelAtlas() = default;

 private:
  std::string text_, charMap_;
  int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
  TexturePtr texture_;
};

}  // namespace engine
