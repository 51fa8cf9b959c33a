#pragma once
// LabelBatch: a fixed row of text labels laid end to end, each anchored at its left middle;
// setString fills them from the left and sizes the batch to the texts it was given.
#include <memory>
#include <string>
#include <vector>

#include "display/Node.h"
#include "platform/engine/ui/Text.h"

namespace display {

class LabelBatch : public Node {
 public:
  // LabelBatch.new (count, font size, colour).
  static std::shared_ptr<LabelBatch> create(int count, double fontSize,
                                            engine::Color3B colour = engine::Color3B::white()) {
    return createNode<LabelBatch>(count, fontSize, colour);
  }
  void ctor(int count, double fontSize, engine::Color3B colour);
  const char* typeName() const override { return "LabelBatch"; }

  // Label i (from 1), or none.
  std::shared_ptr<engine::ui::Text> getText(int i) const;
  void setFontColor(int i, engine::Color3B colour);
  // Text i goes to label i, placed after the labels before it; texts past the label count
  // are ignored; labels not given a text keep theirs and count for nothing.
  void setString(const std::vector<std::string>& texts);
  template <class... T>
  void setString(const T&... texts) {
    setString(std::vector<std::string>{std::string(texts)...});
  }

  std::vector<std::shared_ptr<engine::ui::Text>> txtList;

 protected:
  LabelBatch() = default;
};

}  // namespace display
