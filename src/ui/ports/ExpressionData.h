#pragma once
// ExpressionData (port): what the rich text needs of the chat model's emoticon table,
// the number of animation frames of an emoticon key as a decimal text. The chat model
// installs its own table in the root; until it does, DefaultExpressionData serves the
// fixed table of the 48 emoticons.
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class ExpressionData {
 public:
  virtual ~ExpressionData() = default;
  // The frame count of the key as a text ("5", "29"), or none for a key not in the table.
  virtual std::optional<std::string> getNum(std::string_view key) const = 0;
};

class DefaultExpressionData final : public ExpressionData {
 public:
  std::optional<std::string> getNum(std::string_view key) const override;
};

// The root's table; DefaultExpressionData is installed on first use when none is.
ExpressionData& expressionData();

}  // namespace ui
