/*
 * Checks sector outlines, GL quads and lines, a cell grid, queued image loading and a randomly
 * split line by what they record, not by pixels. Tests that need frames build a DisplayRoot, put
 * the node in its scene and step time with frames(n). Work put off to a frame, such as a draw, a
 * cell fill or an image load, shows only after that step. The results are then read back from draw
 * records, primitive lists, uniforms or texture paths. Each root belongs to one test, so draw
 * counts and cached textures start afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/RandomSource.h"
#include "display/BitmapUtil.h"
#include "display/BoxContainer.h"
#include "display/DrawUtils.h"
#include "display/GLNodeRect.h"
#include "display/Lighting.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/DisplayTestRoot.h"

namespace {

using display_test::DisplayRoot;
using engine::Vec2;

// The size check must come first: it leaves this helper on a mismatch, so the loop cannot index
// past the end of want. The tolerance of 0.01 lets callers write rounded values, such as 5.77 for
// 10 * tan 30 = 5.7735.
void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 0.01) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 0.01) << "point " << i;
  }
}

TEST(DrawSector, PutsTheSquaresCornersIntoTheOutline) {
  // The outline starts at the centre and follows a square of half side 10, not a circle. The ray
  // at 30 degrees leaves it at (10, 5.77), then come the corner at 45 and the axis point at 90,
  // and the ray at 120 ends it at (-5.77, 10).
  expectPoints(display::DrawUtils::sectorOutline(30, 120, 10),
               {{0, 0}, {10, 5.77}, {10, 10}, {0, 10}, {-5.77, 10}});
  // 300 to 30 wraps to 390 and crosses the positive x axis.
  expectPoints(display::DrawUtils::sectorOutline(300, 30, 10, {5, 5}),
               {{5, 5}, {10.77, -5}, {15, -5}, {15, 5}, {15, 10.77}});
}

TEST(DrawSector, FillsWithoutBorderAndEqualAnglesLeaveTheNodeEmpty) {
  DisplayRoot w;
  auto node = engine::DrawNode::create();
  display::DrawUtils::drawSector(*node, 0, 90, 200, {1, 0, 0, 1});
  // An assertion that stops the test, because the next line binds a reference to element 0.
  ASSERT_EQ(node->getPrimitives().size(), 1u);
  const auto& p = node->getPrimitives()[0];
  EXPECT_EQ(p.kind, engine::DrawNode::Primitive::Kind::kPolygon);
  EXPECT_EQ(p.borderWidth, 0);
  EXPECT_EQ(p.border.a, 0);
  EXPECT_EQ(p.fill, (engine::Color4F{1, 0, 0, 1}));
  // Uses the node that still holds the polygon from above, so an empty list proves that the call
  // clears old content even when it has nothing to add.
  display::DrawUtils::drawSector(*node, 45, 45, 200, {1, 0, 0, 1});
  EXPECT_TRUE(node->getPrimitives().empty());  // cleared, nothing drawn
}

TEST(GLNodeRect, DrawsTheQuadWithItsProgramTransformAndUniforms) {
  DisplayRoot w;
  auto rect = display::GLNodeRect::createHurt(1136, 640);
  // Two triangles that share the diagonal from (0, 0) to (1136, 640), as x, y pairs: 12 numbers
  // for the 6 vertices checked below.
  EXPECT_EQ(rect->getVertices(),
            (std::vector<double>{0, 0, 0, 640, 1136, 640, 0, 0, 1136, 640, 1136, 0}));
  // Same vertex order as above with each coordinate scaled to 0..1, so the pair at one index
  // belongs to the vertex at that index.
  EXPECT_EQ(rect->getTexCoords(), (std::vector<double>{0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0}));
  rect->setUniformData("u_bad", "ivec2", {1, 2});  // unknown type: ignored
  rect->setUniformData("u_size", "vec3", {1, 2});  // wrong count: ignored, value kept
  rect->setPosition(10, 20);
  w.scene->addChild(rect);
  w.frames(1);
  const auto& drawn = rect->lastDraw();
  EXPECT_EQ(drawn.mode, display::GLDrawRecord::Mode::kTriangles);
  EXPECT_EQ(drawn.vertexCount, 6);
  EXPECT_EQ(drawn.program, "hurt");
  EXPECT_EQ(drawn.texture, 0u);
  auto state = rect->getGLProgramState();
  ASSERT_NE(state, nullptr);
  // Holds only if loading the name again gives the very program the node drew with, so programs
  // are shared by name.
  EXPECT_EQ(state->getGLProgram(), w.programs->loadProgram("hurt"));
  EXPECT_EQ(state->getUniform("u_distance")->values, (std::vector<double>{100}));
  EXPECT_EQ(state->getUniform("u_bad"), nullptr);
  EXPECT_EQ(state->getUniform("u_color")->values, (std::vector<double>{0.88, 0, 0, 0.5}));
  EXPECT_EQ(state->getUniform("u_size")->values, (std::vector<double>{1136, 640}));
  // The matrix is stored column by column, so elements 12 and 13 are the x and y translation. The
  // rect hangs directly in the scene, which leaves its own position of (10, 20).
  const auto& m = state->getUniform("u_transform")->values;
  EXPECT_EQ(m[12], 10);
  EXPECT_EQ(m[13], 20);
  // The battle's flash switches the distance; the next draw applies the new value.
  rect->setUniformData("u_distance", "vec1", {360});
  w.frames(1);
  EXPECT_EQ(rect->getGLProgramState()->getUniform("u_distance")->values,
            (std::vector<double>{360}));
  // The counter runs on across frames: one draw in each of the two frames gives 2.
  EXPECT_EQ(rect->lastDraw().draws, 2u);
}

TEST(GLNodeRect, WithoutBuffersOrProgramNothingIsDrawn) {
  DisplayRoot w;
  auto rect = display::GLNodeRect::create();
  // Sets the vertices but makes no buffer. Drawing needs both the buffer and a program that can be
  // found, and the frames below supply them one at a time.
  rect->drawRect(10, 10);
  w.scene->addChild(rect);
  w.frames(1);
  EXPECT_EQ(rect->lastDraw().draws, 0u);
  EXPECT_FALSE(w.t.printedOn("error").empty());
  rect->createBuffer();
  // The buffer exists now, so the unknown program name is what stops this frame's draw.
  rect->setProgramName("missing");
  w.frames(1);
  EXPECT_EQ(rect->lastDraw().draws, 0u);
  rect->setProgramName(display::GLNodeBase::kDefaultProgram);
  w.frames(1);
  // Exactly 1: the two frames that could not draw were not counted.
  EXPECT_EQ(rect->lastDraw().draws, 1u);
  rect->clear();
  EXPECT_TRUE(rect->getVertices().empty() && rect->getUniforms().empty());
}

TEST(GLNodeLine, CountsVerticesAsLinePairsAndTakesOnlyVec4AndMat4) {
  DisplayRoot w;
  auto line = display::GLNodeLine::create();
  line->drawLine({0, 0}, {10, 0});
  // The point (10, 0) is given again, not shared with the first line. Two lines therefore make 4
  // vertices, which the line mode reads in pairs.
  line->drawLine({10, 0}, {10, 10});
  line->setUniformData("u_color", "vec4", {1, 1, 1, 1});
  // The rect above accepts vec1, but a line does not, so only u_color is kept.
  line->setUniformData("u_width", "vec1", {2});
  EXPECT_EQ(line->getUniforms().size(), 1u);
  line->createBuffer();
  w.scene->addChild(line);
  w.frames(1);
  EXPECT_EQ(line->lastDraw().mode, display::GLDrawRecord::Mode::kLines);
  EXPECT_EQ(line->lastDraw().vertexCount, 4);
  EXPECT_EQ(line->lastDraw().program, "mvp_color");
}

// --- BoxContainer -------------------------------------------------------------------

std::shared_ptr<engine::Node> cellNode() {
  auto n = engine::Node::create();
  // Matches the 110 x 110 cell. With the gap of 4, cells repeat every 114 units, the step behind
  // the numbers in these tests.
  n->setContentSize({110, 110});
  return n;
}

TEST(BoxContainer, PlacesCellsDownwardFromTheOrigin) {
  DisplayRoot w;
  auto box = display::BoxContainer::create(5);
  // Cells count from 1. Cell 7 of 5 columns is in column (7 - 1) % 5 = 1 and row (7 - 1) / 5 = 1,
  // so x = 1 * 114 and y = -(1 + 1) * 114 = -228. The position is the cell's lower edge, which is
  // why cell 1 is at -114, not 0.
  EXPECT_EQ(box->cellPosition(7), (Vec2{114, -228}));
  auto offset = display::BoxContainer::create(5, 0, {110, 110}, {4, 4}, {10, -5});
  EXPECT_EQ(offset->cellPosition(7), (Vec2{124, -233}));
  EXPECT_EQ(box->cellPosition(1), (Vec2{0, -114}));
  EXPECT_EQ(box->getNodeHeight(), 114);
}

TEST(BoxContainer, NodeCountKeepsTheMinimumRowsAndDropsNodesPastTheCount) {
  DisplayRoot w;
  auto box = display::BoxContainer::create(4, 2);
  // The count is rounded up to full rows, and to no less than the two rows given at creation: 3
  // nodes in 4 columns need one row but get 8 cells, while 9 need three rows and get 12.
  box->setNodeCount(3);
  EXPECT_EQ(box->count, 8);
  EXPECT_EQ(box->getHeight(), 2 * 114);
  box->setNodeCount(9);
  EXPECT_EQ(box->count, 12);
  // Kept in a local so that the node outlives its removal and its parent can be checked.
  auto last = cellNode();
  box->addNode(last, 12);
  box->addNode(cellNode(), 8);
  box->setNodeCount(5);  // two rows again: cell 12 goes
  EXPECT_EQ(box->count, 8);
  EXPECT_EQ(box->getNode(12), nullptr);
  EXPECT_EQ(last->getParent(), nullptr);
  EXPECT_NE(box->getNode(8), nullptr);
  // Removing hands the detached node back to the caller; the cell is then empty, so a second
  // removal gives null.
  auto taken = box->removeNode(8);
  EXPECT_EQ(taken->getParent(), nullptr);
  EXPECT_EQ(box->removeNode(8), nullptr);
}

TEST(BoxContainer, HitTestFindsTheCellAndMissesTheGaps) {
  DisplayRoot w;
  auto box = display::BoxContainer::create(5);
  // hitTest takes world points. The calls below write each one as this position plus an offset
  // inside the box.
  box->setPosition(100, 600);
  w.scene->addChild(box);
  box->setNodeCount(10);
  for (int i = 1; i <= 10; ++i) box->addNode(cellNode(), i);
  // Cell 7 spans x 114..224, y -228..-118 in the box.
  EXPECT_EQ(box->hitTest({100 + 150, 600 - 200}), 7);
  EXPECT_EQ(box->hitTest({100 + 5, 600 - 2}), 0);      // the gap above the first row
  EXPECT_EQ(box->hitTest({100 + 112, 600 - 200}), 0);  // the 4-unit gap between 6 and 7
  EXPECT_EQ(box->hitTest({100 + 50, 600 - 116}), 0);   // the gap between rows
  EXPECT_EQ(box->hitTest({100 + 50, 600 - 50}), 1);
  // Cell 10 is the fifth column of the second row: x 456..566 and y -228..-118 in the box, which
  // holds the point (506, -164).
  EXPECT_EQ(box->hitTest({100 + 4 * 114 + 50, 600 - 114 - 50}), 10);
}

TEST(BoxContainer, ReloadFillsAtOnceOrOneCellPerFrame) {
  DisplayRoot w;
  auto box = display::BoxContainer::create(3);
  w.scene->addChild(box);
  box->setNodeCount(5);  // 6 cells
  std::vector<int> filled;
  // Without the second argument the callback runs for every cell before the call returns,
  // including cell 6, which exists only because 5 was rounded up to two full rows.
  box->reloadData([&](int i) { filled.push_back(i); });
  EXPECT_EQ(filled, (std::vector<int>{1, 2, 3, 4, 5, 6}));

  filled.clear();
  box->reloadData([&](int i) { filled.push_back(i); }, true);
  EXPECT_TRUE(filled.empty());
  // The frame by frame fill runs as an action on the box and is found by this tag. It needs the
  // box to be in the scene, and nothing is filled until the next frame.
  ASSERT_NE(box->getActionByTag(display::BoxContainer::kUpdateTag), nullptr);
  w.frames(1);
  EXPECT_EQ(filled, (std::vector<int>{1}));
  w.frames(2);
  EXPECT_EQ(filled, (std::vector<int>{1, 2, 3}));
  // A later reload starts over and ends the running fill.
  filled.clear();
  // Adding 100 marks the second callback: had the old fill gone on from cell 4, plain numbers
  // would appear among the results. Ten frames are more than the six cells need, so the action
  // must also end by itself.
  box->reloadData([&](int i) { filled.push_back(100 + i); }, true);
  w.frames(10);
  EXPECT_EQ(filled, (std::vector<int>{101, 102, 103, 104, 105, 106}));
  EXPECT_FALSE(box->isUpdating());
  EXPECT_EQ(box->getActionByTag(display::BoxContainer::kUpdateTag), nullptr);

  filled.clear();
  box->reloadData([&](int i) { filled.push_back(i); }, true);
  w.frames(2);
  box->stopUpdateAction();
  w.frames(5);
  EXPECT_EQ(filled, (std::vector<int>{1, 2}));
}

// --- BitmapUtil ---------------------------------------------------------------------

struct Bitmaps : ::testing::Test {
  DisplayRoot w;
  // Bound to the director inside w, so w has to stay declared before it.
  engine::TextureCache& cache = w.director.getTextureCache();
  std::shared_ptr<engine::Sprite> sprite() { return engine::Sprite::create(); }
  static std::string path(const std::shared_ptr<engine::Sprite>& s) {
    // A sprite may have no texture yet; the fallback lets tests compare paths without a null
    // check.
    return s->getTexture() ? s->getTexture()->getPath() : "";
  }
};

TEST_F(Bitmaps, LoadsAtMostOneNewImagePerFrame) {
  std::vector<std::shared_ptr<engine::Sprite>> cells;
  for (int i = 0; i < 3; ++i) {
    cells.push_back(sprite());
    w.bitmaps.setTexture(cells.back(), "image/icon/item/" + std::to_string(i) + ".png");
  }
  EXPECT_EQ(path(cells[0]), "");  // nothing before the next frame
  w.frames(1);
  EXPECT_EQ(path(cells[0]), "image/icon/item/0.png");
  EXPECT_EQ(path(cells[1]), "");
  // The count shows that the other two images were not loaded ahead of their turn, not merely left
  // unassigned.
  EXPECT_EQ(cache.getTextureCount(), 1u);
  w.frames(1);
  EXPECT_EQ(path(cells[1]), "image/icon/item/1.png");
  EXPECT_EQ(path(cells[2]), "");
  w.frames(1);
  EXPECT_EQ(path(cells[2]), "image/icon/item/2.png");
  EXPECT_FALSE(w.bitmaps.isRunning());  // the queue is empty: the timer is gone
}

TEST_F(Bitmaps, CachedAndCancelledRequestsFinishInTheSameFrame) {
  cache.addImage("image/cached.png");
  auto a = sprite(), b = sprite(), c = sprite(), d = sprite(), e = sprite();
  w.bitmaps.setTexture(a, "image/cached.png");
  w.bitmaps.setTexture(b);  // cancelled before its turn: unchanged
  w.bitmaps.setTexture(c, "image/new1.png");
  w.bitmaps.setTexture(d, "image/cached.png");
  w.bitmaps.setTexture(e, "image/new2.png");
  // The queue runs in order until one new image has been loaded. Here a is cached, b is cancelled
  // and c uses up the load, so d waits although its image is cached. The next frame serves d from
  // the cache and still has its load left for e.
  w.frames(1);
  EXPECT_EQ(path(a), "image/cached.png");
  EXPECT_EQ(path(b), "");
  EXPECT_EQ(path(c), "image/new1.png");
  EXPECT_EQ(path(d), "");  // behind the one load of this frame
  EXPECT_EQ(w.bitmaps.waiting(), 2u);
  w.frames(1);
  EXPECT_EQ(path(d), "image/cached.png");
  EXPECT_EQ(path(e), "image/new2.png");
  EXPECT_EQ(w.bitmaps.waiting(), 0u);
}

TEST_F(Bitmaps, TheLatestRequestForANodeWinsAndItIsProcessedOnce) {
  auto s = sprite(), other = sprite();
  w.bitmaps.setTexture(s, "image/a.png");
  w.bitmaps.setTexture(s, "image/b.png");
  w.bitmaps.setTexture(other, "image/c.png");
  // The second request for s replaces the first, so two nodes wait, not three.
  EXPECT_EQ(w.bitmaps.waiting(), 2u);
  w.frames(1);
  EXPECT_EQ(path(s), "image/b.png");
  EXPECT_EQ(cache.getTextureForKey("image/a.png"), nullptr);  // never loaded
  EXPECT_EQ(path(other), "");

  // A cancel after a request leaves the image unchanged.
  auto kept = engine::Sprite::create("image/kept.png");
  w.bitmaps.setTexture(kept, "image/z.png");
  w.bitmaps.setTexture(kept);
  // More frames than the queue needs, so a request that had survived the cancel would have shown
  // by now.
  w.frames(3);
  EXPECT_EQ(path(kept), "image/kept.png");
  w.bitmaps.setTexture(nullptr, "image/x.png");  // ignored
  EXPECT_EQ(w.bitmaps.waiting(), 0u);
}

TEST_F(Bitmaps, ImageWidgetsGetTheImageFromFile) {
  auto image = engine::ui::ImageView::create();
  w.bitmaps.setTexture(image, "image/icon/item/7.png");
  w.frames(1);
  // A widget is given a file name as its image source, where a sprite is given a texture.
  EXPECT_EQ(image->getImageSource().name, "image/icon/item/7.png");
  EXPECT_EQ(image->getImageSource().type, engine::ui::TextureResType::kLocal);
}

TEST_F(Bitmaps, AWaitingNodeIsHeldUntilItsTurn) {
  std::weak_ptr<engine::Sprite> weak;
  {
    // The only strong reference of the test ends with this block; after that the queue alone keeps
    // the sprite alive.
    auto s = sprite();
    weak = s;
    w.bitmaps.setTexture(s, "image/held.png");
  }
  EXPECT_FALSE(weak.expired());
  w.frames(1);
  EXPECT_TRUE(weak.expired());  // the extra reference was given up
}

// --- Lighting -----------------------------------------------------------------------

TEST(Lighting, SplitsUntilTheDisplacementIsBelowTheDetail) {
  DisplayRoot w;
  // Fixed random values make the split repeatable: (0.75 - 0.5) * 20 = 5 and (0.25 - 0.5) * 20 =
  // -5 are the first midpoint's shifts. They must be in place before the frame that draws the
  // bolt.
  w.t.root.install<core::RandomSource>(
      std::make_unique<core::SequenceRandomSource>(std::vector<double>{0.75, 0.25}));
  auto bolt = display::Lighting::create(0, 0, 100, 0, 20);
  w.scene->addChild(bolt);
  w.frames(1);
  // 20 splits (midpoint moved by +5, -5), each half at 10 splits again, halves at 5 are drawn.
  const auto& prims = bolt->getPrimitives();
  // Two rounds of halving, 20 to 10 to 5, turn one line into 2 * 2 = 4 segments.
  ASSERT_EQ(prims.size(), 4u);
  EXPECT_EQ(prims[0].points[0], (Vec2{0, 0}));
  EXPECT_EQ(prims[0].kind, engine::DrawNode::Primitive::Kind::kSegment);
  EXPECT_EQ(prims[0].radius, 1);
  EXPECT_EQ(prims[0].fill, (engine::Color4F{1, 1, 1, 1}));
  w.frames(1);
  EXPECT_EQ(bolt->getPrimitives().size(), 4u);  // redrawn, not added to
}

}  // namespace
