/*
 * Draws a button as three stacked image nodes, one per look, of which show() leaves one visible,
 * plus a title label made when first needed. Loading an image stores its source and rebuilds that
 * node from it, so a later change of the nine-slice settings can make all three again. Rebuilds of
 * the pressed and disabled images and changes of size go through onSizeChanged(), which picks the
 * hook for the present state; the three hooks choose an image and hand it to show().
 */
#include "platform/engine/ui/Button.h"

namespace engine::ui {

namespace {
// Indexes into sources_ and images_; the getters in the header use the same numbers as literals,
// so the order is fixed.
constexpr int kNormal = 0, kPressed = 1, kDisabled = 2;
}

std::shared_ptr<Button> Button::create() {
  return makeWidget<Button>();
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
  auto b = create();
  b->loadTextures(normal, pressed, disabled, type);
  return b;
}

// Empty nodes fill the three slots at once, because show() and onSizeChanged() dereference them
// without a null check.
Button::Button() {
  for (int i = 0; i < 3; ++i) {
    images_[i] = makeImageNode({}, false, {});
    addRenderer(images_[i]);
  }
  setTouchEnabled(true);
  show(kNormal, false);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
  load(kNormal, normal, type);
  load(kPressed, pressed, type);
  load(kDisabled, disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
  load(kNormal, name, type);
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
  load(kPressed, name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
  load(kDisabled, name, type);
}

void Button::load(int which, const std::string& name, TextureResType type) {
  sources_[which] = {name, type};
  rebuild(which);
}

// Only the normal image feeds the natural size; the other two just need fitting to the size the
// button already has.
void Button::rebuild(int which) {
  NodePtr old = images_[which];
  images_[which] = makeImageNode(sources_[which], scale9_, insets_);
  replaceRenderer(old, images_[which]);
  if (which == kNormal) {
    updateNaturalSize(naturalSizeOf(*images_[kNormal]));
  } else {
    onSizeChanged();
  }
}

void Button::setScale9Enabled(bool on) {
  if (on == scale9_) return;
  scale9_ = on;
  for (int i = 0; i < 3; ++i) rebuild(i);
}

// With nine-slice off the insets are only stored; setScale9Enabled(true) rebuilds with them.
void Button::setCapInsets(Rect insets) {
  insets_ = insets;
  if (scale9_) {
    for (int i = 0; i < 3; ++i) rebuild(i);
  }
}

void Button::onSizeChanged() {
  for (const NodePtr& img : images_) {
    centreRenderer(*img);
    if (hasImage(*img)) fitImageNode(*img, getContentSize());
  }
  if (title_) centreRenderer(*title_);
  // Entering the state again restores the zoom that the fitting above has reset. Disabled is
  // tested first, so it wins over a highlight.
  if (!isBright()) {
    onPressStateChangedToDisabled();
  } else if (isHighlighted()) {
    onPressStateChangedToPressed();
  } else {
    onPressStateChangedToNormal();
  }
}

void Button::show(int which, bool zoomed) {
  Size size = getContentSize();
  for (int i = 0; i < 3; ++i) {
    Node& img = *images_[i];
    img.setVisible(i == which);
    // Fitting sets an absolute scale, so it has to come before the zoom. A plain 100-wide image on
    // a 200-wide button gets scale 2, then 2.2 with a zoom scale of 0.1; the next call starts from
    // 2 again.
    if (hasImage(img)) fitImageNode(img, size);
    if (i == which && zoomed)
      img.setScale(img.getScaleX() * (1 + zoomScale_), img.getScaleY() * (1 + zoomScale_));
  }
  if (title_) title_->setScale(zoomed ? 1 + zoomScale_ : 1);
}

void Button::onPressStateChangedToNormal() {
  show(kNormal, false);
}

// The zoom applies to the fallback too, so a button with only a normal image still reacts to a
// press.
void Button::onPressStateChangedToPressed() {
  show(hasImage(*images_[kPressed]) ? kPressed : kNormal, zoomOnPress_);
}

void Button::onPressStateChangedToDisabled() {
  show(hasImage(*images_[kDisabled]) ? kDisabled : kNormal, false);
}

Node* Button::getVirtualRenderer() const {
  for (const NodePtr& img : images_) {
    if (img->isVisible()) return img.get();
  }
  return images_[kNormal].get();
}

// The label starts from the stored title fields, which is why the setters store their value before
// calling this. Setting any title property therefore creates the label, even with an empty text.
const LabelPtr& Button::getTitleRenderer() {
  if (!title_) {
    title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);
    title_->setColor(titleColor_);
    addRenderer(title_);
    centreRenderer(*title_);
  }
  return title_;
}

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  getTitleRenderer()->setString(text);
}

std::string Button::getTitleText() const {
  return titleText_;
}

void Button::setTitleColor(Color3B c) {
  titleColor_ = c;
  getTitleRenderer()->setColor(c);
}

Color3B Button::getTitleColor() const {
  return titleColor_;
}

void Button::setTitleFontSize(double size) {
  titleSize_ = size;
  // The whole config is read, changed in one field and written back, which keeps the font file.
  // The call also guarantees that title_ is set for the line after.
  TTFConfig cfg = getTitleRenderer()->getTTFConfig();
  cfg.fontSize = size;
  title_->setTTFConfig(cfg);
}

double Button::getTitleFontSize() const {
  return titleSize_;
}

void Button::setTitleFontName(const std::string& font) {
  titleFont_ = font;
  TTFConfig cfg = getTitleRenderer()->getTTFConfig();
  cfg.fontFilePath = font;
  title_->setTTFConfig(cfg);
}

std::string Button::getTitleFontName() const {
  return titleFont_;
}

void Button::copyKindProperties(const Widget& from) {
  const auto* b = dynamic_cast<const Button*>(&from);
  if (!b) return;
  // Set before the loads, since each load() builds its node with these two values.
  scale9_ = b->scale9_;
  insets_ = b->insets_;
  for (int i = 0; i < 3; ++i) load(i, b->sources_[i].name, b->sources_[i].type);
  zoomOnPress_ = b->zoomOnPress_;
  zoomScale_ = b->zoomScale_;
  if (b->title_) {
    // On a blank copy setTitleText() creates the label out of these fields, so they come first. A
    // source without a label leaves the copy without one.
    titleFont_ = b->titleFont_;
    titleSize_ = b->titleSize_;
    titleColor_ = b->titleColor_;
    setTitleText(b->titleText_);
  }
}

}  // namespace engine::ui
