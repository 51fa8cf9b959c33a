/*
 * Runs scatter, gather, pop-in, fade and pulse effects by giving nodes engine actions and timers,
 * and reports progress later through optional callbacks. The scatter functions work with clones of
 * a template widget, while a_four_move and a_copy_move move the caller's own nodes and remove them
 * at the end. Targets are in the coordinates of the nodes' parent. a_scale_seq and showScaleEffect
 * also use timers, which hold their nodes weakly and stop themselves. The opacity and fade
 * functions walk a tree recursively and act on a widget's virtual renderer rather than on the
 * widget itself.
 */
#include "ui/ScatterEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "core/Assert.h"
#include "core/TimerMgr.h"
#include "display/ProgramMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "ui/ports/EffectLayer.h"
#include "utils/MathUtil.h"

namespace ui {

using namespace engine;

namespace {

double rnd(std::int64_t lo, std::int64_t hi) {
  return static_cast<double>(core::MathUtil::random(lo, hi));
}

double rad(double deg) {
  return deg * std::numbers::pi / 180.0;
}

// The signs of the swerve match the quadrant, so a copy drifts towards the target's side before it
// flies in. Quadrant 3, for instance, gives a negative x and a positive y.
Vec2 swerveFor(int quadrant) {
  switch (quadrant) {
    case 1:
      return {rnd(50, 70), rnd(80, 90)};
    case 2:
      return {rnd(50, 70), rnd(-90, -80)};
    case 3:
      return {rnd(-80, -50), rnd(80, 90)};
    default:
      return {rnd(-70, -50), rnd(-90, -80)};
  }
}

FiniteActionPtr call(const Each& fn) {
  return CallFunc::create([fn] {
    if (fn) fn();
  });
}

}  // namespace

// The numbering is not the usual counter-clockwise one: (3, -4) gives 2, (-3, 4) gives 3 and (0,
// 0) gives 1.
int quadrantOf(Vec2 d) {
  if (d.x >= 0) return d.y >= 0 ? 1 : 2;
  return d.y >= 0 ? 3 : 4;
}

// Spreads the copies evenly around a circle from a random start angle, then lets them swerve and
// fly to the target. With 4 copies and a base of 30 degrees the angles are 120, 210, 300 and 30.
// The quadrant is taken from the node towards the target. When count is 0 or less the node is
// still removed and neither callback runs.
void a_move_SpeedDown(engine::ui::Widget* node, Node* parent, double radius, double t, int count,
                      Vec2 target, const Each& each, const Each& done) {
  if (!node || !parent) return;
  const int quadrant = quadrantOf(target - node->getPosition());
  const double base = rnd(0, 360);
  std::vector<std::pair<NodePtr, FiniteActionPtr>> runs;
  for (int i = 1; i <= count; ++i) {
    auto copy = node->clone();
    parent->addChild(copy);
    const double a = rad(std::fmod(base + 360.0 / count * i, 360.0));
    // Only the last copy carries done, so it runs once, after that copy's own each. The copies
    // share the same total time of t + 0.7 seconds.
    Each last = i == count ? done : Each{};
    auto arrive = CallFunc::create([copy = copy.get(), each, last] {
      copy->removeFromParent(true);
      if (each) each();
      if (last) last();
    });
    runs.emplace_back(
        copy, Sequence::create(MoveBy::create(t, {std::cos(a) * radius, std::sin(a) * radius}),
                               EaseSineOut::create(MoveBy::create(0.4, swerveFor(quadrant))),
                               EaseSineIn::create(MoveTo::create(0.3, target)), arrive));
  }
  // If the parent held the last reference the node is gone after this, so it must not be used
  // below. The copies start only now, all together.
  node->removeFromParent(true);
  for (auto& [copy, action] : runs) copy->runAction(action);
}

void a_diverse_move_SpeedDown(const std::string& frameName, Vec2 start, Node* parent, double radius,
                              double t, int count, Vec2 target, const Each& each,
                              const Each& done) {
  // Declared outside the branch because parent is only a raw pointer into it; the layer has to
  // stay referenced until the function ends.
  NodePtr layer;
  if (!parent) {
    layer = effectLayer().getLayer();
    parent = layer.get();
  }
  if (!parent) return;
  auto image = engine::ui::ImageView::create(frameName, engine::ui::TextureResType::kPlist);
  image->setPosition(start);
  parent->addChild(image);
  // The image must already be placed and added here, as its position decides the quadrant. It
  // serves as the template and is removed by this call.
  a_move_SpeedDown(image.get(), parent, radius, t, count, target, each, done);
}

// Uses the same even spread as a_move_SpeedDown but has no second leg and no callback: the copies
// stay on the parent where they land, and the original is hidden, not removed.
void a_copy_disperse(engine::ui::Widget* node, Node* parent, double radius, double t, int count) {
  if (!node || !parent) return;
  const double base = rnd(0, 360);
  for (int i = 1; i <= count; ++i) {
    auto copy = node->clone();
    parent->addChild(copy);
    const double a = rad(std::fmod(base + 360.0 / count * i, 360.0));
    copy->runAction(
        EaseSineIn::create(MoveBy::create(t, {std::cos(a) * radius, std::sin(a) * radius})));
  }
  node->setVisible(false);
}

namespace {
// The fly-out offsets of the four nodes, by quadrant.
constexpr Vec2 kFourPaths[4][4] = {
    {{-80, 30}, {80, 0}, {-50, 100}, {-10, -10}},
    {{10, 10}, {10, 10}, {10, 10}, {10, 10}},
    {{-120, 20}, {-40, -30}, {10, 80}, {30, 10}},
    {{10, 10}, {10, 10}, {10, 10}, {10, 10}},
};
}  // namespace

void a_four_move(const std::vector<Node*>& nodes, double t1, double t2,
                 const core::Value& /*ignored*/, Vec2 target, const Each& each, const Each& done) {
  const int quadrant = quadrantOf(target);
  const double signX = quadrant == 3 || quadrant == 4 ? -1 : 1;
  const double signY = quadrant == 2 || quadrant == 4 ? -1 : 1;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    Node* n = nodes[k];
    if (!n) continue;
    // Node 0 in quadrant 1, for example, moves by (-80, 30) + (50, 50) = (-30, 80).
    const Vec2 out = kFourPaths[quadrant - 1][k % 4] + Vec2{50, 50};
    const Vec2 swerve{signX * rnd(20, 30), signY * rnd(20, 30)};
    n->runAction(Sequence::create(MoveBy::create(t1, out), MoveBy::create(0.5, swerve),
                                  MoveTo::create(t2, target), CallFunc::create([n, each, done] {
                                    n->removeFromParent(true);
                                    if (each) each();
                                    if (done) done();
                                  })));
  }
}

void a_copy_move(const std::vector<Node*>& nodes, double d, double d2, double t1, double t2,
                 Vec2 offset, const Each& each, const Each& done) {
  if (nodes.empty()) return;
  const double ox = offset.x, oy = offset.y;
  auto removal = [each](Node* n) {
    return CallFunc::create([n, each] {
      n->removeFromParent(true);
      if (each) each();
    });
  };
  for (std::size_t k = 0; k < nodes.size() && k < 4; ++k) {
    Node* n = nodes[k];
    if (!n) continue;
    switch (k) {
      case 0:
        n->runAction(Sequence::create(MoveBy::create(t1, {0, d}), DelayTime::create(0.2),
                                      MoveBy::create(t2 - 0.2, {ox, oy - d}), removal(n)));
        break;
      case 1:
        n->runAction(Sequence::create(MoveBy::create(t1, {-d, d2}), DelayTime::create(0.2),
                                      MoveBy::create(t2, {ox + d, oy}), removal(n)));
        break;
      case 2:
        n->runAction(Sequence::create(MoveBy::create(t1, {d, 0}), DelayTime::create(0.2),
                                      MoveBy::create(t2, {ox - d, oy}), removal(n)));
        break;
      default:
        // done hangs on this node alone, so it needs a non-null fourth node to be called; it runs
        // before the node's removal and its each.
        n->runAction(Sequence::create(MoveBy::create(t1, {0, -d}), DelayTime::create(0.2),
                                      MoveBy::create(t2 + 0.2, {ox, oy + d}), call(done),
                                      removal(n)));
        break;
    }
  }
}

void a_scale_seq(const std::vector<Node*>& nodes, double scale, double t, const Each& done) {
  struct State {
    // Weak, because a node may be destroyed before its turn comes. Such a slot still uses up its
    // tick.
    std::vector<std::weak_ptr<Node>> nodes;
    std::size_t next = 0;
    core::TimerId id = 0;
  };
  auto st = std::make_shared<State>();
  for (Node* n : nodes) st->nodes.push_back(n ? n->weak_from_this() : std::weak_ptr<Node>{});
  st->id = core::timerMgr().startTimer(
      [st, scale, t, done](double) {
        // The end is tested before a node is taken, so done gets a tick of its own: with 3 nodes,
        // ticks 1 to 3 start them and tick 4 calls done. The interval is longer than t, so each
        // bounce has its time before the next tick. An empty list calls done on the first tick.
        if (st->next >= st->nodes.size()) {
          st->id = core::timerMgr().killTimer(st->id);
          if (done) done();
          return;
        }
        if (auto n = st->nodes[st->next++].lock()) {
          n->setVisible(true);
          n->runAction(EaseBounceOut::create(ScaleTo::create(t, scale)));
        }
      },
      t + 0.05);
}

namespace {
Node* rendererOf(Node* node) {
  auto* w = dynamic_cast<engine::ui::Widget*>(node);
  return w ? w->getVirtualRenderer() : nullptr;
}
}  // namespace

// Stops at the first node that is not a widget, so widgets below a plain node keep their opacity.
// setUIOpacityAll goes on through such nodes and sets them too.
void setUiOpacity(Node* node, std::uint8_t opacity) {
  if (!node || !engine::ui::isWidget(*node)) return;
  if (Node* r = rendererOf(node)) r->setOpacity(opacity);
  for (const auto& c : node->getChildren()) setUiOpacity(c.get(), opacity);
}

void setUIOpacityAll(Node* node, std::uint8_t opacity) {
  if (!node) return;
  if (engine::ui::isWidget(*node)) {
    if (Node* r = rendererOf(node)) r->setOpacity(opacity);
  } else {
    node->setOpacity(opacity);
  }
  for (const auto& c : node->getChildren()) setUIOpacityAll(c.get(), opacity);
}

// Prunes the walk at plain nodes, as setUiOpacity does. Each renderer runs its own fade, so done
// is called once per renderer and receives that renderer, not the widget: a panel with two
// buttons, each with a renderer, gives three calls.
void setUIFade(Node* node, FadeKind kind, double t, std::optional<double> extra,
               const std::function<void(Node*)>& done) {
  if (!node || !engine::ui::isWidget(*node)) return;
  if (Node* r = rendererOf(node)) {
    FiniteActionPtr fade;
    switch (kind) {
      case FadeKind::kFadeIn:
        fade = FadeIn::create(t);
        break;
      case FadeKind::kFadeOut:
        fade = FadeOut::create(t);
        break;
      case FadeKind::kFadeTo:
        core::gcAssert(extra.has_value(), "setUIFade: a fade to needs its opacity");
        // Clamped before the cast, since a value outside 0 to 255 does not fit the byte: 300
        // becomes 255.
        fade = FadeTo::create(t, static_cast<std::uint8_t>(std::clamp(*extra, 0.0, 255.0)));
        break;
    }
    if (done) {
      r->runAction(Sequence::create(fade, CallFuncN::create(done)));
    } else {
      r->runAction(fade);
    }
  }
  for (const auto& c : node->getChildren()) setUIFade(c.get(), kind, t, extra, done);
}

void showScaleEffect(Node* node) {
  // A node in mid-effect is left alone; otherwise its enlarged, shifted position would be recorded
  // as the resting one.
  if (!node || node->getNumberOfRunningActions() > 0) return;
  const Vec2 pos = node->getPosition();
  const Vec2 anchor = node->getAnchorPoint();
  const bool corner = anchor.x == 0 && anchor.y == 0;
  if (corner) {
    const Size sz = node->getContentSize();
    // Scaling from the corner would push the node up and to the right, so it moves back by half
    // the growth: (10, 5) for a 100x50 node. Scale and position are set at once, so the first
    // Spawn merely holds them and the second brings the node back.
    const Vec2 p1 = pos - Vec2{sz.width * 0.1, sz.height * 0.1};
    node->setScale(1.2);
    node->setPosition(p1);
    node->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(0.1, 1.2), MoveTo::create(0.1, p1)),
                         Spawn::create(ScaleTo::create(0.1, 1.0), MoveTo::create(0.1, pos))));
  } else {
    node->runAction(Sequence::create(ScaleTo::create(0.1, 1.2), ScaleTo::create(0.1, 1.0)));
  }
  struct Pulse {
    core::TimerId id = 0;
    int tick = 0;
  };
  auto pulse = std::make_shared<Pulse>();
  std::weak_ptr<Node> weak = node->weak_from_this();
  pulse->id = core::timerMgr().startTimer(
      [pulse, weak](double) {
        // One light factor per tick; the last one returns the node to its normal brightness.
        static constexpr double kFactors[] = {1.3, 1.6, 1.3, 1.0};
        auto n = weak.lock();
        if (!n || pulse->tick >= 4) {
          pulse->id = core::timerMgr().killTimer(pulse->id);
          return;
        }
        display::programMgr().setLight(n.get(), kFactors[pulse->tick++]);
        if (pulse->tick >= 4) pulse->id = core::timerMgr().killTimer(pulse->id);
      },
      0.05);
  // Shares the pulse with the timer so that leaving the scene can stop it. An effect cut short
  // would otherwise leave the node enlarged, shifted or lit. The position is put back only in the
  // corner case, the only one that changes it.
  node->setNodeEventHandler([pulse, pos, corner](Node& n, NodeEvent e) {
    if (e != NodeEvent::kExit) return;
    pulse->id = core::timerMgr().killTimer(pulse->id);
    n.setScale(1);
    if (corner) n.setPosition(pos);
    display::programMgr().setLight(&n, 1.0);
  });
}

}  // namespace ui
