/*
 * Assembles the fight's HUD, keeps it moving and takes it down again. create() turns the fight
 * manager's flags into a plan and builds the pieces that plan asks for, while show() adds the
 * totem bar and boss bar, which depend on the translator's camp and boss record. Setters for the
 * boss bar only move target values, and idle() eases the shown values towards them. Some pieces
 * hang on the HUD's own node and others on the manager's top layer, so releaseAll() detaches both
 * kinds. Most calls do nothing when their piece was not built.
 */
#include "game/fight/hud/FightUI.h"

#include <cmath>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/GLNodeRect.h"
#include "display/ProgramMgr.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/hud/HudRules.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRole.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "server/battle/FightTypes.h"
#include "server/tables/CopyTables.h"
#include "trans/gen/Constants.h"
#include "ui/ScaleButton.h"

namespace game::fight::hud {

namespace tc = trans::consts;

namespace {

// Missing game data or a missing key reads as 0, the lowest level, so a gate on team or VIP level
// stays closed.
std::uint32_t simpleData(std::string_view key) {
  if (!core::Services::current().find<GameData>()) return 0;
  return gameData().getSimpleDataByKey(key).value_or(0);
}

// Null while no translator is provided; show() and setTotemValue() test for that.
FightAnimationMgr* translator() { return core::Services::current().find<FightAnimationMgr>(); }

void setTouchHandler(const engine::NodePtr& button, std::function<void()> fn) {
  if (!button) return;
  ui::createScaleButton(button);
  ui::addTouchEnded(button, [fn = std::move(fn)](const display::TouchArgs&) { fn(); });
}

}  // namespace

// Reads the fight manager once, so type, flags and team level must be set beforehand; later
// changes to them do not alter which pieces exist.
std::shared_ptr<FightUI> FightUI::create() {
  std::shared_ptr<FightUI> hud(new FightUI());
  auto& mgr = fightDataMgr();
  HudInputs in;
  in.fightType = mgr.fight_type;
  in.teamLevel = simpleData("team_level");
  in.collaborationist = mgr.collaborationist;
  in.record = mgr.record;
  in.pauseLock = mgr.pauseLock;
  const HudPlan plan = planHud(in);
  const engine::Size screen = visibleSize();
  const auto& top = mgr.getLayerTop();
  if (plan.box) {
    hud->box = std::make_shared<FightPauseBox>();
    top->addChild(hud->box->node());
    // The manager shares the box's node; releaseAll() withdraws it again.
    mgr.box = hud->box->node();
  }
  if (plan.trialId) {
    // The counter looks the fight up at each call instead of keeping a pointer, and reads 0 when
    // there is none.
    hud->round = std::make_shared<FightRound>(server::findTrial(plan.trialId), plan.trialId, [] {
      auto* fight = fightDataMgr().theFight;
      return fight ? fight->getRound() : 0u;
    });
    hud->round->node()->setPosition(screen.width / 2, screen.height);
    hud->node_->addChild(hud->round->node());
    // A trial fight hides its box but keeps it, so boxCountAdd() still has something to count on.
    if (hud->box) hud->box->node()->setVisible(false);
  } else if (plan.pause) {
    hud->pauseUI = std::make_shared<FightPauseUI>();
    const engine::Size p = hud->pauseUI->node()->getContentSize();
    const double px = p.width / 2;
    // With an 80 by 60 pause control on a screen 640 high, it goes to x 40, y 550, and the box
    // beside it to x 120.
    hud->pauseUI->node()->setPosition(px, screen.height - 1.5 * p.height);
    top->addChild(hud->pauseUI->node());
    if (hud->box) hud->box->node()->setPosition(px + p.width, screen.height - hud->box->size.height);
  } else if (hud->box) {
    // Without a pause control the box takes the left edge itself.
    hud->box->node()->setPosition(0, screen.height - hud->box->size.height);
  }
  if (plan.autoSwitch) hud->makeAutoSwitch();
  if (plan.arenaMarker) {
    hud->autoMarker = std::make_shared<FightTotemAuto>();
    const double w = hud->autoMarker->node()->getContentSize().width;
    hud->autoMarker->node()->setPosition((screen.width - w) / 2, 460);
    hud->node_->addChild(hud->autoMarker->node());
  }
  return hud;
}

// Builds both buttons at the same spot but attaches just one; the other waits in its shared
// pointer for switchAuto() to swap them. A second call does nothing.
void FightUI::makeAutoSwitch() {
  if (autoOffered_) return;
  autoOffered_ = true;
  btnAuto = std::make_shared<FightLayout>(kAutoLayout);
  btnCancel = std::make_shared<FightLayout>(kCancelLayout);
  btnAuto->root()->setPosition(15, 15);
  btnCancel->root()->setPosition(15, 15);
  // The HUD outlives its buttons' taps only while the fight holds it.
  FightUI* self = this;
  setTouchHandler(btnAuto->need("image"), [self] { self->tapAuto(); });
  setTouchHandler(btnCancel->need("image"), [self] { self->tapCancel(); });
  auto& mgr = fightDataMgr();
  // An unset flag counts as off, so the button that turns automatic fighting on is shown.
  if (mgr.autoFight.value_or(false)) {
    // The entry switches the simulation on right after set-up (one order, not two).
    mgr.getLayerTop()->addChild(btnCancel->root());
  } else {
    mgr.getLayerTop()->addChild(btnAuto->root());
  }
}

// Stores the flag first, so it holds even while no fight exists, then orders the simulation for
// the left side only and swaps the buttons.
void FightUI::switchAuto(bool on) {
  auto& mgr = fightDataMgr();
  mgr.autoFight = on;
  if (mgr.theFight) mgr.theFight->setAutoFight(on ? 1 : 0, tc::kFightLeft);
  const auto& shown = on ? btnCancel : btnAuto;
  const auto& hidden = on ? btnAuto : btnCancel;
  detach(hidden->root());
  // The parent test keeps a button from being added twice when the state asked for is already the
  // current one.
  if (!shown->root()->getParent()) mgr.getLayerTop()->addChild(shown->root());
}

// Only switching on needs VIP level 1; tapCancel() has no such gate. After releaseAll() the button
// is gone and the tap is ignored.
void FightUI::tapAuto() {
  if (!btnAuto) return;
  if (simpleData("vip_level") < 1) {
    // The callback captures nothing from the HUD, so it does not depend on the HUD still existing
    // when the player answers.
    manager::messageBoxes().showMsgBox(kVipAutoText, [] {
      core::command().run("ui show", {core::Value("VipPayUI"), core::Value(std::int64_t{manager::SPECIAL})});
    });
    return;
  }
  switchAuto(true);
}

void FightUI::tapCancel() {
  if (!btnCancel) return;
  switchAuto(false);
}

void FightUI::show() {
  auto* roles = core::Services::current().find<FightRoleMgr>();
  auto* t = translator();
  const engine::Size screen = visibleSize();
  // The totem bar appears only if the player's camp has at least one totem.
  if (roles && t && !roles->getSoldierList(t->camp, tc::kAttrTotem).empty()) {
    totemUI = std::make_shared<FightTotemUI>();
    totemUI->node()->setPosition(screen.width - totemUI->node()->getContentSize().width, 0);
    node_->addChild(totemUI->node());
    totemUI->show();
  }
  // A boss bar needs both the monster row and the role, and type 2; a row without a type counts as
  // 0 and gets none.
  if (t && t->boss.monster && t->boss.role && t->boss.monster->type.value_or(0) == 2) showBossHp();
}

// Relies on the translator, its boss monster and its boss role being present, which show() checks
// before calling.
void FightUI::showBossHp() {
  auto* t = translator();
  auto b = std::make_shared<FightBossHp>();
  b->layout = FightLayout(FightBossHp::kLayout);
  b->role = t->boss.role;
  const auto& root = b->layout.root();
  const engine::Size screen = visibleSize();
  const engine::Size s = root->getContentSize();
  root->setPosition(screen.width - s.width, screen.height - s.height);
  node_->addChild(root);
  // x 34 is where boss_hp_update() puts the light for a full layer.
  b->light = fightArmature("xtyt-tx-01", root, 34, 54);
  b->face = engine::Sprite::create(MonsterData::getAvatarUrl(t->boss.monster->avatar.value_or(0)));
  b->face->setPosition(328 + TeamData::AVATAR_OFFSET.x, 56 + TeamData::AVATAR_OFFSET.y);
  root->addChild(b->face);
  for (int i = 0; i < 4; ++i) {
    // Layout names count from 1, the arrays from 0.
    b->front[i] = b->layout.need("proSprite.hp_bar_" + std::to_string(i + 1) + ".hp");
    b->second[i] = b->layout.need("proSprite.hp_bar_second_" + std::to_string(i + 1) + ".hp");
  }
  b->layer = b->layout.need("layer");
  b->layerNumber = b->layout.need("layer.number");
  double full = 0;
  if (b->role->fightSoldier) full = b->role->fightSoldier->last_ext_able.hp;
  // An unusable hp becomes 0, which makes the hp per layer 0 and the bars empty from the first
  // tick.
  if (!std::isfinite(full) || full < 0) full = 0;
  // Targets and shown values start equal, so nothing eases until hp changes.
  b->maxHp = b->hp = b->lastHp = b->hpSecond = b->lastHpSecond = full;
  if (b->front[0]) b->size = b->front[0]->getContentSize();
  const double cell = t->boss.monster->hp_layer.value_or(1);
  // The count is floored and held to 1 to 4: 2.7 gives 2 layers, 9 gives 4, and a missing cell
  // gives 1.
  b->layers = bossLayerCount(cell);
  if (!std::isfinite(cell) || cell < 0 || cell > 4) {
    core::logMgr().error("monster " + std::to_string(static_cast<long long>(t->boss.monster->id)) +
                         " hp_layer outside 1 to 4: " + std::to_string(cell) + ", " + std::to_string(b->layers) +
                         " shown");
  }
  // For example, 9000 hp in 3 layers is 3000 per layer.
  b->hp_layer = bossHpPerLayer(full, b->layers);
  for (int i = 0; i < 4; ++i) {
    setPercent(b->front[i], i < b->layers ? 100 : 0);
    setPercent(b->second[i], i < b->layers ? 100 : 0);
  }
  setLabel(b->layerNumber, "/" + std::to_string(b->layers));
  if (b->layer) b->layer->setVisible(b->layers != 1);
  // Stored last, so ticks and setters find either no bar or a complete one.
  bossHp = std::move(b);
}

void FightUI::idle(double totemMs) {
  update(totemMs);
  boss_hp_update(totemMs);
}

void FightUI::update(double t) {
  if (totemUI) totemUI->idle(t);
  if (round) round->idle(t);
  if (autoMarker) autoMarker->idle(t);
}

// Each call closes a quarter of the gap whatever time has passed, so the speed follows the tick
// rate. With 3000 per layer, a shown 9000 and a target of 5000, the next value is 8000: layer 3,
// two thirds full, giving bars of 100, 100, 66.7 and 0.
void FightUI::boss_hp_update(double /*t*/) {
  if (!bossHp) return;
  auto& b = *bossHp;
  b.lastHp = bossEase(b.lastHp, b.hp);
  const auto front = bossBarPercents(b.lastHp, b.hp_layer);
  b.lastHpSecond = bossEase(b.lastHpSecond, b.hpSecond);
  const auto second = bossBarPercents(b.lastHpSecond, b.hp_layer);
  for (int i = 0; i < 4; ++i) {
    setPercent(b.front[i], front[i]);
    setPercent(b.second[i], second[i]);
  }
  const BossLayer k2 = bossLayerOf(b.lastHpSecond, b.hp_layer);
  if (b.light) {
    const double w = b.size.width;
    // The light and the layer number follow the second bar. At two thirds full and 300 px wide, x
    // is 34 + 300 - 200 = 134, so the light moves right as the layer empties.
    b.light->setPosition(34 + w - k2.fraction * w, 54);
    // Easing only creeps towards 0, so the light goes out at 1 hp instead of waiting for exactly
    // 0.
    b.light->setVisible(b.lastHpSecond > 1);
  }
  setLabel(b.layerNumber, "/" + std::to_string(k2.layer));
}

// Takes a change, not a total: damage is negative, healing positive. A NaN must be refused here,
// as clamping would let it through and every later sum would stay NaN.
void FightUI::setbossHp(double delta) {
  if (!bossHp || !std::isfinite(delta)) return;
  bossHp->hp = std::clamp(bossHp->hp + delta, 0.0, bossHp->maxHp);
}

// The second bar has its own target, so its caller can let it trail behind the front one.
void FightUI::setSecondBossHp(double delta) {
  if (!bossHp || !std::isfinite(delta)) return;
  bossHp->hpSecond = std::clamp(bossHp->hpSecond + delta, 0.0, bossHp->maxHp);
}

// Shown values are left alone, so the bars ease to the new hp instead of jumping.
void FightUI::reset_boss_hp(double hp) {
  if (!bossHp || !std::isfinite(hp) || hp < 0) return;
  bossHp->maxHp = bossHp->hp = bossHp->hpSecond = hp;
}

// "paint" takes the shared red filter from the fight's files; other names are built by the program
// manager. If the service is absent, the state passed on is null.
void FightUI::setBossHpFace(const std::string& name) {
  if (!bossHp || !bossHp->face) return;
  engine::GLProgramStatePtr state;
  if (name == "paint") {
    if (auto* files = core::Services::current().find<FightFileMgr>()) state = files->getfiltersRed();
  } else if (auto* programs = core::Services::current().find<display::ProgramMgr>()) {
    state = programs->createProgramState(name);
  }
  bossHp->face->setGLProgramState(state);
}

// Camp 0 on either side counts as unknown and lets the value through; with own camp 1, a value for
// camp 2 is dropped.
void FightUI::setTotemValue(std::uint32_t camp, std::uint32_t value) {
  if (!totemUI) return;
  // Only the player's own side fills the bar.
  if (auto* t = translator(); t && t->camp != 0 && camp != 0 && camp != t->camp) return;
  totemUI->setTotemValue(value);
}

void FightUI::setTotemTextVisible(std::uint32_t totemGuid, bool visible) {
  if (totemUI) totemUI->setTotemTextVisible(totemGuid, visible);
}

void FightUI::boxCountAdd(std::optional<std::uint32_t> count) {
  if (box) box->countAdd(count);
}

engine::NodePtr FightUI::totemPro() { return totemUI ? totemUI->getPro() : nullptr; }

engine::NodePtr FightUI::totemButton() {
  if (!totemUI) return nullptr;
  auto b = totemUI->getCollBtn();
  return b ? b->node() : nullptr;
}

void FightUI::totemFire() {
  if (totemUI) totemUI->skillFire();
}

// Anchored at the corner and stretched on each axis separately: a 2 by 2 picture on a 1136 by 640
// screen is scaled by 568 and 320. A picture without size is treated as 1 px, which avoids
// dividing by zero.
engine::NodePtr FightUI::fullScreenImage(const char* file, std::uint8_t opacity) {
  auto sprite = engine::Sprite::create(file);
  const engine::Size screen = visibleSize();
  const engine::Size s = sprite->getContentSize();
  sprite->setAnchorPoint({0, 0});
  sprite->setScaleX(s.width > 0 ? screen.width / s.width : screen.width);
  sprite->setScaleY(s.height > 0 ? screen.height / s.height : screen.height);
  sprite->setOpacity(opacity);
  return sprite;
}

// Made on first use at the screen size of that moment, then reused until releaseAll(); attaching
// it is left to the caller.
engine::NodePtr FightUI::getRedView() {
  if (!redView_) {
    const engine::Size screen = visibleSize();
    auto rect = display::GLNodeRect::createHurt(screen.width, screen.height);
    rect->setAnchorPoint({0, 0});
    redView_ = rect;
  }
  return redView_;
}

engine::NodePtr FightUI::getTotemBlackView() {
  if (!totemBlackView_) totemBlackView_ = fullScreenImage(kBlackView, 180);
  return totemBlackView_;
}

// Shares its picture with the totem view but is a separate node with its own opacity, 127 of 255
// against 180, so both can be on screen together.
engine::NodePtr FightUI::getSceneBlackView() {
  if (!sceneBlackView_) sceneBlackView_ = fullScreenImage(kBlackView, 127);
  return sceneBlackView_;
}

engine::NodePtr FightUI::getSceneWhiteView() {
  if (!sceneWhiteView_) sceneWhiteView_ = fullScreenImage(kWhiteView, 153);
  return sceneWhiteView_;
}

// Overlays, switch, box and pause control may hang outside node_, so detaching node_ alone would
// leave them on screen. Each pointer is reset as well, which turns later setter calls into no-ops.
void FightUI::releaseAll() {
  if (bossHp) {
    releaseArmature(bossHp->light);
    detach(bossHp->face);
    detach(bossHp->layout.root());
    bossHp.reset();
  }
  // The rectangle is cleared before the loop below drops the pointer to it.
  if (auto rect = std::dynamic_pointer_cast<display::GLNodeRect>(redView_)) rect->clear();
  for (auto* v : {&redView_, &totemBlackView_, &sceneBlackView_, &sceneWhiteView_}) {
    detach(*v);
    v->reset();
  }
  if (autoMarker) autoMarker->releaseAll();
  autoMarker.reset();
  for (auto* b : {&btnAuto, &btnCancel}) {
    if (*b) detach((*b)->root());
    b->reset();
  }
  auto& mgr = fightDataMgr();
  if (box) {
    // Cleared only while it is still this HUD's box, so a box registered since by another HUD
    // stays.
    if (mgr.box == box->node()) mgr.box.reset();
    box->releaseAll();
  }
  box.reset();
  if (pauseUI) pauseUI->releaseAll();
  pauseUI.reset();
  if (round) round->releaseAll();
  round.reset();
  if (totemUI) totemUI->releaseAll();
  totemUI.reset();
  detach(node_);
}

namespace {
// Lets fight code obtain its HUD through the FightHudMaker interface without knowing FightUI.
class FightUIMaker final : public FightHudMaker {
 public:
  std::shared_ptr<FightHud> create() override { return FightUI::create(); }
};
}  // namespace

void installFightHud(core::Services& root) { root.provide<FightHudMaker>(std::make_unique<FightUIMaker>()); }

}  // namespace game::fight::hud
