/*
 * Connects crafting's two market commands to the network: each turns its argument into a typed
 * list, packs it into a request and sends it through the session. The batch match reply arrives
 * through the reply table and goes out as an event. The handlers capture nothing of the object,
 * whose lifetime marks how long the commands stay bound.
 */
#include "game/market/MarketRequests.h"

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "trans/Catalogue.h"

namespace game {

namespace {

using Args = core::Command::Args;

// A value that is neither the typed vector nor an array gives an empty list, and the request is
// still sent. The cap applies to both forms: 70 entries are logged and cut to the first 64.
template <class T>
std::vector<T> listOf(const core::Value& v, const char* what) {
  std::vector<T> out;
  if (const auto* typed = v.opaqueAs<std::vector<T>>()) {
    out = *typed;
  } else if (v.isArray()) {
    for (const core::Value& e : v.asArray()) out.push_back(trans::fromValue<T>(e));
  }
  if (out.size() > MarketRequests::kListCap) {
    core::logMgr().error(std::string(what) + ": " + std::to_string(out.size()) + " entries, sent " +
                         std::to_string(MarketRequests::kListCap));
    out.resize(MarketRequests::kListCap);
  }
  return out;
}

}  // namespace

std::vector<trans::S3UInt32> MarketRequests::coinsOf(const core::Value& v) {
  return listOf<trans::S3UInt32>(v, "auction match list");
}
std::vector<trans::SMarketMatch> MarketRequests::cargosOf(const core::Value& v) {
  return listOf<trans::SMarketMatch>(v, "auction buy list");
}

MarketRequests::MarketRequests(ReplyTable& call) {
  auto& cmd = core::command();
  cmd.bind("auction match list", [](const Args& a) {
    trans::PQMarketBatchMatch q;
    q.coins = coinsOf(command_args::at(a, 0));
    session().send_msg(std::move(q));
    return core::Value();
  });
  cmd.bind("auction buy list", [](const Args& a) {
    trans::PQMarketBatchBuy q;
    q.cargos = cargosOf(command_args::at(a, 0));
    q.path = command_args::u32(command_args::at(a, 1));
    session().send_msg(std::move(q));
    return core::Value();
  });
  // Announced first; the ledger then ends the request that waits for it, if one does.
  call.set("PRMarketBatchMatch", [](const trans::AnyMessage& m) {
    const auto* r = m.as<trans::PRMarketBatchMatch>();
    if (!r) return;
    core::eventMgr().dispatch(core::EventType::MarketBatchMatch, core::Value::opaque(*r));
    answerWaited(m);
  });
}

// The services may already be gone here, so both lookups allow for null. A command bound in the
// constructor must also be listed in kNames to be unbound.
MarketRequests::~MarketRequests() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>())
    for (const char* name : kNames) cmd->unbind(name);
}

}  // namespace game
