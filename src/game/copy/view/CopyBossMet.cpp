/*
 * Plays the entrance before a boss fight: bands slide in, the boss drops and bounces, and a fight
 * button fades in and then shines at intervals. The constructor lays everything out in its
 * starting place, setBossName adds the boss, and startShow sets it all moving, so they are needed
 * in that order. Pressing the button and running the bound copy fight command both dispatch the
 * same event, and this node does not start the fight itself. The command is bound from
 * construction until dispose, while the button reacts only once its fade has ended.
 */
#include "game/copy/view/CopyBossMet.h"

#include <cmath>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "display/Display.h"
#include "game/copy/CopyData.h"
#include "game/copy/copyq.h"
#include "game/copy/view/CopyEffects.h"
#include "game/copy/view/CopyWidgets.h"
#include "manager/LoadMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "ui/PrizeEffects.h"
#include "ui/ScaleButton.h"

namespace game {

namespace ET = core::EventType;

namespace {

constexpr const char* kBands = "image/ui/CopyUI/copyBossBg/";
constexpr const char* kShine = "and-tx-01";

void playSound(const std::string& path) {
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(path);
}

void fight() {
  copyTrail("CopyBossMet click btn_fight");
  core::eventMgr().dispatch(ET::FightCopyMonster);
}

}  // namespace

void CopyBossMet::ctor() {
  setAnchorPoint({0, 0});
  const double w = display::sx();
  const double h = display::sy();
  bossName = CopyBossName::create();
  // The name plate and the upper and lower bands start just outside the screen edges; startShow
  // brings them in by their own heights.
  bossName->setPosition(display::x(), h + bossName->height / 2);
  addChild(bossName, 4);

  upView = display::Sprite::create(std::string(kBands) + "copy_up_view.png");
  upView->setAnchorPoint({0.5, 0});
  upView->setPosition(display::x(), h);
  addChild(upView, 1);
  botView = display::Sprite::create(std::string(kBands) + "copy_bottom_view.png");
  botView->setAnchorPoint({0.5, 1});
  botView->setPosition(display::x(), 0);
  addChild(botView, 1);
  midView = display::Sprite::create(std::string(kBands) + "copy_mid_view.png");
  midView->setAnchorPoint({0.5, 0});
  midView->setPosition(display::x(), 0);
  midView->setVisible(false);
  addChild(midView, 1);

  bossPos = {display::x() - 30, display::y() + 35};

  btn_light = display::Sprite::createWithSpriteFrameName("copy_img_light.png");
  btn_light->setVisible(false);
  addChild(btn_light, 5);
  btn_fight = display::Sprite::createWithSpriteFrameName("copy_img_fight.png");
  const auto size = btn_fight->getContentSize();
  // Measured from the place the lower band will reach, not from where it is now. A button 100 wide
  // on a screen 640 wide is centred at 640 - 10 - 50 = 580.
  btn_fight->setPosition(w - 10 - size.width / 2, botView->getContentSize().height + 10 + size.height / 2);
  // Invisible and enlarged at first, so that startShow can fade it in while shrinking it to normal
  // size.
  btn_fight->setOpacity(0);
  btn_fight->setScale(1.4);
  addChild(btn_fight, 6);
  // Has to follow the placing of btn_fight, whose position it copies.
  btn_light->setPosition(btn_fight->getPosition());

  auto& cmd = core::command();
  // A binding left under this name by an earlier holder is dropped before the new one is made.
  if (cmd.isBound("cmd copy fight")) cmd.unbind("cmd copy fight");
  cmd.bind("cmd copy fight", [](const core::Command::Args&) {
    core::eventMgr().dispatch(ET::FightCopyMonster);
    return core::Value();
  });
  bound_ = true;
}

// Call it before startShow, which animates the boss only if it exists by then. A missing level
// shows as 0 and a missing name as nothing.
void CopyBossMet::setBossName(const server::MonsterRecord& monster) {
  const long long level = monster.level ? std::llround(*monster.level) : 0;
  bossName->setName("Lv." + std::to_string(level) + " " + monster.name.value_or(""));
  const double avatar = monster.avatar.value_or(0);
  boss = display::Sprite::create(MonsterData::getPhotoUrl(avatar));
  // The negative scale mirrors the photo, so each later ScaleTo on the boss keeps a negative x; a
  // positive one would flip it in mid-air.
  boss->setScaleX(-1);
  // A full photo height above the top edge, so the boss is out of sight until it drops.
  boss->setPosition(bossPos.x, display::sy() + boss->getContentSize().height);
  addChild(boss, 2);
  // Only monsters of type 2 that have sounds play one here, chosen from at most the first three.
  if (monster.type && static_cast<int>(*monster.type) == 2 && !monster.sounds.empty()) {
    const std::size_t clips = std::min<std::size_t>(3, monster.sounds.size());
    std::size_t pick = 0;
    // With three clips a draw of 0.7 gives 2.1, hence index 2. The cap at clips - 1 keeps a draw
    // of 1.0 in range, and without a random source the first clip is used.
    if (auto* random = core::Services::current().find<core::RandomSource>())
      pick = std::min(clips - 1, static_cast<std::size_t>(random->uniform() * static_cast<double>(clips)));
    if (!monster.sounds[pick].empty()) playSound(monster.sounds[pick]);
  }
}

void CopyBossMet::startShow() {
  bossName->runAction(engine::MoveBy::create(kSlide, {0, -(bossName->height - 10)}));
  upView->runAction(engine::MoveBy::create(kSlide, {0, -upView->getContentSize().height}));
  botView->runAction(engine::MoveTo::create(kSlide, {display::x(), botView->getContentSize().height}));
  // The middle band is put on the lower band's final top edge at once but stays hidden until the
  // slide ends, so no gap or overlap shows meanwhile.
  midView->setPosition(display::x(), botView->getContentSize().height);
  midView->runAction(engine::Sequence::create(engine::DelayTime::create(kSlide), engine::Show::create()));
  if (boss) {
    // The boss falls to 100 above bossPos, settles on it, then squashes and stretches for half a
    // second. The relative moves add up to -60 + 50 - 20 = -30, so it rests 30 below bossPos after
    // 1.2 seconds in all.
    boss->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5, {bossPos.x, bossPos.y + 100}), engine::MoveTo::create(0.2, bossPos),
        engine::Spawn::create(engine::MoveBy::create(0.1, {0, -60}), engine::ScaleTo::create(0.1, -1.11, 0.83)),
        engine::Spawn::create(engine::MoveBy::create(0.2, {0, 50}), engine::ScaleTo::create(0.2, -0.94, 1.04)),
        engine::Spawn::create(engine::MoveBy::create(0.2, {0, -20}), engine::ScaleTo::create(0.2, -1, 1))));
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  btn_fight->runAction(engine::Sequence::create(
      engine::DelayTime::create(kButtonDelay),
      engine::Spawn::create(engine::ScaleTo::create(kButtonFade, 1), engine::FadeIn::create(kButtonFade)),
      engine::CallFunc::create([weak] {
        if (auto self = std::dynamic_pointer_cast<CopyBossMet>(weak.lock())) self->showShineLight();
      })));
  if (copyData().wait_ref && core::command().isBound("loading wait show"))
    core::command().run("loading wait show", {core::Value("copy")});
}

// Runs at the end of the button's fade. The touch handler is attached here and not in the
// constructor, so a press during the entrance does nothing.
void CopyBossMet::showShineLight() {
  btn_light->setVisible(true);
  btn_light->runAction(engine::RepeatForever::create(engine::RotateBy::create(kLightTurn, 360)));
  playShine();
  ui::createScaleButton(btn_fight);
  ui::addTouchEnded(btn_fight, [](const display::TouchArgs&) { fight(); });
  ready_ = true;
}

// The first call creates the effect; later calls rewind the same one. Its callback stops it and
// queues another call after kShineRepeat, which makes the loop, and the sound plays on every pass.
void CopyBossMet::playShine() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (!light) {
    light = copyEffect(kShine, shared_from_this(), display::x() + 130, display::y() + 70,
                       [weak](display::ArmatureSprite& fx) {
                         fx.stop();
                         auto self = std::dynamic_pointer_cast<CopyBossMet>(weak.lock());
                         if (!self) return;
                         // The delay runs on this node, so the stopAllActions in dispose cancels a
                         // replay that is still waiting.
                         self->runAction(engine::Sequence::create(engine::DelayTime::create(kShineRepeat),
                                                                  engine::CallFunc::create([weak] {
                                                                    auto me = std::dynamic_pointer_cast<CopyBossMet>(weak.lock());
                                                                    if (me) me->playShine();
                                                                  })));
                       });
  } else {
    light->gotoAndPlay(0);
  }
  playSound("sound/ui/startbattle.mp3");
}

// Can be called repeatedly: bound_ lets the command be unbound once only. The command service is
// looked up and tested, as it may already be gone.
void CopyBossMet::dispose() {
  stopAllActions();
  if (!bound_) return;
  bound_ = false;
  if (auto* cmd = core::Services::current().find<core::Command>(); cmd && cmd->isBound("cmd copy fight"))
    cmd->unbind("cmd copy fight");
}

}  // namespace game
