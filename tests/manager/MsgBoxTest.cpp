// The message boxes: the box markup line by line, and the box windows with their stacks.
#include "manager/MsgBox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "WindowWorld.h"
#include "core/FileUtils.h"
#include "manager/ActionMgr.h"
#include "manager/SceneMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace {

using manager::MsgBox;
using manager::MsgBoxRichText;
using Kind = MsgBoxRichText::Element::Kind;

// "T:style:text" or "I:path" per element.
std::vector<std::string> describe(const std::vector<MsgBoxRichText::Element>& els) {
  std::vector<std::string> out;
  for (const auto& e : els) {
    // Whatever is not text is written as an image with its path, so a further kind of element
    // would need its own branch here.
    out.push_back(e.kind == Kind::kText ? "T:" + e.styleName + ":" + e.text : "I:" + e.filePath);
  }
  return out;
}

// One inner list per shown line, but a single button choice for the whole text, since the button
// tag belongs to the box and not to a line.
struct Parsed {
  std::vector<std::vector<std::string>> lines;
  MsgBoxRichText::ButtonChoice choice;
};

// Feeds the rest that parseLine returns back into it until nothing is left. The loop body runs
// before the test, so an empty text still gives one line. The guard counts the lines that leave a
// rest: a text of 100 lines passes, while a parse that never shortens its rest ends at 100 and
// fails the check.
Parsed parseAll(const std::string& text) {
  Parsed p;
  std::string rest = text;
  int guard = 0;
  do {
    std::vector<MsgBoxRichText::Element> els;
    rest = MsgBoxRichText::parseLine(rest, "dir/", els, p.choice);
    p.lines.push_back(describe(els));
  } while (!rest.empty() && ++guard < 100);
  EXPECT_LT(guard, 100) << "the parse stalled";
  return p;
}

// The markup functions are static and need no window manager or box. The root is enough, and it
// also collects the error log that one test reads.
struct MarkupWorld {
  testing_support::TestRoot t;
};

using Lines = std::vector<std::vector<std::string>>;

// Text before a font tag takes ZH_1, and a font tag holds to the end of its line, so 乙 after the
// break is ZH_1 again. Brackets nest, so [b[c]d] is one group, and an unclosed bracket shows as
// text up to the end. The group [abrupt] counts as a tag because "br" stands inside it, and the
// text 藏 after it vanishes with it.
TEST(MsgBoxMarkup, TagsTextsAndLines) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"纯文本", {{"T:ZH_1:纯文本"}}},
      {"[font=ZH_5]购买成功", {{"T:ZH_5:购买成功"}}},
      {"[font=ZH_3]前[image=a.png]后", {{"T:ZH_3:前", "I:dir/a.png", "T:ZH_3:后"}}},
      {"开头[font=ZH_9]甲[br]乙", {{"T:ZH_1:开头", "T:ZH_9:甲"}, {"T:ZH_1:乙"}}},
      // A group without a tag word shows as it stands; an unknown keyword is swallowed.
      {"[1/2]件[abrupt]藏", {{"T:ZH_1:[1/2]", "T:ZH_1:件"}}},
      {"a[b[c]d]e", {{"T:ZH_1:a", "T:ZH_1:[b[c]d]", "T:ZH_1:e"}}},
      {"尾巴[不闭合", {{"T:ZH_1:尾巴", "T:ZH_1:[不闭合"}}},
  };
  for (const Case& c : cases) {
    MarkupWorld w;
    Parsed p = parseAll(c.text);
    EXPECT_EQ(p.lines, c.lines) << c.text;
    EXPECT_FALSE(p.choice.btnCount) << c.text;
  }
}

// With "two", the text after the tag is cut at the colon into the left and the right picture; with
// "one" it is a single picture name. These names are taken as they stand, while an [image=] path
// gets the folder in front, and they do not appear among the shown elements.
TEST(MsgBoxMarkup, ButtonChoices) {
  MarkupWorld w;
  Parsed two =
      parseAll("[image=alert.png][font=ZH_9]钻石不足，请前往充值[btn=two]cancel.png:recharge.png");
  EXPECT_EQ(two.lines, (Lines{{"I:dir/alert.png", "T:ZH_9:钻石不足，请前往充值"}}));
  // The count is optional, so it is asserted before it is read through the star.
  ASSERT_TRUE(two.choice.btnCount);
  EXPECT_EQ(*two.choice.btnCount, "two");
  EXPECT_EQ(two.choice.leftBtn, "cancel.png");
  EXPECT_EQ(two.choice.rightBtn, "recharge.png");

  // The kick and fatal boxes.
  Parsed kick = parseAll("[image=alert.png][font=ZH_10]你已被管理员强制下线![btn=one]confirm.png");
  EXPECT_EQ(kick.lines, (Lines{{"I:dir/alert.png", "T:ZH_10:你已被管理员强制下线!"}}));
  ASSERT_TRUE(kick.choice.btnCount);
  EXPECT_EQ(*kick.choice.btnCount, "one");
  EXPECT_EQ(kick.choice.btnImage, "confirm.png");
}

// The result is the place of the word found, not of the first tag word in the text: in
// "image=font" the word "image" stands at 0, but "font" at 6 is the answer.
TEST(MsgBoxMarkup, IsFoneTestsTheWordsInOrderAndUnknownStylesKeepTheCurrentOne) {
  MarkupWorld w;
  EXPECT_EQ(MsgBoxRichText::isFone("image=font"), 6u);  // "font" is tested first
  EXPECT_EQ(MsgBoxRichText::isFone("abrupt"), 1u);
  EXPECT_FALSE(MsgBoxRichText::isFone("1/2"));

  // The unknown style leaves b in ZH_3, not in the default ZH_1, and its name goes to the error
  // log.
  Parsed p = parseAll("[font=ZH_3]a[font=NOPE]b");
  EXPECT_EQ(p.lines, (Lines{{"T:ZH_3:a", "T:ZH_3:b"}}));
  EXPECT_TRUE(window_test::mentions(w.t.printedOn("error"), "NOPE"));
}

// Checks the step from parsed markup to engine elements. The call fills one row with the first
// line and returns what follows the break, here "y", for the caller to pass in again. Font values
// are compared with the style object, so a restyled ZH_3 does not break the test.
TEST(MsgBoxMarkup, ElementsCarryTheirStyle) {
  MarkupWorld w;
  MsgBoxRichText::ButtonChoice choice;
  auto keep = engine::RichTextRow::create();
  std::string rest = MsgBoxRichText::DisposeRichText("[font=ZH_3]x[br]y", "d/", *keep, choice);
  EXPECT_EQ(rest, "y");
  ASSERT_EQ(keep->getElements().size(), 1u);
  const auto& e = keep->getElements()[0];
  auto style = display::FontStyle::ZH_3();
  EXPECT_EQ(e.color, style->fontColor);
  EXPECT_EQ(e.fontName, style->fontName);
  EXPECT_EQ(e.fontSize, style->fontSize);
  EXPECT_EQ(e.opacity, 255);
}

// The rows hang by their upper left corner, so the first stands at the full height of 200 and the
// next ones 35 lower each: 200, 165, 130.
TEST(MsgBoxMarkup, AddMultiLineStacksRowsDownFromTheTop) {
  MarkupWorld w;
  auto box = engine::Node::create();
  box->setContentSize({300, 200});
  MsgBoxRichText::ButtonChoice choice;
  MsgBoxRichText::addMultiLine("a[br]b[br]c", "d/", box, choice);
  ASSERT_EQ(box->getChildren().size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(box->getChildren()[k]->getPosition(), (engine::Vec2{0, 200 - 35.0 * k}));
    EXPECT_EQ(box->getChildren()[k]->getAnchorPoint(), (engine::Vec2{0, 1}));
  }
}

// --- the box windows -------------------------------------------------------------------

using Layers = window_test::SceneLayers;

// Adds the scene layers and the box manager to the window world. The layers are declared first, so
// their port is installed and knows the scene before MsgBox is created.
struct BoxWorld : window_test::WindowWorld {
  Layers& layers = [this]() -> Layers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<Layers>());
    l.scene = scene;
    return l;
  }();
  MsgBox& boxes = t.root.emplace<MsgBox>();
  std::vector<std::string> calls;

  // Makes an answer function that writes its label to calls. It holds a pointer to this world, so
  // it must not be run after the world is gone.
  MsgBox::Fn note(const std::string& s) {
    return [this, s] { calls.push_back(s); };
  }
  std::shared_ptr<manager::MsgBoxWindow> box(const std::string& name = MsgBox::MSG_BOX) {
    return boxes.window(name);
  }
  // Gives the empty string when there is no window, no row or no element, so a wrong state shows
  // up as a failed comparison and not as a crash.
  std::string firstText(const std::string& name = MsgBox::MSG_BOX) {
    auto b = box(name);
    if (!b || b->rows.empty() || b->rows[0]->getElements().empty()) return {};
    return b->rows[0]->getElements()[0].text;
  }
};

// One window serves the three boxes and shows the newest entry of the stack; an answer takes that
// entry off and brings back the one below. True is the orange confirm button and false the green
// one, so true, false, true gives c3, x2, c1.
TEST(MsgBoxWindow, StackedBoxesAnswerNewestFirstEachWithItsOwnFunctions) {
  BoxWorld w;
  w.boxes.showMsgBox("一", w.note("c1"), w.note("x1"));
  w.seconds(0.5);
  w.boxes.showMsgBox("二", w.note("c2"), w.note("x2"));
  w.boxes.showMsgBox("三", w.note("c3"), w.note("x3"));
  ASSERT_TRUE(w.box());
  EXPECT_EQ(w.firstText(), "三");

  w.box()->onButtonClick(true);
  EXPECT_EQ(w.firstText(), "二");
  w.box()->onButtonClick(false);
  EXPECT_EQ(w.firstText(), "一");
  EXPECT_TRUE(w.pop.getIsShow(MsgBox::MSG_BOX));
  w.box()->onButtonClick(true);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"c3", "x2", "c1"}));
  // The window leaves after the last answer with some delay, so the clock has to move before it
  // counts as hidden.
  w.seconds(1.0);
  EXPECT_FALSE(w.pop.getIsShow(MsgBox::MSG_BOX));
  EXPECT_TRUE(w.boxes.stack(MsgBox::MSG_BOX).empty());
}

TEST(MsgBoxWindow, BoxesAskedForInOneFrameStackAndAnswersLeaveATrail) {
  // Answers no to every question, so the trail has nowhere to send its lines and the test can read
  // them from the queue. It is declared before the world and so outlives the ActionMgr built with
  // it.
  struct NoUplink final : manager::TrailUplink {
    bool hasSendMsg() const override { return false; }
    bool send_msg(const trans::AnyMessage&) override { return false; }
    bool hasUserSimple() const override { return false; }
    std::optional<std::uint32_t> teamLevel() const override { return std::nullopt; }
  } uplink;
  BoxWorld w;
  auto& trail = w.t.root.emplace<manager::ActionMgr>(uplink);
  w.boxes.showMsgBox("一", w.note("c1"), w.note("x1"));
  w.boxes.showMsgBox("二", w.note("c2"), w.note("x2"));
  w.boxes.showMsgBox("三", w.note("c3"), w.note("x3"));
  w.seconds(0.5);
  ASSERT_TRUE(w.box());
  EXPECT_EQ(w.firstText(), "三");
  w.box()->onButtonClick(false);
  EXPECT_EQ(w.firstText(), "二");
  w.box()->onButtonClick(true);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"x3", "c2"}));
  w.boxes.showQuitConfirm("q");
  w.box(MsgBox::QUIT_CONFIRM)->onButtonClick(false);
  std::vector<std::string> clicks;
  // The trail also notes windows being shown and hidden, so only the click lines are compared.
  for (const auto& line : trail.data().queue) {
    if (line.find("click") != std::string::npos) clicks.push_back(line);
  }
  EXPECT_EQ(clicks,
            (std::vector<std::string>{"UI: MsgBoxUI click green", "UI: MsgBoxUI click orange",
                                      "UI: QuitConfirmUI click green"}));
}

// The answer asks for a new box while the old one is still being dealt with. The new entry must
// survive the removal of the old one, and the window must not close under it.
TEST(MsgBoxWindow, AnAnswerMayAskForTheNextBox) {
  BoxWorld w;
  w.boxes.showMsgBox("一", [&w] { w.boxes.showMsgBox("二", w.note("c2")); });
  w.seconds(0.5);
  w.box()->onButtonClick(true);
  // Long enough for a close begun by the first answer to finish, which would hide the second box.
  w.seconds(1.0);
  EXPECT_TRUE(w.pop.getIsShow(MsgBox::MSG_BOX));
  ASSERT_EQ(w.boxes.stack(MsgBox::MSG_BOX).size(), 1u);
  EXPECT_EQ(w.firstText(), "二");
  w.box()->onButtonClick(true);
  EXPECT_EQ(w.calls, std::vector<std::string>{"c2"});
}

TEST(MsgBoxWindow, TwoLinesStandAboveAndBelowTheCentre) {
  BoxWorld w;
  w.boxes.showMsgBox("上[br]下");
  auto b = w.box();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->rows.size(), 2u);
  engine::Size a = b->textArea->getContentSize();
  // Measured from the middle of the text area: the first line stands 20 above it and the second 30
  // below.
  EXPECT_EQ(b->rows[0]->getPosition(), (engine::Vec2{a.width / 2, a.height / 2 + 20}));
  EXPECT_EQ(b->rows[1]->getPosition(), (engine::Vec2{a.width / 2, a.height / 2 - 30}));

  // Default buttons: both at their built places with the default images.
  EXPECT_TRUE(b->green->isVisible());
  EXPECT_EQ(b->orange->getPosition().x, b->orangeX);
  EXPECT_EQ(b->confirm->getImageSource().name, "confirm.png");
  EXPECT_EQ(b->concel->getImageSource().name, "cancel.png");
}

// The confirm box is the normal box with the one-button tag added to its text. That tag hides
// green and moves orange to the middle, and because the same window is used for the next box, both
// changes must be undone there.
TEST(MsgBoxWindow, ButtonChoicesMoveAndNameTheButtons) {
  BoxWorld w;
  w.boxes.showConfirmMsgBox("好");
  auto b = w.box();
  ASSERT_TRUE(b);
  EXPECT_EQ(w.boxes.stack(MsgBox::MSG_BOX).back().srcStr, "好[btn=one]confirm.png");
  EXPECT_FALSE(b->green->isVisible());
  EXPECT_EQ(b->orange->getPosition().x, b->getContentSize().width / 2);
  EXPECT_FALSE(w.boxes.choice().btnCount);  // cleared after use

  w.boxes.showMsgBox("[btn=two]cancel.png:recharge.png");
  EXPECT_TRUE(b->green->isVisible());
  EXPECT_EQ(b->orange->getPosition().x, b->orangeX);
  EXPECT_EQ(b->green->getPosition().x, b->greenX);
  EXPECT_EQ(b->concel->getImageSource().name, "cancel.png");
  EXPECT_EQ(b->confirm->getImageSource().name, "recharge.png");
  // A text made of nothing but the button tag still gives its one line, which holds no elements.
  ASSERT_EQ(b->rows.size(), 1u);  // the button text is not shown
  EXPECT_TRUE(b->rows[0]->getElements().empty());
}

TEST(MsgBoxWindow, ClosingWithoutAnAnswerDropsTheStackSilently) {
  BoxWorld w;
  w.boxes.showMsgBox("a", w.note("c1"), w.note("x1"));
  w.boxes.showMsgBox("b", w.note("c2"), w.note("x2"));
  w.seconds(0.5);
  // Forced, as a scene switch would do it. Neither the confirm nor the cancel functions run, and
  // the stack must be emptied too, or the old entries would come back under the next box.
  w.pop.removeWindowByName(MsgBox::MSG_BOX, true);
  w.seconds(1.0);
  EXPECT_TRUE(w.calls.empty());
  EXPECT_TRUE(w.boxes.stack(MsgBox::MSG_BOX).empty());
  EXPECT_FALSE(w.pop.getIsShow(MsgBox::MSG_BOX));
}

// The two kinds of box share the code but not the stack or the window, so answering the quit box
// leaves the other one waiting. The quit box is also on the list of windows that are not removed.
TEST(MsgBoxWindow, QuitConfirmHasItsOwnStackOnTheTopLayer) {
  BoxWorld w;
  w.boxes.showMsgBox("box");
  w.boxes.showQuitConfirm("quit?", w.note("quit"));
  auto q = w.box(MsgBox::QUIT_CONFIRM);
  ASSERT_TRUE(q);
  EXPECT_EQ(w.firstText(MsgBox::QUIT_CONFIRM), "quit?");
  EXPECT_EQ(w.firstText(), "box");
  // The window hangs on its mask, so the layer is read from the mask's parent.
  const manager::PopMgr::Mask* mask = w.pop.maskOf(*q);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->layer->getParent(), w.layers.getLayer(manager::SceneMgr::LAYER_DEBUG));
  EXPECT_TRUE(window_test::contains(w.pop.notRemoveWindowList(), MsgBox::QUIT_CONFIRM));
  q->onButtonClick(true);
  EXPECT_EQ(w.calls, std::vector<std::string>{"quit"});
  EXPECT_EQ(w.boxes.stack(MsgBox::MSG_BOX).size(), 1u);
}

// The controls a box window reads by name, with the members they must be.
void expectNamedControls(const manager::MsgBoxWindow& b) {
  // A dotted name walks down from parent to child, so each lookup checks a control's name as well
  // as its place.
  EXPECT_EQ(b.field("bg"), b.bg);
  EXPECT_EQ(b.field("bg.layout"), b.textArea);
  EXPECT_EQ(b.field("bg.orange"), b.orange);
  EXPECT_EQ(b.field("bg.green"), b.green);
  EXPECT_EQ(b.field("bg.orange.confirm"), b.confirm);
  EXPECT_EQ(b.field("bg.green.concel"), b.concel);
  // The parent checks below read through these pointers. A failed assertion leaves this function
  // but not the test that called it.
  ASSERT_TRUE(b.bg && b.textArea && b.orange && b.green && b.confirm && b.concel);
  EXPECT_EQ(b.textArea->getParent().get(), b.bg.get());
  EXPECT_EQ(b.orange->getParent().get(), b.bg.get());
  EXPECT_EQ(b.green->getParent().get(), b.bg.get());
  EXPECT_EQ(b.confirm->getParent().get(), b.orange.get());
  EXPECT_EQ(b.concel->getParent().get(), b.green.get());
}

// Taps the middle of a button.
void tap(BoxWorld& w, const engine::ui::Widget& button) {
  engine::Size s = button.getContentSize();
  // The tap is given in world coordinates, so the button's own middle is converted first.
  w.director.injectTap(button.convertToWorldSpace({s.width / 2, s.height / 2}));
  w.frames(2);
}

// Counts the lines logged by the box code itself, so errors from other parts do not disturb the
// number.
int boxErrors(const BoxWorld& w) {
  int n = 0;
  for (const auto& e : w.errors()) n += e.find("MsgBox:") != std::string::npos;
  return n;
}

// Opens both boxes from the layout file that comes with them and checks that the controls, sizes
// and places are the file's. The buttons stand evenly about the middle of the 560 wide box: 280 +
// 120 = 400 and 280 - 120 = 160.
TEST(MsgBoxWindow, BothBoxesAreTheLayoutFilesControls) {
  BoxWorld w;
  w.boxes.showMsgBox("盒", w.note("yes"));
  w.boxes.showQuitConfirm("退出?", w.note("quit"));
  w.seconds(0.5);
  for (const std::string& name : {MsgBox::MSG_BOX, MsgBox::QUIT_CONFIRM}) {
    SCOPED_TRACE(name);
    auto b = w.box(name);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->fromLayout);
    ASSERT_TRUE(b->layout);
    EXPECT_EQ(b->bg->getParent().get(), b->layout.get());
    expectNamedControls(*b);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::Button>(b->orange));
    // Sizes and places are the file's.
    EXPECT_EQ(b->getContentSize(), (engine::Size{560, 340}));
    EXPECT_EQ(b->textArea->getContentSize(), (engine::Size{500, 180}));
    EXPECT_EQ(b->orangeX, 400);
    EXPECT_EQ(b->greenX, 160);
  }
  EXPECT_EQ(boxErrors(w), 0);
  // The file's sheet gives the button pictures the boxes name.
  for (const char* frame : {"confirm.png", "cancel.png", "recharge.png"}) {
    EXPECT_TRUE(engine::spriteFrameCache().getSpriteFrameByName(frame)) << frame;
  }
  EXPECT_FALSE(window_test::mentions(w.errors(), "confirm.png"));

  // The file's buttons take the taps.
  tap(w, *w.box(MsgBox::QUIT_CONFIRM)->orange);
  // The quit box lies on the layer above, so it is answered and gone before the tap on the box
  // beneath.
  tap(w, *w.box()->orange);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"quit", "yes"}));
}

// A layout folder of our own for the box; "" writes no file.
struct LayoutDir {
  std::filesystem::path root;
  // The tag, the process id and the object's address together keep apart folders of tests that run
  // side by side.
  explicit LayoutDir(const std::string& tag, const std::string& text) {
    root = std::filesystem::temp_directory_path() /
           ("gc_msgbox_" + tag + "_" + std::to_string(::getpid()) + "_" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root / "image/ui/MsgBoxUI");
    // The temporary stream closes at the end of the statement, so the text is on disk before a box
    // looks for it.
    if (!text.empty()) std::ofstream(root / MsgBox::kLayoutFile) << text;
  }
  ~LayoutDir() {
    std::error_code ec;
    // The form with an error code does not throw, which a destructor must not do.
    std::filesystem::remove_all(root, ec);
  }
};

// Four ways for the layout to fail: no file, broken JSON, a picture under another name, and the
// right name on the wrong class. One bad control is enough to drop the whole file, since the box
// then takes none of its controls from it.
TEST(MsgBoxWindow, WithoutAUsableLayoutTheSameControlsAreBuiltInCode) {
  const std::string shape = R"({"root": {"class": "Layout", "size": [500, 300], "children": [
      {"class": "Layout", "name": "bg", "size": [500, 300], "children": [
        {"class": "Layout", "name": "layout", "size": [400, 100]},
        {"class": "Button", "name": "orange", "children": [{"class": "ImageView", "name": "confirm"}]},
        {"class": "Button", "name": "green", "children": [{"class": "%s", "name": "%s"}]}]}]}})";
  // Each replace fills the first %s still left, so the class must go in before the name.
  auto variant = [&](const std::string& cls, const std::string& name) {
    std::string t = shape;
    t.replace(t.find("%s"), 2, cls);
    t.replace(t.find("%s"), 2, name);
    return t;
  };
  struct Case {
    std::string tag, file, missing;
  };
  const std::vector<Case> cases = {
      {"missing", "", "bg"},
      {"broken", "{\"root\": ", "bg"},
      {"unnamed", variant("ImageView", "cancel"), "bg.green.concel"},
      {"wrongkind", variant("Text", "concel"), "bg.green.concel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    BoxWorld w;
    LayoutDir dir(c.tag, c.file);
    // Set before the first box is asked for, so that the window is built with this folder as its
    // one place to look.
    w.files.setSearchPaths({dir.root});
    w.boxes.showMsgBox("上[br]下", w.note("c1"), w.note("x1"));
    w.boxes.showConfirmMsgBox("好", w.note("c2"));
    w.seconds(0.5);
    auto b = w.box();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->fromLayout);
    EXPECT_FALSE(b->layout);
    expectNamedControls(*b);
    EXPECT_EQ(b->bg->getParent().get(), b.get());
    EXPECT_EQ(b->getContentSize(),
              (engine::Size{manager::MsgBoxWindow::kWidth, manager::MsgBoxWindow::kHeight}));
    EXPECT_EQ(b->orangeX, manager::MsgBoxWindow::kWidth / 2 + 120);
    EXPECT_EQ(b->greenX, manager::MsgBoxWindow::kWidth / 2 - 120);
    // One line of its own, naming the control it missed.
    ASSERT_EQ(boxErrors(w), 1);
    EXPECT_TRUE(window_test::mentions(w.errors(), "gives no " + c.missing + ";"));

    // The box still works: one button for the confirm box, then both for the first.
    EXPECT_FALSE(b->green->isVisible());
    EXPECT_EQ(b->orange->getPosition().x, b->getContentSize().width / 2);
    // Answers the confirm box with c2, which brings back the two-line box and its green button;
    // the tap on green then gives x1.
    tap(w, *b->orange);
    EXPECT_TRUE(b->green->isVisible());
    ASSERT_EQ(b->rows.size(), 2u);
    tap(w, *b->green);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"c2", "x1"}));
  }
}

// The console commands and the forwarder end in the same stack. The function travels through the
// command as an opaque value. The box asked for last, "fwd", is answered first, which gives "no"
// before "yes".
TEST(MsgBoxWindow, CommandsAndTheForwarderReachTheBoxes) {
  BoxWorld w;
  core::command().run("showMsgBox", {core::Value("cmd"), core::Value::opaque(w.note("yes"))});
  EXPECT_EQ(w.firstText(), "cmd");
  manager::MsgBoxMessageBoxes forwarder;
  forwarder.showMsgBox("fwd", {}, w.note("no"));
  EXPECT_EQ(w.firstText(), "fwd");
  w.box()->onButtonClick(false);
  w.box()->onButtonClick(true);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"no", "yes"}));
  core::command().run("showConfirmMsgBox", {core::Value("c")});
  EXPECT_EQ(w.boxes.stack(MsgBox::MSG_BOX).back().srcStr, "c" + MsgBox::kOneButton);
}

}  // namespace
