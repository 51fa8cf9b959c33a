/*
 * Lends the HUD's chat strip and marquee to a fight's UI layer. show moves both nodes there and
 * slides them in, and release takes them off again. Between the two, a PaomaEvent listener shows
 * or hides the marquee. The widgets are fetched from MainUIMgr on each call and not stored here.
 */
#include "game/hud/view/FightChatStrip.h"

#include "core/EventType.h"
#include "core/Services.h"
#include "game/hud/MainUIMgr.h"
#include "game/hud/view/CommonSheet.h"
#include "game/hud/view/HudLayout.h"
#include "manager/LoadMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "ui/SubPanelSlide.h"

namespace game::hud {

namespace {

engine::NodePtr nodeOf(const std::shared_ptr<ports::ChatWidget>& w) { return w ? w->node() : nullptr; }

MainUIMgr* hudOrNull() {
  auto* root = core::Services::currentOrNull();
  return root ? root->find<MainUIMgr>() : nullptr;
}

}  // namespace

FightChatStrip::~FightChatStrip() { listenPaoma(false); }

void FightChatStrip::show(const engine::NodePtr& uiLayer) {
  ++shows;
  auto* hud = hudOrNull();
  if (!hud || !uiLayer) return;
  holdCommonSheet();
  // 8: from below, 9: from the lower right.
  auto chat = hud->getMainChat();
  if (auto n = nodeOf(chat)) {
    // A node has one parent at a time, so it must leave its old one before addChild below.
    detach(n);
    n->setPositionX(kChatX);
    ui::UICommon::showSubUI(n, 8, kSlide);
    hud->checkChatShow(chat);  // the chat unlock decides whether it shows and ticks
    // On the first show paomaKept_ is still false, and the marquee goes through init below
    // instead.
    if (auto paoma = hud->getPaomaUI(); paomaKept_ && paoma) paoma->onShow();
    uiLayer->addChild(n);
  }
  auto paoma = hud->getPaomaUI();
  if (auto n = nodeOf(paoma)) {
    detach(n);
    n->setPositionX(kPaomaX);
    ui::UICommon::showSubUI(n, 9, kSlide);
    uiLayer->addChild(n, kPaomaZ);
    paoma->init();
    paomaKept_ = true;
  }
  listenPaoma(true);
}

void FightChatStrip::release() {
  ++releases;
  listenPaoma(false);
  auto* hud = hudOrNull();
  if (!hud) return;
  auto chat = hud->getMainChat();
  if (chat) chat->onClose();
  detach(nodeOf(chat));
  detach(nodeOf(hud->getPaomaUI()));
}

// A call that repeats the current state is dropped, so the handler is not registered twice and the
// destructor may follow release.
void FightChatStrip::listenPaoma(bool on) {
  auto* root = core::Services::currentOrNull();
  auto* events = root ? root->find<core::EventMgr>() : nullptr;
  if (!events || on == listening_) return;
  listening_ = on;
  if (!onPaoma_) {
    // Captures nothing: the HUD is looked up on each event, so the handler holds no pointer to
    // this strip.
    onPaoma_ = core::EventMgr::handler([](const core::Value& v, const core::EventName&) {
      auto* hud = hudOrNull();
      auto n = hud ? nodeOf(hud->getPaomaUI()) : nullptr;
      if (!n) return;
      n->setVisible(v.truthy());
      n->setPositionX(kPaomaX);
    });
  }
  if (on) {
    events->addListener(core::EventType::PaomaEvent, onPaoma_);
  } else {
    events->removeListener(core::EventType::PaomaEvent, onPaoma_);
  }
}

}  // namespace game::hud
