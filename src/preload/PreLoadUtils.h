#pragma once
// PreLoadUtils: the small node factories and timers the pre-load screen is built with,
// straight on the engine (the screen stands before the window manager exists), and the
// armature files it loaded, by owner (`ArmatureMap`).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Scheduler.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/armature/Armature.h"
#include "platform/engine/ui/Widget.h"

namespace preload {

class PreLoadUtils {
 public:
  using EndCallback = std::function<void(engine::armature::Armature&)>;

  static std::shared_ptr<engine::Sprite> getSprite(const std::string& file, const engine::NodePtr& parent,
                                                   double x = 0, double y = 0, int z = 0);
  static std::shared_ptr<engine::LayerColor> getLayerColor(engine::Color4B color, double width, double height,
                                                           const engine::NodePtr& parent, double x = 0,
                                                           double y = 0, int z = 0);
  // The armature of folder + name + "/" + name + ".ExportJson", recorded under the owner,
  // added to the parent and playing its first movement (loop: -1 the file's own setting,
  // 0 once, 1 looping); the end callback runs at every complete or loop-complete. None,
  // with an "error" line from the engine, when the file cannot be loaded.
  std::shared_ptr<engine::armature::Armature> getArmature(const std::string& folder, const std::string& name,
                                                          const std::string& owner, const engine::NodePtr& parent,
                                                          double x = 0, double y = 0, EndCallback end = {},
                                                          int z = 0, int loop = -1);
  // Forgets the owner's record only: the engine keeps the armature data.
  void removeArmatureInfo(const std::string& owner);
  // A node with a parent takes itself away at the next action step.
  static void removeSelfLater(const engine::NodePtr& node);
  static core::Scheduler::Id startTimer(core::Scheduler::Fn fn, double interval, bool paused = false);
  // Returns 0, so a holder clears its id with the result.
  static core::Scheduler::Id killTimer(core::Scheduler::Id id);

  // `getLayout` of the boot: the widget tree of a layout file.
  static engine::ui::WidgetPtr getLayout(const std::string& file);

  std::map<std::string, std::vector<std::string>> ArmatureMap;
};

PreLoadUtils& preLoadUtils();

}  // namespace preload
