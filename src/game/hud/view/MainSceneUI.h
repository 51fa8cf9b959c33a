#pragma once
// MainSceneUI: the heads-up host of the main city, laid over it once per run. Each show
// takes the widgets onto itself, slides them in, keeps them current while the city is
// shown and drives the corner copy button's new-copy mark; each close gives them back.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "game/hud/MainUIMgr.h"
#include "platform/engine/EventListener.h"
#include "platform/engine/Node.h"

namespace game::hud {

class MainSceneUI : public engine::Node {
 public:
  const char* typeName() const override { return "MainSceneUI"; }
  static std::shared_ptr<MainSceneUI> create();
  ~MainSceneUI() override;

  void onShow();
  void onClose();
  void init();
  void showNewCopyOpen();
  void updateDoubleFla();
  // A touch anywhere: the idle count starts again.
  void touched();

  bool shown() const { return shown_; }
  int timeCount() const { return time_count; }
  bool idleRunning() const { return idleTimer_ != 0; }
  const engine::NodePtr& newCopyMark() const { return newCopy_; }
  const engine::NodePtr& doubleBadge() const { return doubleFla_; }

  std::shared_ptr<RoleHeadView> con_head;
  std::shared_ptr<FightValueView> con_fight;
  std::shared_ptr<RoleSignView> con_sign;
  std::shared_ptr<RoleTopView> con_top;
  std::shared_ptr<RoleRightView> con_group;
  std::shared_ptr<RoleBottomView> con_btnGroup;
  std::shared_ptr<ports::ChatWidget> mainchat, paomaui;

 private:
  void ctor();
  void logShown() const;
  void registerEvents();
  void unregisterEvents();
  void stopIdle();
  bool copyState() const;
  bool tutorialRuns() const;

  bool shown_ = false;
  int time_count = 0;
  std::uint64_t idleTimer_ = 0;
  engine::NodePtr btnCopy_, newCopy_, doubleFla_;
  std::shared_ptr<engine::EventListenerTouchOneByOne> touch_;
  std::vector<std::pair<core::EventName, core::EventMgr::Handler>> events_;
  core::EventMgr::Handler onPaoma_;
};

}  // namespace game::hud
