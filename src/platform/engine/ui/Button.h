#pragma once
// Button: a touchable image widget with three looks (normal, pressed, disabled) and an
// optional title text at its centre. It shows the pressed image while highlighted and the
// disabled image while not bright; a look without an image of its own shows the normal
// one. With the pressed action on, the images and the title are drawn scaled by
// 1 + zoom scale (0.1 by default) while the button is pressed. Its natural size is the
// normal image's.
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
 public:
  static std::shared_ptr<Button> create();
  static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                        const std::string& disabled = "",
                                        TextureResType type = TextureResType::kLocal);
  const char* typeName() const override { return "Button"; }

  void loadTextures(const std::string& normal, const std::string& pressed,
                    const std::string& disabled, TextureResType type = TextureResType::kLocal);
  void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::kLocal);
  void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::kLocal);
  void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::kLocal);
  const ImageSource& getNormalSource() const { return sources_[0]; }
  const ImageSource& getPressedSource() const { return sources_[1]; }
  const ImageSource& getDisabledSource() const { return sources_[2]; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(Rect insets);
  Rect getCapInsets() const { return insets_; }

  void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
  bool isPressedActionEnabled() const { return zoomOnPress_; }
  void setZoomScale(double s) { zoomScale_ = s; }
  double getZoomScale() const { return zoomScale_; }

  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleColor(Color3B c);
  Color3B getTitleColor() const;
  void setTitleFontSize(double size);
  double getTitleFontSize() const;
  void setTitleFontName(const std::string& font);
  std::string getTitleFontName() const;
  // The title label (made on first use).
  const LabelPtr& getTitleRenderer();

  // The image shown now.
  Node* getVirtualRenderer() const override;
  Size getVirtualRendererSize() const override { return naturalSizeOf(*images_[0]); }
  const NodePtr& getNormalRenderer() const { return images_[0]; }
  const NodePtr& getPressedRenderer() const { return images_[1]; }
  const NodePtr& getDisabledRenderer() const { return images_[2]; }

 protected:
  Button();
  void onSizeChanged() override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  void load(int which, const std::string& name, TextureResType type);
  void rebuild(int which);
  void show(int which, bool zoomed);

  ImageSource sources_[3];
  NodePtr images_[3];
  bool scale9_ = false;
  Rect insets_;
  bool zoomOnPress_ = false;
  double zoomScale_ = 0.1;
  LabelPtr title_;
  std::string titleText_;
  std::string titleFont_;
  double titleSize_ = 14;
  Color3B titleColor_{255, 255, 255};
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine::ui
