/*
 * Fills the head panel from the player's data and keeps it current. create() builds the controls,
 * draws the values and starts a one-second clock timer; after that UserSimpleUpdate refreshes the
 * avatar, while team-xp events, hooked up separately by configureEventList(), move the bar and may
 * start the centre one. Bar movement goes through playSteps(), which plays a list of level steps
 * one after another on two nodes, the fill and the glint. The timer and the listeners hold a raw
 * this, so the destructor has to take them back.
 */
#include "game/hud/view/RoleHeadView.h"

#include <algorithm>
#include <vector>

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "display/ArmatureSprite.h"
#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "game/hud/HudRules.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/ports/RuleNeighbours.h"
#include "manager/SceneMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/ClippingNode.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "ui/ScaleButton.h"
#include "ui/UIClass.h"

namespace game::hud {

namespace ET = core::EventType;

namespace {
constexpr const char* kArmatureFolder = "image/armature/ui/MainUI/";
// Marks the bar's actions so playSteps() can stop them by tag and leave other actions on the two
// nodes running.
constexpr int kBarTag = 4801;

core::Services* root() { return core::Services::currentOrNull(); }

// A skeletal effect of the scene "main"; a plain node stands in when it cannot be made.
engine::NodePtr effect(const std::string& name, const engine::NodePtr& parent, engine::Vec2 at, int z = 0) {
  engine::NodePtr node = display::ArmatureSprite::addArmatureScene(kArmatureFolder, name, "main", parent, at.x, at.y, {}, z);
  if (!node) {
    node = engine::Node::create();
    node->setPosition(at);
    parent->addChild(node, z);
  }
  return node;
}
}  // namespace

// init() writes into controls that build() looks up, so the order is fixed. tickClock() is called
// once by hand to give the clock its first text. The timer takes a raw pointer because a shared
// one would keep the panel alive, and the destructor, which kills the timer, would never run.
std::shared_ptr<RoleHeadView> RoleHeadView::create() {
  std::shared_ptr<RoleHeadView> head(new RoleHeadView());
  head->build();
  head->init();
  head->tickClock();
  head->clockTimer_ = core::timerMgr().startTimer([h = head.get()](double) { h->tickClock(); }, 1);
  return head;
}

RoleHeadView::RoleHeadView() : layout_("RoleHeadView") {}

RoleHeadView::~RoleHeadView() {
  // The services may already be gone at shutdown, so each manager is looked up and skipped when
  // absent.
  core::Services* r = root();
  if (auto* timers = r ? r->find<core::TimerMgr>() : nullptr) timers->killTimer(clockTimer_);
  if (auto* events = r ? r->find<core::EventMgr>() : nullptr) {
    events->removeListener(ET::teamXpForAction, onXp_);
    events->removeListener(ET::UserSimpleUpdate, onSimple_);
  }
}

engine::NodePtr RoleHeadView::control(std::string_view name) const {
  return ui::fieldPath(*layout_.root(), name);
}

void RoleHeadView::build() {
  img_icon = layout_.need("img_icon");
  txt_name = layout_.need("txt_name");
  txt_level = layout_.need("txt_level");
  atlas_vip = layout_.need("atlas_vip");
  img_vip_bg = layout_.need("img_vip_bg");
  img_level_bg = layout_.need("img_level_bg");
  const auto& panel = layout_.root();

  display::TextOptions white;
  white.size = 20;
  clock_ = display::UIFactory::getText(std::string(), panel, 95, 105, white);
  clock_->setAnchorPoint({0, 0});

  // The fill lies inside a clipping node and shows only where main_exp.png passes the alpha
  // threshold of 0.5; the glint hangs on the panel itself and is not clipped. Their parents
  // differ, so each has its own position function for the same fraction.
  auto stencil = display::UIFactory::getSpriteFrame("main_exp.png");
  stencil->setPosition(108, 47);
  auto clip = engine::ClippingNode::create(stencil);
  clip->setAlphaThreshold(0.5);
  panel->addChild(clip);
  clip_ = clip;
  fill_ = effect("xjyt-tx-01", clip_, fillPosition(0));
  glint_ = effect("xjyt-tx-02", panel, glintPosition(0));

  if (img_icon) {
    display::UIMgr::addTouchEnded(img_icon, [this](const display::TouchArgs&) { onAvatarTap(); });
  }
  if (img_vip_bg) {
    ui::createScaleButton(img_vip_bg);
    ui::addTouchEnded(img_vip_bg, [this](const display::TouchArgs&) { onVipTap(); });
    engine::Size s = img_vip_bg->getContentSize();
    effect("zjmvip-tx-01", img_vip_bg, {s.width / 2, s.height / 2 + 2});
  }
  if (img_level_bg) {
    display::UIMgr::addTouchEnded(img_level_bg, [this](const display::TouchArgs&) { onLevelTap(); });
  }
  onSimple_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { updateAvatar(); });
  core::eventMgr().addListener(ET::UserSimpleUpdate, onSimple_);
}

void RoleHeadView::configureEventList() {
  // A second run would replace onXp_, and the destructor could then no longer remove the first
  // handler.
  if (xpListening_) return;
  xpListening_ = true;
  onXp_ = core::EventMgr::handler([this](const core::Value& v, const core::EventName&) {
    // The small bar is updated on every event; the centre bar depends on whether a fight is on,
    // the scene's name and the event's path. A missing path counts as 0, a missing scene as an
    // empty name.
    updateExp();
    const bool fighting = game::ports::fightPort().fighting();
    auto* scenes = root() ? root()->find<manager::SceneMgr>() : nullptr;
    const auto& scene = scenes ? scenes->getCurrentScene() : nullptr;
    const auto path = static_cast<std::uint32_t>(v.get("path").intOr(0));
    if (centerBarPlays(fighting, scene ? std::string_view(scene->name) : std::string_view(), path)) playCenterExpBar();
  });
  core::eventMgr().addListener(ET::teamXpForAction, onXp_);
}

void RoleHeadView::init() {
  updateName();
  updateLevel();
  updateVipLevel();
  updateAvatar();
  updateExp();
}

void RoleHeadView::updateName() {
  const auto* simple = gameData().simple();
  setText(txt_name, simple ? simple->name : std::string());
}

void RoleHeadView::updateLevel() {
  setText(txt_level, std::to_string(gameData().getSimpleDataByKey("team_level").value_or(0)));
}

void RoleHeadView::updateVipLevel() {
  setText(atlas_vip, std::to_string(gameData().getSimpleDataByKey("vip_level").value_or(0)));
}

void RoleHeadView::updateAvatar() {
  const auto* simple = gameData().simple();
  if (!simple) return;
  const std::uint32_t avatar = simple->avatar;
  // Avatar 0 means none is set: one is drawn from the table rows of type AVATAR_AVATAR and sent
  // off as a command. No picture is loaded on this pass; that waits for a call that finds a
  // non-zero id, such as one made on UserSimpleUpdate.
  if (avatar == 0) {
    std::vector<std::uint32_t> ids;
    if (auto table = server::GetDataList<server::AvatarTable>()) {
      for (const auto& [id, row] : *table) {
        if (static_cast<int>(row->type.value_or(0)) == TeamData::AVATAR_AVATAR) ids.push_back(static_cast<std::uint32_t>(id));
      }
    }
    auto* source = root() ? root()->find<core::RandomSource>() : nullptr;
    const auto picked = pickAvatar(ids, source ? source->uniform() : 0.0);
    if (!picked) {
      core::logMgr().error("Avatar: no avatar of type 1 to give a new player; the avatar stays 0");
      return;
    }
    core::command().run("team avatar change", {core::Value(static_cast<std::int64_t>(*picked))});
    return;
  }
  // An update with the same id skips the texture load. avatarId_ is set only once a URL is found,
  // so an id without one is tried again next time.
  if (avatarId_ == avatar) return;
  const std::string url = TeamData::getAvatarUrlById(avatar);
  if (url.empty()) return;
  avatarId_ = avatar;
  if (auto* image = dynamic_cast<engine::ui::ImageView*>(img_icon.get())) {
    image->loadTexture(url);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(img_icon.get())) {
    sprite->setTexture(url);
  }
}

void RoleHeadView::updateExp() {
  auto* team = root() ? root()->find<TeamMgr>() : nullptr;
  LevelUpSteps steps = team ? team->getLevelUpInfo(false) : TeamMgr::virLevelUpInfo();
  playSteps(std::move(steps), 0);
}

void RoleHeadView::showPendingExp(std::uint32_t level, std::int64_t projected,
                                  std::int64_t amount) {
  if (amount <= 0) return;
  // The gain starts from what the player had before it: a projected 150 with an amount of 40
  // starts at 110 and adds 40.
  playSteps(TeamMgr::virLevelUpInfo(TeamMgr::Gain{level, projected - amount, amount}), 0);
}

// Plays one step and lets the fill's own sequence call back for the next, until index reaches the
// end of the list. An empty list returns before the stops and leaves a running bar alone; a new
// list cuts off the old one, pending callback included, because that callback is part of the
// tagged sequence.
void RoleHeadView::playSteps(LevelUpSteps steps, std::size_t index) {
  if (index >= steps.size() || !fill_ || !glint_) return;
  const LevelUpStep& step = steps[index];
  fill_->stopActionByTag(kBarTag);
  glint_->stopActionByTag(kBarTag);
  const double from = barFraction(step.oldXp, step.max_xp);
  const double to = barFraction(step.xp, step.max_xp);
  fill_->setPosition(fillPosition(from));
  glint_->setPosition(glintPosition(from));
  auto glide = engine::MoveTo::create(kBarStep, glintPosition(to));
  glide->setTag(kBarTag);
  glint_->runAction(glide);
  // The fill moves for kBarStep and then rests for kBarStep, so three steps start at 0, 2 and 4
  // times kBarStep.
  auto move = engine::Sequence::create(
      engine::MoveTo::create(kBarStep, fillPosition(to)), engine::DelayTime::create(kBarStep),
      engine::CallFunc::create([this, steps = std::move(steps), index]() mutable { playSteps(std::move(steps), index + 1); }));
  move->setTag(kBarTag);
  fill_->runAction(move);
}

void RoleHeadView::playCenterExpBar() {
  auto& copy = ports::hudCopyPort();
  // A bar that still has a parent is left to play. The node stays in centerExpBar_ and is used
  // again once it has been detached.
  if (centerExpBar_ && centerExpBar_->getParent()) return;
  auto* team = root() ? root()->find<TeamMgr>() : nullptr;
  if (!team) return;
  LevelUpSteps steps = team->getLevelUpInfo(true);
  // A single step with equal ends has no movement to show.
  if (steps.size() == 1 && steps[0].oldXp == steps[0].xp) return;
  if (!centerExpBar_) centerExpBar_ = copy.newExpBar();
  if (!centerExpBar_) return;
  auto* scenes = root() ? root()->find<manager::SceneMgr>() : nullptr;
  if (auto layer = scenes ? scenes->getLayer(manager::SceneMgr::LAYER_EFFECT) : nullptr) {
    if (!centerExpBar_->getParent()) layer->addChild(centerExpBar_);
  }
  copy.playEffect(centerExpBar_, steps, true);
}

void RoleHeadView::onAvatarTap() { showPopup("SettingUI", "SettingUI click img_icon"); }

void RoleHeadView::onVipTap() { showPopup("VipPayUI", "VipPayUI click btn_pay"); }

void RoleHeadView::onLevelTap() {
  // The log overlay is a developer tool.
  if (core::config().is_debug()) core::command().run("logviewer_switch", {});
}

void RoleHeadView::tickClock() { setText(clock_, formatClock(gameData().getServerTime())); }

}  // namespace game::hud
