/*
 * Draws a percent as five image nodes (bar, progress, three balls) and turns touches into that
 * percent. Loading an image swaps its node, and placeParts then lays everything out from the
 * content size, percent_ and shownBall_. Touch handlers call the Widget handler first, then
 * slideTo, which converts the touch to a percent and notifies the listener.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

namespace engine::ui {

std::shared_ptr<Slider> Slider::create() {
  return makeWidget<Slider>();
}

std::shared_ptr<Slider> Slider::create(const std::string& bar, const std::string& ball,
                                       TextureResType type) {
  auto s = create();
  s->loadBarTexture(bar, type);
  s->loadBallTextureNormal(ball, type);
  return s;
}

// Every slot gets an empty node first, because placeParts dereferences all five whether or not an
// image was loaded.
Slider::Slider() {
  for (int i = 0; i < kCount; ++i) {
    images_[i] = makeImageNode({}, false, {});
    addRenderer(images_[i]);
  }
  setTouchEnabled(true);
  placeParts();
}

void Slider::load(int which, const std::string& name, TextureResType type) {
  // The source is remembered so that setScale9Enabled and setCapInsets can rebuild the node from
  // it later.
  sources_[which] = {name, type};
  // Only the bar and the progress bar stretch; the ball keeps its own size.
  bool nine = scale9_ && (which == kBar || which == kProgress);
  NodePtr old = images_[which];
  images_[which] = makeImageNode(sources_[which], nine, insets_);
  replaceRenderer(old, images_[which]);
  // A new bar image may change the slider's natural size, whereas the other images only need
  // placing.
  if (which == kBar) {
    updateNaturalSize(naturalSizeOf(*images_[kBar]));
  } else {
    placeParts();
  }
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
  load(kBar, name, type);
}
void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) {
  load(kProgress, name, type);
}
void Slider::loadBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type) {
  load(kBallNormal, normal, type);
  load(kBallPressed, pressed, type);
  load(kBallDisabled, disabled, type);
}
void Slider::loadBallTextureNormal(const std::string& name, TextureResType type) {
  load(kBallNormal, name, type);
}
void Slider::loadBallTexturePressed(const std::string& name, TextureResType type) {
  load(kBallPressed, name, type);
}
void Slider::loadBallTextureDisabled(const std::string& name, TextureResType type) {
  load(kBallDisabled, name, type);
}

void Slider::setScale9Enabled(bool on) {
  if (on == scale9_) return;
  scale9_ = on;
  load(kBar, sources_[kBar].name, sources_[kBar].type);
  load(kProgress, sources_[kProgress].name, sources_[kProgress].type);
}

// Insets set while scale-9 is off are only stored; load passes them on when it is switched on.
void Slider::setCapInsets(Rect insets) {
  insets_ = insets;
  if (!scale9_) return;
  load(kBar, sources_[kBar].name, sources_[kBar].type);
  load(kProgress, sources_[kProgress].name, sources_[kProgress].type);
}

void Slider::setPercent(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  placeParts();
}

void Slider::onSizeChanged() {
  placeParts();
}

void Slider::placeParts() {
  Size size = getContentSize();
  Node& bar = *images_[kBar];
  centreRenderer(bar);
  if (hasImage(bar)) fitImageNode(bar, size);
  // At width 200 and percent 25 the edge is 50: the ball's position stands there, and a plain
  // progress image 100 wide is scaled by 0.5.
  double edge = size.width * percent_ / 100.0;
  Node& progress = *images_[kProgress];
  progress.setAnchorPoint({0, 0.5});
  progress.setPosition(0, size.height / 2);
  // A nine-patch gets a preferred size instead of a scale, so its caps are not stretched.
  if (auto* s9 = dynamic_cast<Scale9Sprite*>(&progress)) {
    s9->setPreferredSize({edge, size.height});
  } else if (hasImage(progress)) {
    Size own = naturalSizeOf(progress);
    progress.setScale(own.width > 0 ? edge / own.width : 1,
                      own.height > 0 ? size.height / own.height : 1);
  }
  for (int i = kBallNormal; i <= kBallDisabled; ++i) {
    images_[i]->setPosition(edge, size.height / 2);
    images_[i]->setVisible(i == shownBall_);
  }
}

void Slider::showBall(int which) {
  // A state without its own image shows the normal ball, so loading just that one is enough.
  if (!hasImage(*images_[which])) which = kBallNormal;
  shownBall_ = which;
  placeParts();
}

const NodePtr& Slider::getBallRenderer() const {
  return images_[shownBall_];
}

// The ball can reach outside the slider's box, so it is tested separately.
bool Slider::hitTestWidget(Vec2 world) const {
  if (Widget::hitTestWidget(world)) return true;
  const Node& ball = *images_[shownBall_];
  return hasImage(ball) && ball.hitTest(world);
}

void Slider::send(EventType type) {
  if (!eventCallback_) return;
  // Calls a copy, so the listener may replace itself while it runs.
  EventCallback cb = eventCallback_;
  cb(this, type);
}

void Slider::slideTo(Vec2 world) {
  double width = getContentSize().width;
  double x = convertToNodeSpace(world).x;
  // At width 200, x = 51 gives 25.5, which rounds to 26; x = -10 gives -5, clamped to 0. A zero
  // width gives 0 instead of dividing by it.
  int p = width > 0 ? static_cast<int>(std::lround(100 * x / width)) : 0;
  p = std::clamp(p, 0, 100);
  if (p == percent_) return;
  // Set before sending, so the listener reads the new percent.
  setPercent(p);
  send(EventType::kOnPercentageChanged);
}

bool Slider::onTouchBegan(Touch& touch) {
  Widget::onTouchBegan(touch);
  send(EventType::kOnSlideBallDown);
  slideTo(touch.getLocation());
  return true;
}

void Slider::onTouchMoved(Touch& touch) {
  Widget::onTouchMoved(touch);
  if (isHandedOver()) return;  // a scroll view above took the drag
  setHighlighted(true);        // the ball stays pressed while it follows the finger
  slideTo(touch.getLocation());
}

void Slider::onTouchEnded(Touch& touch) {
  Widget::onTouchEnded(touch);
  send(EventType::kOnSlideBallUp);
}

void Slider::onTouchCancelled(Touch& touch) {
  Widget::onTouchCancelled(touch);
  send(EventType::kOnSlideBallCancel);
}

void Slider::copyKindProperties(const Widget& from) {
  const auto* s = dynamic_cast<const Slider*>(&from);
  if (!s) return;
  // Both must be set before the loads, which read them to build the bar and progress nodes. The
  // listener is not copied here.
  scale9_ = s->scale9_;
  insets_ = s->insets_;
  for (int i = 0; i < kCount; ++i) load(i, s->sources_[i].name, s->sources_[i].type);
  setPercent(s->percent_);
}

}  // namespace engine::ui
