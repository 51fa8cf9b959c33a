/*
 * Builds the two text inputs, answers their edit box events and swaps them in for fields a layout
 * has placed. Both ctors run setUpInput and then register a handler that passes event names to
 * onEvent. Both replace functions create an input of the field's size and hand it to takePlace,
 * whose settings come after the ctor's and so override them. TextInput keeps its text in the box,
 * while TextInputArea holds it in str and redraws it through render.
 */
#include "ui/TextInput.h"

#include <type_traits>

#include "display/FontStyle.h"
#include "platform/engine/ui/Text.h"
#include "ui/RichText.h"
#include "utils/StringTools.h"

namespace ui {

namespace {
// The named-field reference layouts give their parents (the window toolkit's convention).
constexpr const char* kFieldPrefix = "field:";

// A node of none of these three types counts as size 18, so takePlace has a size to set for it
// too.
double fieldFontSize(const engine::Node& field) {
  if (auto* text = dynamic_cast<const engine::ui::Text*>(&field)) return text->getFontSize();
  if (auto* box = dynamic_cast<const engine::ui::EditBox*>(&field)) return box->getFontSize();
  if (auto* label = dynamic_cast<const engine::Label*>(&field)) return label->getFontSize();
  return 18;
}

// Labels give none here, though fieldFontSize reads them; takePlace then leaves the input's
// alignment alone.
std::optional<engine::TextHAlignment> fieldAlignment(const engine::Node& field) {
  if (auto* text = dynamic_cast<const engine::ui::Text*>(&field)) {
    return text->getTextHorizontalAlignment();
  }
  if (auto* box = dynamic_cast<const engine::ui::EditBox*>(&field)) {
    return box->getTextHorizontalAlignment();
  }
  return std::nullopt;
}

// Steps 2 to 5 of the replacement, shared by both inputs.
template <class Input>
std::shared_ptr<Input> takePlace(const std::shared_ptr<Input>& input, const engine::NodePtr& field,
                                 std::optional<std::size_t> maxLength, bool password,
                                 const std::optional<std::string>& placeholder) {
  // TextInput counts bytes and cuts in its own onEvent, while the area passes the limit on to the
  // edit box. The choice is made at compile time because only TextInput has setMaxByteLength.
  if constexpr (std::is_same_v<Input, TextInput>) {
    if (maxLength) input->setMaxByteLength(*maxLength);
  } else {
    if (maxLength) input->setMaxLength(static_cast<int>(*maxLength));
  }
  if (password) input->setInputFlag(engine::ui::EditBox::InputFlag::kPassword);
  if (placeholder) input->setPlaceHolder(*placeholder);
  if (auto align = fieldAlignment(*field)) input->setTextHorizontalAlignment(*align);
  display::FontStyle::setFontNameAndSize(input.get(), display::FontNames::HEITI,
                                         fieldFontSize(*field));
  input->setPosition(field->getPosition());
  input->setFontColor(field->getColor());
  engine::NodePtr parent = field->getParent();
  // For a field without a parent the input is still set up and returned, but it gets no name and
  // the caller has to add it.
  if (parent) {
    parent->addChild(input, field->getLocalZOrder(), field->getTag());
    input->setName(field->getName());
    if (!field->getName().empty()) {
      // A field named "account" is stored under "field:account". The reference is weak, so this
      // entry does not keep the input alive.
      parent->setExtra(std::string(kFieldPrefix) + field->getName(),
                       std::weak_ptr<engine::Node>(input));
    }
    field->removeFromParent();
  }
  return input;
}
}  // namespace

void setUpInput(engine::ui::EditBox& box, double width, double height,
                const std::string& background, engine::Color3B fontColour) {
  box.setContentSize({width, height});
  box.setBackground(background);
  box.setAnchorPoint({0, 0.5});
  box.setText("");
  box.setFontColor(fontColour);
  box.setPlaceHolder(TextInput::kDefaultPlaceholder);
}

// --- TextInput -------------------------------------------------------------------------

void TextInput::ctor(double w, double h, const std::string& background) {
  setUpInput(*this, w, h, background, {255, 0, 0});
  maxLength_ = kDefaultMaxLength;
  registerScriptEditBoxHandler(
      [this](const std::string& event, engine::ui::EditBox*) { onEvent(event); });
}

void TextInput::onEvent(const std::string& event) {
  if (event != "changed") return;
  const std::string& text = getText();
  // The size is in bytes: at the default limit of 50, twenty three-byte characters count as 60 and
  // are cut. This comes before changeHandler, so the handler reads the shortened text.
  if (text.size() > maxLength_) setText(core::StringTools::subByteString(text, maxLength_));
  if (changeHandler) changeHandler(*this);
}

std::shared_ptr<TextInput> TextInput::replace(const engine::NodePtr& field,
                                              std::optional<std::size_t> maxLength, bool password,
                                              std::optional<std::string> placeholder) {
  if (!field) return nullptr;
  const engine::Size s = field->getContentSize();
  return takePlace(create(s.width, s.height), field, maxLength, password, placeholder);
}

// --- TextInputArea ---------------------------------------------------------------------

std::pair<std::shared_ptr<TextInputArea>, engine::NodePtr> TextInputArea::create(
    double w, double h, const std::string& background) {
  auto input = display::createNode<TextInputArea>(w, h, background);
  return {input, input->richText};
}

void TextInputArea::ctor(double w, double h, const std::string& background) {
  setUpInput(*this, w, h, background, {255, 255, 255});
  width = w;
  richText = engine::Node::create();
  richText->setAnchorPoint({0, 0});
  richText->setPosition(0, h / 2);
  addChild(richText, 2);
  render();
  registerScriptEditBoxHandler(
      [this](const std::string& event, engine::ui::EditBox*) { onEvent(event); });
}

void TextInputArea::render() {
  // Without this, each render would add its rows on top of the earlier ones.
  richText->removeAllChildren();
  RichTextLayout layout;
  layout.width = width;
  // What was typed is shown as typed: brackets open no tag.
  RichTextUtil::DisposeRichText("[font=" + std::string(kStyle) + "]" + RichTextUtil::escape(str),
                                richText, layout);
}

// Between edits str holds the text and the box only a space. So "began" puts str back for editing,
// and "return" reads the box before blanking it; in the other order str would become " " and the
// typed text be lost.
void TextInputArea::onEvent(const std::string& event) {
  if (event == "began") {
    setText(str);
  } else if (event == "changed") {
    str = getText();
    render();
  } else if (event == "return") {
    str = getText();
    setText(" ");
    render();
  }
}

std::shared_ptr<TextInputArea> TextInputArea::replace(const engine::NodePtr& field,
                                                      std::optional<std::size_t> maxLength,
                                                      bool password,
                                                      std::optional<std::string> placeholder) {
  if (!field) return nullptr;
  const engine::Size s = field->getContentSize();
  return takePlace(create(s.width, s.height).first, field, maxLength, password, placeholder);
}

}  // namespace ui
