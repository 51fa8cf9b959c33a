#pragma once
// FontStyle: the look of a text as one shared record (font file, size, colour and the
// effects bold, shadow, glow and outline), the client's named styles, and the one way
// labels get styled. Equal values always give the same record, so named styles with
// equal values are one record and styling a label makes no new object after its first
// use. Records and the TrueType configurations live in the composition root's
// FontStyleCache (fontStyleCache()), made on first use.
//
// Label kinds: the engine's TrueType label (shadow, glow, outline), its system-font
// label (shadow only), the text widget (font through its own setters, effects on its
// inner TrueType label) and any other text object such as an edit box (font file, size
// and colour, no effects).
#include <array>
#include <concepts>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Geometry.h"
#include "platform/engine/Label.h"

namespace core {
class Value;
}

namespace engine {
class Node;
}

namespace display {

struct FontNames {
  static constexpr std::string_view DEFAULT = "fonts/default.ttf";
  static constexpr std::string_view HEITI = DEFAULT;
  static constexpr std::string_view HUAKANG = DEFAULT;
  // The second face, used by most EN_ styles.
  static constexpr std::string_view Euphemia = "fonts/euphemia.ttf";
};

// A style flag counts as set only when it is exactly true: a number or a text passed
// where a flag belongs (data from layouts, loose values) reads as not set.
class ExactFlag {
 public:
  constexpr ExactFlag(bool on) : on_(on) {}  // NOLINT: implicit on purpose
  ExactFlag(const core::Value& v);           // NOLINT
  template <class T>
  requires(!std::same_as<std::remove_cvref_t<T>, bool> &&
           !std::same_as<std::remove_cvref_t<T>, core::Value>) constexpr ExactFlag(const T&)
      : on_(false) {}
  constexpr bool on() const { return on_; }

 private:
  bool on_;
};

// The named styles: name, red, green, blue, size, font file, bold, glow, outline (none of
// them has a shadow). The prefixes group them by the screens that use them.
#define GC_FONT_STYLES(X)                                             \
  X(ZH_1, 255, 241, 158, 18, kDefault, false, false, false)           \
  X(ZH_1_B, 255, 241, 158, 18, kDefault, true, false, false)          \
  X(ZH_2, 246, 255, 0, 15, kDefault, false, false, false)             \
  X(ZH_3, 255, 174, 1, 24, kDefault, false, false, false)             \
  X(ZH_4, 173, 44, 0, 22, kDefault, false, false, false)              \
  X(ZH_5, 255, 221, 179, 24, kDefault, false, false, false)           \
  X(ZH_6, 96, 47, 20, 22, kDefault, false, false, false)              \
  X(ZH_7, 255, 239, 49, 24, kDefault, false, false, false)            \
  X(ZH_8, 107, 44, 73, 20, kDefault, false, false, false)             \
  X(ZH_9, 255, 221, 179, 26, kDefault, false, false, false)           \
  X(ZH_10, 232, 161, 97, 24, kDefault, false, false, false)           \
  X(ZH_11, 233, 162, 7, 26, kDefault, false, false, false)            \
  X(ZH_12, 255, 255, 157, 23, kDefault, false, false, false)          \
  X(JJ_1, 225, 213, 44, 20, kDefault, false, false, false)            \
  X(JJ_2, 225, 225, 225, 18, kDefault, false, false, false)           \
  X(JJ_3, 232, 161, 97, 18, kDefault, false, false, false)            \
  X(JJ_4, 225, 0, 4, 20, kDefault, false, false, false)               \
  X(JJ_5, 225, 221, 176, 18, kDefault, false, false, false)           \
  X(JJ_6, 0, 224, 244, 20, kDefault, false, false, false)             \
  X(JJ_7, 84, 255, 0, 18, kDefault, false, false, false)              \
  X(DLGG_1, 119, 59, 15, 20, kDefault, false, false, false)           \
  X(DLGG_2, 255, 68, 68, 20, kDefault, false, false, false)           \
  X(DLGG_3, 34, 187, 0, 20, kDefault, false, false, false)            \
  X(DLGG_4, 0, 153, 238, 20, kDefault, false, false, false)           \
  X(ZH_P1, 225, 225, 225, 22, kDefault, false, false, false)          \
  X(ZH_P2, 246, 225, 0, 22, kDefault, false, false, false)            \
  X(ZH_P3, 72, 225, 249, 22, kDefault, false, false, false)           \
  X(ZH_P4, 49, 225, 22, 22, kDefault, false, false, false)            \
  X(ZH_P5, 246, 225, 0, 24, kDefault, false, false, false)            \
  X(ZH_P6, 49, 225, 22, 22, kDefault, false, false, false)            \
  X(EN_1, 255, 246, 0, 18, kEuphemia, false, false, false)            \
  X(EN_2, 255, 174, 1, 24, kEuphemia, false, false, false)            \
  X(EN_3, 43, 253, 38, 16, kEuphemia, false, false, false)            \
  X(EN_4, 214, 44, 49, 22, kDefault, false, false, false)             \
  X(EN_5, 255, 238, 144, 16, kEuphemia, false, false, false)          \
  X(EN_6, 26, 116, 171, 20, kDefault, false, false, false)            \
  X(EN_7, 255, 155, 221, 16, kEuphemia, false, false, false)          \
  X(EN_8, 252, 251, 181, 13, kDefault, false, false, false)           \
  X(EN_9, 121, 231, 255, 16, kEuphemia, false, false, false)          \
  X(EN_10, 255, 255, 255, 18, kEuphemia, false, false, false)         \
  X(GUT_1, 255, 223, 43, 32, kDefault, false, false, false)           \
  X(GUT_2, 0, 0, 0, 14, kDefault, false, false, false)                \
  X(GUT_3, 255, 0, 0, 16, kDefault, false, false, false)              \
  X(GUT_4, 0, 255, 0, 18, kDefault, false, false, false)              \
  X(GUT_5, 255, 255, 0, 20, kDefault, false, false, false)            \
  X(GUT_6, 0, 0, 255, 22, kDefault, false, false, false)              \
  X(INDUCT_1, 255, 255, 0, 30, kDefault, false, false, false)         \
  X(INDUCT_2, 255, 255, 255, 30, kDefault, false, false, false)       \
  X(ITEM_1, 252, 255, 0, 22, kDefault, false, false, false)           \
  X(ITEM_2, 255, 0, 0, 22, kDefault, false, false, false)             \
  X(COPY_1, 255, 234, 0, 16, kDefault, false, true, true)             \
  X(COPY_2, 255, 234, 0, 20, kDefault, false, true, false)            \
  X(COPY_3, 255, 120, 0, 20, kDefault, false, true, false)            \
  X(CHAT_0, 255, 162, 0, 16, kDefault, false, false, false)           \
  X(CHAT_1, 0, 198, 255, 16, kDefault, false, false, false)           \
  X(CHAT_2, 254, 251, 0, 16, kDefault, false, false, false)           \
  X(CHAT_3, 255, 255, 255, 16, kDefault, false, false, false)         \
  X(CHAT_4, 173, 254, 0, 16, kDefault, false, false, false)           \
  X(CHAT_5, 0, 198, 255, 24, kDefault, false, false, false)           \
  X(CHAT_6, 254, 251, 0, 24, kDefault, false, false, false)           \
  X(CHAT_7, 255, 255, 255, 24, kDefault, false, false, false)         \
  X(CHAT_8, 173, 254, 0, 24, kDefault, false, false, false)           \
  X(CHAT_9, 255, 48, 0, 16, kDefault, false, false, false)            \
  X(CHAT_10, 0, 56, 0, 16, kDefault, false, false, false)             \
  X(CHAT_11, 0, 90, 255, 16, kDefault, false, false, false)           \
  X(CHAT_12, 162, 0, 255, 16, kDefault, false, false, false)          \
  X(CHAT_1_1, 255, 174, 1, 18, kDefault, false, false, false)         \
  X(CHAT_1_2, 83, 34, 26, 18, kDefault, false, false, false)          \
  X(CHAT_1_3, 0, 255, 240, 18, kDefault, false, false, false)         \
  X(CHAT_1_4, 255, 48, 0, 18, kDefault, false, false, false)          \
  X(CHAT_1_5, 173, 254, 0, 18, kDefault, false, false, false)         \
  X(CHAT_1_6, 0, 56, 0, 18, kDefault, false, false, false)            \
  X(CHAT_1_7, 0, 90, 255, 18, kDefault, false, false, false)          \
  X(CHAT_1_8, 162, 0, 255, 18, kDefault, false, false, false)         \
  X(CHAT_1_9, 255, 48, 0, 18, kDefault, false, false, false)          \
  X(CHAT_1_10, 255, 255, 255, 18, kDefault, false, false, false)      \
  X(TIP_1, 255, 255, 255, 16, kDefault, false, false, false)          \
  X(TIP_C, 255, 255, 255, 18, kDefault, false, false, false)          \
  X(TIP_C_1, 255, 0, 0, 18, kDefault, false, false, false)            \
  X(TIP_T, 255, 218, 0, 24, kDefault, false, false, false)            \
  X(TIP_T1, 255, 218, 0, 20, kDefault, false, false, false)           \
  X(TIP_T2, 255, 218, 0, 18, kDefault, false, false, false)           \
  X(TIP_S, 49, 255, 22, 22, kDefault, false, false, false)            \
  X(TIP_R, 255, 0, 0, 18, kDefault, false, false, false)              \
  X(TIP_Y, 255, 218, 0, 18, kDefault, false, false, false)            \
  X(PAPER_W20, 225, 225, 225, 20, kDefault, false, false, false)      \
  X(PAPER_Y20, 255, 218, 0, 20, kDefault, false, false, false)        \
  X(SBM_Y22, 255, 174, 1, 22, kDefault, false, false, false)          \
  X(SBM_B22, 148, 251, 65, 22, kDefault, false, false, false)         \
  X(SBM_BLK, 255, 221, 179, 22, kDefault, false, false, false)        \
  X(SBM_B18, 255, 221, 179, 18, kDefault, false, false, false)        \
  X(SBM_RED, 255, 0, 0, 18, kDefault, false, false, false)            \
  X(GG_NAME, 0, 246, 255, 22, kDefault, false, false, false)          \
  X(GG_NORMAL, 255, 207, 138, 22, kDefault, false, false, false)      \
  X(GG_WHITE, 255, 255, 255, 22, kDefault, false, false, false)       \
  X(GG_GREEN, 78, 255, 0, 22, kDefault, false, false, false)          \
  X(GG_BLUE, 0, 246, 255, 22, kDefault, false, false, false)          \
  X(GG_PURPLE, 247, 179, 255, 22, kDefault, false, false, false)      \
  X(GG_YELLOW, 246, 255, 14, 22, kDefault, false, false, false)       \
  X(GLYPH_ATTR_NAME, 180, 254, 21, 25, kDefault, false, false, false) \
  X(GLYPH_ATTR_VALUE, 255, 240, 0, 25, kDefault, false, false, false) \
  X(GLYPH_ATTR_DESC, 225, 160, 77, 18, kDefault, false, false, false) \
  X(GLYPH_ATTR_E_20, 255, 220, 77, 18, kDefault, false, false, false) \
  X(GLYPH_ATTR_EXP, 180, 254, 21, 18, kDefault, false, false, false)  \
  X(GLYPH_Q_1, 255, 255, 255, 16, kDefault, false, false, false)      \
  X(GLYPH_Q_2, 24, 255, 0, 16, kDefault, false, false, false)         \
  X(GLYPH_Q_3, 0, 222, 255, 16, kDefault, false, false, false)        \
  X(GLYPH_Q_4, 246, 97, 255, 16, kDefault, false, false, false)       \
  X(GLYPH_Q_5, 255, 234, 0, 16, kDefault, false, false, false)        \
  X(GUILD_ONE, 0, 251, 255, 20, kDefault, false, false, false)        \
  X(GUILD_TWO, 255, 245, 0, 20, kDefault, false, false, false)        \
  X(GUILD_THREE, 255, 255, 255, 20, kDefault, false, false, false)    \
  X(GUILD_FOUR, 161, 107, 60, 18, kDefault, false, false, false)      \
  X(GUILD_1, 255, 0, 0, 18, kDefault, false, false, false)            \
  X(GUILD_2, 0, 255, 0, 18, kDefault, false, false, false)            \
  X(GUILD_3, 255, 255, 255, 18, kDefault, false, false, false)        \
  X(GUILD_4, 255, 204, 144, 20, kDefault, false, false, false)        \
  X(TRIAL_ONE, 255, 201, 167, 22, kDefault, false, false, false)      \
  X(TRIAL_TWO, 255, 252, 1, 22, kDefault, false, false, false)        \
  X(TRIAL_THREE, 255, 255, 255, 22, kDefault, false, false, false)    \
  X(TRIAL_FOUR, 255, 0, 0, 22, kDefault, false, false, false)         \
  X(TRIAL_1, 84, 255, 0, 22, kDefault, false, false, false)           \
  X(TRIAL_2, 84, 255, 0, 18, kDefault, false, false, false)

struct FontStyle;
using FontStylePtr = std::shared_ptr<const FontStyle>;

struct FontStyle {
  std::string fontName;  // font file
  int fontSize = 18;
  engine::Color3B fontColor;
  engine::Color4B c4b;  // fontColor with alpha 255
  bool bold = false;
  bool shadow = false;
  bool glow = false;
  bool outline = false;

  // The record for these values; a size of 18 and the default face unless given.
  static FontStylePtr get(int red, int green, int blue, int size = 18,
                          std::string_view font = FontNames::HEITI, ExactFlag bold = false,
                          ExactFlag shadow = false, ExactFlag glow = false,
                          ExactFlag outline = false);

  // Font, size, colour and the effects the label kind supports. A null label is
  // ignored; a null style is a programming error.
  static void applyStyle(engine::Node* label, const FontStylePtr& style);
  static void applyStyle(const std::shared_ptr<engine::Node>& label, const FontStylePtr& style) {
    applyStyle(label.get(), style);
  }
  // Font file and size only; without a size a TrueType label keeps its current size.
  static void setFontNameAndSize(engine::Node* label, std::string_view font = FontNames::HEITI,
                                 std::optional<double> size = std::nullopt);
  // On: an outline of width 1 in the label's own colour; off: no effects at all.
  static void setBold(engine::Node* label, bool on);
  // The markup of a style tag: "[style=r,g,b,size]" followed by the text.
  static std::string getRichText(std::string_view text, engine::Color3B colour, int size);

  // The named style ("ZH_P1"), or none.
  static FontStylePtr byName(std::string_view name);

#define GC_FONT_STYLE_ACCESSOR(name, ...) static FontStylePtr name();
  GC_FONT_STYLES(GC_FONT_STYLE_ACCESSOR)
#undef GC_FONT_STYLE_ACCESSOR
};

// A text object other than an engine label, as the styles see it: the text widget (font
// through its own setters, effects on the inner TrueType label it draws with) and plain
// text objects such as edit boxes (no effect label). The widget layer's text widget is
// known already; another node kind offers this face by deriving from it.
class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual void setFontName(const std::string& font) = 0;
  virtual void setFontSize(double size) = 0;
  // The label that carries shadow, glow and outline, or none for a kind without effects.
  virtual engine::Label* effectLabel() { return nullptr; }
};

// Adds an outline to the label, or to the inner label of a text widget; a null label is
// ignored.
void addOutline(engine::Node* label, engine::Color4B colour, int width);

// The named styles in declaration order, with the values they are made from.
struct NamedFontStyle {
  std::string_view name;
  int red, green, blue, size;
  std::string_view font;
  bool bold, glow, outline;
};
namespace detail {
struct FontFaces {
  static constexpr std::string_view kDefault = FontNames::DEFAULT;
  static constexpr std::string_view kEuphemia = FontNames::Euphemia;
};
}  // namespace detail
inline constexpr std::array kNamedFontStyles = {
#define GC_FONT_STYLE_ENTRY(name, r, g, b, size, font, bold, glow, outline) \
  NamedFontStyle{#name, r, g, b, size, detail::FontFaces::font, bold, glow, outline},
    GC_FONT_STYLES(GC_FONT_STYLE_ENTRY)
#undef GC_FONT_STYLE_ENTRY
};

// The root's shared records: one style record per set of values, one TrueType
// configuration per font file, and the named styles, made when the cache is.
class FontStyleCache {
 public:
  FontStyleCache();
  FontStyleCache(const FontStyleCache&) = delete;
  FontStyleCache& operator=(const FontStyleCache&) = delete;

  FontStylePtr get(int red, int green, int blue, int size, std::string_view font, bool bold,
                   bool shadow, bool glow, bool outline);
  // The configuration of a font file (distance field on, glyphs made on demand), made on
  // first use; every user sets its size before handing it to a label.
  engine::TTFConfig& ttfConfig(std::string_view fontFile);
  // By index into kNamedFontStyles.
  const FontStylePtr& named(std::size_t index) const { return named_.at(index); }
  FontStylePtr byName(std::string_view name) const;
  // Distinct records and configurations made so far.
  std::size_t recordCount() const { return records_.size(); }
  std::size_t ttfConfigCount() const { return configs_.size(); }

  // The cache key: red_green_blue_size_font_bold_glow_shadow_outline.
  static std::string key(int red, int green, int blue, int size, std::string_view font, bool bold,
                         bool shadow, bool glow, bool outline);

 private:
  std::map<std::string, FontStylePtr, std::less<>> records_;
  std::map<std::string, engine::TTFConfig, std::less<>> configs_;
  std::array<FontStylePtr, kNamedFontStyles.size()> named_;
  std::map<std::string_view, std::size_t, std::less<>> byName_;
};

// The current root's cache, made there on first use.
FontStyleCache& fontStyleCache();

}  // namespace display
