/*
 * Opens the line-up window for each kind of fight and takes in the line-ups the server replies
 * with. A command's loose arguments are read into typed values, a mode method gathers them into
 * one Fields record, and open copies that record into the shared FormationData before popUp shows
 * the window. The window, the tutorial and the battle view's line-ups read that same model, so it
 * must be filled before the window appears. A SceneShow listener brings the window back after a
 * fight when the model's `reopen` is set.
 */
#include "game/formation/FormationMgr.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/fight/view/ModelMgr.h"
#include "game/formation/ports/FormationPorts.h"
#include "game/player/GameData.h"
#include "game/player/UserData.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

namespace c = trans::consts;
constexpr const char* kFightScene = "fight";

// The most entries a reply's list may bring: one unit per slot, twice over for the
// placeholders a server may leave.
constexpr std::size_t kListCap = 18;
// Slots run 0 to 8, and isTotemPos reserves 0, 3 and 6 for totems. As 4 % 3 is 1, a lone monster
// placed here stands outside the totem slots.
constexpr std::uint32_t kCentre = 4;  // the middle station of the grid

// A missing argument reads as nil, so commands may leave out trailing ones. The nil is static
// because the result is a reference that must outlive the call.
const core::Value& arg(const core::Command::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

// Anything that doesn't fit an unsigned 32-bit number becomes 0: text, -1, 4294967296. The test is
// written as !(n >= 0) so that NaN is caught too, which n < 0 would let through. Fractions are
// cut, so 3.9 gives 3.
std::uint32_t wholeArg(const core::Value& v) {
  if (!v.isNumber()) return 0;
  const double n = v.asNumber();
  if (!(n >= 0) || n > 4294967295.0) return 0;
  return static_cast<std::uint32_t>(n);
}

// Only a value holding exactly a std::function<void()> is taken; anything else gives an empty
// callback.
FormationMgr::Callback callbackArg(const core::Value& v) {
  if (const auto* f = v.opaqueAs<std::function<void()>>()) return *f;
  return nullptr;
}

// A list: the typed list, or an array of {guid, attr, formation_type, formation_index}.
std::optional<FormationList> listArg(const core::Value& v) {
  if (const auto* l = v.opaqueAs<FormationList>()) return *l;
  // No list and an empty list are different answers: showArena opens the defence line-up for the
  // first and an attack for the second.
  if (!v.isArray()) return std::nullopt;
  FormationList out;
  for (const auto& e : v.asArray()) {
    if (out.size() >= kListCap) break;
    FormationEntry f;
    f.guid = wholeArg(e.get("guid"));
    f.attr = wholeArg(e.get("attr"));
    f.formation_type = wholeArg(e.get("formation_type"));
    f.formation_index = wholeArg(e.get("formation_index"));
    // A slot of 9 or more drops the entry, and a dropped entry doesn't count towards the cap. A
    // missing or unreadable slot has already become 0 in wholeArg, so that entry is kept at slot
    // 0.
    if (f.formation_index >= FormationData::kPosMax) continue;
    f.isFake = e.get("isFake").boolOr(false);
    out.push_back(f);
  }
  return out;
}

// Extra data: the typed record, or an object with target_id, attr, pos.
std::optional<FormationExData> exArg(const core::Value& v) {
  if (const auto* x = v.opaqueAs<FormationExData>()) return *x;
  if (!v.isObject()) return std::nullopt;
  FormationExData x;
  // Keys that are absent read as 0. For copy_id that means no copy is named, and the war map
  // lookup then passes none.
  x.targetId = wholeArg(v.get("target_id"));
  x.attr = wholeArg(v.get("attr"));
  x.pos = wholeArg(v.get("pos"));
  x.copyId = wholeArg(v.get("copy_id"));
  return x;
}

manager::SceneMgr* scenes() { return core::Services::current().find<manager::SceneMgr>(); }
manager::PopMgr* windows() { return core::Services::current().find<manager::PopMgr>(); }

// The opponents of a monster fight: its line-up, or, for a monster without a fight
// configuration, the monster alone at the centre as the server fights it. An empty list
// would read as viewing another player's line-up, which hides the fight button and sends
// nothing.
FormationList monsterOpponents(std::uint32_t monsterId) {
  auto list = FormationData::getMonsterFormation(monsterId, c::kFormationTypeCommon);
  // The stand-alone entry carries the monster's id as its guid and is marked fake, since it comes
  // from design data. An id with no monster row still returns an empty list.
  if (list.empty() && server::findMonster(monsterId))
    list.emplace_back(FormationData::createFormation(c::kFormationTypeCommon, monsterId, c::kAttrMonster, kCentre), true);
  return list;
}

// With no scene manager the answer is false, so open goes ahead.
bool inFightScene() {
  auto* s = scenes();
  return s && s->isSceneName(kFightScene);
}

}  // namespace

FormationMgr& formationMgr() { return core::use<FormationMgr>(); }

FormationMgr::FormationMgr(ReplyTable& call) {
  call.on<trans::PRFormationList>([this](const trans::PRFormationList& r) { onFormationList(r); });
  bindCommands();
  // The handler is kept in a member because the destructor needs the same one to remove the
  // listener.
  onSceneShow_ =
      core::EventMgr::handler([this](const core::Value& v, const core::EventName&) { onSceneShow(v.toText()); });
  core::eventMgr().addListener(core::EventType::SceneShow, onSceneShow_);
}

FormationMgr::~FormationMgr() {
  // During shutdown the services root, or the event manager in it, may already be gone, so both
  // are looked up in forms that can return null.
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::SceneShow, onSceneShow_);
}

// Each handler only converts its arguments by position and calls a method. All return nil except
// "formation up", which returns upByGuid's result.
void FormationMgr::bindCommands() {
  auto& cmd = core::command();
  cmd.bind("formation show", [this](const core::Command::Args& a) {
    show(callbackArg(arg(a, 0)), callbackArg(arg(a, 1)));
    return core::Value();
  });
  cmd.bind("formation show monster", [this](const core::Command::Args& a) {
    showMonster(wholeArg(arg(a, 0)), callbackArg(arg(a, 1)), callbackArg(arg(a, 2)), wholeArg(arg(a, 3)),
                arg(a, 4).truthy());
    return core::Value();
  });
  cmd.bind("formation show arena", [this](const core::Command::Args& a) {
    // The opponent record is read twice: exArg takes the target fields, and fight_value is read
    // here because FormationExData has no place for it. A fight_value that isn't a number leaves
    // `fv` empty, where wholeArg alone would have made it 0.
    const auto& rec = arg(a, 3);
    std::optional<std::uint32_t> fv;
    if (rec.isObject() && rec.get("fight_value").isNumber()) fv = wholeArg(rec.get("fight_value"));
    showArena(listArg(arg(a, 0)), callbackArg(arg(a, 1)), callbackArg(arg(a, 2)), exArg(rec), fv);
    return core::Value();
  });
  cmd.bind("formation show trial", [this](const core::Command::Args& a) {
    showTrial(wholeArg(arg(a, 0)), wholeArg(arg(a, 1)), callbackArg(arg(a, 2)), callbackArg(arg(a, 3)),
              exArg(arg(a, 4)));
    return core::Value();
  });
  cmd.bind("formation show tomb", [this](const core::Command::Args& a) {
    // A missing record becomes one of zeros, and showTomb then fills its target from the first
    // argument.
    showTomb(wholeArg(arg(a, 0)), callbackArg(arg(a, 1)), callbackArg(arg(a, 2)),
             exArg(arg(a, 3)).value_or(FormationExData{}));
    return core::Value();
  });
  cmd.bind("formation show tree", [this](const core::Command::Args& a) {
    showTree(wholeArg(arg(a, 0)), callbackArg(arg(a, 1)), callbackArg(arg(a, 2)), listArg(arg(a, 3)),
             exArg(arg(a, 4)));
    return core::Value();
  });
  cmd.bind("formation update arena", [this](const core::Command::Args& a) {
    const auto& r = arg(a, 0);
    // Takes either a record with target_id or the bare id.
    updateArena(r.isObject() ? wholeArg(r.get("target_id")) : wholeArg(r));
    return core::Value();
  });
  cmd.bind("formation up", [](const core::Command::Args& a) {
    return core::Value(formationData().upByGuid(wholeArg(arg(a, 0)), wholeArg(arg(a, 1)), wholeArg(arg(a, 2)),
                                                arg(a, 3).truthy()));
  });
}

// --- modes ---------------------------------------------------------------------------

void FormationMgr::show(Callback ok, Callback cancel) {
  Fields f;
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  open(std::move(f));
}

void FormationMgr::showMonster(std::uint32_t monsterId, Callback ok, Callback cancel, std::uint32_t copyId,
                               bool isBoss) {
  auto& data = formationData();
  Fields f;
  f.style = FormationData::STYLE_TWO;
  f.opp = monsterOpponents(monsterId);
  auto monster = server::findMonster(monsterId);
  // Helpers join only when a copy is named and the campaign port doesn't report it cleared, so a
  // repeat of a cleared copy is fought without them.
  if (monster && monster->help_monster.value_or(0) != 0 && copyId != 0 &&
      !formation_ports::campaignPort().checkClearance(copyId)) {
    f.help = FormationData::getMonsterFormation(static_cast<std::uint32_t>(*monster->help_monster),
                                                c::kFormationTypeCommon);
    data.holdFormation(c::kFormationTypeCommon, *f.help);
  }
  // The opponent's strength is the monster row's fight value.
  if (monster && monster->fight_value) f.oppFightValue = static_cast<std::uint32_t>(std::max(0.0, *monster->fight_value));
  // Set even when copyId is 0, so a monster fight always counts as opened with an opponent.
  f.exData = FormationExData{};
  f.exData->copyId = copyId;
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  f.isBoss = isBoss;
  f.monsterId = monsterId;
  open(std::move(f));
}

void FormationMgr::showArena(std::optional<FormationList> opponents, Callback ok, Callback cancel,
                             std::optional<FormationExData> record, std::optional<std::uint32_t> fightValue) {
  Fields f;
  // The presence of opponents picks the mode: with them the player edits the attack line-up,
  // without them the defence line-up, and the record and fight value are then unused.
  if (opponents) {
    f.style = FormationData::STYLE_TWO;
    f.type = c::kFormationTypeSingleArenaAct;
    // Targets below kRealManId are robots. Their entries are marked fake so that the unit lookups,
    // which are passed this flag, can tell them from players' units. Without a record the entries
    // keep the flags they came with.
    if (record && record->targetId < kRealManId)
      for (auto& e : *opponents) e.isFake = true;
    f.opp = std::move(opponents);
    f.oppFightValue = fightValue;
    f.exData = record;
  } else {
    f.type = c::kFormationTypeSingleArenaDef;
  }
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  open(std::move(f));
}

void FormationMgr::showTrial(std::uint32_t type, std::uint32_t monsterId, Callback ok, Callback cancel,
                             std::optional<FormationExData> extra) {
  Fields f;
  f.style = FormationData::STYLE_TWO;
  f.type = type;
  f.opp = monsterOpponents(monsterId);
  // A negative value is raised to 0 before the cast, as converting a negative double to an
  // unsigned type is undefined. A row without a value leaves the field empty.
  if (auto monster = server::findMonster(monsterId); monster && monster->fight_value)
    f.oppFightValue = static_cast<std::uint32_t>(std::max(0.0, *monster->fight_value));
  f.exData = extra;
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  open(std::move(f));
}

void FormationMgr::showTomb(std::uint32_t targetId, Callback ok, Callback cancel, FormationExData target) {
  Fields f;
  f.style = FormationData::STYLE_TWO;
  f.type = c::kFormationTypeTomb;
  // The record's own target wins; the separate argument only fills in for a 0. The choice below
  // and the stored exData both use the result.
  if (target.targetId == 0) target.targetId = targetId;
  if (target.attr == c::kAttrMonster) {
    f.opp = monsterOpponents(target.targetId);
    auto monster = server::findMonster(target.targetId);
    if (monster && monster->help_monster.value_or(0) != 0) {
      f.help = FormationData::getMonsterFormation(static_cast<std::uint32_t>(*monster->help_monster),
                                                  c::kFormationTypeCommon);
      // Must come before open, which copies the tomb line-up into backupData; the backup then
      // holds the line-up as it stands with the helpers considered. The helpers' own entries are
      // built with the common type.
      formationData().holdFormation(c::kFormationTypeTomb, *f.help);
    }
  } else if (const auto* panel = formation_ports::panelsPort().tombPanel(target.targetId)) {
    // The panel belongs to the port, so its entries are copied, under the same cap and slot limit
    // as a server reply.
    FormationList opp;
    for (const auto& e : panel->formation_map) {
      if (opp.size() >= kListCap) break;
      if (e.formation_index < FormationData::kPosMax) opp.emplace_back(e);
    }
    f.opp = std::move(opp);
  } else {
    // Only logged: `opp` stays unset, and the window is still opened below.
    core::logMgr().error(kNoPanel);
  }
  f.exData = target;
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  open(std::move(f));
}

void FormationMgr::showTree(std::uint32_t type, Callback ok, Callback cancel, std::optional<FormationList> opponents,
                            std::optional<FormationExData> extra) {
  Fields f;
  // Tests whether a list was given, not whether it has entries, so an empty list still selects the
  // opponent style.
  f.style = opponents ? FormationData::STYLE_TWO : FormationData::STYLE_ONE;
  f.type = type;
  f.opp = std::move(opponents);
  f.oppFightValue = 0;
  f.exData = extra;
  f.ok = std::move(ok);
  f.cancel = std::move(cancel);
  open(std::move(f));
}

void FormationMgr::updateArena(std::uint32_t targetId) {
  auto& data = formationData();
  auto* pop = windows();
  // The event goes out only while the window is up and was opened against this very target, so
  // news about another opponent doesn't refresh it.
  if (!data.oppExData || data.oppExData->targetId != targetId || !pop || !pop->getIsShow(kWindow)) return;
  core::eventMgr().dispatch(core::EventName("FormationArenaUpdate"));
}

// --- opening -------------------------------------------------------------------------

void FormationMgr::open(Fields f) {
  // Leaves before any field is touched: the battle view reads its type and opponents from this
  // model, and writing here would change them under a running fight.
  if (inFightScene()) return;
  auto& data = formationData();
  data.style = f.style;
  data.type = f.type;
  data.lastWindowType = f.type;
  data.attr = c::kAttrSoldier;
  data.okFun = std::move(f.ok);
  data.cancelFun = std::move(f.cancel);
  data.oppFormation = std::move(f.opp);
  data.oppFightValue = f.oppFightValue;
  data.oppExData = f.exData;
  data.helpFormation = std::move(f.help);
  data.isMonsterBoss = f.isBoss;
  data.monsterId = f.monsterId;
  // Drops a reopening left from an earlier fight, before the scene change below can reach
  // onSceneShow.
  data.reopen = false;
  data.lastUpIndex.reset();
  // A copy, not a reference, because the stored lists are edited in place. It is taken before
  // popUp calls initFormation.
  data.backupData = data.getTypeData(f.type);
  // Where no fight scene is registered, the window opens over the current scene.
  if (auto* s = scenes(); s && s->registeredScene(kFightScene)) s->enterScene(kFightScene);
  popUp();
}

void FormationMgr::popUp() {
  auto* pop = windows();
  // A window already shown is left alone, and its line-up isn't initialised a second time.
  if (!pop || pop->getIsShow(kWindow)) return;
  auto& data = formationData();
  // Works on the type held in the model, so that must be set first: open has just written it, and
  // onSceneShow relies on what is still there.
  data.initFormation(data.type);
  pop->popUpWindow(kWindow, true, manager::NORMAL, FormationData::teamLevel() <= kNoBackLevel);
  // The sounds of the units now shown, before their fight needs them.
  if (auto* models = core::Services::current().find<fight::view::ModelMgr>()) models->loadSound();
}

void FormationMgr::onSceneShow(const std::string& name) {
  // The previous name is saved and replaced before any return, so the record stays right for
  // scenes that need nothing done. With `reopen` set, going from "fight" to another scene passes
  // the test below; entering "fight", or moving between two other scenes, does not.
  const std::string left = lastScene_;
  lastScene_ = name;
  auto& data = formationData();
  if (!data.reopen || left != kFightScene || name == kFightScene) return;
  // Cleared before the scene is entered, so one request reopens the window once, even if entering
  // it brings another SceneShow here.
  data.reopen = false;
  if (auto* s = scenes(); s && s->registeredScene(kFightScene)) s->enterScene(kFightScene);
  popUp();
}

// --- reply ---------------------------------------------------------------------------

void FormationMgr::onFormationList(const trans::PRFormationList& reply) {
  // The reply replaces the stored list of its type whole. Entries with a bad slot are skipped
  // without using up the cap: with 20 entries of which one has slot 9, the first 18 good ones are
  // kept.
  FormationData::List list;
  for (const auto& e : reply.formation_list) {
    if (list.size() >= kListCap) {
      core::logMgr().error("PRFormationList: more than ", kListCap, " entries; the rest dropped");
      break;
    }
    if (e.formation_index >= FormationData::kPosMax) {
      core::logMgr().error("PRFormationList: slot ", e.formation_index, " out of range; entry dropped");
      continue;
    }
    list.push_back(e);
  }
  auto& data = formationData();
  // Stored before the event is sent, so listeners that read the model find the new line-up.
  data.setTypeData(reply.formation_type, std::move(list));
  core::eventMgr().dispatch(core::EventType::UserFormationUpdate);
  // Only the common line-up sets the player's fight value. It is summed again from the list just
  // stored, and entries with guid 0 add nothing.
  if (reply.formation_type == c::kFormationTypeCommon)
    UserData::updateFightValue(FormationData::getFightValue(data.getData()[c::kFormationTypeCommon]));
}

}  // namespace game
