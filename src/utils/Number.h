#pragma once
// toMyNumber: the one number rule for design-table cells and reward-triple members.
// Decimal notation (optional sign, digits, optional fraction and exponent, blanks
// around it) or hexadecimal digits after "0x", without a sign; nothing else is a number
// ("inf", "nan", hex floats, "-0x10", "12abc" and "5%3" are not). An empty text or an
// absent value reads as 0. Too large a value is no number; too small a one reads as 0.
// The static-data store's cellNumber is this same rule.
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace core {

std::optional<double> toMyNumber(std::string_view text);
inline std::optional<double> toMyNumber(const char* text) {
  return toMyNumber(std::string_view(text));
}
inline std::optional<double> toMyNumber(const std::string& text) {
  return toMyNumber(std::string_view(text));
}

// A cell value: nil gives 0, a number itself, a text by the rule above; any other kind
// (true, a list, a record) is no number.
std::optional<double> toMyNumber(const Value& cell);

}  // namespace core
