/*
 * Binds the equipment command names to the request messages they send, filling the fields from the
 * command's arguments in order. Only a craft is followed further: its handler sends the message,
 * puts a wait on the session's ledger and returns the wait's id. Whichever way that wait ends, the
 * ledger calls back into `ended`, which passes the id to the EquipRequests service, and that calls
 * the sender's callback stored under it.
 */
#include "game/equip/equipq.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LogMgr.h"
#include "core/Services.h"
#include "trans/AnyMessage.h"
#include "trans/Catalogue.h"
#include "trans/Registry.h"

namespace game {

namespace {

core::Services* root() { return core::Services::currentOrNull(); }

// A refused craft arrives as one of these error keys.
std::vector<std::string> craftRefusals() {
  namespace e = trans::err;
  std::vector<std::string> keys;
  for (std::uint32_t code : {e::kErrEquipWrongType, e::kErrEquipWrongSubclass, e::kErrEquipWrongData,
                             e::kErrItemMergeLevel, e::kErrItemDataNotExist, e::kErrCoinLack}) {
    const std::string_view key = trans::errName(code);
    // A code without a name is left out, so no empty key gets into the refusals.
    if (!key.empty()) keys.emplace_back(key);
  }
  return keys;
}

void ended(WaitedRequests::Id id, bool answered) {
  // The service is looked up when the wait ends, not captured when it starts, so an end that comes
  // after the services are gone does nothing.
  if (auto* r = root()) {
    if (auto* requests = r->find<EquipRequests>()) requests->end(id, answered);
  }
}

WaitedRequests::Id waitForCraft() {
  auto* ledger = findWaitedRequests();
  // Without a ledger the id is 0, but the request has already gone out: the handler sends before
  // it waits.
  if (!ledger) return 0;
  WaitedRequests::Request r;
  r.feature = EquipRequests::kCraftFeature;
  r.replies = {"PREquipMerge"};
  r.refusals = craftRefusals();
  r.timeout = EquipRequests::kCraftTimeout;
  r.onReply = [](WaitedRequests::Id id, const trans::AnyMessage&) { ended(id, true); };
  r.onRefused = [](WaitedRequests::Id id, const std::string& key) {
    core::logMgr().debug("craft refused:", key);
    ended(id, false);
  };
  r.onTimeout = [](WaitedRequests::Id id) { ended(id, false); };
  return ledger->wait(std::move(r));
}

}  // namespace

EquipRequests::EquipRequests() {
  using namespace trans;
  requests_.bindHandler("equip merge", [](const core::Command::Args& a) {
    PQEquipMerge q;
    q.id = command_args::u32(command_args::at(a, 0));
    session().send_msg(std::move(q));
    return core::Value(static_cast<std::int64_t>(waitForCraft()));
  });
  requests_.bind("equip replace", &PQEquipReplace::is_replace, &PQEquipReplace::equip_guid);
  requests_.bind("equip selectSuit", &PQEquipSelectSuit::equip_type, &PQEquipSelectSuit::select_level);
  requests_.bind("equip intensify", &PQEquipIntensify::times, &PQEquipIntensify::equip_type,
                 &PQEquipIntensify::subclass);
  // A removal gives no gem guid: the field goes out with the codec's default.
  requests_.bind("equip stone", &PQEquipStone::set_type, &PQEquipStone::equip_type, &PQEquipStone::subclass,
                 &PQEquipStone::index, &PQEquipStone::stone_guid);
  requests_.bind("equip stone merge", &PQEquipStoneMerge::id, &PQEquipStoneMerge::will_success);
  requests_.bind("equip stone insert", &PQEquipStoneMergeAndInsert::equip_type, &PQEquipStoneMergeAndInsert::subclass,
                 &PQEquipStoneMergeAndInsert::index, &PQEquipStoneMergeAndInsert::id,
                 &PQEquipStoneMergeAndInsert::will_success);
}

WaitedRequests::Id EquipRequests::craft(std::uint32_t recipeId, Ended ended) {
  const auto id = RequestEnds<bool>::idOf(core::command().run("equip merge", {static_cast<std::int64_t>(recipeId)}));
  // The callback can only be stored now, because the id it is kept under comes from the command's
  // result.
  if (auto* self = root() ? root()->find<EquipRequests>() : nullptr) self->ends_.leave(id, std::move(ended));
  return id;
}

}  // namespace game
