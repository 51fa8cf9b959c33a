/*
 * Takes a gift code from the input field to a command and shows the outcome. onConfirm sends the
 * code and sets isWaiting, which blocks a second send; the answer comes back as an event to
 * onResult, while a ledger entry bounds the wait. taking_ names the entry that may still act, so
 * callbacks of an older wait are ignored. The event listener lives from onShow to onClose.
 */
#include "game/player/view/CDKeyUI.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/WaitedRequests.h"
#include "manager/PopMgr.h"
#include "platform/engine/ui/Text.h"
#include "trans/gen/Constants.h"
#include "utils/StringTools.h"

namespace game {

namespace {
template <class W>
std::shared_ptr<W> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<W>(weak.lock());
}
}  // namespace

std::string CDKeyUI::errText(std::uint32_t code) {
  if (code == 0) return {};
  if (code == trans::err::kErrPresentCodeEmpty) return "激活码不能为空";
  if (code == trans::err::kErrPresentTaken) return "激活码已经被使用";
  if (code == trans::err::kErrPresentSame) return "已经领取过相同的礼包";
  return kWrong;
}

void CDKeyUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  TeamCommon::createButton(field("btn_paste"), [weak] {
    if (auto w = self<CDKeyUI>(weak)) w->onPaste();
  });
  TeamCommon::createButton(field("btn_confirm"), [weak] {
    if (auto w = self<CDKeyUI>(weak)) w->onConfirm();
  });
  txtErr = field("txt_err");
  input = ui::TextInput::replace(field("txt_input"));
}

void CDKeyUI::onShow() {
  if (input) {
    input->setPlaceHolder(kPlaceholder);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    input->changeHandler = [weak](ui::TextInput&) {
      if (auto w = self<CDKeyUI>(weak)) w->setErr("");
    };
  }
  setErr("");
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // A reply without err_code, or with one that does not fit in 32 unsigned bits, becomes code 1,
  // so a malformed reply cannot read as 0, which means success.
  onResult_ = core::EventMgr::handler([weak](const core::Value& reply, const core::EventName&) {
    const std::int64_t code = reply.get("err_code").intOr(-1);
    if (auto w = self<CDKeyUI>(weak))
      w->onResult(code < 0 || code > 4294967295LL ? 1u : static_cast<std::uint32_t>(code));
  });
  core::eventMgr().addListener(core::EventType::TeamCDKeyTakeRusult, onResult_);
}

void CDKeyUI::onClose() {
  // Uses the null-tolerant lookup, so closing without a services root or event manager does
  // nothing.
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) {
    events->removeListener(core::EventType::TeamCDKeyTakeRusult, onResult_);
  }
}

void CDKeyUI::setErr(const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txtErr)) t->setString(text);
}

// The clipboard text is cut to the field's limit in bytes before it is set. The error line is
// cleared here directly, so this does not depend on setText firing changeHandler.
void CDKeyUI::onPaste() {
  if (!input) return;
  input->setText(core::StringTools::subByteString(ports::accountDevicePort().pasteString(),
                                                  input->getMaxByteLength()));
  setErr("");
}

void CDKeyUI::onConfirm() {
  TeamCommon::trail(kName, "btn_confirm");
  const std::string code = input ? input->getText() : std::string();
  if (code.empty()) {
    showErrorTip(kPlaceholder);
    return;
  }
  if (isWaiting) return;
  isWaiting = true;
  core::command().run("team cdkey take", {code});
  auto* ledger = findWaitedRequests();
  if (!ledger) return;
  // The result frees the field (shown while the window is open, even after its wait); no
  // result frees it at the code's own time-out.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  WaitedRequests::Request r;
  r.feature = "gift code";
  r.replies = {"PRPresentGlobalTake"};
  r.timeout = kAnswerWait;
  // A reply only retires the wait id; isWaiting is left to onResult. If the id no longer matches,
  // the reply belongs to another wait.
  r.onReply = [weak](WaitedRequests::Id own, const trans::AnyMessage&) {
    if (auto w = self<CDKeyUI>(weak); w && w->taking_ == own) w->taking_ = 0;
  };
  // After a reply or a result taking_ is 0, so a late time-out changes nothing; otherwise it lets
  // the player confirm again.
  r.onTimeout = [weak](WaitedRequests::Id own) {
    auto w = self<CDKeyUI>(weak);
    if (!w || w->taking_ != own) return;
    w->taking_ = 0;
    w->isWaiting = false;
  };
  taking_ = ledger->wait(std::move(r));
}

void CDKeyUI::onResult(std::uint32_t errCode) {
  isWaiting = false;
  taking_ = 0;
  if (errCode == 0) {
    showSuccessTip(kDone);
    core::command().run("ui hide", {kName});
    return;
  }
  setErr(errText(errCode));
}

ui::WindowClassPtr registerCDKeyUI() {
  return ui::createUIClass<CDKeyUI>(CDKeyUI::kName, TeamCommon::prePath + "CDKeyUI.ExportJson",
                                    ui::kPopSmallToBig);
}

}  // namespace game
