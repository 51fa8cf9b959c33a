/*
 * Turns touches and commands into rotations of the ground and building layers. A touch remembers
 * its start and any pressed building, a move makes the layers follow the finger, and the release
 * picks a target angle for doRotate. When that rotation ends, the page data and both layers learn
 * the new page before ScenePage is dispatched, so listeners find them already up to date. isTouch
 * and isTurn keep a new touch out while another touch or a rotation is running. dispose undoes the
 * setup and may be called more than once.
 */
#include "game/city/view/MainCircle.h"

#include <cmath>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/city/CityRules.h"
#include "game/city/PageData.h"
#include "game/city/ports/CityPorts.h"
#include "game/player/GameData.h"
#include "manager/SoundMgr.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"

namespace game::city {

namespace {
constexpr int kWaterFactory = 6;
constexpr int kGoldField = 2;
constexpr const char* kRollSound = "sound/ui/sfx_roll.mp3";

// The pivot lies PageInfo::distance below the bottom of the screen, at half the visible width.
// Both turning layers must share it, or buildings would slide over the ground.
engine::Vec2 wheelCentre() {
  double offx = 568;
  if (auto* d = engine::Director::current()) offx = d->getVisibleSize().width / 2;
  return {offx, -static_cast<double>(PageInfo::distance)};
}
}  // namespace

void MainCircle::ctor() {
  skyLayer = MainBGLayer::create();
  addChild(skyLayer, 0);

  int p = pageData().getCurrPage();
  preAngle = toAngle = pageAngle(p);

  bubbleShow();

  builderLayer = BuilderLayer::create(p);
  builderLayer->setPosition(wheelCentre());
  addChild(builderLayer, 2);

  earthLayer = MainPage::create(p);
  earthLayer->setPosition(wheelCentre());
  addChild(earthLayer, 1);

  listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](engine::Touch& t, engine::Event&) { return onBegan(t.getLocation()); };
  listener->onTouchMoved = [this](engine::Touch& t, engine::Event&) { onMoved(t.getLocation()); };
  listener->onTouchEnded = [this](engine::Touch& t, engine::Event&) { onEnded(t.getLocation()); };
  listener->onTouchCancelled = [this](engine::Touch&, engine::Event&) { onCancelled(); };
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, shared_from_this());

  // The callbacks keep a reference to the port and ask it anew at each call, so the port must live
  // as long as these entries do.
  auto& neighbours = ports::cityBuildingNeighbours();
  auto& pages = pageData();
  pages.addRedPointData({1004, 1, std::nullopt, [&neighbours] { return neighbours.altarFree(); }});
  pages.addRedPointData({8003, 8, engine::Vec2{-1239, 804}, [&neighbours] { return neighbours.trialRedPoint(); }});
  pages.addRedPointData({8004, 8, engine::Vec2{-1155, 1016}, [&neighbours] { return neighbours.arenaRedPoint(); }});
  pages.addRedPointData({1001, 1, engine::Vec2{-220, 1450}, [&neighbours] { return neighbours.templeRedPoint(); }});
  pages.addRedPointData({2001, 2, engine::Vec2{1060, 1200}, [&neighbours] { return neighbours.guildRedPoint(); }});
}

// The waiting ScenePage handler captures this, so it has to go even when dispose was not called.
MainCircle::~MainCircle() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    if (awaitPage_) events->removeListener(core::EventType::ScenePage, awaitPage_);
  }
}

int MainCircle::getPageBy(double a) { return city::getPageBy(a); }
int MainCircle::getPageIndex() const { return city::getPageBy(toAngle); }

double MainCircle::screenWidth() const {
  if (auto* d = engine::Director::current()) return d->getVisibleSize().width;
  return 1136;
}

// Asks about the page the drag would uncover. A player whose level is not known yet counts as
// level 0.
bool MainCircle::neighbourOpen(double dx) const {
  int page = dragNeighbour(earthLayer->getCurrPage(), dx);
  auto level = game::gameData().teamLevel().value_or(0);
  return isPageOpen(page, level, ports::cityCopyPort().getMaxPassCopy());
}

// Returning false makes the dispatcher withhold the rest of that touch, so a second finger cannot
// disturb the first. preAngle is taken from toAngle here because clearTouch leaves it at 0 between
// touches.
bool MainCircle::onBegan(engine::Vec2 p) {
  if (disposed_ || isTouch || isTurn) return false;
  isTouch = true;
  start_ = p;
  preAngle = toAngle;
  pressed_ = isClickBuilding(p);
  if (pressed_) pressed_->clickBuilderBegan();
  return true;
}

void MainCircle::onMoved(engine::Vec2 q) {
  if (isTurn) return;
  // The farthest point is tracked before the slop test, so small movements count towards it too.
  extremeX_ = updateExtremeX(extremeX_, start_.x, q.x);
  double dx = q.x - start_.x;
  double dy = q.y - start_.y;
  if (std::hypot(dx, dy) <= kMoveSlop) return;
  // Stays set until the touch is over: a finger that wanders off and comes back to its start is
  // still a drag and does not click.
  isMoved = true;
  if (auto r = followRotation(preAngle, dx, screenWidth(), neighbourOpen(dx))) {
    earthLayer->setRotation(*r);
    builderLayer->setRotation(*r);
  }
}

void MainCircle::onEnded(engine::Vec2 r) {
  // A command may have started a rotation under the finger. Its target stands, and the pressed
  // building is released without a click.
  if (isTurn) {
    if (pressed_) pressed_->clickBuilderEnded(false);
    clearTouch();
    return;
  }
  double dx = r.x - start_.x;
  turnTo(releaseTarget(preAngle, dx, screenWidth(), r.x, extremeX_, neighbourOpen(dx)));
  // clearTouch resets both values, so they are saved first. The click comes last, when the touch
  // state is already clean for whatever the click starts.
  auto pressed = pressed_;
  bool clicked = !isMoved;
  clearTouch();
  if (pressed) pressed->clickBuilderEnded(clicked);
}

void MainCircle::onCancelled() {
  if (pressed_) pressed_->clickBuilderEnded(false);
  // Must run before clearTouch, which zeroes the angle to go back to.
  if (isMoved && !isTurn) doRotate(kTurnSeconds, preAngle);
  clearTouch();
}

void MainCircle::clearTouch() {
  pressed_ = nullptr;
  start_ = {0, 0};
  preAngle = 0;
  extremeX_ = 0;
  isMoved = false;
  isTouch = false;
}

void MainCircle::turnTo(double a) {
  if (isMoved) doRotate(kTurnSeconds, a);
}

// toAngle changes at once, so getPageIndex names the target page while the layers are still
// moving. Stopping the old actions also drops the old completion step: a replaced rotation does
// not announce its page. The completion step hangs on the ground layer alone, so it runs once per
// rotation. A drag that snaps back takes this path as well and dispatches ScenePage with an
// unchanged page.
void MainCircle::doRotate(double duration, double a) {
  isTurn = true;
  toAngle = a;
  builderLayer->stopAllActions();
  builderLayer->runAction(engine::RotateTo::create(duration, a));
  earthLayer->stopAllActions();
  earthLayer->runAction(engine::Sequence::create(
      engine::RotateTo::create(duration, a), engine::CallFunc::create([this] {
         isTurn = false;
         int q = getPageIndex();
         pageData().setCurrPage(q);
         builderLayer->turnTo(q);
         earthLayer->turnTo(q);
         core::eventMgr().dispatch(core::EventType::ScenePage, core::Value(static_cast<std::int64_t>(q)));
       })));
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->playEffect(kRollSound);
}

void MainCircle::jumpToPage(int page) {
  isTurn = false;
  toAngle = pageAngle(page);
  pageData().setCurrPage(page);
  builderLayer->jumpToPage(page);
  // The ground layer sets its own rotation while it rebuilds its pieces; the building layer is
  // turned here.
  builderLayer->setRotation(pageAngle(page));
  earthLayer->jumpToPage(page);
  core::eventMgr().dispatch(core::EventType::ScenePage, core::Value(static_cast<std::int64_t>(page)));
}

// The point is converted through the ground layer, which takes the current rotation into account,
// so the cell can be compared with the areas in the entries' data. If areas overlap, the lowest id
// wins, as the map is sorted by id.
std::shared_ptr<BuilderView> MainCircle::isClickBuilding(engine::Vec2 screenPoint) const {
  std::string cell = cellOfGroundPoint(earthLayer->convertToNodeSpace(screenPoint));
  for (const auto& [id, view] : builderLayer->getBuilderList(getPageIndex())) {
    if (view->isClick && view->data.area.count(cell) != 0) return view;
  }
  return nullptr;
}

// The callback runs once the target page is reached: immediately when no turn is needed or the
// page is jumped to, otherwise on the next ScenePage. An unknown type logs an error and still runs
// it, so a caller waiting to continue is not left hanging.
void MainCircle::turnToBuilding(std::uint32_t type, std::function<void()> callback) {
  int target = ports::cityBuildingsPort().getPageById(type);
  int c = pageData().getCurrPage();
  auto done = [callback] {
    if (callback) callback();
  };
  // A type without a page turns nothing.
  if (target < 1 || target > 8) {
    core::logMgr().error("cmd turnto building: no page for type", static_cast<std::int64_t>(type));
    done();
    return;
  }
  TurnRoad road = turnRoad(c, target);
  if (road.kind == TurnRoad::kNow) {
    done();
  } else if (road.kind == TurnRoad::kRotate) {
    auto& events = core::eventMgr();
    // A single request can wait at a time. A newer one replaces it, and the older callback is not
    // run.
    if (awaitPage_) events.removeListener(core::EventType::ScenePage, awaitPage_);
    awaitPage_ = core::EventMgr::handler([this, done](const core::Value&, const core::EventName&) {
      core::eventMgr().removeListener(core::EventType::ScenePage, awaitPage_);
      done();
    });
    // The listener is in place before the rotation starts, so its closing ScenePage cannot be
    // missed.
    events.addListener(core::EventType::ScenePage, awaitPage_);
    doRotate(road.seconds, road.angle);
  } else {
    jumpToPage(target);
    builderLayer->setBuildingVisible(target, 0, false);
    done();
  }
}

// Can be called again after new buildings appear. The counters go from 1 to 2 once a bubble
// exists, which prevents a second one; if the port returns null the counter stays at 1 and the
// next call tries again.
void MainCircle::bubbleShow() {
  auto& buildings = ports::cityBuildingsPort();
  auto& bubbles = ports::cityBubblesPort();
  if (holynum == 1 && !bubbleLayer && buildings.checkBuildingExist(kWaterFactory)) {
    if (auto b = bubbles.createHolyBubble()) {
      bubbleLayer = b;
      holynum = 2;
      pageData().addBubbleIcon({1005, 1, -45, 130, b});
    }
  }
  if (minenum == 1 && buildings.hasBuilding(kGoldField)) {
    if (auto b = bubbles.createMineBubble()) {
      minebubble = b;
      minenum = 2;
      pageData().addBubbleIcon({1006, 1, -40, 130, b});
    }
  }
}

void MainCircle::collectHoly() {
  if (bubbleLayer) ports::cityBubblesPort().collectHolyAction();
}

void MainCircle::collectMine() {
  if (minebubble) ports::cityBubblesPort().getCoinAction();
}

void MainCircle::showAll() {
  builderLayer->showAll();
  earthLayer->refresh();
}

void MainCircle::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (listener) engine::eventDispatcher().removeEventListener(listener);
  listener = nullptr;
  auto& events = core::eventMgr();
  if (awaitPage_) events.removeListener(core::EventType::ScenePage, awaitPage_);
  awaitPage_ = nullptr;
  auto& bubbles = ports::cityBubblesPort();
  // The port gets the bubbles while they are still attached; they are detached and released
  // afterwards.
  if (bubbleLayer) bubbles.disposeBubble(bubbleLayer);
  if (minebubble) bubbles.disposeBubble(minebubble);
  if (bubbleLayer) bubbleLayer->removeFromParent();
  if (minebubble) minebubble->removeFromParent();
  bubbleLayer = nullptr;
  minebubble = nullptr;
  skyLayer->dispose();
  skyLayer->removeFromParent();
  earthLayer->dispose();
  earthLayer->removeFromParent();
  builderLayer->dispose();
  builderLayer->removeFromParent();
  // The bubble icons registered in bubbleShow hold the bubble nodes too, so they are cleared as
  // well.
  pageData().clearBubble();
}

}  // namespace game::city
