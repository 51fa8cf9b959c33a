/*
 * Draws the sky from two sprites that live while their node is on stage. Entering loads the
 * pictures, builds the sprites and starts a timer that moves the cloud; leaving stops the timer
 * and drops both sprites. The outer layer owns the sky node and forwards opacity to it, clamped to
 * 0..255, until dispose lets it go.
 */
#include "game/city/view/MainBGLayer.h"

#include <algorithm>

#include "core/Services.h"
#include "manager/LoadMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"

namespace game::city {

namespace {
constexpr double kDesignWidth = 1136;
constexpr double kDesignHeight = 640;
}  // namespace

void DayBG::ctor() {
  setCascadeOpacityEnabled(true);
  setNodeEventHandler([this](engine::Node&, engine::NodeEvent e) {
    if (e == engine::NodeEvent::kEnter) enter();
    if (e == engine::NodeEvent::kExit) exit();
  });
}

// The timer callback captures this, so it must not outlive the node. The services may already be
// gone here, hence the lookup that accepts null.
DayBG::~DayBG() {
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* timers = root->find<core::TimerMgr>()) timer_ = timers->killTimer(timer_);
  }
}

void DayBG::enter() {
  if (auto* pools = core::Services::current().find<manager::LoadMgr>()) {
    pools->loadImage(kSky, manager::LoadMgr::SCENE, "main");
    pools->loadImage(kCloud, manager::LoadMgr::SCENE, "main");
  }
  auto skySprite = engine::Sprite::create(kSky);
  skySprite->setAnchorPoint({0, 0});
  engine::Size size = skySprite->getContentSize();
  // Stretches the width alone: a picture 568 wide gets scale 2. The height stays as it is, and the
  // position below puts the top edge at 640.
  if (size.width > 0) skySprite->setScaleX(kDesignWidth / size.width);
  skySprite->setPosition(0, kDesignHeight - size.height);
  addChild(skySprite);
  sky = skySprite;

  auto cloudSprite = engine::Sprite::create(kCloud);
  cloudSprite->setAnchorPoint({0, 0});
  cloudSprite->setPosition(300, 250);
  addChild(cloudSprite);
  cloud = cloudSprite;

  auto& timers = core::timerMgr();
  // A second enter without an exit would otherwise leave two timers moving the cloud.
  timers.killTimer(timer_);
  timer_ = timers.startTimer(
      [this](double dt) {
        if (!cloud) return;
        double x = cloud->getPositionX() + kCloudSpeed * dt;
        // From 300 the cloud passes 1236 after about 94 seconds; from -700 each later crossing
        // takes about 194.
        if (x > kDesignWidth + 100) x = kCloudStartX;
        cloud->setPositionX(x);
      },
      0);
}

void DayBG::exit() {
  timer_ = core::timerMgr().killTimer(timer_);
  if (sky) sky->removeFromParent();
  if (cloud) cloud->removeFromParent();
  sky = nullptr;
  cloud = nullptr;
}

void MainBGLayer::ctor() {
  day_ = display::createNode<DayBG>();
  addChild(day_);
}

std::optional<int> MainBGLayer::getSkyOpacity() const {
  if (!day_) return std::nullopt;
  return day_->getOpacity();
}

void MainBGLayer::chnOpacity(int opacity) {
  if (day_) day_->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
}

void MainBGLayer::dispose() {
  if (day_) day_->removeFromParent();
  day_ = nullptr;
}

}  // namespace game::city
