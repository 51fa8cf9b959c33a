/*
 * Builds a node that shows text from a character map, keeps its content size in step with the
 * text, and records one draw command per pass.
 */
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/DrawPass.h"

#include <fmt/format.h>

#include "platform/engine/Director.h"

namespace engine {

std::shared_ptr<LabelAtlas> LabelAtlas::create(const std::string& text,
                                               const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startCharMap) {
  auto l = makeNode<LabelAtlas>();
  l->charMap_ = charMapFile;
  l->itemWidth_ = itemWidth < 0 ? 0 : itemWidth;
  l->itemHeight_ = itemHeight < 0 ? 0 : itemHeight;
  l->startChar_ = startCharMap;
  if (!charMapFile.empty()) l->texture_ = director().getTextureCache().addImage(charMapFile);
  // Comes after the cell sizes are set, because the content size is computed from them.
  l->setString(text);
  return l;
}

void LabelAtlas::setString(const std::string& text) {
  text_ = text;
  // The width counts bytes: "12:30" in cells 16 wide gives 80, and a two-byte UTF-8 character
  // takes two cells.
  setContentSize(
      {static_cast<double>(text_.size()) * itemWidth_, static_cast<double>(itemHeight_)});
}

void LabelAtlas::draw(DrawPass& pass, const AffineTransform&) {
  if (drawsContent()) pass.addCommand(*this, fmt::format("atlas {} {}", charMap_, text_));
}

}  // namespace engine
