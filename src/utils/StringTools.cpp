/*
 * Splits, counts, cuts and measures UTF-8 text, and turns hex pairs into decimal numbers. The text
 * operations share one walk over lead bytes and differ only in the visitor they hand it, which
 * collects its result in captured locals and answers false to stop early. Continuation bytes are
 * not checked, so malformed text still divides into pieces.
 */
#include "utils/StringTools.h"

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/Value.h"

namespace core {

namespace {

// Logs only when a service root with a LogMgr exists, so the text helpers also work before the
// services are set up or after they are gone.
void logOn(std::string_view channel, const char* text) {
  if (auto* root = Services::currentOrNull()) {
    if (auto* log = root->find<LogMgr>()) log->log(channel, text);
  }
}

// Calls visit(position, length) for each character that starts before `end`, until it
// answers false. The length of a character cut short by the end of the text is its
// nominal one; callers clamp. Returns false when an invalid lead byte stopped the walk.
template <class Visit>
bool walk(std::string_view text, std::size_t end, Visit&& visit) {
  std::size_t pos = 0;
  while (pos < end) {
    std::size_t n = StringTools::charLength(static_cast<unsigned char>(text[pos]));
    if (n == 0) {
      logOn("error", StringTools::kInvalidSequence);
      return false;
    }
    // A visitor that stops early has its answer, so this counts as success; only a bad lead byte
    // gives false.
    if (!visit(pos, n)) return true;
    pos += n;
  }
  return true;
}

// Keeps a character cut short by the end of the text inside it: a three-byte lead at position 1 of
// a two-byte text ends at 2, not 4.
std::size_t clampedEnd(std::string_view text, std::size_t pos, std::size_t n) {
  return pos + n < text.size() ? pos + n : text.size();
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::size_t StringTools::charLength(unsigned char lead) {
  if (lead < 128) return 1;
  if (lead < 224) return 2;
  if (lead < 240) return 3;
  if (lead < 248) return 4;
  if (lead < 252) return 5;
  if (lead < 254) return 6;
  return 0;
}

std::vector<std::string> StringTools::disposeUtf8String(std::string_view text) {
  std::vector<std::string> chars;
  walk(text, text.size(), [&](std::size_t pos, std::size_t n) {
    chars.emplace_back(text.substr(pos, clampedEnd(text, pos, n) - pos));
    return true;
  });
  return chars;
}

std::vector<std::string> StringTools::disposeUtf8String(const std::string& text) {
  return disposeUtf8String(std::string_view(text));
}

std::vector<std::string> StringTools::disposeUtf8String(const char* text) {
  gcAssert(text != nullptr, "disposeUtf8String: not a text");
  return disposeUtf8String(std::string_view(text));
}

std::vector<std::string> StringTools::disposeUtf8String(const Value& text) {
  gcAssert(text.isString(), "disposeUtf8String: not a text");
  return disposeUtf8String(std::string_view(text.asString()));
}

std::size_t StringTools::len(std::string_view text) {
  std::size_t count = 0;
  walk(text, text.size(), [&](std::size_t, std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string StringTools::subUtf8String(std::string_view text, std::int64_t n) {
  std::size_t end = 0;
  std::int64_t taken = 0;
  walk(text, text.size(), [&](std::size_t pos, std::size_t len) {
    // Tested before taking, so n of zero or below gives the empty text.
    if (taken >= n) return false;
    ++taken;
    end = clampedEnd(text, pos, len);
    return true;
  });
  return std::string(text.substr(0, end));
}

// A text that already fits comes back whole without a walk, so bytes that start no character
// survive in it. Past that check the text is longer than limit, and end never exceeds limit, so
// the cut needs no clamping.
std::string StringTools::subByteString(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t end = 0;
  walk(text, text.size(), [&](std::size_t pos, std::size_t n) {
    // Uses the nominal length: with limit 3, "a" followed by a three-byte character would need 4
    // bytes, so only "a" is kept.
    if (pos + n > limit) return false;
    end = pos + n;
    return true;
  });
  return std::string(text.substr(0, end));
}

std::string StringTools::obtainIndexChar(std::string_view text, std::int64_t i) {
  std::string found;
  std::int64_t index = 0;
  walk(text, text.size(), [&](std::size_t pos, std::size_t n) {
    // Skips characters until index reaches i. For i below 1 the first character already fails both
    // tests, which ends the walk with the empty text.
    if (++index < i) return true;
    if (index == i) found = text.substr(pos, clampedEnd(text, pos, n) - pos);
    return false;
  });
  return found;
}

double StringTools::getCharWidth(std::size_t byteLength, double fontSize) {
  return byteLength > 2 ? fontSize : fontSize / 2;
}

double StringTools::getStringWidth(std::string_view text, double fontSize) {
  double width = 0;
  // Needed because size() - 1 below would wrap around to a huge end for an empty text.
  if (text.empty()) return width;
  walk(text, text.size() - 1, [&](std::size_t, std::size_t n) {
    width += getCharWidth(n, fontSize);
    return true;
  });
  return width;
}

std::size_t StringTools::cutStringForWidth(std::string_view text, double fontSize, double width) {
  // This start value means "everything fits" and stays unless the running width reaches the limit.
  // At size 20 and width 25, "abcd" sums 10, 20, 30, so the third character gives 3.
  std::size_t cut = text.size() + 1;
  double sum = 0;
  // After an invalid byte the rest stays on the line: cutting there would hand the
  // caller the same bad byte first on the next line, forever.
  walk(text, text.size(), [&](std::size_t pos, std::size_t n) {
    sum += getCharWidth(n, fontSize);
    if (sum >= width) {
      cut = pos + 1;
      return false;
    }
    return true;
  });
  return cut;
}

std::string StringTools::hexToDecimal(std::optional<std::string_view> text) {
  if (!text) {
    logOn("debug", "请输入十六进制字符串");
    return {};
  }
  if (text->size() % 2 != 0) {
    logOn("debug", "请输入合法的十六进制字符串");
    return {};
  }
  std::string out;
  for (std::size_t i = 0; i < text->size(); i += 2) {
    int high = hexDigit((*text)[i]);
    int low = hexDigit((*text)[i + 1]);
    // One bad pair discards the numbers already gathered, so callers never receive a partial list.
    // An empty text skips the loop and gives an empty result without logging.
    if (high < 0 || low < 0) {
      logOn("debug", "请输入合法的十六进制字符串");
      return {};
    }
    if (!out.empty()) out += ',';
    out += std::to_string(high * 16 + low);
  }
  return out;
}

}  // namespace core
