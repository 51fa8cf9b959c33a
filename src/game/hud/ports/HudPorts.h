#pragma once
// What the heads-up display needs of subsystems not built yet: one small interface per
// neighbour, each default answering nothing, 0 or false and doing nothing; the
// neighbour's feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/player/TeamMgr.h"
#include "platform/engine/Node.h"

namespace game::hud::ports {

// Totems (`TotemData.isTotemOpen`, `checkBottomRedPoint`).
class HudTotemPort {
 public:
  virtual ~HudTotemPort() = default;
  // With show, a closed function shows its reason as a red text.
  virtual bool isTotemOpen(bool /*show*/) const { return false; }
  virtual bool checkBottomRedPoint() const { return false; }
};

// The task tracker node (`TaskTrackUI`).
class TaskTracker {
 public:
  virtual ~TaskTracker() = default;
  virtual engine::NodePtr node() { return node_; }
  virtual void onShow() {}
  virtual void onClose() {}
  virtual void updateData() {}

 private:
  engine::NodePtr node_ = engine::Node::create();
};

// Tasks (`TaskData`).
class HudTaskPort {
 public:
  virtual ~HudTaskPort() = default;
  virtual bool checkHaveCanFinsh() const { return false; }
  virtual bool hasTask(std::uint32_t /*taskId*/) const { return false; }
  virtual std::unique_ptr<TaskTracker> newTracker() { return std::make_unique<TaskTracker>(); }
};

// Activities, opening targets, sign-in and the VIP packs (`ActivityData`,
// `OpenTargetData`, `SignData`, `VipActivityData`, `ActivityDoubleData`).
class HudActivityPort {
 public:
  virtual ~HudActivityPort() = default;
  virtual bool checkActionGeted() const { return false; }
  virtual bool isCanGet() const { return false; }  // first recharge made, reward not taken
  virtual void setCurSelectType(int /*type*/) {}
  // force: compute the open day anew (the button's refresh), else the last one computed.
  virtual bool openTargetIsOpen(bool /*force*/) const { return false; }
  virtual bool openTargetCanGet() const { return false; }
  virtual void openTargetUpdateForce() {}
  virtual bool signCanGet() const { return false; }
  virtual bool vipActivityRedPoint() const { return false; }
  virtual bool copyDoubleRunning() const { return false; }  // checkIsOpenBuilding, copy form
};

// Shops (`StoreData.getStoreRedPoint`).
class HudStorePort {
 public:
  virtual ~HudStorePort() = default;
  virtual bool getStoreRedPoint() const { return false; }
};

// One widget of the chat subsystem (the chat strip, the marquee).
class ChatWidget {
 public:
  virtual ~ChatWidget() = default;
  virtual engine::NodePtr node() { return node_; }
  virtual void init() {}
  virtual void onShow() {}
  virtual void onClose() {}

 private:
  engine::NodePtr node_ = engine::Node::create();
};

// Chat (`MainChatUI:createView`, `PaomaUI:createView`).
class HudChatPort {
 public:
  virtual ~HudChatPort() = default;
  virtual std::shared_ptr<ChatWidget> createMainChat() { return std::make_shared<ChatWidget>(); }
  virtual std::shared_ptr<ChatWidget> createPaoma() { return std::make_shared<ChatWidget>(); }
};

// The campaign (`CopyMgr.checkNextCopy`, the middle xp bar `ExpBarUI`).
class HudCopyPort {
 public:
  virtual ~HudCopyPort() = default;
  virtual bool checkNextCopy() const { return false; }
  // The middle bar: none without the campaign's bar.
  virtual engine::NodePtr newExpBar() { return nullptr; }
  virtual void playEffect(const engine::NodePtr& /*bar*/, const LevelUpSteps& /*steps*/, bool /*fadeIn*/) {}
};

// The tutorial (`InductMgr`).
class HudTutorialPort {
 public:
  virtual ~HudTutorialPort() = default;
  virtual bool checkRun() const { return false; }
  virtual bool checkRunEnd(std::uint32_t /*tutorialId*/) const { return false; }
};

HudTotemPort& hudTotemPort();
HudTaskPort& hudTaskPort();
HudActivityPort& hudActivityPort();
HudStorePort& hudStorePort();
HudChatPort& hudChatPort();
HudCopyPort& hudCopyPort();
HudTutorialPort& hudTutorialPort();

}  // namespace game::hud::ports
