#pragma once
// NoticeData: the operators' notice as markup. Square brackets show as full-width ones,
// braces are the markup's tag brackets (so a notice may switch fonts), and every line
// starts in the font style "DLGG_1" (after CR LF indented by eight blanks).
#include <optional>
#include <string>
#include <string_view>

namespace game::NoticeData {

std::string toMarkup(std::string_view notice);
// The current notice's markup; none when the notice is empty.
std::optional<std::string> getNoticeStr();

}  // namespace game::NoticeData
