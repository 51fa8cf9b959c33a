#pragma once
// What the window manager needs of its neighbours, each behind a small interface with a
// default: the scene manager's root layers, the HUD's top resource bar, the tutorial
// runner, the sound manager and the resource pools by owner. The composition root installs
// the real ones (root.install<HudTopBarPort>(...)); where none is installed the window
// manager uses the default written here.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Geometry.h"
#include "platform/engine/Node.h"
#include "ui/ports/RoleTopBar.h"

namespace manager {

// Root layers of the one scene (SceneMgr.getLayer) and the way back from the plain
// background scene (SceneMgr.leaveCommon).
class WindowLayersPort {
 public:
  virtual ~WindowLayersPort() = default;
  virtual engine::NodePtr getLayer(int index) = 0;
  virtual void leaveCommon() = 0;
};

// The scene manager when one is loaded; without one there are no fixed layers and
// leaving "common" is only counted.
class SceneMgrLayers final : public WindowLayersPort {
 public:
  engine::NodePtr getLayer(int index) override;
  void leaveCommon() override;
  int leaveCommonCalls = 0;
};

// The HUD's top resource bar (MainUIMgr.getRoleTop).
class HudTopBarPort {
 public:
  virtual ~HudTopBarPort() = default;
  virtual std::shared_ptr<ui::RoleTopBar> getRoleTop() = 0;
};

// Without the HUD there is no bar to lift (a do-nothing default).
class NoHudTopBar final : public HudTopBarPort {
 public:
  std::shared_ptr<ui::RoleTopBar> getRoleTop() override;
};

// The tutorial runner (InductMgr.clear); the window manager calls it only when one is
// installed, so the default is "absent".
class TutorialPort {
 public:
  virtual ~TutorialPort() = default;
  virtual void clear() = 0;
};

// SoundMgr.playEffect for the slide sounds.
class WindowSoundPort {
 public:
  virtual ~WindowSoundPort() = default;
  virtual void playEffect(const std::string& path) = 0;
};

// The sound manager when one is loaded (it follows the sound setting), else straight
// through the engine's audio when a director is loaded.
class EngineWindowSound final : public WindowSoundPort {
 public:
  void playEffect(const std::string& path) override;
};

// The resource pools by owner (LoadMgr.addPlistPool, LoadMgr.releaseWindow).
class WindowPoolPort {
 public:
  virtual ~WindowPoolPort() = default;
  // `scene`: the scene pool (LoadMgr.SCENE), else the window pool (LoadMgr.WINDOW).
  virtual void addPlistPool(const std::string& owner, const std::string& sheet,
                            const std::string& image, bool scene) = 0;
  virtual void releaseWindow(const std::string& owner) = 0;
};

// The resource pool manager when one is loaded; without one the records are kept here by
// owner and a window owner's are forgotten on release.
class RecordingWindowPool final : public WindowPoolPort {
 public:
  struct Sheet {
    std::string sheet, image;
    bool scene = false;
    friend bool operator==(const Sheet&, const Sheet&) = default;
  };
  void addPlistPool(const std::string& owner, const std::string& sheet, const std::string& image,
                    bool scene) override;
  void releaseWindow(const std::string& owner) override;
  const std::vector<Sheet>* sheetsOf(std::string_view owner) const;
  // The last releases, oldest first: a run releases windows for as long as it lasts.
  static constexpr std::size_t kKeptReleases = 64;
  std::vector<std::string> released;

 private:
  std::map<std::string, std::vector<Sheet>, std::less<>> pools_;
};

// Serves the scene manager's SceneWindows with the root's PopMgr (install it as
// root.install<ports::SceneWindows>(std::make_unique<PopMgrSceneWindows>())).
}  // namespace manager
#include "manager/ports/SceneUi.h"
namespace manager {
class PopMgrSceneWindows final : public ports::SceneWindows {
 public:
  void setWinLayer(engine::NodePtr layer) override;
  void setUpLayer(engine::NodePtr layer) override;
  void removeAllWindow() override;
};

// The installed port of kind P, or the fallback.
template <class P>
P& portOr(P& fallback);

}  // namespace manager

#include "core/Services.h"

template <class P>
P& manager::portOr(P& fallback) {
  core::Services* root = core::Services::currentOrNull();
  P* found = root ? root->find<P>() : nullptr;
  return found ? *found : fallback;
}
