/*
 * Builds the node from a shared description and ties the node's frame callbacks to its player. The
 * constructor copies name, size and anchor into the node and schedules update, which passes the
 * time step on to the player; draw then reports where the player stands. The node holds the
 * description for its whole life, and the player's pointer to the current movement relies on that.
 */
#include "platform/engine/armature/Armature.h"

#include <fmt/format.h>

#include "core/Assert.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "platform/engine/DrawPass.h"
#include "platform/engine/armature/ArmatureDataManager.h"

namespace engine::armature {

// With no services root or no data manager the result is the same as for an unknown name: null.
std::shared_ptr<Armature> Armature::create(const std::string& name) {
  core::Services* root = core::Services::currentOrNull();
  ArmatureDataManager* data = root ? root->find<ArmatureDataManager>() : nullptr;
  std::shared_ptr<const ArmatureData> found = data ? data->getArmatureData(name) : nullptr;
  if (!found) {
    if (core::LogMgr* log = root ? root->find<core::LogMgr>() : nullptr)
      log->error("Armature: no armature data named", name);
    return nullptr;
  }
  return create(std::move(found));
}

std::shared_ptr<Armature> Armature::create(std::shared_ptr<const ArmatureData> data) {
  // The constructor reads through the pointer at once, so null is not allowed.
  core::gcAssert(data != nullptr, "Armature::create: no data");
  return makeNode<Armature>(std::move(data));
}

Armature::Armature(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {
  setName(data_->name);
  setContentSize(data_->size);
  setAnchorPoint(data_->anchor);
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  scheduleUpdate();
}

void Armature::setGLProgramStateChildren(std::shared_ptr<GLProgramState> state) {
  setGLProgramState(std::move(state));
}

void Armature::onEnter() {
  if (!isScheduled("__update")) scheduleUpdate();  // clean-up drops every timer
  Node::onEnter();
}

void Armature::update(double dt) {
  player_.update(dt);
}

void Armature::draw(DrawPass& pass, const AffineTransform&) {
  // Null only until a first movement is started. After a stop or the end of a movement the player
  // keeps it, so the line still names that movement and frame.
  const MovementData* m = player_.getCurrentMovement();
  pass.addCommand(*this, m ? fmt::format("armature {} {} {}", data_->name, m->name,
                                         player_.getCurrentFrameIndex())
                           : fmt::format("armature {}", data_->name));
}

}  // namespace engine::armature
