#pragma once
// SoldierGetUI: the popup that presents a hero just obtained. A short staged build (stars,
// then the glow effects) precedes the display: the hero's model, name and stars appear one
// after another, with the soul-stone line when the hero was owned already. Opened through
// SoldierData::soldierGetUI, which hands it the close action, the hero and the replacement.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "game/soldier/SoldierData.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class SoldierGetUI : public ui::UIWindow, public SoldierGetTarget {
 public:
  static inline const std::string kName = "SoldierGetUI";
  static inline const std::string kFolder = "image/ui/GetUI/SoldierGetUI/";
  static inline const std::string kLayout = kFolder + "getSoldier.ExportJson";
  static inline const std::string kCardFolder = "image/ui/CardUI/otherlocal/";
  static inline const std::string kEffectFolder = "image/armature/ui/cardui/";
  static constexpr double kTick = 0.05;
  static constexpr int kStars = 6;
  static constexpr double kStarStep = 62;
  static constexpr int kModelZ = 50;
  static constexpr int kStarZ = 100;

  const char* typeName() const override { return "SoldierGetUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;

  void setCloseCB(std::function<void()> onClose, std::uint32_t soldierId,
                  std::optional<trans::S3UInt32> replaceReward) override;
  void updateData();

  std::uint32_t soldier_id = 0;
  std::optional<trans::S3UInt32> replaceReward;
  std::function<void()> getCallBack;
  bool isInitSplit = true;
  bool playSound = false;
  bool isRunAction = false;
  int starNum = 0;
  engine::NodePtr styleView;
  engine::NodePtr starLay;
  std::array<engine::NodePtr, kStars> starList{};
  engine::NodePtr btn_get;

 private:
  void onTick();
  void showName();
  void showStar(int i);

  engine::NodePtr bg_, nameBg_, name_, isGet_, isGetTxt_, isGetIcon_, image13_;
  int ticks_ = 0;
  core::TimerId timer_ = 0;
  core::EventMgr::EventList events_;
};

ui::WindowClassPtr registerSoldierGetUI();

}  // namespace game
