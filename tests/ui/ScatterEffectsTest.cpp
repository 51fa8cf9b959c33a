/*
 * Runs the scatter, collect, pop-in, fade and press effects in short fixed steps and checks node
 * positions and callback counts at chosen moments. An effect call starts the work, and the flights
 * and callbacks follow while run() advances the frames. Where timing matters, one check stands
 * just before the expected moment and one just after, so changing a duration in an effect means
 * moving both.
 */
#include "ui/ScatterEffects.h"

#include <gtest/gtest.h>

#include "core/RandomSource.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/DisplayTestRoot.h"
#include "ui/ports/EffectLayer.h"

namespace {

struct ScatterEffectsTest : ::testing::Test {
  display_test::DisplayRoot w;
  ScatterEffectsTest() {
    w.t.root.install<core::RandomSource>(std::make_unique<core::DeviceRandomSource>(7));
  }
  void run(double seconds, double dt = 0.01) {
    // Adding 0.5 rounds to the nearest count, so a quotient that lands just under a whole number
    // does not lose a step.
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) w.frames(1, dt);
  }
};

struct LayerStandIn final : ui::EffectLayer {
  engine::NodePtr layer = engine::Node::create();
  engine::NodePtr getLayer() override { return layer; }
};

TEST_F(ScatterEffectsTest, WithoutAParentTheCopiesFlyOnTheEffectLayer) {
  auto& effects = w.t.root.install<ui::EffectLayer>(std::make_unique<LayerStandIn>());
  w.scene->addChild(effects.layer);
  int each = 0, done = 0;
  ui::a_diverse_move_SpeedDown(
      "coin.png", {100, 100}, nullptr, 50, 0.2, 3, {0, 0}, [&] { ++each; }, [&] { ++done; });
  EXPECT_EQ(effects.layer->getChildrenCount(), 3u);
  run(1.0);
  EXPECT_EQ(effects.layer->getChildrenCount(), 0u);
  EXPECT_EQ(each, 3);
  EXPECT_EQ(done, 1);
}

TEST_F(ScatterEffectsTest, WithoutAParentOrAnEffectLayerNothingFlies) {
  int done = 0;
  ui::a_diverse_move_SpeedDown("coin.png", {100, 100}, nullptr, 50, 0.2, 3, {0, 0}, {},
                               [&] { ++done; });
  EXPECT_EQ(ui::effectLayer().getLayer(), nullptr);
  EXPECT_EQ(w.scene->getChildrenCount(), 0u);
  run(1.0);
  // done is not called when nothing can fly, so a caller must not wait for it to continue.
  EXPECT_EQ(done, 0);
}

TEST_F(ScatterEffectsTest, Quadrants) {
  // Zero counts as the positive side on both axes. The numbering does not run round the circle: 2
  // is right and below, 3 is left and above.
  EXPECT_EQ(ui::quadrantOf({0, 0}), 1);
  EXPECT_EQ(ui::quadrantOf({1, -1}), 2);
  EXPECT_EQ(ui::quadrantOf({-1, 0}), 3);
  EXPECT_EQ(ui::quadrantOf({-1, -1}), 4);
}

TEST_F(ScatterEffectsTest, BurstAndCollectRemovesSourceAndCallsEachThenDone) {
  auto src = engine::ui::ImageView::create();
  src->setPosition({100, 100});
  w.scene->addChild(src);
  // eachAtDone records how many copies had finished when done ran, which checks the order of the
  // callbacks and not just their counts.
  int each = 0, done = 0, eachAtDone = -1;
  ui::a_move_SpeedDown(
      src.get(), w.scene.get(), 50, 0.2, 4, {0, 0}, [&] { ++each; },
      [&] {
        ++done;
        eachAtDone = each;
      });
  EXPECT_EQ(src->getParent(), nullptr);
  ASSERT_EQ(w.scene->getChildrenCount(), 4u);
  run(0.2);
  // After the burst the copies sit on a circle of radius 50, a quarter turn apart.
  std::vector<engine::Vec2> at;
  for (const auto& c : w.scene->getChildren())
    at.push_back(c->getPosition() - engine::Vec2{100, 100});
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(std::hypot(at[i].x, at[i].y), 50, 1e-6);
    const auto& n = at[(i + 1) % 4];
    // A zero dot product means that neighbours stand at right angles: 360 / 4 copies = 90 degrees.
    EXPECT_NEAR(at[i].x * n.x + at[i].y * n.y, 0, 1e-6);
  }
  // Target lower left: every copy swerves left and down.
  std::vector<engine::Vec2> before;
  for (const auto& c : w.scene->getChildren()) before.push_back(c->getPosition());
  run(0.4);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto d = w.scene->getChildren()[i]->getPosition() - before[i];
    EXPECT_LE(d.x, -50 + 1e-6);
    EXPECT_LE(d.y, -80 + 1e-6);
  }
  run(0.35);
  EXPECT_EQ(each, 4);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(eachAtDone, 4);
  EXPECT_EQ(w.scene->getChildrenCount(), 0u);
}

TEST_F(ScatterEffectsTest, FourMoveFollowsTheTargetsQuadrantPaths) {
  struct Case {
    engine::Vec2 target;
    engine::Vec2 first[4];  // the fly-out of each node, (50, 50) included
    double signX, signY;    // of the swerve
  };
  // One target for each quadrant, in the order 1 to 4. For quadrants 2 and 4 all nodes share one
  // fly-out point.
  const Case cases[] = {
      {{200, 100}, {{-30, 80}, {130, 50}, {0, 150}, {40, 40}}, 1, 1},
      {{200, -100}, {{60, 60}, {60, 60}, {60, 60}, {60, 60}}, 1, -1},
      {{-200, 100}, {{-70, 70}, {10, 20}, {60, 130}, {80, 60}}, -1, 1},
      {{-200, -100}, {{60, 60}, {60, 60}, {60, 60}, {60, 60}}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
    std::vector<engine::NodePtr> nodes;
    // The effect takes plain pointers, so the nodes vector keeps ownership. Without it the nodes
    // could be destroyed once the effect takes them off the scene, and the parent check below
    // would read freed memory.
    std::vector<engine::Node*> raw;
    for (int i = 0; i < 5; ++i) {
      nodes.push_back(engine::Node::create());
      w.scene->addChild(nodes.back());
      raw.push_back(nodes.back().get());
    }
    raw.push_back(nullptr);  // skipped
    int each = 0, done = 0;
    ui::a_four_move(
        raw, 0.2, 0.3, {}, c.target, [&] { ++each; }, [&] { ++done; });
    run(0.2);
    for (std::size_t k = 0; k < 5; ++k) {
      // A fifth node takes the first node's path again.
      EXPECT_NEAR(nodes[k]->getPosition().x, c.first[k % 4].x, 1e-6) << k;
      EXPECT_NEAR(nodes[k]->getPosition().y, c.first[k % 4].y, 1e-6) << k;
    }
    run(0.5);
    for (std::size_t k = 0; k < 5; ++k) {
      const engine::Vec2 j = nodes[k]->getPosition() - c.first[k % 4];
      // Multiplying by the sign folds the four directions into one range: a swerve of -25 with
      // signX -1 reads as 25.
      EXPECT_GE(j.x * c.signX, 20 - 1e-6);
      EXPECT_LE(j.x * c.signX, 30 + 1e-6);
      EXPECT_GE(j.y * c.signY, 20 - 1e-6);
      EXPECT_LE(j.y * c.signY, 30 + 1e-6);
    }
    run(0.28);
    EXPECT_EQ(each, 0);
    // The flights end at about 1.0 s: 0.2 + 0.5 + 0.28 = 0.98 s is too early, 1.02 s is past it.
    run(0.04);
    for (const auto& n : nodes) EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(each, 5);
    EXPECT_EQ(done, 5);  // done follows every node, not only the last
  }
}

TEST_F(ScatterEffectsTest, ScaleSeqPopsOneEveryIntervalThenDone) {
  std::vector<engine::NodePtr> nodes;
  std::vector<engine::Node*> raw;
  for (int i = 0; i < 3; ++i) {
    nodes.push_back(engine::Node::create());
    nodes.back()->setVisible(false);
    w.scene->addChild(nodes.back());
    raw.push_back(nodes.back().get());
  }
  int done = 0;
  ui::a_scale_seq(raw, 2, 0.3, [&] { ++done; });
  // With 0.3 passed in, the steps come about 0.35 s apart: the first pop falls between 0.34 and
  // 0.36 s, the third between 1.04 and 1.06 s. done follows one step after the last pop, between
  // 1.39 and 1.42 s.
  run(0.34);
  EXPECT_FALSE(nodes[0]->isVisible());
  run(0.02);
  EXPECT_TRUE(nodes[0]->isVisible());
  run(0.68);
  EXPECT_FALSE(nodes[2]->isVisible());
  run(0.02);
  EXPECT_TRUE(nodes[2]->isVisible());
  run(0.33);
  EXPECT_EQ(done, 0);
  run(0.03);
  EXPECT_EQ(done, 1);
  run(1);
  EXPECT_EQ(done, 1);
}

TEST_F(ScatterEffectsTest, TreeOpacityWalks) {
  auto plain = engine::Node::create();
  auto img = engine::ui::ImageView::create();
  plain->addChild(img);
  auto* r = img->getVirtualRenderer();
  ASSERT_NE(r, nullptr);
  ui::setUiOpacity(plain.get(), 45);
  // The image has an inner renderer node, which setUiOpacity leaves alone and setUIOpacityAll
  // reaches.
  EXPECT_EQ(r->getOpacity(), 255);
  ui::setUIOpacityAll(plain.get(), 45);
  EXPECT_EQ(r->getOpacity(), 45);
  EXPECT_EQ(plain->getOpacity(), 45);

  w.scene->addChild(plain);
  int done = 0;
  // The callback receives the renderer and not the image passed in; the comparison adds 1 only for
  // that node.
  ui::setUIFade(img.get(), ui::FadeKind::kFadeIn, 0.18, std::nullopt,
                [&](engine::Node* n) { done += n == r; });
  run(0.2);
  EXPECT_EQ(r->getOpacity(), 255);
  EXPECT_EQ(done, 1);
}

TEST_F(ScatterEffectsTest, PressPulseRunsOnceAndExitRestores) {
  auto n = engine::Node::create();
  n->setAnchorPoint({0, 0});
  n->setContentSize({100, 50});
  n->setPosition({10, 10});
  w.scene->addChild(n);
  ui::showScaleEffect(n.get());
  // The node grows about its centre although its anchor is a corner: 1.2 times 100 adds 20 to the
  // width, half of it on the left, so x goes from 10 to 0. This holds before any frame has run.
  EXPECT_NEAR(n->getScaleX(), 1.2, 1e-9);
  EXPECT_NEAR(n->getPosition().x, 0, 1e-9);
  run(0.1);
  ui::showScaleEffect(n.get());  // still running: no restart
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  // Leaving the scene in mid-pulse must put the scale and position back, or the node would stay
  // enlarged and shifted when it is shown again.
  n->removeFromParent();
  EXPECT_NEAR(n->getScaleX(), 1, 1e-9);
  EXPECT_NEAR(n->getPosition().x, 10, 1e-9);
}

}  // namespace
