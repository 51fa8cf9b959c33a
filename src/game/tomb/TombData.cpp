/*
 * Applies the tomb replies to the player record and answers the tomb window's questions from it.
 * The constructor binds both directions: reply handlers that end in the setters, and "tomb ..."
 * commands that build and send requests. The run state and stage list live in gameData().user, so
 * info() and list() return references to shared data, while the panels, the area and the asked
 * flag belong to this object. A setter that accepts its data finishes with changed(), which
 * dispatches tombUiUpdata once the new values are in place.
 */
#include "game/tomb/TombData.h"

#include <iterator>
#include <string>
#include <vector>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "game/copy/CopyArgs.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "game/session/WaitedRequests.h"
#include "manager/LoadMgr.h"
#include "server/StaticDataMgr.h"
#include "server/tables/CopyTables.h"
#include "server/tables/HeroTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;
namespace ET = core::EventType;

namespace {

using copy_args::u32;

// The tomb's own keys, which have no tips: a refusal of a box, a swap or a restart ends no wait.
constexpr const char* kTombKeys[] = {"kErrTombPlayerData", "kErrTombRewardDataNoExitLevel", "kErrTombRewardDataNoExit",
                                     "kErrTombRewardNotGet", "kErrTombNotOpen"};

// The refusals that end a fight's entry on the ledger: the keys a fight is refused with (a
// stage's player gone, the tomb closed, a lack of coin); the reward keys are the box's.
std::vector<std::string> entryRefusals() { return {"kErrTombPlayerData", "kErrTombNotOpen", "kErrCoinLack"}; }

// Only a tomb fight answers a tomb entry.
bool isTombFight(const trans::AnyMessage& m) {
  // The same message type carries other fights too, so both the type of the message and its
  // fight_type must match.
  const auto* f = m.as<trans::PRCommonFightInfo>();
  return f && f->fight_type == c::kFightTypeTomb;
}

// Lets the model answer without the static tables: getTryMaxCount() then leaves out the vip bonus
// and getTombId() returns 1.
bool hasTables() { return core::Services::current().find<server::StaticDataMgr>() != nullptr; }

}  // namespace

TombData& tombData() { return core::use<TombData>(); }

// The logout callback and the fight command capture `this`, which holds because the class can be
// neither copied nor moved. The reply handlers look the model up through tombData() when a reply
// arrives.
TombData::TombData(ReplyTable& call)
    : return_({.feature = "tomb",
               .window = kWindow,
               .waitKey = kWaitKey,
               .failedTip = kFightFailed,
               .refusals = entryRefusals(),
               .noted = {std::begin(kTombKeys), std::end(kTombKeys)},
               .refusalTips = true,
               .onLogout =
                   [this] {
                     panel_list.clear();  // other players' panels go with the login
                     askedList = false;
                     area = 0;
                   }}) {
  call.on<trans::PRTombTargetList>([](const trans::PRTombTargetList& r) { tombData().setTargetList(r.tomb_target_list); });
  // This reply brings the run state alone: the null target list keeps the stages as they are, and
  // without reinit the area is not recomputed.
  call.on<trans::PRTombInfo>([](const trans::PRTombInfo& r) { tombData().tombReset(r.info, nullptr, false); });
  call.on<trans::PRTombReset>(
      [](const trans::PRTombReset& r) { tombData().tombReset(r.tomb_info, &r.tomb_target_list, true); });
  call.on<trans::PRTombPlayerReset>(
      [](const trans::PRTombPlayerReset& r) { tombData().setTarget(r.player_index, r.target); });
  call.on<trans::PRTombRewardGet>([](const trans::PRTombRewardGet& r) {
    ports::effectsPort().openRewardGetUI(r.reward_list, false, "", {});
    for (const auto& e : r.reward_list)
      if (e.cate == c::kCoinSoldier) ports::heroPort().soldierGetUI(e.objid);
    // No stage number is passed on here; setReward() takes the place from the current win count.
    tombData().setReward(r.target);
  });
  call.on<trans::PRTombMopUp>([](const trans::PRTombMopUp& r) {
    // One inner array per group of the reply, in the same order. An empty group keeps its place,
    // so positions still match.
    core::Value lists = core::Value::array();
    for (const auto& inner : r.reward_list) {
      core::Value one = core::Value::array();
      for (const auto& e : inner) one.push(trans::recordToValue(e));
      lists.push(std::move(one));
    }
    // The sweep window's request ends by it (a late one is still shown there).
    answerWaited(trans::AnyMessage(r));
    core::eventMgr().dispatch(ET::ShowTomb, lists);
  });
  call.on<trans::PRUserTombPanel>([](const trans::PRUserTombPanel& r) { tombData().setPanel(r.target_id, r.data); });
  using namespace trans;
  // Bound by hand because the fight takes three arguments (index, guid, formation) and must also
  // be reported to return_ after it is sent.
  requests_.bindHandler("tomb fight", [this](const core::Command::Args& a) {
    PQTombFight q;
    q.player_index = u32(copy_args::at(a, 0));
    q.player_guid = u32(copy_args::at(a, 1));
    q.formation_list = command_args::recordsOf<SUserFormation>(copy_args::at(a, 2));
    session().send_msg(std::move(q));
    return_.sent(isTombFight);
    return core::Value();
  });
  requests_.bind("tomb reward", readWith(&PQTombRewardGet::reward_index, u32));
  requests_.bind("tomb player_reset", readWith(&PQTombPlayerReset::player_index, u32));
  requests_.bind<PQTombReset>("tomb reset");
  requests_.bind<PQTombMopUp>("tomb mop_up");
  requests_.bind<PQTombInfo>("tomb info");
  requests_.bind<PQTombTargetList>("tomb target_list");
  requests_.bind("tomb panel", readWith(&PQUserTombPanel::target_id, u32));
}

trans::SUserTomb& TombData::info() { return gameData().user.tomb_info; }
std::vector<trans::STombTarget>& TombData::list() { return gameData().user.tomb_target_list; }

void TombData::changed() { core::eventMgr().dispatch(ET::tombUiUpdata); }

void TombData::init() {
  area = tombrules::area(list());
  if (list().empty() && !askedList) {
    // Raised before the command runs, so another init() reached before the answer sends no second
    // request.
    askedList = true;
    core::command().run("tomb target_list");
  }
}

void TombData::refreshData() { core::command().run("tomb info"); }

// A missing row or an unreadable number leaves `level` empty, and the rule then gives the base
// count of 1. Without the player's simple record the vip level counts as 0.
int TombData::getTryMaxCount() const {
  std::optional<std::int64_t> level;
  if (hasTables()) {
    auto g = server::findGlobal("tomb_vip_add_count_level");
    if (auto n = g ? server::cellNumber(g->data.value_or("")) : std::nullopt) level = static_cast<std::int64_t>(*n);
  }
  const auto* simple = gameData().simple();
  return tombrules::tryMaxCount(simple ? simple->vip_level : 0, level);
}

// Positions count from 1, so after 3 wins this is the fourth stage, and null once every stage is
// beaten. Widening before the + 1 keeps the sum from wrapping.
const trans::STombTarget* TombData::getCurrentTomb() const {
  return tombrules::entryAt(list(), std::int64_t{info().win_count} + 1);
}

// The two parts are looked up separately, so a guid may have one without the other. The `able`
// pointer refers into the panel passed in and must not outlive it.
std::pair<const trans::SFightExtAble*, std::uint32_t> TombData::getPanelFightSoldier(const trans::SUserTombPanel& panel,
                                                                                     std::uint32_t guid) {
  const trans::SFightExtAble* able = nullptr;
  for (const auto& e : panel.fightextable_map)
    if (e.guid == guid) {
      able = &e.able;
      break;
    }
  auto it = panel.soldier_map.find(guid);
  return {able, it == panel.soldier_map.end() ? 0u : it->second.quality};
}

// Searches the player's own soldier_map, by type and then by guid; the pointer refers to the
// record itself.
const trans::SUserSoldier* TombData::getTargetFightSoldier(std::uint32_t soldierType, std::uint32_t guid) {
  const auto& all = gameData().user.soldier_map;
  auto roster = all.find(soldierType);
  if (roster == all.end()) return nullptr;
  auto it = roster->second.find(guid);
  return it == roster->second.end() ? nullptr : &it->second;
}

// Area `a` counts from 0 and is identified by its last stage: with five stages an area, a = 1
// reads position 10. A list too short for that gives 1.
std::uint32_t TombData::getTombId(int a) const {
  const auto* guard = tombrules::entryAt(list(), std::int64_t{a} * tombrules::kStagesPerArea + tombrules::kStagesPerArea);
  if (!guard || !hasTables()) return 1;
  return static_cast<std::uint32_t>(server::tombIdOfGuard(guard->target_id));
}

void TombData::setTargetList(const std::vector<trans::STombTarget>& targets) {
  list() = targets;
  askedList = false;
  // An empty answer is not asked again by this model: the next window asks once more.
  area = tombrules::area(list());
  if (list().empty()) askedList = true;
  changed();
}

// The index counts from 0, while the log line prints it from 1. An index outside the list changes
// nothing and dispatches no event.
void TombData::setTarget(std::int64_t index, const trans::STombTarget& target) {
  if (index < 0 || index >= static_cast<std::int64_t>(list().size())) {
    core::logMgr().log("tomb", "PRTombPlayerReset: no stage " + std::to_string(index + 1) + "; nothing changed");
    return;
  }
  list()[static_cast<std::size_t>(index)] = target;
  changed();
}

void TombData::setPanel(std::uint32_t targetId, const trans::SUserTombPanel& panel) {
  panel_list[targetId] = panel;
  changed();
}

// Map entries keep their address, so the pointer survives other panels arriving, but not the
// clearing at logout. A newer panel for the same target overwrites what it points to.
const trans::SUserTombPanel* TombData::getPanel(std::uint32_t targetId) const {
  auto it = panel_list.find(targetId);
  return it == panel_list.end() ? nullptr : &it->second;
}

// The win count is the 1-based position of the last beaten stage, so 3 wins replace entry 2. The
// zero check also keeps win - 1 from wrapping.
void TombData::setReward(const trans::STombTarget& target) {
  const std::uint32_t win = info().win_count;
  if (win == 0 || win > list().size()) {
    core::logMgr().log("tomb", "PRTombRewardGet: no beaten stage " + std::to_string(win) + "; nothing changed");
    return;
  }
  list()[win - 1] = target;
  changed();
}

void TombData::tombReset(const trans::SUserTomb& state, const std::vector<trans::STombTarget>* targets, bool reinit) {
  info() = state;
  if (targets) list() = *targets;
  // Comes after both assignments because init() counts the area from the new list and requests a
  // list if that one is empty.
  if (reinit) init();
  changed();
}

// The pair is the model id, then the attr. A monster target is its own model; a player target uses
// the first formation entry that is not a totem and whose guid is in the panel's soldier_map.
std::optional<std::pair<std::uint32_t, std::uint32_t>> TombData::fightModelOf(const trans::STombTarget& target) const {
  if (target.attr == c::kAttrMonster) return std::make_pair(target.target_id, target.attr);
  const auto* panel = getPanel(target.target_id);
  if (!panel) return std::nullopt;
  for (const auto& entry : panel->formation_map) {
    if (entry.attr == c::kAttrTotem) continue;
    auto it = panel->soldier_map.find(entry.guid);
    if (it != panel->soldier_map.end()) return std::make_pair(it->second.soldier_id, entry.attr);
  }
  return std::nullopt;
}

void TombData::loadFightModelAsync(const trans::STombTarget& target, std::function<void()> done) {
  auto unit = fightModelOf(target);
  auto* loads = core::Services::current().find<manager::LoadMgr>();
  // The loader never calls back for an empty list, so nothing to load answers at once.
  if (!unit || !loads) {
    if (done) done();
    return;
  }
  // FightUnit takes the attr before the id, the reverse of the pair from fightModelOf().
  loads->loadFightModelListAsyncForWait({manager::LoadMgr::FightUnit{unit->second, unit->first, 1}}, std::move(done));
}

void TombData::fightWait() { return_.raiseWait(); }

}  // namespace game
