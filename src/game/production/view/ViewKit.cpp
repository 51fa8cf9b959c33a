/*
 * Small helpers shared by the production windows and bubbles: text and picture access, click
 * trails, the idle bobbing and the four-piece flight. The node helpers accept a null node or one
 * of another kind and then do nothing or return an empty text, so callers can pass looked-up
 * fields straight in.
 */
#include "game/production/view/ViewKit.h"

#include <cstdio>

#include "core/Services.h"
#include "manager/ActionMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Text.h"
#include "ui/ScatterEffects.h"
#include "ui/ports/EffectLayer.h"

namespace game::production_view {

namespace {
constexpr int kBobTag = 0x5b0b;
}


std::string textOf(const engine::NodePtr& n) {
  auto t = std::dynamic_pointer_cast<engine::ui::Text>(n);
  return t ? t->getString() : std::string();
}


void setFile(const engine::NodePtr& n, const std::string& file) {
  if (auto i = std::dynamic_pointer_cast<engine::ui::ImageView>(n)) i->loadTexture(file);
}


void trail(const std::string& text) { manager::saveTrail("UI", text); }

// For example, "HolyProdCount" and "confirm" give "[HolyProdCount] click [confirm]".
std::string clickText(std::string_view who, std::string_view what) {
  return "[" + std::string(who) + "] click [" + std::string(what) + "]";
}

engine::NodePtr topBarIcon(const std::string& counter) {
  auto* targets = core::Services::current().find<manager::TipsRewardPort>();
  return targets ? targets->getIconView(counter) : nullptr;
}

void bob(const engine::NodePtr& n, engine::Vec2 rest) {
  if (!n) return;
  // Stops only the earlier bobbing, found by its tag. Since the moves are relative, the position
  // is then reset; otherwise a stop in mid-move would shift the node a little each time.
  n->stopActionByTag(kBobTag);
  n->setPosition(rest);
  auto a = engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveBy::create(0.3, {0, 2}), engine::MoveBy::create(0.3, {0, -2})));
  a->setTag(kBobTag);
  n->runAction(a);
}

void flyFour(const std::string& frame, engine::Vec2 from, engine::Vec2 to, std::function<void()> each,
             std::function<void()> done) {
  // Without an effect layer nothing flies and each is not called, but done still runs, at once and
  // before this returns. The bubbles depend on it to start their poll again.
  if (!ui::effectLayer().getLayer()) {
    if (done) done();
    return;
  }
  ui::a_diverse_move_SpeedDown(frame, from, nullptr, 80, 0.1, 4, to, each, done);
}

}  // namespace game::production_view
