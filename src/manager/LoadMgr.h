#pragma once
// LoadMgr: the resource pools by owner. Textures, sprite sheets and skeletal-animation
// files are loaded through the engine's caches and recorded, per resource, with the
// owners that use it: a scene, a window, a model or a manual owner, each named by a
// text. When an owner goes its resources are freed unless another owner still holds
// them, and textures nothing uses any more are swept from the cache, at most once per
// 0.5 s. Manual owners go too: one named after a scene goes when that scene leaves the
// scene stack, one named after a window with the window, any other when its feature
// releases it (releaseManual).
//
// Shared sheets ("/SharedSource.plist", "/MainUI0.plist") are loaded once at start-up
// and never pooled; freeing one is a programming error.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "display/ports/EffectPool.h"
#include "display/ports/ScenePool.h"
#include "platform/engine/TextureCache.h"

namespace manager {

struct FightPreload;

class LoadMgr {
 public:
  // Owner kinds; the display kit records its effects under the first two.
  static constexpr int SCENE = display::ports::kScenePool;
  static constexpr int WINDOW = display::ports::kWindowPool;
  static constexpr int MODEL = 3;
  static constexpr int MANUAL = 4;
  // Resource kinds.
  static constexpr std::string_view IMAGE = "image";
  static constexpr std::string_view PLIST = "plist";
  static constexpr std::string_view JSON = "json";

  static constexpr double kSweepInterval = 0.5;
  static constexpr double kFightDoneDelay = 0.1;
  static constexpr double kCompareDelay = 1.0;

  // A unit of a fight preload: `attr` (kAttrSoldier 2, kAttrTotem 3, kAttrMonster 4),
  // design `id` and, for totems, the level.
  struct FightUnit {
    std::uint32_t attr = 0;
    std::uint32_t id = 0;
    std::uint32_t level = 1;
  };
  using Done = std::function<void()>;
  // (percent done, file just prepared)
  using Progress = std::function<void(double percent, const std::string& file)>;

  // Binds "LoadMgr releaseScene", "LoadMgr releaseWindow", "LoadMgr releaseManual",
  // listens to "reachabilityChanged", and serves the display kit's scene and effect pools
  // (LoadMgrScenePool, LoadMgrEffectPool) unless the root has its own.
  LoadMgr();
  ~LoadMgr();
  LoadMgr(const LoadMgr&) = delete;
  LoadMgr& operator=(const LoadMgr&) = delete;

  static const char* ownerKindName(int kind);
  static bool isSharedSheet(std::string_view sheet);

  // --- recording --------------------------------------------------------------------
  void addPool(std::string_view kind, const std::string& path, int ownerKind,
               const std::string& owner);
  void removePool(std::string_view kind, const std::string& path, int ownerKind,
                  const std::string& owner);
  bool hasPool(std::string_view kind, std::string_view path) const;
  void addImagePool(const std::string& path, int ownerKind, const std::string& owner);
  void addPlistPool(const std::string& sheet, const std::string& image, int ownerKind,
                    const std::string& owner);
  void addArmaturePool(const std::string& file, int ownerKind, const std::string& owner);

  // --- loading (each records first) ------------------------------------------------
  engine::TexturePtr loadImage(const std::string& path, int ownerKind, const std::string& owner);
  engine::TexturePtr getRefMapTexture(std::string_view path) const;
  void loadImageAsync(const std::string& path, int ownerKind, const std::string& owner);
  bool loadPlist(const std::string& sheet, const std::string& image, int ownerKind,
                 const std::string& owner);
  void loadArmatureFileInfo(const std::string& file, int ownerKind, const std::string& owner);
  void loadArmatureFileInfoAsync(const std::string& file, int ownerKind, const std::string& owner,
                                 Done done = {});
  void loadArmatureFileInfoTotem(const std::string& name, std::uint32_t level, int ownerKind,
                                 const std::string& owner);
  void loadFightModelListAsyncForWait(const std::vector<FightUnit>& units, Done done = {},
                                      Progress progress = {});
  void loadFightModelAsync(std::uint32_t id, std::uint32_t attr, std::uint32_t level = 1);
  void clearAsyncCache();

  static std::string fightModelFile(const std::string& name);
  static std::string fightTotemFile(const std::string& name);

  // --- freeing ----------------------------------------------------------------------
  void release(int ownerKind, const std::string& owner);
  void releaseScene(const std::string& owner) { release(SCENE, owner); }
  // The window's pool and the manual owner of the same name.
  void releaseWindow(const std::string& owner);
  void releaseManual(const std::string& owner) { release(MANUAL, owner); }
  void removeImage(const std::string& path);
  void removePlist(const std::string& sheet, const std::string& image = {});
  void removeUnused();
  void removeArmature(const std::string&) {}  // skeletal data is never unloaded
  void doRemoveArmature() {}

  // --- developer aids ---------------------------------------------------------------
  void showCacheInfo() const;
  void recordOpenCached();
  void compareOpenCached(const std::string& label);

  // --- state, for tests and tools -----------------------------------------------------
  // Number of fight units still loading in the current preload.
  int fightModelCount = 0;
  // The owner names holding a resource under an owner kind.
  std::set<std::string> holdersOf(std::string_view kind, std::string_view path,
                                  int ownerKind) const;
  // The paths an owner recorded of a resource kind.
  std::set<std::string> recordedBy(int ownerKind, std::string_view owner,
                                   std::string_view kind) const;
  // The owners of a kind with resources recorded: a released owner is forgotten.
  std::vector<std::string> ownersOf(int ownerKind) const;
  bool isSweepRunning() const { return sweepTimer_ != 0; }
  bool isSweepAsked() const { return sweepAsked_; }

 private:
  using OwnerSet = std::set<std::string, std::less<>>;
  // resource kind -> path -> owner kind -> owner names
  using Holders = std::map<std::string, std::map<std::string, std::map<int, OwnerSet>, std::less<>>,
                           std::less<>>;
  // owner kind -> owner -> resource kind -> paths
  using Owners =
      std::map<int,
               std::map<std::string, std::map<std::string, OwnerSet, std::less<>>, std::less<>>>;

  static void checkRecord(const std::string& path, int ownerKind);
  void forgetOwner(int ownerKind, const std::string& owner,
                   const std::map<std::string, OwnerSet, std::less<>>& freed);
  void forget(std::string_view kind, std::string_view path);
  void finishFightPreload(const std::shared_ptr<FightPreload>& run);
  void sweep();

  Holders holders_;
  Owners owners_;
  std::map<std::string, engine::TexturePtr, std::less<>> refMap_;  // held textures
  core::TimerId sweepTimer_ = 0;
  bool sweepAsked_ = false;
  std::vector<std::string> openCached_;
  core::EventMgr::Handler onReachability_;
};

LoadMgr& loadMgr();

// The scenes' pool (display::ports::ScenePool) served by the root's LoadMgr: a scene's
// images go to the scene owner of its name and are released with it.
class LoadMgrScenePool final : public display::ports::ScenePool {  // a real default: the load manager's pools
 public:
  void loadImage(const std::string& path, const std::string& owner) override;
  void releaseScene(const std::string& owner) override;
};

// The effects' pool (display::ports::EffectPool) served by the root's LoadMgr: an effect's
// armature file is recorded under its owner, and a window's pool goes when asked.
class LoadMgrEffectPool final : public display::ports::EffectPool {  // a real default: the load manager's pools
 public:
  void loadArmatureFileInfo(const std::string& file, int ownerKind,
                            const std::string& owner) override;
  void removeArmature(const std::string& file) override;
  void releaseWindow(const std::string& owner) override;
};

}  // namespace manager
