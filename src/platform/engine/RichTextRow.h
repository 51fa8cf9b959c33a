#pragma once
// RichTextRow: one row of rich text. Its elements (styled texts, images, any nodes) are
// laid side by side from x = 0, bottom-aligned on y = 0, each anchored at its
// bottom-left corner and advancing by its content width; the row never wraps (whoever
// fills it decides what fits). Content size: (total width, tallest element). An element
// pushed at the end is placed after the others; any other change lays the row out again.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

struct RichElement {
  enum class Type { kText, kImage, kCustom };
  Type type = Type::kText;
  int tag = 0;
  Color3B color;
  std::uint8_t opacity = 255;
  std::string text;      // text
  std::string fontName;  // text: font file
  double fontSize = 0;   // text
  std::string filePath;  // image
  NodePtr node;          // custom

  static RichElement makeText(int tag, Color3B color, std::uint8_t opacity, std::string text,
                              std::string fontName, double fontSize);
  static RichElement makeImage(int tag, Color3B color, std::uint8_t opacity, std::string filePath);
  static RichElement makeCustom(int tag, Color3B color, std::uint8_t opacity, NodePtr node);
};

class RichTextRow : public Node {
 public:
  static std::shared_ptr<RichTextRow> create() { return makeNode<RichTextRow>(); }
  const char* typeName() const override { return "RichTextRow"; }

  void pushBackElement(RichElement e);
  // At the index (past the end: at the end).
  void insertElement(RichElement e, std::size_t index);
  void removeElement(std::size_t index);
  void removeAllElements();
  const std::vector<RichElement>& getElements() const { return elements_; }
  // The node that shows each element, in order.
  const std::vector<NodePtr>& getElementNodes() const { return renderers_; }
  void formatText();

 protected:
  RichTextRow() = default;

 private:
  // Makes the node that shows the element, at x.
  void placeRenderer(const RichElement& e, double x);

  std::vector<RichElement> elements_;
  std::vector<NodePtr> renderers_;
};

}  // namespace engine
