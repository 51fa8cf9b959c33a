#pragma once
// LoadingBar: a bar image shown in part: the percent (0 to 100) of its width, from the
// left edge (kLeft) or from the right edge (kRight). A plain image is cut (its texture
// rectangle shrinks), a nine-slice one is stretched to that width. Its natural size is
// the whole image's; a set size scales the image to it. Takes no touches until made
// touchable.
#include <memory>
#include <string>

#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
 public:
  enum class Direction { kLeft, kRight };

  static std::shared_ptr<LoadingBar> create();
  static std::shared_ptr<LoadingBar> create(const std::string& name,
                                            TextureResType type = TextureResType::kLocal,
                                            double percent = 0);
  const char* typeName() const override { return "LoadingBar"; }

  void loadTexture(const std::string& name, TextureResType type = TextureResType::kLocal);
  const ImageSource& getImageSource() const { return source_; }
  void setDirection(Direction d);
  Direction getDirection() const { return direction_; }
  // Kept within 0 and 100.
  void setPercent(double percent);
  double getPercent() const { return percent_; }
  void setScale9Enabled(bool on);
  bool isScale9Enabled() const { return scale9_; }
  void setCapInsets(Rect insets);
  Rect getCapInsets() const { return insets_; }

  Node* getVirtualRenderer() const override { return bar_.get(); }
  Size getVirtualRendererSize() const override { return natural_; }

 protected:
  LoadingBar();
  void onSizeChanged() override;
  WidgetPtr makeBlankCopy() const override { return create(); }
  void copyKindProperties(const Widget& from) override;

 private:
  void rebuild();

  ImageSource source_;
  Direction direction_ = Direction::kLeft;
  double percent_ = 100;
  bool scale9_ = false;
  Rect insets_;
  NodePtr bar_;
  Rect fullRect_;  // the whole image in its texture (plain images)
  Size natural_;
};

using LoadingBarPtr = std::shared_ptr<LoadingBar>;

}  // namespace engine::ui
