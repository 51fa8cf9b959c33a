// Fuzz target: a layout file with the sprite sheet it lists and an armature file. The
// input is the three texts in that order, separated by lines "--8<--"; the sheet is
// the file "s.plist" beside the layout. A tree that builds follows the one field rule:
// every listed field path finds its node, and a clone lists the same paths.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileUtils.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureData.h"
#include "platform/engine/ui/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = fuzz_support::scratch("layout");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto parts = fuzz_support::split(input, "\n--8<--\n", 3);
  std::filesystem::create_directories(dir / "ui");
  std::ofstream(dir / "ui" / "s.plist", std::ios::binary | std::ios::trunc)
      .write(parts[1].data(), static_cast<std::streamsize>(parts[1].size()));
  // A root of its own per input: the frame and texture caches start empty.
  fuzz_support::QuietRoot quiet;
  quiet.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{dir}, dir / "write");
  quiet.root.emplace<engine::Director>();
  engine::ui::WidgetPtr tree = engine::ui::LayoutReader::widgetFromText(parts[0], "ui/l.json", "ui/");
  if (tree) {
    const auto fields = engine::ui::namedFields(tree);
    for (const auto& [path, node] : fields) {
      if (engine::ui::getFieldByPath(tree, path) != node) fuzz_support::fail("a field path finds its node");
    }
    engine::ui::WidgetPtr copy = tree->clone();
    const auto copied = engine::ui::namedFields(copy);
    if (copied.size() != fields.size()) fuzz_support::fail("a clone has the same fields");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (copied[i].first != fields[i].first) fuzz_support::fail("a clone has the same field paths");
    }
    (void)engine::ui::seekWidgetByName(tree, "a");
    (void)engine::ui::seekWidgetByTag(tree, 1);
  }
  std::string error;
  const auto armature = engine::armature::parseArmatureFile(parts[2], error);
  if (armature.has_value() == !error.empty()) fuzz_support::fail("an armature file or an error");
  if (armature) {
    for (const auto& a : armature->armatures) {
      for (const auto& m : a->movements) {
        if (a->findMovement(m.name) == nullptr) fuzz_support::fail("a movement is found by name");
      }
    }
  }
  return 0;
}
