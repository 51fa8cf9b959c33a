#pragma once
// PreLoadBg: the loading backdrop, one per root from its creation until dispose. It picks
// one of two looks at creation; a black mask of alpha 128 over the visible screen shows
// while a login window stands over it (changeLoading false) and hides while the progress
// screen is up (true, the state of a new backdrop).
#include <memory>

#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"

namespace preload {

class PreLoadBg : public engine::Node {
 public:
  static constexpr const char* kOwner = "PreLoadBg";
  static constexpr const char* kImageFolder = "image/ui/LoadingUI/";
  static constexpr const char* kArmatureFolder = "image/armature/ui/loading/";

  // The instance; created on first use unless noCreate.
  static std::shared_ptr<PreLoadBg> getInstance(bool noCreate = false);

  void changeLoading(bool loading);
  // Releases the instance: the next use builds a new backdrop with a new look.
  void dispose();

  int look() const { return look_; }  // 1: "niutou", 2: "xmjz"
  bool maskShown() const { return mask_ && mask_->isVisible(); }

 protected:
  PreLoadBg() = default;

 private:
  void build();
  int look_ = 1;
  std::shared_ptr<engine::LayerColor> mask_;
};

}  // namespace preload
