/*
 * Estimates text size without font metrics and breaks text into lines. Setters that affect the
 * size run layout() again, which rebuilds lines_ from text_ and sets the node's content size.
 * Characters are measured by their UTF-8 byte length, so breaking, measuring and counting share
 * the same step function.
 */
#include "platform/engine/Label.h"
#include "platform/engine/DrawPass.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

namespace {

// Bytes of the UTF-8 character that starts at s[i]; a malformed byte counts as one.
std::size_t charLength(std::string_view s, std::size_t i) {
  // The lead byte's high bits give the length, so 0xE4 starts a three-byte character. The result
  // is cut to the bytes left and is at least 1 for a valid index, which keeps the loops here
  // moving and inside the text.
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if ((b & 0xE0) == 0xC0) {
    n = 2;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
  }
  return std::min(n, s.size() - i);
}

// Characters of three or four bytes, such as Chinese ones, are a full font size wide and shorter
// ones half: at size 20, "a你" measures 10 + 20 = 30.
double charWidth(std::size_t bytes, double fontSize) {
  return bytes > 2 ? fontSize : fontSize / 2;
}

}  // namespace

double Label::measureWidth(std::string_view text, double fontSize) {
  double w = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = charLength(text, i);
    w += charWidth(n, fontSize);
    i += n;
  }
  return w;
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            double fontSize, Size dimensions, TextHAlignment h,
                                            TextVAlignment v) {
  auto l = makeNode<Label>();
  l->ttf_.fontFilePath = fontFile;
  l->ttf_.fontSize = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = h;
  l->vAlign_ = v;
  // Comes last, so that the single layout it triggers sees the font, size and dimensions set
  // above.
  l->setString(text);
  return l;
}

std::shared_ptr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text,
                                            TextHAlignment h, double maxLineWidth) {
  auto l = makeNode<Label>();
  l->ttf_ = config;
  l->hAlign_ = h;
  l->maxLineWidth_ = maxLineWidth;
  l->setString(text);
  return l;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font,
                                                   double fontSize, Size dimensions,
                                                   TextHAlignment h, TextVAlignment v) {
  auto l = makeNode<Label>();
  l->kind_ = Kind::kSystemFont;
  l->systemFont_ = font;
  l->systemSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = h;
  l->vAlign_ = v;
  l->setString(text);
  return l;
}

void Label::setString(const std::string& text) {
  text_ = text;
  layout();
}

void Label::setTTFConfig(const TTFConfig& config) {
  kind_ = Kind::kTTF;
  ttf_ = config;
  layout();
}

// No new layout is needed, since the width estimate uses the font size and not the name.
void Label::setSystemFontName(const std::string& font) {
  systemFont_ = font;
}

void Label::setSystemFontSize(double size) {
  systemSize_ = size;
  layout();
}

void Label::setDimensions(double width, double height) {
  dimensions_ = {width, height};
  layout();
}

void Label::setMaxLineWidth(double width) {
  maxLineWidth_ = width;
  layout();
}

void Label::setLineHeight(double h) {
  lineHeight_ = h < 0 ? 0 : h;
  layout();
}

// A stored height of 0 means the default of 1.2 times the font size, for example 24 at size 20.
double Label::getLineHeight() const {
  return lineHeight_ > 0 ? lineHeight_ : getFontSize() * 1.2;
}

void Label::enableShadow(Color4B color, Size offset, int blur) {
  effects_.shadow = true;
  effects_.shadowColor = color;
  effects_.shadowOffset = offset;
  effects_.shadowBlur = blur;
}

void Label::enableGlow(Color4B color) {
  if (kind_ != Kind::kTTF) return;
  effects_.glow = true;
  effects_.glowColor = color;
}

void Label::enableOutline(Color4B color, int size) {
  if (kind_ != Kind::kTTF) return;
  effects_.outline = true;
  effects_.outlineColor = color;
  effects_.outlineSize = size;
}

void Label::disableEffect() {
  effects_ = Effects{};
}

// Counts characters, line breaks included, not bytes.
std::size_t Label::getStringLength() const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text_.size(); i += charLength(text_, i)) ++n;
  return n;
}

void Label::layout() {
  lines_.clear();
  double fs = getFontSize();
  // A fixed width wins over the maximum line width; if neither is positive, only newlines break
  // the text.
  double limit = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
  if (text_.empty()) {
    setContentSize({std::max(0.0, dimensions_.width), std::max(0.0, dimensions_.height)});
    return;
  }
  std::string_view all = text_;
  std::size_t from = 0;
  while (true) {
    std::size_t nl = all.find('\n', from);
    std::string_view par =
        all.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
    if (limit <= 0) {
      lines_.emplace_back(par);
    } else {
      std::string line;
      double w = 0;
      std::size_t afterSpace = std::string::npos;  // where the line may be broken
      for (std::size_t i = 0; i < par.size();) {
        std::size_t n = charLength(par, i);
        double cw = charWidth(n, fs);
        // An empty line accepts any character, so one wider than the limit gets a line of its own
        // and the loop ends. It may take two passes, as the part carried over can still be too
        // wide for the next character.
        while (!line.empty() && w + cw > limit + 1e-9) {
          // A break after a leading space would give an empty line, so that case cuts at the
          // current character instead.
          if (afterSpace != std::string::npos && afterSpace > 1) {
            std::string rest = line.substr(afterSpace);
            // The space at the break is dropped. At size 20 with limit 45, "ab cd" overflows at
            // "d" (40 + 10), pushes "ab" and goes on with "c".
            lines_.push_back(line.substr(0, afterSpace - 1));
            line = rest;
            w = measureWidth(line, fs);
          } else {
            lines_.push_back(line);
            line.clear();
            w = 0;
          }
          // The offset belonged to the old line, and the carried part holds no space because the
          // break was at the last one.
          afterSpace = std::string::npos;
        }
        if (par[i] == ' ') afterSpace = line.size() + 1;
        line.append(par.substr(i, n));
        w += cw;
        i += n;
      }
      // Pushed even when empty, so blank lines take up height: "a\n\nb" gives three lines.
      lines_.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    from = nl + 1;
  }
  double widest = 0;
  for (const auto& l : lines_) widest = std::max(widest, measureWidth(l, fs));
  // Each axis is decided separately: a fixed dimension stands, otherwise the measured extent is
  // used.
  setContentSize({dimensions_.width > 0 ? dimensions_.width : widest,
                  dimensions_.height > 0 ? dimensions_.height
                                         : static_cast<double>(lines_.size()) * getLineHeight()});
}

void Label::draw(DrawPass& pass, const AffineTransform&) {
  // The command carries the whole text as set, without the line breaks layout() worked out; an
  // empty label adds none.
  if (!text_.empty()) pass.addCommand(*this, fmt::format("label {}", text_));
}

}  // namespace engine
