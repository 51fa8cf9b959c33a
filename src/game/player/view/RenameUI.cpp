/*
 * Lets the player type or roll a team name, checks it and sends it with "team rename". Confirming
 * closes nothing by itself: the window goes when TeamNameChange arrives, through the listener that
 * onShow adds and onClose takes off. The forceRename flag of TeamData decides in onBeforeClose
 * whether an ordinary close goes through, and onClose clears it.
 */
#include "game/player/view/RenameUI.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/NameRandom.h"
#include "game/player/TeamData.h"
#include "game/player/view/TeamCommon.h"
#include "game/session/WaitedRequests.h"
#include "trans/gen/Constants.h"
#include "utils/WordFilter.h"

namespace game {

namespace {
std::string currentName() {
  // Without account data the name is empty, so the field opens blank.
  const auto* simple = gameData().simple();
  return simple ? simple->name : std::string();
}
std::shared_ptr<RenameUI> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<RenameUI>(weak.lock());
}
}  // namespace

void RenameUI::ctor() {
  // The handlers hold the window weakly: they live on its own buttons, and a strong pointer there
  // would keep the window alive through itself.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto confirm = field("btn_confirm");
  auto cancel = field("btn_cancel");
  if (confirm && cancel) {
    // Confirm and cancel trade places, only when both exist; the first position is saved before it
    // is overwritten.
    const auto at = confirm->getPosition();
    confirm->setPosition(cancel->getPosition());
    cancel->setPosition(at);
  }
  TeamCommon::createButton(confirm, [weak] {
    if (auto w = self(weak)) w->onConfirm();
  });
  TeamCommon::createButton(cancel, [weak] {
    if (auto w = self(weak)) w->onCancel();
  });
  TeamCommon::createButton(field("btn_roll"), [weak] {
    if (auto w = self(weak)) w->onRoll();
  });
  input = ui::TextInput::replace(field("txt_name"),
                                 static_cast<std::size_t>(core::Config::MAX_NAME_LENGTH));
}

void RenameUI::onShow() {
  if (input) input->setText(currentName());
  const bool free = TeamData::getChangeNameCost() == 0;
  if (auto n = field("img_free")) n->setVisible(free);
  if (auto n = field("img_cost")) n->setVisible(!free);
  if (auto n = field("img_gold")) n->setVisible(!free);
  onRenamed_ = core::EventMgr::handler(
      [](const core::Value&, const core::EventName&) { core::command().run("ui hide", {kName}); });
  core::eventMgr().addListener(core::EventType::TeamNameChange, onRenamed_);
}

bool RenameUI::onBeforeClose() {
  // True is the refusal: the window stays open while the rename is forced.
  return teamData().forceRename;
}

void RenameUI::onClose() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>())
    events->removeListener(core::EventType::TeamNameChange, onRenamed_);
  // Closed while forced: only the window manager can do that (a scene switch, a logout);
  // the forced rename goes with its window.
  if (auto* team = root->find<TeamData>()) team->forceRename = false;
}

void RenameUI::onConfirm() {
  TeamCommon::trail(kName, "btn_confirm");
  const std::int64_t cost = TeamData::getChangeNameCost();
  const std::string text = input ? input->getText() : std::string();
  if (text.empty()) {
    showErrorTip(kNoName);
    return;
  }
  // An unchanged name stops here without a tip, so no request is sent and nothing is paid for it.
  if (text == currentName()) return;
  // A true result means the gold does not cover the cost, and the attempt ends before the name is
  // checked.
  if (coinData().checkLackCoin(trans::consts::kCoinGold, cost)) return;
  // Here true means the name holds a forbidden word.
  if (core::wordFilter().checkName(text)) {
    showErrorTip(kBadName);
    return;
  }
  core::command().run("team rename", {text});
  // Its success closes the window; its refusal only tips (a name taken, too long or not
  // allowed), but it is the rename's own, so it waits on the ledger.
  if (auto* ledger = findWaitedRequests()) {
    WaitedRequests::Request r;
    r.feature = "rename";
    r.replies = {"PRTeamChangeName"};
    r.refusals = {"kErrTeamNameHave", "kErrTeamNameLong", "kErrTeamNameInvalid"};
    r.timeout = kAnswerWait;
    ledger->wait(std::move(r));
  }
}

void RenameUI::onCancel() {
  TeamCommon::trail(kName, "btn_cancel");
  // This is an ordinary close, so a forced rename turns it down in onBeforeClose.
  core::command().run("ui hide", {kName});
}

void RenameUI::onRoll() {
  TeamCommon::trail(kName, "btn_roll");
  // Without usable name lists the roll draws nothing and leaves the field as it is.
  std::string name = nameRandom().getRandomName();
  if (input && !name.empty()) input->setText(name);
}

ui::WindowClassPtr registerRenameUI() {
  return ui::createUIClass<RenameUI>(RenameUI::kName, TeamCommon::prePath + "RenameUI.ExportJson",
                                     ui::kPopSmallToBig);
}

}  // namespace game
