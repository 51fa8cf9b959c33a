#include "display/FontStyle.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Assert.h"
#include "core/Services.h"
#include "core/Value.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/Text.h"

namespace display {

namespace {

std::uint8_t channel(int v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// The text widget is styled through its own setters and its inner label.
class TextWidgetTarget final : public TextTarget {
 public:
  explicit TextWidgetTarget(engine::ui::Text& text) : text_(text) {}
  void setFontName(const std::string& font) override { text_.setFontName(font); }
  void setFontSize(double size) override { text_.setFontSize(size); }
  engine::Label* effectLabel() override { return text_.getLabel().get(); }

 private:
  engine::ui::Text& text_;
};

// An edit box takes font file and size through its setters and draws no effects.
class EditBoxTarget final : public TextTarget {
 public:
  explicit EditBoxTarget(engine::ui::EditBox& box) : box_(box) {}
  void setFontName(const std::string& font) override { box_.setFontName(font); }
  void setFontSize(double size) override { box_.setFontSize(size); }

 private:
  engine::ui::EditBox& box_;
};

// Runs fn with the node's text-object face, when it has one.
template <class Fn>
void withTextTarget(engine::Node& node, Fn&& fn) {
  if (auto* text = dynamic_cast<engine::ui::Text*>(&node)) {
    TextWidgetTarget target(*text);
    fn(target);
  } else if (auto* box = dynamic_cast<engine::ui::EditBox*>(&node)) {
    EditBoxTarget target(*box);
    fn(target);
  } else if (auto* target = dynamic_cast<TextTarget*>(&node)) {
    fn(*target);
  }
}

ExactFlag::ExactFlag(const core::Value& v) : on_(v.isBool() && v.asBool()) {}

// ---------------------------------------------------------------------------------------
// The cache.

FontStyleCache::FontStyleCache() {
  for (std::size_t i = 0; i < kNamedFontStyles.size(); ++i) {
    const NamedFontStyle& n = kNamedFontStyles[i];
    named_[i] = get(n.red, n.green, n.blue, n.size, n.font, n.bold, false, n.glow, n.outline);
    byName_.emplace(n.name, i);
  }
}

std::string FontStyleCache::key(int red, int green, int blue, int size, std::string_view font,
                                bool bold, bool shadow, bool glow, bool outline) {
  // Glow stands before shadow in the key.
  return fmt::format("{}_{}_{}_{}_{}_{}_{}_{}_{}", red, green, blue, size, font, bold, glow, shadow,
                     outline);
}

FontStylePtr FontStyleCache::get(int red, int green, int blue, int size, std::string_view font,
                                 bool bold, bool shadow, bool glow, bool outline) {
  const std::uint8_t r = channel(red), g = channel(green), b = channel(blue);
  std::string k = key(r, g, b, size, font, bold, shadow, glow, outline);
  auto it = records_.find(k);
  if (it != records_.end()) return it->second;
  auto style = std::make_shared<FontStyle>();
  style->fontName = std::string(font);
  style->fontSize = size;
  style->fontColor = {r, g, b};
  style->c4b = {r, g, b, 255};
  style->bold = bold;
  style->shadow = shadow;
  style->glow = glow;
  style->outline = outline;
  FontStylePtr shared = std::move(style);
  records_.emplace(std::move(k), shared);
  return shared;
}

engine::TTFConfig& FontStyleCache::ttfConfig(std::string_view fontFile) {
  auto it = configs_.find(fontFile);
  if (it == configs_.end()) {
    engine::TTFConfig c;
    c.fontFilePath = std::string(fontFile);
    c.distanceFieldEnabled = true;
    c.glyphs = engine::TTFConfig::GlyphCollection::kDynamic;
    it = configs_.emplace(std::string(fontFile), std::move(c)).first;
  }
  return it->second;
}

FontStylePtr FontStyleCache::byName(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : named_[it->second];
}

FontStyleCache& fontStyleCache() {
  core::Services& root = core::Services::current();
  if (FontStyleCache* c = root.find<FontStyleCache>()) return *c;
  return root.emplace<FontStyleCache>();
}

// ---------------------------------------------------------------------------------------
// Records and names.

FontStylePtr FontStyle::get(int red, int green, int blue, int size, std::string_view font,
                            ExactFlag bold, ExactFlag shadow, ExactFlag glow, ExactFlag outline) {
  return fontStyleCache().get(red, green, blue, size, font, bold.on(), shadow.on(), glow.on(),
                              outline.on());
}

FontStylePtr FontStyle::byName(std::string_view name) {
  return fontStyleCache().byName(name);
}

namespace {
enum NamedIndex : std::size_t {
#define GC_FONT_STYLE_INDEX(name, ...) k_##name,
  GC_FONT_STYLES(GC_FONT_STYLE_INDEX)
#undef GC_FONT_STYLE_INDEX
};
}  // namespace

#define GC_FONT_STYLE_DEFINE(name, ...)      \
  FontStylePtr FontStyle::name() {           \
    return fontStyleCache().named(k_##name); \
  }
GC_FONT_STYLES(GC_FONT_STYLE_DEFINE)
#undef GC_FONT_STYLE_DEFINE

std::string FontStyle::getRichText(std::string_view text, engine::Color3B colour, int size) {
  return fmt::format("[style={},{},{},{}]{}", colour.r, colour.g, colour.b, size, text);
}

// ---------------------------------------------------------------------------------------
// Styling labels.

namespace {

void giveTTFConfig(engine::Label& label, std::string_view font, double size) {
  engine::TTFConfig& config = fontStyleCache().ttfConfig(font);
  config.fontSize = size;
  label.setTTFConfig(config);
}

void applyEffects(engine::Label& label, const FontStyle& style) {
  label.disableEffect();
  if (style.shadow) label.enableShadow({0, 0, 0, 210}, {2, -2}, 0);
  if (style.glow) label.enableGlow({0, 0, 0, 255});
  // A bold style never gets the black outline.
  if (style.bold) {
    label.enableOutline(style.c4b, 1);
  } else if (style.outline) {
    label.enableOutline({0, 0, 0, 255}, 3);
  }
}

}  // namespace

void FontStyle::setFontNameAndSize(engine::Node* label, std::string_view font,
                                   std::optional<double> size) {
  if (!label) return;
  if (auto* l = dynamic_cast<engine::Label*>(label)) {
    if (l->getKind() == engine::Label::Kind::kTTF) {
      giveTTFConfig(*l, font, size.value_or(l->getFontSize()));
    } else {
      l->setSystemFontName(std::string(font));
      if (size) l->setSystemFontSize(*size);
    }
    return;
  }
  withTextTarget(*label, [&](TextTarget& t) {
    t.setFontName(std::string(font));
    if (size) t.setFontSize(*size);
  });
}

void FontStyle::applyStyle(engine::Node* label, const FontStylePtr& style) {
  core::gcAssert(style != nullptr, "FontStyle::applyStyle: no style");
  if (!label) return;
  setFontNameAndSize(label, style->fontName, style->fontSize);
  label->setColor(style->fontColor);
  if (auto* l = dynamic_cast<engine::Label*>(label)) {
    if (l->getKind() == engine::Label::Kind::kTTF) {
      applyEffects(*l, *style);
    } else if (style->shadow) {
      // The older label kind draws a softer shadow and knows no other effect.
      l->enableShadow({0, 0, 0, static_cast<std::uint8_t>(255 * 0.8)}, {2, -2}, 0);
    } else {
      l->disableEffect();
    }
    return;
  }
  withTextTarget(*label, [&](TextTarget& t) {
    if (engine::Label* inner = t.effectLabel()) applyEffects(*inner, *style);
  });
}

void FontStyle::setBold(engine::Node* label, bool on) {
  if (!label) return;
  engine::Label* target = dynamic_cast<engine::Label*>(label);
  if (!target) withTextTarget(*label, [&](TextTarget& t) { target = t.effectLabel(); });
  if (!target) return;
  if (!on) {
    target->disableEffect();
    return;
  }
  const engine::Color3B c = label->getColor();
  if (target->getKind() == engine::Label::Kind::kTTF) {
    giveTTFConfig(*target, target->getFontName(), target->getFontSize());
  }
  target->enableOutline({c.r, c.g, c.b, 255}, 1);
}

void addOutline(engine::Node* label, engine::Color4B colour, int width) {
  if (!label) return;
  engine::Label* target = dynamic_cast<engine::Label*>(label);
  if (!target) withTextTarget(*label, [&](TextTarget& t) { target = t.effectLabel(); });
  if (target) target->enableOutline(colour, width);
}

}  // namespace display
