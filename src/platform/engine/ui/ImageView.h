#pragma once
// ImageView: a widget showing one image (file or sprite frame), at its own size until a
// size is set; then a nine-slice image is stretched to the size and a plain one scaled
// to it. Takes no touches until made touchable.
#include <memory>
#include <string>

#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
 public:
  static std::shared_ptr<ImageView> create();
  static std::shared_ptr<ImageView> create(const std::string& name,
                                           TextureResType type = TextureResType::kLocal);
  const char* typeName() const override { return "ImageView"; }

  // An empty name empties the image.
  void loadTexture(const std::string& name, TextureResType type = TextureResType::kLocal);
  const ImageSource& getImageSource() const { return source_; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(Rect insets);
  Rect getCapInsets() const { return insets_; }

  Node* getVirtualRenderer() const override { return image_.get(); }
  Size getVirtualRendererSize() const override { return naturalSizeOf(*image_); }

 protected:
  ImageView();
  void onSizeChanged() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  void rebuild();

  ImageSource source_;
  bool scale9_ = false;
  Rect insets_;
  NodePtr image_;
};

using ImageViewPtr = std::shared_ptr<ImageView>;

}  // namespace engine::ui
