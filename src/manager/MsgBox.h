#pragma once
// MsgBox: the modal message boxes. A box shows a text in a small markup of its own
// (styled text, images, line breaks, the choice of buttons) with an orange (confirm) and
// a green (cancel) button. Boxes asked for while one shows stack up; the newest shows and
// answering it reveals the one before. QuitConfirmUI is a second box with its own stack
// on the developer layer, kept open across scene switches.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Command.h"
#include "display/FontStyle.h"
#include "manager/MessageBoxes.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Widget.h"
#include "ui/UIClass.h"

namespace manager {

// The box markup, parsed one line at a time.
class MsgBoxRichText {
 public:
  static inline const std::string kImageFolder = "image/ui/MsgBoxUI/";

  // The button choice of the last parse (`btnCount` "two", another value, or none).
  struct ButtonChoice {
    std::optional<std::string> btnCount;
    std::string leftBtn, rightBtn, btnImage;
    void clear() { *this = ButtonChoice{}; }
  };

  struct Element {
    enum class Kind { kText, kImage };
    Kind kind = Kind::kText;
    std::string text;       // text
    std::string styleName;  // text: the named style it shows in
    display::FontStylePtr style;
    std::string filePath;  // image
  };

  // `isFone`: the position of the first of "font", "image", "br", "btn" (tested in that
  // order) inside the group, or none when the group is no tag.
  static std::optional<std::size_t> isFone(std::string_view group);

  // Parses one line into elements and the button choice; returns the rest of the text
  // (empty when done).
  static std::string parseLine(std::string_view text, const std::string& folder,
                               std::vector<Element>& out, ButtonChoice& choice);
  // `DisposeRichText`: parses one line into the row and returns the rest.
  static std::string DisposeRichText(std::string_view text, const std::string& folder,
                                     engine::RichTextRow& row, ButtonChoice& choice);
  // `addMultiLine`: every line a row anchored top-left, untouchable, at
  // (0, container height - 35 k).
  static void addMultiLine(std::string_view text, const std::string& folder,
                           const engine::NodePtr& container, ButtonChoice& choice);
};

class MsgBox;

// MsgBoxUI and QuitConfirmUI: window classes of the box layout, their controls read by
// name. A package without a usable layout still shows boxes: the same controls are then
// built in code (with one "error" line).
class MsgBoxWindow : public ui::UIWindow {
 public:
  static constexpr double kWidth = 560, kHeight = 340;  // the box built in code

  void ctor() override;
  void onShow() override;
  void onClose() override;

  // Lays out the entry in force.
  void updateData();
  // The answer: orange (true) or green (false).
  void onButtonClick(bool confirmed);

  engine::NodePtr bg, textArea;  // `bg`, `bg.layout`
  std::shared_ptr<engine::ui::Widget> orange, green;
  std::shared_ptr<engine::ui::ImageView> confirm, concel;  // `bg.orange.confirm`, `bg.green.concel`
  double orangeX = 0, greenX = 0;                          // as built
  // The rows of the text in force, in order.
  std::vector<std::shared_ptr<engine::RichTextRow>> rows;
  bool fromLayout = false;  // the controls are the layout file's

 protected:
  MsgBox& boxes();

 private:
  // Reads the named controls; gives the first one missing (or of the wrong kind), or "".
  std::string bindControls();
  void buildControls();
};

class MsgBox {
 public:
  using Fn = MessageBoxes::Fn;
  struct Entry {
    std::string srcStr;
    Fn confirmFunc;
    Fn cancelFunc;
  };
  static inline const std::string MSG_BOX = "MsgBoxUI";
  static inline const std::string QUIT_CONFIRM = "QuitConfirmUI";
  static inline const std::string kLayoutFile = "image/ui/MsgBoxUI/MsgBoxUI.ExportJson";
  static constexpr int kZOrder = 20000;
  static inline const std::string kOneButton = "[btn=one]confirm.png";

  // Registers both window classes and binds the three commands.
  MsgBox();
  ~MsgBox();
  MsgBox(const MsgBox&) = delete;
  MsgBox& operator=(const MsgBox&) = delete;

  void showMsgBox(std::string text, Fn onConfirm = {}, Fn onCancel = {});
  void showConfirmMsgBox(std::string text, Fn onConfirm = {}, Fn onCancel = {});
  void showQuitConfirm(std::string text, Fn onConfirm = {}, Fn onCancel = {});

  std::vector<Entry>& stack(const std::string& winName);
  const Entry* inForce(const std::string& winName);
  MsgBoxRichText::ButtonChoice& choice() { return choice_; }
  std::shared_ptr<MsgBoxWindow> window(const std::string& winName) const;

 private:
  void push(const std::string& winName, std::string text, Fn onConfirm, Fn onCancel);

  std::vector<Entry> msgStack_, quitStack_;
  MsgBoxRichText::ButtonChoice choice_;
};

MsgBox& msgBox();

// The message layer's boxes, forwarded to the real ones.
class MsgBoxMessageBoxes final : public MessageBoxes {
 public:
  void showMsgBox(std::string text, Fn onConfirm = {}, Fn onCancel = {}) override {
    msgBox().showMsgBox(std::move(text), std::move(onConfirm), std::move(onCancel));
  }
};

}  // namespace manager
