/*
 * Keeps the text of an input box as UTF-8 and mirrors it into a label over a background image.
 * Typed input passes through filter(), is appended to text_, shown by refresh() and reported by
 * send(); the setters called from code skip the filter and the event. The editing_ flag tracks
 * whether the keyboard is open and decides which events go out.
 */
#include "platform/engine/ui/EditBox.h"

#include <string_view>

#include "core/Protected.h"

namespace engine::ui {

namespace {

// Bytes of the UTF-8 character that starts at s[i]; a malformed byte counts as one.
std::size_t charBytes(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xC3 means 2, 0xE2 means 3, and a stray
  // continuation byte such as 0x80 means 1. The result is at least 1 for a valid i, so loops
  // stepping by it end.
  std::size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  // A character cut off at the end of the string counts only the bytes that are there, which keeps
  // slices in range.
  return std::min(n, s.size() - i);
}

std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += charBytes(s, i)) ++n;
  return n;
}

bool isDigit(std::string_view c) {
  return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

}  // namespace

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& background,
                                         TextureResType type) {
  auto e = makeWidget<EditBox>();
  e->setContentSize(size);
  e->setBackground(background, type);
  return e;
}

EditBox::EditBox() {
  background_ = makeImageNode({}, true, {});
  addRenderer(background_);
  label_ = Label::createWithTTF("", fontName_, fontSize_);
  label_->setAnchorPoint({0, 0.5});
  addRenderer(label_);
  setTouchEnabled(true);
  refresh();
}

void EditBox::setBackground(const std::string& name, TextureResType type) {
  bgSource_ = {name, type};
  NodePtr old = background_;
  background_ = makeImageNode(bgSource_, true, {});
  replaceRenderer(old, background_);
  // The new node has been neither centred nor fitted yet.
  onSizeChanged();
}

void EditBox::onSizeChanged() {
  Size size = getContentSize();
  centreRenderer(*background_);
  if (hasImage(*background_)) fitImageNode(*background_, size);
  // Anchor and position change together so the text grows away from its edge: right-aligned in a
  // box 200 wide, the label's right end sits at x = 200 and longer text extends to the left.
  switch (label_->getHorizontalAlignment()) {
    case TextHAlignment::kLeft:
      label_->setAnchorPoint({0, 0.5});
      label_->setPosition(0, size.height / 2);
      break;
    case TextHAlignment::kCenter:
      label_->setAnchorPoint({0.5, 0.5});
      label_->setPosition(size.width / 2, size.height / 2);
      break;
    case TextHAlignment::kRight:
      label_->setAnchorPoint({1, 0.5});
      label_->setPosition(size.width, size.height / 2);
      break;
  }
}

void EditBox::setText(const std::string& text) {
  text_ = text;
  refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
  placeholder_ = text;
  refresh();
}

void EditBox::setInputFlag(InputFlag f) {
  flag_ = f;
  refresh();
}

void EditBox::setFont(const std::string& name, double size) {
  fontName_ = name;
  fontSize_ = size;
  TTFConfig cfg = label_->getTTFConfig();
  cfg.fontFilePath = name;
  cfg.fontSize = size;
  label_->setTTFConfig(cfg);
}

void EditBox::setFontName(const std::string& name) {
  setFont(name, fontSize_);
}

void EditBox::setFontSize(double size) {
  setFont(fontName_, size);
}

void EditBox::setFontColor(Color3B c) {
  setFontColor(Color4B{c.r, c.g, c.b, 255});
}

void EditBox::setFontColor(Color4B c) {
  fontColor_ = c;
  refresh();
}

void EditBox::setPlaceholderFontColor(Color4B c) {
  placeholderColor_ = c;
  refresh();
}

void EditBox::setTextHorizontalAlignment(TextHAlignment h) {
  label_->setHorizontalAlignment(h);
  onSizeChanged();
}

std::string EditBox::getDisplayedText() const {
  // Tested before the password flag, so a placeholder is shown readable and not as stars.
  if (text_.empty()) return placeholder_;
  if (flag_ == InputFlag::kPassword) return std::string(charCount(text_), '*');
  return text_;
}

void EditBox::refresh() {
  label_->setString(getDisplayedText());
  label_->setTextColor(text_.empty() ? placeholderColor_ : fontColor_);
}

void EditBox::send(const char* event) {
  if (!handler_) return;
  EventHandler h = handler_;  // it may replace itself
  std::string name = event;
  core::protectedCall("edit box", [&] { h(name, this); });
}

std::string EditBox::filter(const std::string& typed) const {
  std::string kept;
  // Starts from the text already there: with "1.5" in the box, typing ".2" in kDecimal adds only
  // "2".
  bool hasDot = text_.find('.') != std::string::npos;
  std::size_t room = std::string::npos;
  if (maxLength_ > 0) {
    std::size_t have = charCount(text_);
    std::size_t max = static_cast<std::size_t>(maxLength_);
    // Text set from code may exceed the limit, and the unsigned subtraction would then wrap to a
    // huge number. With a limit of 5 and 8 characters present, room is 0.
    room = have >= max ? 0 : max - have;
  }
  std::size_t added = 0;
  for (std::size_t i = 0; i < typed.size() && added < room;) {
    std::size_t n = charBytes(typed, i);
    std::string_view c(typed.data() + i, n);
    // Advances before the mode check, because a rejected character skips the rest of the loop
    // body.
    i += n;
    bool ok = true;
    switch (mode_) {
      case InputMode::kNumeric:
        ok = isDigit(c);
        break;
      case InputMode::kDecimal:
        ok = isDigit(c) || (c == "." && !hasDot);
        if (c == ".") hasDot = true;
        break;
      case InputMode::kPhoneNumber:
        ok = isDigit(c) ||
             (c.size() == 1 && std::string_view("+*#-() ").find(c[0]) != std::string_view::npos);
        break;
      case InputMode::kAny:
        break;
      // The e-mail, URL and single-line modes check nothing but line breaks.
      default:
        ok = c != "\n" && c != "\r";
        break;
    }
    if (!ok) continue;
    kept.append(c);
    // Rejected characters use up no room: with room for 2, typing "a12b3" in kNumeric keeps "12".
    ++added;
  }
  return kept;
}

void EditBox::openKeyboard() {
  if (editing_) return;
  // Set before the event, so a handler that calls openKeyboard() or typeText() does not cause a
  // second "began".
  editing_ = true;
  send("began");
}

void EditBox::typeText(const std::string& typed) {
  // "began" goes out before the filter runs, so text set by its handler counts towards the limit.
  // It is sent even if nothing typed is kept; "changed" is not.
  openKeyboard();
  std::string kept = filter(typed);
  if (kept.empty()) return;
  text_ += kept;
  refresh();
  send("changed");
}

void EditBox::deleteBackward() {
  if (!editing_ || text_.empty()) return;
  // UTF-8 is walked from the front to find where the last character starts, so all its bytes go at
  // once. For "a" plus a two-byte character the starts are 0 and 1, and erasing from 1 removes
  // both bytes.
  std::size_t last = 0;
  for (std::size_t i = 0; i < text_.size(); i += charBytes(text_, i)) last = i;
  text_.erase(last);
  refresh();
  send("changed");
}

void EditBox::pressReturn() {
  if (!editing_) return;
  // Cleared first, so handlers see the box closed. One that reopens the keyboard on "ended" still
  // gets "return" afterwards.
  editing_ = false;
  send("ended");
  send("return");
}

void EditBox::closeKeyboard() {
  if (!editing_) return;
  editing_ = false;
  send("ended");
}

void EditBox::onTouchEnded(Touch& touch) {
  // Read before the base class handles the touch, which may change the highlight.
  bool released = isHighlighted();
  Widget::onTouchEnded(touch);
  if (released) openKeyboard();
}

void EditBox::copyKindProperties(const Widget& from) {
  const auto* e = dynamic_cast<const EditBox*>(&from);
  if (!e) return;
  placeholder_ = e->placeholder_;
  maxLength_ = e->maxLength_;
  mode_ = e->mode_;
  flag_ = e->flag_;
  returnType_ = e->returnType_;
  placeholderColor_ = e->placeholderColor_;
  fontColor_ = e->fontColor_;
  setFont(e->fontName_, e->fontSize_);
  // Set straight on the label; setBackground() below runs onSizeChanged(), which places the label
  // for this alignment.
  label_->setHorizontalAlignment(e->label_->getHorizontalAlignment());
  setBackground(e->bgSource_.name, e->bgSource_.type);
  // Comes last so that its refresh shows the text with the copied flag, placeholder and colours.
  setText(e->text_);
}

}  // namespace engine::ui
