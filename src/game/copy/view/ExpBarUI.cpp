/*
 * Plays team experience gains as a filling bar with a glow at the end of the fill. playEffect
 * starts one gain, and playStep runs its steps one after another through action callbacks. After
 * the last step playQueued takes the next gain from TeamMgr's levelUpActions; with none left,
 * onClose fades the bar out and clear removes it. isAction stays set from the first step to clear,
 * so a second playEffect in between does nothing. The per-frame timer holds a raw this, so clear
 * and the destructor both stop it.
 */
#include "game/copy/view/ExpBarUI.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/Display.h"
#include "display/UIFactory.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "ui/UIClass.h"

namespace game {

namespace ET = core::EventType;

namespace {

void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}

TeamMgr* findTeam() { return core::Services::current().find<TeamMgr>(); }

}  // namespace

// The sum is done in double, so 50 of 200 gives 25 and 250 of 200 gives 125, which is clamped to
// 100. The early return also covers a negative maximum and keeps zero out of the division.
double ExpBarUI::percentOf(std::int64_t xp, std::int64_t maxXp) {
  if (maxXp <= 0) return 100;
  return std::clamp(100.0 * static_cast<double>(xp) / static_cast<double>(maxXp), 0.0, 100.0);
}

// An empty list is no change, and neither is a single step from 40 to 40. Two or more steps count
// without comparing their experience.
bool ExpBarUI::realChange(const LevelUpSteps& steps) {
  return steps.size() > 1 || (steps.size() == 1 && steps[0].oldXp != steps[0].xp);
}

ExpBarUI::~ExpBarUI() {
  // The service root or either manager may be gone by the time the bar dies, so each is looked up
  // and tested.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>(); events && onScene_) events->removeListener(ET::SceneShow, onScene_);
  if (auto* timers = root->find<core::TimerMgr>()) timers->killPerFrame(this);
}

void ExpBarUI::ctor() {
  tree = ui::getLayout(kLayout);
  if (tree) {
    tree->setAnchorPoint({0.5, 0.5});
    addChild(tree);
    progress_bar = ui::fieldOf(*tree, "progress_bar");
    pre_lev = ui::fieldOf(*tree, "pre_lev");
    after_lev = ui::fieldOf(*tree, "after_lev");
  }
  if (progress_bar) {
    const engine::Size s = progress_bar->getContentSize();
    left = display::UIFactory::getLeftProgressBar("copy_exp_progress.png", progress_bar, s.width / 2, s.height / 2);
    left->setPercentage(0);
    light = display::Sprite::createWithSpriteFrameName("copy_exp_light.png");
    light->setVisible(false);
    progress_bar->addChild(light, 2);
  }
  setPosition(display::x(), display::y() + kRaise);
  setVisible(false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  onScene_ = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto bar = std::dynamic_pointer_cast<ExpBarUI>(weak.lock())) bar->clear();
  });
  core::eventMgr().addListener(ET::SceneShow, onScene_);
}

void ExpBarUI::playEffect(const LevelUpSteps& steps, bool fadeIn) {
  if (isAction) return;
  isAction = true;
  setVisible(true);
  if (!fadeIn) {
    playStep(steps, 0);
    return;
  }
  // The bar and its fill are faded in by separate actions of equal length, and the first step
  // starts once the bar's own fade has ended.
  setOpacity(0);
  if (left) left->setOpacity(0);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (left) left->runAction(engine::FadeIn::create(kFade));
  runAction(engine::Sequence::create(engine::FadeIn::create(kFade), engine::CallFunc::create([weak, steps] {
                                       if (auto bar = std::dynamic_pointer_cast<ExpBarUI>(weak.lock()))
                                         bar->playStep(steps, 0);
                                     })));
}

// Takes the steps by value: the callback that passes them belongs to an action on the fill, and
// stopAllActions below may discard that action.
void ExpBarUI::playStep(LevelUpSteps steps, std::size_t index) {
  if (index >= steps.size()) {
    core::timerMgr().killPerFrame(this);
    if (!playQueued(false)) onClose();
    return;
  }
  const LevelUpStep& step = steps[index];
  setText(pre_lev, std::to_string(step.level));
  setText(after_lev, std::to_string(step.next_level));
  if (light) light->setVisible(true);
  if (!left) {
    // Without a fill there is nothing to animate, so the call jumps past the last step. The size
    // is read before the move, which may empty the list.
    const std::size_t end = steps.size();
    playStep(std::move(steps), end);
    return;
  }
  const double from = percentOf(step.oldXp, step.max_xp);
  const double to = percentOf(step.xp, step.max_xp);
  left->stopAllActions();
  left->setPercentage(from);
  followFill();
  core::timerMgr().callPerFrame(this, [this](double) { followFill(); });
  std::weak_ptr<engine::Node> weak = weak_from_this();
  left->runAction(engine::Sequence::create(
      engine::ProgressFromTo::create(kRun, from, to), engine::DelayTime::create(kHold),
      engine::CallFunc::create([weak, steps, index] {
        if (auto bar = std::dynamic_pointer_cast<ExpBarUI>(weak.lock())) bar->playStep(steps, index + 1);
      })));
}

void ExpBarUI::followFill() {
  if (!left || !light || !progress_bar) return;
  const engine::Size s = progress_bar->getContentSize();
  const engine::Size f = left->getContentSize();
  // The fill is centred in the bar. With a bar of 400 and a fill of 300, x0 is 50, and at 50
  // percent the glow stands at 200.
  const double x0 = s.width / 2 - f.width / 2;
  light->setPosition(x0 + f.width * left->getPercentage() / 100, s.height / 2);
}

// The oldest queued gain, when it is worth playing; queued gains that are not are dropped.
bool ExpBarUI::playQueued(bool fadeIn) {
  auto* team = findTeam();
  if (!team) return false;
  while (!team->levelUpActions.empty()) {
    // The loop relies on this call taking the entry off the queue; otherwise a skipped gain would
    // come round forever.
    LevelUpSteps next = team->getLevelUpInfo(true);
    if (!realChange(next)) continue;
    // playEffect returns at once while this flag is set, so it is lowered just before the next
    // gain starts.
    isAction = false;
    playEffect(next, fadeIn);
    return true;
  }
  return false;
}

// The queue is asked again after the wait and once more after the fade, because gains can arrive
// during both. Only the second time does the next gain fade in, since the bar is transparent by
// then.
void ExpBarUI::onClose() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::dynamic_pointer_cast<ExpBarUI>(weak.lock()); };
  runAction(engine::Sequence::create(
      engine::DelayTime::create(kCloseWait), engine::CallFunc::create([self] {
        auto bar = self();
        if (!bar || bar->playQueued(false)) return;
        if (bar->left) bar->left->runAction(engine::FadeOut::create(kFade));
        if (bar->light) bar->light->setVisible(false);
        bar->runAction(engine::Sequence::create(engine::FadeOut::create(kFade), engine::CallFunc::create([self] {
                                                  auto me = self();
                                                  if (!me || me->playQueued(true)) return;
                                                  me->clear();
                                                })));
      })));
}

void ExpBarUI::clear() {
  if (auto* team = findTeam()) team->levelUpActions.clear();
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killPerFrame(this);
  stopAllActions();
  if (left) left->stopAllActions();
  const bool wasShown = isAction || isVisible();
  isAction = false;
  setVisible(false);
  // The parent may hold the last reference, so what follows uses the local wasShown and no member.
  if (getParent()) removeFromParent();
  if (wasShown) core::eventMgr().dispatch(ET::showLevelUp);
}

}  // namespace game
