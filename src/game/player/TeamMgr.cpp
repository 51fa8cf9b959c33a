/*
 * Follows the team experience and runs the level-up command when the current level is full. Coin
 * events are turned into step lists for the experience bar, then the record is tested against
 * `need_`. `level_` and `need_` are the shared state: after asking, `need_` becomes kAsked, which
 * holds back further requests until the record shows another level or a logout resets both. The
 * login and first-main handlers remove their own listeners, so each runs once.
 */
#include "game/player/TeamMgr.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/ReplyTable.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace c = trans::consts;

namespace {

std::optional<std::int64_t> teamXpNeed(std::uint32_t level) {
  auto row = server::findLevel(level);
  if (!row) return std::nullopt;
  return static_cast<std::int64_t>(row->team_xp.value_or(0));
}

}  // namespace

TeamMgr::TeamMgr(ReplyTable& call) {
  coin_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) { onCoin(d); });
  loaded_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { onLogin(); });
  scene_ = core::EventMgr::handler([this](const core::Value& d, const core::EventName&) {
    if (d.stringOr("") == "main") onFirstMain();
  });
  // Another account may log in at the level this one asked at: it starts unwatched, and
  // the bars play none of this one's gains.
  logout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) {
    // Level 0 differs from the level of the next record, so the next checkLevelUp loads a new need
    // and drops a leftover kAsked.
    level_ = need_ = 0;
    levelUpActions.clear();
  });
  auto& events = core::eventMgr();
  events.addListener(core::EventType::UserLogout, logout_);
  events.addListener(core::EventType::UserCoinUpdate, coin_);
  events.addListener(core::EventType::UserDataLoaded, loaded_);
  events.addListener(core::EventType::SceneShow, scene_);
  call.on<trans::PRTeamLevelUp>([this](const trans::PRTeamLevelUp& r) { onLevelUp(r); });
}

TeamMgr::~TeamMgr() {
  if (auto* events = core::Services::current().find<core::EventMgr>()) {
    events->removeListener(core::EventType::UserLogout, logout_);
    events->removeListener(core::EventType::UserCoinUpdate, coin_);
    events->removeListener(core::EventType::UserDataLoaded, loaded_);
    events->removeListener(core::EventType::SceneShow, scene_);
  }
}

// Splits a gain into one step per level. With needs of 100 at level 5 and 150 at level 6, a gain
// of 60 from 80 gives {5, 6, 80, 140, 100} and then {6, 7, 0, 40, 150}. Without a gain it starts
// from the record, with old and new experience equal.
LevelUpSteps TeamMgr::virLevelUpInfo(std::optional<Gain> gain) {
  std::uint32_t level = 0;
  std::int64_t old = 0, now = 0;
  if (gain) {
    level = gain->old_level;
    old = gain->old_value;
    now = gain->old_value + gain->val;
  } else if (const auto* s = gameData().simple()) {
    level = s->team_level;
    old = now = s->team_xp;
  }
  LevelUpSteps steps;
  for (;;) {
    const std::int64_t maxXp = teamXpNeed(level).value_or(0);
    steps.push_back({level, level + 1, old, now, maxXp});
    // Exactly filling a level is not less than its need, so the list goes on to the next level
    // with 0 experience.
    if (now < maxXp) break;
    // At the top level the surplus stays in the last step. The kAsked test comes first because
    // level + 1 would wrap to 0 there.
    if (level == kAsked || !server::findLevel(level + 1)) {
      steps.back().next_level = kTopNextLevel;
      break;
    }
    old = 0;
    now -= maxXp;
    ++level;
  }
  return steps;
}

LevelUpSteps TeamMgr::getLevelUpInfo(bool pop) {
  if (levelUpActions.empty()) return virLevelUpInfo();
  // Copied before the pop, which destroys the queued list.
  LevelUpSteps first = levelUpActions.front();
  if (pop) levelUpActions.pop_front();
  return first;
}

void TeamMgr::onCoin(const core::Value& d) {
  const core::Value& coin = d.get("coin");
  if (coin.get("cate").intOr(0) != c::kCoinTeamXp) return;
  const auto* s = gameData().simple();
  if (!s) return;
  // Only additions feed the bar; other changes of team experience still reach checkLevelUp below.
  if (d.get("set_type").intOr(-1) == c::kObjectAdd) {
    Gain g{s->team_level, d.get("old_value").intOr(0), coin.get("val").intOr(0)};
    LevelUpSteps steps = virLevelUpInfo(g);
    if (!steps.empty()) {
      // Queued before the event, so a listener calling getLevelUpInfo finds the list.
      levelUpActions.push_back(std::move(steps));
      core::eventMgr().dispatch(core::EventType::teamXpForAction,
                                core::Value::object({{"path", d.get("path")}}));
    }
  }
  checkLevelUp();
}

void TeamMgr::checkLevelUp() {
  auto* s = gameData().simple();
  if (!s) return;
  if (s->team_level != level_) {
    level_ = s->team_level;
    need_ = static_cast<std::uint32_t>(teamXpNeed(level_).value_or(0));
  }
  if (s->team_xp < need_) return;
  // Set before the command runs, so a nested or later check cannot ask twice. With a need of 100,
  // experience 100 asks; a later 130 is compared with 4294967295 and returns above. It is also set
  // at the top level, where no request goes out.
  need_ = kAsked;
  if (server::findLevel(static_cast<double>(level_) + 1)) core::command().run("team levelup", {});
}

void TeamMgr::onLogin() {
  core::eventMgr().removeListener(core::EventType::UserDataLoaded, loaded_);
  auto* s = gameData().simple();
  if (!s) return;
  level_ = s->team_level;
  const auto cap = static_cast<std::uint32_t>(core::config().MAX_LEVEL);
  if (level_ >= cap) {
    core::logMgr().debug("达到战队最大等级");
    // The watched level and the record are lowered together; otherwise checkLevelUp would see a
    // level change and load the need of the higher level.
    level_ = cap;
    s->team_level = cap;
  }
  need_ = static_cast<std::uint32_t>(teamXpNeed(level_).value_or(0));
  // Experience may already be full at login, with no coin event to trigger the check.
  checkLevelUp();
}

void TeamMgr::onFirstMain() {
  core::eventMgr().removeListener(core::EventType::SceneShow, scene_);
  // The callback captures nothing and reads the record when it runs, so it copes with a logout in
  // between.
  core::timerMgr().runNextFrame([] {
    const auto* s = gameData().simple();
    auto& lineUp = ports::formationPort();
    constexpr std::uint32_t kStarter = 1;
    if (s && s->team_level == 1 && ports::heroPort().soldierIdOf(kStarter) &&
        !lineUp.getIsUp(c::kFormationTypeCommon, kStarter, c::kAttrSoldier)) {
      lineUp.upByGuid(c::kFormationTypeCommon, kStarter, c::kAttrSoldier, true);
      core::eventMgr().dispatch(core::EventType::ShowGetRow, 1);
    } else {
      core::eventMgr().dispatch(core::EventType::ShowGetRow, 2);
    }
  });
}

// Announces only: `team_level` is not written here, and the watch moves on when checkLevelUp next
// sees a new level in the record.
void TeamMgr::onLevelUp(const trans::PRTeamLevelUp& r) {
  auto& events = core::eventMgr();
  events.dispatch(core::EventType::InfLevelUp);
  events.dispatch(core::EventType::TeamLevelUp,
                  core::Value::object({{"old_strength", static_cast<std::int64_t>(r.old_strength)},
                                       {"old_level", static_cast<std::int64_t>(r.old_level)},
                                       {"new_level", static_cast<std::int64_t>(r.new_level)}}));
  ports::campaignPort().checkOpenNextCopy(r.old_level, r.new_level);
  ports::levelReportsPort().role_upgrade(r.new_level);
  ports::levelReportsPort().ad_update_level(r.new_level);
}

TeamMgr& teamMgr() { return core::use<TeamMgr>(); }

}  // namespace game
