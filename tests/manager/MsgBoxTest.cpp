// The message boxes: the box markup line by line, and the box windows with their stacks.
#include "manager/MsgBox.h"

#include <gtest/gtest.h>

#include <map>

#include "WindowWorld.h"
#include "manager/SceneMgr.h"
#include "manager/ports/WindowMgrPorts.h"

namespace {

using manager::MsgBox;
using manager::MsgBoxRichText;
using Kind = MsgBoxRichText::Element::Kind;

// "T:style:text" or "I:path" per element.
std::vector<std::string> describe(const std::vector<MsgBoxRichText::Element>& els) {
  std::vector<std::string> out;
  for (const auto& e : els) {
    out.push_back(e.kind == Kind::kText ? "T:" + e.styleName + ":" + e.text : "I:" + e.filePath);
  }
  return out;
}

struct Parsed {
  std::vector<std::vector<std::string>> lines;
  MsgBoxRichText::ButtonChoice choice;
};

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

struct MarkupWorld {
  testing_support::TestRoot t;
};

using Lines = std::vector<std::vector<std::string>>;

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

TEST(MsgBoxMarkup, ButtonChoices) {
  MarkupWorld w;
  Parsed two =
      parseAll("[image=alert.png][font=ZH_9]钻石不足，请前往充值[btn=two]cancel.png:recharge.png");
  EXPECT_EQ(two.lines, (Lines{{"I:dir/alert.png", "T:ZH_9:钻石不足，请前往充值"}}));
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

TEST(MsgBoxMarkup, IsFoneTestsTheWordsInOrderAndUnknownStylesKeepTheCurrentOne) {
  MarkupWorld w;
  EXPECT_EQ(MsgBoxRichText::isFone("image=font"), 6u);  // "font" is tested first
  EXPECT_EQ(MsgBoxRichText::isFone("abrupt"), 1u);
  EXPECT_FALSE(MsgBoxRichText::isFone("1/2"));

  Parsed p = parseAll("[font=ZH_3]a[font=NOPE]b");
  EXPECT_EQ(p.lines, (Lines{{"T:ZH_3:a", "T:ZH_3:b"}}));
  EXPECT_TRUE(window_test::mentions(w.t.printedOn("error"), "NOPE"));
}

TEST(MsgBoxMarkup, ElementsCarryTheirStyle) {
  MarkupWorld w;
  MsgBoxRichText::ButtonChoice choice;
  auto keep = engine::RichTextRow::create();
  std::string rest = MsgBoxRichText::DisposeRichText("[font=ZH_3]x[br]y", "d/", *keep, choice);
  EXPECT_EQ(rest, "y");
  ASSERT_EQ(keep->getElements().size(), 1u);
  const auto& e = keep->getElements()[0];
  auto style = ui::FontStyle::ZH_3();
  EXPECT_EQ(e.color, style->fontColor);
  EXPECT_EQ(e.fontName, style->fontName);
  EXPECT_EQ(e.fontSize, style->fontSize);
  EXPECT_EQ(e.opacity, 255);
}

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

struct Layers final : manager::WindowLayersPort {
  std::shared_ptr<engine::Scene> scene;
  std::map<int, engine::NodePtr> layers;
  engine::NodePtr getLayer(int index) override {
    auto& l = layers[index];
    if (!l) {
      l = engine::Layer::create();
      scene->addChild(l, index);
    }
    return l;
  }
  void leaveCommon() override {}
};

struct BoxWorld : window_test::WindowWorld {
  Layers& layers = [this]() -> Layers& {
    auto& l = t.root.install<manager::WindowLayersPort>(std::make_unique<Layers>());
    l.scene = scene;
    return l;
  }();
  MsgBox& boxes = t.root.emplace<MsgBox>();
  std::vector<std::string> calls;

  MsgBox::Fn note(const std::string& s) {
    return [this, s] { calls.push_back(s); };
  }
  std::shared_ptr<manager::MsgBoxWindow> box(const std::string& name = MsgBox::MSG_BOX) {
    return boxes.window(name);
  }
  std::string firstText(const std::string& name = MsgBox::MSG_BOX) {
    auto b = box(name);
    if (!b || b->rows.empty() || b->rows[0]->getElements().empty()) return {};
    return b->rows[0]->getElements()[0].text;
  }
};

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
  w.seconds(1.0);
  EXPECT_FALSE(w.pop.getIsShow(MsgBox::MSG_BOX));
  EXPECT_TRUE(w.boxes.stack(MsgBox::MSG_BOX).empty());
}

TEST(MsgBoxWindow, TwoLinesStandAboveAndBelowTheCentre) {
  BoxWorld w;
  w.boxes.showMsgBox("上[br]下");
  auto b = w.box();
  ASSERT_TRUE(b);
  ASSERT_EQ(b->rows.size(), 2u);
  engine::Size a = b->textArea->getContentSize();
  EXPECT_EQ(b->rows[0]->getPosition(), (engine::Vec2{a.width / 2, a.height / 2 + 20}));
  EXPECT_EQ(b->rows[1]->getPosition(), (engine::Vec2{a.width / 2, a.height / 2 - 30}));

  // Default buttons: both at their built places with the default images.
  EXPECT_TRUE(b->green->isVisible());
  EXPECT_EQ(b->orange->getPosition().x, b->orangeX);
  EXPECT_EQ(b->confirm->getImageSource().name, "confirm.png");
  EXPECT_EQ(b->concel->getImageSource().name, "cancel.png");
}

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
  ASSERT_EQ(b->rows.size(), 1u);  // the button text is not shown
  EXPECT_TRUE(b->rows[0]->getElements().empty());
}

TEST(MsgBoxWindow, ClosingWithoutAnAnswerDropsTheStackSilently) {
  BoxWorld w;
  w.boxes.showMsgBox("a", w.note("c1"), w.note("x1"));
  w.boxes.showMsgBox("b", w.note("c2"), w.note("x2"));
  w.seconds(0.5);
  w.pop.removeWindowByName(MsgBox::MSG_BOX, true);
  w.seconds(1.0);
  EXPECT_TRUE(w.calls.empty());
  EXPECT_TRUE(w.boxes.stack(MsgBox::MSG_BOX).empty());
  EXPECT_FALSE(w.pop.getIsShow(MsgBox::MSG_BOX));
}

TEST(MsgBoxWindow, QuitConfirmHasItsOwnStackOnTheTopLayer) {
  BoxWorld w;
  w.boxes.showMsgBox("box");
  w.boxes.showQuitConfirm("quit?", w.note("quit"));
  auto q = w.box(MsgBox::QUIT_CONFIRM);
  ASSERT_TRUE(q);
  EXPECT_EQ(w.firstText(MsgBox::QUIT_CONFIRM), "quit?");
  EXPECT_EQ(w.firstText(), "box");
  const manager::PopMgr::Mask* mask = w.pop.maskOf(*q);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->layer->getParent(), w.layers.getLayer(manager::SceneMgr::LAYER_DEBUG));
  EXPECT_TRUE(window_test::contains(manager::PopMgr::notRemoveWindowList, MsgBox::QUIT_CONFIRM));
  q->onButtonClick(true);
  EXPECT_EQ(w.calls, std::vector<std::string>{"quit"});
  EXPECT_EQ(w.boxes.stack(MsgBox::MSG_BOX).size(), 1u);
}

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
