#pragma once
// The red tips floating in a tree, by their text: a fight that did not start, a refusal.
#include <set>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace testing_support {

inline void collectRedTips(const engine::NodePtr& node, std::set<std::string>& tips) {
  if (!node) return;
  if (auto* label = dynamic_cast<engine::Label*>(node.get())) {
    const auto colour = label->getColor();
    if (colour.r == 255 && colour.g == 0 && colour.b == 0) tips.insert(label->getString());
  }
  for (const auto& child : node->getChildren()) collectRedTips(child, tips);
}

}  // namespace testing_support
