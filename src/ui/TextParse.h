#pragma once
// TextParse: expands the placeholders of server texts (mail subjects and bodies) into a
// plain text for one-line labels and a node with the text rendered as rich text, 380
// wide, for the mail body.
//
// A placeholder is "{" up to the next "}" (no nesting; a "{" that is never closed is
// plain text), split at its first ":" into key and value:
//   {date:SECONDS}        the device's local date, "%Y年%m月%d日"
//   {time:SECONDS}        the device's local time of day, "%X"
//   {coin:CATE%ID%AMOUNT} the reward's name, "×" and the amount
//   {url:LABEL,ADDRESS}   the label, ":", the address and a "前往" button that opens it
//   {KEY:VALUE}           the value; {TEXT} the text itself
// A value these keys cannot read stays as it is, with a line on "error".
//
// The server's text is outside text: its own brackets are escaped before it goes into
// markup, and a link opens only an http(s) address. The plain form of a link is the
// label, ":" and the address.
#include <string>
#include <string_view>

#include "platform/engine/Node.h"

namespace ui {

struct ParsedText {
  std::string plain;
  engine::NodePtr node;  // rows hang below its origin; its content height is theirs
  std::string markup;    // what was rendered into the node
};

class TextParse {
 public:
  static constexpr double kWidth = 380;
  static constexpr const char* kLinkButton = "image/ui/ChatUI/chatui_qianwan.png";

  static ParsedText custom_parse(std::string_view text);
};

}  // namespace ui
