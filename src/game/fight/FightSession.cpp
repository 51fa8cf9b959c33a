// The fight controller's entry points: building the seeded simulation from a record,
// the copy fields, the opening show's record, the scene entry and set-up, and the small
// operations other screens call while a fight runs.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/Command.h"
#include "core/EventMgr.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/copy/CopyData.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightCollaborationistMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/ports/FightHud.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/fight/view/FightBackground.h"
#include "game/fight/view/ModelMgr.h"
#include "manager/ActionMgr.h"
#include "manager/SceneMgr.h"
#include "manager/SoundMgr.h"
#include "manager/TipsMgr.h"
#include "platform/engine/Director.h"
#include "server/battle/FightRegistry.h"
#include "server/tables/BattleTables.h"
#include "server/tables/ItemTables.h"
#include "trans/Record.h"
#include "trans/gen/Constants.h"

namespace game::fight {

namespace tc = trans::consts;

namespace {

void trail(const std::string& text) { manager::saveTrail("fight", text); }

// A command that nobody has bound is skipped silently, so entering a fight does not depend on the
// loading windows being present.
void runIfBound(std::string_view name, const core::Command::Args& args) {
  if (auto* cmd = core::Services::current().find<core::Command>(); cmd && cmd->isBound(name)) cmd->run(name, args);
}

// Kept per root: the HUD of the running fight (a state holder, the implementation itself).
struct HudSlot {
  std::shared_ptr<FightHud> hud;
};

}  // namespace

// Returns the slot by reference: the assignment in sceneInit replaces the HUD for whoever asks
// next. The pointer may be empty, so test it before use.
std::shared_ptr<FightHud>& currentHud() { return core::port<HudSlot>().hud; }

FightHudMaker& fightHudMaker() { return core::port<FightHudMaker>(); }
FightResultPort& fightResultPort() { return core::port<FightResultPort>(); }
FightChatPort& fightChatPort() { return core::port<FightChatPort>(); }

// Creates the layer on first use. The z-order and the parent are applied only then, so a later
// call with another z changes nothing, and theScene must already be set for the new layer to be
// mounted here.
const engine::NodePtr& FightDataMgr::layer(engine::NodePtr& slot, int z) {
  if (!slot) {
    slot = engine::Node::create();
    slot->setLocalZOrder(z);
    if (theScene) theScene->addChild(slot, z);
  }
  return slot;
}

// Unlike layer(), this mounts nothing. The node can gather unit views before theScene is known,
// and sceneInit later moves it, with the units standing on it, into the scene.
const engine::NodePtr& FightDataMgr::getLayerRole() {
  if (!layerRole_) layerRole_ = engine::Node::create();
  return layerRole_;
}

void FightDataMgr::dropUnborrowedViews() {
  if (!layerRole_) return;
  // A copy of the child list, because removeFromParent below changes the parent's own list while
  // the loop runs.
  const std::vector<engine::NodePtr> standing = layerRole_->getChildren();
  for (const auto& child : standing) {
    auto pooled = std::dynamic_pointer_cast<view::UIRoleForFight>(child);
    // Children of another type, such as the extra layer of a role, fail the cast and stay; so does
    // a view whose use flag is set.
    if (pooled && !pooled->use) pooled->removeFromParent();
  }
}

void FightDataMgr::releaseLayerRole() {
  if (!layerRole_) return;
  layerRole_->removeFromParent();
  // Forgetting the node makes the next getLayerRole start with an empty layer instead of the one
  // just taken down.
  layerRole_.reset();
}

// Turns the rewards of a step into what falls on the field; getCoin later takes entries out of
// this list as monsters die. Against a boss the whole list becomes a single box, and an empty list
// gives no box.
std::vector<trans::S3UInt32> FightDataMgr::dropList(const std::vector<trans::S3UInt32>& coins, bool boss) {
  std::vector<trans::S3UInt32> out;
  if (boss) {
    if (!coins.empty()) out.push_back({tc::kCoinBox, 1, 1});
    return out;
  }
  for (const auto& c : coins) {
    // Team experience never lies on the field, so it gets no piece.
    if (c.cate == tc::kCoinTeamXp) continue;
    if (c.cate == tc::kCoinItem) {
      const auto pieces = dropPieces(c);
      out.insert(out.end(), pieces.begin(), pieces.end());
      continue;
    }
    out.push_back(c);
  }
  return out;
}

// Splits one item reward into single pieces while keeping the total. With a limit of 5, a reward
// of 12 gives four pieces of 1 and a last one of 12 - 4 = 8; a reward of 3 gives three pieces of
// 1.
std::vector<trans::S3UInt32> FightDataMgr::dropPieces(const trans::S3UInt32& item) {
  const std::uint32_t pieces = std::min(item.val, kMaxDropPieces);
  std::vector<trans::S3UInt32> out(pieces, trans::S3UInt32{item.cate, item.objid, 1});
  // The test matters for a reward of 0, where the vector is empty and has no last element to write
  // to.
  if (pieces > 0) out.back().val = item.val - (pieces - 1);
  return out;
}

// Can refuse in two ways. A short list returns before anything is registered, while a false from
// initPlayerInfo comes after initFight, with theFight set. Callers therefore delete the registered
// fight when theFight is set.
bool FightDataMgr::addFightUser(std::uint32_t fightId, std::uint32_t seed,
                                const std::vector<trans::SFightPlayerInfo>& list) {
  // A refused record must not leave a half-built fight registered.
  if (list.size() < 2) return false;
  // A client fight keeps its whole trace for the upload of a failed check.
  if (auto* log = core::Services::current().find<core::LogMgr>()) log->clear_cache_log("fight");
  auto& fight = server::theFightList().initFight(fightId, trans::SInteger{seed});
  theFight = &fight;
  if (!record && !fight.logOn()) {
    // The trace starts with the seed, as a fight logged from its start does.
    fight.setLogging(true);
    // Written before the users are added, so the seed stays ahead of whatever adding them logs.
    fight.flog("initSeed", fight.fightSeed.value);
  }
  for (const auto& entry : list) fight.addFightUser(entry);
  auto& translator = fightAnimationMgr();
  return translator.initPlayerInfo(list);
}

// The common way in for live fights and replays. While a fight is running it returns before
// touching a field. With live false it also replays the orders of the record and sends the replay
// marker.
void FightDataMgr::recordEnter(const trans::SFightRecord& rec, bool live) {
  if (fighting()) return;
  fight_id = rec.fight_id;
  leftHpMax = rightHpMax = 0;
  fight_info_list = rec.fight_info_list;
  coins.clear();
  fight_type = rec.fight_type;
  if (!addFightUser(rec.fight_id, rec.fight_randomseed, rec.fight_info_list)) {
    trail("addFightUser error");
    core::logMgr().log("FightDataMgr", "fight refused: fewer than two player entries");
    // Refused means idle: a later fight may enter.
    if (theFight) server::theFightList().delFight(rec.fight_id);
    // theFight points at the entry that initFight returned, so it is cleared together with the
    // deletion of that entry and cannot outlive it.
    theFight = nullptr;
    fight_id.reset();
    record = false;
    stateQueue.clear();
    return;
  }
  // Stored only once the record is accepted and before enterScene, with the count of passed orders
  // back at zero for replayOrders.
  order_list = rec.order_list;
  orders_passed = 0;
  theFight->setFightType(rec.fight_type);
  enterScene();
  // The record's switches to automatic play that the entry did not make itself.
  if (!live && theFight) replayOrders(std::nullopt);
  if (!live) FightAnimationMgr::marker(1, 0);
}

// Without a record this starts the opening show, which builds one and calls back here. That second
// call always carries a record, so the two functions do not loop.
void FightDataMgr::fightEnter(const std::optional<trans::SFightRecord>& rec) {
  if (!rec) {
    firstShow();
    return;
  }
  trail("fightEnter");
  // A refused entry (a fight is loaded) changes nothing of the fight in progress.
  if (fighting()) return recordEnter(*rec, true);
  recordEnter(*rec, true);
  // A live fight replays no orders.
  if (fighting() && theFight) order_list.reset();
}

// Repacks the server's reply as a record, so that an arena fight takes the same path as a replay.
// The false argument makes recordEnter keep and replay its orders.
void FightDataMgr::SingleArenaEnter(const trans::PRCommonFightServerEnd& reply) {
  trans::SFightRecord rec;
  rec.fight_id = reply.fight_id;
  rec.fight_type = reply.fight_type;
  rec.fight_randomseed = reply.fight_randomseed;
  rec.fight_info_list = reply.fight_info_list;
  rec.order_list = reply.order_list;
  recordEnter(rec, false);
}

// Enters a campaign fight. The seed and the rewards come as separate arguments, and the boss,
// story and guide fields are set before enterScene, which reads some of them. On refusal
// resetFields undoes what was set here.
void FightDataMgr::copyEnter(const trans::SFight& fight, std::uint32_t seed,
                             const std::vector<trans::S3UInt32>& stepCoins, bool isCopy,
                             const std::optional<FightGut>& story) {
  if (fighting()) return;
  auto& root = core::Services::current();
  auto* copyData = root.find<game::CopyData>();
  fight_id = fight.fight_id;
  fight_type = fight.fight_type;
  leftHpMax = rightHpMax = 0;
  fight_info_list = fight.fight_info_list;
  gut = story;
  copy_id = 0;
  // A defender id of 0 means no lookup; a missing monster or one without a type then counts as no
  // boss.
  const server::MonsterPtr defender = fight.def_id ? server::findMonster(fight.def_id) : nullptr;
  const bool boss = defender && defender->type.value_or(0) == 2;
  coins = dropList(stepCoins, boss);
  // getCoin reads these two fields: with copy_boss set, only the death of the monster with this id
  // releases the box.
  if (boss) {
    copy_boss = true;
    copy_boss_id = fight.def_id;
  }
  trail("copyEnter");
  if (!addFightUser(fight.fight_id, seed, fight.fight_info_list)) {
    trail("addFightUser error");
    core::logMgr().log("FightDataMgr", "copy fight refused: fewer than two player entries");
    if (theFight) server::theFightList().delFight(fight.fight_id);
    theFight = nullptr;
    resetFields();
    return;
  }
  // Only an entered fight is the campaign's: a refused record leaves the next fight alone.
  if (copyData) {
    copyData->fightCopy = true;
    // The copy data keeps the rewards as given, whereas coins holds the list already filtered and
    // split for the field.
    copyData->fightCopyCoin = stepCoins;
  }
  theFight->setFightType(fight.fight_type);
  auto& translator = fightAnimationMgr();
  // fight_power is set at once when there is no boss monster. With one, the first meeting only
  // notes its id: with lastMonsterId 0 and boss 7, 7 is stored, and the next entry against 7 sets
  // fight_power. A different boss changes neither field.
  if (!translator.boss.monster) {
    fight_power = true;
  } else {
    const auto bossId = static_cast<std::uint32_t>(translator.boss.monster->id);
    if (translator.lastMonsterId == 0) translator.lastMonsterId = bossId;
    else if (translator.lastMonsterId == bossId) fight_power = true;
  }
  // These four copies all lock the pause, and three also set fight_induct. It has to happen before
  // enterScene, which tests fight_induct for 1021 and sends that copy's marker once the scene is
  // built; 1011 and 2061 send theirs here.
  if (isCopy) {
    if (copyData) copy_id = copyData->getCurrCopyMonster().first;
    switch (copy_id) {
      case 1011:
        fight_induct = 1011;
        FightAnimationMgr::marker(7, 0);
        pauseLock = true;
        break;
      case 1021:
        fight_induct = 1021;
        pauseLock = true;
        break;
      case 1051:
        pauseLock = true;
        break;
      case 2061:
        fight_induct = 2061;
        FightAnimationMgr::marker(7, 0);
        pauseLock = true;
        break;
      default:
        break;
    }
  }
  enterScene();
}

// Builds the record of the opening show from two configured monsters, whose fight_monster lists
// become the left and the right side. The id and seed are fixed, so the simulation starts from the
// same seed each time.
std::optional<trans::SFightRecord> FightDataMgr::createFirstShowData() {
  auto monsterOf = [](const char* name) -> server::MonsterPtr {
    const auto row = server::findGlobal(name);
    if (!row || !row->data) return nullptr;
    char* end = nullptr;
    const double id = std::strtod(row->data->c_str(), &end);
    // strtod leaves end at the start of the text when it finds no number, which tells unreadable
    // text from a real 0.
    if (end == row->data->c_str()) return nullptr;
    return server::findMonster(id);
  };
  const auto left = monsterOf("first_show_fight_monster1");
  const auto right = monsterOf("first_show_fight_monster2");
  if (!left || !right) return std::nullopt;
  trans::SFightRecord rec;
  rec.fight_id = 1024;
  rec.fight_randomseed = 1024;
  rec.fight_type = tc::kFightTypeCommon;
  std::uint32_t guid = 1;
  for (const auto& [monster, camp] : {std::pair{left, tc::kFightLeft}, std::pair{right, tc::kFightRight}}) {
    for (double index : monster->fight_monster) {
      if (index == 0) continue;  // an empty cell of the list
      auto made = FightCollaborationistMgr::createUser(index, guid, camp);
      // One unit that cannot be made cancels the whole show, so it never starts with a gap in a
      // side.
      if (!made) return std::nullopt;
      rec.fight_info_list.push_back(std::move(made->first));
      // createUser hands back a guid along with the unit, and the next unit starts one above it:
      // after 4 comes 5. The count runs on from the left side into the right.
      guid = made->second + 1;
    }
  }
  return rec;
}

void FightDataMgr::firstShow() {
  auto rec = createFirstShowData();
  if (!rec) {
    core::logMgr().log("FightDataMgr", "no opening show: its monsters are missing");
    return;
  }
  if (fighting()) return;  // the running fight is not the show's
  // Set before the entry because sceneInit reads it to leave out the chat; taken back below if the
  // entry was refused.
  collaborationist = true;
  fightEnter(rec);
  if (!fighting()) collaborationist = false;
}

// Brings the scene up, starts the fight, builds the views and then announces it. initFinish is set
// after sceneInit, and automatic play is switched on last, when the build is complete.
void FightDataMgr::enterScene() {
  if (fight_info_list.size() > 1) {
    trail("start type:" + std::to_string(fight_type) + "  id:" + std::to_string(fight_id.value_or(0)) +
          "  guid:" + std::to_string(fight_info_list[1].guid));
  }
  trail("scene enter");
  auto& root = core::Services::current();
  if (auto* scenes = root.find<manager::SceneMgr>()) {
    // The scene name is tested again afterwards, so theScene is taken only if the fight scene is
    // really the current one. If it already was, it is not entered a second time.
    if (!scenes->isSceneName("fight") && scenes->registeredScene("fight")) core::command().run("scene enter", {"fight"});
    if (scenes->isSceneName("fight")) theScene = scenes->getCurrentScene();
  }
  for (const char* key : {"copy", "trian", "tomb"}) runIfBound("loading wait hide", {core::Value(key)});
  // The hasInstance test keeps getInstance from creating a backdrop merely to change its look.
  if (view::FightBackground::hasInstance()) view::FightBackground::getInstance()->changeScene("normal");
  trail("timer start");
  fightStart();
  trail("anything view init");
  sceneInit();
  trail("odd init");
  speed = 1.2;
  ackNo = 0;
  initFinish = true;
  trail("EventType FightBegin");
  if (auto* timers = root.find<core::TimerMgr>()) {
    // FightBegin goes out a frame later, when enterScene has returned. The function captures
    // nothing and looks the services up again, so it does not depend on pointers found in this
    // frame.
    timers->runNextFrame([] {
      auto& r = core::Services::current();
      auto* log = r.find<core::LogMgr>();
      const auto kept = log ? log->get_cache_log("fight") : std::nullopt;
      if (auto* events = r.find<core::EventMgr>()) events->dispatch("FightBegin");
      // The listeners empty the trace; the build's lines belong to this fight's upload.
      if (log && kept && !kept->empty() && log->get_cache_log("fight").value_or("").empty()) {
        // Reached only when the trace is empty after the dispatch; lines the listeners left in
        // place are thus not written twice.
        log->log("fight", kept->substr(0, kept->size() - 1));
      }
    });
  }
  trail("releaseIdleness");
  if (auto* models = root.find<view::ModelMgr>()) models->releaseIdleness();
  if (fight_induct == 1021) FightAnimationMgr::marker(9, 0, 5);
  if (!theFight) return;
  // Arena fights put both sides on automatic whatever the autoFight setting says. In other fights
  // only the left side follows that setting, never in a replay, and an unset value counts as off.
  if (fight_type == tc::kFightTypeSingleArenaMonster || fight_type == tc::kFightTypeSingleArenaPlayer) {
    theFight->setAutoFight(1, tc::kFightLeft);
    theFight->setAutoFight(1, tc::kFightRight);
  } else if (!record && autoFight.value_or(false)) {
    theFight->setAutoFight(1, tc::kFightLeft);
  }
}

// Prepares the views in a fixed order: roles get their views, the role layer is mounted, the views
// are placed on it, and leftovers are dropped. Without a scene the views are still built, but no
// touch listener is added.
void FightDataMgr::sceneInit() {
  round = 0;
  vsPlayerRoundSoldier.reset();
  getLayerRole();
  win_camp.reset();
  auto& hud = currentHud();
  hud = fightHudMaker().create();
  auto& roles = fightRoleMgr();
  for (const auto& role : roles) {
    if (role->filled()) role->initView();
  }
  if (theScene) {
    if (layerRole_->getParent() == theScene) {
      layerRole_->setLocalZOrder(101);
    } else {
      // A node can have only one parent, so the layer leaves its old one first; false asks for a
      // move without cleanup.
      if (layerRole_->getParent()) layerRole_->removeFromParent(false);
      theScene->addChild(layerRole_, 101);
    }
  }
  for (const auto& role : roles) {
    if (!role->playerView) continue;
    auto node = role->playerView->node();
    // Views already standing on the layer are not added again, but they are still moved to their
    // station below.
    if (node && node->getParent() != layerRole_) {
      if (node->getParent()) node->removeFromParent(false);
      layerRole_->addChild(node);
    }
    if (role->layer && !role->layer->getParent()) layerRole_->addChild(role->layer);
    if (node) node->setPosition(role->station.x(), role->station.y());
  }
  // Runs after the roles have taken their views, so a pooled view still unused at this point
  // belongs to no role.
  dropUnborrowedViews();
  if (hud) {
    if (auto node = hud->node()) getLayerUI()->addChild(node);
    hud->show();
  }
  if (!collaborationist) fightChatPort().show(getLayerUI());
  // A touch on a totem shows its tip; a swipe sends the items lying on the field to the box.
  if (auto* director = core::Services::current().find<engine::Director>(); director && theScene) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch& touch, engine::Event&) {
      touchBeginPt = touch.getLocation();
      // totemAt gets a copy, so touchBeginPt keeps the starting point that the end of the touch is
      // measured from.
      engine::Vec2 at = touchBeginPt;
      if (FightRole* totem = fightRoleMgr().totemAt(at)) showTotemTip(*totem);
      // Returning true claims the touch; otherwise onTouchEnded would not be called for it.
      return true;
    };
    listener->onTouchEnded = [this](engine::Touch& touch, engine::Event&) {
      const auto d = touch.getLocation() - touchBeginPt;
      // The straight distance counts, not one axis: a move of 30 by 40 gives exactly 50 and is a
      // swipe, 30 by 39 gives about 49.2 and is not.
      if (std::hypot(d.x, d.y) >= 50) parseRewardFlyBox();
    };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, theScene);
    touchListener_ = listener;
  }
}

void FightDataMgr::showTotemTip(const FightRole& totem) {
  auto* tips = core::Services::current().find<manager::TipsMgr>();
  if (!tips || !totem.totem_glyph) return;
  core::Value glyphs = core::Value::array();
  for (const auto& g : totem.totem_glyph_list) glyphs.push(trans::toValue(g));
  tips->showTips({totem.station.x(), totem.station.y()}, manager::TipsMgr::TYPE_TOTEM,
                 trans::toValue(*totem.totem_glyph), std::move(glyphs));
}

// Pausing is a plain flag and does not nest: two pauses are undone by one fightContinue. The trail
// line comes before the test, so a call outside a fight is recorded too.
void FightDataMgr::fightPause() {
  trail("fightPause");
  if (!fighting()) return;
  pause = true;
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->pauseAllEffect();
}

void FightDataMgr::fightContinue() {
  trail("fightContinue");
  if (!fighting()) return;
  pause = false;
  if (auto* sound = core::Services::current().find<manager::SoundMgr>()) sound->resumeAllEffect();
}

}  // namespace game::fight
