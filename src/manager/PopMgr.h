#pragma once
// PopMgr: the window manager. It keeps the registry of window classes, the live
// instances and the set of open windows; on opening it picks the root layer, adds a mask,
// closes windows of other groups, lifts the HUD's top bar when asked, joins the back
// button's stack and starts the show style; on closing it asks the window, runs the hide
// style, detaches the window, dispatches the window events and releases the instance and
// its resources. It also holds the priority popup queues: popups that wait until none of
// the windows their kind must wait for is appearing or shown.
//
// It names no window: which windows hold a popup kind back and which ones a scene switch
// leaves open are traits each window class declares where it registers (ui::WindowTraits).
// A second class under a registered name is refused (core::DuplicateRegistration naming
// both owners): the first stays in force, and no rule of the game rebinds a window name.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/Registration.h"
#include "manager/WindowCloser.h"
#include "manager/ports/WindowMgrPorts.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Layer.h"
#include "ui/UIClass.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace manager {

// Mask kinds (PopUpType).
enum PopUpType : int { NORMAL = 0, MODEL = 1, SPECIAL = 2 };

// Priority popup kinds (PopOrType).
enum PopOrType : int { InductUI = 1, Optional = 2, Gut = 3, GetToTem = 4, Com = 5 };

class PopMgr final : public WindowCloser {
 public:
  static inline const engine::Color4B kDefaultMaskColor{0, 0, 0, 160};
  static inline const std::set<std::string, std::less<>> NEED_CACHE_DIC{};  // empty: no cache
  static constexpr std::size_t kWinCacheSize = 3;

  struct PriorityEntry {
    std::string name;
    int type = 0;
    std::function<void()> fun;
    std::uint64_t id = 0;  // tells entries of one name apart
    bool running = false;  // its function is running: re-entrant scans skip it
  };

  struct Mask {
    std::shared_ptr<engine::LayerColor> layer;
    std::weak_ptr<ui::UIWindow> owner;
    std::string winName;
    bool closeOnClick = false;
    bool touchEnabled = true;  // the layer's own touch flag
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener;
  };

  // Binds "ui show" / "ui hide", listens to CloseWindow and UserLogout, runs clear().
  PopMgr();
  ~PopMgr() override;
  PopMgr(const PopMgr&) = delete;
  PopMgr& operator=(const PopMgr&) = delete;

  // --- opening and closing ----------------------------------------------------------
  ui::UIWindowPtr popUpWindow(std::string_view name, bool centre = true, int maskKind = NORMAL,
                              bool noBack = false, int z = 0, bool animate = true,
                              std::optional<engine::Color4B> maskColor = std::nullopt);
  bool removeWindow(const ui::UIWindowPtr& window, bool force = false, bool noAnimation = false);
  bool removeWindowByName(std::string_view name, bool force = false) override;
  void removeAllWindow();
  void clear();
  void removePopBg(ui::UIWindow& window);
  static void popUpCenter(engine::Node& node);

  // --- instances and registry -------------------------------------------------------
  ui::UIWindowPtr getWindow(std::string_view name) const;
  bool hasWindow(std::string_view name) const { return getWindow(name) != nullptr; }
  ui::UIWindowPtr getOrCreateWin(std::string_view name);
  // Registers the class under the name; a name already registered throws
  // core::DuplicateRegistration naming both owners. A null class is logged and ignored.
  void addWinCreate(const std::string& name, const ui::WindowClassPtr& cls);
  // Forgets the class and its owner, so the name can be registered again; a live
  // instance stays until it is released.
  void removeWinCreate(std::string_view name);
  bool hasWinCreate(std::string_view name) const { return registry_.count(name) != 0; }
  const std::map<std::string, ui::WindowClassPtr, std::less<>>& getWinCreateDic() const {
    return registry_;
  }
  void releaseWin(const std::string& name, bool keep = false);
  void releaseWindow(const std::string& name);
  void addWinPlist(const std::string& owner, const std::string& sheet, const std::string& image);
  void addWinCache(const ui::UIWindowPtr& window);

  // --- queries and flags ------------------------------------------------------------
  bool getIsShow(std::string_view name) const;
  bool getIsPoping(std::string_view name) const { return poping_.count(name) != 0; }
  void setIsPoping(std::string_view name, bool on);
  bool getIsHide(std::string_view name) const { return !getIsPoping(name) && !getIsShow(name); }
  bool hasWindowOpen() const { return !open_.empty(); }
  bool isOpen(std::string_view name) const { return open_.count(name) != 0; }
  bool isClosing(std::string_view name) const { return closing_.count(name) != 0; }
  // Whether a window is still on its way out (its hide animation playing).
  bool hasWindowClosing() const { return !closing_.empty(); }
  void setUiAminal(bool on) { animating_ = on; }
  bool getUiAminal() const { return animating_; }
  void setRemoveOnce(bool on) { removeOnce_ = on; }
  bool getRemoveOnce() const { return removeOnce_; }
  void setWinLayer(engine::NodePtr layer) { winLayer_ = std::move(layer); }
  void setUpLayer(engine::NodePtr layer) { upLayer_ = std::move(layer); }
  engine::NodePtr getWinLayer() const { return winLayer_; }
  void setWinNameLayer(const std::string& name, int layerIndex) { fixedLayers_[name] = layerIndex; }
  const Mask* maskOf(const ui::UIWindow& w) const;
  // The registered windows that declare themselves never removed, in name order.
  std::vector<std::string> notRemoveWindowList() const;

  // --- priority popups --------------------------------------------------------------
  void checkPriorityPop(std::optional<std::string> key = std::nullopt, int kind = 0,
                        std::function<void()> fun = {});
  // The registered windows that hold the kind back, in name order (none outside 1..5).
  std::vector<std::string> getPriorityList(int kind) const;
  const std::array<std::vector<PriorityEntry>, 6>& priorityWinList() const { return queues_; }

 private:
  void maskTouchEnded(const std::shared_ptr<engine::LayerColor>& layer);
  void liftTopBar(ui::UIWindow& w);
  void dropTopBar();
  const ui::WindowTraits* traitsOf(std::string_view name) const;
  bool isHeldBack(int kind) const;

  std::map<std::string, ui::WindowClassPtr, std::less<>> registry_;
  core::NameOwners owners_{"window class"};
  std::map<std::string, ui::UIWindowPtr, std::less<>> instances_;
  std::map<std::string, ui::UIWindowPtr, std::less<>> open_;
  std::set<std::string, std::less<>> closing_;
  std::set<std::string, std::less<>> poping_;
  std::map<const ui::UIWindow*, Mask> masks_;
  std::map<std::string, int, std::less<>> fixedLayers_;
  engine::NodePtr winLayer_, upLayer_;
  std::set<std::string, std::less<>> topBarSet_;
  std::optional<std::weak_ptr<engine::Node>> topFormerParent_;
  std::set<std::string, std::less<>> upLayerSet_;
  bool animating_ = false;
  bool removeOnce_ = false;
  std::deque<ui::UIWindowPtr> winCache_;
  std::array<std::vector<PriorityEntry>, 6> queues_;
  std::uint64_t nextEntryId_ = 0;

  core::EventMgr::EventList events_;
  // Defaults for the ports no one installed.
  SceneMgrLayers defaultLayers_;
  NoHudTopBar defaultHud_;
  RecordingWindowPool defaultPool_;
};

PopMgr& popMgr();

// Serves the message layer's WindowCloser with the root's PopMgr.
class PopMgrWindowCloser final : public WindowCloser {
 public:
  bool removeWindowByName(std::string_view name, bool force = false) override {
    return popMgr().removeWindowByName(name, force);
  }
};

}  // namespace manager
