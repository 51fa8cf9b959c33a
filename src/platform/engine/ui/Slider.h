#pragma once
// Slider: a bar with a ball the finger drags. The percent (0 to 100, whole numbers) is
// where the ball stands along the bar: round(100 x x / width) for the touch's x in the
// slider's space, kept within 0 and 100. A touch is taken anywhere on the bar or the
// ball; it sets the percent at once and then follows the finger. Each change made by a
// touch sends kOnPercentageChanged; setPercent from code sends nothing. kOnSlideBallDown,
// kOnSlideBallUp and kOnSlideBallCancel mark the touch (down before the first percent
// change). The progress image covers the bar from its left edge to the ball. The natural
// size is the bar image's. Touchable from the start.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class Slider : public Widget {
 public:
  enum class EventType {
    kOnPercentageChanged,
    kOnSlideBallDown,
    kOnSlideBallUp,
    kOnSlideBallCancel
  };
  using EventCallback = std::function<void(Slider* sender, EventType type)>;

  static std::shared_ptr<Slider> create();
  static std::shared_ptr<Slider> create(const std::string& bar, const std::string& ball,
                                        TextureResType type = TextureResType::kLocal);
  const char* typeName() const override { return "Slider"; }

  void loadBarTexture(const std::string& name, TextureResType type = TextureResType::kLocal);
  void loadProgressBarTexture(const std::string& name,
                              TextureResType type = TextureResType::kLocal);
  void loadBallTextures(const std::string& normal, const std::string& pressed = "",
                        const std::string& disabled = "",
                        TextureResType type = TextureResType::kLocal);
  void loadBallTextureNormal(const std::string& name, TextureResType type = TextureResType::kLocal);
  void loadBallTexturePressed(const std::string& name,
                              TextureResType type = TextureResType::kLocal);
  void loadBallTextureDisabled(const std::string& name,
                               TextureResType type = TextureResType::kLocal);
  const ImageSource& getBarSource() const { return sources_[kBar]; }
  const ImageSource& getProgressBarSource() const { return sources_[kProgress]; }
  const ImageSource& getBallNormalSource() const { return sources_[kBallNormal]; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(Rect insets);
  Rect getCapInsets() const { return insets_; }

  // Kept within 0 and 100; no event.
  void setPercent(int percent);
  int getPercent() const { return percent_; }
  void addEventListener(EventCallback cb) { eventCallback_ = std::move(cb); }

  bool hitTestWidget(Vec2 world) const override;
  Node* getVirtualRenderer() const override { return images_[kBar].get(); }
  Size getVirtualRendererSize() const override { return naturalSizeOf(*images_[kBar]); }
  const NodePtr& getBallRenderer() const;
  const NodePtr& getProgressBarRenderer() const { return images_[kProgress]; }

 protected:
  Slider();
  void onSizeChanged() override;
  void onPressStateChangedToNormal() override { showBall(kBallNormal); }
  void onPressStateChangedToPressed() override { showBall(kBallPressed); }
  void onPressStateChangedToDisabled() override { showBall(kBallDisabled); }
  bool onTouchBegan(Touch& touch) override;
  void onTouchMoved(Touch& touch) override;
  void onTouchEnded(Touch& touch) override;
  void onTouchCancelled(Touch& touch) override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  enum { kBar, kProgress, kBallNormal, kBallPressed, kBallDisabled, kCount };
  void load(int which, const std::string& name, TextureResType type);
  void placeParts();
  void showBall(int which);
  void slideTo(Vec2 world);
  void send(EventType type);

  ImageSource sources_[kCount];
  NodePtr images_[kCount];
  int shownBall_ = kBallNormal;
  bool scale9_ = false;
  Rect insets_;
  int percent_ = 0;
  EventCallback eventCallback_;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace engine::ui
