#pragma once
// CardUI: the altar window. Three cards side by side (coin, diamond, armour type); each
// front tells whether a free draw is ready, each back holds the draw buttons. Tapping a
// card flips it while the other two shrink. The window builds one element per 0.05 s tick
// and each back only when it is first turned to; from the seventh tick on it refreshes the
// fronts, the armour-type card and the gold-points announcement on every tick.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/EventMgr.h"
#include "core/TimerMgr.h"
#include "manager/SoundMgr.h"
#include "platform/engine/Node.h"
#include "ui/UIClass.h"

namespace game {

class CardUI : public ui::UIWindow {
 public:
  static inline const std::string kName = "CardUI";
  static inline const std::string kFolder = "image/ui/CardUI/";
  static inline const std::string kLayout = kFolder + "bg.ExportJson";
  static inline const std::string kLocal = kFolder + "otherlocal/";
  static constexpr double kTick = 0.05;
  static constexpr double kAmbientPeriod = 9;
  static constexpr double kCardSpacing = 365;
  static constexpr double kFlip = 0.05;
  static constexpr double kResize = 0.01;
  static constexpr double kInfoRetry = 2;
  static constexpr int kNone = 0, kNor = 1, kDim = 2, kType = 3;

  const char* typeName() const override { return "CardUI"; }
  void ctor() override;
  void onShow() override;
  void onClose() override;
  void dispose() override;

  void toBack(int altar);
  void toFront();
  void updateData();
  // One tick of the build timer.
  void onTick();

  // The controls the tutorial drives, and the other draw buttons.
  engine::NodePtr norFrontGo, dimFrontGo, typeFrontGo;
  engine::NodePtr norOneBtn, norTenBtn, dimOneBtn, dimTenBtn, typeOneBtn;
  engine::NodePtr norFront, dimFront, typeFront, norBack, dimBack, typeBack;
  std::array<engine::NodePtr, 4> typeList{};  // by armour type - 1

  // The turned altar; one for the whole window class, cleared on close.
  static inline int turned = kNone;
  std::array<bool, 4> small{};  // by altar
  int ticks = 0;
  bool goldPointShow = false;
  bool hidePointShow = false;
  std::optional<int> lastTypeInfoAsk;  // the tick of the last request for a new offer

  engine::NodePtr& front(int altar);
  engine::NodePtr& back(int altar);

 private:
  void buildFront(int altar);
  void buildBack(int altar);
  void onFront(int altar);
  void counterLabel(int altar);
  void refreshNorFront();
  void refreshDimFront();
  void refreshTypeCard();
  void checkGoldPoints();
  void turnToBack(int altar, std::function<void()> after);
  void turnToFront(int altar, std::function<void()> after);
  void resize(int altar, bool toSmall);
  void playAmbient();

  engine::NodePtr bg_;
  core::TimerId buildTimer_ = 0;
  core::TimerId ambientTimer_ = 0;
  std::optional<manager::SoundMgr::EffectId> ambientId_;
  core::EventMgr::EventList events_;
};

ui::WindowClassPtr registerCardUI();

}  // namespace game
