#pragma once
// TextInput and TextInputArea: the client's two text inputs over the platform's edit box
// (a nine-slice background). TextInput keeps its text within a maximum length counted in
// bytes, cut between whole characters, and reports each change to changeHandler.
// TextInputArea shows what was typed as rich text (style ZH_P1, wrapped at the box width)
// in a child node, and leaves the box itself showing a single space once typing returns.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "display/FontStyle.h"
#include "display/Node.h"
#include "platform/engine/ui/EditBox.h"

namespace ui {

inline constexpr const char* kEditBackground = "image/share/bg_edit.png";

// The edit box as the label styles see it: a text object with a font file and a size.
class EditInput : public engine::ui::EditBox, public display::TextTarget {
 public:
  void setFontName(const std::string& font) override { EditBox::setFontName(font); }
  void setFontSize(double size) override { EditBox::setFontSize(size); }

 protected:
  EditInput() = default;
};

class TextInput : public EditInput {
 public:
  static constexpr std::size_t kDefaultMaxLength = 50;
  static constexpr const char* kDefaultPlaceholder = "请输入文字";

  static std::shared_ptr<TextInput> create(double width, double height,
                                           const std::string& background = kEditBackground) {
    return display::createNode<TextInput>(width, height, background);
  }
  void ctor(double width, double height, const std::string& background = kEditBackground);
  const char* typeName() const override { return "TextInput"; }

  // Takes the place of a text field a layout placed: same size, position, z-order, tag,
  // name and colour, the default font at the field's size; the field's parent refers to the
  // input under the field's name afterwards. Returns the input (none without a field).
  static std::shared_ptr<TextInput> replace(const engine::NodePtr& field,
                                            std::optional<std::size_t> maxLength = std::nullopt,
                                            bool password = false,
                                            std::optional<std::string> placeholder = std::nullopt);

  // The maximum length in bytes.
  void setMaxByteLength(std::size_t bytes) { maxLength_ = bytes; }
  std::size_t getMaxByteLength() const { return maxLength_; }

  std::function<void(TextInput& input)> changeHandler;

 protected:
  TextInput() = default;

 private:
  void onEvent(const std::string& event);
  std::size_t maxLength_ = kDefaultMaxLength;
};

class TextInputArea : public EditInput {
 public:
  static constexpr const char* kStyle = "ZH_P1";

  // The input and its rich-text node.
  static std::pair<std::shared_ptr<TextInputArea>, engine::NodePtr> create(
      double width, double height, const std::string& background = kEditBackground);
  void ctor(double width, double height, const std::string& background = kEditBackground);
  const char* typeName() const override { return "TextInputArea"; }

  static std::shared_ptr<TextInputArea> replace(
      const engine::NodePtr& field, std::optional<std::size_t> maxLength = std::nullopt,
      bool password = false, std::optional<std::string> placeholder = std::nullopt);

  std::string str;  // the text held
  double width = 0;
  engine::NodePtr richText;

 protected:
  TextInputArea() = default;

 private:
  void onEvent(const std::string& event);
  void render();
};

// The common setup of both inputs (anchor, text, placeholder, font colour).
void setUpInput(engine::ui::EditBox& box, double width, double height,
                const std::string& background, engine::Color3B fontColour);

}  // namespace ui
