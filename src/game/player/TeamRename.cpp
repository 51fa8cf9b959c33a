/*
 * Opens the forced rename window for a team that has never been renamed and applies the server's
 * rename reply. The request itself goes out through the "team rename" command in TeamData. Both
 * sides share `teamData().forceRename` and the record's rename count.
 */
#include "game/player/TeamRename.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "trans/AnyMessage.h"
#include "manager/PopMgr.h"

namespace game {

TeamRename::TeamRename(ReplyTable& call) {
  core::command().bind("team rename check", [](const core::Command::Args&) {
    if (!gameData().loaded() || TeamData::getChangeNameCount() != 0) return core::Value();
    // Raised before the window is shown, so code run by "ui show" already sees it.
    teamData().forceRename = true;
    core::command().run("ui show", {kWindow, static_cast<std::int64_t>(manager::SPECIAL)});
    return core::Value();
  });
  call.on<trans::PRTeamChangeName>([](const trans::PRTeamChangeName& r) {
    // Comes before the record test, so the waited request is answered even when there is nothing
    // to rename.
    answerWaited(trans::AnyMessage(r));
    auto* simple = gameData().simple();
    // A reply without a record (before login, after logout) has nothing to rename.
    if (!simple) return;
    simple->name = r.name;
    // A count above 0 turns "team rename check" into a no-op and ends the free rename.
    TeamData::addChangeNameCount();
    teamData().forceRename = false;
    core::eventMgr().dispatch(core::EventType::TeamNameChange);
    showGreenTip(kRenamed);
  });
  listen({{"kErrTeamNameHave", redTip(kNameTaken)}});
  onLogout_ = core::EventMgr::handler(
      [](const core::Value&, const core::EventName&) { teamData().forceRename = false; });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

TeamRename::~TeamRename() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>())
    events->removeListener(core::EventType::UserLogout, onLogout_);
  if (auto* cmd = root->find<core::Command>()) cmd->unbind("team rename check");
}

}  // namespace game
