#pragma once
// Armature: the node of a skeletal animation made from an armature description that the
// data manager holds (see ArmatureDataManager). Headless: it has the description's
// content size and anchor and draws one line ("armature <name> <movement> <frame>").
// The animation (getPlayer()) advances once per frame while the node runs and is not
// paused; it survives leaving and entering the scene again.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/armature/ArmatureData.h"
#include "platform/engine/armature/ArmaturePlayer.h"

namespace engine::armature {

class Armature : public Node {
 public:
  // None (and an "error" line) when the data manager has no armature of the name.
  static std::shared_ptr<Armature> create(const std::string& name);
  static std::shared_ptr<Armature> create(std::shared_ptr<const ArmatureData> data);
  const char* typeName() const override { return "Armature"; }

  const std::string& getArmatureName() const { return data_->name; }
  const ArmatureData& getArmatureData() const { return *data_; }
  ArmaturePlayer& getPlayer() { return player_; }
  const ArmaturePlayer& getPlayer() const { return player_; }
  // One shader state for every part (the armature draws as one part here).
  void setGLProgramStateChildren(std::shared_ptr<GLProgramState> state);

  bool drawsContent() const override { return true; }
  void draw(DrawPass& pass, const AffineTransform& world) override;
  void onEnter() override;
  void update(double dt) override;

 protected:
  explicit Armature(std::shared_ptr<const ArmatureData> data);

 private:
  std::shared_ptr<const ArmatureData> data_;
  ArmaturePlayer player_{*this};
};

using ArmaturePtr = std::shared_ptr<Armature>;

}  // namespace engine::armature
