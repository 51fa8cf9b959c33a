/*
 * Checks the display layer's building blocks: node and sprite creation, scene release, child
 * helpers, cloned studio items, text inputs, ground masks and touch transparency. Each test builds
 * its own display root, so the caches, pools and logs it reads start fresh. Scene tests work by
 * replacing the running scene and looking at what was detached or released. The picture tests
 * compare single pixels with hand-worked values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/Display.h"
#include "display/FontStyle.h"
#include "display/GroundTexture.h"
#include "display/Node.h"
#include "display/Scene.h"
#include "display/TouchAlpha.h"
#include "display/ports/PageInfo.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "ui/DisplayTestRoot.h"
#include "ui/TextInput.h"

namespace {

using display_test::DisplayRoot;
using engine::Vec2;

// --- node classes -----------------------------------------------------------------------

struct Panel : display::Node {
  // Holds what ctor received, so the test can see that the arguments arrived in order.
  std::vector<std::string> got;
  // A second construction step next to the C++ constructor: createNode calls it with its own
  // arguments once the object exists.
  void ctor(std::string a, int b) { got = {a, std::to_string(b)}; }
};

TEST(NodeClasses, CreateRunsTheClassCtorWithTheArguments) {
  DisplayRoot w;
  auto p = display::createNode<Panel>(std::string("x"), 7);
  EXPECT_EQ(p->got, (std::vector<std::string>{"x", "7"}));
  EXPECT_STREQ(display::Node::create()->typeName(), "Node");
}

TEST(NodeClasses, SetOffsetIsAnAnchorInPixels) {
  DisplayRoot w;
  auto n = display::Node::create();
  n->setContentSize({100, 50});
  // The pixels are divided by the size: 10 / 100 = 0.1 and 20 / 50 = 0.4.
  n->setOffset(10, 20);
  EXPECT_EQ(n->getAnchorPoint(), (Vec2{0.1, 0.4}));
  auto empty = display::Node::create();
  empty->setOffset(10, 20);  // no size: no division by zero
  EXPECT_EQ(empty->getAnchorPoint(), (Vec2{0, 0}));
}

TEST(NodeClasses, SpritesFromFilesRectanglesAndFrames) {
  DisplayRoot w;
  // Gives the cache a size for this path, on which the expected content sizes depend.
  w.director.getTextureCache().setImageSize("image/big.png", {200, 100});
  auto whole = display::Sprite::create("image/big.png");
  EXPECT_EQ(whole->getContentSize(), (engine::Size{200, 100}));
  // With a rectangle the sprite takes the rectangle's size, 30 x 40, not that of the whole
  // picture.
  auto part = display::Sprite::create("image/big.png", engine::Rect{10, 10, 30, 40});
  EXPECT_EQ(part->getContentSize(), (engine::Size{30, 40}));
  EXPECT_EQ(display::Sprite::create()->getTexture(), nullptr);
  ASSERT_TRUE(w.director.getSpriteFrameCache().addSpriteFrames("image/ui/Common0.plist"));
  auto framed = display::Sprite::createWithSpriteFrameName("bg_6.png");
  EXPECT_EQ(framed->getContentSize(), (engine::Size{170, 170}));
  // An unknown frame name still gives a usable sprite, just without a texture.
  auto missing = display::Sprite::createWithSpriteFrameName("nothing.png");
  EXPECT_EQ(missing->getTexture(), nullptr);
  // A height of 0 stands for the full height, 640 here. The colour's fourth value becomes the
  // layer's opacity.
  auto layerColor = display::LayerColor::create({0, 0, 0, 150}, 300, 0);
  EXPECT_EQ(layerColor->getContentSize(), (engine::Size{300, 640}));
  EXPECT_EQ(layerColor->getOpacity(), 150);
}

TEST(NodeClasses, PixelProbeReadsTheSpritesOwnPixel) {
  DisplayRoot w;
  w.director.getTextureCache().setImageSize("image/probe.png", {20, 10});
  // The parent is moved and scaled so that the sprite's own coordinates differ from the world's. A
  // probe that mixed the two up would miss the picture.
  auto parent = display::Node::create();
  parent->setPosition(300, 200);
  parent->setScale(2);
  w.scene->addChild(parent);
  auto s = display::Sprite::create("image/probe.png");
  s->setColor({10, 20, 30});
  s->setPosition(50, 50);
  parent->addChild(s);
  // Passing false makes the point local to the sprite. The sprite's colour of 10, 20, 30 shows up
  // in the pixel that is read.
  auto probe = s->getColor({5, 5}, false);
  EXPECT_EQ(probe.color, (engine::Color4B{10, 20, 30, 255}));
  ASSERT_NE(probe.texture, nullptr);
  EXPECT_EQ(probe.texture->getPixelsWide(), 20);
  EXPECT_EQ(s->getColorAlpha({25, 5}, false), 0);  // outside the picture
  // A world point at the sprite's centre.
  EXPECT_EQ(s->getColorAlpha(s->convertToWorldSpace({10, 5})), 255);
  // Probing must leave the sprite as it was, both in place and in colour.
  EXPECT_EQ(s->getPosition(), (Vec2{50, 50}));
  EXPECT_EQ(s->getColor(), (engine::Color3B{10, 20, 30}));  // the node colour is still there
  EXPECT_EQ(display::Sprite::create()->getColor({0, 0}, false).texture, nullptr);
}

// --- scenes -----------------------------------------------------------------------------

struct CityScene : display::Scene {
  // Counts the dispose calls, since a scene may be shown and left more than once.
  int disposed = 0;
  void dispose() override { ++disposed; }
};

// Brings up a running scene that holds one thing of each kind the release deals with: a keyed
// display node, a listed object and a texture path recorded under the scene's name.
struct Scenes : ::testing::Test {
  DisplayRoot w;
  std::shared_ptr<CityScene> city = display::createNode<CityScene>();
  engine::NodePtr shown = engine::Node::create(), extra = engine::Node::create();

  Scenes() {
    // The release reports its steps on the debug channel, which has to be open for the test to
    // read them.
    w.t.log->open("debug");
    // The pool files what a scene holds under this name, so it is set before anything is recorded
    // for release.
    city->name = "main";
    w.director.getTextureCache().setImageSize("image/city.png", {8, 8});
    w.director.replaceScene(city);
    // Set by hand here, so that the tests can watch whether the release clears it.
    city->isInit = true;
    city->addChild(shown);
    city->addChild(extra);
    // Being a child is not enough to be removed on release; the node also has to be recorded,
    // either under a key or in the object list.
    city->addDisplayList("ground", shown);
    city->addObjList(extra);
    city->addRelease("image/city.png");
  }
  // Putting an empty scene in its place takes the city out of the tree, which triggers the
  // release.
  void leave() { w.director.replaceScene(engine::Scene::create()); }
};

TEST_F(Scenes, FieldsAtCreation) {
  auto s = display::Scene::create();
  EXPECT_EQ(s->name, "default");
  EXPECT_FALSE(s->isInit);
  EXPECT_TRUE(s->isNeedRelease);
  EXPECT_TRUE(s->displayList.empty() && s->getObjList().empty());
}

TEST_F(Scenes, LeavingTheTreeReleasesTheSceneAndItsPool) {
  // One texture path is held before leaving. Afterwards the count is 0 and the cache has dropped
  // the texture too.
  EXPECT_EQ(w.pool.heldBy("main"), 1u);
  leave();
  EXPECT_EQ(city->disposed, 1);
  EXPECT_FALSE(city->isInit);
  EXPECT_EQ(shown->getParent(), nullptr);
  EXPECT_EQ(extra->getParent(), nullptr);
  EXPECT_TRUE(city->displayList.empty() && city->getObjList().empty());
  EXPECT_EQ(w.pool.heldBy("main"), 0u);
  EXPECT_EQ(w.director.getTextureCache().getTextureForKey("image/city.png"), nullptr);
  auto debug = w.t.printedOn("debug");
  // One line for the release itself, one for the keyed node and one for the object list, in that
  // order.
  ASSERT_EQ(debug.size(), 3u);
  EXPECT_EQ(debug[0].rfind("Scene onRelease .......", 0), 0u);
  EXPECT_EQ(debug[1].rfind(" key = ground", 0), 0u);
  EXPECT_EQ(debug[2].rfind("add obj remove .....", 0), 0u);
  // Shown again and left again: dispose runs every time.
  w.director.replaceScene(city);
  leave();
  // isInit was already false on this second visit, so dispose does not depend on it.
  EXPECT_EQ(city->disposed, 2);
}

TEST_F(Scenes, ASceneThatNeedsNoReleaseKeepsEverything) {
  // The flag holds back the release, not dispose: the nodes stay attached, the pool keeps its
  // texture and isInit stays true.
  city->isNeedRelease = false;
  leave();
  EXPECT_EQ(city->disposed, 1);
  EXPECT_TRUE(city->isInit);
  EXPECT_EQ(shown->getParent(), city);
  EXPECT_EQ(city->getObjList().size(), 1u);
  EXPECT_EQ(w.pool.heldBy("main"), 1u);
}

TEST_F(Scenes, ALaterNodeOfTheSameKeyReplacesTheFirst) {
  auto second = engine::Node::create();
  city->addChild(second);
  // The key "ground" already belongs to the first node. The display list keeps one node per key,
  // so this call drops the first from the record but not from the tree.
  city->addDisplayList("ground", second);
  leave();
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(shown->getParent(), city);  // no longer recorded, so not removed
}

TEST_F(Scenes, AFailingDisposeIsLoggedAndTheReleaseGoesOn) {
  struct Broken : display::Scene {
    // The exception has to be caught inside the scene's own exit code; otherwise it would escape
    // through replaceScene and cut the release short.
    void dispose() override { throw std::runtime_error("boom"); }
  };
  auto broken = display::createNode<Broken>();
  broken->isInit = true;
  w.director.replaceScene(broken);
  w.director.replaceScene(engine::Scene::create());
  // Cleared by the release, which proves that it carried on after the exception.
  EXPECT_FALSE(broken->isInit);
  EXPECT_FALSE(w.t.printedOn("error").empty());
}

// --- node utilities ---------------------------------------------------------------------

TEST(NodeUtilities, ExtAddChildNeverMovesAChildThatHasAParent) {
  DisplayRoot w;
  auto a = engine::Node::create(), b = engine::Node::create(), c = engine::Node::create();
  display::extAddChild(a, c, 3);
  EXPECT_EQ(c->getParent(), a);
  EXPECT_EQ(c->getLocalZOrder(), 3);
  // The child already belongs to the first parent, so this call does nothing instead of moving it.
  display::extAddChild(b, c);
  EXPECT_EQ(c->getParent(), a);
  // Null on either side is ignored, as is removing null further down.
  display::extAddChild(nullptr, c);
  display::extAddChild(a, nullptr);
  display::extRemoveChild(c);
  EXPECT_EQ(c->getParent(), nullptr);
  display::extRemoveChild(nullptr);
}

TEST(NodeUtilities, VisibleAreaValues) {
  DisplayRoot w;
  // 568 and 320 are half of 1136 and 640; the ratios below divide the same two sizes by 1920 and
  // 1080.
  EXPECT_EQ(display::x(), 568);
  EXPECT_EQ(display::y(), 320);
  EXPECT_EQ(display::sx(), 1136);
  EXPECT_DOUBLE_EQ(display::rx(), 1136.0 / 1920);
  EXPECT_DOUBLE_EQ(display::ry(), 640.0 / 1080);
}

TEST(NodeUtilities, StudioItemsCloneTheTemplatesChildren) {
  DisplayRoot w;
  // A template that is null is reported on the debug channel, so it must be open before the counts
  // below mean anything.
  w.t.log->open("debug");
  auto tmpl = engine::ui::Layout::create();
  auto icon = engine::ui::ImageView::create("image/icon/item/1.png");
  icon->setName("icon");
  icon->setPosition(10, 20);
  auto name = engine::ui::Text::create("剑", "fonts/default.ttf", 18);
  name->setName("name");
  name->setPosition(0, -30);
  tmpl->addChild(icon);
  tmpl->addChild(name);
  auto parent = engine::Node::create();
  // Clones go straight under the given parent, not into a new layout, and the result maps each
  // child's name to its clone. The offset is added to the template position: (10, 20) becomes
  // (110, 220) and (0, -30) becomes (100, 170).
  auto item = display::newStudioItem(parent, tmpl, 100, 200);
  ASSERT_TRUE(item);
  ASSERT_EQ(item->size(), 2u);
  auto clone = (*item)["icon"];
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, icon);
  EXPECT_EQ(clone->getParent(), parent);
  EXPECT_EQ(clone->getPosition(), (Vec2{110, 220}));
  EXPECT_EQ((*item)["name"]->getPosition(), (Vec2{100, 170}));
  EXPECT_EQ(icon->getParent(), tmpl);  // the template keeps its own
  // Shows or hides the whole item through its map, as the clones share no container of their own.
  display::showStudioItem(*item, false);
  EXPECT_FALSE(clone->isVisible());
  EXPECT_FALSE((*item)["name"]->isVisible());

  // A template without children has an empty child list: an empty item, no log line.
  const std::size_t before = w.t.printedOn("debug").size();
  auto none = display::newStudioItem(parent, engine::ui::Layout::create(), 0, 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(w.t.printedOn("debug").size(), before);
  // A null template gives no item at all plus a log line, whereas an empty template gives an item
  // with nothing in it.
  EXPECT_FALSE(display::newStudioItem(parent, nullptr, 0, 0));
  auto debug = w.t.printedOn("debug");
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ(debug.back().rfind("newStudioItem:::::children is nil", 0), 0u);
}

// --- text inputs ------------------------------------------------------------------------

TEST(TextInputs, DefaultsAndTheByteCut) {
  DisplayRoot w;
  auto input = ui::TextInput::create(300, 40);
  EXPECT_EQ(input->getAnchorPoint(), (Vec2{0, 0.5}));
  EXPECT_EQ(input->getPlaceHolder(), "请输入文字");
  EXPECT_EQ(input->getFontColor(), (engine::Color4B{255, 0, 0, 255}));
  EXPECT_EQ(input->getBackgroundSource().name, "image/share/bg_edit.png");
  // The limit counts bytes, not characters.
  EXPECT_EQ(input->getMaxByteLength(), 50u);
  int changes = 0;
  input->changeHandler = [&](ui::TextInput& in) {
    ++changes;
    EXPECT_EQ(&in, input.get());
  };
  std::string typed;
  // Each character takes 3 bytes in UTF-8, so 20 of them make 60. The 50-byte limit leaves room
  // for 16 whole ones, 48 bytes, since a seventeenth would be cut in half.
  for (int i = 0; i < 20; ++i) typed += "剑";
  input->typeText(typed);
  EXPECT_EQ(input->getText().size(), 48u);  // 16 whole characters
  // The whole typed string counts as one change, even though it was shortened.
  EXPECT_EQ(changes, 1);
  input->pressReturn();  // other events are ignored
  EXPECT_EQ(changes, 1);
}

TEST(TextInputs, ReplaceTakesTheFieldsPlace) {
  DisplayRoot w;
  auto parent = engine::ui::Layout::create();
  auto field = engine::ui::Text::create("", "fonts/default.ttf", 24);
  // The size, tag, position, colour and alignment set here are values chosen to be recognisable,
  // so each check below shows that the property was copied.
  field->setContentSize({200, 30});
  field->setName("input_name");
  field->setTag(42);
  field->setPosition(15, 25);
  field->setColor({1, 2, 3});
  field->setTextHorizontalAlignment(engine::TextHAlignment::kCenter);
  parent->addChild(field, 5);
  // Mimics the field reference a parent keeps for a named child. After the swap it must point to
  // the input; left alone, it would go on naming the detached field.
  parent->setExtra("field:input_name", std::weak_ptr<engine::Node>(field));

  // Without a limit the default of 50 bytes applies. The flag turns on password mode, and the last
  // argument is the placeholder.
  auto input = ui::TextInput::replace(field, std::nullopt, true, "名字");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(field->getParent(), nullptr);
  EXPECT_EQ(input->getParent(), parent);
  EXPECT_EQ(input->getLocalZOrder(), 5);
  EXPECT_EQ(input->getTag(), 42);
  EXPECT_EQ(input->getPosition(), (Vec2{15, 25}));
  EXPECT_EQ(input->getContentSize(), (engine::Size{200, 30}));
  EXPECT_EQ(input->getMaxByteLength(), 50u);
  EXPECT_EQ(input->getPlaceHolder(), "名字");
  EXPECT_EQ(input->getFontSize(), 24);
  EXPECT_EQ(input->getFontColor(), (engine::Color4B{1, 2, 3, 255}));
  EXPECT_EQ(input->getTextHorizontalAlignment(), engine::TextHAlignment::kCenter);
  input->typeText("abc");
  EXPECT_EQ(input->getDisplayedText(), "***");  // password mode hides the text
  auto* ref = parent->getExtra<std::weak_ptr<engine::Node>>("field:input_name");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->lock(), input);
  EXPECT_EQ(parent->getChildByName("input_name"), input);

  auto other = engine::ui::Text::create("", "fonts/default.ttf", 18);
  parent->addChild(other);
  EXPECT_EQ(ui::TextInput::replace(other, 8)->getMaxByteLength(), 8u);
  // With no field to replace there is no input either, and the call gives back null.
  EXPECT_EQ(ui::TextInput::replace(nullptr), nullptr);
}

// Joins the text of all elements in all rows and skips children that are not rows, so the tests
// can search what is actually displayed.
std::string shownText(const engine::NodePtr& richText) {
  std::string out;
  for (const auto& row : richText->getChildren()) {
    if (auto* r = dynamic_cast<engine::RichTextRow*>(row.get())) {
      for (const auto& e : r->getElements()) out += e.text;
    }
  }
  return out;
}

TEST(TextInputs, AreaShowsTheTypedTextAsRichText) {
  DisplayRoot w;
  // Returns the box together with the rich text that mirrors it. The mirror is a child of the box,
  // placed at half its height, 60 / 2 = 30.
  auto [area, richText] = ui::TextInputArea::create(300, 60);
  ASSERT_NE(richText, nullptr);
  EXPECT_EQ(richText->getParent(), area);
  EXPECT_EQ(richText->getPosition(), (Vec2{0, 30}));
  EXPECT_EQ(richText->getLocalZOrder(), 2);
  EXPECT_EQ(area->getFontColor(), (engine::Color4B{255, 255, 255, 255}));
  EXPECT_EQ(area->width, 300);
  area->typeText("你好[br]");
  EXPECT_EQ(area->str, "你好[br]");
  // Finishing the input moves the text over to the mirror. The box keeps a single blank while str
  // still holds what was typed.
  area->pressReturn();
  EXPECT_EQ(area->getText(), " ");  // only the rich-text copy shows
  EXPECT_EQ(area->str, "你好[br]");
  const std::string shown = shownText(richText);
  EXPECT_NE(shown.find("你好"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("[br]"), std::string::npos);  // brackets were shown, not obeyed...
  ASSERT_EQ(richText->getChildrenCount(), 1u);       // ...so no second row
  auto* row = dynamic_cast<engine::RichTextRow*>(richText->getChildren()[0].get());
  ASSERT_NE(row, nullptr);
  auto style = display::FontStyle::ZH_P1();
  // The mirror's font size and colour come from this shared style, not from the box.
  EXPECT_EQ(row->getElements()[0].fontSize, style->fontSize);
  EXPECT_EQ(row->getElements()[0].color, style->fontColor);
  // Touching the box again brings the held text back into it.
  area->openKeyboard();
  EXPECT_EQ(area->getText(), "你好[br]");
}

// --- ground textures --------------------------------------------------------------------

TEST(GroundTextures, MixCopiesAlphaRectanglesIntoAnOpaquePiece) {
  DisplayRoot w;
  // The page size, 8 x 6 here, fixes the size of the alpha image made for a ground piece; without
  // a mask that image is filled with 255.
  w.t.root.install<display::ports::PageInfo>(
      std::make_unique<display::ports::PageInfo>(display::ports::PageInfo{8, 6}));
  auto plain = display::createTexture("image/ground/page1.png");
  ASSERT_NE(plain.color, nullptr);
  EXPECT_EQ(plain.color->getPath(), "image/ground/page1.png");
  EXPECT_EQ(plain.alpha->image().width(), 8);
  EXPECT_EQ(plain.alpha->image().height(), 6);
  EXPECT_EQ(plain.alpha->image().at(7, 5), 255);

  // Each entry names a mask, the rectangle to read from it and the rectangle to write in the
  // piece. The first copies the 2 x 2 block at (1, 2) to (0, 0).
  auto mixed = display::createMixTexture(
      "image/ground/page1.png", {{"image/ground/mask_grey.png", {1, 2, 2, 2}, {0, 0, 2, 2}},
                                 {"image/ground/mask_rgba.png", {0, 0, 2, 2}, {6, 4, 2, 2}},
                                 {"image/ground/mask_grey.png", {0, 0, 1, 1}, {4, 0, 1, 1}}});
  const auto& img = mixed.alpha->image();
  EXPECT_EQ(img.at(0, 0), 21);  // grey value at (1, 2) of the grey mask
  // One further in both directions, so this is the grey mask's value at (2, 3).
  EXPECT_EQ(img.at(1, 1), 32);
  EXPECT_EQ(img.at(6, 4), 7);  // the alpha channel of the colour mask
  EXPECT_EQ(img.at(7, 5), 10);
  // The mask's corner value is 0, which differs from the 255 of an untouched pixel and so proves
  // that the copy took place.
  EXPECT_EQ(img.at(4, 0), 0);
  EXPECT_EQ(img.at(3, 3), 255);  // untouched
  // Mixing changes the alpha part alone; the colour texture is the same one the plain piece uses.
  EXPECT_EQ(mixed.color, plain.color);
  // Three entries but two different mask files, so two images are kept until the list is cleared.
  EXPECT_EQ(display::groundTexture().cachedAlphaImages(), 2u);  // each mask read once
  display::removeTmpImgList();
  EXPECT_EQ(display::groundTexture().cachedAlphaImages(), 0u);
}

// A 7 x 7 picture, transparent but for an opaque top-left pixel and one of the faintest
// opacity two pixels right of the centre.
TEST(TouchAlpha, ATouchIsOnTheTransparentPartOnlyWhenTheEightPixelsAroundAreToo) {
  DisplayRoot w;
  const std::string shape = "image/touch/shape.png";
  struct Case {
    engine::Vec2 at;
    int radius;
    bool transparent;
  };
  // A touch counts as transparent when the pixel under it and the eight at the given distance,
  // straight and diagonal, have no opacity. At (3, 3) with radius 2 the point to the right is (5,
  // 3), faintly opaque, so the result is false; radius 1 stops short of it. Fractions fall to the
  // pixel below: (5.5, 3.2) is (5, 3).
  const Case cases[] = {
      {{3, 3}, 0, true},
      {{3, 3}, 1, true},
      {{3, 3}, 2, false},  // (5, 3) is faintly opaque
      {{5.5, 3.2}, 0, false},
      {{0, 6}, 0, false},  // y counts up from the bottom row
      {{0, 0}, 0, true},
      {{2, 4}, 1, true},
      {{2, 4}, 2, false},  // the corner, diagonally
      {{20, 20}, 0, true},
      {{-1, 3}, 2, true},  // outside the picture nothing is opaque
      // Coordinates past any int and a radius past the picture: sampled as they lie.
      {{3, 1e12}, 1, true},
      {{-1e12, 3}, 1, true},
      {{3, std::nanf("")}, 0, true},
      {{std::nanf(""), 3}, 1, true},
      {{3, 3}, std::numeric_limits<int>::max(), true},
      {{0, 3}, std::numeric_limits<int>::max(), true},
      {{6, 6}, 6, false},  // (0, 0) six away
      // Left of the picture by 7 on its top row: radius 8 reaches (1, 6), transparent, and
      // radius 100 reaches nothing inside; only radius 7 lands on the opaque corner.
      {{-7, 6.5}, 8, true},
      {{-7, 6.5}, 100, true},
      {{-7, 6.5}, 7, false},
      {{3, 3}, -4, true},  // a negative radius samples the pixel alone
  };
  for (const Case& c : cases) {
    // Names the failing row, since every row goes through the same check.
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " r" + std::to_string(c.radius));
    EXPECT_EQ(display::touchIsAlahp(shape, c.at, c.radius), c.transparent);
  }
  // Even the extreme coordinates and radii are ordinary input and report nothing.
  EXPECT_TRUE(w.t.printedOn("error").empty());
  // A grey picture has no transparent part; an unreadable one lets the touch count.
  EXPECT_FALSE(display::touchIsAlahp("image/ground/mask_grey.png", {0, 0}, 0));
  EXPECT_FALSE(display::touchIsAlahp("image/touch/none.png", {0, 0}, 0));
  // One line, from the file that could not be read; the grey picture is valid and logs nothing.
  EXPECT_EQ(w.t.printedOn("error").size(), 1u);
}

TEST(GroundTextures, AnUnreadableMaskIsReportedAndSkipped) {
  DisplayRoot w;
  auto mixed = display::createMixTexture("image/ground/page1.png",
                                         {{"image/ground/none.png", {0, 0, 4, 4}, {0, 0, 4, 4}}});
  // The skipped mask leaves the piece as opaque as it began, and the call still returns a usable
  // result.
  EXPECT_EQ(mixed.alpha->image().at(0, 0), 255);
  EXPECT_FALSE(w.t.printedOn("error").empty());
  display::AlphaImage bad;
  EXPECT_FALSE(bad.initWithPng("not a png"));
  // Starts with the proper eight-byte PNG signature and goes on with meaningless bytes, so the
  // decoder itself has to fail cleanly instead of being stopped by the signature check.
  EXPECT_FALSE(bad.initWithPng(std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\xff')));
}

}  // namespace
