// Fuzz target: the bracket markup of rich text (chat, mail, notices), rendered at a width
// the first byte picks. Outside text put through escape() opens no tag: rendered after a
// style tag it shows as exactly the escaped text, whatever the width.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "RichTextShown.h"
#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/Node.h"
#include "ui/RichText.h"

namespace {

// One root for the run: a director is costly to make.
struct RichRoot : fuzz_support::QuietRoot {
  RichRoot() {
    root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{},
                                  fuzz_support::scratch("rich_text"));
    root.emplace<engine::Director>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static RichRoot quiet;
  ui::richTextUtil().setLastStyleTag(nullptr);  // every input starts alike
  ui::RichTextLayout layout;
  layout.width = 8 + data[0] * 4;

  engine::NodePtr markup = engine::Node::create();
  ui::RichTextUtil::DisposeRichText(text, markup, layout);
  (void)ui::RichTextUtil::getFirstFont(text);

  const std::string safe = ui::RichTextUtil::escape(text);
  if (safe.find_first_of("[]{}") != std::string::npos) fuzz_support::fail("escape leaves no markup");
  engine::NodePtr plain = engine::Node::create();
  ui::RichTextUtil::DisposeRichText("[style=255,255,255,20]" + safe, plain, layout);
  if (fuzz_support::shownText(*plain) != safe) fuzz_support::fail("escaped text shows as itself");
  // Dropped as a window drops its rows: the director forgets their touch listeners, so
  // an input frees what it made (and the per-input leak check has nothing to scan for).
  markup->cleanup();
  plain->cleanup();
  return 0;
}
