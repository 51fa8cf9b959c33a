/*
 * Turns characters into textured rectangles: get() resolves the font file, looks for a finished
 * glyph and otherwise renders one, uploads its coverage to the atlas and records where it lies.
 * Glyphs are packed left to right on shelves, and when no further shelf fits, the whole atlas
 * starts over. Fonts, resolved paths and glyphs are cached in maps. Construction, get() and
 * destruction issue GL commands, so a GL context must be current for them.
 */
#include "platform/render/Glyphs.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <vector>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"

namespace render {

namespace {
void logError(const std::string& text) {
  core::Services* root = core::Services::currentOrNull();
  if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr) log->error(text);
}
}  // namespace

Glyphs::Glyphs() {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    logError(std::string("Glyphs: the font library did not start: ") + TTF_GetError());
    return;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Without data glTexImage2D would leave the texels undefined; zeros make the unused atlas
  // transparent.
  std::vector<std::uint8_t> zero(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               zero.data());
  ready_ = font(kDefaultFont, 16, 0) != nullptr;
  if (!ready_) logError(std::string("Glyphs: no system font at ") + kDefaultFont);
}

Glyphs::~Glyphs() {
  for (auto& [key, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
  if (texture_) glDeleteTextures(1, &texture_);
  if (TTF_WasInit()) TTF_Quit();
}

std::string Glyphs::resolve(std::string_view fontFile) {
  if (fontFile.empty()) return kDefaultFont;
  if (auto it = resolved_.find(fontFile); it != resolved_.end()) return it->second;
  std::string path = kDefaultFont;
  core::Services* root = core::Services::currentOrNull();
  if (core::FileUtils* files = root ? root->find<core::FileUtils>() : nullptr) {
    if (auto full = files->fullPathForFilename(fontFile)) path = full->string();
  }
  // A name that was not found is stored with the default path, so each name is looked up once.
  resolved_.emplace(std::string(fontFile), path);
  return path;
}

_TTF_Font* Glyphs::font(const std::string& file, int pixelSize, int outline) {
  auto key = std::make_tuple(file, pixelSize, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f && file != kDefaultFont) {
    logError("Glyphs: cannot open the font " + file + ", the system font stands in");
  }
  if (f && outline > 0) TTF_SetFontOutline(f, outline);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A null is stored as well, so a file that cannot be opened is tried and logged once per size
  // and outline.
  fonts_.emplace(key, f);
  return f;
}

// The hook runs first because queued quads still refer to the old atlas positions. Glyph pointers
// handed out earlier become invalid here.
void Glyphs::reset() {
  if (beforeReset_) beforeReset_();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
}

const Glyphs::Glyph* Glyphs::get(std::string_view fontFile, int pixelSize, int outline,
                                 char32_t c) {
  if (!ready_ || pixelSize <= 0) return nullptr;
  std::string file = resolve(fontFile);
  auto key = std::make_tuple(file, pixelSize, outline, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  TTF_Font* f = font(file, pixelSize, outline);
  if (!f || !TTF_GlyphIsProvided32(f, c)) f = font(kDefaultFont, pixelSize, outline);
  if (!f || !TTF_GlyphIsProvided32(f, c)) return nullptr;
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
  if (!raw) return nullptr;
  // RGBA32 fixes the byte order in memory, which the read of byte 3 as alpha below relies on.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return nullptr;
  const int w = s->w, h = s->h;
  if (w + 1 > kAtlasSize || h + 1 > kAtlasSize) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  // Example: at shelfX_ 1000 a glyph 30 wide would end at 1031, past 1024, so it opens a new shelf
  // one pixel below the tallest glyph of this one.
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfX_ = 0;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) {
    reset();
  }
  // White ink, premultiplied: every channel is the coverage.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      std::uint8_t a = row[x * 4 + 3];
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      px[i] = px[i + 1] = px[i + 2] = px[i + 3] = a;
    }
  }
  SDL_FreeSurface(s);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  Glyph g;
  g.width = w;
  g.height = h;
  g.u0 = static_cast<float>(shelfX_) / kAtlasSize;
  g.v0 = static_cast<float>(shelfY_) / kAtlasSize;
  g.u1 = static_cast<float>(shelfX_ + w) / kAtlasSize;
  g.v1 = static_cast<float>(shelfY_ + h) / kAtlasSize;
  shelfX_ += w + 1;
  if (h > shelfH_) shelfH_ = h;
  // std::map keeps its nodes in place, so the pointer stays good until reset() clears the map.
  return &glyphs_.emplace(key, g).first->second;
}

}  // namespace render
