/*
 * Runs the totem energy bar, its cast buttons and the three-image arena marker. show() builds a
 * button per totem of the camp; setTotemValue() hands new energy to the buttons at once, while
 * idle() lets the bar catch up and works out which buttons accept a touch. A cast runs from tap()
 * through fire() to touchTotem() and may tear the whole bar down, so that path holds its own
 * references. Effects are loaded by name and number labels borrowed from a manager; releaseAll()
 * gives both back.
 */
#include "game/fight/hud/FightTotemUI.h"

#include <cmath>

#include "core/EventMgr.h"
#include "core/Services.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightRules.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/hud/HudRules.h"
#include "game/fight/hud/SkillFlyEffect.h"
#include "game/fight/struct/FightConst.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "platform/engine/Label.h"
#include "platform/engine/ui/Widget.h"
#include "server/battle/FightTypes.h"
#include "trans/gen/Constants.h"
#include "ui/ports/ItemData.h"
#include "display/UIMgr.h"

namespace game::fight::hud {

namespace tc = trans::consts;

namespace {

view::FightNumberMgr* numberMgr() { return core::Services::current().find<view::FightNumberMgr>(); }

// Null when there is no number manager, which is why the labels are checked before use throughout.
std::shared_ptr<view::FightNumberLabel> totemLabel(std::string_view kind) {
  auto* numbers = numberMgr();
  return numbers ? numbers->createTotemNumber(kind) : nullptr;
}

// Hands the label back to its manager, or just unhooks it if the manager is gone. Clearing the
// reference makes a second call harmless.
void returnLabel(std::shared_ptr<view::FightNumberLabel>& label) {
  if (!label) return;
  if (auto* numbers = numberMgr()) numbers->unTotemNumber(label);
  else label->removeFromParent();
  label.reset();
}

void showLabel(const std::shared_ptr<view::FightNumberLabel>& label, bool on) {
  if (label) label->setVisible(on);
}

void setLabelValue(const std::shared_ptr<view::FightNumberLabel>& label, const std::string& text) {
  if (label) setLabel(label->number, text);
}

}  // namespace

// Every loadResouce() needs one removeResource(): it is called here if creation fails, otherwise
// by releaseArmature(), which finds the name in json. May return null.
std::shared_ptr<display::ArmatureSprite> fightArmature(const std::string& name, const engine::NodePtr& parent,
                                                       double x, double y, int z) {
  auto* effects = core::Services::current().find<view::FightEffectMgr>();
  if (!effects) return nullptr;
  effects->loadResouce(name);
  auto a = display::ArmatureSprite::create(name, display::Movement{0}, 2);
  if (!a) {
    effects->removeResource(name);
    return nullptr;
  }
  a->json = name;
  a->setPosition(x, y);
  if (parent) parent->addChild(a, z);
  return a;
}

// Plays the first entry of the style's effect list; null if the style is unknown or its list is
// empty. At the end the sprite is hidden, not removed, so a caller can replay it with
// setVisible(true) and gotoAndPlay(1).
std::shared_ptr<display::ArmatureSprite> fightEffectOnce(std::string_view style, const engine::NodePtr& parent,
                                                         double x, double y, int z) {
  auto* files = core::Services::current().find<FightFileMgr>();
  auto* effects = core::Services::current().find<view::FightEffectMgr>();
  const Effect* def = files ? files->getEffect(style) : nullptr;
  if (!def || def->list.empty() || !effects) return nullptr;
  const std::string name(style);
  effects->loadResouce(name);
  auto a = display::ArmatureSprite::create(name, display::Movement{def->list.front().flag}, display::ArmatureSprite::kFromData, 0);
  if (!a) {
    effects->removeResource(name);
    return nullptr;
  }
  a->json = name;
  a->onPlayComplete([](display::ArmatureSprite& self) { self.setVisible(false); });
  a->setPosition(x, y);
  if (parent) parent->addChild(a, z);
  return a;
}

void releaseArmature(std::shared_ptr<display::ArmatureSprite>& a) {
  if (!a) return;
  detach(a);
  if (a->json) {
    if (auto* effects = core::Services::current().find<view::FightEffectMgr>()) effects->removeResource(*a->json);
  }
  a.reset();
}

// ---- one skill button ---------------------------------------------------------------

FightTotemSkill::FightTotemSkill(FightRole& r) : role(&r), layout_(kLayout) {}

// Two steps, because init() calls weak_from_this(), which stays empty until a shared_ptr owns the
// object; from the constructor the touch handler would never find its button.
std::shared_ptr<FightTotemSkill> FightTotemSkill::create(FightRole& role) {
  std::shared_ptr<FightTotemSkill> b(new FightTotemSkill(role));
  b->init();
  return b;
}

void FightTotemSkill::init() {
  const auto& root = layout_.root();
  size = root->getContentSize();
  image = engine::Sprite::create(ui::getTotemIconUrl(role->totem.get()));
  image->setPosition(size.width / 2, size.height / 2 + 4);
  root->addChild(image);
  auto maskSprite = engine::Sprite::create(kMask);
  ct = engine::ProgressTimer::create(maskSprite);
  ct->setType(engine::ProgressTimer::Type::kRadial);
  // Mirrored, so the radial mask sweeps the other way round. It covers the whole icon until
  // idleButton() sets its own percentage.
  ct->setScaleX(-1);
  ct->setOpacity(180);
  ct->setPercentage(100);
  ct->setPosition(size.width / 2, size.height / 2 + 4);
  root->addChild(ct);
  numberWhite = totemLabel("white");
  numberRed = totemLabel("red");
  numberBlue = totemLabel("blue");
  // The cost text is written once, here; setValue() later just switches which of the two labels
  // shows it.
  const std::string costText = std::to_string(totemCostTenths(cost()));
  for (const auto& label : {numberWhite, numberRed, numberBlue}) {
    if (!label) continue;
    root->addChild(label);
  }
  if (numberWhite) {
    numberWhite->setValue(0);
    numberWhite->idle(size);
  }
  for (const auto& label : {numberRed, numberBlue}) {
    if (!label) continue;
    setLabelValue(label, costText);
    label->setPosition(43, 16);
  }
  // Red and blue sit on the same spot, so one of them has to be hidden. Touch stays off until
  // idleButton() allows it.
  showLabel(numberBlue, false);
  setTouch(false);
  // The root keeps this handler and the button keeps the root, so a strong pointer here would be a
  // cycle that never frees either.
  std::weak_ptr<FightTotemSkill> weak = weak_from_this();
  display::UIMgr::addTouchEnded(root, [weak](const display::TouchArgs&) {
    if (auto self = weak.lock()) self->tap();
  });
}

// Clamped to 0..1000, the range setTotemValue() uses for the energy, so a cost of 1200 counts as
// 1000 and a full bar can pay it. No role, no skill or a non-finite cost gives 0.
double FightTotemSkill::cost() const {
  if (!role || !role->skill) return 0;
  const double c = role->skill->self_costtotem.value_or(0);
  return std::isfinite(c) ? std::clamp(c, 0.0, 1000.0) : 0;
}

bool FightTotemSkill::touchOn() const {
  auto* w = dynamic_cast<engine::ui::Widget*>(layout_.root().get());
  return w && w->isTouchEnabled();
}

void FightTotemSkill::setTouch(bool on) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(layout_.root().get())) w->setTouchEnabled(on);
}

// An exact match is enough: cost 300 at energy 300 shows blue. idleButton() reads flag later as
// the affordable condition.
void FightTotemSkill::setValue(double value) {
  flag = cost() <= value;
  showLabel(numberBlue, flag);
  showLabel(numberRed, !flag);
}

// The label is made the first time it has to be shown; hiding it before that creates nothing.
void FightTotemSkill::setTextVisible(bool visible) {
  if (!text) {
    if (!visible) return;
    auto label = engine::Label::createWithSystemFont(kNoTarget, "", 22);
    label->setTextColor({255, 255, 2, 255});
    label->setPosition(50, 120);
    layout_.root()->addChild(label);
    text = label;
  }
  text->setVisible(visible);
}

void FightTotemSkill::setAuto(bool on) {
  if (!autoMarker) {
    if (!on) return;
    autoMarker = engine::Sprite::create(kMarker);
    autoMarker->setPosition(50, 90);
    layout_.root()->addChild(autoMarker);
  }
  autoMarker->setVisible(on);
}

void FightTotemSkill::tap() {
  auto keep = shared_from_this();  // a cast may end and release the fight under us
  auto& mgr = fightDataMgr();
  if (!role || !role->playerView || !totemTapAccepted(mgr.totemTime, time)) return;
  // Stored before the cast, so the next tap is judged against this one.
  time = mgr.totemTime;
  // Copied now because releaseAll() sets role to null, and the event below still needs the guid
  // after fire().
  const std::uint32_t guid = role->guid;
  // Keeps the node alive for the touch call still running on it, even if the cast releases the
  // button.
  keepUntilNextFrame(layout_.root());
  fire();
  playSound("sound/totem_click.mp3");
  core::eventMgr().dispatch("FightToTemClick", core::Value(guid));
}

// Also reached from FightTotemUI::skillFire(), without tap()'s time check, sound or event.
void FightTotemSkill::fire() {
  if (!role) return;
  auto keep = shared_from_this();
  auto& mgr = fightDataMgr();
  const engine::Vec2 pos = layout_.root()->getPosition();
  // The flight starts 45 units in from the button's position, offset by the bar's: a button at
  // (310, 35) in a bar at (0, 0) starts it at (355, 80).
  const double x1 = barOrigin.x + pos.x + 45;
  const double y1 = barOrigin.y + pos.y + 45;
  if (role->playerView) {
    engine::Vec2 to = role->playerView->node() ? role->playerView->node()->getPosition() : role->station.pos();
    // Shifts the target from the node's position by footY minus bodyY: 200 and 120 add 80 to y.
    if (role->body) to.y += role->body->footY - role->body->bodyY;
    auto fly = SkillFlyEffect::create(x1, y1, to.x, to.y, 0.4);
    if (mgr.theScene) mgr.theScene->addChild(fly);
    else mgr.getLayerTop()->addChild(fly);
  }
  if (!skillFire) skillFire = fightEffectOnce(fightconst::TOTEM_FIRE, layout_.root(), -514, -437, 50);
  if (skillFire) {
    skillFire->setScale(4);
    skillFire->setVisible(true);
    skillFire->gotoAndPlay(1);
  }
  // Kept last: the cast may end the fight and release this button, after which role is null.
  mgr.touchTotem(*role);
}

void FightTotemSkill::releaseAll() {
  // Cleared first, since tap(), fire(), cost() and idleButton() all give up on a null role.
  role = nullptr;
  detach(image);
  image.reset();
  detach(ct);
  ct.reset();
  returnLabel(numberWhite);
  returnLabel(numberRed);
  returnLabel(numberBlue);
  releaseArmature(effectPower);
  releaseArmature(skillActive);
  releaseArmature(skillFire);
  detach(text);
  text.reset();
  detach(autoMarker);
  autoMarker.reset();
  detach(layout_.root());
}

// ---- the bar ---------------------------------------------------------------------------

FightTotemUI::FightTotemUI() : layout_(kLayout) {
  const auto& root = layout_.root();
  pStencil = engine::Sprite::create(kStencil);
  pStencil->setAnchorPoint({0, 0});
  // The stencil starts a full width to the left, so nothing of effect4, the one effect inside the
  // clip, shows while the bar is empty.
  pStencil->setPosition(-kFullWidth, 0);
  pClip = engine::ClippingNode::create(pStencil);
  pClip->setPosition(36, 16);
  root->addChild(pClip);
  effect4 = fightArmature("ttjdt-tx-01", pClip, -2, -2);
  effect2 = fightArmature("ytoug-tx-02", root, 10, 11);
  effect1 = fightArmature("ytoug-tx-01", root, -17, -18);
  effect3 = fightArmature("bubdt-tx-01", root, -10, 40);
  effect5 = fightArmature("ttjdt-tx-02", root, 9, -3);
  effect6 = fightArmature("ttjdt-tx-03", root, -6, -20);
  if (effect6) effect6->setVisible(false);
  number = totemLabel("val");
  if (number) {
    number->setPosition(225, 17);
    setLabelValue(number, totemEnergyText(0));
    root->addChild(number);
  }
  root->setVisible(false);
}

// Without both managers or any totem in the camp the bar stays hidden. Call it once per bar:
// buttons are appended to list, and only releaseAll() empties it.
void FightTotemUI::show() {
  auto* roles = core::Services::current().find<FightRoleMgr>();
  auto* translator = core::Services::current().find<FightAnimationMgr>();
  if (!roles || !translator) return;
  auto totems = roles->getSoldierList(translator->camp, tc::kAttrTotem);
  if (totems.empty()) return;
  layout_.root()->setVisible(true);
  const bool arena = isArenaFight(fightDataMgr().fight_type);
  for (std::size_t i = 0; i < totems.size(); ++i) {
    auto b = FightTotemSkill::create(*totems[i]);
    // Buttons run leftwards in steps of 130: x is 310, 180, 50.
    b->node()->setPosition(310 - static_cast<double>(i) * 130, 35);
    b->barOrigin = layout_.root()->getPosition();
    layout_.root()->addChild(b->node());
    // Applies energy that was set before the buttons existed.
    b->setValue(value);
    if (arena) b->setAuto(true);
    list.push_back(std::move(b));
  }
}

// 1250 becomes 1000, and NaN or infinity becomes 0. Buttons and number change at once; the bar
// follows in idle(), which eases last towards value.
void FightTotemUI::setTotemValue(double v) {
  const double clamped = std::isfinite(v) ? std::clamp(v, 0.0, 1000.0) : 0;
  if (auto* translator = core::Services::current().find<FightAnimationMgr>()) translator->leftTotemValue = clamped;
  for (const auto& b : list) b->setValue(clamped);
  setLabelValue(number, totemEnergyText(clamped));
  value = clamped;
}

void FightTotemUI::idle(double t) {
  last = totemBarEase(last, value);
  const double x = totemBarWidth(last);
  // A width of 0 leaves the stencil fully outside the clip, and kFullWidth brings it to 0, showing
  // the whole fill. effect5 and effect6 travel with the edge.
  if (pStencil) pStencil->setPosition(x - kFullWidth, 0);
  if (effect5) effect5->setPosition(9 + x, -3);
  if (effect6) {
    effect6->setPosition(-6 + x, -20);
    // Shown while the bar still lags a drop by more than 10: after a fall from 500 to 400, as long
    // as last is above 410.
    effect6->setVisible(last - 10 > value);
  }
  // A tap may end the fight; the buttons are walked over a copy.
  auto buttons = list;
  const engine::Vec2 origin = layout_.root()->getPosition();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->barOrigin = origin;
    idleButton(*buttons[i], i, t);
  }
}

void FightTotemUI::idleButton(FightTotemSkill& b, std::size_t index, double t) {
  auto& mgr = fightDataMgr();
  // The role is null if an earlier button's cast released this one during the same walk.
  if (!b.role || !mgr.theFight) return;
  server::SFightSoldier* unit = mgr.theFight->findSoldier(b.role->guid);
  if (!unit) return;
  FightRole& role = *b.role;
  TotemButtonState s;
  s.autoFight = mgr.autoFight.value_or(false);
  s.canCast = unit->checkTotemSkill();
  s.lock = mgr.totem_btn_lock;
  s.rightLock = mgr.totem_btn_right_lock;
  s.totemCool = role.totemCool;
  s.round = mgr.round;
  s.affordable = b.flag;
  auto* totems = core::Services::current().find<FightTotemMgr>();
  if (!totemButtonEnabled(s)) {
    // Resetting active makes the ready sound and effect play again the next time the button is
    // enabled.
    b.active = false;
    b.setTouch(false);
    if (b.effectPower) {
      b.effectPower->setVisible(false);
      // Sent on each disabled tick once effectPower exists, whereas the true call below is sent
      // only on the change to enabled.
      if (totems) totems->parseTotemPower(role, t, false);
    }
  } else {
    b.setTouch(true);
    if (!b.active) {
      playSound("sound/totem_use.mp3");
      createEffectActive(b);
      b.active = true;
      if (totems) totems->parseTotemPower(role, t, true);
    }
    if (!b.effectPower) {
      b.effectPower = fightArmature("angq-tx-01", b.node(), -152, -10, 60);
      if (b.effectPower) {
        b.effectPower->setScale(2);
        b.effectPower->setSpeedScale(0.5);
      }
    }
    if (b.effectPower) b.effectPower->setVisible(true);
    if (mgr.fight_induct == 1021 && !b.fight_induct) {
      // The flag limits this to once per button. If several qualify, the last one walked becomes
      // fight_induct_btn.
      b.fight_induct = true;
      fight_induct_btn = b.shared_from_this();
      auto marker = std::make_shared<OthersAnimation>();
      marker->attr = 9;
      marker->val = 2;
      marker->startTime = marker->endTime = t;
      mgr.othersAnimationList.push_back(marker);
    }
  }
  // Must follow the branch above, whose setTouch(true) would undo it. 1011 blocks every button,
  // 2061 just the first; their look is unchanged.
  if (mgr.totem_btn_Enable) {
    if (mgr.fight_induct == 1011 || (mgr.fight_induct == 2061 && index == 0)) b.setTouch(false);
  }
  if (b.numberWhite) {
    b.numberWhite->setValue(role.totemCool);
    b.numberWhite->idle(b.size);
  }
  const double target = totemMaskTarget(role.totemCool, role.canSkillRound, role.lastSkillRound);
  // val keeps the percentage between ticks, so the mask moves towards its target in steps.
  b.val = totemMaskStep(b.val, target);
  if (b.ct) b.ct->setPercentage(b.val);
}

void FightTotemUI::setTotemTextVisible(std::uint32_t totemGuid, bool visible) {
  for (const auto& b : list) {
    if (b->role && b->role->guid == totemGuid) b->setTextVisible(visible);
  }
}

void FightTotemUI::createEffectActive(FightTotemSkill& b) {
  if (!b.skillActive) b.skillActive = fightEffectOnce(fightconst::TOTEM_READY, b.node(), -152, -83);
  if (!b.skillActive) return;
  b.skillActive->setVisible(true);
  b.skillActive->gotoAndPlay(1);
}

// Falls back to the first button if idleButton() has picked none, and remembers it so that
// skillFire() fires the same one.
std::shared_ptr<FightTotemSkill> FightTotemUI::getCollBtn() {
  if (list.empty()) return nullptr;
  if (!fight_induct_btn) fight_induct_btn = list.front();
  return fight_induct_btn;
}

void FightTotemUI::skillFire() {
  // Copied to a local because the cast may run releaseAll(), which resets the member. Does nothing
  // before a button is picked.
  if (auto b = fight_induct_btn) b->fire();
}

void FightTotemUI::releaseAll() {
  // Buttons are released one by one before the list is cleared, as a reference held elsewhere can
  // outlive it.
  for (auto& b : list) b->releaseAll();
  list.clear();
  fight_induct_btn.reset();
  for (auto* a : {&effect1, &effect2, &effect3, &effect4, &effect5, &effect6}) releaseArmature(*a);
  detach(pClip);
  pClip.reset();
  pStencil.reset();
  returnLabel(number);
  detach(layout_.root());
}

// ---- the arena marker ------------------------------------------------------------------

FightTotemAuto::FightTotemAuto() : layout_(kLayout) {
  for (int i = 0; i < 3; ++i) {
    images[i] = layout_.need("image" + std::to_string(i + 1));
    if (images[i]) images[i]->setVisible(false);
  }
}

void FightTotemAuto::idle(double t) {
  // The first tick sets the zero point of the animation.
  if (!start) start = t;
  const int k = arenaDots(*start, t);
  for (int i = 0; i < 3; ++i) {
    // Shows the first k images: k = 2 shows image1 and image2, and 0 hides all three.
    if (images[i]) images[i]->setVisible(i + 1 <= k);
  }
}

void FightTotemAuto::releaseAll() {
  for (auto& image : images) image.reset();
  detach(layout_.root());
}

}  // namespace game::fight::hud
