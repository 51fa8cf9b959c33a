/*
 * Builds a unit's node tree and turns time into armature frames. createNode makes the armature for
 * a body, and chnAction selects a movement and fills action, totalFrames and frameRate. From there
 * stand steps by elapsed time and attack jumps to a given frame. The self-playing methods feed
 * these two from a single timer, stopping the previous one before they start another. A body may
 * end up without an armature, so the drawing methods check playerView_ first.
 */
#include "game/fight/view/UIRoleForFight.h"

#include <cmath>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/ProgramMgr.h"
#include "display/ports/EffectPool.h"
#include "game/fight/struct/FightRecords.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/view/FightNumberMgr.h"
#include "manager/LoadMgr.h"

namespace game::fight::view {

namespace {

// ms per frame of an action as the armature plays it; a rate below 1 frame/s would
// divide by zero, so it plans at the common 25 ms.
double rateOf(std::string_view flag, const display::ArmatureSprite& armature) {
  if (flag == "stand") return kStandFrameMs;
  if (flag == "dead") return kDeadFrameMs;
  int fps = armature.getCurrentRate();
  // Rounded up to whole milliseconds: 30 frames/s gives 33.3, so 34 ms per frame.
  return fps < 1 ? kActionFrameMs : std::ceil(1000.0 / fps);
}

}  // namespace

bool isPlainStyle(std::string_view style) {
  return !style.empty() && style.find('/') == std::string_view::npos &&
         style.find('\\') == std::string_view::npos && style.find("..") == std::string_view::npos;
}

std::string modelFile(std::string_view style, std::uint32_t kind) {
  std::string s(style);
  return kind == UIRoleForFight::kAttrTotem ? manager::LoadMgr::fightTotemFile(s)
                                            : manager::LoadMgr::fightModelFile(s);
}

std::shared_ptr<UIRoleForFight> UIRoleForFight::create() {
  auto view = engine::makeNode<UIRoleForFight>();
  view->build();
  return view;
}

UIRoleForFight::UIRoleForFight() = default;

// Children are added once the view is owned: the tree needs its shared handle.
void UIRoleForFight::build() {
  setCascadeOpacityEnabled(true);
  backgroundLayer_ = engine::Node::create();
  viewLayer_ = engine::Node::create();
  sprite_ = engine::Node::create();
  for (const auto& layer : {backgroundLayer_, viewLayer_, sprite_}) {
    layer->setCascadeOpacityEnabled(true);
    addChild(layer);
  }
  nameBg_ = engine::Sprite::createWithSpriteFrameName(kNamePlate);
  nameBg_->setPosition(0, -37);
  addChild(nameBg_);
  txtName_ = engine::ui::Text::create();
  txtName_->setFontSize(16);
  txtName_->setTextColor({255, 255, 255, 255});
  txtName_->setPosition(0, -38);
  addChild(txtName_);
}

engine::NodePtr UIRoleForFight::node() const {
  return std::const_pointer_cast<engine::Node>(shared_from_this());
}

// The first call builds the armature; later calls just place and scale it again and return to
// stand. They do not compare b with the body shown, so another body has to go through change.
void UIRoleForFight::init(const Body* b, bool m, bool load, std::uint32_t kind, std::string_view totemName,
                          std::uint32_t totemLevel) {
  attr = kind;
  setMirror(m);
  if (!playerView_) {
    createNode(b, load, kind, totemName, totemLevel);
    return;
  }
  if (!b) return;
  playerView_->setPosition(-b->footX, b->footY);
  playerView_->setScale(b->scale / 100.0);
  chnAction(mirror, "stand", nullptr, nullptr);
}

void UIRoleForFight::createNode(const Body* b, bool load, std::uint32_t kind, std::string_view totemName,
                                std::uint32_t totemLevel) {
  // Set before the checks below, so a rejected style or a failed sprite leaves body filled and
  // playerView_ null. The view does not own the body, which must outlive its use here.
  body = bodyData = b;
  if (!b) return;
  if (!isPlainStyle(b->style)) {
    core::logMgr().error("UIRoleForFight: a model style must be a plain name: " + b->style);
    return;
  }
  if (load) {
    // A totem's style is its animation name and level, so its file is that style's too.
    std::string style = kind == kAttrTotem && !totemName.empty()
                            ? std::string(totemName) + std::to_string(totemLevel)
                            : b->style;
    display::ports::effectPool().loadArmatureFileInfo(modelFile(style, kind), manager::LoadMgr::MODEL, style);
  }
  playerView_ = display::ArmatureSprite::create(b->style);
  if (!playerView_) return;
  playerView_->setPosition(-b->footX, b->footY);
  playerView_->setScale(b->scale / 100.0);
  viewLayer_->addChild(playerView_);
  // Forgetting the old action forces chnAction to set up the new armature; an equal pointer would
  // count as already playing.
  action = nullptr;
  chnAction(mirror, "stand", nullptr, nullptr);
  if (playOneFlag) playOne(mirror, *playOneFlag);
}

// Keeps the current mirror, as the parameter is unused, and does not load the armature file. A
// null body leaves the view empty, and change then does nothing until init builds an armature
// again.
void UIRoleForFight::change(const Body* b, bool /*mirror*/) {
  if (!playerView_ || b == body) return;
  playerView_->removeFromParent();
  playerView_.reset();
  action = nullptr;
  createNode(b, false, attr, {}, 0);
}

// An endTime of 0 counts as not set and is left alone. Example: a start of 1000 with 20 frames at
// 25 ms gives an end of 1500. The role's death time moves only if it already has one.
void UIRoleForFight::retime(Animation* record, FightRole* role) const {
  if (!record || !role || record->endTime == 0) return;
  record->endTime = record->startTime + totalFrames * frameRate;
  if (actionType == "dead" && role->dearTime != kAliveTime) role->dearTime = record->endTime;
}

bool UIRoleForFight::chnAction(bool m, std::string_view flag, Animation* record, FightRole* role) {
  if (!body || !playerView_) {
    frame = 0;
    return false;
  }
  mirror = m;
  viewLayer_->setScaleX(m ? -1 : 1);
  actionType = std::string(flag);
  const Action* found = getActionByFlag(body, flag);
  // A missing action does not fail the call: the old movement runs on under the new actionType,
  // its length times the record, and true is returned.
  if (!found) {
    core::logMgr().error(std::string(kMissingAction) + std::string(flag) + " 模型：" + body->style);
  } else if (found != action) {
    // An action the body has but the armature lacks keeps the movement shown.
    action = found;
    // Reached only when the action changes, so asking for the one already playing keeps its frame
    // and time.
    frame = 0;
    lastTime = 0;
    playerView_->chnAction(std::string(flag));
    playerView_->gotoAndStop(0);
    totalFrames = playerView_->getCurrentFrames();
    frameRate = rateOf(flag, *playerView_);
  }
  // The length of the action actually shown times the record.
  retime(record, role);
  return true;
}

void UIRoleForFight::refreshFrames() {
  totalFrames = playerView_->getCurrentFrames();
  frameRate = rateOf(actionType, *playerView_);
}

void UIRoleForFight::attack(double f, Animation* record, FightRole* role) {
  // A frame past the end is ignored and the picture stays; a frame equal to totalFrames still goes
  // through.
  if (!playerView_ || f > totalFrames) return;
  playerView_->gotoAndStop(static_cast<int>(f));
  refreshFrames();
  retime(record, role);
}

// t is in milliseconds. A call moves one frame at most, however late it comes, and jump_frame
// stretches the wait: 2 at 25 ms per frame means 50 ms between steps.
void UIRoleForFight::stand(double t) {
  if (!playerView_ || t - lastTime < frameRate * jump_frame) return;
  lastTime = t;
  frameRate = actionType == "stand" ? kStandFrameMs : actionType == "dead" ? kDeadFrameMs : kActionFrameMs;
  if (!action || action->play == 0) {
    ++frame;
    if (frame >= totalFrames) frame = 0;
  } else {
    // Swings back and forth. With count 5 the frames run 0 1 2 3 4 3 2 1 0: reaching 5 turns back
    // to 3, reaching 0 turns upwards again.
    frame += along ? 1 : -1;
    if (frame >= action->count) {
      frame = action->count - 2;
      along = false;
    }
    // Also catches a count of 1, where count - 2 is -1.
    if (frame <= 0) {
      frame = 0;
      along = true;
    }
  }
  playerView_->gotoAndStop(frame);
  totalFrames = playerView_->getCurrentFrames();
}

void UIRoleForFight::setGLProgramStateChildren(std::string_view name) {
  if (!playerView_) return;
  engine::GLProgramStatePtr state;
  auto& files = fightFileMgr();
  if (name == "paint") {
    state = files.getfiltersRed();
  } else if (name == "white") {
    state = files.getFiltersWhite();
  } else if (name == "black") {
    state = files.getFiltersBlack();
  } else if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    state = programs->createProgramState(std::string(name));
  }
  playerView_->setGLProgramStateChildren(state);
}

void UIRoleForFight::stopTimer() {
  if (timer.id == 0) return;
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) timers->killTimer(timer.id);
  timer.id = 0;
}

void UIRoleForFight::idle_PlayStand() {
  stopTimer();
  chnAction(mirror, "stand", nullptr, nullptr);
  auto* timers = core::Services::current().find<core::TimerMgr>();
  if (!timers) return;
  // The timer holds a weak handle, so it does not keep the view alive, and a tick after the view's
  // end does nothing.
  std::weak_ptr<engine::Node> self = shared_from_this();
  timer.id = timers->startTimer(
      [this, self](double dt) {
        if (self.lock()) playStand(dt);
      },
      0.001);
}

void UIRoleForFight::playStand(double dt) {
  timer.time += dt;
  stand(std::ceil(timer.time * 1000));
}

void UIRoleForFight::playOne(bool m, const std::string& flag, bool keep) {
  mirror = m;
  // Stored before the armature check, so that createNode can start the action once there is an
  // armature.
  playOneFlag = flag;
  if (!playerView_ || lastPlayOneFlag == flag) return;
  if (flag == "stand") {
    idle_PlayStand();
    return;
  }
  stopTimer();
  lastTime = 0;
  timer.time = 0;
  chnAction(m, flag, nullptr, nullptr);
  auto* timers = core::Services::current().find<core::TimerMgr>();
  if (!timers) return;
  std::weak_ptr<engine::Node> self = shared_from_this();
  timer.id = timers->startTimer(
      [this, self, keep](double dt) {
        if (!self.lock() || !playerView_) return;
        lastPlayOneFlag = playOneFlag;
        timer.time += dt;
        // Time becomes a frame number: with 10 frames of 40 ms, 400 ms gives 10 and still draws,
        // while 401 ms gives 10.025 and ends the action.
        double f = std::ceil(timer.time * 1000) / frameRate;
        if (f > totalFrames) {
          stopTimer();
          // With keep, the last picture and lastPlayOneFlag stay, so the same flag does not replay
          // until something such as stopStand clears it. Without keep, the view returns to stand
          // and can play the action again.
          if (!keep) {
            lastTime = 0;
            timer.time = 0;
            lastPlayOneFlag.reset();
            idle_PlayStand();
          }
          return;
        }
        attack(std::floor(f));
      },
      0.001);
}

void UIRoleForFight::stopStand() {
  stopTimer();
  lastPlayOneFlag.reset();
}

void UIRoleForFight::setRoleName(const std::optional<std::string>& name, engine::Color3B colour) {
  if (!name) {
    nameSwap(false);
    txtName_->setString("");
    return;
  }
  nameSwap(true);
  txtName_->setString(*name);
  txtName_->setTextColor({colour.r, colour.g, colour.b, 255});
}

void UIRoleForFight::nameSwap(bool visible) {
  nameBg_->setVisible(visible);
  txtName_->setVisible(visible);
}

void UIRoleForFight::setMirror(bool m) {
  mirror = m;
  viewLayer_->setScaleX(m ? -1 : 1);
}

void UIRoleForFight::setTalk(std::string_view text) {
  if (text.empty()) {
    if (talkBg_) talkBg_->setVisible(false);
    return;
  }
  if (!talkBg_) {
    talkBg_ = engine::Sprite::create(kTalkImage);
    double y = body ? body->footY - body->headY : 0;
    talkBg_->setPosition(0, y);
    sprite_->addChild(talkBg_);
    talkTxt_ = engine::ui::Text::create();
    talkTxt_->setFontSize(16);
    talkTxt_->setTextColor({255, 249, 158, 255});
    talkTxt_->setTextAreaSize({140, 50});
    talkTxt_->setPosition(88, 60);
    talkBg_->addChild(talkTxt_);
  }
  talkBg_->setVisible(true);
  talkTxt_->setString(std::string(text));
}

std::shared_ptr<HpBar> UIRoleForFight::initHp(std::uint32_t q) {
  // One bar per view: a second call returns the first bar and ignores its quality argument.
  if (hpView) return hpView;
  quality = q;
  auto& numbers = fightNumberMgr();
  hpView = q == 1 ? numbers.useNormalHp() : numbers.useNormalHpSecond();
  if (!hpView || !hpView->node) return hpView;
  hpView->node->removeFromParent();
  addChild(hpView->node);
  hpView->width = hpView->node->getContentSize().width;
  double y = body ? body->footY - body->headY : 0;
  hpView->node->setPosition(-hpView->width / 2, y);
  return hpView;
}

void UIRoleForFight::releaseHp() {
  if (!hpView) return;
  fightNumberMgr().unNormalHp(hpView);
  hpView.reset();
}

// Final teardown: the layers and name plate from build go too and are not made again, so the pool
// takes the view off its list before calling this. The hp bar returns to its own pool before the
// remaining children are dropped.
void UIRoleForFight::releaseAll() {
  stopTimer();
  lastPlayOneFlag.reset();
  if (talkBg_) talkBg_->removeFromParent();
  talkBg_.reset();
  talkTxt_.reset();
  releaseHp();
  if (playerView_) playerView_->removeFromParent();
  playerView_.reset();
  removeAllChildren();
  body = bodyData = nullptr;
  action = nullptr;
  removeFromParent();
}

}  // namespace game::fight::view
