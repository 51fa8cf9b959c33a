#pragma once
// ExpressionData (port): what the rich text needs of the chat model's emoticon table,
// the number of animation frames of an emoticon key as a decimal text. Chat provides the
// table (game::ExpressionData); until it does, NoExpressionData knows no key, so an
// emoticon tag shows nothing.
#include <optional>
#include <string>
#include <string_view>

#include "core/DefaultUse.h"

namespace ui {

class ExpressionData {
 public:
  virtual ~ExpressionData() = default;
  // The frame count of the key as a text ("5", "29"), or none for a key not in the table.
  virtual std::optional<std::string> getNum(std::string_view key) const = 0;
};

class NoExpressionData final : public ExpressionData {
 public:
  std::optional<std::string> getNum(std::string_view) const override { GC_DEFAULT(); return std::nullopt; }
};

// The root's table; NoExpressionData is installed as a default on first use when none is.
ExpressionData& expressionData();

}  // namespace ui
