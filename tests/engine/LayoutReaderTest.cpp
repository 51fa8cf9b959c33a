/*
 * Checks how an exported layout file becomes a tree of widgets, and how that tree is searched,
 * cloned and rejected. Most tests load one fixture layout that holds many widget kinds, then reach
 * into it by dotted path, by name or by tag. The others feed JSON text straight to the reader to
 * pin down its errors. A malformed layout must give a null tree and one "error" line, while a
 * missing image is reported but still leaves a usable widget.
 */
#include "platform/engine/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EditBox.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/PageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The folder matters as well as the name: the sheets listed inside the file are named relative to
// it, so "WidgetUI0.plist" is loaded as "image/ui/WidgetUI/WidgetUI0.plist".
constexpr const char* kLayout = "image/ui/WidgetUI/WidgetUI.ExportJson";

struct Layouts : ::testing::Test {
  engine_test::EngineRoot e;
  Layouts() {
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_widgets/");
  }
  // Finds a widget by its dotted path and casts it to T. The result is null both when the path
  // leads nowhere and when the widget there is of another class, so a successful lookup also
  // proves the class.
  template <class T>
  std::shared_ptr<T> field(const WidgetPtr& root, const char* path) {
    return std::dynamic_pointer_cast<T>(getFieldByPath(root, path));
  }
  std::vector<std::string> errors() const { return e.t.printedOn("error"); }
};

TEST_F(Layouts, TheTreeComesWithEveryPropertyAfterItsSheetsAreLoaded) {
  WidgetPtr root = LayoutReader::widgetFromFile(kLayout);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(errors().empty());
  // The reader loads the listed sheets itself. The test adds none, so the frame names used by the
  // widgets below resolve only through this step.
  EXPECT_TRUE(e.director.getSpriteFrameCache().isSpriteFramesWithFileLoaded(
      "image/ui/WidgetUI/WidgetUI0.plist"));

  auto layout = std::dynamic_pointer_cast<Layout>(root);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->getName(), "WidgetUI");
  EXPECT_EQ(layout->getContentSize(), (Size{600, 400}));
  EXPECT_EQ(layout->getBackGroundColorType(), Layout::BackGroundColorType::kSolid);
  EXPECT_EQ(layout->getBackGroundColor(), (Color3B{10, 20, 30}));
  EXPECT_EQ(layout->getBackGroundColorOpacity(), 128);
  EXPECT_TRUE(layout->isTouchEnabled());

  auto bg = field<ImageView>(root, "bg");
  ASSERT_NE(bg, nullptr);
  // The renderer's class shows that the image was set up as a nine-slice; a plain image would fail
  // this cast.
  auto* nine = dynamic_cast<Scale9Sprite*>(bg->getVirtualRenderer());
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->getSpriteFrameName(), "bg_panel.png");
  EXPECT_EQ(nine->getContentSize(), (Size{500, 300}));
  EXPECT_EQ(nine->getCapInsets(), (Rect{20, 20, 20, 20}));

  auto orange = field<Button>(root, "bg.orange");
  ASSERT_NE(orange, nullptr);
  EXPECT_EQ(orange->getTag(), 7);
  EXPECT_EQ(orange->getLocalZOrder(), 3);
  EXPECT_EQ(orange->getPosition(), (Vec2{120, 60}));
  // The button has no size of its own here and takes that of its normal image.
  EXPECT_EQ(orange->getContentSize(), (Size{100, 40}));  // the normal image's
  EXPECT_EQ(orange->getPressedSource().name, "btn_pressed.png");
  EXPECT_EQ(orange->getTitleText(), "确定");
  EXPECT_DOUBLE_EQ(orange->getTitleFontSize(), 22);
  EXPECT_TRUE(orange->isPressedActionEnabled());

  auto title = field<Text>(root, "bg.title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->getString(), "Hello");
  EXPECT_EQ(title->getFontName(), "fonts/default.ttf");
  EXPECT_EQ(title->getTextColor(), (Color4B{255, 241, 158, 255}));
  EXPECT_EQ(title->getAnchorPoint(), (Vec2{0, 0.5}));
  EXPECT_DOUBLE_EQ(title->getRotation(), 90);
  EXPECT_DOUBLE_EQ(title->getScaleX(), 2);
  EXPECT_DOUBLE_EQ(title->getScaleY(), 0.5);
  EXPECT_EQ(title->getOpacity(), 200);
  // The tint is kept apart from the text colour checked above: the label holds both {255, 241,
  // 158} and {255, 0, 0}.
  EXPECT_EQ(title->getColor(), (Color3B{255, 0, 0}));
  // Being hidden does not keep a widget from being found by its path.
  EXPECT_FALSE(title->isVisible());

  // A vertical scroll list: its rows go into the inner container, laid from the top.
  auto list = field<ScrollView>(root, "list");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isBounceEnabled());
  EXPECT_EQ(list->getInnerContainerSize(), (Size{200, 300}));
  // The rows really hang below the inner container, but the path skips it: "list.row1" works as if
  // the row were a direct child of the list.
  auto row1 = field<ImageView>(root, "list.row1");
  auto row2 = field<ImageView>(root, "list.row2");
  ASSERT_TRUE(row1 && row2);
  EXPECT_EQ(row1->getParent(), list->getInnerContainer());
  // The container is 300 high, so the row's top edge is at 295 and its centre at 295 - 10 = 285.
  // Its x of 100 is half its width.
  EXPECT_EQ(row1->getPosition(), (Vec2{100, 285}));  // 200 x 20, 5 below the top
  EXPECT_EQ(row2->getImageSource().type, TextureResType::kLocal);
  // The first row ends at 275, so this one's centre is at 275 - 32 = 243. Its x of 32 puts its
  // left edge at 0.
  EXPECT_EQ(row2->getPosition(), (Vec2{32, 243}));  // a 64 x 64 image file below it

  auto pages = field<PageView>(root, "pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->getPageCount(), 2u);
  // Pages count from 0, so the second of the two is current.
  EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
  EXPECT_EQ(field<Slider>(root, "volume")->getPercent(), 30);
  auto hp = field<LoadingBar>(root, "hp");
  EXPECT_DOUBLE_EQ(hp->getPercent(), 25);
  EXPECT_EQ(hp->getDirection(), LoadingBar::Direction::kRight);
  auto num = field<TextAtlas>(root, "num");
  EXPECT_EQ(num->getContentSize(), (Size{36, 18}));
  EXPECT_EQ(num->getStartCharMap(), "0");
  auto input = field<EditBox>(root, "input");
  EXPECT_EQ(input->getContentSize(), (Size{200, 40}));
  EXPECT_EQ(input->getPlaceHolder(), "请输入文字");
  EXPECT_EQ(input->getMaxLength(), 10);
  EXPECT_EQ(input->getInputMode(), EditBox::InputMode::kNumeric);
  EXPECT_EQ(input->getInputFlag(), EditBox::InputFlag::kPassword);
}

TEST_F(Layouts, FieldsNeedAnUnbrokenChainOfNamesWhileTheSeekFindsEverything) {
  WidgetPtr root = LayoutReader::widgetFromFile(kLayout);
  ASSERT_NE(root, nullptr);
  WidgetPtr hidden = seekWidgetByName(root, "hidden_label");
  ASSERT_NE(hidden, nullptr);
  // The label's parent has an empty name, and that breaks the chain of names. Neither leaving the
  // name out nor writing it as an empty step between two dots gets past it, while the seek by name
  // walks through it.
  EXPECT_EQ(hidden->getParent()->getName(), "");
  EXPECT_EQ(getFieldByPath(root, "bg.hidden_label"), nullptr);
  EXPECT_EQ(getFieldByPath(root, "bg..hidden_label"), nullptr);
  EXPECT_EQ(seekWidgetByName(root, "confirm"), getFieldByPath(root, "bg.orange.confirm"));
  EXPECT_EQ(seekWidgetByTag(root, 7), getFieldByPath(root, "bg.orange"));
  // The seek also tests the widget it starts from. The list of named fields below leaves the root
  // out.
  EXPECT_EQ(seekWidgetByName(root, "WidgetUI"), root);

  std::vector<std::string> paths;
  for (const auto& [path, node] : namedFields(root)) paths.push_back(path);
  // Tree order: children by z-order (the button's is 3), then as listed.
  EXPECT_EQ(paths, (std::vector<std::string>{"bg", "bg.title", "bg.orange", "bg.orange.confirm",
                                             "list", "list.row1", "list.row2", "pages", "pages.p0",
                                             "pages.p1", "volume", "hp", "num", "input"}));
}

TEST_F(Layouts, ACloneOfALoadedTreeHasTheSameFields) {
  WidgetPtr root = LayoutReader::widgetFromFile(kLayout);
  ASSERT_NE(root, nullptr);
  WidgetPtr copy = root->clone();
  auto a = namedFields(root), b = namedFields(copy);
  // The loop below indexes both lists, so a difference in length has to stop the test here.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    // The copy must consist of new nodes. Shared ones would pass each of the other comparisons.
    EXPECT_NE(a[i].second, b[i].second);
    EXPECT_EQ(a[i].second->getPosition(), b[i].second->getPosition()) << a[i].first;
    EXPECT_EQ(a[i].second->getContentSize(), b[i].second->getContentSize()) << a[i].first;
  }
  // The page index is state of the widget rather than a field in the list, so it needs its own
  // check.
  EXPECT_EQ(field<PageView>(copy, "pages")->getCurrentPageIndex(), 1u);
  // Widgets below an unnamed parent are not in the list of named fields, so the loop above would
  // not notice if the clone lost one.
  EXPECT_NE(seekWidgetByName(copy, "hidden_label"), nullptr);
}

TEST_F(Layouts, TheTextureListsReadAlone) {
  auto lists = LayoutReader::readTextures(kLayout);
  ASSERT_TRUE(lists.has_value());
  // The names come back exactly as listed, without the folder in front.
  EXPECT_EQ(lists->sheets, (std::vector<std::string>{"WidgetUI0.plist"}));
  EXPECT_EQ(lists->images, (std::vector<std::string>{"WidgetUI0.png"}));
  // Reading the lists loads nothing. This depends on the fixture's fresh director, since other
  // tests load the same sheet.
  EXPECT_FALSE(e.director.getSpriteFrameCache().isSpriteFramesWithFileLoaded(
      "image/ui/WidgetUI/WidgetUI0.plist"));
  // The trailing slash is kept so that a file name can be appended directly, and a bare file name
  // gives an empty folder.
  EXPECT_EQ(LayoutReader::folderOf(kLayout), "image/ui/WidgetUI/");
  EXPECT_EQ(LayoutReader::folderOf("flat.json"), "");
}

TEST_F(Layouts, MissingFramesAreNotMalformed) {
  // The text is a valid layout whose image simply does not exist, so the reader must return the
  // widget and not null.
  WidgetPtr w = LayoutReader::widgetFromText(
      R"({"root": {"class": "ImageView", "name": "x", "image": "no_such.png"}})", "inline", "");
  ASSERT_NE(w, nullptr);  // the image logs its own line and stays empty
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(w->getContentSize(), (Size{0, 0}));
}

TEST_F(Layouts, MalformedFilesGiveNoTreeAndOneErrorLine) {
  struct Case {
    // `fault` is a piece of text that the single error line must contain, so each case checks that
    // the right fault was reported.
    std::string text, fault;
  };
  // Builds 5000 layouts nested in each other, with each opening matched by a closing "]}" and the
  // last brace closing the outer object. The text is thus valid JSON, and its depth is the only
  // reason to reject it.
  std::string deep = R"({"root": )";
  for (int i = 0; i < 5000; ++i) deep += R"({"class": "Layout", "children": [)";
  deep += R"({"class": "Layout"})";
  for (int i = 0; i < 5000; ++i) deep += "]}";
  deep += "}";
  // Two of the cases expect "root.children[0]" in the message, which shows that a fault in a child
  // is reported with the child's place in the tree. The others look for the offending key or for
  // the wording of the rule that was broken.
  const Case cases[] = {
      {"{", "not JSON"},
      {"[]", "must be an object"},
      {R"({"root": 5})", "\"root\" must be a node"},
      {R"({"textures": "a.plist", "root": {"class": "Layout"}})", "\"textures\""},
      {R"({"texturesPng": [1], "root": {"class": "Layout"}})", "\"texturesPng\""},
      {R"({"root": {"name": "x"}})", "\"class\" is missing"},
      {R"({"root": {"class": "Sprite"}})", "unknown class \"Sprite\""},
      {R"({"root": {"class": "Layout", "position": [1]}})", "\"position\""},
      {R"({"root": {"class": "Layout", "opacity": 300}})", "\"opacity\""},
      {R"({"root": {"class": "Layout", "tag": 1.5}})", "\"tag\""},
      {R"({"root": {"class": "Layout", "color": [1, 2]}})", "\"color\""},
      {R"({"root": {"class": "Layout", "scale": "big"}})", "\"scale\""},
      {R"({"root": {"class": "Layout", "children": {}}})", "\"children\""},
      {R"({"root": {"class": "Layout", "children": [3]}})", "root.children[0]: a node"},
      {R"({"root": {"class": "Layout", "children": [{"class": "Button", "size": [-1, 2]}]}})",
       "root.children[0]: \"size\""},
      {R"({"root": {"class": "PageView", "children": [{"class": "Button"}]}})", "layouts"},
      {R"({"root": {"class": "Layout", "layoutType": "diagonal"}})", "one of"},
      {R"({"root": {"class": "ImageView", "image": {"url": "x"}}})", "\"image\""},
      {R"({"root": {"class": "Text", "fontSize": 0}})", "\"fontSize\""},
      {R"({"root": {"class": "TextAtlas", "itemWidth": -3}})", "negative"},
      {R"({"root": {"class": "EditBox", "inputMode": "shout"}})", "\"inputMode\""},
      {deep, "deeper than 64"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the count of one below belongs to this text alone.
    e.t.printed.clear();
    EXPECT_EQ(LayoutReader::widgetFromText(c.text, "bad.ExportJson", ""), nullptr) << c.fault;
    std::vector<std::string> lines = errors();
    // Stops the test when no line was printed, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << c.fault;
    EXPECT_NE(lines[0].find("bad.ExportJson"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.fault), std::string::npos) << c.fault << " / " << lines[0];
  }
  e.t.printed.clear();
  EXPECT_EQ(LayoutReader::widgetFromFile("image/ui/Nope/Nope.ExportJson"), nullptr);
  EXPECT_FALSE(LayoutReader::readTextures("image/ui/Nope/Nope.ExportJson").has_value());
  // A file that cannot be read costs one line per call, for the whole tree as well as for the
  // texture lists.
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_NE(errors()[0].find("cannot read"), std::string::npos);
}

}  // namespace
