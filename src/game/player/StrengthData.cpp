/*
 * Derives the stamina countdowns and their texts from the player's record, the level table and the
 * server variables, and leads the player to buying more. Buying starts in buyStrength, which may
 * first wait for a record update, and ends in purchaseStep, which opens the offer. The command
 * bound in the constructor sends the actual request, and the reply handler beside it shows the
 * amount gained. The countdown methods take the elapsed seconds as an argument, the figure
 * getCurrCostTime gives.
 */
#include "game/player/StrengthData.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Command.h"
#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/VarData.h"
#include "game/player/ports/Neighbours.h"
#include "game/session/ReplyTable.h"
#include "game/session/Session.h"
#include "manager/SceneMgr.h"
#include "server/tables/ItemTables.h"
#include "trans/gen/Constants.h"

namespace game {

namespace {

constexpr const char* kBuyStrength = "buy strength";

std::int64_t stamina() {
  const auto* s = gameData().simple();
  return s ? s->strength : 0;
}

// The member pointer picks the column, so one lookup serves both the cap and the purchase limit. A
// missing row or cell gives 0.
std::int64_t levelCell(std::uint32_t level, server::Number server::LevelRecord::*cell) {
  auto row = server::findLevel(level);
  return row ? static_cast<std::int64_t>((*row.*cell).value_or(0)) : 0;
}

std::int64_t cap() {
  const auto* s = gameData().simple();
  return s ? levelCell(s->team_level, &server::LevelRecord::strength) : 0;
}

bool sceneMgrShowsCopy() {
  auto* scenes = core::Services::current().find<manager::SceneMgr>();
  return scenes && scenes->isSceneName("copy");
}

}  // namespace

StrengthData& strengthData() { return core::use<StrengthData>(); }
void buyStrength() { strengthData().buyStrength(); }

StrengthData::StrengthData(ReplyTable& call) : copySceneShown(sceneMgrShowsCopy) {
  core::command().bind(kBuyStrength, [](const core::Command::Args&) {
    session().send_msg(trans::PQStrengthBuy{});
    return core::Value();
  });
  call.on<trans::PRStrengthBuy>([](const trans::PRStrengthBuy& r) {
    ports::offerPort().showGetTips(r.value, trans::consts::kCoinStrength);
  });
}

StrengthData::~StrengthData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  // The handler is set only while a purchase waits for a record update, so often there is nothing
  // to remove.
  if (auto* events = root->find<core::EventMgr>(); events && onSimple_)
    events->removeListener(core::EventType::UserSimpleUpdate, onSimple_);
  if (auto* cmd = root->find<core::Command>()) cmd->unbind(kBuyStrength);
}

std::uint32_t StrengthData::getCurrBuyTimes() { return VarData::getVarOrPut(kBuyCountVar); }

std::uint32_t StrengthData::getMaxBuyTimes() {
  const auto* s = gameData().simple();
  return s ? static_cast<std::uint32_t>(levelCell(s->vip_level, &server::LevelRecord::strength_buy)) : 0;
}

std::int64_t StrengthData::getCurrCostTime() {
  const auto& vars = VarData::getVarData();
  auto it = vars.find(kLastTimeVar);
  if (it == vars.end() || it->second.value == 0) return 0;
  // A point stamped ahead of our clock has just come: nothing has elapsed yet.
  return std::max<std::int64_t>(0, gameData().getServerTime() - it->second.value);
}

// With no player record both sides are 0, so this answers full.
bool StrengthData::isStrengthFull() { return stamina() >= cap(); }

std::int64_t StrengthData::getFewStrengthTime(std::int64_t elapsed) { return kPointSeconds - elapsed; }

// The elapsed time is taken off once, since only the point now recovering has progressed: at 97 of
// 100 with 60 seconds gone, three whole points less 60 seconds remain.
std::int64_t StrengthData::getAllStrengthTime(std::int64_t elapsed) {
  const std::int64_t missing = std::max<std::int64_t>(0, cap() - stamina());
  return std::max<std::int64_t>(0, missing * kPointSeconds - elapsed);
}

// Negative input shows as 00:00:00, which covers a next-point time already overrun. 3725 gives
// 01:02:05; hours don't wrap into days, so 360000 gives 100:00:00.
std::string StrengthData::formatTime(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string StrengthData::getStrengthTime(std::int64_t elapsed) {
  return "下次增加体力：" + formatTime(getFewStrengthTime(elapsed)) + "[br]" + "全部回复时间：" +
         formatTime(getAllStrengthTime(elapsed));
}

std::string StrengthData::getRecoveryTips(std::int64_t elapsed) {
  return isStrengthFull() ? std::string("您的体力已充满") : getStrengthTime(elapsed);
}

std::string StrengthData::getStrengthTips(std::int64_t elapsed) {
  return getRecoveryTips(elapsed) + "[br]" + "今日购买次数：" + std::to_string(getCurrBuyTimes()) + "/" +
         std::to_string(getMaxBuyTimes());
}

void StrengthData::buyStrength() {
  if (copySceneShown() && ports::copyPort().strength() != 0) {
    // Listening starts before the command runs, so an update raised during the run isn't missed. A
    // second call while waiting adds no second listener.
    if (!onSimple_) {
      onSimple_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { purchaseStep(); });
      core::eventMgr().addListener(core::EventType::UserSimpleUpdate, onSimple_);
    }
    core::command().run("copy commit", {});
    return;
  }
  purchaseStep();
}

void StrengthData::purchaseStep() {
  // The wait is for one update only: dropping the listener before the check keeps later record
  // updates from opening the offer again, even when the check refuses.
  if (onSimple_) {
    core::eventMgr().removeListener(core::EventType::UserSimpleUpdate, onSimple_);
    onSimple_ = nullptr;
  }
  if (!TeamData::checkCanAddStrength()) return;
  ports::offerPort().showTipsByType(trans::consts::kCoinStrength);
}

}  // namespace game
