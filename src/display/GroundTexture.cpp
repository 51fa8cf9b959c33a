/*
 * Builds the pair of textures for a ground piece: the colour image through the texture cache, and
 * an alpha mask the size of the page's piece. A mask starts fully opaque; for a mixed ground,
 * rectangles of alpha images are then copied over it in list order. Those images come from PNG
 * files, decoded here with zlib into one byte per pixel and held in tmpImgList_ by file name. The
 * page info is read on each create call, so it must hold the piece size by then.
 */
#include "display/GroundTexture.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ports/PageInfo.h"
#include "platform/engine/Director.h"

namespace display {

namespace {

// The limit also keeps the size sums small: the largest accepted image needs (8192 * 4 + 1) * 8192
// = 268443648 bytes, which fits zlib's 32-bit counters.
constexpr std::size_t kMaxPngSide = 8192;  // far above any ground image; refuses nonsense sizes

// PNG stores its numbers with the high byte first. Widening before the shift keeps a top byte of
// 128 or more out of the sign bit of an int.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours: the one nearest to a
// + b - c wins. With a 50, b 60 and c 50 the estimate is 60, so b is returned. Ties must go to a,
// then b, then c, as in the PNG encoder, or the decoded bytes drift.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Inflates in a single call into a buffer of exactly the expected size. Success means that the
// buffer was filled, so a stream that ends early fails.
bool inflateAll(const std::string& in, std::vector<unsigned char>& out, std::size_t expected) {
  out.assign(expected, 0);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  const bool ok = (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) && z.avail_out == 0;
  inflateEnd(&z);
  return ok;
}

}  // namespace

void AlphaImage::initWithValue(int w, int h, std::uint8_t value) {
  width_ = std::max(0, w);
  height_ = std::max(0, h);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value);
}

bool AlphaImage::initWithPng(std::string_view bytes, bool greyIsAlpha) {
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // The length test comes first, so memcmp has eight bytes to read.
  if (n < 8 || std::memcmp(p, kSig, 8) != 0) return false;
  std::size_t at = 8;
  std::uint32_t w = 0, h = 0;
  int depth = 0, colour = -1, interlace = 0;
  std::string idat;
  // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, hence 12 bytes besides
  // the data. The loop condition also keeps n - at - 12 below from wrapping around.
  while (at + 12 <= n) {
    const std::uint32_t len = be32(p + at);
    if (len > n - at - 12) return false;
    const std::string_view type(reinterpret_cast<const char*>(p + at + 4), 4);
    const unsigned char* data = p + at + 8;
    if (type == "IHDR") {
      if (len < 13) return false;
      w = be32(data), h = be32(data + 4);
      depth = data[8], colour = data[9], interlace = data[12];
    } else if (type == "IDAT") {
      // The compressed stream may be split over several IDAT chunks at any byte, so the parts are
      // joined before inflating.
      idat.append(reinterpret_cast<const char*>(data), len);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + len;
  }
  if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide || depth != 8 || interlace != 0) {
    return false;
  }
  int channels = 0;
  switch (colour) {
    case 0:
      channels = 1;
      break;  // grey: the grey value is the alpha
    case 2:
      channels = 3;
      break;  // colour without alpha: opaque
    case 4:
      channels = 2;
      break;  // grey and alpha
    case 6:
      channels = 4;
      break;  // colour and alpha
    default:
      return false;  // palette images are not used for masks
  }
  const std::size_t stride = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
  std::vector<unsigned char> raw;
  // One filter byte precedes the pixels of a row: 100 by 50 with four channels has a stride of 400
  // and needs 401 * 50 = 20050 bytes.
  if (!inflateAll(idat, raw, (stride + 1) * h)) return false;
  // Filters refer to the row above, and for the first row that counts as zeros.
  std::vector<unsigned char> row(stride, 0), prev(stride, 0);
  // The image takes its new size here, so a bad filter byte further down returns false with the
  // image already changed.
  initWithValue(static_cast<int>(w), static_cast<int>(h), 255);
  for (std::size_t y = 0; y < h; ++y) {
    const unsigned char* line = raw.data() + y * (stride + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      const int x = line[1 + i];
      // The left neighbour is the same channel of the previous pixel, thus channels bytes back,
      // and 0 for the first pixel.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      int v;
      switch (filter) {
        case 0:
          v = x;
          break;
        case 1:
          v = x + a;
          break;
        case 2:
          v = x + b;
          break;
        case 3:
          // The sum is halved as an int, before any wrap to a byte: 255 and 254 give 254.
          v = x + (a + b) / 2;
          break;
        case 4:
          v = x + paeth(a, b, c);
          break;
        default:
          return false;
      }
      // Filter sums count modulo 256: 200 + 100 is stored as 44.
      row[i] = static_cast<unsigned char>(v & 0xff);
    }
    for (std::size_t px = 0; px < w; ++px) {
      std::uint8_t alpha = 255;
      if (colour == 0 && greyIsAlpha) alpha = row[px];
      if (colour == 4) alpha = row[px * 2 + 1];
      if (colour == 6) alpha = row[px * 4 + 3];
      pixels_[y * w + px] = alpha;
    }
    // The finished row becomes the upper neighbour of the next one; the old buffer is overwritten
    // in full.
    std::swap(row, prev);
  }
  return true;
}

void AlphaImage::copyAlpha(const AlphaImage& src, const engine::Rect& from,
                           const engine::Rect& to) {
  // Fractions are cut off, so a width of 10.7 copies 10 pixels.
  const int fx = static_cast<int>(from.origin.x), fy = static_cast<int>(from.origin.y);
  const int tx = static_cast<int>(to.origin.x), ty = static_cast<int>(to.origin.y);
  const int w = static_cast<int>(std::min(from.size.width, to.size.width));
  const int h = static_cast<int>(std::min(from.size.height, to.size.height));
  for (int y = 0; y < h; ++y) {
    const int sy = fy + y, dy = ty + y;
    // Clipping skips pixels without shifting the rest: from x -2 with width 5, source columns 0 to
    // 2 land at tx + 2 to tx + 4.
    if (sy < 0 || sy >= src.height_ || dy < 0 || dy >= height_) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = fx + x, dx = tx + x;
      if (sx < 0 || sx >= src.width_ || dx < 0 || dx >= width_) continue;
      pixels_[static_cast<std::size_t>(dy * width_ + dx)] = src.at(sx, sy);
    }
  }
}

GroundTexture& groundTexture() {
  auto& root = core::Services::current();
  if (auto* g = root.find<GroundTexture>()) return *g;
  return root.emplace<GroundTexture>();
}

// The pointer leads into tmpImgList_ and is valid until removeTmpImgList; null means that the file
// could not be read.
const AlphaImage* GroundTexture::alphaImage(const std::string& file) {
  auto it = tmpImgList_.find(file);
  if (it == tmpImgList_.end()) {
    std::optional<AlphaImage> image;
    std::string bytes = core::fileUtils().getStringFromFile(file);
    AlphaImage read;
    if (!bytes.empty() && read.initWithPng(bytes)) {
      image = std::move(read);
    } else {
      core::logMgr().error("createMixTexture: cannot read the alpha image " + file);
    }
    // A file that cannot be read is remembered too, so it is not read again every page.
    it = tmpImgList_.emplace(file, std::move(image)).first;
  }
  return it->second ? &*it->second : nullptr;
}

GroundTextures GroundTexture::createTexture(const std::string& file) {
  const auto& page = ports::pageInfo();
  AlphaImage opaque;
  opaque.initWithValue(page.piece_width, page.piece_height, 255);
  return {engine::director().getTextureCache().addImage(file),
          std::make_shared<AlphaTexture>("alpha:" + file, std::move(opaque))};
}

GroundTextures GroundTexture::createMixTexture(const std::string& file,
                                               const std::vector<GroundPiece>& pieces) {
  const auto& page = ports::pageInfo();
  AlphaImage mix;
  mix.initWithValue(page.piece_width, page.piece_height, 255);
  for (const auto& piece : pieces) {
    // An unreadable alpha image leaves its rectangle as it was. Where rectangles overlap, the
    // later piece wins, and parts that no piece covers stay at 255.
    if (const AlphaImage* src = alphaImage(piece.alpha))
      mix.copyAlpha(*src, piece.aRect, piece.gRect);
  }
  return {engine::director().getTextureCache().addImage(file),
          std::make_shared<AlphaTexture>("alpha:" + file, std::move(mix))};
}

}  // namespace display
