/*
 * Helpers with which the temple panels change layout nodes, build boxes, images and texts, and
 * read levels and rune attributes. The node setters accept a null node, and those that need a
 * certain widget cast to it and ignore other kinds, so a panel with an incomplete layout keeps
 * running. Absent services and table rows are met by doing nothing or by a neutral 0 or empty
 * result. No state is kept here between calls.
 */
#include "game/temple/view/TempleViewParts.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "game/player/GameData.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/Text.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "server/tables/TotemTables.h"
#include "trans/Record.h"

namespace game::temple_parts {

void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
}
// A node that is not a Text gives the same empty string as a Text without content.
std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}
void setColour(const engine::NodePtr& n, engine::Color3B c) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setTextColor({c.r, c.g, c.b, 255});
}
void setFile(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture("image/ui/TempleUI/" + file);
}
// The name is a frame of a sprite sheet that must already be loaded, whereas setFile takes a file
// of the temple folder.
void setFrame(const engine::NodePtr& n, const std::string& frame) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(frame, engine::ui::TextureResType::kPlist);
}
void setShown(const engine::NodePtr& n, bool on) {
  if (n) n->setVisible(on);
}
void setTouch(const engine::NodePtr& n, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(n)) w->setTouchEnabled(on);
}
// Changes the look alone. A button that should also stop reacting needs setTouch as well, as
// updateText of the upgrade page does.
void setGrey(const engine::NodePtr& n, bool grey) {
  auto* programs = core::Services::current().find<display::ProgramMgr>();
  if (!programs || !n) return;
  if (grey) {
    programs->setGray(n.get());
  } else {
    programs->setNormal(n.get());
  }
}
void setPercent(const engine::NodePtr& n, double p) {
  if (auto b = std::dynamic_pointer_cast<engine::ui::LoadingBar>(n)) b->setPercent(std::clamp(p, 0.0, 100.0));
}
void outline(const engine::NodePtr& n) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->enableOutline(kOutline, 1);
}
void trail(const std::string& text) {
  if (auto* a = core::Services::current().find<manager::ActionMgr>()) a->save("UI", text);
}
// Replaces each "%s" in turn and copies everything else as it is. Surplus marks stay and surplus
// arguments are ignored: "a%sb%s" with the single argument "1" gives "a1b%s". Inserted text is not
// scanned again.
std::string fill(std::string text, const std::vector<std::string>& args) {
  std::string out;
  std::size_t arg = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && arg < args.size()) {
      out += args[arg++];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
std::uint32_t teamLevel() { return gameData().teamLevel().value_or(0); }
std::uint32_t holeLevel(std::uint32_t k) {
  auto row = server::findTempleHole(k);
  const double v = row ? row->level.value_or(0) : 0;
  // The range test comes before the cast because converting a double outside the range of the
  // target type is undefined. Negative values, NaN and a missing row give 0, and 12.7 gives 12.
  return v > 0 && v < 4294967295.0 ? static_cast<std::uint32_t>(v) : 0;
}

// The row is tested on its own, since holeLevel answers 0 for an unknown hole and any team level
// would pass that.
bool holeReachable(std::uint32_t k) { return server::findTempleHole(k) && teamLevel() >= holeLevel(k); }

// The new text is appended to the caller's list, which is not cleared here, so the caller can find
// its texts again and remove them.
engine::NodePtr addText(std::vector<engine::NodePtr>& list, const engine::NodePtr& parent, const std::string& text,
                        double x, double y, double size, engine::Color3B colour, bool outlined) {
  auto t = display::UIFactory::getText(text, parent, x, y, {size, colour});
  if (outlined) t->enableOutline(kOutline, 1);
  list.push_back(t);
  return t;
}

// The anchor in the middle makes setPosition place the centre of the box.
std::shared_ptr<engine::ui::Layout> box(double w, double h) {
  auto b = engine::ui::Layout::create();
  b->setContentSize({w, h});
  b->setAnchorPoint({0.5, 0.5});
  b->setTouchEnabled(true);
  return b;
}

// With `frame` the name is looked up in a loaded sheet, otherwise it is a file of the temple
// folder. Without a parent, the returned pointer is the sole owner.
std::shared_ptr<engine::ui::ImageView> image(const engine::NodePtr& parent, const std::string& name, bool frame,
                                             double x, double y, bool shown) {
  auto i = engine::ui::ImageView::create();
  if (frame) {
    i->loadTexture(name, engine::ui::TextureResType::kPlist);
  } else {
    i->loadTexture("image/ui/TempleUI/" + name);
  }
  i->setPosition({x, y});
  i->setVisible(shown);
  if (parent) parent->addChild(i);
  return i;
}

// Shows nothing for a rune whose id has no table row, as the tips take both the row and the rune's
// own data.
void showRuneTips(const trans::STempleGlyph& rune) {
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  auto row = server::findTempleGlyph(rune.id);
  if (!tips || !row) return;
  tips->showTips({}, manager::TipsMgr::TYPE_RUNE, core::Value::opaque(row), trans::toValue(rune));
}

void openWindow(const std::string& name) {
  core::command().run("ui show", {core::Value(name), core::Value(std::int64_t{manager::SPECIAL})});
}

// Gives one line per attribute pair, in table order. An unknown effect leaves the name empty but
// keeps its value, so a pair with 120 still yields "+120".
std::vector<AttrLine> attrLines(const trans::STempleGlyph& rune) {
  std::vector<AttrLine> out;
  auto row = server::findTempleGlyphAttr(rune.id, rune.level);
  if (!row) return out;
  for (const server::Pair& p : row->attrs) {
    auto e = server::findEffect(p.first);
    out.push_back({e ? e->desc.value_or("") : std::string(), "+" + core::numberText(p.second)});
  }
  return out;
}

}  // namespace game::temple_parts
