#pragma once
// What the heads-up display needs of subsystems not built yet: one small interface per
// neighbour, each default answering nothing, 0 or false and doing nothing; the
// neighbour's feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DefaultUse.h"
#include "game/InductRunner.h"
#include "game/copy/ports/HudCopyPort.h"
#include "platform/engine/Node.h"

namespace game::hud::ports {

// Totems (`TotemData.isTotemOpen`, `checkBottomRedPoint`).
class HudTotemPort {
 public:
  virtual ~HudTotemPort() = default;
  // With show, a closed function shows its reason as a red text.
  virtual bool isTotemOpen(bool /*show*/) const { GC_DEFAULT(); return false; }
  virtual bool checkBottomRedPoint() const { GC_DEFAULT(); return false; }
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
  virtual bool checkHaveCanFinsh() const { GC_DEFAULT(); return false; }
  virtual bool hasTask(std::uint32_t /*taskId*/) const { GC_DEFAULT(); return false; }
  virtual std::unique_ptr<TaskTracker> newTracker() { GC_DEFAULT(); return std::make_unique<TaskTracker>(); }
};

// Activities, opening targets, sign-in and the VIP packs (`ActivityData`,
// `OpenTargetData`, `SignData`, `VipActivityData`, `ActivityDoubleData`).
class HudActivityPort {
 public:
  virtual ~HudActivityPort() = default;
  virtual bool checkActionGeted() const { GC_DEFAULT(); return false; }
  virtual bool isCanGet() const { GC_DEFAULT(); return false; }  // first recharge made, reward not taken
  virtual void setCurSelectType(int /*type*/) { GC_DEFAULT(); }
  // force: compute the open day anew (the button's refresh), else the last one computed.
  virtual bool openTargetIsOpen(bool /*force*/) const { GC_DEFAULT(); return false; }
  virtual bool openTargetCanGet() const { GC_DEFAULT(); return false; }
  virtual void openTargetUpdateForce() { GC_DEFAULT(); }
  virtual bool signCanGet() const { GC_DEFAULT(); return false; }
  virtual bool vipActivityRedPoint() const { GC_DEFAULT(); return false; }
  virtual bool copyDoubleRunning() const { GC_DEFAULT(); return false; }  // checkIsOpenBuilding, copy form
};

// Shops (`StoreData.getStoreRedPoint`).
class HudStorePort {
 public:
  virtual ~HudStorePort() = default;
  virtual bool getStoreRedPoint() const { GC_DEFAULT(); return false; }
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
  virtual std::shared_ptr<ChatWidget> createMainChat() { GC_DEFAULT(); return std::make_shared<ChatWidget>(); }
  virtual std::shared_ptr<ChatWidget> createPaoma() { GC_DEFAULT(); return std::make_shared<ChatWidget>(); }
};

// The campaign (`CopyMgr.checkNextCopy`, the middle xp bar `ExpBarUI`): the port the
// campaign offers, declared with it.
using copy_ports::HudCopyPort;

// The tutorial (`InductMgr`): its runner's port below the features, which the guide provides.
using HudTutorialPort = guide::InductRunner;

HudTotemPort& hudTotemPort();
HudTaskPort& hudTaskPort();
HudActivityPort& hudActivityPort();
HudStorePort& hudStorePort();
HudChatPort& hudChatPort();
HudCopyPort& hudCopyPort();
HudTutorialPort& hudTutorialPort();

}  // namespace game::hud::ports
