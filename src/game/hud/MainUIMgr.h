#pragma once
// MainUIMgr: the eight heads-up widgets, built together on the first ask and kept for the
// whole run (every login of it): head panel, fight-value badge, resource top bar, sign-in
// bar, right group, bottom bar, chat strip and marquee. Screens borrow them; a widget
// stands in one parent at a time and its borrower detaches it again on its close.
#include <memory>

#include "core/EventMgr.h"
#include "game/hud/ports/HudPorts.h"
#include "game/hud/view/FightValueView.h"
#include "game/hud/view/RoleBottomView.h"
#include "game/hud/view/RoleHeadView.h"
#include "game/hud/view/RoleRightView.h"
#include "game/hud/view/RoleSignView.h"
#include "game/hud/view/RoleTopView.h"

namespace game::hud {

class MainUIMgr {
 public:
  MainUIMgr() = default;
  ~MainUIMgr();
  MainUIMgr(const MainUIMgr&) = delete;
  MainUIMgr& operator=(const MainUIMgr&) = delete;

  void init();
  bool built() const { return built_; }

  std::shared_ptr<RoleBottomView> getRoleBottom();
  std::shared_ptr<RoleTopView> getRoleTop();
  std::shared_ptr<RoleHeadView> getRoleHead();
  std::shared_ptr<FightValueView> getFightValue();
  std::shared_ptr<RoleRightView> getRoleRight();
  std::shared_ptr<RoleSignView> getRoleSign();
  std::shared_ptr<ports::ChatWidget> getMainChat();
  std::shared_ptr<ports::ChatWidget> getPaomaUI();

  // The chat rule: the strip shows while the chat function is open.
  void checkChatShow(std::shared_ptr<ports::ChatWidget> chat = nullptr);

 private:
  bool built_ = false;
  std::shared_ptr<RoleBottomView> bottom_;
  std::shared_ptr<RoleTopView> top_;
  std::shared_ptr<RoleHeadView> head_;
  std::shared_ptr<FightValueView> fight_;
  std::shared_ptr<RoleRightView> right_;
  std::shared_ptr<RoleSignView> sign_;
  std::shared_ptr<ports::ChatWidget> chat_, paoma_;
  std::shared_ptr<ports::ChatWidget> chatUi;
  core::EventMgr::Handler onSimple_;
};

MainUIMgr& mainUIMgr();

}  // namespace game::hud
