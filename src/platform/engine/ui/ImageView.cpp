/*
 * Shows one image through a single node that is rebuilt whenever its source or nine-slice setup
 * changes. Each rebuild reports the new natural size to the widget base, and onSizeChanged()
 * centres the node and sizes it.
 */
#include "platform/engine/ui/ImageView.h"

namespace engine::ui {

std::shared_ptr<ImageView> ImageView::create() {
  return makeWidget<ImageView>();
}

std::shared_ptr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
  auto v = create();
  v->loadTexture(name, type);
  return v;
}

ImageView::ImageView() {
  image_ = makeImageNode({}, false, {});
  addRenderer(image_);
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
  source_ = {name, type};
  rebuild();
}

void ImageView::setScale9Enabled(bool on) {
  if (on == scale9_) return;
  scale9_ = on;
  rebuild();
}

void ImageView::setCapInsets(Rect insets) {
  insets_ = insets;
  // Insets have no effect on a plain sprite, so they are kept until nine-slice is turned on.
  if (scale9_) rebuild();
}

void ImageView::rebuild() {
  NodePtr old = image_;
  image_ = makeImageNode(source_, scale9_, insets_);
  replaceRenderer(old, image_);
  updateNaturalSize(naturalSizeOf(*image_));
}

void ImageView::onSizeChanged() {
  centreRenderer(*image_);
  // While the widget follows its content the image stays unscaled; otherwise it is fitted to the
  // size that was set.
  if (isIgnoreContentAdaptWithSize()) {
    unfitImageNode(*image_);
  } else {
    fitImageNode(*image_, getContentSize());
  }
}

void ImageView::copyKindProperties(const Widget& from) {
  const auto* v = dynamic_cast<const ImageView*>(&from);
  if (!v) return;
  // Both are set directly, so the one rebuild in loadTexture() picks them up with the source.
  scale9_ = v->scale9_;
  insets_ = v->insets_;
  loadTexture(v->source_.name, v->source_.type);
}

}  // namespace engine::ui
