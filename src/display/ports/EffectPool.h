#pragma once
// What the effects need of the resource pools by owner: an armature file recorded under
// its owner (a window or a scene) as it is loaded, so that it goes with that owner, and a
// window's pool released when the timeline player of that window stops. The resource
// manager installs its own implementation when it is made; DefaultEffectPool loads the
// files and keeps no records, so effects play without it (and in tests).
#include <string>

namespace display::ports {

// The owner kinds an effect is recorded under (the resource manager's SCENE and WINDOW).
inline constexpr int kScenePool = 1;
inline constexpr int kWindowPool = 2;

class EffectPool {
 public:
  virtual ~EffectPool() = default;
  // Loads the armature file, recorded under the owner of the kind.
  virtual void loadArmatureFileInfo(const std::string& file, int ownerKind,
                                    const std::string& owner) = 0;
  // An armature added from the file has left its parent.
  virtual void removeArmature(const std::string& file) = 0;
  // Frees what the window owner holds.
  virtual void releaseWindow(const std::string& owner) = 0;
};

class DefaultEffectPool final : public EffectPool {
 public:
  // Straight into the engine's armature data; no owner is recorded.
  void loadArmatureFileInfo(const std::string& file, int ownerKind,
                            const std::string& owner) override;
  void removeArmature(const std::string&) override {}
  void releaseWindow(const std::string&) override {}
};

// The installed pool; a DefaultEffectPool is installed on first use when none is.
EffectPool& effectPool();

}  // namespace display::ports
