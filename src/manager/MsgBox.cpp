/*
 * Turns bracket markup into rows of rich text and shows them in a window with two buttons, over a
 * stack of waiting entries for each window name. A request is pushed on its stack first; then the
 * open window is redrawn or a closed one popped up, and the window reads the top entry back from
 * the manager. Parsing that entry also fills the button choice shared through the manager, which
 * updateData() applies and clears. A press takes the top entry off, shows the next one or removes
 * the window, and runs the entry's function last.
 */
#include "manager/MsgBox.h"

#include <utility>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/UIMgr.h"
#include "manager/ActionMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/ScaleButton.h"

namespace manager {

namespace {

const std::string kDefaultStyle = "ZH_1";

display::FontStylePtr styleNamed(std::string_view name) {
  return display::FontStyle::byName(name);
}

void pushText(std::vector<MsgBoxRichText::Element>& out, std::string_view text,
              const std::string& styleName, const display::FontStylePtr& style) {
  // Neighbouring tags have no text between them; such empty pieces make no element.
  if (text.empty()) return;
  MsgBoxRichText::Element e;
  e.kind = MsgBoxRichText::Element::Kind::kText;
  e.text = std::string(text);
  e.styleName = styleName;
  e.style = style;
  out.push_back(std::move(e));
}

// The closing bracket that balances the one at `open`, or npos.
std::size_t closingOf(std::string_view text, std::size_t open) {
  // Depth counting lets a group hold brackets of its own: in "[a[b]]" the bracket at 0 is closed
  // by the one at 5, not 4. The character at `open` has to be an opening bracket.
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

void trail(const std::string& text) {
  // Without services or an ActionMgr the click simply goes unrecorded.
  core::Services* root = core::Services::currentOrNull();
  if (ActionMgr* a = root ? root->find<ActionMgr>() : nullptr) a->save("UI", text);
}

MsgBox::Fn fnArg(const core::Command::Args& a, std::size_t i) {
  // A missing argument, or one that holds no function, becomes an empty function, which the click
  // handler skips.
  if (i >= a.size()) return {};
  if (const auto* f = a[i].opaqueAs<MsgBox::Fn>()) return *f;
  return {};
}

}  // namespace

// --- markup -------------------------------------------------------------------------

std::optional<std::size_t> MsgBoxRichText::isFone(std::string_view group) {
  // The word may stand anywhere in the group: "x font" gives 2. parseLine() uses the result only
  // as yes or no and reads the keyword itself.
  for (std::string_view word : {"font", "image", "br", "btn"}) {
    if (auto p = group.find(word); p != std::string_view::npos) return p;
  }
  return std::nullopt;
}

std::string MsgBoxRichText::parseLine(std::string_view text, const std::string& folder,
                                      std::vector<Element>& out, ButtonChoice& choice) {
  // Each line starts again in the default style; a font tag does not carry over a line break.
  std::string styleName = kDefaultStyle;
  display::FontStylePtr style = styleNamed(styleName);
  std::size_t pos = text.find('[');
  // Text without a bracket is pushed whole here, and the loop is skipped.
  pushText(out, text.substr(0, pos), styleName, style);
  while (pos != std::string_view::npos && pos < text.size()) {
    std::size_t close = closingOf(text, pos);
    if (close == std::string_view::npos) {
      // An unbalanced bracket is no markup: the rest shows as it stands.
      pushText(out, text.substr(pos), styleName, style);
      return {};
    }
    std::string_view group = text.substr(pos + 1, close - pos - 1);
    // Each tag owns the plain text up to the next opening bracket; what that text means depends on
    // the keyword. The search starts after the balancing bracket, so nested brackets stay inside
    // their group.
    std::size_t next = text.find('[', close + 1);
    std::string_view following = text.substr(
        close + 1, next == std::string_view::npos ? std::string_view::npos : next - close - 1);
    if (!isFone(group)) {
      // Not a tag: shown as plain text, brackets and all.
      pushText(out, text.substr(pos, close + 1 - pos), styleName, style);
      pushText(out, following, styleName, style);
      pos = next;
      continue;
    }
    // The keyword is the first run of small letters, and the value starts after the one character
    // that follows it: "font=ZH_1" gives "font" and "ZH_1". A bare "br" has no such character, and
    // the length test keeps substr from throwing.
    std::size_t k = 0;
    while (k < group.size() && !(group[k] >= 'a' && group[k] <= 'z')) ++k;
    std::size_t kEnd = k;
    while (kEnd < group.size() && group[kEnd] >= 'a' && group[kEnd] <= 'z') ++kEnd;
    std::string_view keyword = group.substr(k, kEnd - k);
    std::string value = kEnd + 1 <= group.size() ? std::string(group.substr(kEnd + 1)) : "";

    if (keyword == "font") {
      // An unknown style is logged and the style in force stays, so the text still shows.
      if (display::FontStylePtr named = styleNamed(value)) {
        style = named;
        styleName = value;
      } else {
        core::logMgr().error("MsgBox markup: no font style ", value);
      }
      pushText(out, following, styleName, style);
    } else if (keyword == "image") {
      // The image's own style only gives it a colour in DisposeRichText(); the text after it goes
      // on in the style in force.
      Element e;
      e.kind = Element::Kind::kImage;
      e.filePath = folder + value;
      e.styleName = "JJ_2";
      e.style = display::FontStyle::JJ_2();
      out.push_back(std::move(e));
      pushText(out, following, styleName, style);
    } else if (keyword == "btn") {
      // The text after this tag names image files and is not shown. "[btn=two]a.png:b.png" gives
      // a.png on the left and b.png on the right; without a colon the whole text goes left and the
      // right stays empty.
      choice.btnCount = value;
      if (value == "two") {
        std::size_t colon = following.find(':');
        choice.leftBtn = std::string(following.substr(0, colon));
        choice.rightBtn = colon == std::string_view::npos
                              ? std::string()
                              : std::string(following.substr(colon + 1));
      } else {
        choice.btnImage = std::string(following);
      }
    } else if (keyword == "br") {
      // The rest goes back unparsed and the caller loops until it is empty. "a[br]" therefore
      // makes one row, while "a[br][br]b" makes three, the middle one without elements.
      return std::string(text.substr(close + 1));
    }
    // Any other keyword is consumed with its text.
    pos = next;
  }
  return {};
}

std::string MsgBoxRichText::DisposeRichText(std::string_view text, const std::string& folder,
                                            engine::RichTextRow& row, ButtonChoice& choice) {
  std::vector<Element> elements;
  std::string rest = parseLine(text, folder, elements, choice);
  // Tags count from 1 within each row. An element without a style falls back to white, an empty
  // font name and size 18.
  int tag = 0;
  for (const Element& e : elements) {
    const engine::Color3B colour = e.style ? e.style->fontColor : engine::Color3B::white();
    if (e.kind == Element::Kind::kImage) {
      row.pushBackElement(engine::RichElement::makeImage(++tag, colour, 255, e.filePath));
    } else {
      row.pushBackElement(engine::RichElement::makeText(++tag, colour, 255, e.text,
                                                        e.style ? e.style->fontName : std::string(),
                                                        e.style ? e.style->fontSize : 18));
    }
  }
  row.formatText();
  return rest;
}

void MsgBoxRichText::addMultiLine(std::string_view text, const std::string& folder,
                                  const engine::NodePtr& container, ButtonChoice& choice) {
  // The container needs its size before the call, since rows hang from its top: a height of 100
  // puts them at 100, 65 and 30. Button tags only fill `choice`; applying it is left to the
  // caller.
  core::gcAssert(container != nullptr, "addMultiLine needs a container");
  std::string rest(text);
  int k = 0;
  const double height = container->getContentSize().height;
  while (!rest.empty()) {
    auto row = engine::RichTextRow::create();
    row->setAnchorPoint({0, 1});
    // The parser only views `rest` and returns a new string, which is complete before `rest` is
    // overwritten.
    rest = DisposeRichText(rest, folder, *row, choice);
    ui::buttonDisable(row, true);
    row->setPosition({0, height - 35.0 * k});
    container->addChild(row);
    ++k;
  }
}

// --- the box window -----------------------------------------------------------------

MsgBox& MsgBoxWindow::boxes() {
  return msgBox();
}

void MsgBoxWindow::ctor() {
  // The layout's controls are tried first. If one is missing, the whole layout is dropped and the
  // set is built in code, so the two are not mixed; the second lookup then has to succeed.
  std::string missing = bindControls();
  fromLayout = missing.empty();
  if (!fromLayout) {
    core::logMgr().error("MsgBox: " + MsgBox::kLayoutFile + " gives no " + missing + "; " +
                         winName + " builds its controls in code");
    if (layout) {
      layout->removeFromParent();
      layout = nullptr;
    }
    buildControls();
    missing = bindControls();
    core::gcAssert(missing.empty(), "the box built in code lacks a control");
  }
  // Remembered because a box with one button moves orange to the middle, and a later box with two
  // has to put it back.
  orangeX = orange->getPosition().x;
  greenX = green->getPosition().x;
  // The handlers hold the window weakly: a strong pointer stored in its own button would keep the
  // window alive. A press after the window is gone does nothing.
  std::weak_ptr<engine::Node> self = weak_from_this();
  display::UIMgr::addTouchEnded(orange, [self](const display::TouchArgs&) {
    if (auto w = std::dynamic_pointer_cast<MsgBoxWindow>(self.lock())) w->onButtonClick(true);
  });
  display::UIMgr::addTouchEnded(green, [self](const display::TouchArgs&) {
    if (auto w = std::dynamic_pointer_cast<MsgBoxWindow>(self.lock())) w->onButtonClick(false);
  });
}

std::string MsgBoxWindow::bindControls() {
  bg = field("bg");
  textArea = field("bg.layout");
  orange = fieldAs<engine::ui::Widget>("bg.orange");
  green = fieldAs<engine::ui::Widget>("bg.green");
  confirm = fieldAs<engine::ui::ImageView>("bg.orange.confirm");
  concel = fieldAs<engine::ui::ImageView>("bg.green.concel");
  // Parents stand before their children, so the path reported is the outermost one missing.
  const std::pair<const char*, bool> controls[] = {
      {"bg", bg != nullptr},
      {"bg.layout", textArea != nullptr},
      {"bg.orange", orange != nullptr},
      {"bg.green", green != nullptr},
      {"bg.orange.confirm", confirm != nullptr},
      {"bg.green.concel", concel != nullptr},
  };
  for (const auto& [path, found] : controls) {
    if (!found) return path;
  }
  return {};
}

void MsgBoxWindow::buildControls() {
  // The node names have to match the paths bindControls() reads. With a width of 560 the text area
  // is 500 wide, orange sits at x = 400 and green at x = 160.
  setContentSize({kWidth, kHeight});
  auto box = engine::Node::create();
  box->setName("bg");
  box->setContentSize({kWidth, kHeight});
  addChild(box);
  auto area = engine::ui::Widget::create();
  area->setName("layout");
  area->setContentSize({kWidth - 60, 180});
  area->setPosition({30, 110});
  box->addChild(area);

  auto makeButton = [&box](const std::string& name, const std::string& imageName, double x) {
    auto b = engine::ui::Button::create();
    b->setName(name);
    b->setContentSize({160, 64});
    b->setAnchorPoint({0.5, 0.5});
    b->setPosition({x, 56});
    b->setTouchEnabled(true);
    auto image = engine::ui::ImageView::create();
    image->setName(imageName);
    image->setPosition({80, 32});
    b->addChild(image);
    box->addChild(b);
  };
  makeButton("orange", "confirm", kWidth / 2 + 120);
  makeButton("green", "concel", kWidth / 2 - 120);
  // Runs once the whole tree is in place and before ctor() looks the controls up again.
  // shared_from_this() needs the window to be owned by a shared_ptr already.
  ui::initLayout(shared_from_this());
}

void MsgBoxWindow::onShow() {
  updateData();
}

void MsgBoxWindow::onClose() {
  // Closed by the back button or a scene switch: the stacked boxes go unanswered.
  boxes().stack(winName).clear();
}

void MsgBoxWindow::updateData() {
  // Rebuilt from nothing on each call, as the same window serves one entry after another. Without
  // an entry no rows are made and the default buttons show.
  textArea->removeAllChildren();
  rows.clear();
  MsgBox& mb = boxes();
  MsgBoxRichText::ButtonChoice& choice = mb.choice();
  const MsgBox::Entry* entry = mb.inForce(winName);
  std::string rest = entry ? entry->srcStr : std::string();
  while (!rest.empty()) {
    auto row = engine::RichTextRow::create();
    row->setAnchorPoint({0.5, 0.5});
    // Parsing has to come before the button part below, because it is what fills `choice`.
    rest = MsgBoxRichText::DisposeRichText(rest, MsgBoxRichText::kImageFolder, *row, choice);
    textArea->addChild(row);
    rows.push_back(row);
  }
  const engine::Size area = textArea->getContentSize();
  // A single row is centred. Several start 20 above the middle and go down by 50: in an area 180
  // high they stand at 110, 60 and 10.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows.size() == 1) {
      rows[k]->setPosition({area.width / 2, area.height / 2});
    } else {
      rows[k]->setPosition({area.width / 2, area.height / 2 + 20 - 50.0 * static_cast<double>(k)});
    }
  }

  const auto frame = engine::ui::TextureResType::kPlist;
  if (choice.btnCount) {
    // The left image goes to green and the right one to orange. Any value other than "two" means
    // one button: green hides and orange moves to the middle.
    if (*choice.btnCount == "two") {
      green->setVisible(true);
      green->setPositionX(greenX);
      orange->setPositionX(orangeX);
      concel->loadTexture(choice.leftBtn, frame);
      confirm->loadTexture(choice.rightBtn, frame);
    } else {
      green->setVisible(false);
      orange->setPositionX(getContentSize().width / 2);
      confirm->loadTexture(choice.btnImage, frame);
    }
    // The choice is shared by both windows and outlasts the parse; left in place, it would give
    // the next box without a button tag these buttons. A box revealed again parses its own text
    // anew and gets its choice back.
    choice.clear();
  } else {
    green->setVisible(true);
    green->setPositionX(greenX);
    orange->setPositionX(orangeX);
    confirm->loadTexture("confirm.png", frame);
    concel->loadTexture("cancel.png", frame);
  }
  orange->setVisible(true);
}

void MsgBoxWindow::onButtonClick(bool confirmed) {
  trail(winName + (confirmed ? " click orange" : " click green"));
  // Holds the window while the pop manager removes it, so that it lives to the end of this method.
  auto self = std::static_pointer_cast<ui::UIWindow>(shared_from_this());
  std::vector<MsgBox::Entry>& st = boxes().stack(winName);
  // With nothing left to answer, the press only closes the window.
  if (st.empty()) {
    popMgr().removeWindow(self);
    return;
  }
  // Moved out first, since pop_back() destroys the stored entry and its functions are still needed
  // below.
  MsgBox::Entry e = std::move(st.back());
  st.pop_back();
  if (!st.empty()) {
    updateData();
  } else {
    popMgr().removeWindow(self);
  }
  // Runs last because it may ask for another box. onClose() clears the stack, so an entry pushed
  // before the removal could be lost. `st` is not used after this point.
  MsgBox::Fn& fn = confirmed ? e.confirmFunc : e.cancelFunc;
  if (fn) fn();
}

// --- the manager --------------------------------------------------------------------

MsgBox& msgBox() {
  return core::use<MsgBox>();
}

MsgBox::MsgBox() {
  // Both names share one window class and one layout file; the window's name decides which stack
  // it reads.
  ui::createUIClass<MsgBoxWindow>(MSG_BOX, kLayoutFile, ui::kPopSmallToBig);
  // The quit question outlives scene switches: the player asked to leave the game.
  ui::createUIClass<MsgBoxWindow>(QUIT_CONFIRM, kLayoutFile, ui::kPopSmallToBig)
      ->traits.neverRemoved = true;
  popMgr().setWinNameLayer(QUIT_CONFIRM, SceneMgr::LAYER_DEBUG);
  auto bindBox = [](const char* name, void (MsgBox::*fn)(std::string, Fn, Fn)) {
    core::command().bind(name, [fn](const core::Command::Args& a) {
      // A missing text becomes an empty one, which shows a box without rows and with both default
      // buttons. The manager is looked up at the time of the call, not captured.
      std::string text = a.empty() ? std::string() : a[0].stringOr("");
      (msgBox().*fn)(std::move(text), fnArg(a, 1), fnArg(a, 2));
      return core::Value();
    });
  };
  bindBox("showMsgBox", &MsgBox::showMsgBox);
  bindBox("showConfirmMsgBox", &MsgBox::showConfirmMsgBox);
  bindBox("showQuitConfirm", &MsgBox::showQuitConfirm);
}

MsgBox::~MsgBox() {
  // The services may already be gone at this point, in which case there is nothing to unbind. The
  // names have to match those bound in the constructor.
  core::Services* root = core::Services::currentOrNull();
  if (core::Command* c = root ? root->find<core::Command>() : nullptr) {
    for (const char* n : {"showMsgBox", "showConfirmMsgBox", "showQuitConfirm"}) c->unbind(n);
  }
}

std::vector<MsgBox::Entry>& MsgBox::stack(const std::string& winName) {
  // Any name other than QUIT_CONFIRM falls to the message stack.
  return winName == QUIT_CONFIRM ? quitStack_ : msgStack_;
}

const MsgBox::Entry* MsgBox::inForce(const std::string& winName) {
  auto& st = stack(winName);
  // The pointer holds only until the next push or pop on that stack.
  return st.empty() ? nullptr : &st.back();
}

std::shared_ptr<MsgBoxWindow> MsgBox::window(const std::string& winName) const {
  return std::dynamic_pointer_cast<MsgBoxWindow>(popMgr().getWindow(winName));
}

void MsgBox::push(const std::string& winName, std::string text, Fn onConfirm, Fn onCancel) {
  // Stacked before anything is drawn, because the window lays out whatever is on top. A window
  // already showing is only redrawn; otherwise popping it up leads to onShow(), which draws the
  // entry.
  stack(winName).push_back(Entry{std::move(text), std::move(onConfirm), std::move(onCancel)});
  if (auto w = window(winName); w && popMgr().getIsShow(winName)) {
    w->updateData();
    return;
  }
  popMgr().popUpWindow(winName, true, MODEL, false, kZOrder);
}

void MsgBox::showMsgBox(std::string text, Fn onConfirm, Fn onCancel) {
  push(MSG_BOX, std::move(text), std::move(onConfirm), std::move(onCancel));
}

void MsgBox::showConfirmMsgBox(std::string text, Fn onConfirm, Fn onCancel) {
  // "Sure?" becomes "Sure?[btn=one]confirm.png". The tag lands on the last line, and the choice is
  // kept across lines until the buttons are set. It also overrides a button tag earlier in the
  // text.
  showMsgBox(std::move(text) + kOneButton, std::move(onConfirm), std::move(onCancel));
}

void MsgBox::showQuitConfirm(std::string text, Fn onConfirm, Fn onCancel) {
  push(QUIT_CONFIRM, std::move(text), std::move(onConfirm), std::move(onCancel));
}

}  // namespace manager
