#pragma once
// What the scene manager needs of the window manager (`PopMgr`), the tips manager
// (`TipsMgr`) and the back button (`BackButton`), until those exist:
// - SceneWindows: the two window layers are handed over at set-up, and every scene
//   switch closes all windows but the kept ones ("GutUI", "TeamUpgradeUI",
//   "QuitConfirmUI"). LayerWindows stands in: windows are nodes opened into the window
//   layer by name.
// - TipsHider: a drag on the screen cancels a tip that was asked for and has not opened.
// - BackButtonHost: makes the back button node the scene manager puts in the back layer.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Node.h"

namespace manager::ports {

class SceneWindows {
 public:
  // The windows a scene switch leaves open.
  static constexpr std::array<std::string_view, 3> kKeptWindows{"GutUI", "TeamUpgradeUI",
                                                                "QuitConfirmUI"};
  static bool isKeptWindow(std::string_view name);

  virtual ~SceneWindows() = default;
  // `PopMgr.setWinLayer`, `PopMgr.setUpLayer`.
  virtual void setWinLayer(engine::NodePtr layer) = 0;
  virtual void setUpLayer(engine::NodePtr layer) = 0;
  // `PopMgr.removeAllWindow`: closes, at once and silently, every open window that is
  // not kept.
  virtual void removeAllWindow() = 0;
  // The window name a node of the window layer stands for: its "winName" extra (a
  // std::string), else the node's name.
  virtual std::string winNameOf(engine::Node& node) const;
};

class LayerWindows final : public SceneWindows {  // a real default: the scene's window layers
 public:
  void setWinLayer(engine::NodePtr layer) override { winLayer_ = std::move(layer); }
  void setUpLayer(engine::NodePtr layer) override { upLayer_ = std::move(layer); }
  void removeAllWindow() override;

  // Opens a window node into the window layer (the upper one when asked) under a name;
  // a name already open is left as it is. False without the layer.
  bool open(const std::string& name, const engine::NodePtr& node, bool upLayer = false);
  bool isOpen(std::string_view name) const { return open_.count(std::string(name)) != 0; }
  const engine::NodePtr& winLayer() const { return winLayer_; }
  const engine::NodePtr& upLayer() const { return upLayer_; }
  int removeAllCalls = 0;

 private:
  engine::NodePtr winLayer_, upLayer_;
  std::map<std::string, std::weak_ptr<engine::Node>, std::less<>> open_;
};

class TipsHider {
 public:
  virtual ~TipsHider() = default;
  // `TipsMgr.hideTips`.
  virtual void hideTips() = 0;
};

// Without the tips manager there are no tips to hide: a do-nothing default that counts.
class CountingTipsHider final : public TipsHider {
 public:
  void hideTips() override;
  int calls = 0;
};

class BackButtonHost {
 public:
  virtual ~BackButtonHost() = default;
  // `BackButton.init`: the back button's node, held for the whole run.
  virtual engine::NodePtr init() = 0;
};

class PlainBackButton final : public BackButtonHost {  // a real default: the back-button panel itself
 public:
  engine::NodePtr init() override;
  int inits = 0;

 private:
  engine::NodePtr node_;
};

// The root's BackButton (made when that module loads) as the scene manager's host.
class BackButtonOfRoot final : public BackButtonHost {
 public:
  engine::NodePtr init() override;
};

SceneWindows& sceneWindows();
TipsHider& tipsHider();
BackButtonHost& backButtonHost();

}  // namespace manager::ports
