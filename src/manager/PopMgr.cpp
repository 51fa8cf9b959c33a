/*
 * Tracks windows by name as they move between states: popUpWindow makes or reuses an instance,
 * attaches it with its mask and calls show; removeWindow moves the name from open_ to closing_ and
 * calls close. The show and hide styles report back through setIsPoping, setUiAminal and
 * removePopBg, which detaches the window, sends the close events and releases it. The CloseWindow
 * event in turn schedules a scan of the popup queues, so a waiting popup can follow a closed
 * window. Window hooks and event listeners can call back into the manager, which is why names and
 * pointers are copied and looked up again around such calls.
 */
#include "manager/PopMgr.h"

#include <algorithm>

#include "core/Assert.h"
#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "manager/ActionMgr.h"
#include "manager/BackButton.h"
#include "manager/PopWayMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "ui/WindowCommands.h"

namespace manager {

namespace ET = core::EventType;

namespace {

// Returns null when there is no root or the root has no T, so callers treat the service as
// optional. The destructor relies on this to skip cleanup in services it can no longer find.
template <class T>
T* findService() {
  core::Services* root = core::Services::currentOrNull();
  return root ? root->find<T>() : nullptr;
}

void trail(const std::string& name, const char* verb) {
  if (auto* a = findService<ActionMgr>()) a->save("UI", name + " " + verb);
}

// Reads an array by position or an object by key and clamps each part to 0..255: [300, -5, 20,
// 128] gives 255, 0, 20, 128. Other kinds of value give nullopt, and popUpWindow then uses
// kDefaultMaskColor.
std::optional<engine::Color4B> colorFrom(const core::Value& v) {
  auto part = [&](std::string_view key, std::size_t i, int fallback) -> int {
    const core::Value& x = v.isArray() ? v.at(i) : v.get(key);
    return static_cast<int>(std::clamp<std::int64_t>(x.intOr(fallback), 0, 255));
  };
  if (!v.isArray() && !v.isObject()) return std::nullopt;
  return engine::Color4B{
      static_cast<std::uint8_t>(part("r", 0, 0)), static_cast<std::uint8_t>(part("g", 1, 0)),
      static_cast<std::uint8_t>(part("b", 2, 0)), static_cast<std::uint8_t>(part("a", 3, 160))};
}

core::Value nameRecord(const std::string& name) {
  return core::Value::object({{"winName", name}});
}

}  // namespace

PopMgr& popMgr() {
  return core::use<PopMgr>();
}

PopMgr::PopMgr() {
  core::command().bind("ui show", [this](const core::Command::Args& a) {
    auto arg = [&](std::size_t i) -> const core::Value& {
      static const core::Value nil;
      return i < a.size() ? a[i] : nil;
    };
    if (!arg(0).isString()) return core::Value();
    popUpWindow(arg(0).asString(), true, static_cast<int>(arg(1).intOr(NORMAL)), arg(2).truthy(),
                static_cast<int>(arg(3).intOr(0)), true, colorFrom(arg(4)));
    return core::Value();
  });
  core::command().bind("ui hide", [this](const core::Command::Args& a) {
    if (a.empty() || !a[0].isString()) return core::Value();
    return core::Value(removeWindowByName(a[0].asString(), a.size() > 1 && a[1].truthy()));
  });
  events_.emplace_back(ET::CloseWindow,
                       core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
                         // removePopBg sends CloseWindow halfway through its work, before the
                         // window is released. Deferring the scan lets that work finish before a
                         // popup function opens the next window; without a TimerMgr no scan
                         // follows.
                         if (auto* timers = findService<core::TimerMgr>()) {
                           timers->callLater([this] { checkPriorityPop(); }, 0);
                         }
                       }));
  events_.emplace_back(
      ET::UserLogout,
      core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); }));
  core::eventMgr().addList(events_);
  // No class is registered yet, so this call hides no window; it only reaches the tutorial, if one
  // is installed.
  clear();
}

PopMgr::~PopMgr() {
  if (auto* ev = findService<core::EventMgr>()) ev->removeList(events_);
  if (auto* cmd = findService<core::Command>()) {
    cmd->unbind("ui show");
    cmd->unbind("ui hide");
  }
  // Windows still open hold masks and layers of the scene; let them go quietly.
  for (auto& [w, m] : masks_) {
    if (m.layer) m.layer->removeFromParent();
  }
}

// --- registry and instances ---------------------------------------------------------

void PopMgr::addWinCreate(const std::string& name, const ui::WindowClassPtr& cls) {
  if (!cls) {
    core::logMgr().error("没有窗口类");
    return;
  }
  // Logged before the claim, since the throw skips the rest of the method.
  if (owners_.holds(name)) core::logMgr().error("窗口重名 " + name);
  owners_.claim(name);  // throws on a second class: the first stays in force
  registry_.emplace(name, cls);
}

void PopMgr::removeWinCreate(std::string_view name) {
  if (auto it = registry_.find(name); it != registry_.end()) registry_.erase(it);
  owners_.release(name);
}

const ui::WindowTraits* PopMgr::traitsOf(std::string_view name) const {
  auto it = registry_.find(name);
  return it == registry_.end() || !it->second ? nullptr : &it->second->traits;
}

ui::UIWindowPtr PopMgr::getWindow(std::string_view name) const {
  auto it = instances_.find(name);
  return it == instances_.end() ? nullptr : it->second;
}

ui::UIWindowPtr PopMgr::getOrCreateWin(std::string_view name) {
  if (auto w = getWindow(name)) return w;
  auto it = registry_.find(name);
  if (it == registry_.end() || !it->second) return nullptr;
  ui::UIWindowPtr w = it->second->newInstance();
  if (!w) return nullptr;
  // The name must match the registered one: popUpWindow files the window in open_ under the
  // requested name, while removeWindow and removePopBg look it up by winName. A window that brings
  // its own different winName would be taken for one that is not open.
  if (w->winName.empty()) w->winName = std::string(name);
  instances_.emplace(std::string(name), w);
  return w;
}

void PopMgr::releaseWin(const std::string& name, bool keep) {
  // A kept window retains both its instance and its pooled sheets; removePopBg passes isNeedCache
  // here.
  if (keep) return;
  releaseWindow(name);
  portOr<WindowPoolPort>(defaultPool_).releaseWindow(name);
}

void PopMgr::releaseWindow(const std::string& name) {
  auto it = instances_.find(name);
  if (it == instances_.end()) return;
  // This copy keeps the window alive through the erase below. The map entry goes only after
  // dispose, so code run by dispose can still find the window by name.
  ui::UIWindowPtr w = it->second;
  w->guarded("dispose", [&] { w->dispose(); });
  ui::releaseWindowCommands(*w);
  instances_.erase(name);
  core::logMgr().debug("释放窗口 ：" + name);
}

void PopMgr::addWinPlist(const std::string& owner, const std::string& sheet,
                         const std::string& image) {
  portOr<WindowPoolPort>(defaultPool_).addPlistPool(owner, sheet, image, false);
}

void PopMgr::addWinCache(const ui::UIWindowPtr& window) {
  if (!window) return;
  // Eviction is first in, first out, and a repeated name keeps its old place. With A, B, C cached,
  // adding A changes nothing, and adding D then releases A.
  for (const auto& c : winCache_) {
    if (c->winName == window->winName) return;
  }
  if (winCache_.size() >= kWinCacheSize) {
    // Copied, because pop_front may drop the last reference to the window that owns the string.
    std::string oldest = winCache_.front()->winName;
    winCache_.pop_front();
    releaseWin(oldest);
  }
  winCache_.push_back(window);
}

// --- queries --------------------------------------------------------------------------

bool PopMgr::getIsShow(std::string_view name) const {
  auto w = getWindow(name);
  return w && w->isShow();
}

void PopMgr::setIsPoping(std::string_view name, bool on) {
  if (on) {
    poping_.emplace(name);
  } else if (auto it = poping_.find(name); it != poping_.end()) {
    // Erasing through the iterator avoids building a std::string from the view.
    poping_.erase(it);
  }
}

const PopMgr::Mask* PopMgr::maskOf(const ui::UIWindow& w) const {
  auto it = masks_.find(&w);
  return it == masks_.end() ? nullptr : &it->second;
}

void PopMgr::popUpCenter(engine::Node& node) {
  engine::Size v = engine::director().getVisibleSize();
  engine::Size s = node.getContentSize();
  // Gives the lower-left corner of a centred box: a 400x200 node on a 1000x600 screen goes to
  // (300, 200).
  node.setPosition(v.width / 2 - s.width / 2, v.height / 2 - s.height / 2);
}

// --- opening --------------------------------------------------------------------------

ui::UIWindowPtr PopMgr::popUpWindow(std::string_view nameView, bool centre, int maskKind,
                                    bool noBack, int z, bool animate,
                                    std::optional<engine::Color4B> maskColor) {
  // A null result means nothing was opened: the window is in its show phase, is already shown, or
  // has no usable class.
  const std::string name(nameView);
  trail(name, "show");
  if (getIsPoping(name)) return nullptr;
  // Reopening during the hide animation stops that animation and takes the name out of closing_.
  // The window may then still have its parent and mask, which is why both are checked for before
  // being added below.
  if (closing_.count(name)) {
    if (auto w = getWindow(name)) popWayMgr().cancelUiPanel(*w);
    closing_.erase(name);
  }
  ui::UIWindowPtr w = getOrCreateWin(name);
  if (!w || w->isShow()) return nullptr;

  // Windows of different non-zero groups exclude each other: opening one of group 2 closes those
  // of group 1, but leaves group 2, group 0 and ungrouped windows. They are collected first
  // because removeWindow erases from open_, which would break the iteration.
  if (w->uiGroup && *w->uiGroup != 0) {
    std::vector<ui::UIWindowPtr> others;
    for (const auto& [n, o] : open_) {
      if (o != w && o->uiGroup && *o->uiGroup != 0 && *o->uiGroup != *w->uiGroup)
        others.push_back(o);
    }
    // Not forced, so a window whose onBeforeClose refuses stays open beside the new one.
    for (const auto& o : others) removeWindow(o);
  }
  if (centre) popUpCenter(*w);

  engine::NodePtr parent;
  // A layer fixed by name wins over the window's own up-layer flag; winLayer_ is the last choice.
  if (auto it = fixedLayers_.find(name); it != fixedLayers_.end()) {
    parent = portOr<WindowLayersPort>(defaultLayers_).getLayer(it->second);
  }
  if (!parent) parent = w->_isUpLayer && upLayer_ ? upLayer_ : winLayer_;
  if (w->_isUpLayer) {
    // The names are kept so that removePopBg shows winLayer_ again only when the last up-layer
    // window has gone.
    upLayerSet_.insert(name);
    if (winLayer_) winLayer_->setVisible(false);
  }

  if (!masks_.count(w.get()) && (maskKind == MODEL || maskKind == SPECIAL)) {
    engine::Size v = engine::director().getVisibleSize();
    Mask m;
    m.layer = engine::LayerColor::create(maskColor.value_or(kDefaultMaskColor), v.width, v.height);
    m.owner = w;
    m.winName = name;
    m.closeOnClick = maskKind == SPECIAL;
    m.listener = engine::EventListenerTouchOneByOne::create();
    m.listener->setSwallowTouches(true);
    m.listener->onTouchBegan = [](engine::Touch&, engine::Event&) { return true; };
    // The callback holds the layer weakly; a strong reference would let the listener keep the
    // layer alive after the mask is dropped.
    std::weak_ptr<engine::LayerColor> weakLayer = m.layer;
    m.listener->onTouchEnded = [this, weakLayer](engine::Touch&, engine::Event&) {
      if (auto l = weakLayer.lock()) maskTouchEnded(l);
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(m.listener, m.layer);
    if (parent) {
      parent->addChild(m.layer, z);
    } else {
      core::logMgr().error("no window layer for ", name);
    }
    masks_.emplace(w.get(), std::move(m));
  }
  if (!w->getParent()) {
    // A masked window becomes a child of its mask layer, so z then applies to the layer and the
    // two are stacked as one.
    if (auto it = masks_.find(w.get()); it != masks_.end()) {
      it->second.layer->addChild(w);
    } else if (parent) {
      parent->addChild(w, z);
    } else {
      core::logMgr().error("no window layer for ", name);
    }
  }
  if (w->isUpRoleTopView) {
    topBarSet_.insert(name);
    liftTopBar(*w);
  }
  if (auto* back = findService<BackButton>()) {
    // Both branches put an entry on the back stack for this window, and removeWindow pops it by
    // the same pointer.
    if (noBack) {
      back->pushNone(w.get());
    } else {
      std::weak_ptr<ui::UIWindow> weak = w;
      back->pushBack(w.get(), [this, weak] {
        auto win = weak.lock();
        // Back is ignored during the show phase, and a backHandler that returns true has dealt
        // with the press itself, so the window stays.
        if (!win || getIsPoping(win->winName)) return;
        bool handled = false;
        win->guarded("backHandler", [&] { handled = win->backHandler(); });
        if (!handled) removeWindow(win);
      });
    }
  }
  // Entered before show, because show can run hooks and listeners that ask isOpen or close the
  // window again. isNeedAnimate must be set by then too, as showUiPanel reads it.
  open_[name] = w;
  w->isNeedAnimate = animate;
  bool shown = false;
  w->guarded("show", [&] { shown = w->show(); });
  // A false result is only logged: the window stays in open_ and the show events still go out.
  if (!shown) core::logMgr().error("不能重写窗口的show函数" + name);
  core::eventMgr().dispatch(ET::ShowWindow, nameRecord(name));
  core::eventMgr().dispatch(ET::ShowWinNames, core::Value(name));
  core::eventMgr().dispatch(ET::ShowWinName, core::Value(name));
  return w;
}

void PopMgr::liftTopBar(ui::UIWindow& w) {
  w.top = portOr<HudTopBarPort>(defaultHud_).getRoleTop();
  if (!w.top) return;
  engine::NodePtr bar = w.top->node();
  if (!bar) return;
  // The former parent is recorded only when the bar comes from outside winLayer_. A second window
  // lifting the same bar would otherwise record winLayer_ itself, and dropTopBar could not return
  // the bar to its real place.
  if (bar->getParent() != winLayer_) {
    engine::NodePtr former = bar->getParent();
    topFormerParent_ = std::weak_ptr<engine::Node>(former);
    // An empty optional means the bar had no parent; an expired pointer inside it means the parent
    // has since gone.
    if (!former) topFormerParent_.reset();
    bar->removeFromParent(false);
    if (winLayer_) winLayer_->addChild(bar, 999);
  }
  // A running action with this tag could move the bar away from the position set next.
  bar->stopActionByTag(w.top->subActionTag());
  engine::Size v = engine::director().getVisibleSize();
  engine::Rect box = bar->getBoundingBox();
  // Leaves 10 units at the right and none at the top: a 200x50 bar on a 1000x600 screen goes to
  // (790, 550).
  bar->setPosition(v.width - box.size.width - 10, v.height - box.size.height);
  w.top->resetShow();
}

void PopMgr::dropTopBar() {
  auto top = portOr<HudTopBarPort>(defaultHud_).getRoleTop();
  if (!top) return;
  engine::NodePtr bar = top->node();
  if (!bar) return;
  // Detached first, since a node must have no parent when addChild takes it.
  bar->removeFromParent(false);
  if (topFormerParent_) {
    bar->setPosition(top->targetPos());
    top->showLastStatus();
    if (auto former = topFormerParent_->lock()) former->addChild(bar);
    topFormerParent_.reset();
  }
}

// --- mask touches ---------------------------------------------------------------------

void PopMgr::maskTouchEnded(const std::shared_ptr<engine::LayerColor>& layer) {
  Mask* mask = nullptr;
  for (auto& [w, m] : masks_) {
    if (m.layer == layer) mask = &m;
  }
  if (!mask) return;
  // The name and the flag are copied because a WindowOutClick listener may close the window and
  // erase this mask, leaving the pointer dangling. The mask is searched for again after the
  // dispatch for the same reason.
  const std::string name = mask->winName;
  if (getIsPoping(name)) return;
  const bool closeOnClick = mask->closeOnClick;
  core::eventMgr().dispatch(ET::WindowOutClick, nameRecord(name));
  if (!closeOnClick) return;
  const Mask* still = nullptr;
  for (auto& [w, m] : masks_) {
    if (m.layer == layer) still = &m;
  }
  auto owner = still ? still->owner.lock() : nullptr;
  // Clicks close nothing while animating_ is set, though the WindowOutClick event has already gone
  // out.
  if (!owner || animating_) return;
  bool handled = false;
  owner->guarded("backHandler", [&] { handled = owner->backHandler(); });
  if (handled) return;
  if (removeWindow(owner)) {
    // The mask is still there only if the hide animation is playing; an immediate close has
    // already erased it.
    if (auto it = masks_.find(owner.get()); it != masks_.end()) it->second.touchEnabled = false;
  }
}

// --- closing --------------------------------------------------------------------------

bool PopMgr::removeWindow(const ui::UIWindowPtr& w, bool force, bool noAnimation) {
  if (!w) return false;
  const std::string name = w->winName;
  trail(name, "hide");
  // False means the close is already under way or was refused; a window that is not open counts as
  // success.
  if (closing_.count(name)) return false;
  if (!open_.count(name)) return true;
  if (!force) {
    bool refused = false;
    w->guarded("onBeforeClose", [&] { refused = w->onBeforeClose(); });
    if (refused) return false;
  }
  if (getIsPoping(name)) {
    popWayMgr().cancelUiPanel(*w);
    setIsPoping(name, false);
    // The interrupted show never ends by itself: clear the animating flag here, or every
    // closing mask would stay deaf until some other show ends.
    if (poping_.empty()) setUiAminal(false);
  }
  // Both sets change before close, because a close without animation reaches removePopBg at once,
  // and that erases the name from closing_. Inserted afterwards, the name would stay there and
  // block later closes.
  closing_.insert(name);
  open_.erase(name);
  if (auto* back = findService<BackButton>()) back->pop(w.get());
  bool closed = true;
  const bool ran = w->guarded("close", [&] { closed = w->close(noAnimation); });
  if (ran && !closed) core::logMgr().error("不能重写窗口的close函数" + name);
  return true;
}

bool PopMgr::removeWindowByName(std::string_view name, bool force) {
  auto w = getWindow(name);
  if (!w) return false;
  return removeWindow(w, force);
}

void PopMgr::removePopBg(ui::UIWindow& w) {
  // The release at the end can drop the last owner while w is still in use, so a reference is held
  // for the whole call.
  auto keepAlive = std::static_pointer_cast<ui::UIWindow>(w.shared_from_this());
  const std::string name = w.winName;
  closing_.erase(name);
  if (w.getParent()) {
    w.removeFromParent();
  } else {
    core::logMgr().error(name + " has already been removed");
  }
  if (auto it = masks_.find(&w); it != masks_.end()) {
    // Moved out of the map first, so no lookup finds a mask whose layer is being detached.
    Mask m = std::move(it->second);
    masks_.erase(it);
    m.owner.reset();
    if (m.layer) m.layer->removeFromParent();
  }
  // onClose answers an earlier onShow: a cached window closed before its delayed onShow gets
  // neither call.
  if (w.hasCallOnShow) {
    w.guarded("onClose", [&] { w.onClose(); });
    w.hasCallOnShow = false;
  }
  core::eventMgr().dispatch(ET::CloseWindow, nameRecord(name));
  core::eventMgr().dispatch(ET::HideWinName, core::Value(name));
  if (w.isUpRoleTopView) {
    topBarSet_.erase(name);
    w.top.reset();
    // The bar goes back only after the last window that lifted it has closed.
    if (topBarSet_.empty()) dropTopBar();
  }
  if (w._isUpLayer) {
    upLayerSet_.erase(name);
    if (upLayerSet_.empty() && winLayer_) winLayer_->setVisible(true);
  }
  if (!w.sceneName.empty()) portOr<WindowLayersPort>(defaultLayers_).leaveCommon();
  // Comes last, so listeners of the close events can still reach the instance by name.
  if (!w.isNotRelease) releaseWin(name, w.isNeedCache);
}

void PopMgr::removeAllWindow() {
  // While this flag is set, hideUiPanel skips the hide animation and each window is detached at
  // once.
  setRemoveOnce(true);
  std::vector<std::string> names;
  for (const auto& [n, w] : open_) {
    const ui::WindowTraits* traits = traitsOf(n);
    if (!traits || !traits->neverRemoved) names.push_back(n);
  }
  for (const auto& n : names) {
    removeWindowByName(n, true);
    // Drops the entry even where removeWindowByName returned early.
    open_.erase(n);
  }
  setRemoveOnce(false);
}

void PopMgr::clear() {
  for (auto& q : queues_) q.clear();
  // Targets the very windows that removeAllWindow spares. The command passes no force flag, so
  // onBeforeClose can still refuse.
  for (const auto& n : notRemoveWindowList()) core::command().run("ui hide", {core::Value(n)});
  if (auto* tutorial = findService<TutorialPort>()) {
    core::protectedCall("InductMgr.clear", [&] { tutorial->clear(); });
  }
}

// --- priority popups ------------------------------------------------------------------

std::vector<std::string> PopMgr::notRemoveWindowList() const {
  std::vector<std::string> names;
  for (const auto& [n, cls] : registry_) {
    if (cls && cls->traits.neverRemoved) names.push_back(n);
  }
  return names;
}

std::vector<std::string> PopMgr::getPriorityList(int kind) const {
  std::vector<std::string> names;
  if (kind < InductUI || kind > Com) return names;
  for (const auto& [n, cls] : registry_) {
    if (cls && cls->traits.holdsBack.count(kind)) names.push_back(n);
  }
  return names;
}

bool PopMgr::isHeldBack(int kind) const {
  for (const auto& [n, cls] : registry_) {
    // The show phase counts as well as the shown state, so a popup cannot slip in while a blocking
    // window is still appearing.
    if (cls && cls->traits.holdsBack.count(kind) && (getIsPoping(n) || getIsShow(n))) return true;
  }
  return false;
}

void PopMgr::checkPriorityPop(std::optional<std::string> key, int kind, std::function<void()> fun) {
  // Without a key the call only scans. The kind is used directly as an index, so slot 0 of the six
  // queues stays unused.
  if (key) {
    core::gcAssert(kind >= 1 && kind <= 5, "checkPriorityPop: popup kind out of range");
    auto& q = queues_[static_cast<std::size_t>(kind)];
    bool matched = false;
    for (auto& e : q) {
      if (e.name == *key) {
        // A repeated name takes over the old position with a new function and id. If the old entry
        // is running, the new id stops the outer scan from erasing its replacement.
        e = PriorityEntry{*key, kind, fun, ++nextEntryId_};
        matched = true;
      }
    }
    if (!matched) q.push_back(PriorityEntry{*key, kind, std::move(fun), ++nextEntryId_});
  }
  // Higher kinds go first, from 5 down to 1.
  for (int k = 5; k >= 1; --k) {
    auto& q = queues_[static_cast<std::size_t>(k)];
    // Newest first. A function may queue or scan again, so the queue can change under the
    // loop: the position is re-clamped and the entry that ran is found by its id.
    for (std::size_t i = q.size(); i-- > 0;) {
      if (i >= q.size()) continue;
      PriorityEntry& e = q[i];
      if (e.running) continue;  // its function is on the stack: a nested scan must not rerun it
      // A held-back entry stays queued for a later scan, and older entries of the queue are still
      // tried.
      if (isHeldBack(e.type)) continue;
      e.running = true;
      // The id, function and name are copied because the call may grow or empty the queue, after
      // which e is no longer valid.
      const std::uint64_t id = e.id;
      auto fn = e.fun;
      const std::string context = "priority popup " + e.name;
      if (fn) core::protectedCall(context, fn);
      auto it =
          std::find_if(q.begin(), q.end(), [&](const PriorityEntry& x) { return x.id == id; });
      if (it != q.end()) {
        // With A, B, C queued, C runs at index 2. If it leaves D behind it, C is erased from index
        // 2 and the loop steps to B at index 1.
        i = static_cast<std::size_t>(it -
                                     q.begin());  // the next one examined is the older neighbour
        q.erase(it);
      }
      // If the function emptied the queue, for example through clear(), i becomes 0 and the loop
      // ends.
      if (i > q.size()) i = q.size();
    }
  }
}

}  // namespace manager
