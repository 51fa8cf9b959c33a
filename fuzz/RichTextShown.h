#pragma once
// The text a rich-text container shows: every text element of its rows in order, pictures
// as nothing (the fuzz targets of markup compare it with what should show).
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/RichTextRow.h"

namespace fuzz_support {

inline std::string shownText(const engine::Node& container) {
  std::string s;
  for (const auto& c : container.getChildren()) {
    auto row = std::dynamic_pointer_cast<engine::RichTextRow>(c);
    if (!row) continue;
    for (const engine::RichElement& e : row->getElements()) {
      if (e.type == engine::RichElement::Type::kText) s += e.text;
    }
  }
  return s;
}

}  // namespace fuzz_support
