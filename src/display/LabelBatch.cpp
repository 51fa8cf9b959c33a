/*
 * Makes a fixed number of labels once, then reuses them: setString changes their texts and moves
 * them so that they follow one another without gaps.
 */
#include "display/LabelBatch.h"

#include <algorithm>

#include "display/UIFactory.h"

namespace display {

void LabelBatch::ctor(int count, double fontSize, engine::Color3B colour) {
  UIFactory::TextOptions options;
  options.size = fontSize;
  options.colour = colour;
  for (int i = 0; i < count; ++i) {
    // shared_from_this needs a node that a shared_ptr already owns, so the labels are made in this
    // hook and not in the constructor.
    auto label = UIFactory::getText(std::string(), shared_from_this(), 0, 0, options);
    label->setAnchorPoint({0, 0.5});
    txtList.push_back(label);
  }
}

std::shared_ptr<engine::ui::Text> LabelBatch::getText(int i) const {
  // Labels count from 1, so 0 and numbers past the end give null.
  if (i < 1 || i > static_cast<int>(txtList.size())) return nullptr;
  return txtList[static_cast<std::size_t>(i - 1)];
}

void LabelBatch::setFontColor(int i, engine::Color3B colour) {
  if (auto label = getText(i)) label->setColor(colour);  // as FontStyle colours a text
}

void LabelBatch::setString(const std::vector<std::string>& texts) {
  double width = 0, height = 0;
  const std::size_t n = std::min(texts.size(), txtList.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto& label = txtList[i];
    label->setString(texts[i]);
    label->setPositionX(width);
    // Measured after the new text is set, since this width places the next label: widths 30 and 50
    // give x 0 and 30 and a batch width of 80.
    const engine::Size s = label->getContentSize();
    width += s.width;
    height = std::max(height, s.height);
  }
  setContentSize({width, height});
}

}  // namespace display
