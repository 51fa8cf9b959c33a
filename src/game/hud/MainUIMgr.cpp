/*
 * Builds the HUD widgets lazily and hands out shared pointers to them: each widget getter runs
 * init first, which does its work once. After the build, UserSimpleUpdate events check again
 * whether chat is open and start or close the strip last passed to checkChatShow.
 */
#include "game/hud/MainUIMgr.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/hud/view/HudLayout.h"
#include "game/player/OpenFuncData.h"
#include "platform/engine/Director.h"

namespace game::hud {

MainUIMgr::~MainUIMgr() {
  // The handler captures this, so it has to leave the event manager before the object goes; the
  // services themselves may already be gone by then.
  core::Services* r = core::Services::currentOrNull();
  if (auto* events = r ? r->find<core::EventMgr>() : nullptr) events->removeListener(core::EventType::UserSimpleUpdate, onSimple_);
}

void MainUIMgr::init() {
  if (built_) return;
  // Set before the widgets exist, so a getter reached during the build cannot start a second one;
  // it returns null for a widget not yet made.
  built_ = true;
  // The bars' sheet is loaded at start-up with the shared one.
  auto* director = core::Services::current().find<engine::Director>();
  const double width = director ? director->getVisibleSize().width : 1136;

  bottom_ = RoleBottomView::create();
  bottom_->node()->setPosition(width - bottom_->barWidth() - 15, 2);
  top_ = RoleTopView::create();
  top_->configureEventList();
  head_ = RoleHeadView::create();
  head_->configureEventList();
  fight_ = FightValueView::create();
  right_ = RoleRightView::create();
  sign_ = RoleSignView::create();
  auto& chat = ports::hudChatPort();
  chat_ = chat.createMainChat();
  if (chat_ && chat_->node()) chat_->node()->setPositionY(2);
  paoma_ = chat.createPaoma();
  if (paoma_ && paoma_->node()) paoma_->node()->setPosition(366, 530);

  onSimple_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { checkChatShow(); });
  core::eventMgr().addListener(core::EventType::UserSimpleUpdate, onSimple_);
}

std::shared_ptr<RoleBottomView> MainUIMgr::getRoleBottom() {
  init();
  return bottom_;
}
std::shared_ptr<RoleTopView> MainUIMgr::getRoleTop() {
  init();
  return top_;
}
std::shared_ptr<RoleHeadView> MainUIMgr::getRoleHead() {
  init();
  return head_;
}
std::shared_ptr<FightValueView> MainUIMgr::getFightValue() {
  init();
  return fight_;
}
std::shared_ptr<RoleRightView> MainUIMgr::getRoleRight() {
  init();
  return right_;
}
std::shared_ptr<RoleSignView> MainUIMgr::getRoleSign() {
  init();
  return sign_;
}
std::shared_ptr<ports::ChatWidget> MainUIMgr::getMainChat() {
  init();
  return chat_;
}
std::shared_ptr<ports::ChatWidget> MainUIMgr::getPaomaUI() {
  init();
  return paoma_;
}

void MainUIMgr::checkChatShow(std::shared_ptr<ports::ChatWidget> chat) {
  // The strip is remembered for calls without an argument, such as the event handler's. Until a
  // first strip is passed in, those calls do nothing.
  if (chat) chatUi = std::move(chat);
  if (!chatUi) return;
  const bool open = OpenFuncData::checkIsOpenFunc(OpenFuncData::ID_CHAT, false).open;
  if (auto n = chatUi->node()) n->setVisible(open);
  if (open) {
    chatUi->onShow();
  } else {
    chatUi->onClose();
  }
}

MainUIMgr& mainUIMgr() { return core::Services::current().get<MainUIMgr>(); }

}  // namespace game::hud
