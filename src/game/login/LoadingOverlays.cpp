#include "game/login/LoadingOverlays.h"

#include "core/Assert.h"
#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "display/ArmatureSprite.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Sprite.h"
#include "game/session/Session.h"

namespace game {

LoadingOverlays& loadingOverlays() { return core::use<LoadingOverlays>(); }

namespace {

constexpr const char* kWaitError = "wait key must be none nil";

void trail(std::string_view area, const std::string& text) {
  if (auto* trail = core::Services::current().find<manager::ActionMgr>()) trail->save(area, text);
}

manager::BackButton* backButton() { return core::Services::current().find<manager::BackButton>(); }

// A full-screen layer of the colour that swallows every touch.
void coverScreen(engine::Layer& layer, engine::Color4B color) {
  const engine::Size v = engine::director().getVisibleSize();
  auto dark = engine::LayerColor::create(color, v.width, v.height);
  layer.addChild(dark);
  auto listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch&, engine::Event&) { return true; };
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, dark);
}

engine::Vec2 aboveCentre() {
  const engine::Size v = engine::director().getVisibleSize();
  return {v.width / 2, v.height / 2 + 40};
}

}  // namespace

// ---- WaitingUI ---------------------------------------------------------------------------

std::shared_ptr<WaitingUI> WaitingUI::create() {
  auto w = engine::makeNode<WaitingUI>();
  w->build();
  return w;
}

void WaitingUI::build() { coverScreen(*this, engine::Color4B{0, 0, 0, 32}); }

void WaitingUI::show(double delay) {
  delayTimer_ = core::timerMgr().killTimer(delayTimer_);
  if (delay <= 0) {
    addArmature();
    return;
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  delayTimer_ = core::timerMgr().callLater(
      [weak] {
        if (auto self = std::dynamic_pointer_cast<WaitingUI>(weak.lock())) {
          self->delayTimer_ = 0;
          self->addArmature();
        }
      },
      delay);
}

void WaitingUI::addArmature() {
  if (armature_) return;
  const engine::Vec2 at = aboveCentre();
  armature_ = display::ArmatureSprite::addArmatureEx(kArmatureFolder, "loading", "WaitingUI",
                                                     shared_from_this(), at.x, at.y);
}

void WaitingUI::close() {
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::TimerMgr>()) {
    delayTimer_ = core::timerMgr().killTimer(delayTimer_);
  }
  if (armature_) armature_->removeFromParent();
  armature_.reset();
}

// ---- DisconnectUI ------------------------------------------------------------------------

std::shared_ptr<DisconnectUI> DisconnectUI::create() {
  auto w = engine::makeNode<DisconnectUI>();
  w->build();
  return w;
}

void DisconnectUI::build() {
  coverScreen(*this, engine::Color4B{0, 0, 0, 128});
  const engine::Size v = engine::director().getVisibleSize();
  auto picture = engine::Sprite::create(kPicture);
  picture->setPosition(v.width / 2, v.height / 2);
  addChild(picture);
  text_ = engine::ui::Text::create("连接中...", "", 24);
  text_->setAnchorPoint({0, 0.5});
  text_->setPosition(v.width / 2 - 50, v.height / 2 - 60);
  addChild(text_);
}

void DisconnectUI::show() {
  textCounter_ = 0;
  textTimer_ = core::timerMgr().killTimer(textTimer_);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  textTimer_ = core::timerMgr().startTimer(
      [weak](double) {
        if (auto self = std::dynamic_pointer_cast<DisconnectUI>(weak.lock())) self->tickText();
      },
      1.0);
  tickText();
  if (!armature_) {
    const engine::Vec2 at = aboveCentre();
    armature_ = display::ArmatureSprite::addArmatureEx(WaitingUI::kArmatureFolder, "wait", "DisconnectUI",
                                                       shared_from_this(), at.x, at.y);
  }
}

void DisconnectUI::tickText() {
  ++textCounter_;
  if (text_) text_->setString("连接中." + std::string(static_cast<std::size_t>(textCounter_ % 3), '.'));
}

void DisconnectUI::close() {
  if (auto* root = core::Services::currentOrNull(); root && root->find<core::TimerMgr>()) {
    textTimer_ = core::timerMgr().killTimer(textTimer_);
  }
  if (armature_) armature_->removeFromParent();
  armature_.reset();
}

// ---- the commands ------------------------------------------------------------------------

LoadingOverlays::LoadingOverlays() {
  auto& cmd = core::command();
  auto keyOf = [](const core::Command::Args& a) {
    core::gcAssert(!a.empty() && !a[0].isNil(), kWaitError);
    return a[0].toText();
  };
  cmd.bind("loading wait show", [this, keyOf](const core::Command::Args& a) {
    waitShow(keyOf(a), a.size() > 1 ? a[1].numberOr(0) : 0);
    return core::Value();
  });
  cmd.bind("loading wait hide", [this, keyOf](const core::Command::Args& a) {
    waitHide(keyOf(a));
    return core::Value();
  });
  cmd.bind("loading can frog", [this](const core::Command::Args& a) {
    setCanFrog(!a.empty() && a[0].truthy());
    return core::Value();
  });
  // The session's stand-ins held these two until now.
  auto bindOrTake = [&cmd](const char* name, core::Command::Handler h) {
    if (cmd.isBound(name)) {
      cmd.rebind(name, std::move(h));
    } else {
      cmd.bind(name, std::move(h));
    }
  };
  bindOrTake("loading disconnect show", [this](const core::Command::Args&) {
    disconnectShow();
    return core::Value();
  });
  bindOrTake("loading disconnect hide", [this](const core::Command::Args&) {
    disconnectHide();
    return core::Value();
  });
}

LoadingOverlays::~LoadingOverlays() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* timers = root->find<core::TimerMgr>()) {
    timers->killTimer(waitTimer_);
    timers->killTimer(disconnectTimer_);
    for (const auto& [key, held] : held_) timers->killTimer(held.timer);
  }
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* n : {"loading wait show", "loading wait hide", "loading can frog",
                          "loading disconnect show", "loading disconnect hide"}) {
      cmd->unbind(n);
    }
  }
}

engine::NodePtr LoadingOverlays::layer() const {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  return scenes ? scenes->getLayer(manager::SceneMgr::LAYER_LOADING) : nullptr;
}

std::set<std::string> LoadingOverlays::keys() const {
  std::set<std::string> out;
  for (const auto& [key, held] : held_) out.insert(key);
  return out;
}

std::string LoadingOverlays::keysText() const {
  std::string out;
  for (const auto& [key, held] : held_) out += (out.empty() ? "" : " ") + key;
  return out;
}

void LoadingOverlays::waitShow(const std::string& key, double delay) {
  if (!held_.contains(key)) {
    // The key's own clock: another key's wait running out is not this one's.
    held_[key].timer = core::timerMgr().startTimer(
        [this, key](double) {
          auto it = held_.find(key);
          if (it == held_.end() || ++it->second.seconds < kOverTime) return;
          core::eventMgr().dispatch(core::EventType::LoadOverTime, core::Value(key));
        },
        1.0);
  }
  if (!waiting_) waiting_ = WaitingUI::create();
  if (waiting_->getParent()) return;
  trail("WaitingUI", "show " + key);
  auto& timers = core::timerMgr();
  waitTimer_ = timers.killTimer(waitTimer_);
  waitCounter_ = 0;
  waitTimer_ = timers.startTimer(
      [this](double) {
        ++waitCounter_;
        trail("WaitingUI", "waiting " + keysText() + " " + std::to_string(waitCounter_));
      },
      1.0);
  if (auto l = layer()) l->addChild(waiting_);
  waiting_->show(delay);
  if (auto* back = backButton()) back->pushNone(this);
}

void LoadingOverlays::dropKey(const std::string& key) {
  auto it = held_.find(key);
  if (it == held_.end()) return;
  core::timerMgr().killTimer(it->second.timer);
  held_.erase(it);
}

void LoadingOverlays::waitHide(const std::string& key) {
  dropKey(key);
  if (!held_.empty() || !waiting_) return;
  waitTimer_ = core::timerMgr().killTimer(waitTimer_);
  trail("WaitingUI", "hide " + keysText() + " " + std::to_string(waitCounter_));
  waiting_->close();
  waiting_->removeFromParent();
  waiting_.reset();
  if (auto* back = backButton()) back->pop(this);
}

void LoadingOverlays::dropAllWaits() {
  while (!held_.empty()) dropKey(held_.begin()->first);
  waitHide("");
}

void LoadingOverlays::setCanFrog(bool on) {
  canFrog_ = on;
  auto* s = core::Services::current().find<Session>();
  if (on && s && !s->_isConnected) disconnectShow();
}

void LoadingOverlays::disconnectShow() {
  if (!canFrog_) return;
  if (!disconnect_) disconnect_ = DisconnectUI::create();
  if (disconnect_->getParent()) return;
  trail("DisconnectUI", "show");
  auto& timers = core::timerMgr();
  disconnectTimer_ = timers.killTimer(disconnectTimer_);
  disconnectCounter_ = 0;
  disconnectTimer_ = timers.startTimer(
      [this](double) {
        ++disconnectCounter_;
        trail("DisconnectUI", "waiting " + std::to_string(disconnectCounter_));
      },
      1.0);
  if (auto l = layer()) l->addChild(disconnect_);
  disconnect_->show();
  if (auto* back = backButton()) back->pushNone(&disconnect_);
}

void LoadingOverlays::disconnectHide() {
  if (!disconnect_) return;
  disconnectTimer_ = core::timerMgr().killTimer(disconnectTimer_);
  trail("DisconnectUI", "hide" + std::to_string(disconnectCounter_));
  disconnect_->close();
  disconnect_->removeFromParent();
  disconnect_.reset();
  if (auto* back = backButton()) back->pop(&disconnect_);
}

}  // namespace game
