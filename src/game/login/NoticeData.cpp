/*
 * Rewrites the operators' notice into rich-text markup in one pass over its characters, and
 * reports an empty notice as none.
 */
#include "game/login/NoticeData.h"

#include "game/login/Loading.h"

namespace game::NoticeData {

std::string toMarkup(std::string_view notice) {
  static constexpr std::string_view kLine = "[br][font=DLGG_1]";
  std::string out = "[font=DLGG_1]";
  for (std::size_t i = 0; i < notice.size(); ++i) {
    const char c = notice[i];
    // Each character is replaced once, so the "[" made from "{" is not widened in turn: "{x}[y]"
    // becomes "[x]【y】".
    if (c == '[') {
      out += "【";
    } else if (c == ']') {
      out += "】";
    } else if (c == '{') {
      out += '[';
    } else if (c == '}') {
      out += ']';
    } else if (c == '\r' && i + 1 < notice.size() && notice[i + 1] == '\n') {
      out += kLine;
      out += "        ";
      // Skips the LF of the pair, which would otherwise add a second line break.
      ++i;
    } else if (c == '\n') {
      out += kLine;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> getNoticeStr() {
  const std::string notice = Loading::noticeText();
  if (notice.empty()) return std::nullopt;
  return toMarkup(notice);
}

}  // namespace game::NoticeData
