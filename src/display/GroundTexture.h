#pragma once
// The two textures of a main-city ground image: the full-colour texture of the image file
// and an 8-bit alpha texture of one ground piece, combined from rectangles of alpha images
// (createMixTexture) or fully opaque (createTexture). Alpha images are read once each and
// kept until removeTmpImgList (the main city calls it when it disposes a page).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/TextureCache.h"

namespace display {

// An 8-bit alpha image, rows from the top.
class AlphaImage {
 public:
  AlphaImage() = default;
  // Initialises an image of the size with one value everywhere.
  void initWithValue(int width, int height, std::uint8_t value);
  // Reads a PNG file as 8-bit alpha: the alpha channel when it has one, the grey value of a
  // grey image (255 when greyIsAlpha is false: a grey picture is opaque), 255 for colour
  // without alpha. False for anything it cannot read.
  bool initWithPng(std::string_view bytes, bool greyIsAlpha = true);
  // Copies the alpha of src's rectangle into this image's rectangle (both from the top-left,
  // clipped to the images; the smaller of the two sizes is copied).
  void copyAlpha(const AlphaImage& src, const engine::Rect& from, const engine::Rect& to);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// A texture made from an alpha image.
class AlphaTexture : public engine::Texture2D {
 public:
  AlphaTexture(std::string path, AlphaImage image)
      : engine::Texture2D(std::move(path),
                          {static_cast<double>(image.width()), static_cast<double>(image.height())},
                          0),
        image_(std::move(image)) {}
  const AlphaImage& image() const { return image_; }

 private:
  AlphaImage image_;
};

struct GroundPiece {
  std::string alpha;   // the alpha image file
  engine::Rect aRect;  // source rectangle in it
  engine::Rect gRect;  // destination rectangle in the piece
};

struct GroundTextures {
  engine::TexturePtr color;
  std::shared_ptr<AlphaTexture> alpha;
};

class GroundTexture {
 public:
  GroundTextures createTexture(const std::string& file);
  GroundTextures createMixTexture(const std::string& file, const std::vector<GroundPiece>& pieces);
  void removeTmpImgList() { tmpImgList_.clear(); }
  std::size_t cachedAlphaImages() const { return tmpImgList_.size(); }

 private:
  const AlphaImage* alphaImage(const std::string& file);
  std::map<std::string, std::optional<AlphaImage>, std::less<>> tmpImgList_;
};

// The root's one, made there on first use.
GroundTexture& groundTexture();

// The display table's functions.
inline GroundTextures createTexture(const std::string& file) {
  return groundTexture().createTexture(file);
}
inline GroundTextures createMixTexture(const std::string& file,
                                       const std::vector<GroundPiece>& pieces) {
  return groundTexture().createMixTexture(file, pieces);
}
inline void removeTmpImgList() {
  groundTexture().removeTmpImgList();
}

}  // namespace display
