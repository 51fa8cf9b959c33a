/*
 * Builds and animates four widgets of the copy's display: the boss name plate, the picture of the
 * copy's name, the percent counter and the progress bar. The counter and the bar aren't passed a
 * position; they read the walk in copyData(), so the model must be updated before they are asked
 * to redraw. Each remembers the value it last headed for and animates from there. For the bar,
 * onShow must run before showProgress, since it sets the length and the starting percentage.
 */
#include "game/copy/view/CopyWidgets.h"

#include <algorithm>
#include <cmath>

#include "core/Command.h"
#include "core/Services.h"
#include "display/Display.h"
#include "game/copy/CopyData.h"
#include "game/copy/CopyRules.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionEase.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"
#include "server/tables/BattleTables.h"
#include "trans/gen/Constants.h"
#include "ui/UIClass.h"

namespace game {

namespace c = trans::consts;

namespace {

// Layout fields can be either kind of text node. A null or other node is ignored, so a widget
// whose layout failed to load can still be written to.
void setText(const engine::NodePtr& n, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(n)) t->setString(text);
  else if (auto a = std::dynamic_pointer_cast<engine::ui::TextAtlas>(n)) a->setString(text);
}

std::string prevScene() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  return scenes ? scenes->prev_scene_name() : std::string();
}

}  // namespace

// --- CopyBossName -----------------------------------------------------------------------

void CopyBossName::ctor() {
  auto tree = ui::getLayout(kLayout);
  // Without a layout the plate stays empty, and setName has no effect because txt_boss_name is
  // null.
  if (!tree) return;
  tree->setAnchorPoint({0.5, 0.5});
  addChild(tree);
  txt_boss_name = ui::fieldOf(*tree, "txt_boss_name");
  height = tree->getContentSize().height;
  setContentSize(tree->getContentSize());
}

void CopyBossName::setName(const std::string& text) { setText(txt_boss_name, text); }

// --- CopyName ---------------------------------------------------------------------------

void CopyName::ctor() {
  bg = display::Sprite::createWithSpriteFrameName("copy_img_boss_bg.png");
  addChild(bg);
  setContentSize(bg->getContentSize());
  setPosition(kX, kY);
}

// Copies of one group share a picture, so the file name is the group and not the copy id.
std::string CopyName::imagePath(std::uint32_t copyId) {
  return "image/copyName/" + std::to_string(copyrules::groupOf(copyId)) + ".png";
}

void CopyName::setName(std::uint32_t copyId) {
  // The old picture has to go first, or the two names would lie on top of each other.
  if (copyName) copyName->removeFromParent();
  copyName = display::Sprite::create(imagePath(copyId));
  addChild(copyName, 1);
}

void CopyName::showStart() {
  if (!copyName) return;
  // An unfinished flight would otherwise go on moving the picture after its new place is set.
  copyName->stopAllActions();
  // Coming from the map, the name starts at three times its size, waits a second and then takes
  // half a second to reach (0, 5) at normal size. From elsewhere it is put there at once.
  if (prevScene() == "copyUI") {
    copyName->setScale(3);
    copyName->setPosition(-120, -300);
    copyName->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0),
        engine::Spawn::create(engine::ScaleTo::create(0.5, 1), engine::MoveTo::create(0.5, {0, 5}))));
  } else {
    copyName->setScale(1);
    copyName->setPosition(0, 5);
  }
}

// --- CopyProgress -----------------------------------------------------------------------

void CopyProgress::ctor() {
  if (auto tree = ui::getLayout(kLayout)) {
    addChild(tree);
    setContentSize(tree->getContentSize());
    atl_progress = ui::fieldOf(*tree, "atl_progress");
    effect = ui::fieldOf(*tree, "effect");
    if (effect) effect->setVisible(false);
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto& cmd = core::command();
  // The command name is shared by all counters, so a new one takes it over from whichever held it
  // before.
  if (cmd.isBound("CopyProgress update")) cmd.unbind("CopyProgress update");
  cmd.bind("CopyProgress update", [weak](const core::Command::Args&) {
    if (auto self = std::dynamic_pointer_cast<CopyProgress>(weak.lock())) self->updateNum(true);
    return core::Value();
  });
  // Writes the present value without counting and gives prevNum its starting point for the first
  // animated update.
  updateNum(false);
}

void CopyProgress::dispose() {
  if (auto* cmd = core::Services::current().find<core::Command>(); cmd && cmd->isBound("CopyProgress update"))
    cmd->unbind("CopyProgress update");
}

int CopyProgress::percent(std::int64_t posi, std::size_t chunks) {
  if (chunks == 0 || posi <= 0) return 0;
  // Whole-number division rounds down and the result stops at 100: position 3 of 8 chunks gives
  // 37, and 9 of 8 gives 112, cut to 100.
  return static_cast<int>(std::min<std::int64_t>(100, (100 * posi) / static_cast<std::int64_t>(chunks)));
}

void CopyProgress::write(int value) { setText(atl_progress, std::to_string(value) + "/"); }

void CopyProgress::updateNum(bool animated) {
  const auto& walk = copyData().copy;
  const int now = walk ? percent(walk->posi, walk->chunk.size()) : 0;
  // Ends a count still running, whose remaining callbacks would otherwise overwrite the newer
  // number.
  stopAllActions();
  if (!animated) {
    prevNum = now;
    write(now);
    return;
  }
  const int from = prevNum;
  // Moves to the target at once, not when the count ends. If a count from 20 to 40 is cut short at
  // 30, the next one starts from 40.
  prevNum = now;
  if (effect) effect->setVisible(true);
  // The number counts up in ten steps over the half second.
  std::vector<engine::FiniteActionPtr> steps;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (int i = 1; i <= 10; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target: from 20 to 45
    // the first step shows 22, the third 27 and the tenth 45.
    const int shown = from + (now - from) * i / 10;
    steps.push_back(engine::DelayTime::create(kCount / 10));
    steps.push_back(engine::CallFunc::create([weak, shown] {
      if (auto self = std::dynamic_pointer_cast<CopyProgress>(weak.lock())) self->write(shown);
    }));
  }
  steps.push_back(engine::CallFunc::create([weak] {
    if (auto self = std::dynamic_pointer_cast<CopyProgress>(weak.lock()); self && self->effect)
      self->effect->setVisible(false);
  }));
  runAction(engine::Sequence::create(std::move(steps)));
}

// --- CopyProgressUI ---------------------------------------------------------------------

void CopyProgressUI::ctor(const engine::NodePtr& owner) {
  // Only remembers the owner; the bar isn't attached to it until showProgress has something to
  // show.
  parent = owner;
  setContentSize({kWidth, kHeight});
  setAnchorPoint({0.5, 0.5});
  auto back = display::Sprite::create("image/ui/CopyProgressUI/cpu_bg.png");
  back->setPosition(kWidth / 2, kHeight / 2);
  addChild(back);
  auto timer = engine::ProgressTimer::create(display::Sprite::create("image/ui/CopyProgressUI/cpu_progress.png"));
  timer->setType(engine::ProgressTimer::Type::kBar);
  // The fixed point at the left edge and a change rate in x only make the bar fill from left to
  // right at full height.
  timer->setMidpoint({0, 0.5});
  timer->setBarChangeRate({1, 0});
  timer->setPosition(kWidth / 2, kHeight / 2);
  addChild(timer, 1);
  progress = timer;
  role = display::Node::create();
  addChild(role, 3);
}

// Searches backwards for the last fight and returns the number of steps before it: with fights at
// chunks 3 and 8 the length is 7. The result is at least 1, also without a walk or a fight,
// because it is used as a divisor.
std::int64_t CopyProgressUI::lengthOf() {
  const auto& walk = copyData().copy;
  if (!walk) return 1;
  for (std::size_t i = walk->chunk.size(); i > 0; --i) {
    if (walk->chunk[i - 1].cate == c::kCopyEventTypeFightMeet) return std::max<std::int64_t>(1, std::int64_t(i) - 1);
  }
  return 1;
}

// Spreads len steps evenly over kBar, so step 0 lies at the left end, step len at the right end
// and step 3 of 6 halfway.
double CopyProgressUI::xOf(std::int64_t q, std::int64_t len) {
  const double n = static_cast<double>(std::max<std::int64_t>(1, len));
  return kOff + kBar * static_cast<double>(q) / n - 216.5 + kWidth / 2;
}

void CopyProgressUI::onShow() {
  length = lengthOf();
  const auto& walk = copyData().copy;
  if (!walk) return;
  // i counts chunks from 1, and chunk i is reached after i - 1 steps. The loop goes to length + 1
  // because the last fight is that chunk: with length 7 it is chunk 8, and its icon lands at step
  // 7, the right end.
  for (std::int64_t i = 1; i <= length + 1 && i <= std::int64_t(walk->chunk.size()); ++i) {
    const auto& chunk = walk->chunk[std::size_t(i - 1)];
    if (chunk.cate != c::kCopyEventTypeFightMeet) continue;
    auto monster = server::findMonster(chunk.objid);
    // A monster without a table row or type gets the ordinary icon. boss being true also proves
    // the pointer valid for the avatar test below.
    const bool boss = monster && monster->type && static_cast<int>(*monster->type) == 2;
    auto icon = display::Sprite::createWithSpriteFrameName(boss ? "cpu_icon_boss.png" : "cpu_icon_monster.png");
    icon->setPosition(xOf(i - 1, length), kHeight / 2);
    addChild(icon, 2);
    if (boss && monster->avatar) {
      auto face = display::Sprite::create(MonsterData::getAvatarUrl(*monster->avatar));
      face->setScale(0.7);
      face->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
      icon->addChild(face);
    }
  }
  // The starting state is set directly, without animation, and curr becomes the base for the next
  // one.
  curr = 100.0 * walk->posi / static_cast<double>(length);
  if (auto timer = std::dynamic_pointer_cast<engine::ProgressTimer>(progress)) timer->setPercentage(curr);
  role->setPosition(xOf(walk->posi, length), kHeight / 2);
}

void CopyProgressUI::setProgress(double duration, double percentage) {
  // The animation needs the old curr as its starting value, so curr is replaced only afterwards.
  if (progress) progress->runAction(engine::ProgressFromTo::create(duration, curr, percentage));
  curr = percentage;
}

void CopyProgressUI::showProgress() {
  const auto& walk = copyData().copy;
  // Past the last fight the bar has nothing left to measure and is not shown.
  if (!walk || walk->posi > length) return;
  const double next = 100.0 * walk->posi / static_cast<double>(length);
  // Comparing doubles exactly works here because curr comes from the same formula, so an unchanged
  // position gives an equal value and the bar stays away.
  if (next == curr) return;
  auto owner = parent.lock();
  if (!owner) return;
  // The bar takes itself off its parent after each showing, so it normally has to be attached
  // again; one still on screen is only restarted.
  if (!attached()) {
    setPosition(display::x(), display::y() - 150);
    owner->addChild(shared_from_this(), 100);
  }
  // Stops a showing still in progress, whose final step would remove the bar in the middle of the
  // new one.
  stopAllActions();
  setOpacity(0);
  const double target = next;
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The marker sets off at 0.1 seconds and arrives at 0.7, while the bar begins to fill at 0.6.
  role->runAction(engine::Sequence::create(engine::DelayTime::create(0.1),
                                           engine::MoveTo::create(0.6, {xOf(walk->posi, length), kHeight / 2})));
  // Fades in until 0.5 seconds, starts the fill at 0.6 and has it done by 1.4, holds until 2.3,
  // then fades out and is removed at 2.8. The 0.8 in the delay is the fill time passed to
  // setProgress, so the two must change together.
  runAction(engine::Sequence::create(
      engine::FadeIn::create(0.5), engine::DelayTime::create(0.1), engine::CallFunc::create([weak, target] {
        if (auto self = std::dynamic_pointer_cast<CopyProgressUI>(weak.lock())) self->setProgress(0.8, target);
      }),
      engine::DelayTime::create(0.8 + 0.9), engine::FadeOut::create(0.5), engine::CallFunc::create([weak] {
        if (auto self = weak.lock()) self->removeFromParent();
      })));
}

}  // namespace game
