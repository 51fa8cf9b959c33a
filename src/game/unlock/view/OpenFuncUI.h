#pragma once
// The unlock popup "OpenFuncUI" and the task list's own presentation "OpenIocnUI".
#include <optional>

#include "game/player/OpenFuncData.h"
#include "platform/engine/Sprite.h"
#include "ui/UIClass.h"

namespace game::unlock {

class OpenFuncUI : public ui::UIWindow {
 public:
  static constexpr const char* kLayout = "image/ui/OpenFuncUI/OpenFuncUI.ExportJson";
  static constexpr const char* kSheet = "image/ui/OpenFuncUI/OpenFuncUI0.plist";
  static constexpr engine::Vec2 kPicturePosition{180, 250};

  void ctor() override;
  void onShow() override;
  void onClose() override;
  // The back key does not close it; only its button does.
  bool backHandler() override { return true; }
  void onOpenClick();

  std::optional<OpenFuncData::UIData> held;
  engine::NodePtr picture;
};

class OpenIocnUI : public ui::UIWindow {
 public:
  static constexpr const char* kIcon = "image/ui/TaskUI/task_btn.png";
  static constexpr const char* kEffectFolder = "image/armature/ui/TaskUI/";
  static constexpr const char* kEffect = "rwzz-tx-03";
  void ctor() override;
  void onShow() override;
  // The sprite's flight to the task button, once the effect has played.
  void flyToTask();

  std::shared_ptr<engine::Sprite> icon;
  engine::NodePtr effect;
};

void registerUnlockWindows();

}  // namespace game::unlock
