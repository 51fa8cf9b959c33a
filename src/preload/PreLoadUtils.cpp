/*
 * Wraps engine calls for the pre-load nodes. The node factories create, place and, when a parent
 * is given, attach in one call; without a parent the returned pointer is what the caller has to
 * hold on to. getArmature also notes its file under an owner name in ArmatureMap, and
 * removeArmatureInfo drops that note when the owner is disposed. The timer helpers pass through to
 * the director's scheduler.
 */
#include "preload/PreLoadUtils.h"

#include "core/Services.h"
#include "platform/engine/ActionInstant.h"
#include "platform/engine/Director.h"
#include "platform/engine/armature/ArmatureDataManager.h"
#include "platform/engine/ui/LayoutReader.h"

namespace preload {

PreLoadUtils& preLoadUtils() { return core::use<PreLoadUtils>(); }

std::shared_ptr<engine::Sprite> PreLoadUtils::getSprite(const std::string& file, const engine::NodePtr& parent,
                                                        double x, double y, int z) {
  auto sprite = engine::Sprite::create(file);
  sprite->setPosition(x, y);
  if (parent) parent->addChild(sprite, z);
  return sprite;
}

std::shared_ptr<engine::LayerColor> PreLoadUtils::getLayerColor(engine::Color4B color, double width, double height,
                                                                const engine::NodePtr& parent, double x, double y,
                                                                int z) {
  auto layer = engine::LayerColor::create(color, width, height);
  layer->setPosition(x, y);
  if (parent) parent->addChild(layer, z);
  return layer;
}

std::shared_ptr<engine::armature::Armature> PreLoadUtils::getArmature(const std::string& folder,
                                                                      const std::string& name,
                                                                      const std::string& owner,
                                                                      const engine::NodePtr& parent, double x,
                                                                      double y, EndCallback end, int z, int loop) {
  // Folder "image/armature/ui/loading/" and name "niutou" give
  // "image/armature/ui/loading/niutou/niutou.ExportJson".
  const std::string file = folder + name + "/" + name + ".ExportJson";
  // Recorded before loading, so a file that fails to load is listed too, and a file requested
  // twice by one owner appears twice.
  ArmatureMap[owner].push_back(file);
  if (!engine::armature::armatureDataManager().addArmatureFileInfo(file)) return nullptr;
  auto armature = engine::armature::Armature::create(name);
  if (!armature) return nullptr;
  armature->setPosition(x, y);
  if (parent) parent->addChild(armature, z);
  auto& player = armature->getPlayer();
  // Movement 0 is the first one in the file; kFromData leaves that playback argument to the
  // armature's own data.
  player.playWithIndex(0, engine::armature::ArmaturePlayer::kFromData, loop);
  if (end) {
    using Event = engine::armature::ArmaturePlayer::MovementEvent;
    // The callback keeps its own copy of end, since the parameter is gone once this method
    // returns. Other movement events are filtered out.
    player.setMovementCallback([end](engine::armature::Armature& a, Event type, const std::string&) {
      if (type == Event::kComplete || type == Event::kLoopComplete) end(a);
    });
  }
  return armature;
}

// An owner without a record is fine: erase then does nothing.
void PreLoadUtils::removeArmatureInfo(const std::string& owner) { ArmatureMap.erase(owner); }

// Removal goes through an action instead of happening inside this call, so a node can ask for it
// from its own callback. Null or a node without a parent is ignored.
void PreLoadUtils::removeSelfLater(const engine::NodePtr& node) {
  if (node && node->getParent()) node->runAction(engine::RemoveSelf::create());
}

core::Scheduler::Id PreLoadUtils::startTimer(core::Scheduler::Fn fn, double interval, bool paused) {
  return engine::director().getScheduler().schedule(std::move(fn), interval, paused);
}

// Id 0 stands for "no timer", so calling this again with the cleared id does nothing.
core::Scheduler::Id PreLoadUtils::killTimer(core::Scheduler::Id id) {
  if (id != 0) engine::director().getScheduler().unschedule(id);
  return 0;
}

engine::ui::WidgetPtr PreLoadUtils::getLayout(const std::string& file) {
  return engine::ui::LayoutReader::widgetFromFile(file);
}

}  // namespace preload
