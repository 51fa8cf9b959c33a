#pragma once
// EditBox: a one-line (or, in kAny mode, multi-line) text input over a nine-slice
// background. Headless: the device keyboard is the methods below, which the platform
// layer and tests call. A tap on the box opens the keyboard ("began"); typing inserts at
// the end ("changed"); the return key closes it ("ended", then "return").
//
// What typing lets in: kNumeric digits; kDecimal digits and one "."; kPhoneNumber digits
// and "+*#-() "; every mode but kAny drops line breaks. A maximum length (in characters;
// 0 or less: none) cuts what is typed past it. Texts set from code go in whole and send
// nothing. With the password flag the box shows one "*" per character.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageSource.h"
#include "platform/engine/ui/Widget.h"

namespace engine::ui {

class EditBox : public Widget {
 public:
  enum class InputMode { kAny, kEmailAddress, kNumeric, kPhoneNumber, kUrl, kDecimal, kSingleLine };
  enum class InputFlag {
    kPassword,
    kSensitive,
    kInitialCapsWord,
    kInitialCapsSentence,
    kInitialCapsAllCharacters,
    kLowercaseAllCharacters,
  };
  enum class KeyboardReturnType { kDefault, kDone, kSend, kSearch, kGo, kNext };
  // The event is "began", "changed", "ended" or "return".
  using EventHandler = std::function<void(const std::string& event, EditBox* sender)>;

  static std::shared_ptr<EditBox> create(Size size, const std::string& background = "",
                                         TextureResType type = TextureResType::kLocal);
  const char* typeName() const override { return "EditBox"; }

  void setText(const std::string& text);
  const std::string& getText() const { return text_; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setMaxLength(int chars) { maxLength_ = chars; }
  int getMaxLength() const { return maxLength_; }
  void setInputMode(InputMode m) { mode_ = m; }
  InputMode getInputMode() const { return mode_; }
  void setInputFlag(InputFlag f);
  InputFlag getInputFlag() const { return flag_; }
  void setReturnType(KeyboardReturnType t) { returnType_ = t; }
  KeyboardReturnType getReturnType() const { return returnType_; }
  void setFont(const std::string& name, double size);
  void setFontName(const std::string& name);
  void setFontSize(double size);
  const std::string& getFontName() const { return fontName_; }
  double getFontSize() const { return fontSize_; }
  void setFontColor(Color3B c);
  void setFontColor(Color4B c);
  Color4B getFontColor() const { return fontColor_; }
  void setPlaceholderFontColor(Color4B c);
  Color4B getPlaceholderFontColor() const { return placeholderColor_; }
  void setTextHorizontalAlignment(TextHAlignment h);
  TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
  void setBackground(const std::string& name, TextureResType type = TextureResType::kLocal);
  const ImageSource& getBackgroundSource() const { return bgSource_; }

  // One handler; a later one replaces it.
  void registerScriptEditBoxHandler(EventHandler h) { handler_ = std::move(h); }
  void unregisterScriptEditBoxHandler() { handler_ = nullptr; }

  // --- the keyboard -------------------------------------------------------------------
  bool isEditing() const { return editing_; }
  void openKeyboard();
  // Typing opens the keyboard first when it is closed.
  void typeText(const std::string& typed);
  void deleteBackward();
  // Closes the keyboard: "ended", then "return".
  void pressReturn();
  // Closes it without the return key: "ended".
  void closeKeyboard();
  // What the box shows: the placeholder while empty, stars for a password.
  std::string getDisplayedText() const;

  const LabelPtr& getLabel() const { return label_; }
  Node* getVirtualRenderer() const override { return background_.get(); }
  Size getVirtualRendererSize() const override { return getContentSize(); }

 protected:
  EditBox();
  void onSizeChanged() override;
  void onTouchEnded(Touch& touch) override;
  WidgetPtr makeBlankCopy() const override { return create(getContentSize()); }
  void copyKindProperties(const Widget& from) override;

 private:
  std::string filter(const std::string& typed) const;
  void refresh();
  void send(const char* event);

  std::string text_;
  std::string placeholder_;
  int maxLength_ = 0;
  InputMode mode_ = InputMode::kAny;
  InputFlag flag_ = InputFlag::kInitialCapsAllCharacters;
  KeyboardReturnType returnType_ = KeyboardReturnType::kDefault;
  std::string fontName_;
  double fontSize_ = 20;
  Color4B fontColor_{255, 255, 255, 255};
  Color4B placeholderColor_{127, 127, 127, 255};
  bool editing_ = false;
  ImageSource bgSource_;
  NodePtr background_;
  LabelPtr label_;
  EventHandler handler_;
};

using EditBoxPtr = std::shared_ptr<EditBox>;

}  // namespace engine::ui
