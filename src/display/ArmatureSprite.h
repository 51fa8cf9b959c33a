#pragma once
// ArmatureSprite: the node class over the engine's skeletal armature, used for every
// effect and hero model of the client. Effects are added through addArmature and its
// variants, which record the armature file in the owner's resource pool so that it is
// released with that scene or window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "display/ports/EffectPool.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/armature/Armature.h"

namespace display {

// A movement by index (0 is the first) or by name.
using Movement = std::variant<int, std::string>;

class ArmatureSprite : public engine::armature::Armature {
 public:
  using CompleteHandler = std::function<void(ArmatureSprite& armature)>;
  using RemovedHandler = std::function<void()>;

  static constexpr int kFromData = -1;  // tween frames and loop of the animation data
  static constexpr const char* kFallbackFile =
      "image/armature/ui/cardui/ckdg-tx-01/ckdg-tx-01.ExportJson";
  static constexpr const char* kFallbackName = "ckdg-tx-01";
  static constexpr const char* kMissingText = "特效文件缺失：";

  // The armature's data must have been loaded; none (and an "error" line) otherwise. With
  // a movement it starts playing it.
  static std::shared_ptr<ArmatureSprite> create(const std::string& name,
                                                std::optional<Movement> movement = std::nullopt,
                                                int tweenFrames = kFromData, int loop = kFromData);
  const char* typeName() const override { return "ArmatureSprite"; }

  // Loop -1 takes the data's setting, 0 plays once, 1 loops.
  void chnAction(const Movement& movement, int tweenFrames = kFromData, int loop = kFromData);
  // Resume / pause.
  void play();
  void stop();
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  void setSpeedScale(double factor);
  int getCurrentFrames() const;
  int getTotalFrames() const { return getCurrentFrames(); }
  int getCurrentFrameIndex() const;
  // Frames per second of the current movement at the current speed, rounded down.
  int getCurrentRate() const;
  int getFrameRate() const { return getCurrentRate(); }
  // Called on every movement and loop completion; replaces an earlier handler. An empty
  // handler keeps the earlier one.
  void onPlayComplete(CompleteHandler handler);
  void setOffset(double x, double y);
  // Next frame: when it still has a parent, leaves it and calls the handler. Safe from
  // inside the armature's own completion handler.
  void removeNextFrame(RemovedHandler handler = {});
  // Leaves the parent; asks the pools to drop the file it was added from.
  void removeArmature();
  // Gold glow outline on / the shared "normal" look back.
  void addGrow();
  void removeGrow();

  // The file the armature was added from (by addArmature), when any.
  std::optional<std::string> json;

  // Loads the file into the pool of the kind (the window pool by default) under the
  // owner and adds a new armature playing the movement. In a debug configuration a
  // missing file is logged and replaced by the fallback effect. None when the armature
  // cannot be made.
  static std::shared_ptr<ArmatureSprite> addArmature(
      const std::string& path, const std::string& name, const std::string& owner,
      const engine::NodePtr& parent = nullptr, double x = 0, double y = 0,
      CompleteHandler onComplete = {}, int z = 0, int loop = kFromData,
      const Movement& movement = 0, int tweenFrames = kFromData, int poolKind = ports::kWindowPool);
  // folder + name + "/" + name + ".ExportJson", armature name.
  static std::shared_ptr<ArmatureSprite> addArmatureEx(
      const std::string& folder, const std::string& name, const std::string& owner,
      const engine::NodePtr& parent = nullptr, double x = 0, double y = 0,
      CompleteHandler onComplete = {}, int z = 0, int loop = kFromData,
      int poolKind = ports::kWindowPool);
  static std::shared_ptr<ArmatureSprite> addArmatureOnce(
      const std::string& folder, const std::string& name, const std::string& owner,
      const engine::NodePtr& parent = nullptr, double x = 0, double y = 0,
      CompleteHandler onComplete = {}, int z = 0, int poolKind = ports::kWindowPool);
  static std::shared_ptr<ArmatureSprite> addArmatureScene(
      const std::string& folder, const std::string& name, const std::string& owner,
      const engine::NodePtr& parent = nullptr, double x = 0, double y = 0,
      CompleteHandler onComplete = {}, int z = 0, int loop = kFromData);

  static std::string exportFile(const std::string& folder, const std::string& name) {
    return folder + name + "/" + name + ".ExportJson";
  }

  // A plain sprite playing the frames pattern % 1 .. pattern % count forward and then
  // backward, back on its empty frame after each pass: from image files / from the
  // sprite-frame cache.
  static std::shared_ptr<engine::Sprite> getFrameActionsForFile(int count,
                                                                const std::string& pattern,
                                                                double secondsPerFrame = 0.2);
  static std::shared_ptr<engine::Sprite> getFrameActionsForFrame(int count,
                                                                 const std::string& pattern,
                                                                 double secondsPerFrame = 0.2);

 protected:
  explicit ArmatureSprite(std::shared_ptr<const engine::armature::ArmatureData> data);

 private:
  CompleteHandler complete_;
};

using ArmatureSpritePtr = std::shared_ptr<ArmatureSprite>;

// The pattern with its first integer directive ("%d", "%02d") replaced by the value.
std::string formatFrameName(const std::string& pattern, int value);

}  // namespace display
