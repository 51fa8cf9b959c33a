#pragma once
// StringTools: UTF-8 helpers and the width estimate that label layout uses. Characters
// are found by their lead byte alone (see charLength); a byte that no character starts
// with (254, 255) ends the walk: the line "invalid UTF-8 character sequence" goes to
// the "error" channel and the operation answers for the characters before it, since
// these texts come from players and servers and must not stop the caller.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Value;

class StringTools {
 public:
  static constexpr const char* kInvalidSequence = "invalid UTF-8 character sequence";

  // Bytes of the character that starts with this byte: below 128 one, below 224 two
  // (stray continuation bytes included), below 240 three, below 248 four, below 252
  // five, below 254 six; 0 for 254 and 255.
  static std::size_t charLength(unsigned char lead);

  // The characters of the text, in order. A null pointer or a Value that holds no text
  // is a programming error.
  static std::vector<std::string> disposeUtf8String(std::string_view text);
  static std::vector<std::string> disposeUtf8String(const std::string& text);
  static std::vector<std::string> disposeUtf8String(const char* text);
  static std::vector<std::string> disposeUtf8String(const Value& text);

  static std::size_t len(std::string_view text);
  // The first n characters (all of them when the text has fewer).
  static std::string subUtf8String(std::string_view text, std::int64_t n);
  // At most limit bytes, cut only between whole characters.
  static std::string subByteString(std::string_view text, std::size_t limit);
  // The i-th character counting from 1, or the empty text.
  static std::string obtainIndexChar(std::string_view text, std::int64_t i);

  // A character of more than two bytes counts the full font size, any other half.
  static double getCharWidth(std::size_t byteLength, double fontSize);
  // Sum of character widths; a character that starts at the last byte is not counted,
  // so "ab" at size 20 measures 10. The rich-text builder depends on this.
  static double getStringWidth(std::string_view text, double fontSize);
  // Byte position (from 1) of the first character at which the running width reaches
  // the given width; the byte length plus 1 when the whole text stays below it.
  static std::size_t cutStringForWidth(std::string_view text, double fontSize, double width);

  // "0aff" gives "10,255". Absent, odd-length or non-hexadecimal input logs on "debug"
  // and gives the empty text.
  static std::string hexToDecimal(std::optional<std::string_view> text);
};

}  // namespace core
