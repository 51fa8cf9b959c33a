#include "utils/Number.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace core {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits are summed exactly while they fit in 64 bits, so a long hex text rounds once.
std::optional<double> readHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t exact = 0;
  double wide = 0;
  bool overflowed = false;
  for (char c : digits) {
    const int d = hexValue(c);
    if (d < 0) return std::nullopt;
    if (!overflowed && exact > (std::numeric_limits<std::uint64_t>::max() >> 4)) {
      overflowed = true;
      wide = static_cast<double>(exact);
    }
    if (overflowed) {
      wide = wide * 16 + d;
    } else {
      exact = exact * 16 + static_cast<std::uint64_t>(d);
    }
  }
  const double v = overflowed ? wide : static_cast<double>(exact);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// Checks the decimal grammar by hand, so from_chars only ever sees a plain number.
std::optional<double> readDecimal(std::string_view s, bool negative) {
  std::size_t i = 0;
  std::size_t mantissaDigits = 0;
  long intDigits = 0;  // significant digits before the point, for the range check
  bool seenNonZero = false;
  long leadingFractionZeros = 0;
  while (i < s.size() && isDigit(s[i])) {
    if (s[i] != '0') seenNonZero = true;
    if (seenNonZero) ++intDigits;
    ++i;
    ++mantissaDigits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) {
      if (s[i] != '0') seenNonZero = true;
      if (!seenNonZero) ++leadingFractionZeros;
      ++i;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    std::size_t expStart = i;
    while (i < s.size() && isDigit(s[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return std::nullopt;

  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Too small reads as zero; too large has no finite value and is no number.
    long magnitude = intDigits > 0 ? intDigits + exponent : exponent - leadingFractionZeros;
    if (magnitude > 0) return std::nullopt;
    v = 0;
  } else if (ec != std::errc() || p != s.data() + s.size()) {
    return std::nullopt;
  }
  if (!std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace

std::optional<double> toMyNumber(std::string_view text) {
  if (text.empty()) return 0.0;
  // Most cells are plain whole numbers: read them without the general parser.
  if (text.size() <= 15) {
    std::uint64_t whole = 0;
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) {
      whole = whole * 10 + static_cast<unsigned>(text[i++] - '0');
    }
    if (i == text.size()) return static_cast<double>(whole);
  }
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  if (s.empty()) return std::nullopt;  // only blanks: not empty, not a number either
  // Hex takes no sign: "-0x10" falls to the decimal reader, which refuses it.
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return readHex(s.substr(2));
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  return readDecimal(s, negative);
}

std::optional<double> toMyNumber(const Value& cell) {
  if (cell.isNil()) return 0.0;
  if (cell.isNumber()) return cell.asNumber();
  if (cell.isString()) return toMyNumber(std::string_view(cell.asString()));
  return std::nullopt;
}

}  // namespace core
