#pragma once
// Label: a text label, TrueType (font file, size, shadow, glow, outline) or system font
// (font name and size; shadow only: glow and outline requests are ignored).
//
// Measure (the one metric of the engine, no font is opened): a UTF-8 character of more
// than 2 bytes is as wide as the font size, any other character half of it; a line is
// 1.2 x the font size high unless a line height is set. Lines break at "\n" and, when a
// width is set (dimensions or maximum line width), before the character that would pass
// it, going back to just after the last space on the line when it has one. The content
// size is the widest line by the number of lines, with a set dimension taking the place
// of its side. An empty text measures 0 by 0.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace engine {

enum class TextHAlignment { kLeft, kCenter, kRight };
enum class TextVAlignment { kTop, kCenter, kBottom };

struct TTFConfig {
  enum class GlyphCollection { kDynamic, kNehe, kAscii, kCustom };
  std::string fontFilePath;
  double fontSize = 12;
  GlyphCollection glyphs = GlyphCollection::kDynamic;
  bool distanceFieldEnabled = false;
  int outlineSize = 0;
};

class Label : public Node {
 public:
  enum class Kind { kTTF, kSystemFont };
  struct Effects {
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Size shadowOffset{2, -2};
    int shadowBlur = 0;
    bool glow = false;
    Color4B glowColor{0, 0, 0, 255};
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    int outlineSize = 0;
  };

  static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                              double fontSize, Size dimensions = {},
                                              TextHAlignment h = TextHAlignment::kLeft,
                                              TextVAlignment v = TextVAlignment::kTop);
  static std::shared_ptr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                              TextHAlignment h = TextHAlignment::kLeft,
                                              double maxLineWidth = 0);
  static std::shared_ptr<Label> createWithSystemFont(const std::string& text,
                                                     const std::string& font, double fontSize,
                                                     Size dimensions = {},
                                                     TextHAlignment h = TextHAlignment::kLeft,
                                                     TextVAlignment v = TextVAlignment::kTop);

  // The width of one line of text by the engine's metric.
  static double measureWidth(std::string_view text, double fontSize);

  const char* typeName() const override { return "Label"; }
  bool drawsContent() const override { return !text_.empty(); }
  void draw(DrawPass& pass, const AffineTransform& world) override;

  Kind getKind() const { return kind_; }
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTTFConfig(const TTFConfig& config);
  const TTFConfig& getTTFConfig() const { return ttf_; }
  // Font file (TrueType) or font name (system font), and size.
  const std::string& getFontName() const {
    return kind_ == Kind::kTTF ? ttf_.fontFilePath : systemFont_;
  }
  double getFontSize() const { return kind_ == Kind::kTTF ? ttf_.fontSize : systemSize_; }
  void setSystemFontName(const std::string& font);
  void setSystemFontSize(double size);
  void setTextColor(Color4B c) { textColor_ = c; }
  Color4B getTextColor() const { return textColor_; }
  void setDimensions(double width, double height);
  Size getDimensions() const { return dimensions_; }
  void setMaxLineWidth(double width);
  double getMaxLineWidth() const { return maxLineWidth_; }
  void setAlignment(TextHAlignment h) { hAlign_ = h; }
  void setAlignment(TextHAlignment h, TextVAlignment v) { hAlign_ = h, vAlign_ = v; }
  void setHorizontalAlignment(TextHAlignment h) { hAlign_ = h; }
  void setVerticalAlignment(TextVAlignment v) { vAlign_ = v; }
  TextHAlignment getHorizontalAlignment() const { return hAlign_; }
  TextVAlignment getVerticalAlignment() const { return vAlign_; }
  // 0 goes back to 1.2 x the font size.
  void setLineHeight(double h);
  double getLineHeight() const;

  void enableShadow(Color4B color = {0, 0, 0, 255}, Size offset = {2, -2}, int blur = 0);
  void enableGlow(Color4B color);
  void enableOutline(Color4B color, int size = 1);
  void disableEffect();
  const Effects& getEffects() const { return effects_; }

  const std::vector<std::string>& getLines() const { return lines_; }
  std::size_t getStringNumLines() const { return lines_.size(); }
  // Characters, not bytes.
  std::size_t getStringLength() const;

 protected:
  Label() { setAnchorPoint({0.5, 0.5}); }

 private:
  void layout();

  Kind kind_ = Kind::kTTF;
  std::string text_;
  TTFConfig ttf_;
  std::string systemFont_;
  double systemSize_ = 12;
  Color4B textColor_{255, 255, 255, 255};
  Size dimensions_;
  double maxLineWidth_ = 0;
  TextHAlignment hAlign_ = TextHAlignment::kLeft;
  TextVAlignment vAlign_ = TextVAlignment::kTop;
  double lineHeight_ = 0;
  Effects effects_;
  std::vector<std::string> lines_;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace engine
