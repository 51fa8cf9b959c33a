// The battle view: the definition files, the station grid, the record factory, the
// eighteen battle roles, the fight controller's shared state, the log translator, the
// views and pools the roles borrow, the backdrop and the scene "fight". Everything is
// made once at load and reused by every fight.
#include <memory>

#include "core/Services.h"
#include "game/FeatureContext.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/copy/ports/CopyPorts.h"
#include "game/fight/FightDataMgr.h"
#include "game/fight/FightEndWait.h"
#include "game/fight/FightMessages.h"
#include "game/fight/FightScene.h"
#include "game/fight/FightTotemMgr.h"
#include "game/fight/hud/FightResultUI.h"
#include "game/fight/hud/FightUI.h"
#include "game/fight/ports/FightViews.h"
#include "game/fight/struct/FightData.h"
#include "game/fight/struct/FightFileMgr.h"
#include "game/fight/struct/FightRoleMgr.h"
#include "game/copy/CopyData.h"
#include "game/fight/view/FightBackground.h"
#include "game/fight/view/FightEffectMgr.h"
#include "game/fight/view/FightNumberMgr.h"
#include "game/fight/view/FightTextMgr.h"
#include "game/fight/view/ModelMgr.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/WaitedRequests.h"
#include "manager/ports/ModelRelease.h"
#include "platform/engine/Director.h"
#include "server/battle/FightRegistry.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

namespace game {

namespace {

// Design cells are doubles; the story pairs are whole ids and steps (bad cells read 0).
std::uint32_t whole(double v) {
  return v >= 0 && v < 4294967296.0 ? static_cast<std::uint32_t>(v) : 0;
}

// Whether a fight is on, for the player's level-up popup and the head's centre bar.
class FightDataFighting final : public ports::FightPort {
 public:
  bool fighting() const override { return fight::fightDataMgr().fighting(); }
};

// The campaign's walk fights enter through the controller, with the story cues the walk
// handed just before.
class ControllerCopyFight final : public copy_ports::CopyFightPort {
 public:
  bool copyEnter(const trans::SFight& fight, std::uint32_t seed, const std::vector<trans::S3UInt32>& coins,
                 bool walk) override {
    std::optional<fight::FightGut> story = std::move(pendingGut_);
    pendingGut_.reset();
    auto& controller = fight::fightDataMgr();
    if (controller.fighting()) return false;  // one fight at a time: this one is not entered
    fought_ = true;
    // The backdrop shows the copy's own war map, the one its walk preloaded; a backdrop
    // already up (a line-up window's fight) chose its map by the line-up.
    if (auto* copies = core::Services::current().find<CopyData>(); copies && !fight::view::FightBackground::hasInstance()) {
      if (auto map = copies->getWarMap(); map && *map != 0) fight::view::FightBackground::setWarMap(*map);
    }
    controller.copyEnter(fight, seed, coins, walk, story);
    return controller.fighting();
  }
  void setCopyGut(const std::optional<server::CopyGutRecord>& row) override {
    pendingGut_.reset();
    if (!row) return;
    fight::FightGut g;
    for (const server::Triple& t : row->gut) g.gut.push_back({whole(t.cate), whole(t.objid), whole(t.val)});
    if (row->win_end) g.win_end = {whole(row->win_end->first), whole(row->win_end->second)};
    if (row->fail_end) g.fail_end = {whole(row->fail_end->first), whole(row->fail_end->second)};
    pendingGut_ = std::move(g);
  }
  std::optional<int> lostHeroes() const override {
    if (!fought_) return std::nullopt;
    return static_cast<int>(fight::fightDataMgr().leftDeadSoldierCount);
  }

 private:
  std::optional<fight::FightGut> pendingGut_;
  bool fought_ = false;
};

// The memory tool frees the pooled views no line-up uses after each window it measures.
class PoolModelRelease final : public manager::ports::ModelRelease {
 public:
  void releaseUnFormationModel() override {
    if (auto* pool = core::Services::current().find<fight::view::ModelMgr>()) pool->releaseUnFormationModel();
  }
};

}  // namespace

extern const int fightFeatureRank = 90;

void registerFightInduct();

void registerFightFeature(FeatureContext& ctx) {
  // The requests nothing waits for, on the session's ledger as they are sent: the
  // messages that show each went in, and the keys the server refuses it with.
  describePlain("fight", {
      // The server fights the challenge itself and sends its record; the tree's looting
      // fights come the same way, so only an arena fight's record is its answer.
      {"PQFightSingleArenaApply",
       {"PRCommonFightServerEnd"},
       {"kErrSingleArenaNotExist", "kErrSingleArenaCD", "kErrSingleArenaNoLoad", "kErrSingleArenaTimes"},
       false,
       [](const trans::AnyMessage&, const trans::AnyMessage& m) {
         const auto* end = m.as<trans::PRCommonFightServerEnd>();
         return end && (end->fight_type == trans::consts::kFightTypeSingleArenaMonster ||
                        end->fight_type == trans::consts::kFightTypeSingleArenaPlayer);
       }},
      {"PQFightRecordGet", {"PRFightRecordGet"}, {"kErrSingleArenaNotExist"}},
  });
  // The fight's end check: the fight waits for its verdict.
  describeWaited("fight", {{"PQCommonFightClientEnd", {"PRCommonFightClientEnd"}, {"kErrFightFailure"}}});
  describeUnrefused("fight", {
      {"PQCommonFightApply", "the command no screen runs; the server names no refusal of it (a fight comes, or nothing)"},
      {"PQPlayerFightApply", "the command no screen runs; the server names no refusal of it, nor a reply the client takes"},
      {"PQPlayerFightSyn", "a live fight's step count: the server only reads it"},
      {"PQPlayerFightAck", "a live fight's order: the server only reads it"},
      {"PQPlayerFightQuit", "leaving a live fight: taken whatever the fight's state"},
      {"PQCommonFightAuto", "the tutorial's scripted fight: the server fights it whatever the state"},
      {"PQFightErrorLog", "an upload of the fight log for the developers: nothing answers it"},
  });
  auto& root = ctx.root();
  ctx.emplace<fight::FightFileMgr>();
  // The grid follows the visible size read at start-up; later changes do not move it.
  engine::Size visible = engine::Director::kDesignSize;
  if (auto* director = root.find<engine::Director>()) visible = director->getVisibleSize();
  auto& data = ctx.emplace<fight::FightData>(visible.width, visible.height);
  ctx.emplace<fight::FightRoleMgr>(data.stationList);
  // The live fights the controller creates and removes (a host root may hold its own).
  if (!root.find<server::FightRegistry>()) ctx.emplace<server::FightRegistry>();
  auto& controller = ctx.emplace<fight::FightDataMgr>();
  fight::installTotemPlayer(controller, ctx.emplace<fight::FightTotemMgr>());
  ctx.emplace<fight::FightEndWait>(controller);
  auto& translator = ctx.emplace<fight::FightAnimationMgr>();
  // A summoner's "call1" action is laid by the attack time line.
  data.playSummonAction = [&translator](fight::FightRole& summoner, const fight::Action& action, double t) {
    translator.parseAckRole(summoner, &action, fight::getActionEffect(&action, 0), nullptr, t, nullptr);
  };
  ctx.emplace<fight::view::FightNumberMgr>();
  ctx.emplace<fight::view::FightTextMgr>();
  ctx.emplace<fight::view::FightEffectMgr>();
  ctx.emplace<fight::view::ModelMgr>();
  root.installIfMissing<fight::FightViews, fight::view::InstalledFightViews>();
  fight::hud::installFightHud(root);
  if (root.find<ui::UIClassRegistry>()) fight::hud::installFightResult(root);
  if (root.find<core::Command>()) ctx.emplace<fight::FightRequests>(ctx.commands());
  if (root.find<ReplyTable>()) fight::registerFightReplies(ctx.replies());
  root.provide<copy_ports::CopyFightPort>(std::make_unique<ControllerCopyFight>());
  root.provide<ports::FightPort>(std::make_unique<FightDataFighting>());
  root.provide<manager::ports::ModelRelease>(std::make_unique<PoolModelRelease>());
  if (root.find<manager::SceneMgr>()) ctx.scenes().insertScene(fight::FightScene::kName, fight::FightScene::create());
  registerFightInduct();
}

}  // namespace game
