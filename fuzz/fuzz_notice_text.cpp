// Fuzz target: the operators' notice as the boot fetched it, turned into markup and laid
// out at a width the first byte picks. Square brackets in a notice never open a tag: a
// notice without braces shows as its own text (brackets full-width, line ends as breaks).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RichTextShown.h"
#include "core/FileUtils.h"
#include "game/login/NoticeData.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "ui/RichText.h"

namespace {

// What a brace-free notice shows: brackets full-width, "\r\n" as a break and an indent,
// "\n" as a break.
std::string expectedText(std::string_view notice) {
  std::string s;
  for (std::size_t i = 0; i < notice.size(); ++i) {
    const char c = notice[i];
    if (c == '[') {
      s += "【";
    } else if (c == ']') {
      s += "】";
    } else if (c == '\r' && i + 1 < notice.size() && notice[i + 1] == '\n') {
      s += "        ";
      ++i;
    } else if (c != '\n') {
      s += c;
    }
  }
  return s;
}

struct NoticeRoot : fuzz_support::QuietRoot {
  NoticeRoot() {
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{}, fuzz_support::scratch("notice_text"));
    root.emplace<engine::Director>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view notice(reinterpret_cast<const char*>(data) + 1, size - 1);
  static NoticeRoot quiet;
  ui::richTextUtil().setLastStyleTag(nullptr);
  ui::RichTextLayout layout;
  layout.width = 8 + data[0] * 4;

  const std::string markup = game::NoticeData::toMarkup(notice);
  engine::NodePtr shown = engine::Node::create();
  ui::RichTextUtil::DisposeRichText(markup, shown, layout);
  if (notice.find_first_of("{}") == std::string_view::npos && fuzz_support::shownText(*shown) != expectedText(notice))
    fuzz_support::fail("a notice without braces shows as its own text");
  shown->cleanup();  // as a window drops it: the director forgets its touch listeners
  return 0;
}
