/*
 * Shows short-lived feedback above the scene: floating texts, tip windows, the rules window, the
 * fight-power popup and reward icons flying to the HUD. Floating texts pass through queue_, which
 * release empties one entry per tick of the pacing timer. Tips wait for a delay timer, then
 * openTips turns the data into something a registered render class can show and opens it through
 * PopMgr. Reward flights put themselves off while a fight is shown. Timers and event handlers hold
 * a plain pointer to the manager, so the destructor has to withdraw them.
 */
#include "manager/TipsMgr.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/Assert.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/RandomSource.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "manager/LoadMgr.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Label.h"
#include "platform/engine/LabelAtlas.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "ui/ScaleButton.h"
#include "ui/ScatterEffects.h"

namespace manager {

TipsMgr& tipsMgr() {
  return core::use<TipsMgr>();
}

TipsMgr::TipsMgr() {
  onCloseWindow_ = core::EventMgr::handler(
      [this](const core::Value&, const core::EventName&) { hideFightAdd(); });
  core::eventMgr().addListener(core::EventType::CloseWindow, onCloseWindow_);
}

TipsMgr::~TipsMgr() {
  // The timers belong to the timer manager, which may already be gone at shutdown.
  core::Services* root = core::Services::currentOrNull();
  if (root && root->find<core::TimerMgr>()) {
    // The result of killTimer goes back into the id, because floatingNode reads 0 as "no timer
    // running".
    pacingTimer_ = core::timerMgr().killTimer(pacingTimer_);
    pendingTips_ = core::timerMgr().killTimer(pendingTips_);
  }
  if (core::EventMgr* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::CloseWindow, onCloseWindow_);
    // These are reward flights still waiting for a scene; their handlers would otherwise call into
    // a destroyed manager.
    for (const auto& w : waiting_) events->removeListener(core::EventType::SceneShow, w.second);
  }
}

engine::NodePtr TipsMgr::layer(int index) {
  static_cast<void>(this);
  // The fallback lives on the stack until the return, long enough for the one call made on
  // whatever portOr hands back.
  SceneMgrLayers fallback;
  return portOr<WindowLayersPort>(fallback).getLayer(index);
}

engine::NodePtr TipsMgr::makeFloatingText(const std::string& text, engine::Color3B colour) {
  auto label = engine::Label::createWithTTF(text, std::string(display::FontNames::HEITI), 32);
  label->enableOutline(engine::Color4B{30, 12, 0, 255}, 2);
  label->setTextColor(engine::Color4B{colour.r, colour.g, colour.b, 255});
  label->setColor(colour);
  return label;
}

void TipsMgr::showSuccess(const std::string& text, std::optional<engine::Vec2> at, Callback cb) {
  showText(text, {255, 240, 0}, at, std::move(cb));
}
void TipsMgr::showGreen(const std::string& text, std::optional<engine::Vec2> at, Callback cb) {
  showText(text, {0, 255, 0}, at, std::move(cb));
}
void TipsMgr::showError(const std::string& text, std::optional<engine::Vec2> at, Callback cb) {
  showText(text, {255, 0, 0}, at, std::move(cb));
}
void TipsMgr::showAttrChanged(const std::string& text, std::optional<engine::Vec2> at,
                              Callback cb) {
  showText(text, {30, 12, 0}, at, std::move(cb));
}

// The coloured variants differ only in the colour they pass here; an empty position means the
// middle of the visible area, which floatingNode fills in.
void TipsMgr::showText(const std::string& text, engine::Color3B colour,
                       std::optional<engine::Vec2> at, Callback cb) {
  floatingNode(makeFloatingText(text, colour), at, std::move(cb));
}

void TipsMgr::floatingNode(engine::NodePtr node, std::optional<engine::Vec2> at, Callback cb) {
  if (!node) {
    core::logMgr().error("TipsMgr.floatingNode without a node");
    return;
  }
  if (!at) {
    const engine::Director& d = engine::director();
    engine::Size v = d.getVisibleSize();
    engine::Vec2 o = d.getVisibleOrigin();
    // The origin counts as well as the size: origin (0, 40) with a visible size of 960 x 560 gives
    // (480, 320).
    at = engine::Vec2{o.x + v.width / 2, o.y + v.height / 2};
  }
  // The position is set before the node has a parent; release adds it to the effect layer, so the
  // point is in that layer's space.
  node->setPosition(*at);
  queue_.push_back(Entry{std::move(node), std::move(cb)});
  // A running timer means an earlier text was released less than one interval ago, so the new one
  // only queues and waits for a tick.
  if (pacingTimer_ == 0) {
    // The timer starts before the first release on purpose. Without an effect layer, release runs
    // the callback at once, and a callback that floats another text must find the timer set, so
    // that it queues instead of releasing from inside this call.
    pacingTimer_ = core::timerMgr().startTimer([this](double) { release(); }, kPacing);
    release();
  }
}

void TipsMgr::release() {
  // The timer ends on the first tick that finds nothing. With three texts queued together, the
  // first shows at once, two ticks show the others and the third tick stops the timer.
  if (queue_.empty()) {
    pacingTimer_ = core::timerMgr().killTimer(pacingTimer_);
    return;
  }
  // The entry leaves the queue before its callback can run, so a callback may queue more texts
  // without disturbing it.
  Entry e = std::move(queue_.front());
  queue_.pop_front();
  engine::NodePtr parent = layer(SceneMgr::LAYER_EFFECT);
  if (!parent) {
    // Nothing to float on (no scene yet): the text is dropped, its callback still runs.
    core::logMgr().error("TipsMgr: no effect layer for a floating text");
    if (e.cb) e.cb();
    return;
  }
  parent->addChild(e.node, kFloatZ);
  Callback cb = std::move(e.cb);
  // The text rises 100 units in 0.6 s, swells to 1.3, settles at 1.2 and is removed after about
  // 0.86 s in all.
  e.node->runAction(engine::Sequence::create(
      engine::MoveBy::create(0.6, engine::Vec2{0, 100}), engine::ScaleTo::create(0.15, 1.3),
      engine::ScaleTo::create(0.06, 1.2), engine::DelayTime::create(0.05),
      engine::RemoveSelf::create(), engine::CallFunc::create([cb] {
        if (cb) cb();
      })));
}

void TipsMgr::registerTipsRender(int type, ui::WindowClassPtr cls) {
  core::gcAssert(cls != nullptr, "registerTipsRender needs a window class");
  // Ownership is keyed by the type's decimal text, 3 as "3". This claim is what sets registering
  // apart from replaceTipsRender, which reclaims a type instead.
  renderOwners_.claim(std::to_string(type));
  renders_[type] = std::move(cls);
}

void TipsMgr::replaceTipsRender(int type, ui::WindowClassPtr cls) {
  core::gcAssert(cls != nullptr, "replaceTipsRender needs a window class");
  renderOwners_.reclaim(std::to_string(type));
  renders_[type] = std::move(cls);
}

void TipsMgr::removeTipsRender(int type) {
  // The class and its claim go together; a tip of this type requested afterwards ends in the
  // missing-render error of openTips.
  renders_.erase(type);
  renderOwners_.release(std::to_string(type));
}

ui::WindowClassPtr TipsMgr::renderOf(int type) const {
  auto it = renders_.find(type);
  return it == renders_.end() ? nullptr : it->second;
}

void TipsMgr::showTips(engine::Vec2 /*point*/, int type, core::Value data, core::Value extra) {
  // Only the newest request is pending; an older one still opens unless hidden first.
  pendingTips_ = core::timerMgr().callLater(
      [this, type, data = std::move(data), extra = std::move(extra)] {
        pendingTips_ = 0;
        openTips(type, data, extra);
      },
      kTipsDelay);
}

void TipsMgr::hideTips() {
  // Cancels a tip still waiting for its delay; nothing here closes a tip window that is already
  // open.
  pendingTips_ = core::timerMgr().killTimer(pendingTips_);
  if (engine::NodePtr l = layer(SceneMgr::LAYER_TIPS)) {
    engine::eventDispatcher().removeEventListenersForTarget(*l);
  }
}

void TipsMgr::coinTipsHandler(const std::shared_ptr<engine::ui::Widget>& widget) {
  if (!widget) return;
  // Whoever builds the widget attaches the reward as "tipsData" and, if wanted, more as
  // "tipsDataEx". Without the first there is no tip; without the second the render gets a nil
  // value.
  const core::Value* data = widget->getExtra<core::Value>("tipsData");
  if (!data || data->isNil()) return;
  const core::Value* extra = widget->getExtra<core::Value>("tipsDataEx");
  showTips(widget->getTouchBeganPosition(), TYPE_COIN, *data, extra ? *extra : core::Value());
}

void TipsMgr::addCoinTipsHandler(const engine::NodePtr& node) {
  if (!node) return;
  auto listener = engine::EventListenerTouchOneByOne::create();
  // The touch goes on to other listeners, so a button or list under the same finger still reacts.
  listener->setSwallowTouches(false);
  // The listener is registered for this node, so a strong pointer inside it could keep the node
  // alive through its own listener.
  std::weak_ptr<engine::Node> weak = node;
  listener->onTouchBegan = [this, weak](engine::Touch& touch, engine::Event&) {
    engine::NodePtr n = weak.lock();
    if (!n) return false;
    engine::Vec2 local = n->convertToNodeSpace(touch.getLocation());
    engine::Size sz = n->getContentSize();
    // The touch is compared in the node's own space, where the content starts at (0, 0): on an 80
    // x 80 node a local point of (90, 10) is a miss.
    if (!engine::Rect{0, 0, sz.width, sz.height}.containsPoint(local)) return false;
    // Read at touch time and not when the listener is added, so the data may be attached or
    // changed later.
    const core::Value* data = n->getExtra<core::Value>("tipsData");
    if (!data || data->isNil()) return false;
    const core::Value* extra = n->getExtra<core::Value>("tipsDataEx");
    showTips(touch.getLocation(), TYPE_COIN, *data, extra ? *extra : core::Value());
    return true;
  };
  engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
}

void TipsMgr::showRules(const core::Value& texts, const std::string& title, bool titleIsImage,
                        bool hintShown, double offsetY) {
  PopMgr& pop = popMgr();
  // A second request while the window is up or opening is ignored, and its texts do not replace
  // the ones shown.
  if (pop.getIsShow(kRulesWindow) || pop.getIsPoping(kRulesWindow)) return;
  pop.popUpWindow(kRulesWindow, true, SPECIAL);
  // The window can take the texts only if it is a RulesRender; any other class stays open without
  // them.
  if (auto* r = dynamic_cast<RulesRender*>(pop.getWindow(kRulesWindow).get())) {
    r->setData(texts, title, titleIsImage, hintShown, offsetY);
  }
}

void TipsMgr::showFightAdd(engine::Vec2 point, const engine::NodePtr& space, std::int64_t value) {
  engine::NodePtr tips = layer(SceneMgr::LAYER_TIPS);
  if (!tips) {
    core::logMgr().error("TipsMgr: no tips layer for the fight-power popup");
    return;
  }
  if (!fightHolder_) fightHolder_ = engine::Node::create();
  if (!fightHolder_->getParent()) tips->addChild(fightHolder_);

  auto popup = engine::Node::create();
  // The fade below runs on the popup, and only cascading carries it to the label and the digits.
  popup->setCascadeOpacityEnabled(true);
  auto label = engine::Sprite::createWithSpriteFrameName(kFightLabelFrame);
  label->setAnchorPoint({0, 0});
  label->setPosition({0, 0});
  popup->addChild(label);
  // The character map begins at '0' and a minus sign sorts before it, so value is expected not to
  // be negative.
  auto digits = engine::LabelAtlas::create(std::to_string(value), kFightDigits, 26, 38, '0');
  digits->setAnchorPoint({0, 0});
  const double labelWidth = label->getContentSize().width;
  digits->setPosition({labelWidth, 0});
  popup->addChild(digits);
  // Shifts left by half the joint width to centre label and digits on the point: a label 100 wide
  // and three digits of 26 make 178, so x = 400 becomes 311.
  engine::Vec2 at{point.x - (labelWidth + digits->getContentSize().width) / 2, point.y};
  // With a space the point is local to it and goes through world space to the tips layer; without
  // one it is already taken as a world point.
  if (space) at = space->convertToWorldSpace(at);
  popup->setPosition(tips->convertToNodeSpace(at));
  tips->addChild(popup);
  // The jump lasts 1 s and ends 70 higher. The fade fills its second half, so the popup is fully
  // transparent when it is removed.
  popup->runAction(engine::Sequence::create(
      engine::Spawn::create(
          engine::JumpBy::create(1.0, engine::Vec2{0, 70}, -40, 1),
          engine::Sequence::create(engine::DelayTime::create(0.5), engine::FadeOut::create(0.5))),
      engine::RemoveSelf::create()));
}

namespace {

constexpr const char* kCommonSheet = "image/ui/Common/Common0.plist";

// The constants and view names cross over: kCoinMoney flies to "con_gold" and kCoinGold to
// "con_diamond". Other categories get an empty name, which makes showGetEffect skip their group.
std::string targetName(int cate) {
  switch (cate) {
    case TipsMgr::kCoinMoney:
      return "con_gold";
    case TipsMgr::kCoinStrength:
      return "con_strength";
    case TipsMgr::kCoinWater:
      return "con_solution";
    case TipsMgr::kCoinGold:
      return "con_diamond";
    default:
      return {};
  }
}

void playUI(const char* name) {
  // Delayed launches call this, perhaps when the services are already gone, so a missing root or
  // sound manager just means silence.
  core::Services* root = core::Services::currentOrNull();
  if (SoundMgr* snd = root ? root->find<SoundMgr>() : nullptr) snd->playUI(name);
}

// The common sheet held while reward icons fly. Their icons are made over a second or
// more, and a scene released meanwhile (the city's pool holds the same sheet) must not
// take frames still to be made: the flights share one manual owner, taken by the first
// live flight and let go when the last one's launches are gone.
struct SheetHold {
  // The count is shared and not a plain reference to the manager's field, because launches still
  // held by the engine can outlive the manager.
  std::shared_ptr<int> flights;
  SheetHold(LoadMgr& pools, std::shared_ptr<int> count) : flights(std::move(count)) {
    // Only the step from 0 to 1 loads. Two overlapping flights count 1, 2, 1, 0: one load at the
    // start, one release at the end.
    if ((*flights)++ == 0) pools.loadPlist(kCommonSheet, {}, LoadMgr::MANUAL, TipsMgr::kFlightOwner);
  }
  ~SheetHold() {
    if (--*flights > 0) return;
    core::Services* root = core::Services::currentOrNull();
    if (LoadMgr* pools = root ? root->find<LoadMgr>() : nullptr) pools->releaseManual(TipsMgr::kFlightOwner);
  }
  // A copy would lower the count a second time on destruction and release the sheet under icons
  // still to be made.
  SheetHold(const SheetHold&) = delete;
  SheetHold& operator=(const SheetHold&) = delete;
};

int randomInt(int lo, int hi) {
  core::Services* root = core::Services::currentOrNull();
  core::RandomSource* r = root ? root->find<core::RandomSource>() : nullptr;
  // Without a random source the middle of the range is used, so the result is fixed.
  const double u = r ? r->uniform() : 0.5;
  // Both ends can come up: for -100 to 100 and u = 0.5, 0.5 * 201 is cut to 100, which gives 0.
  // The clamp below covers u = 1, which would give 101.
  int v = lo + static_cast<int>(u * (hi - lo + 1));
  return v > hi ? hi : v;
}

}  // namespace

void TipsMgr::showGetEffect(const core::Value& rewards, const core::Value& filter,
                            engine::NodePtr parent) {
  core::Services* root = core::Services::currentOrNull();
  SceneMgr* scenes = root ? root->find<SceneMgr>() : nullptr;
  if (scenes && scenes->isSceneName("fight")) {
    // Run once the fight is gone: the next shown scene. The dispatch keeps the handler
    // alive while it runs, so it may drop itself.
    const std::uint64_t id = ++waitIds_;
    auto h = core::EventMgr::handler(
        [this, id, rewards, filter, parent](const core::Value&, const core::EventName&) {
          auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [id](const auto& w) { return w.first == id; });
          if (it == waiting_.end()) return;
          core::eventMgr().removeListener(core::EventType::SceneShow, it->second);
          waiting_.erase(it);
          // Starts over from the top, so if the scene now shown is another fight, the flight waits
          // again.
          showGetEffect(rewards, filter, parent);
        });
    // Kept here as well as in the event manager, so that the destructor can remove handlers that
    // have not run.
    waiting_.emplace_back(id, h);
    core::eventMgr().addListener(core::EventType::SceneShow, h);
    return;
  }
  core::logMgr().debug("showGetEffect ", rewards);
  if (!rewards.isArray()) return;
  if (!parent) parent = layer(SceneMgr::LAYER_EFFECT);
  TipsRewardPort* hud = root ? root->find<TipsRewardPort>() : nullptr;
  if (!parent || !hud) return;

  auto allowed = [&filter](std::int64_t cate) {
    // A filter that is not an array lets every category through, while an empty array lets none
    // through.
    if (!filter.isArray()) return true;
    for (const auto& f : filter.asArray()) {
      if (f.intOr(-1) == cate) return true;
    }
    return false;
  };
  // Group by category, in the order categories first appear.
  std::vector<std::pair<int, std::vector<core::Value>>> groups;
  for (const auto& r : rewards.asArray()) {
    const std::int64_t cate = r.get("cate").intOr(-1);
    // A missing or non-numeric category reads as -1 and is dropped here.
    if (cate < 0 || cate == kCoinTotem || !allowed(cate)) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [cate](const auto& g) { return g.first == cate; });
    if (it == groups.end()) {
      groups.push_back({static_cast<int>(cate), {}});
      // push_back may move the vector's storage, so the iterator is taken afresh.
      it = groups.end() - 1;
    }
    it->second.push_back(r);
  }

  struct Flight {
    bool itemSound = false, moneySound = false;
  };
  // Shared by the launches of this call, so each of the two sounds plays once however many icons
  // fly.
  auto flight = std::make_shared<Flight>();
  // Counts icons across all groups, so one group's launches follow the previous group's instead of
  // starting together with them.
  int launched = 0;
  std::int64_t itemTotal = 0;
  engine::NodePtr bag;
  const engine::Size v = engine::director().getVisibleSize();
  const engine::Vec2 o = engine::director().getVisibleOrigin();
  const engine::Vec2 centre{o.x + v.width / 2, o.y + v.height / 2};

  // The coin icons that fly are frames of the common sheet, which the scene shown after a
  // fight (a campaign map, a story) need not have loaded.
  std::shared_ptr<SheetHold> sheet;
  if (std::any_of(groups.begin(), groups.end(),
                  [](const auto& g) { return g.first != kCoinItem && g.first != kCoinTotem; })) {
    if (LoadMgr* pools = root ? root->find<LoadMgr>() : nullptr) {
      // The launches copy this pointer, so the hold outlasts this function and ends with the last
      // of them.
      sheet = std::make_shared<SheetHold>(*pools, flights_);
    } else {
      // Without a LoadMgr the sheet is loaded with no owner, and nothing here unloads it.
      engine::director().getSpriteFrameCache().addSpriteFrames(kCommonSheet);
    }
  }
  for (const auto& [cate, list] : groups) {
    engine::NodePtr target;
    engine::Vec2 world;
    if (cate == kCoinItem) {
      target = hud->bagButton();
      if (!target || !target->getParent()) continue;
      const engine::Size sz = target->getContentSize();
      world = target->convertToWorldSpace({sz.width / 2, 0});
      world.y = sz.height / 2;
      // Landing icons play a scale effect on the bag, so its own press scaling is switched off
      // until the restore step at the end.
      ui::switchTypeStatus(target, false);
      bag = target;
    } else {
      const std::string name = targetName(cate);
      if (name.empty()) continue;
      target = hud->getIconView(name);
      if (!target || !target->getParent()) continue;
      // A node's position is given in its parent's space, so the parent converts it and not the
      // node.
      world = target->getParent()->convertToWorldSpace(target->getPosition());
    }
    // Fixed once for the group; icons do not follow a target that moves after this.
    const engine::Vec2 dest = parent->convertToNodeSpace(world);
    for (const auto& reward : list) {
      const std::string url = hud->getRewardIconUrl(reward);
      if (url.empty()) {
        core::logMgr().debug("路径不存在：", reward);
        continue;
      }
      const bool isFile = cate == kCoinItem || cate == kCoinTotem;
      std::int64_t count = 1;
      if (cate == kCoinItem) {
        const std::int64_t val = reward.get("val").intOr(0);
        // The total takes the full amount while the number of icons is capped, so the restore
        // delay below can outlast the visible flight.
        itemTotal += val;
        count = val < kMaxIconsPerReward ? val : kMaxIconsPerReward;
      }
      for (std::int64_t i = 0; i < count; ++i) {
        // The launch is stored in an action run by the parent, so a strong pointer to the parent
        // would let it keep itself alive.
        std::weak_ptr<engine::Node> weakParent = parent, weakTarget = target;
        auto launch = [weakParent, weakTarget, url, isFile, cate = cate, dest, centre, flight,
                       sheet] {
          engine::NodePtr p = weakParent.lock();
          if (!p) return;
          if (cate == kCoinItem && !flight->itemSound) {
            flight->itemSound = true;
            playUI("UI_getmaterial");
          }
          if (cate == kCoinMoney && !flight->moneySound) {
            flight->moneySound = true;
            playUI("UI_getgold");
          }
          engine::NodePtr icon =
              isFile ? engine::NodePtr(engine::Sprite::create(url))
                     : engine::NodePtr(engine::Sprite::createWithSpriteFrameName(url));
          icon->setPosition({centre.x + randomInt(-100, 100), centre.y + randomInt(-100, 100)});
          p->addChild(icon, 1000);
          // The second hop is 30 lower than the first: a draw of 80 gives hops of 80 and 50.
          const double h = randomInt(80, 150);
          std::weak_ptr<engine::Node> weakIcon = icon;
          // One icon is under way for 1.4 s: hops of 0.4 s and 0.3 s carry it 130 to the right, it
          // rests 0.2 s, then moves to the target in 0.5 s.
          icon->runAction(engine::Sequence::create(
              engine::JumpBy::create(0.4, engine::Vec2{80, 0}, h, 1),
              engine::JumpBy::create(0.3, engine::Vec2{50, 0}, h - 30, 1),
              engine::DelayTime::create(0.2), engine::MoveTo::create(0.5, dest),
              engine::CallFunc::create([weakIcon, weakTarget, url, isFile] {
                if (auto ic = weakIcon.lock()) ic->removeFromParent();
                // Item icons come from files of their own, so their cache entry goes on landing;
                // frames of the common sheet are left to its owner.
                if (isFile) engine::director().getTextureCache().removeTextureForKey(url);
                if (auto t = weakTarget.lock()) ui::showScaleEffect(t.get());
              })));
        };
        if (launched == 0) {
          launch();
        } else {
          // Launches are 0.1 s apart: the first runs directly, the second after 0.1 s, the third
          // after 0.2 s.
          parent->runAction(engine::Sequence::create(engine::DelayTime::create(0.1 * launched),
                                                     engine::CallFunc::create(launch)));
        }
        ++launched;
      }
    }
  }

  if (bag && itemTotal > 0) {
    // Press scaling back on once: after the flight or at the next scene close.
    struct Restore {
      std::weak_ptr<engine::Node> bag;
      core::TimerId timer = 0;
      core::EventMgr::Handler onClose;
      bool done = false;
    };
    auto restore = std::make_shared<Restore>();
    restore->bag = bag;
    auto finish = [](const std::shared_ptr<Restore>& r) {
      // The timer and the scene close can both get here; the flag lets only the first one act.
      if (r->done) return;
      r->done = true;
      if (r->timer) r->timer = core::timerMgr().killTimer(r->timer);
      core::eventMgr().removeListener(core::EventType::SceneClose, r->onClose);
      if (auto b = r->bag.lock()) ui::switchTypeStatus(b, true);
    };
    // The record stores this handler, so a strong pointer inside it would form a cycle that is
    // never freed.
    std::weak_ptr<Restore> weak = restore;
    restore->onClose =
        core::EventMgr::handler([weak, finish](const core::Value&, const core::EventName&) {
          if (auto r = weak.lock()) finish(r);
        });
    core::eventMgr().addListener(core::EventType::SceneClose, restore->onClose);
    // The timer owns the record until it fires or is killed.
    restore->timer = core::timerMgr().callLater(
        [restore, finish] {
          // Cleared first, so that finish does not try to kill the timer that is just firing.
          restore->timer = 0;
          finish(restore);
        },
        0.5 * static_cast<double>(itemTotal) + 1);
  }
}

void TipsMgr::hideFightAdd() {
  if (fightHolder_ && fightHolder_->getParent()) fightHolder_->removeFromParent();
}

void TipsMgr::suspendBtnAction(const engine::NodePtr& node, double dx, double dy) {
  if (!node) return;
  // Moves out and back by the same offset every 1.2 s, so the node does not drift. A second call
  // on the same node adds another such motion on top of the first.
  node->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveBy::create(0.6, engine::Vec2{dx, dy}),
                               engine::MoveBy::create(0.6, engine::Vec2{-dx, -dy}))));
}

void TipsMgr::openTips(int type, const core::Value& dataIn, const core::Value& extra) {
  if (dataIn.isNil()) return;
  core::Value data = dataIn;
  // A coin tip is rewritten as an item or a string tip before the render lookup, so a class
  // registered for TYPE_COIN itself is not used.
  if (type == TYPE_COIN) {
    const core::Value& cate = data.get("cate");
    if (!cate.isNumber()) return;
    TipsCoinPort* coins = core::Services::currentOrNull()
                              ? core::Services::currentOrNull()->find<TipsCoinPort>()
                              : nullptr;
    if (!coins) {
      core::logMgr().error("TipsMgr: no coin data for a coin tip");
      return;
    }
    int objid = static_cast<int>(data.get("objid").intOr(0));
    if (cate.asInt() == kCoinItem) {
      std::optional<core::Value> row = coins->findItem(objid);
      // An unknown item shows no tip and logs nothing, unlike the missing port above.
      if (!row) return;
      type = TYPE_ITEM;
      data = *row;
    } else {
      type = TYPE_STRING;
      const core::Value& val = data.get("val");
      std::string amount = val.isNumber() ? std::to_string(val.asInt()) : val.stringOr("");
      // A coin named "Gold" with an amount of 500 shows as "Gold*500". The text is built in full
      // before data is overwritten, since cate and val may refer into it.
      data = core::Value(coins->getCoinName(static_cast<int>(cate.asInt()), objid) + "*" + amount);
    }
  }
  ui::WindowClassPtr cls = renderOf(type);
  if (!cls) {
    core::logMgr().error(kNoRender);
    return;
  }
  PopMgr& pop = popMgr();
  const std::string name = cls->name;
  // The class is registered with PopMgr the first time its name is seen, so render classes need
  // distinct names: a second class with a known name would open the first one's window.
  if (!pop.hasWinCreate(name)) pop.addWinCreate(name, cls);
  // Set before the window opens, so that it is placed on the tips layer.
  pop.setWinNameLayer(name, SceneMgr::LAYER_TIPS);
  pop.popUpWindow(name, true, SPECIAL, true, 0, false, engine::Color4B{255, 255, 255, 1});
  ui::UIWindowPtr w = pop.getWindow(name);
  // The data arrives after opening, so a render has to cope with being shown before setData. No
  // window at all passes without a message.
  if (auto* r = dynamic_cast<TipsRender*>(w.get())) {
    r->setData(data, extra);
  } else if (w) {
    core::logMgr().error("TipsMgr: tip window ", name, " takes no data");
  }
}

}  // namespace manager
