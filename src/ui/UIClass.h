#pragma once
// Window classes and layout classes. Every screen and popup is a class deriving from
// UIWindow, made by createUIClass (from a layout file) or createUIClassEx (built in code)
// and registered by name with the window manager, which creates, opens, closes and
// releases its instances. Sub-panels and list cells are layout classes (createUILayout,
// createLayoutClass), not registered.
//
// The life of an instance: the class's creation builds the node, installs the contract
// (popType), applies the class members (winName, uiGroup, isNeedCache) and runs ctor();
// each opening calls show(), and the show style calls onShow() at its start; closing
// calls close(), and onClose() runs when the window leaves the screen (only if onShow ran
// for that showing); unless isNotRelease, the instance is then released with dispose().
// Every hook runs under a protected call: a failing hook is logged on "error" with the
// window's name and the game goes on.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Node.h"
#include "ui/ports/RoleTopBar.h"
#include "ui/ports/UIClassPorts.h"

namespace ui {

// Show styles (PopWayMgr.NONE, UPTOBOTTOM, SMALLTOBIG).
enum PopStyle : int { kPopNone = 0, kPopUpToBottom = 1, kPopSmallToBig = 2 };

class UIWindow : public engine::Node {
 public:
  const char* typeName() const override { return "UIWindow"; }

  // --- contract ---------------------------------------------------------------------
  // A subclass that replaces show or close must keep returning true.
  virtual bool show();
  virtual bool close(bool noAnimation = false);
  virtual bool isShow() const { return _isShow; }

  int popType = kPopNone;
  bool _isShow = false;
  bool isNeedAnimate = true;   // set on every opening; false skips this show's animation
  bool hasCallOnShow = false;  // onShow ran for this showing

  // --- class members ----------------------------------------------------------------
  std::string winName;
  std::optional<int> uiGroup;  // `__uiGroup`: the UI table's group; none without a row
  bool isNeedCache = false;

  // --- options (set in ctor) --------------------------------------------------------
  bool isNotRelease = false;
  bool isUpRoleTopView = false;
  bool _isUpLayer = false;
  std::string sceneName;  // not empty: closing leaves the background scene "common"

  // --- hooks ------------------------------------------------------------------------
  virtual void ctor() {}
  virtual void delayInit() {}  // once per instance, the frame after its first show
  virtual void onShow() {}
  virtual bool onBeforeClose() { return false; }  // true refuses a close that is not forced
  // Back button and taps outside: true when the window handled it, false for the default
  // close.
  virtual bool backHandler() { return false; }
  virtual void onClose() {}
  virtual void dispose() {}

  // The HUD top bar lifted over this window (`top`), while one is.
  std::shared_ptr<RoleTopBar> top;
  // The widget tree read from the layout file (createUIClass), or none.
  engine::NodePtr layout;

  // A named control of the layout by its chain of names ("bg.orange.confirm"). A path
  // that finds nothing (or, for fieldAs, a control of another kind) is remembered in
  // missedFields, which the window sweep checks for every window class.
  engine::NodePtr field(std::string_view path) const;
  template <class T>
  std::shared_ptr<T> fieldAs(std::string_view path) const {
    auto node = field(path);
    auto typed = std::dynamic_pointer_cast<T>(node);
    if (node && !typed) missedFields_.emplace_back(path);
    return typed;
  }
  const std::vector<std::string>& missedFields() const { return missedFields_; }

  // Runs a hook under a protected call with the window's name in the context.
  bool guarded(std::string_view hook, const std::function<void()>& fn);

 protected:
  UIWindow() = default;

 private:
  bool delayInitPending_ = true;
  mutable std::vector<std::string> missedFields_;
};

using UIWindowPtr = std::shared_ptr<UIWindow>;

// What the window manager must know of a window class beyond building it. The window
// declares it where it registers (`createUIClass(...)->traits = {...}`), so the manager
// names no window of its own.
struct WindowTraits {
  // Priority popup kinds (1 to 5) whose queued popups wait while this window is appearing
  // or shown.
  std::set<int> holdsBack;
  // Scene switches leave it open; a logout hides it.
  bool neverRemoved = false;
};

// A registered window class: `new` builds an instance.
struct WindowClass {
  std::string name;
  std::optional<int> uiGroup;
  bool isNeedCache = false;
  WindowTraits traits;
  std::function<UIWindowPtr()> create;  // node, contract, members, ctor
  UIWindowPtr newInstance() const;
};
using WindowClassPtr = std::shared_ptr<WindowClass>;

// A plain class of sub-panels or cells.
struct LayoutClass {
  std::string name;
  std::function<engine::NodePtr()> create;
  engine::NodePtr newInstance() const { return create ? create() : nullptr; }
};
using LayoutClassPtr = std::shared_ptr<LayoutClass>;

// --- layout functions ----------------------------------------------------------------
// Stores the named fields: every named child as a field of its parent, and so on inside
// it; an unnamed node and everything under it is left out.
void initLayout(const engine::NodePtr& node);
// A named field of a node (one name), or none.
engine::NodePtr fieldOf(const engine::Node& node, std::string_view name);
// A chain of names ("bg.orange.confirm").
engine::NodePtr fieldPath(const engine::Node& node, std::string_view path);
engine::NodePtr getLayout(const std::string& path);
engine::NodePtr cloneLayout(const engine::NodePtr& tree);
void analyseExportJson(const std::string& owner, const std::string& path, bool scene);

// The class registry of this toolkit: created window names, the texture-list cache, the
// command "outputuinames". One per composition root (uiClassRegistry()).
class UIClassRegistry {
 public:
  struct TextureList {
    std::vector<std::string> textures, texturesPng;
  };

  UIClassRegistry();
  ~UIClassRegistry();
  UIClassRegistry(const UIClassRegistry&) = delete;
  UIClassRegistry& operator=(const UIClassRegistry&) = delete;

  // The (textures, texturesPng) of a layout file, parsed once per path.
  const TextureList& textureList(const std::string& path);
  std::size_t parsedTextureLists() const { return parses_; }

  // Registration of a window class (both window factories).
  void registerWindow(const WindowClassPtr& cls, const std::string& name);
  const std::vector<std::string>& createdNames() const { return created_; }

  // The command "outputuinames"; returns the text written to "uinames.txt".
  std::string outputUINames(bool all);

  UITablePort& table();
  LayoutTreePort& layouts();
  WindowFramePort& frames();

 private:
  std::map<std::string, TextureList, std::less<>> textures_;
  std::size_t parses_ = 0;
  std::vector<std::string> created_;
  StaticUITable defaultTable_;
  EngineLayoutTree defaultLayouts_;
  FactoryWindowFrame defaultFrame_;
};

UIClassRegistry& uiClassRegistry();

namespace detail {
template <class T>
UIWindowPtr makeWindow(int style, const std::function<void(T&)>& build,
                       const std::weak_ptr<WindowClass>& cls) {
  std::shared_ptr<T> w = engine::makeNode<T>();
  w->popType = style;  // the contract first, then the class members
  if (build) build(*w);
  if (auto c = cls.lock()) {
    w->winName = c->name;
    w->uiGroup = c->uiGroup;
    w->isNeedCache = c->isNeedCache;
  }
  w->guarded("ctor", [&] { w->ctor(); });
  return w;
}
void attachLayout(UIWindow& w, const std::string& path, bool frame);
void recordLayoutSheets(const std::string& owner, const std::string& path);
}  // namespace detail

// A window whose content is the layout read from the path.
template <class T = UIWindow>
WindowClassPtr createUIClass(const std::string& name, const std::string& layoutPath,
                             int style = kPopNone, bool frame = false) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  std::weak_ptr<WindowClass> weak = cls;
  cls->create = [weak, name, layoutPath, style, frame] {
    return detail::makeWindow<T>(style, std::function<void(T&)>([&](T& w) {
                                   detail::attachLayout(w, layoutPath, frame);
                                   analyseExportJson(name, layoutPath, false);
                                 }),
                                 weak);
  };
  uiClassRegistry().registerWindow(cls, name);
  return cls;
}

// A window built in code by the class itself (its ctor); with a layout path only the
// sheets of that file are recorded under the window's name.
template <class T>
WindowClassPtr createUIClassEx(const std::string& name, int style = kPopNone,
                               std::optional<std::string> layoutPath = std::nullopt) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  std::weak_ptr<WindowClass> weak = cls;
  cls->create = [weak, name, layoutPath, style] {
    return detail::makeWindow<T>(style, std::function<void(T&)>([&](T&) {
                                   if (layoutPath) detail::recordLayoutSheets(name, *layoutPath);
                                 }),
                                 weak);
  };
  uiClassRegistry().registerWindow(cls, name);
  return cls;
}

// Sub-panels: every instance a fresh getLayout of the path; with an owner, each creation
// records the layout's sheets under it (scene pool with the scene flag, else window pool).
LayoutClassPtr createUILayout(const std::string& name, const std::string& layoutPath,
                              std::optional<std::string> owner = std::nullopt, bool scene = false);

// A plain class made by the base's create.
template <class T>
LayoutClassPtr createLayoutClass(const std::string& name) {
  auto cls = std::make_shared<LayoutClass>();
  cls->name = name;
  cls->create = [] { return std::static_pointer_cast<engine::Node>(engine::makeNode<T>()); };
  return cls;
}

// Gives the widget tree the named shader program state ("light", "normal"), with
// "u_multiple" when given; text labels and their children are left as they are.
void setBtnGray(const engine::NodePtr& node, const std::string& program,
                std::optional<double> multiple = std::nullopt);

// A switcher over nodes: showByIndex(i) (from 1) shows node i alone.
class OneShow {
 public:
  explicit OneShow(std::vector<engine::NodePtr> nodes);
  void showByIndex(int i);
  void showByValue(int) {}  // no value list: changes nothing
  int indexOf(const engine::Node& n) const;

 private:
  std::vector<engine::NodePtr> nodes_;
};
std::unique_ptr<OneShow> createOneShow(std::vector<engine::NodePtr> nodes);
// Lines the bottom and top edges of the node with "triangle.png" sprites; returns n.
int createGroupTriangle(const engine::NodePtr& node, double startX);

}  // namespace ui
