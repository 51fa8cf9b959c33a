/*
 * Turns the totem commands into server requests and writes the server's replies into the totem
 * model. A request command fills its message from the arguments and hands it to the model, which
 * sends it on the next frame. The reply handlers for requests first report the answer to the
 * model; most then update the stored totems or glyphs, and events go out after the data has
 * changed, so that listeners read the new state. The unbinding at the end relies on the same
 * command names as the binding.
 */
#include "game/totem/rec_totem.h"

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/CommandArgs.h"
#include "game/formation/FormationData.h"
#include "game/player/AccountTips.h"
#include "game/player/OpenFuncData.h"
#include "game/session/ReplyTable.h"
#include "game/totem/TotemData.h"
#include "trans/Record.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;
using namespace command_args;
using Args = core::Command::Args;

namespace {

// The destructor unbinds by this list, so each command bound in the constructor must stand here
// too, or its handler would stay bound after the object is gone.
constexpr const char* kNames[] = {"totem activate",   "totem bless",      "totem addEnergy", "totem accelerate",
                                  "totem glyphmerge", "totem glyphembed", "totem show glyph merge"};

// Sent one frame after the command, and on the ledger right after that send.
template <class Q>
core::Value later(TotemData::Ask kind, std::uint32_t id, const Q& q) {
  totemData().sendNextFrame(kind, id, trans::AnyMessage(q));
  return {};
}

// Matches by guid, the owned totem, and not by id, the kind. A totem not yet in the list is added.
void replaceOwned(const trans::STotem& t) {
  auto& list = TotemData::getData();
  auto it = std::find_if(list.begin(), list.end(), [&](const trans::STotem& o) { return o.guid == t.guid; });
  if (it == list.end()) {
    list.push_back(t);
  } else {
    *it = t;
  }
}

// A totem of a reply whose static row is missing is kept out: nothing could show it.
bool knownTotem(const trans::STotem& t, const char* reply) {
  if (server::findTotem(t.id)) return true;
  core::logMgr().log(TotemData::kChannel, std::string(reply) + ": unknown totem id; dropped", t.id);
  return false;
}

}  // namespace

TotemRequests::TotemRequests() {
  auto& cmd = core::command();
  cmd.bind("totem activate", [](const Args& a) {
    trans::PQTotemActivate q;
    q.totem_id = u32(at(a, 0));
    return later(TotemData::Ask::Activate, q.totem_id, q);
  });
  cmd.bind("totem bless", [](const Args& a) {
    trans::PQTotemBless q;
    q.totem_guid = u32(at(a, 0));
    q.skill_type = u32(at(a, 1));
    return later(TotemData::Ask::Bless, q.totem_guid, q);
  });
  cmd.bind("totem addEnergy", [](const Args& a) {
    trans::PQTotemAddEnergy q;
    q.totem_guid = u32(at(a, 0));
    return later(TotemData::Ask::AddEnergy, q.totem_guid, q);
  });
  cmd.bind("totem accelerate", [](const Args& a) {
    trans::PQTotemAccelerate q;
    q.totem_guid = u32(at(a, 0));
    // Any truthy second argument asks for the free speed-up; a missing or false one sends 0.
    q.is_free = at(a, 1).truthy() ? 1 : 0;
    return later(TotemData::Ask::Accelerate, q.totem_guid, q);
  });
  cmd.bind("totem glyphmerge", [](const Args& a) {
    trans::PQTotemGlyphMerge q;
    q.guids.first = u32(at(a, 0));
    q.guids.second = u32(at(a, 1));
    // Two glyphs take part, so no single id goes with this request; the others pass their totem or
    // glyph.
    return later(TotemData::Ask::GlyphMerge, 0, q);
  });
  cmd.bind("totem glyphembed", [](const Args& a) {
    trans::PQTotemGlyphEmbed q;
    q.totem_guid = u32(at(a, 0));
    q.glyph_guid = u32(at(a, 1));
    return later(TotemData::Ask::GlyphEmbed, q.glyph_guid, q);
  });
  cmd.bind("totem show glyph merge", [](const Args&) {
    if (!OpenFuncData::checkIsOpenFunc(TotemData::GLYPH_OPEN_ID, true).open) return core::Value();
    // The tab is set before the window is shown, and only once the function is known to be open,
    // so a refused call leaves the current tab alone.
    totemData().currentTabIndex = 3;
    core::command().run("ui show", {core::Value("TotemUI")});
    return core::Value();
  });
}

// At shutdown the services or the command table may already be gone; then there is nothing left to
// unbind.
TotemRequests::~TotemRequests() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* cmd = root->find<core::Command>()) {
    for (const char* name : kNames) cmd->unbind(name);
  }
}

RecTotem::RecTotem(ReplyTable& call) {
  call.on<trans::PRTotemInfo>(&onTotemInfo);
  call.on<trans::PRTotemActivate>(&onTotemActivate);
  call.on<trans::PRTotemBless>(&onTotemBless);
  call.on<trans::PRTotemAddEnergy>(&onTotemAddEnergy);
  call.on<trans::PRTotemAccelerate>(&onTotemAccelerate);
  call.on<trans::PRTotemGlyphMerge>(&onTotemGlyphMerge);
  call.on<trans::PRTotemGlyphEmbed>(&onTotemGlyphEmbed);
}

void RecTotem::onTotemInfo(const trans::PRTotemInfo& r) {
  trans::STotemInfo info = r.info;
  // Unknown totems fill nothing.
  std::erase_if(info.totem_list, [](const trans::STotem& t) { return !knownTotem(t, "PRTotemInfo"); });
  // This has to be worked out before the new data replaces the old: it is true when the player had
  // no totem and now has exactly one, which is then put into the common line-up below.
  const bool first = TotemData::getData().empty() && info.totem_list.size() == 1;
  auto& model = totemData();
  // The old glyphs' slot indices are dropped while their guids can still be read; the move below
  // replaces the list.
  for (const auto& g : TotemData::getGlyphList()) model.forgetGlyphIndex(g.guid);
  TotemData::getMap(c::kTotemPacketNormal) = std::move(info);
  // The id map is rebuilt before the event, so lookups by id made by listeners already match the
  // new list.
  model.updateIdMap();
  core::eventMgr().dispatch(ET::UserTotemUpdate);
  if (first) {
    if (auto* lineUps = core::Services::current().find<FormationData>())
      lineUps->upByGuid(c::kFormationTypeCommon, TotemData::getData().front().guid, c::kAttrTotem, true);
  }
}

void RecTotem::onTotemActivate(const trans::PRTotemActivate& r) {
  totemData().answered(r);
  // The two guide totems get no popup, but their reply has already been reported above.
  if (r.totem_id == TotemData::kGuideTotemA || r.totem_id == TotemData::kGuideTotemB) return;
  if (r.is_success == 1) totemData().showTotemGet(r.totem_id);
}

void RecTotem::onTotemBless(const trans::PRTotemBless& r) {
  knownTotem(r.totem, "PRTotemBless");  // an unknown one still ends its bless, storing nothing
  totemData().onBlessReply(r);
}

void RecTotem::onTotemAddEnergy(const trans::PRTotemAddEnergy& r) {
  // The answer is reported before the totem is checked, so a dropped totem does not leave the
  // request waiting.
  totemData().answered(r);
  if (!knownTotem(r.totem, "PRTotemAddEnergy")) return;
  replaceOwned(r.totem);
  core::eventMgr().dispatch(ET::UserTotemChange);
}

void RecTotem::onTotemAccelerate(const trans::PRTotemAccelerate& r) {
  totemData().answered(r);
  if (!knownTotem(r.totem, "PRTotemAccelerate")) return;
  replaceOwned(r.totem);
  // A totem no longer charging has finished its step and gets the star-up window and the level-up
  // event; one still charging only gets the tip. The change event follows in both cases.
  if (!TotemData::isAddEnergying(r.totem)) {
    totemData().showTotemStarUpUI(r.totem.id);
    core::eventMgr().dispatch(ET::UserTotemLevelUp, trans::toValue(r.totem));
  } else {
    showGreenTip("加速成功");
  }
  core::eventMgr().dispatch(ET::UserTotemChange);
}

void RecTotem::onTotemGlyphMerge(const trans::PRTotemGlyphMerge& r) {
  totemData().answered(r);
  auto& list = TotemData::getGlyphList();
  auto& model = totemData();
  std::erase_if(list, [&](const trans::STotemGlyph& g) { return g.guid == r.deleted_guid; });
  model.forgetGlyphIndex(r.deleted_guid);
  // The result may carry the guid of one of the merged glyphs. Dropping its index too lets
  // getTotemGlyphList give it a fresh one.
  model.forgetGlyphIndex(r.result_glyph.guid);
  // The lookup by guid runs only after the erase above, which can shift the elements. A result
  // without a table row is not stored, yet mergeData and the event still carry it.
  if (!server::findTempleGlyph(r.result_glyph.id)) {
    core::logMgr().log(TotemData::kChannel, "PRTotemGlyphMerge: unknown glyph id; not stored", r.result_glyph.id);
  } else if (auto* g = TotemData::getGlyph(r.result_glyph.guid)) {
    *g = r.result_glyph;
  } else {
    list.push_back(r.result_glyph);
  }
  model.mergeData = r.result_glyph;
  core::eventMgr().dispatch(ET::TotemMergeResult, trans::toValue(r));
}

void RecTotem::onTotemGlyphEmbed(const trans::PRTotemGlyphEmbed& r) {
  totemData().answered(r);
  if (auto* g = TotemData::getGlyph(r.glyph_guid)) {
    // This write has to come before the erase below, which can leave g pointing at another
    // element.
    g->totem_guid = r.totem_guid;
    // An old glyph is removed only when the reply says one was replaced and it is not the embedded
    // glyph itself. Dropping its index frees the slot: if index 3 of four is dropped, a newcomer
    // without an index gets 3.
    if (r.is_new == 0 && r.deleted_guid != r.glyph_guid) {
      std::erase_if(TotemData::getGlyphList(),
                    [&](const trans::STotemGlyph& o) { return o.guid == r.deleted_guid; });
      totemData().forgetGlyphIndex(r.deleted_guid);
    }
  }
  // Sent even when the glyph is not in the list, so listeners still learn that the request has
  // ended.
  core::eventMgr().dispatch(ET::TotemSlotResult, trans::toValue(r));
}

}  // namespace game
