/*
 * Reports a player by way of a command: sendReportMessage checks the team level and runs it, the
 * handler bound here checks the id and sends the request, and the replies only show a tip. Running
 * the command directly skips the level check.
 */
#include "game/report/ReportPostData.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"

namespace game {

ReportPostData::ReportPostData(ReplyTable& call) {
  core::command().bind(kCommand, [](const core::Command::Args& args) {
    const double id = args.empty() ? -1 : args[0].numberOr(-1);
    // The negated range also refuses NaN; 4294967295 is the largest value the 32-bit cast can
    // hold.
    if (!(id > 0 && id <= 4294967295.0)) {
      core::logMgr().error(kCommand, ": no role id; nothing sent");
      return core::Value();
    }
    trans::PQReportPostMake q;
    q.target_id = static_cast<std::uint32_t>(id);
    session().send_msg(q);
    return core::Value();
  });
  call.on<trans::PRReportPostMake>([](const trans::PRReportPostMake&) { showErrorTip(kReceived); });
  call.on<trans::PRReportPostBan>([](const trans::PRReportPostBan&) { showErrorTip(kBanned); });
}

ReportPostData::~ReportPostData() {
  // The services may be gone at shutdown, and then there is nothing to unbind.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(kCommand);
}

void ReportPostData::sendReportMessage(std::uint32_t roleId) {
  if (!gameData().checkLevel(kLevel)) {
    showErrorTip(kLevelGate);
    return;
  }
  core::command().run(kCommand, {static_cast<std::int64_t>(roleId)});
}

ReportPostData& reportPostData() {
  return core::use<ReportPostData>();
}

}  // namespace game
