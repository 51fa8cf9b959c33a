/*
 * Turns named commands into requests to the server: each handler decodes its positional arguments,
 * fills one request record and passes it to send(), which hands it to the session. The constructor
 * binds the handlers and the destructor unbinds them, so the object's lifetime decides when the
 * commands exist. The handlers capture nothing of the object and reach the session through a
 * global accessor. A hero argument that does not decode is logged and stops the request.
 */
#include "game/soldier/soldierq.h"

#include "core/Command.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/session/Session.h"

namespace game {

namespace {

using namespace command_args;
using Args = core::Command::Args;

// Must name every command the constructor binds: the destructor unbinds from this list alone, so a
// name left out would stay bound after the object is gone.
constexpr const char* kNames[] = {
    "extable list",  "soldier list",    "soldier add",        "soldier del",
    "soldier move",  "soldier soldierLvUp", "soldier qualityup", "soldier starup",
    "soldier recruit", "soldier equip", "soldier skillReset", "soldier skillUp",
    "soldier addxp", "soldier equipext"};

// The hero pair at that place, or an error naming the command: nothing is sent without one.
std::optional<trans::S2UInt32> heroArg(const Args& a, std::size_t i, const char* command) {
  auto p = pairOf(at(a, i));
  if (!p) core::logMgr().error(std::string(command) + ": no hero pair; nothing sent");
  return p;
}

template <class Q>
core::Value send(Q q) {
  session().send_msg(std::move(q));
  return {};
}

// Commands whose only argument is the hero pair.
template <class Q>
void bindHeroOnly(const char* name) {
  // The handler keeps the bare pointer, so name must outlive the binding; the callers here pass
  // string literals. Q needs a soldier member.
  core::command().bind(name, [name](const Args& a) {
    auto hero = heroArg(a, 0, name);
    if (!hero) return core::Value();
    Q q;
    q.soldier = *hero;
    return send(std::move(q));
  });
}

}  // namespace

SoldierRequests::SoldierRequests() {
  auto& cmd = core::command();
  cmd.bind("extable list", [](const Args& a) {
    trans::PQFightExtAbleList q;
    q.attr = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("soldier list", [](const Args& a) {
    trans::PQSoldierList q;
    q.soldier_type = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("soldier add", [](const Args& a) {
    trans::PQSoldierAdd q;
    const std::uint32_t id = u32(at(a, 0));
    // The record's id field has 16 bits and a plain cast would wrap: 70000 would go out as hero
    // 4464.
    if (id > 0xFFFF) {
      core::logMgr().error("soldier add: hero id " + std::to_string(id) + " does not fit; nothing sent");
      return core::Value();
    }
    q.soldier_id = static_cast<std::uint16_t>(id);
    return send(q);
  });
  cmd.bind("soldier del", [](const Args& a) {
    auto hero = heroArg(a, 1, "soldier del");
    if (!hero) return core::Value();
    trans::PQSoldierDel q;
    q.soldier_type = u32(at(a, 0));
    q.soldier = *hero;
    return send(q);
  });
  cmd.bind("soldier move", [](const Args& a) {
    auto hero = heroArg(a, 0, "soldier move");
    auto index = pairOf(at(a, 1));
    // Both pairs must decode before anything is sent; heroArg logs a missing hero, while a missing
    // index just ends the command.
    if (!hero || !index) return core::Value();
    trans::PQSoldierMove q;
    q.soldier = *hero;
    q.index = *index;
    return send(q);
  });
  bindHeroOnly<trans::PQSoldierLvUp>("soldier soldierLvUp");
  bindHeroOnly<trans::PQSoldierQualityUp>("soldier qualityup");
  bindHeroOnly<trans::PQSoldierStarUp>("soldier starup");
  bindHeroOnly<trans::PQSoldierSkillReset>("soldier skillReset");
  bindHeroOnly<trans::PQSoldierEquipExt>("soldier equipext");
  cmd.bind("soldier recruit", [](const Args& a) {
    trans::PQSoldierRecruit q;
    q.id = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("soldier equip", [](const Args& a) {
    auto hero = heroArg(a, 0, "soldier equip");
    auto item = pairOf(at(a, 1));
    if (!hero || !item) return core::Value();
    trans::PQSoldierEquip q;
    q.soldier = *hero;
    q.item = *item;
    return send(q);
  });
  cmd.bind("soldier skillUp", [](const Args& a) {
    auto hero = heroArg(a, 0, "soldier skillUp");
    if (!hero) return core::Value();
    trans::PQSoldierSkillLvUp q;
    q.soldier = *hero;
    q.skill_id = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("soldier addxp", [](const Args& a) {
    auto hero = heroArg(a, 0, "soldier addxp");
    if (!hero) return core::Value();
    trans::PQSoldierQualityAddXp q;
    q.soldier = *hero;
    const core::Value& list = at(a, 1);
    // Entries that do not decode are skipped and the others still go out; a second argument that
    // is no array sends an empty coin_list.
    for (std::size_t i = 0; list.isArray() && i < list.size(); ++i) {
      if (auto t = tripleOf(list.at(i))) {
        q.coin_list.push_back(*t);
      } else {
        core::logMgr().error("soldier addxp: an entry is no {cate, objid, val} triple; left out");
      }
    }
    return send(q);
  });
}

SoldierRequests::~SoldierRequests() {
  core::Services* root = core::Services::currentOrNull();
  // During teardown the service root or the command table may already be gone, and then there is
  // nothing to unbind.
  if (core::Command* cmd = root ? root->find<core::Command>() : nullptr) {
    for (const char* n : kNames) cmd->unbind(n);
  }
}

}  // namespace game
