#include "game/equip/equipq.h"

#include <algorithm>

#include "core/Command.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/session/Session.h"

namespace game {

namespace {

using command_args::at;
using command_args::u32;
using Args = core::Command::Args;

std::uint8_t u8(const core::Value& v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(u32(v), 255)); }
std::int8_t i8(const core::Value& v) {
  if (v.isBool()) return v.asBool() ? 1 : 0;
  if (!v.isNumber()) return 0;
  return static_cast<std::int8_t>(std::clamp<double>(v.asNumber(), -128, 127));
}

template <class Q>
core::Value send(Q q) {
  session().send_msg(std::move(q));
  return {};
}

}  // namespace

EquipRequests::EquipRequests() {
  auto& cmd = core::command();
  cmd.bind("equip merge", [](const Args& a) {
    trans::PQEquipMerge q;
    q.id = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("equip replace", [](const Args& a) {
    trans::PQEquipReplace q;
    q.is_replace = i8(at(a, 0));
    q.equip_guid = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("equip selectSuit", [](const Args& a) {
    trans::PQEquipSelectSuit q;
    q.equip_type = u32(at(a, 0));
    q.select_level = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("equip intensify", [](const Args& a) {
    trans::PQEquipIntensify q;
    q.times = u32(at(a, 0));
    q.equip_type = u32(at(a, 1));
    q.subclass = u8(at(a, 2));
    return send(q);
  });
  // A removal gives no gem guid: the field goes out with the codec's default.
  cmd.bind("equip stone", [](const Args& a) {
    trans::PQEquipStone q;
    q.set_type = u32(at(a, 0));
    q.equip_type = u32(at(a, 1));
    q.subclass = u8(at(a, 2));
    q.index = u8(at(a, 3));
    q.stone_guid = u32(at(a, 4));
    return send(q);
  });
  cmd.bind("equip stone merge", [](const Args& a) {
    trans::PQEquipStoneMerge q;
    q.id = u32(at(a, 0));
    q.will_success = i8(at(a, 1));
    return send(q);
  });
  cmd.bind("equip stone insert", [](const Args& a) {
    trans::PQEquipStoneMergeAndInsert q;
    q.equip_type = u32(at(a, 0));
    q.subclass = u8(at(a, 1));
    q.index = u8(at(a, 2));
    q.id = u32(at(a, 3));
    q.will_success = i8(at(a, 4));
    return send(q);
  });
}

EquipRequests::~EquipRequests() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>())
    for (const char* name : kNames) cmd->unbind(name);
}

}  // namespace game
