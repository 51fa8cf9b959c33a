/*
 * Tests the node types that measure, lay out or draw something special: labels, atlas text, rich
 * text rows, render textures, particles, clipping, progress bars, nine-slices and camera orbits.
 * Sizes are mostly worked out by hand from a font size or from an image size registered in the
 * texture cache, so no real artwork is needed for them. Where time or drawing matters, the node is
 * added to the running scene and the director is ticked by an exact amount before its state or the
 * last draw pass is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "engine/EngineTestRoot.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/Label.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/Layer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/RichTextRow.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Sprite.h"

using namespace engine;

namespace {

// Gives each test its own engine root and fixture folder, so registered image sizes and error
// counts do not carry over from one test to the next.
struct Kinds : ::testing::Test {
  engine_test::EngineRoot e;
  Kinds() {
    e.t.root.emplace<core::FileUtils>(
        std::vector<std::filesystem::path>{GC_SOURCE_DIR "/tests/engine/fixtures"},
        std::filesystem::temp_directory_path() / "gc_engine_nodes/");
  }
};

TEST_F(Kinds, LabelMeasuresWideCharactersFullAndOthersHalf) {
  auto l = Label::createWithTTF("ab你好", "fonts/default.ttf", 20);
  // At font size 20 the two letters take 10 each and the two wide characters 20 each, 60 in all. A
  // line is 24 high, 1.2 times the font size.
  EXPECT_EQ(l->getContentSize(), (Size{60, 24}));
  // The width goes by the character and not by its bytes, so a two-byte letter is still half wide.
  EXPECT_EQ(Label::measureWidth("é", 20), 10);  // two bytes: half
  l->setString("one\ntwo three");
  EXPECT_EQ(l->getStringNumLines(), 2u);
  // The longest line decides the width: "two three" has 9 characters of 10. Two lines of 24 give
  // the height.
  EXPECT_EQ(l->getContentSize(), (Size{90, 48}));
  l->setString("");
  // Empty text has no height either; it does not keep one blank line.
  EXPECT_EQ(l->getContentSize(), (Size{0, 0}));

  // With a width it breaks after the last space that fits, or before the overflowing character.
  auto w = Label::createWithTTF("aaa bbb 你好你好", "fonts/default.ttf", 20, {80, 0});
  // "aaa bbb " fills the 80 exactly, so the next character overflows and the line breaks after the
  // space, which is then dropped. The remaining four wide characters also come to 80, and a line
  // that just fits is not broken.
  EXPECT_EQ(w->getLines(), (std::vector<std::string>{"aaa bbb", "你好你好"}));
  EXPECT_EQ(w->getContentSize(), (Size{80, 48}));
  // Two characters take 40 and a third would make 60. There is no space to go back to, so the
  // break falls before the overflowing character.
  auto chars = Label::createWithTTF("你好你好你", "fonts/default.ttf", 20, {50, 0});
  EXPECT_EQ(chars->getLines(), (std::vector<std::string>{"你好", "你好", "你"}));
}

TEST_F(Kinds, LabelEffectsAndSystemFontLimits) {
  auto l = Label::createWithTTF("x", "fonts/default.ttf", 18);
  l->enableShadow({0, 0, 0, 210}, {2, -2}, 0);
  l->enableGlow({0, 0, 0, 255});
  l->enableOutline({255, 241, 158, 255}, 1);
  EXPECT_TRUE(l->getEffects().shadow && l->getEffects().glow && l->getEffects().outline);
  EXPECT_EQ(l->getEffects().outlineSize, 1);
  l->disableEffect();
  EXPECT_FALSE(l->getEffects().shadow || l->getEffects().glow || l->getEffects().outline);
  auto sys = Label::createWithSystemFont("x", "Arial", 18);
  // On a system font label the outline request is ignored, while the shadow is accepted.
  sys->enableOutline({0, 0, 0, 255}, 3);
  sys->enableShadow();
  EXPECT_FALSE(sys->getEffects().outline);
  EXPECT_TRUE(sys->getEffects().shadow);
}

TEST_F(Kinds, AtlasAndRichRowLayOutWithoutWrapping) {
  auto atlas = LabelAtlas::create("1234", "image/num.png", 14, 20, '0');
  // Four digits of 14 make the width.
  EXPECT_EQ(atlas->getContentSize(), (Size{56, 20}));
  // The registered size sets how much room the image takes in the row, and so where the element
  // after it starts.
  e.director.getTextureCache().setImageSize("image/icon.png", {30, 40});
  auto row = RichTextRow::create();
  auto custom = Node::create();
  custom->setContentSize({7, 7});
  row->pushBackElement(RichElement::makeText(1, {255, 0, 0}, 255, "ab你", "fonts/default.ttf", 20));
  row->pushBackElement(RichElement::makeImage(2, {255, 255, 255}, 255, "image/icon.png"));
  row->pushBackElement(RichElement::makeCustom(3, {255, 255, 255}, 128, custom));
  const auto& nodes = row->getElementNodes();
  ASSERT_EQ(nodes.size(), 3u);
  // Each element starts where the one before it ends: the text is 10 + 10 + 20 = 40 wide and the
  // image 30, so the custom node starts at 70.
  EXPECT_EQ(nodes[1]->getPosition(), (Vec2{40, 0}));
  EXPECT_EQ(nodes[2]->getPosition(), (Vec2{70, 0}));
  EXPECT_EQ(nodes[2]->getOpacity(), 128);
  EXPECT_EQ(nodes[0]->getColor(), (Color3B{255, 0, 0}));
  // 70 + 7 gives the width. The height is that of the tallest element, the image with 40 against
  // 24 for the text.
  EXPECT_EQ(row->getContentSize(), (Size{77, 40}));
  row->removeElement(1);
  // Index 1 was the image; the custom node closes the gap and moves back to the end of the text.
  EXPECT_EQ(custom->getPosition(), (Vec2{40, 0}));
  EXPECT_EQ(row->getChildrenCount(), 2u);
}

// A row filled element by element (rich text, message boxes) makes one node per element:
// the earlier ones stay as they are, and the row lies as a whole layout would lay it.
TEST_F(Kinds, RichRowPushKeepsTheEarlierNodes) {
  auto row = RichTextRow::create();
  std::vector<NodePtr> made;
  // The font size cycles through 10, 20 and 30 and the text alternates, so the row's height and
  // the steps between elements change as it grows.
  for (int i = 0; i < 40; ++i) {
    row->pushBackElement(RichElement::makeText(i, {255, 255, 255}, 255, i % 2 ? "你" : "ab", "fonts/default.ttf",
                                               10 + i % 3 * 10));
    made.push_back(row->getElementNodes().back());
    // Compares pointers, so a push that rebuilt the earlier nodes would fail even if they looked
    // the same.
    ASSERT_EQ(row->getElementNodes(), made) << "after element " << i;
  }
  const Size pushed = row->getContentSize();
  // The positions are copied before formatText, which lays the whole row out again; afterwards
  // they could no longer be compared with the result of pushing.
  std::vector<Vec2> at;
  for (const NodePtr& n : made) at.push_back(n->getPosition());
  row->formatText();
  EXPECT_EQ(row->getContentSize(), pushed);
  // The full layout must leave one child per element, with no old nodes left beside new ones.
  EXPECT_EQ(row->getChildrenCount(), 40u);
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(row->getElementNodes()[i]->getPosition(), at[i]) << i;
}

TEST_F(Kinds, RenderTextureReadsBackWhatWasVisited) {
  auto rt = RenderTexture::create(20, 10);
  auto red = LayerColor::create({255, 0, 0, 200}, 5, 4);
  // A 5 x 4 layer at (2, 3) covers pixels 2 to 6 across and 3 to 6 up. The pixels checked below
  // are its two opposite corners and one neighbour just outside on either side.
  red->setPosition(2, 3);
  auto empty = Node::create();  // draws nothing
  empty->setContentSize({20, 10});
  rt->beginWithClear({0, 0, 0, 0});
  rt->visit(*empty);
  rt->visit(*red);
  rt->end();
  // Four bytes per pixel.
  EXPECT_EQ(rt->readPixels().size(), 20u * 10u * 4u);
  EXPECT_EQ(rt->getPixel(2, 3), (Color4B{255, 0, 0, 200}));
  EXPECT_EQ(rt->getPixel(6, 6), (Color4B{255, 0, 0, 200}));
  EXPECT_EQ(rt->getPixel(7, 6), (Color4B{0, 0, 0, 0}));  // just past the right edge
  EXPECT_EQ(rt->getPixel(1, 3), (Color4B{0, 0, 0, 0}));
  // The empty node counts as visited although it painted nothing.
  EXPECT_EQ(rt->getVisitedNodes().size(), 2u);
  // The call is refused with an error line.
  rt->visit(*red);  // outside begin and end
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);
}

TEST_F(Kinds, ParticleSystemStopsAfterItsDurationAndMayRemoveItself) {
  auto p = ParticleSystem::create("image/particle/spark.plist");
  EXPECT_EQ(p->getDuration(), 0.5);
  EXPECT_EQ(p->getTotalParticles(), 32);
  p->setAutoRemoveOnFinish(true);
  e.scene->addChild(p);
  e.director.tick(0.3);
  EXPECT_TRUE(p->isActive());
  // 0.3 + 0.2 reaches the duration of 0.5, which ends the emission.
  e.director.tick(0.2);
  EXPECT_FALSE(p->isActive());
  // What it emitted lives out its life (0.8 s) before the system leaves.
  EXPECT_GT(p->getParticleCount(), 0u);
  EXPECT_EQ(p->getParent(), e.scene);
  e.director.tick(0.8);
  EXPECT_EQ(p->getParticleCount(), 0u);
  // Only now does the system leave its parent, once its last particle is gone. The pointer held by
  // the test keeps it alive for these checks.
  EXPECT_EQ(p->getParent(), nullptr);

  // A missing file still gives an object, inactive and remembering its path, so callers get no
  // null here.
  auto bad = ParticleSystem::create("image/particle/none.plist");
  EXPECT_FALSE(bad->isActive());
  EXPECT_EQ(bad->getFile(), "image/particle/none.plist");
  EXPECT_EQ(e.t.printedOn("error").size(), 1u);
}

TEST_F(Kinds, ClippingStencilLivesWithTheClippingNode) {
  auto stencil = DrawNode::create();
  stencil->drawPolygon({{0, 0}, {10, 0}, {10, 10}}, {1, 0, 0, 1}, 0, {0, 0, 0, 0});
  auto clip = ClippingNode::create(stencil);
  clip->setAlphaThreshold(0.05);
  clip->addChild(Node::create());
  e.scene->addChild(clip);
  // The stencil enters the scene together with its clipping node, which is what lets its action
  // run below.
  EXPECT_TRUE(stencil->isRunning());
  EXPECT_EQ(stencil->getParent(), clip);
  EXPECT_EQ(clip->getChildrenCount(), 1u);  // the stencil is not a child
  stencil->runAction(MoveBy::create(0.2, {10, 0}));
  e.director.tick(0.2);
  EXPECT_EQ(stencil->getPositionX(), 10);
  // Stencils are recorded in a list of their own in the draw pass.
  EXPECT_EQ(e.director.getLastDrawPass().stencils().size(), 1u);
  clip->removeFromParent();
  EXPECT_FALSE(stencil->isRunning());
}

TEST_F(Kinds, ProgressTimerAndNineSlice) {
  e.director.getTextureCache().setImageSize("image/bar.png", {200, 20});
  auto bar = ProgressTimer::create(Sprite::create("image/bar.png"));
  bar->setType(ProgressTimer::Type::kBar);
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  EXPECT_EQ(bar->getContentSize(), (Size{200, 20}));
  e.scene->addChild(bar);
  bar->setPercentage(20);
  bar->runAction(ProgressTo::create(0.8, 60));
  e.director.tick(0.4);
  // The action starts from the current 20, so halfway through its 0.8 s it stands at 20 + 40 / 2 =
  // 40.
  EXPECT_DOUBLE_EQ(bar->getPercentage(), 40);
  bar->setPercentage(150);
  EXPECT_EQ(bar->getPercentage(), 100);

  e.director.getTextureCache().setImageSize("image/frame.png", {170, 170});
  auto nine = Scale9Sprite::create("image/frame.png", {85, 85, 1, 1});
  nine->setPreferredSize({600, 400});
  EXPECT_EQ(nine->getOriginalSize(), (Size{170, 170}));
  EXPECT_EQ(nine->getContentSize(), (Size{600, 400}));
  // The centre cell is 1 x 1 at (85, 85), which leaves 170 - 85 - 1 = 84 to its right and, counted
  // from the top, 84 below it. The preferred size stretches the content but changes neither the
  // insets nor the original size.
  EXPECT_EQ(nine->getInsetRight(), 84);
  EXPECT_EQ(nine->getInsetBottom(), 84);
}

}  // namespace

namespace {

TEST_F(Kinds, ACameraOrbitForeshortensTheDrawingAboutTheAnchorButNotTheTouches) {
  e.director.getTextureCache().setImageSize("image/card.png", {100, 40});
  auto card = Sprite::create("image/card.png");
  card->setPosition(200, 100);  // centred anchor: it covers x 150..250, y 80..120
  e.scene->addChild(card);
  // The drawn box shrinks by the cosine of the angle, about the card's centre at (200, 100). At 60
  // degrees the width is 100 x 0.5 = 50, so x runs from 175 to 225. With an angleX of 90 the same
  // turn shrinks the height instead, to 20, so y runs from 90 to 110.
  struct Case {
    const char* name;
    double angleZ, angleX;
    Rect drawn;
    bool mirrored;
  };
  const Case cases[] = {
      {"face on", 0, 0, {150, 80, 100, 40}, false},
      {"turned 60 degrees about the vertical", 60, 0, {175, 80, 50, 40}, false},
      {"edge on", 90, 0, {200, 80, 0, 40}, false},
      {"from behind", 180, 0, {150, 80, 100, 40}, true},
      {"tipped 60 degrees about the horizontal", 60, 90, {150, 90, 100, 20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    card->setCameraOrbit({1, c.angleZ, c.angleX});
    // The orbit shows up in the draw pass only after a new frame.
    e.director.tick(0.01);
    const DrawPass& pass = e.director.getLastDrawPass();
    const int i = pass.indexOf(*card);
    // A node that was not drawn has no valid index, and a negative one would turn into a huge
    // number in the cast below.
    ASSERT_GE(i, 0);
    const AffineTransform& world = pass.items()[static_cast<std::size_t>(i)].world;
    const Rect box = world.apply(Rect{0, 0, 100, 40});
    EXPECT_NEAR(box.origin.x, c.drawn.origin.x, 1e-9);
    EXPECT_NEAR(box.origin.y, c.drawn.origin.y, 1e-9);
    EXPECT_NEAR(box.size.width, c.drawn.size.width, 1e-9);
    EXPECT_NEAR(box.size.height, c.drawn.size.height, 1e-9);
    // Seen from behind, the box is the same as face on; only the sign of the x scale tells the two
    // apart.
    EXPECT_EQ(world.a < 0, c.mirrored);
    // Touches still find the card where it stands.
    EXPECT_TRUE(card->hitTest({245, 100}));
  }
}

}  // namespace
