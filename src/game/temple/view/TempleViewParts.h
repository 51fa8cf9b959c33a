#pragma once
// Small drawing helpers shared by the temple's rune screens.
#include <cstdint>
#include <string>
#include <vector>

#include "display/UIFactory.h"
#include "platform/engine/Node.h"
#include "trans/gen/Records.h"

namespace game::temple_parts {

inline const engine::Color4B kOutline{30, 12, 0, 255};
inline constexpr double kTipsDelay = 0.8;  // a held press shows the tips

void setText(const engine::NodePtr& n, const std::string& text);
std::string textOf(const engine::NodePtr& n);
void setColour(const engine::NodePtr& n, engine::Color3B c);
// A file of the temple folder.
void setFile(const engine::NodePtr& n, const std::string& file);
// A frame of the loaded sheets.
void setFrame(const engine::NodePtr& n, const std::string& frame);
void setShown(const engine::NodePtr& n, bool on);
void setTouch(const engine::NodePtr& n, bool on);
void setGrey(const engine::NodePtr& n, bool grey);
void setPercent(const engine::NodePtr& n, double p);
void outline(const engine::NodePtr& n);
void trail(const std::string& text);
// "%s" filled in order; a "%" in an argument stays as it is.
std::string fill(std::string text, const std::vector<std::string>& args);
std::uint32_t teamLevel();
std::uint32_t holeLevel(std::uint32_t k);
// Hole k has a design row whose level the team has reached.
bool holeReachable(std::uint32_t k);
// A text added to the parent (and to the list of texts removed at the next refresh).
engine::NodePtr addText(std::vector<engine::NodePtr>& list, const engine::NodePtr& parent, const std::string& text,
                        double x, double y, double size, engine::Color3B colour, bool outlined = true);
// A 74 by 74 touchable box.
std::shared_ptr<engine::ui::Layout> box(double w = 74, double h = 74);
std::shared_ptr<engine::ui::ImageView> image(const engine::NodePtr& parent, const std::string& frameOrFile,
                                             bool frame, double x, double y, bool shown = true);
// The rune tips of a rune record.
void showRuneTips(const trans::STempleGlyph& rune);
void openWindow(const std::string& name);
// The attribute lines of a rune's level row: each effect's name and "+" its value.
struct AttrLine {
  std::string name, value;
};
std::vector<AttrLine> attrLines(const trans::STempleGlyph& rune);

}  // namespace game::temple_parts
