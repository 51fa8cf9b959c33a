#pragma once
// ImageSource: where a widget's image comes from (an image file or a sprite frame), and
// the nodes that show it: a sprite, or a nine-slice image when the widget stretches its
// image with cap insets.
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

struct ImageSource {
  std::string name;
  TextureResType type = TextureResType::kLocal;

  bool empty() const { return name.empty(); }
  friend bool operator==(const ImageSource&, const ImageSource&) = default;
};

// A sprite (or a nine-slice image) showing the image; an empty source gives an empty
// one. An unknown frame name gives an empty image and an "error" line.
NodePtr makeImageNode(const ImageSource& source, bool scale9, Rect capInsets);
// The image's own size (a nine-slice image's original size).
Size naturalSizeOf(const Node& image);
// Fits the image to a size: a nine-slice image is stretched, a sprite scaled.
void fitImageNode(Node& image, Size target);
// The image at its own size, unscaled.
void unfitImageNode(Node& image);
// Whether the node shows an image.
bool hasImage(const Node& image);

}  // namespace engine::ui
