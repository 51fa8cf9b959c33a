/*
 * Sends the profession requests and keeps the waited ones on the session's ledger until an answer,
 * a refusal or a time-out. Learning, levelling up and forgetting note the current profession,
 * send, then wait with a test that picks their answer out of unrelated record pushes; making
 * matches on the product id instead. Whatever the ending, waitFor reduces it to one callback with
 * true or false.
 */
#include "game/paper/paperq.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/player/GameData.h"
#include "game/session/Session.h"
#include "trans/Catalogue.h"

namespace game {

namespace {

// The server's refusals of each request.
const std::vector<std::string> kLevelRefusals = {"kErrPaperWrongSkillType", "kErrCoinLack"};
const std::vector<std::string> kCreateRefusals = {"kErrPaperWrongSkillType", "kErrPaperCreateLevelLimit",
                                                  "kErrCoinLack", "kErrItemDataNotExist"};

// Callers have already sent their message when they get here, so a result of 0 means the request
// is out but the ended callback will not run.
WaitedRequests::Id waitFor(const char* kind, const char* what, std::string reply,
                           const std::vector<std::string>& refusals,
                           std::function<bool(const trans::AnyMessage&)> takes, PaperRequests::Ended ended) {
  auto* ledger = findWaitedRequests();
  if (!ledger) return 0;
  WaitedRequests::Request r;
  r.feature = PaperRequests::kFeature;
  r.kind = kind;
  r.replies = {std::move(reply)};
  r.refusals = refusals;
  r.takes = std::move(takes);
  r.timeout = PaperRequests::kTimeout;
  // The three callbacks share one Ended through this pointer. It may be empty, as it is for the
  // command, hence the test before each call.
  auto end = std::make_shared<PaperRequests::Ended>(std::move(ended));
  r.onReply = [end](WaitedRequests::Id id, const trans::AnyMessage&) {
    if (*end) (*end)(id, true);
  };
  r.onRefused = [end, what](WaitedRequests::Id id, const std::string& key) {
    core::logMgr().debug(std::string(what) + " refused:", key);
    if (*end) (*end)(id, false);
  };
  r.onTimeout = [end](WaitedRequests::Id id) {
    if (*end) (*end)(id, false);
  };
  return ledger->wait(std::move(r));
}

// A PRUserOther answers a profession request only when it carries the profession changed
// from what it was when the request went out (to none, for a forget): the record is pushed
// for other reasons too (the arena's rank, the market's day).
std::function<bool(const trans::AnyMessage&)> changesProfession(bool toNone) {
  // The old profession is captured when the test is built, so build it before sending. Starting
  // from 101, a push still carrying 101 is ignored, 102 ends a level-up, and 0 ends only a forget.
  return [before = gameData().user.other.paper_skill, toNone](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRUserOther>();
    if (!r || r->other.paper_skill == before) return false;
    return toNone == (r->other.paper_skill == 0);
  };
}

}  // namespace

PaperRequests::PaperRequests() {
  core::command().bind(kCollect, [](const core::Command::Args& a) {
    // A gathering is only sent; it does not go on the ledger, and the command returns an empty
    // value.
    trans::PQPaperCollect q;
    q.collect_level = command_args::u32(command_args::at(a, 0));
    session().send_msg(std::move(q));
    return core::Value();
  });
  // A making by command (the scripts, the tests) waits on the ledger as the window's does.
  core::command().bind(kCreate, [](const core::Command::Args& a) {
    return core::Value(static_cast<std::int64_t>(create(command_args::u32(command_args::at(a, 0)))));
  });
}

PaperRequests::~PaperRequests() {
  // The command service may be gone at shutdown, in which case there is nothing to unbind.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    cmd->unbind(kCollect);
    cmd->unbind(kCreate);
  }
}

WaitedRequests::Id PaperRequests::learn(std::uint32_t equipType, Ended ended) {
  trans::PQPaperLevelUp q;
  q.skill_type = equipType;
  auto takes = changesProfession(false);
  session().send_msg(std::move(q));
  return waitFor("PQPaperLevelUp", "learning", "PRUserOther", kLevelRefusals, std::move(takes), std::move(ended));
}

WaitedRequests::Id PaperRequests::levelUp(Ended ended) {
  auto takes = changesProfession(false);
  session().send_msg(trans::PQPaperLevelUp{});
  return waitFor("PQPaperLevelUp", "level-up", "PRUserOther", kLevelRefusals, std::move(takes), std::move(ended));
}

WaitedRequests::Id PaperRequests::forget(Ended ended) {
  auto takes = changesProfession(true);
  session().send_msg(trans::PQPaperForget{});
  return waitFor("PQPaperForget", "forgetting", "PRUserOther", kLevelRefusals, std::move(takes), std::move(ended));
}

WaitedRequests::Id PaperRequests::create(std::uint32_t itemId, Ended ended) {
  trans::PQPaperCreate q;
  q.paper_id = itemId;
  session().send_msg(std::move(q));
  // A reply for another product is not taken, so it leaves this request waiting.
  auto takes = [itemId](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRPaperCreate>();
    return r && r->paper_id == itemId;
  };
  return waitFor("PQPaperCreate", "making", "PRPaperCreate", kCreateRefusals, std::move(takes), std::move(ended));
}

}  // namespace game
