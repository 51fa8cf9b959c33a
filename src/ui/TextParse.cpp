/*
 * Turns a text with {key:value} placeholders into a rich-text node, together with its plain text
 * and the markup the node was built from. Parser walks the text once, left to right, and adds each
 * piece to plain_ as it is and to markup_ escaped. Links with a web address also leave a callback
 * in actions_, under the name their button tag carries. At the end run moves these members out, so
 * one Parser serves one text.
 */
#include "ui/TextParse.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "core/Clock.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "ui/ports/CoinData.h"
#include "ui/ports/DesignLookup.h"
#include "ui/ports/SystemUrl.h"

namespace ui {

namespace {

// Set again before ordinary text, so that what follows a link does not keep kLinkFont.
constexpr std::string_view kTextFont = "[font=JJ_5]";
constexpr std::string_view kLinkFont = "[font=CHAT_1_7]";

// Brackets only: a server text keeps its braces as typed, and none of them can start an
// indent group here (every "{" that has a "}" after it became a placeholder).
std::string escaped(std::string_view text) {
  return RichTextUtil::escape(text, false);
}

// Seconds from year 1 to year 9999, the range calendar dates are shown for.
constexpr std::int64_t kFirstSecond = -62135596800;
constexpr std::int64_t kLastSecond = 253402300799;

// The whole string has to be the number: "12a" gives none, and so does a leading space or plus
// sign. A minus is accepted.
std::optional<std::int64_t> parseSeconds(std::string_view s) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (v < kFirstSecond || v > kLastSecond) return std::nullopt;
  return v;
}

// A run of digits (empty reads 0) that fits 32 bits.
std::optional<std::uint32_t> parseRun(std::string_view s) {
  if (s.empty()) return 0u;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Reads cate%objid%amount: "2%%5" is cate 2, objid 0, amount 5, and a third % makes the amount
// fail. A malformed value gives none without a log entry, while a reward without a name is logged
// and comes back as written; the caller shows the raw value either way.
std::optional<std::string> coinText(std::string_view value) {
  std::size_t first = value.find('%');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = value.find('%', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto cate = parseRun(value.substr(0, first));
  auto objid = parseRun(value.substr(first + 1, second - first - 1));
  auto amount = parseRun(value.substr(second + 1));
  if (!cate || !objid || !amount) return std::nullopt;
  std::optional<std::string> name = *cate == trans::consts::kCoinItem
                                        ? designLookup().itemName(*objid)
                                        : coinData().getCoinName(*cate, *objid);
  if (!name) {
    core::logMgr().error("custom_parse: no name for the reward", std::string(value));
    return std::string(value);
  }
  return *name + "×" + std::to_string(*amount);
}

class Parser {
 public:
  ParsedText run(std::string_view text) {
    markup_ = kTextFont;
    std::size_t pos = 0;
    while (true) {
      std::size_t open = text.find('{', pos);
      if (open == std::string_view::npos) break;
      // The first } closes, so placeholders do not nest: "{a{b}" has the content "a{b". A { with
      // no } after it ends the loop and stays in the tail as text.
      std::size_t close = text.find('}', open + 1);
      if (close == std::string_view::npos) break;
      std::string_view literal = text.substr(pos, open - pos);
      plain_ += literal;
      markup_ += escaped(literal);
      // The flag is true only when text stands directly before the placeholder; a link right after
      // another placeholder adds no break in front.
      placeholder(text.substr(open + 1, close - open - 1), !literal.empty());
      pos = close + 1;
    }
    // For "a{b}c" the tail is "c" and plain_ ends as "abc". A text without placeholders is all
    // tail.
    std::string_view tail = text.substr(pos);
    plain_ += tail;
    markup_ += kTextFont;
    markup_ += escaped(tail);

    ParsedText out;
    out.node = engine::Node::create();
    RichTextLayout layout;
    layout.width = TextParse::kWidth;
    layout.rowGap = 1;
    layout.fixedIndent = 1;
    layout.actions = std::move(actions_);
    RichTextUtil::DisposeRichText(markup_, out.node, std::move(layout));
    out.plain = std::move(plain_);
    out.markup = std::move(markup_);
    return out;
  }

 private:
  void placeholder(std::string_view content, bool afterLiteral) {
    // Only the first colon splits, so a value can hold colons of its own, as a web address does.
    // Without a colon the content itself is shown: {name} reads "name".
    std::size_t colon = content.find(':');
    if (colon == std::string_view::npos) {
      put(content, content);
      return;
    }
    std::string_view key = content.substr(0, colon);
    std::string_view value = content.substr(colon + 1);
    if (key == "date" || key == "time") {
      std::optional<std::int64_t> seconds = parseSeconds(value);
      if (!seconds) {
        core::logMgr().error("custom_parse: not a time", std::string(value));
        put(value, value);
        return;
      }
      std::string shown =
          core::use<core::DeviceClock>().format(*seconds, key == "date" ? "%Y年%m月%d日" : "%X");
      put(shown, shown);
    } else if (key == "coin") {
      std::optional<std::string> shown = coinText(value);
      put(shown ? *shown : std::string(value), shown ? *shown : std::string(value));
    } else if (key == "url") {
      link(value, afterLiteral);
    } else {
      // An unknown key is dropped and its value shown: {x:5} reads "5".
      put(value, value);
    }
  }

  // The replacement between two text-font tags in the markup, and in the plain text.
  void put(std::string_view shown, std::string_view plain) {
    markup_ += kTextFont;
    markup_ += escaped(shown);
    markup_ += kTextFont;
    plain_ += plain;
  }

  void link(std::string_view value, bool afterLiteral) {
    // Every link counts, shown or not, so "send" followed by n stays the (n+1)-th link.
    const int number = links_++;
    // The first comma splits, so the address may hold commas but the label cannot.
    std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
      core::logMgr().error("custom_parse: a link needs a label and an address", std::string(value));
      put(value, value);
      return;
    }
    std::string_view label = value.substr(0, comma);
    std::string address(value.substr(comma + 1));
    // A link after text starts a row of its own.
    if (afterLiteral) markup_ += "[br]";
    markup_ += kTextFont;
    markup_ += escaped(label);
    markup_ += ":";
    markup_ += kLinkFont;
    markup_ += escaped(address);
    if (isWebAddress(address)) {
      // The tag carries only the action name, "send2" for the third link. The callback keeps its
      // own copy of the address, since value is just a view into the caller's text.
      std::string action = "send" + std::to_string(number);
      markup_ += "[btn=" + std::string(TextParse::kLinkButton) + ",前往," + action + "]";
      actions_[action] = [address] { openWebAddress(address); };
    } else {
      core::logMgr().error("custom_parse: link without a web address", address);
    }
    markup_ += "[br]";
    markup_ += kTextFont;
    plain_ += std::string(label) + ":" + address;
  }

  std::string plain_;
  std::string markup_;
  ButtonActions actions_;
  int links_ = 0;
};

}  // namespace

ParsedText TextParse::custom_parse(std::string_view text) {
  return Parser().run(text);
}

}  // namespace ui
