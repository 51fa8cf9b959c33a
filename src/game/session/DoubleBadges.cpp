/*
 * Builds the double-reward badges and puts them on or takes them off other nodes. getFlaSprite
 * turns a name into a new sprite, the building functions choose that name from an id, and the
 * update functions compare what a node holds with what it should hold. No list of placed badges is
 * kept: each carries a node name made from its own, and heldBadge finds it by that. Whether an
 * activity runs is asked of the caller's test on each call.
 */
#include "game/session/DoubleBadges.h"

#include <vector>

#include "platform/engine/ActionInterval.h"
#include "platform/engine/ui/ImageView.h"

namespace game::double_badges {

namespace {

constexpr const char* kHeld = "activity_double:";  // a holder's badge, by name
constexpr const char* kItemDouble = "trial_huodong_item_double";
constexpr const char* kOtherMulti = "trial_huodong_other_mulit";

engine::NodePtr image(const std::string& name) {
  auto view = engine::ui::ImageView::create(getUrl(name));
  view->setTouchEnabled(false);
  view->setAnchorPoint({0, 0});
  return view;
}

void addAt(const engine::NodePtr& parent, engine::NodePtr child, engine::Vec2 at) {
  child->setPosition(at);
  parent->addChild(std::move(child));
}

// An empty test counts as nothing running; calling an empty std::function would throw.
bool runs(const Running& running, const char* name) { return running && running(name); }

}  // namespace

engine::NodePtr getFlaSprite(const std::optional<std::string>& name, const Running& running) {
  if (!name) return nullptr;
  const std::string& n = *name;
  if (n == trial_double_all) {
    auto bg = image("bg_trial_main");
    std::vector<const char*> on;
    for (const char* a : {kItemDouble, kOtherMulti}) {
      if (runs(running, a)) on.push_back(a);
    }
    // Two running activities stack their labels at y 73 and 49; a single one sits halfway, at 61.
    // With none the bare background is returned.
    if (on.size() == 2) {
      addAt(bg, image(on[0]), {68, 73});
      addAt(bg, image(on[1]), {68, 49});
    } else if (on.size() == 1) {
      addAt(bg, image(on[0]), {68, 61});
    }
    return bg;
  }
  if (n == copy_double_all) return image("fla_double");
  if (n == normal_double_all) return image("fla_double_copy");
  if (n == kItemDouble || n == kOtherMulti) {
    auto bg = image("bg_trial");
    addAt(bg, image(n), {75, 28});
    return bg;
  }
  if (n == "building_type_water_activity" || n == "building_type_gold_activity") return image("fla_sale");
  // A name without a case above is itself the picture's file name.
  return image(n);
}

bool checkIsOpenBuilding(int id, bool copy, const Running& running) {
  if (copy) return runs(running, "copy_money_factor") || runs(running, "copy_item_double");
  if (id == 8003) return runs(running, kItemDouble) || runs(running, kOtherMulti);
  if (id == 1006) return runs(running, "building_type_gold_activity");
  if (id == 1005) return runs(running, "building_type_water_activity");
  return false;
}

engine::NodePtr getBuildViewFla(int id, bool copy, const Running& running) {
  if (!checkIsOpenBuilding(id, copy, running)) return nullptr;
  if (copy) return getFlaSprite(std::string(copy_double_all), running);
  // Only 8003, 1006 and 1005 get past the check above, so the second choice stands for the last
  // two.
  return getFlaSprite(std::string(id == 8003 ? trial_double_all : normal_double_all), running);
}

engine::Vec2 getFlaPosInBuilding(int id, engine::Vec2 namePos, bool copy) {
  if (copy) return {8, 97};
  if (id == 8003) return {namePos.x - 50, namePos.y - 18};
  if (id == 1006 || id == 1005) return {namePos.x - 35, namePos.y + 21};
  // Other ids have no badge from getBuildViewFla, so this position goes unused with it.
  return {0, 0};
}

std::string heldName(const std::string& name) { return kHeld + name; }

engine::NodePtr heldBadge(const engine::NodePtr& node, const std::string& name) {
  return node ? node->getChildByName(heldName(name)) : nullptr;
}

void updateTargetFla(const engine::NodePtr& node, const std::optional<std::string>& name, engine::Vec2 at,
                     const Running& running) {
  if (!node || !name) return;
  auto held = heldBadge(node, *name);
  const bool open = runs(running, name->c_str());
  // Acts only when the two disagree, so it can be called repeatedly.
  if (open && !held) {
    if (auto badge = getFlaSprite(name, running)) {
      badge->setName(heldName(*name));
      addAt(node, badge, at);
    }
  } else if (!open && held) {
    held->removeFromParent();
  }
}

void updateTargetFlaByUrl(const engine::NodePtr& node, const std::optional<std::string>& name, bool show,
                          engine::Vec2 at, bool bob, const Running& running) {
  if (!node || !name) return;
  auto held = heldBadge(node, *name);
  // A badge already held stays as it is; a changed position or bob setting takes effect only after
  // it was removed and added again.
  if (show && !held) {
    auto badge = getFlaSprite(name, running);
    if (!badge) return;
    badge->setName(heldName(*name));
    addAt(node, badge, at);
    if (bob) {
      // One second up by 10 and one second down by 10 end where they began, so the badge does not
      // drift.
      badge->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::MoveBy::create(1.0, {0, 10}), engine::MoveBy::create(1.0, {0, -10}))));
    }
  } else if (!show && held) {
    held->stopAllActions();
    held->removeFromParent();
  }
}

}  // namespace game::double_badges
