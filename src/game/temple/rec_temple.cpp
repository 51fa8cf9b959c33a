/*
 * Maps the "temple ..." command names onto fields of the request messages and hooks a handler onto
 * the reply table for the temple replies. Replies that carry a group or a trained rune are checked
 * against the static tables first; an unknown id is logged and not stored. The handlers write to
 * the shared temple model before they announce a change, so listeners read the new state. Rune
 * replies also show floating texts, whose attribute lines come from the static row for the rune's
 * id and level.
 */
#include "game/temple/rec_temple.h"

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/player/AccountTips.h"
#include "game/session/ReplyTable.h"
#include "game/temple/TempleData.h"
#include "manager/SoundMgr.h"
#include "server/tables/TotemTables.h"

namespace game {

namespace ET = core::EventType;

namespace {

// Without a service root or a sound manager this does nothing, so the reply handlers can run with
// no audio set up.
void playLevelUp() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* sounds = root ? root->find<manager::SoundMgr>() : nullptr) sounds->playUI("ui_rolelevelup");
}

// The level text and the attribute texts of the rune's row at its new level.
void showRuneLevel(std::optional<std::uint32_t> runeId, std::uint32_t newLv) {
  playLevelUp();
  showGreenTip("当前神符已升至" + std::to_string(newLv) + "级");
  // With no id the level text still appears; just the attribute lines are left out, since their
  // row is found by id and level.
  if (!runeId) return;
  if (auto row = server::findTempleGlyphAttr(*runeId, newLv)) TempleData::ShowAttrList(row->attrs);
}

}  // namespace

TempleRequests::TempleRequests() {
  using namespace trans;
  requests_.bind<PQTempleInfo>("temple info");
  requests_.bind("temple lvup", &PQTempleGroupLevelUp::group_id);
  requests_.bind("temple openhole", &PQTempleOpenHole::hole_type, flag(&PQTempleOpenHole::is_use_item));
  requests_.bind("temple embed", &PQTempleEmbedGlyph::hole_type, &PQTempleEmbedGlyph::hole_index,
                 &PQTempleEmbedGlyph::glyph_guid);
  requests_.bind("temple train", &PQTempleGlyphTrain::main_guid, &PQTempleGlyphTrain::eated_guid);
  requests_.bind("temple takereward", &PQTempleTakeScoreReward::reward_id);
  // The member order is the argument order of the command: TempleActBox::onAct passes the kind
  // first and the member's id second.
  requests_.bind("temple actsoldier", &PQTempleActiveSoldierOrTotem::type, &PQTempleActiveSoldierOrTotem::id);
  requests_.bind("temple actgroup", &PQTempleActiveGroup::id);
  requests_.bind("temple onekeytrain", &PQTempleGlyphOneKeyTrain::main_guid, &PQTempleGlyphOneKeyTrain::quality);
  requests_.bind("temple onekeylvup", &PQTempleGlyphOneKeyLevelUp::glyph_guid);
  requests_.bind("temple glyphlock", &PQTempleLockGlyph::glyph_guid, flag(&PQTempleLockGlyph::is_lock));
}

// The handlers capture nothing of this object, so they do not depend on its lifetime once they are
// registered.
RecTemple::RecTemple(ReplyTable& call) {
  call.on<trans::PRTempleInfo>([](const trans::PRTempleInfo& r) { templeData().setData(r.info); });
  call.on<trans::PRTempleGroupLevelUp>([](const trans::PRTempleGroupLevelUp& r) {
    playLevelUp();
    if (!server::findTempleGroup(r.group.id)) {
      core::logMgr().log(TempleData::kChannel, "PRTempleGroupLevelUp: unknown group; dropped", r.group.id);
      return;
    }
    // Stored before the dispatch, because listeners react by reading the group back from the
    // model.
    TempleData::SetGroupInfo(r.group);
    core::eventMgr().dispatch(ET::TempleGroupLevelUp);
  });
  call.on<trans::PRTempleActiveGroup>([](const trans::PRTempleActiveGroup& r) {
    if (!server::findTempleGroup(r.group.id)) {
      core::logMgr().log(TempleData::kChannel, "PRTempleActiveGroup: unknown group; dropped", r.group.id);
      return;
    }
    TempleData::SetGroupInfo(r.group);
    // Activation shares the event of a level-up, so a listener cannot tell the two apart by the
    // event name.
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
    // The reply names the rune by guid alone, so its id and level come from the model; a rune not
    // held there gets the success text without attribute lines.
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
  // Shared by the two one-key replies, which bring a guid and the levels but no rune id. From
  // level 3 to 5 it announces 5; from 3 to 3 it stays silent. It does not write the new level to
  // the model.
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
