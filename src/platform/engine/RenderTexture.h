#pragma once
// RenderTexture: an off-screen image of a given pixel size. Between begin() and end(),
// visit(node) draws the node's visible subtree into it at the node's world placement
// (pixel (x, y) covers world (x, y) to (x + 1, y + 1)). Headless drawing is flat and
// deterministic: every visited node that draws content fills the pixels whose centres
// fall inside its transformed content rectangle with its displayed colour and opacity,
// later nodes over earlier ones. Pixels are read back row by row from the bottom, 4
// bytes each (red, green, blue, alpha). The render texture itself is shown through its
// sprite (a child). With a drawing back end installed on the director, visit draws the
// subtree for real into the pixels instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Sprite.h"

namespace engine {

class DrawPass;

// A back end that draws a pass into an image: pixels hold width x height x 4 bytes, rows
// from the bottom, and are drawn over (not cleared). False leaves the flat fill to do it.
class PassDrawer {
 public:
  virtual ~PassDrawer() = default;
  virtual bool drawInto(const DrawPass& pass, int width, int height,
                        std::vector<std::uint8_t>& pixels) = 0;
};

class RenderTexture : public Node {
 public:
  // A width or height below 1 is a programming error.
  static std::shared_ptr<RenderTexture> create(int width, int height);
  const char* typeName() const override { return "RenderTexture"; }

  void begin();
  // begin() after clearing to the colour.
  void beginWithClear(Color4B color);
  void visit(Node& node);
  void end();
  void clear(Color4B color);
  bool isDrawing() const { return drawing_; }

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  const std::vector<std::uint8_t>& readPixels() const { return pixels_; }
  // Transparent black outside the image.
  Color4B getPixel(int x, int y) const;
  // The nodes drawn since the last begin, in order.
  const std::vector<std::weak_ptr<Node>>& getVisitedNodes() const { return visited_; }
  const SpritePtr& getSprite() const { return sprite_; }
  // Counts the changes of the pixels, so a back end knows when to upload them again.
  std::uint64_t getRevision() const { return revision_; }

 protected:
  RenderTexture(int width, int height);

 private:
  void fill(Node& node, const AffineTransform& world);

  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::weak_ptr<Node>> visited_;
  bool drawing_ = false;
  std::uint64_t revision_ = 0;
  SpritePtr sprite_;
};

}  // namespace engine
