#include "game/temple/rec_temple.h"

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/player/AccountTips.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/temple/TempleData.h"
#include "manager/SoundMgr.h"
#include "server/tables/TotemTables.h"

namespace game {

namespace ET = core::EventType;
using namespace command_args;
using Args = core::Command::Args;

namespace {

constexpr const char* kNames[] = {"temple info",      "temple lvup",       "temple openhole",   "temple embed",
                                  "temple train",     "temple takereward", "temple actsoldier", "temple actgroup",
                                  "temple onekeytrain", "temple onekeylvup", "temple glyphlock"};

template <class Q>
core::Value send(const Q& q) {
  session().send_msg(q);
  return {};
}

void playLevelUp() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* sounds = root ? root->find<manager::SoundMgr>() : nullptr) sounds->playUI("ui_rolelevelup");
}

// The level text and the attribute texts of the rune's row at its new level.
void showRuneLevel(std::optional<std::uint32_t> runeId, std::uint32_t newLv) {
  playLevelUp();
  showGreenTip("当前神符已升至" + std::to_string(newLv) + "级");
  if (!runeId) return;
  if (auto row = server::findTempleGlyphAttr(*runeId, newLv)) TempleData::ShowAttrList(row->attrs);
}

}  // namespace

TempleRequests::TempleRequests() {
  auto& cmd = core::command();
  cmd.bind("temple info", [](const Args&) { return send(trans::PQTempleInfo{}); });
  cmd.bind("temple lvup", [](const Args& a) {
    trans::PQTempleGroupLevelUp q;
    q.group_id = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("temple openhole", [](const Args& a) {
    trans::PQTempleOpenHole q;
    q.hole_type = u32(at(a, 0));
    q.is_use_item = u32(at(a, 1)) != 0 ? 1 : 0;
    return send(q);
  });
  cmd.bind("temple embed", [](const Args& a) {
    trans::PQTempleEmbedGlyph q;
    q.hole_type = u32(at(a, 0));
    q.hole_index = u32(at(a, 1));
    q.glyph_guid = u32(at(a, 2));
    return send(q);
  });
  cmd.bind("temple train", [](const Args& a) {
    trans::PQTempleGlyphTrain q;
    q.main_guid = u32(at(a, 0));
    q.eated_guid = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("temple takereward", [](const Args& a) {
    trans::PQTempleTakeScoreReward q;
    q.reward_id = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("temple actsoldier", [](const Args& a) {
    trans::PQTempleActiveSoldierOrTotem q;
    q.type = u32(at(a, 0));
    q.id = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("temple actgroup", [](const Args& a) {
    trans::PQTempleActiveGroup q;
    q.id = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("temple onekeytrain", [](const Args& a) {
    trans::PQTempleGlyphOneKeyTrain q;
    q.main_guid = u32(at(a, 0));
    q.quality = u32(at(a, 1));
    return send(q);
  });
  cmd.bind("temple onekeylvup", [](const Args& a) {
    trans::PQTempleGlyphOneKeyLevelUp q;
    q.glyph_guid = u32(at(a, 0));
    return send(q);
  });
  cmd.bind("temple glyphlock", [](const Args& a) {
    trans::PQTempleLockGlyph q;
    q.glyph_guid = u32(at(a, 0));
    q.is_lock = u32(at(a, 1)) != 0 ? 1 : 0;
    return send(q);
  });
}

TempleRequests::~TempleRequests() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kNames) cmd->unbind(name);
  }
}

RecTemple::RecTemple(ReplyTable& call) {
  call.on<trans::PRTempleInfo>([](const trans::PRTempleInfo& r) { templeData().setData(r.info); });
  call.on<trans::PRTempleGroupLevelUp>([](const trans::PRTempleGroupLevelUp& r) {
    playLevelUp();
    if (!server::findTempleGroup(r.group.id)) {
      core::logMgr().log(TempleData::kChannel, "PRTempleGroupLevelUp: unknown group; dropped", r.group.id);
      return;
    }
    TempleData::SetGroupInfo(r.group);
    core::eventMgr().dispatch(ET::TempleGroupLevelUp);
  });
  call.on<trans::PRTempleActiveGroup>([](const trans::PRTempleActiveGroup& r) {
    if (!server::findTempleGroup(r.group.id)) {
      core::logMgr().log(TempleData::kChannel, "PRTempleActiveGroup: unknown group; dropped", r.group.id);
      return;
    }
    TempleData::SetGroupInfo(r.group);
    core::eventMgr().dispatch(ET::TempleGroupLevelUp);
  });
  call.on<trans::PRTempleActiveSoldierOrTotem>([](const trans::PRTempleActiveSoldierOrTotem& r) {
    namespace c = trans::consts;
    if (r.type != c::kCoinSoldier && r.type != c::kCoinTotem) {
      core::logMgr().log(TempleData::kChannel, "PRTempleActiveSoldierOrTotem: not a hero or totem kind; dropped", r.type);
      return;
    }
    templeData().SetGetInfo(r.type, r.id);
  });
  call.on<trans::PRTempleOpenHole>([](const trans::PRTempleOpenHole&) { showGreenTip("成功开启一个神符格子"); });
  call.on<trans::PRTempleEmbedGlyph>([](const trans::PRTempleEmbedGlyph& r) {
    showGreenTip(r.is_replace == 1 ? "替换神符成功" : "镶嵌神符成功");
    if (const auto* rune = TempleData::getGlyphByGuid(r.glyph_guid)) {
      if (auto row = server::findTempleGlyphAttr(rune->id, rune->level)) TempleData::ShowAttrList(row->attrs);
    }
  });
  call.on<trans::PRTempleGlyphTrain>([](const trans::PRTempleGlyphTrain& r) {
    if (r.new_lv > r.old_lv) showRuneLevel(r.main_glyph.id, r.new_lv);
    auto& model = templeData();
    if (server::findTempleGlyph(r.main_glyph.id)) {
      model.setGlyph(r.main_glyph);
    } else {
      core::logMgr().log(TempleData::kChannel, "PRTempleGlyphTrain: unknown rune id; not stored", r.main_glyph.id);
    }
    model.DelGlyphByGuid(r.eated_guid);
  });
  auto oneKey = [](std::uint32_t guid, std::uint32_t oldLv, std::uint32_t newLv) {
    if (newLv <= oldLv) return;
    const auto* rune = TempleData::getGlyphByGuid(guid);
    showRuneLevel(rune ? std::optional<std::uint32_t>(rune->id) : std::nullopt, newLv);
  };
  call.on<trans::PRTempleGlyphOneKeyTrain>(
      [oneKey](const trans::PRTempleGlyphOneKeyTrain& r) { oneKey(r.guid, r.old_lv, r.new_lv); });
  call.on<trans::PRTempleGlyphOneKeyLevelUp>(
      [oneKey](const trans::PRTempleGlyphOneKeyLevelUp& r) { oneKey(r.guid, r.old_lv, r.new_lv); });
  call.on<trans::PRTempleTakeScoreReward>([](const trans::PRTempleTakeScoreReward&) {});
  call.on<trans::PRTempleLockGlyph>(
      [](const trans::PRTempleLockGlyph& r) { templeData().setGlyphByGuid(r.glyph_guid, r.is_lock); });
}

}  // namespace game
