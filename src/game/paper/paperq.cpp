#include "game/paper/paperq.h"

#include "core/Command.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/session/Session.h"
#include "trans/Catalogue.h"

namespace game {

PaperRequests::PaperRequests() {
  core::command().bind(kCollect, [](const core::Command::Args& a) {
    trans::PQPaperCollect q;
    q.collect_level = command_args::u32(command_args::at(a, 0));
    session().send_msg(std::move(q));
    return core::Value();
  });
}

PaperRequests::~PaperRequests() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(kCollect);
}

void PaperRequests::learn(std::uint32_t equipType) {
  trans::PQPaperLevelUp q;
  q.skill_type = equipType;
  session().send_msg(std::move(q));
}

void PaperRequests::levelUp() { session().send_msg(trans::PQPaperLevelUp{}); }

void PaperRequests::forget() { session().send_msg(trans::PQPaperForget{}); }

void PaperRequests::create(std::uint32_t itemId) {
  trans::PQPaperCreate q;
  q.paper_id = itemId;
  session().send_msg(std::move(q));
}

}  // namespace game
