#pragma once
// Glyphs: TrueType glyphs through SDL2_ttf, rendered once per font, pixel size and
// outline into one atlas texture (white, premultiplied alpha). A font file that is not in
// the resource tree, or lacks a character, falls back to the CJK-capable system font.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

struct _TTF_Font;

namespace render {

// The font every text falls back to (Debian fonts-wqy-microhei).
inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class Glyphs {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the bitmap's top row
    int width = 0, height = 0;             // of the bitmap in pixels
  };
  static constexpr int kAtlasSize = 1024;

  Glyphs();
  ~Glyphs();
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;

  // False when no font could be opened (text is then not drawn).
  bool ready() const { return ready_; }
  // The glyph of a character (none for one no font has); may start the atlas over, after
  // calling the before-reset hook so quads that use it are drawn first.
  const Glyph* get(std::string_view fontFile, int pixelSize, int outline, char32_t c);
  unsigned texture() const { return texture_; }
  void setBeforeReset(std::function<void()> fn) { beforeReset_ = std::move(fn); }

 private:
  _TTF_Font* font(const std::string& file, int pixelSize, int outline);
  std::string resolve(std::string_view fontFile);
  void reset();

  bool ready_ = false;
  unsigned texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::map<std::tuple<std::string, int, int>, _TTF_Font*> fonts_;
  std::map<std::string, std::string, std::less<>> resolved_;
  std::map<std::tuple<std::string, int, int, char32_t>, Glyph> glyphs_;
  std::function<void()> beforeReset_;
};

}  // namespace render
