// Rendering the markup: tags, wrapping and indents at exact widths, emoticons, buttons,
// and the inputs that must not hang, crash or reach outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "display/ports/UiSound.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Director.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "support/TestRoot.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/ports/ExpressionData.h"
#include "ui/ports/SystemUrl.h"

namespace {

using engine::RichElement;
using engine::RichTextRow;
using ui::RichTextLayout;
using ui::RichTextUtil;

// Renders markup into one container and reads the result back from its RichTextRow children, top
// row first. Positions are relative to the container, so rows have negative y. Sizes decide the
// numbers in the tests: at size 18 a wide character measures 18 and a one-byte character 9.
class RichTextTest : public ::testing::Test {
 protected:
  RichTextTest() {
    t.root.emplace<core::FileUtils>(std::vector<std::filesystem::path>{GC_FIXTURES},
                                    std::filesystem::path());
    director = &t.root.emplace<engine::Director>();
    scene = engine::Scene::create();
    // The scene must be running, since ticks and taps reach the buttons and animated emoticons
    // through it.
    director->runWithScene(scene);
    container = engine::Node::create();
    container->setPosition(0, 640);  // rows hang below the top of the screen
    scene->addChild(container);
    // These sizes enter the width sums below: the picture counts 30 and the button 40.
    director->getTextureCache().setImageSize("image/ui/pic.png", {30, 20});
    director->getTextureCache().setImageSize("image/ui/btn.png", {40, 30});
    // Emoticons is declared further down. That is allowed because the body of a member function is
    // compiled as if after the whole class.
    t.root.install<ui::ExpressionData>(std::make_unique<Emoticons>());
  }

  // The keys these tests draw, with their frame counts.
  struct Emoticons final : ui::ExpressionData {
    // The count is given as text. No value means that the key is not in the table, which is a
    // different case from a key whose frames are not loaded.
    std::optional<std::string> getNum(std::string_view key) const override {
      if (key == "AM") return "5";
      if (key == "KL") return "1";
      if (key == "KKL") return "12";
      return std::nullopt;
    }
  };

  // Adds to the container without clearing it, so a test that renders twice sees the rows of both
  // unless it removes the children in between.
  void render(std::string_view text, RichTextLayout layout = {}) {
    RichTextUtil::DisposeRichText(text, container, std::move(layout));
  }

  std::vector<std::shared_ptr<RichTextRow>> rows() const {
    std::vector<std::shared_ptr<RichTextRow>> out;
    for (const auto& c : container->getChildren()) {
      // Children of other types are skipped, so the index in this list can differ from the index
      // among the children.
      if (auto r = std::dynamic_pointer_cast<RichTextRow>(c)) out.push_back(r);
    }
    return out;
  }

  // The row's texts joined, with "#" for every picture.
  static std::string shown(const RichTextRow& row) {
    std::string s;
    for (const RichElement& e : row.getElements()) {
      s += e.type == RichElement::Type::kText ? e.text : "#";
    }
    return s;
  }

  std::vector<std::string> shownRows() const {
    std::vector<std::string> out;
    for (const auto& r : rows()) out.push_back(shown(*r));
    return out;
  }

  // This list, rowYs and shownRows all walk rows(), so the same index means the same row in all
  // three.
  std::vector<double> rowXs() const {
    std::vector<double> out;
    for (const auto& r : rows()) out.push_back(r->getPositionX());
    return out;
  }

  std::vector<double> rowYs() const {
    std::vector<double> out;
    for (const auto& r : rows()) out.push_back(r->getPositionY());
    return out;
  }

  // Frames "KEY/01.png" .. of size w x h, as the emoticon sheet gives them.
  void addEmoticonFrames(const std::string& key, int count, double w = 20, double h = 20) {
    auto texture = director->getTextureCache().addImage("image/ui/ChatUI/ExpressUI.png");
    for (int i = 1; i <= count; ++i) {
      // The number is padded to two digits, as in KL/01.png and KKL/12.png. All frames share one
      // rectangle, so tests tell them apart by name and not by size.
      std::string name = key + "/" + (i < 10 ? "0" : "") + std::to_string(i) + ".png";
      director->getSpriteFrameCache().addSpriteFrame(
          engine::SpriteFrame::create(texture, {0, 0, w, h}), name);
    }
  }

  // Taps the middle of a node in the next frame.
  void tap(const engine::Node& node) {
    engine::Size s = node.getContentSize();
    // The tap is only queued here. The tick below hands it to the node, so the action has run when
    // this helper returns.
    director->injectTap(node.convertToWorldSpace({s.width / 2, s.height / 2}));
    director->tick(1.0 / 60);
  }

  // The pressable pictures of a row (children that are no elements).
  static std::vector<engine::NodePtr> buttons(const RichTextRow& row) {
    std::vector<engine::NodePtr> out;
    for (const auto& c : row.getChildren()) {
      // A button is told from the row's other children by its z-order of 5 alone, so a change of
      // that order in the row must be made here too.
      if (c->getLocalZOrder() == 5) out.push_back(c);
    }
    return out;
  }

  // Declared first and so destroyed last: the scene and container pointers are released while the
  // services in the root still exist.
  testing_support::TestRoot t;
  // Owned by the root, so it must not be deleted here.
  engine::Director* director = nullptr;
  std::shared_ptr<engine::Scene> scene;
  engine::NodePtr container;
};

// --- tags ------------------------------------------------------------------------------

TEST_F(RichTextTest, AFontTagShowsItsTextInTheNamedStyle) {
  render("ignored[font=ZH_P1]你好");
  ASSERT_EQ(rows().size(), 1u);
  // rows() returns a temporary list, but the reference stays valid because the container keeps the
  // row.
  const RichTextRow& row = *rows()[0];
  ASSERT_EQ(row.getElements().size(), 1u);
  const RichElement& e = row.getElements()[0];
  EXPECT_EQ(e.text, "你好");
  EXPECT_EQ(e.color, (engine::Color3B{225, 225, 225}));
  EXPECT_EQ(e.fontSize, 22);
  EXPECT_EQ(e.fontName, "fonts/default.ttf");
  EXPECT_EQ(e.opacity, 255);
  EXPECT_EQ(row.getAnchorPoint().x, 0);
  EXPECT_EQ(row.getAnchorPoint().y, 0);
  // With its anchor at the bottom left, a row of height 22 has its lower edge 22 below the
  // container's origin.
  EXPECT_EQ(row.getPositionY(), -22);
  // Two wide characters at size 22. The container's own width stays 0, so the width of a row has
  // to be asked for here.
  EXPECT_EQ(RichTextUtil::infoWidth(*rows()[0]), 44);
  EXPECT_EQ(container->getContentSize().width, 0);
  EXPECT_EQ(container->getContentSize().height, 22);
}

TEST_F(RichTextTest, TextsWithoutATagShowNothing) {
  // Text shows only once a closed tag has named its style. With no tag at all, or one that is
  // never closed, not even an empty row is made.
  render("");
  render("plain words, no tag");
  render("[font=ZH_1");  // never closed
  EXPECT_TRUE(rows().empty());
}

TEST_F(RichTextTest, StyleTagValues) {
  struct Case {
    const char* markup;
    engine::Color3B colour;
    double size;
  };
  // The last part is the size, and a colour is taken only from three parts or more, so "9,20"
  // stays white at size 20. A blank before a number is accepted, and 14.6 rounds to 15.
  const Case cases[] = {
      {"[style=20]x", {255, 255, 255}, 20},          {"[style=9,20]x", {255, 255, 255}, 20},
      {"[style=255,0,0]x", {255, 0, 0}, 0},  // the third part is also the last
      {"[style=120,64,49, 14]x", {120, 64, 49}, 14}, {"[style=1,2,3,14.6]x", {1, 2, 3}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    container->removeAllChildren();
    render(c.markup);
    ASSERT_EQ(rows().size(), 1u);
    const RichElement& e = rows()[0]->getElements().at(0);
    EXPECT_EQ(e.color, c.colour);
    EXPECT_EQ(e.fontSize, c.size);
  }
}

TEST_F(RichTextTest, UnknownStylesFallBackToTheDefaultWithAnErrorLine) {
  // Three different faults: a font name that does not exist, a colour part that is no number, and
  // an empty value. Each costs one error line, and the text is still shown in the default style.
  render("[font=NO_SUCH]a[style=red,0,0,12]b[style=]c");
  ASSERT_EQ(rows().size(), 1u);
  for (const RichElement& e : rows()[0]->getElements()) {
    EXPECT_EQ(e.fontSize, 18);
    EXPECT_EQ(e.color, (engine::Color3B{255, 241, 158}));
  }
  EXPECT_EQ(t.printedOn("error").size(), 3u);
}

TEST_F(RichTextTest, UnknownTagsShowNothingAndRenderingGoesOn) {
  // The unknown tag also swallows the text behind it, up to the next tag.
  render("[font=ZH_1]a[color=1]hidden[font=ZH_1]b");
  EXPECT_EQ(shownRows(), std::vector<std::string>{"ab"});
}

TEST_F(RichTextTest, TagsNestWhenBalancedAndAnUnbalancedBracketIsText) {
  struct Case {
    const char* markup;
    std::vector<std::string> rows;
  };
  // In the second case the first bracket finds no partner, because [br] uses up the only closing
  // one, so it is shown as text and the break still works. In the third, the text e is dropped
  // together with the unknown tag before it.
  const Case cases[] = {
      {"[font=ZH_1]a[b", {"a[b"}},
      {"[font=ZH_1]c[[br]hidden[font=ZH_1]d", {"c[", "d"}},
      // One unknown tag up to its matching bracket; its text is not shown.
      {"[font=ZH_1]d[x[y]z]e[font=ZH_1]f", {"df"}},
      {"[font=ZH_1]g]h", {"g]h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    container->removeAllChildren();
    render(c.markup);
    EXPECT_EQ(shownRows(), c.rows);
  }
}

// --- wrapping ------------------------------------------------------------------------

TEST_F(RichTextTest, ATextThatEndsExactlyAtTheWidthMovesItsLastCharacterOn) {
  // Ten one-byte characters at size 18 measure 90: the sum must stay below the space.
  render("[font=ZH_1]aaaaaaaaaa", {.width = 90});
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"aaaaaaaaa", "a"}));
  EXPECT_EQ(rowXs(), (std::vector<double>{0, 0}));
  EXPECT_EQ(rowYs(), (std::vector<double>{-18, -36}));
  EXPECT_EQ(container->getContentSize().height, 36);
  // A text element counts its width without a final one-byte character.
  EXPECT_EQ(RichTextUtil::infoWidth(*rows()[0]), 72);

  container->removeAllChildren();
  render("[font=ZH_1]aaaaaaaaa", {.width = 91});
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"aaaaaaaaa"}));
}

TEST_F(RichTextTest, WidthZeroRendersAt1500) {
  render("[font=ZH_1]" + std::string(200, 'a'));
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(shown(*rows()[0]).size(), 166u);  // 166 x 9 = 1494, the 167th reaches 1503
}

TEST_F(RichTextTest, WideCharactersCountTheFullSize) {
  render("[font=ZH_1]一二三四五六", {.width = 60});
  // Three characters measure 54, and a fourth would reach 72, past the 60 available.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"一二三", "四五六"}));
}

TEST_F(RichTextTest, RowGapStandsAboveEveryRowAndTheFirstRowTakesItsGivenHeight) {
  render("[font=ZH_1]aaaaaaaaaa[br][font=TIP_T]b",
         {.firstRowHeight = 30, .width = 90, .rowGap = 2});
  // The first row takes the gap 2 and its given 30, which makes -32. The wrapped row adds 2 + 18
  // for -52, and the row in the larger style 2 + 24 for -78.
  EXPECT_EQ(rowYs(), (std::vector<double>{-32, -52, -78}));
  EXPECT_EQ(container->getContentSize().height, 78);
}

TEST_F(RichTextTest, AGroupSetsAHangingIndentOfItsMeasuredWidth) {
  // "1、" measures 9 + 18 = 27 at size 18.
  const std::string text = "[font=ZH_1]{1、}" + std::string(30, 'a');
  render(text, {.width = 100});
  // The group takes 27 and eight letters 72, together 99, just below 100. Later rows start at 27,
  // so eight letters fit there as well.
  EXPECT_EQ(shownRows(),
            (std::vector<std::string>{"1、aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaa"}));
  EXPECT_EQ(rowXs(), (std::vector<double>{0, 27, 27, 27}));
}

TEST_F(RichTextTest, AFixedIndentPlacesTheFirstRowOfAGroupAndEveryContinuationRow) {
  const std::string text = "[font=ZH_1]{1、}" + std::string(30, 'a');
  render(text, {.width = 100, .fixedIndent = 10});
  // The fixed 10 takes the place of the measured 27. In the first row 10 + 27 + 6 x 9 = 91, and a
  // seventh letter would reach 100, which no longer counts as below the width. Later rows hold
  // nine letters: 10 + 81 = 91.
  EXPECT_EQ(shownRows(),
            (std::vector<std::string>{"1、aaaaaa", "aaaaaaaaa", "aaaaaaaaa", "aaaaaa"}));
  EXPECT_EQ(rowXs(), (std::vector<double>{10, 10, 10, 10}));

  // Without a group the first row stays at 0 and the continuation rows indent.
  container->removeAllChildren();
  render("[font=ZH_1]" + std::string(20, 'a'), {.width = 100, .fixedIndent = 10});
  EXPECT_EQ(rowXs(), (std::vector<double>{0, 10}));
  // Starting at 0, eleven letters measure 99. The next row starts at 10 and has room for the nine
  // that are left.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"aaaaaaaaaaa", "aaaaaaaaa"}));
}

TEST_F(RichTextTest, TheIndentCarriesIntoLaterRunsUntilARowBreak) {
  // "ab" measures 9 (the final one-byte character is not counted).
  render("[font=ZH_1]{ab}[font=ZH_1]" + std::string(25, 'c') + "[br][font=ZH_1]" +
             std::string(25, 'd'),
         {.width = 100});
  // Ten c fit in each of the first two rows, since 9 + 90 = 99. The row break clears the indent,
  // so the d rows start at 0 and hold eleven.
  EXPECT_EQ(rowXs(), (std::vector<double>{0, 9, 9, 0, 0, 0}));
  EXPECT_EQ(shownRows(), (std::vector<std::string>{
                             "ab" + std::string(10, 'c'), std::string(10, 'c'), std::string(5, 'c'),
                             std::string(11, 'd'), std::string(11, 'd'), std::string(3, 'd')}));
}

TEST_F(RichTextTest, ARowContinuedByALaterRunEndsAtTheWidthToo) {
  // The second row starts at the indent 9 and holds six c measuring 45: 46 are left for
  // the d, which take five (the sixth would reach 54).
  render("[font=ZH_1]{ab}" + std::string(15, 'c') + "[font=ZH_1]" + std::string(15, 'd'),
         {.width = 100});
  // On the first row "ab" and the c belong to one run, so "ab" counts its full 18 there and nine c
  // bring it to 99. In the test above "ab" ended its run, counted 9, and left room for ten.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"ab" + std::string(9, 'c'),
                                                   std::string(6, 'c') + std::string(5, 'd'),
                                                   std::string(10, 'd')}));
}

TEST_F(RichTextTest, BracesOutsideALeadingGroupAreShownAndAStrayOneAfterAGroupIsNot) {
  // Only a brace at the very start of a run's text opens a group, and only if it is closed. Here
  // the text starts with "ab", so both braces are shown.
  render("[font=ZH_1]ab{c}d");
  render("[br][font=ZH_1]{x}y}z");
  render("[br][font=ZH_1]{unclosed");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"ab{c}d", "xyz", "{unclosed"}));
}

TEST_F(RichTextTest, ARowNarrowerThanOneCharacterStillTakesOneAndEnds) {
  // A character of 18 can never fit into 5. One is placed on each row regardless, because
  // otherwise the wrapping would make no progress and not end.
  render("[font=ZH_1]一二三", {.width = 5});
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"一", "二", "三"}));
  container->removeAllChildren();
  render("[font=ZH_1]{一二三四}一二", {.width = 50});  // the indent passes the width
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"一二", "三", "四", "一", "二"}));
  // The group of four measures 72, so its indent lies beyond the width of 50. The group itself
  // already wraps after two characters, and from then on each row holds the single character it is
  // bound to take.
  EXPECT_EQ(rowXs(), (std::vector<double>{0, 72, 72, 72, 72}));
  container->removeAllChildren();
  // A negative width is taken as a real, very narrow one. Only 0 stands for the default of 1500.
  render("[font=ZH_1]ab", {.width = -3});
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RichTextTest, ARenderingContinuesAGivenRow) {
  render("[font=ZH_1]ab");
  auto first = rows()[0];
  // Passing the earlier row as line makes the new text join it instead of starting a row of its
  // own.
  render("[font=ZH_1]cd", {.line = first});
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"abcd"}));
}

// --- br and image ----------------------------------------------------------------------

TEST_F(RichTextTest, RowBreaksTakeTheSizeOfTheStyleThatFollows) {
  render("[br][font=ZH_1]a[br][br][font=TIP_T]b[br][style=1,2,3,30]c[br][exp=AM]");
  // The leading break opens the first row and leaves no empty one above it. The last row is empty
  // because no frames for AM have been added here.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"a", "", "b", "c", ""}));
  // 18; empty row 18 (the tag after it names no style); 24; 30; ZH_1 again.
  EXPECT_EQ(rowYs(), (std::vector<double>{-18, -36, -60, -90, -108}));
}

TEST_F(RichTextTest, TheFirstFontOfATextIsNamedByItsFirstTag) {
  EXPECT_EQ(RichTextUtil::getFirstFont("[font=TIP_T]x"), display::FontStyle::TIP_T());
  EXPECT_EQ(RichTextUtil::getFirstFont("[style=1,2,3,30]x")->fontSize, 30);
  // Only the value of the first tag is looked up, whatever kind of tag it is, so a picture named
  // like a style yields that style. A value that names none gives ZH_1.
  EXPECT_EQ(RichTextUtil::getFirstFont("[image=TIP_T]"), display::FontStyle::TIP_T());
  EXPECT_EQ(RichTextUtil::getFirstFont("[exp=AM]"), display::FontStyle::ZH_1());
  EXPECT_EQ(RichTextUtil::getFirstFont("[br][font=TIP_T]"), display::FontStyle::ZH_1());
  EXPECT_EQ(RichTextUtil::getFirstFont(""), display::FontStyle::ZH_1());
  // A bad style after a row break is reported once, when it runs.
  render("[font=ZH_1]a[br][style=x]b");
  // A break looks ahead at the following style to find its row height. The single line shows that
  // this look, like the getFirstFont calls above, reports nothing itself.
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(RichTextTest, AnImageIsAppendedAndTheTextAfterItIsNotShown) {
  render("[font=ZH_1]一[image=image/ui/pic.png]hidden[font=ZH_1]二");
  ASSERT_EQ(rows().size(), 1u);
  const auto& elements = rows()[0]->getElements();
  // Text, picture, text. The word right behind the picture is dropped, because text needs a tag of
  // its own after an image.
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[1].type, RichElement::Type::kCustom);
  EXPECT_EQ(elements[1].color, engine::Color3B::white());
  EXPECT_EQ(elements[1].node->getContentSize().width, 30);
  EXPECT_EQ(RichTextUtil::infoWidth(*rows()[0]), 18 + 30 + 18);
}

TEST_F(RichTextTest, ImagesComeOnlyFromThePackagesImageFolders) {
  // Covers steps to a parent folder, absolute paths, a doubled slash, a backslash, a drive prefix,
  // another folder, and the bare folder without a file name.
  for (const char* path : {"../secret.png", "/etc/passwd", "image/../local/x.png", "image//x.png",
                           "image\\x.png", "C:image/x.png", "res/x.png", "image/"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(RichTextUtil::isPackageImage(path));
    container->removeAllChildren();
    render(std::string("[font=ZH_1]a[image=") + path + "]");
    // Only the "a" remains: a refused picture leaves no element and no gap in the row.
    EXPECT_EQ(rows()[0]->getElements().size(), 1u);
  }
  EXPECT_TRUE(RichTextUtil::isPackageImage("image/ui/pic.png"));
  // One line for each of the eight renderings. The direct isPackageImage calls add none, so that
  // function decides without logging.
  EXPECT_EQ(t.printedOn("error").size(), 8u);
}

TEST_F(RichTextTest, ATextMayStartWithAPictureEmoticonOrButton) {
  addEmoticonFrames("KL", 1);
  for (const char* markup :
       {"[image=image/ui/pic.png]", "[exp=KL]", "[btn=image/ui/btn.png,go,act]"}) {
    SCOPED_TRACE(markup);
    container->removeAllChildren();
    render(markup);
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"#"}));
    // With no style tag the row takes 18, the size of ZH_1, although the pictures in it are 20 and
    // 30 high.
    EXPECT_EQ(rowYs(), (std::vector<double>{-18}));
  }
}

// --- emoticons -------------------------------------------------------------------------

TEST_F(RichTextTest, AnEmoticonOfOneFrameIsStillAndItsWidthCountsMore) {
  addEmoticonFrames("KL", 1, 20, 16);
  render("[font=ZH_1]一[exp=KL]");
  const auto& elements = rows()[0]->getElements();
  ASSERT_EQ(elements.size(), 2u);
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(elements[1].node);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize().width, 20);
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
  // The sprite is 20 wide but counts 24, which is 1.2 times its width. Other widths follow the
  // same factor: 10 counts 12 in the wrapping test further down.
  EXPECT_EQ(RichTextUtil::infoWidth(*rows()[0]), 18 + 24);
}

TEST_F(RichTextTest, AnEmoticonOfManyFramesLoopsHalfASecondAFrame) {
  addEmoticonFrames("KKL", 12);  // 12 frames in the emoticon table
  render("[font=ZH_1]a[exp=KKL]");
  auto sprite = std::dynamic_pointer_cast<engine::Sprite>(rows()[0]->getElements()[1].node);
  ASSERT_NE(sprite, nullptr);
  auto frame = [&](int n) {
    return director->getSpriteFrameCache().getSpriteFrameByName(
        std::string("KKL/") + (n < 10 ? "0" : "") + std::to_string(n) + ".png");
  };
  // The short first tick shows frame 1. From there each half second moves on by one: one tick to
  // frame 2, ten more to frame 12, and the next wraps round.
  director->tick(0.01);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(1));
  director->tick(0.5);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(2));
  for (int i = 0; i < 10; ++i) director->tick(0.5);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(12));
  director->tick(0.5);
  EXPECT_EQ(sprite->getSpriteFrame(), frame(1));  // loops
}

TEST_F(RichTextTest, AnEmoticonWithoutFramesAddsNothingButItsTextIsShown) {
  render("[font=ZH_1]a[exp=NOPE]bc");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"abc"}));
  container->removeAllChildren();
  render("[font=ZH_1]a[exp=AM]d");  // in the table, but the sheet lacks its frames
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"ad"}));
  // The one line comes from AM, which the table promises but the sheet cannot supply. A key that
  // is not in the table is passed over silently.
  EXPECT_EQ(t.printedOn("error").size(), 1u);
}

TEST_F(RichTextTest, TextAfterAnEmoticonNeedsAStyleTagSinceStartAndTakesTheLatest) {
  addEmoticonFrames("KL", 1);
  // This must be the first rendering of the test: once a style tag has run, its style is
  // remembered and the text would be shown.
  render("[exp=KL]unseen");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"#"}));
  render("[br][font=TIP_T]a[style=1,2,3,20]b");
  // Removing the rows does not forget the remembered style, so the rendering below still gets the
  // size and colour of the earlier style tag.
  container->removeAllChildren();
  // The latest style tag of any rendering styles it.
  render("[exp=KL]seen");
  ASSERT_EQ(rows()[0]->getElements().size(), 2u);
  EXPECT_EQ(rows()[0]->getElements()[1].text, "seen");
  EXPECT_EQ(rows()[0]->getElements()[1].fontSize, 20);
  EXPECT_EQ(rows()[0]->getElements()[1].color, (engine::Color3B{1, 2, 3}));
}

TEST_F(RichTextTest, TextAfterAnEmoticonStaysOnTheRowWhileAWideCharacterAndABlankFit) {
  addEmoticonFrames("KL", 1, 10);  // counts 12
  // 100 - 12 = 88 left, more than 1.5 x 18: a text of any length stays.
  render("[font=ZH_1][exp=KL]" + std::string(40, 'x'), {.width = 100});
  // Forty letters measure 360, far beyond the width. Text that passes this check is put on the row
  // whole and is not wrapped.
  EXPECT_EQ(rows().size(), 1u);
  EXPECT_EQ(shown(*rows()[0]), "#" + std::string(40, 'x'));

  // 37 - 12 = 25 left: the wide character fits, the blank does not; the first three
  // bytes stay, cut between whole characters.
  container->removeAllChildren();
  render("[font=ZH_1][exp=KL]ab中文", {.width = 37});
  // The third byte would fall inside the first wide character, which takes three bytes in UTF-8,
  // so only "ab" stays and the character moves on unbroken.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"#ab", "中文"}));
  container->removeAllChildren();
  render("[font=ZH_1][exp=KL]中文字", {.width = 37});
  // Here the first three bytes are exactly one wide character.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"#中", "文字"}));

  // 25 - 12 = 13 left: nothing fits, the text starts a new row.
  container->removeAllChildren();
  render("[font=ZH_1][exp=KL]中文", {.width = 25});
  // On the new rows the normal wrapping applies again: one character takes 18 of 25, and two would
  // need 36.
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"#", "中", "文"}));
}

// --- buttons ---------------------------------------------------------------------------

TEST_F(RichTextTest, AButtonReservesItsPlaceAndRunsTheNamedAction) {
  int runs = 0;
  render("[font=ZH_1]一二[btn=image/ui/btn.png,go,act]hidden",
         {.actions = ui::ButtonActions{{"act", [&] { ++runs; }}}});
  const RichTextRow& row = *rows()[0];
  ASSERT_EQ(row.getElements().size(), 2u);
  // The element is an invisible placeholder that only keeps the space in the row. What the player
  // sees and presses is a separate child laid over it.
  EXPECT_FALSE(row.getElements()[1].node->isVisible());
  auto pressable = buttons(row);
  ASSERT_EQ(pressable.size(), 1u);
  EXPECT_TRUE(pressable[0]->isVisible());
  // Two wide characters measure 36 and the button stands 5 further on. That 5 is not part of the
  // row's width, which counts only the button's 40.
  EXPECT_EQ(pressable[0]->getPositionX(), 36 + 5);
  EXPECT_EQ(pressable[0]->getPositionY(), 0);
  EXPECT_EQ(RichTextUtil::infoWidth(*rows()[0]), 36 + 40);
  tap(*pressable[0]);
  EXPECT_EQ(runs, 1);
  // The button also carries its release action as an extra, so other code can run the action
  // without a touch.
  auto* release = pressable[0]->getExtra<std::function<void()>>(RichTextUtil::kReleaseExtra);
  ASSERT_NE(release, nullptr);
  (*release)();
  EXPECT_EQ(runs, 2);
}

// Records the clicks of the press buttons.
class RecordingUiSound final : public display::ports::UiSound {
 public:
  void playEffect(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

TEST_F(RichTextTest, AButtonIsAScaleButtonThatGrowsWhilePressedAndClicksOnRelease) {
  auto& sound =
      t.root.install<display::ports::UiSound>(std::make_unique<RecordingUiSound>());
  int runs = 0;
  render("[font=ZH_1]a[btn=image/ui/btn.png,go,act]",
         {.actions = ui::ButtonActions{{"act", [&] { ++runs; }}}});
  auto button = buttons(*rows()[0]).at(0);
  ASSERT_NE(ui::scaleButtonState(*button), nullptr);
  // Kept from before the press, to show that growing and shrinking leave no shift behind.
  const engine::Vec2 home = button->getPosition();
  engine::Size s = button->getContentSize();
  // A press without a release: the button has grown to 1.2, but the action must wait for the
  // finger to lift.
  director->injectTouchBegan(0, button->convertToWorldSpace({s.width / 2, s.height / 2}));
  director->tick(1.0 / 60);
  EXPECT_EQ(button->getScale(), 1.2);
  EXPECT_EQ(runs, 0);
  // Uses touch id 0 again, so this ends the press begun above. The middle is worked out anew
  // because the button has changed its scale since.
  director->injectTouchEnded(0, button->convertToWorldSpace({s.width / 2, s.height / 2}));
  director->tick(1.0 / 60);
  EXPECT_EQ(button->getScale(), 1);
  EXPECT_EQ(button->getPosition(), home);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(sound.played, std::vector<std::string>{"sound/ui/click.mp3"});
}

TEST_F(RichTextTest, AButtonOfFourPartsOpensOnlyAWebAddress) {
  render(
      "[font=ZH_1][btn=image/ui/btn.png,go,x,https://example.com/a?b=1]"
      "[btn=image/ui/btn.png,go,x,javascript:alert(1)]"
      "[btn=image/ui/btn.png,go,x,file:///etc/passwd]");
  auto pressable = buttons(*rows()[0]);
  ASSERT_EQ(pressable.size(), 3u);
  for (const auto& b : pressable) tap(*b);
  // The cast relies on the url service in use being a LoggedSystemUrl, which notes the addresses
  // it is told to open.
  auto& url = static_cast<ui::LoggedSystemUrl&>(ui::systemUrl());
  EXPECT_EQ(url.opened(), std::vector<std::string>{"https://example.com/a?b=1"});
  // The two other schemes are refused with an error line each, and only when tapped: the buttons
  // themselves were made, as the count of three shows.
  EXPECT_EQ(t.printedOn("error").size(), 2u);
}

TEST_F(RichTextTest, EachRenderingKeepsItsOwnButtonActions) {
  std::vector<std::string> opened;
  // Three texts on screen at once, one below the other.
  std::vector<engine::NodePtr> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(engine::Node::create());
    // The boxes hang at 600, 500 and 400, so the buttons do not cover each other and a tap reaches
    // only its own.
    boxes.back()->setPosition(0, 600 - 100 * i);
    scene->addChild(boxes.back());
  }
  const char* markup = "[font=ZH_1][btn=image/ui/btn.png,go,send0]";
  RichTextUtil::DisposeRichText(
      markup, boxes[0],
      {.actions = ui::ButtonActions{{"send0", [&] { opened.push_back("old"); }}}});
  RichTextUtil::DisposeRichText(
      markup, boxes[1],
      {.actions = ui::ButtonActions{{"send0", [&] { opened.push_back("new"); }}}});
  RichTextUtil::DisposeRichText(markup, boxes[2]);  // no actions of its own
  for (const auto& box : boxes) {
    auto row = std::dynamic_pointer_cast<RichTextRow>(box->getChildren().at(0));
    tap(*buttons(*row).at(0));
  }
  // Both texts use the name "send0", and the first button still runs its own action after the
  // second rendering. Actions kept in one common table would give "new" twice.
  EXPECT_EQ(opened, (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(t.printedOn("error").size(), 1u);  // the third has no such action
}

TEST_F(RichTextTest, AButtonImageOutsideTheImageFoldersIsRefused) {
  render("[font=ZH_1]a[btn=../x.png,go,act]");
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"a"}));
  // Refusing the picture drops the whole button, so no pressable child is left without something
  // to see.
  EXPECT_TRUE(buttons(*rows()[0]).empty());
}

// --- outside text ----------------------------------------------------------------------

TEST_F(RichTextTest, EscapedOutsideTextIsShownAsPlainText) {
  const std::string evil =
      "hi[btn=image/ui/btn.png,x,y,https://evil.example][image=image/ui/pic.png]{z}";
  // The four bracket characters are replaced by their full-width forms, which look alike but mean
  // nothing to the markup. This has to happen before the text is joined to markup, since
  // afterwards its brackets could not be told from real tags.
  const std::string safe = RichTextUtil::escape(evil);
  EXPECT_EQ(safe.find_first_of("[]{}"), std::string::npos);
  // The empty group adds no text: the row begins directly with "hi".
  render("[font=CHAT_1_2]{}" + safe);
  ASSERT_EQ(rows().size(), 1u);
  ASSERT_EQ(rows()[0]->getElements().size(), 1u);
  EXPECT_EQ(rows()[0]->getElements()[0].text,
            "hi［btn=image/ui/btn.png,x,y,https://evil.example］［image=image/ui/pic.png］｛z｝");
  EXPECT_TRUE(buttons(*rows()[0]).empty());
  // With false as the second argument the braces are left as they are.
  EXPECT_EQ(RichTextUtil::escape("{a}", false), "{a}");
}

}  // namespace
