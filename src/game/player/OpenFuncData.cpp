/*
 * Answers each question from a static row and the player's current state, asked of the player
 * store or of a neighbour port. The checks and row lookups keep nothing in the object. Its only
 * state is the announcement list and the logout handler that empties it, so one player's
 * announcements don't reach the next.
 */
#include "game/player/OpenFuncData.h"

#include <fmt/format.h>

#include "core/EventType.h"
#include "core/Services.h"
#include "game/player/GameData.h"
#include "game/player/ports/Neighbours.h"
#include "manager/FloatingTips.h"
#include "server/StaticDataMgr.h"

namespace game {

namespace {
// Brings a table number into 32 bits: missing or negative becomes 0, 4294967295 and above becomes
// the maximum, and 12.9 becomes 12. The bounds come first because casting an out-of-range double
// is undefined.
std::uint32_t whole(const server::Number& n) {
  const double v = n.value_or(0);
  return v <= 0 ? 0 : v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}
}  // namespace

OpenFuncData& openFuncData() { return core::use<OpenFuncData>(); }

OpenFuncData::OpenFuncData() {
  onLogout_ = core::EventMgr::handler([this](const core::Value&, const core::EventName&) { clear(); });
  core::eventMgr().addListener(core::EventType::UserLogout, onLogout_);
}

OpenFuncData::~OpenFuncData() {
  core::Services* root = core::Services::currentOrNull();
  if (!root) return;
  if (auto* events = root->find<core::EventMgr>()) events->removeListener(core::EventType::UserLogout, onLogout_);
}

OpenFuncData::Answer OpenFuncData::checkIsOpen(int kind, std::uint32_t id, bool show) {
  if (kind == TYPE_BUILDING) {
    const bool open = server::findBuilding(id) && ports::buildingPort().checkBuildingExist(id);
    return open ? Answer{true, std::nullopt} : Answer{false, std::string(kBuildingClosed)};
  }
  auto row = server::findOpen(id);
  // A feature with no row counts as open, without a reason: that is what a default Answer says.
  if (!row) return {};
  const std::uint32_t term = whole(row->open_term);
  Answer a;
  switch (static_cast<int>(row->open_type.value_or(0))) {
    case TERM_LEVEL:
      a = {gameData().checkLevel(term), fmt::format("战队[{}]级开启", term)};
      break;
    case TERM_TASK_ACCEPTED: {
      const auto& tasks = ports::taskPort();
      // The log counts too, so a task that is no longer current still keeps the feature open.
      a = {tasks.getTask(term) || tasks.hasLogTask(term), fmt::format("接受[{}]任务后开启", term)};
      break;
    }
    case TERM_TASK_FINISHED: {
      const auto& tasks = ports::taskPort();
      a = {tasks.hasLogTask(term), fmt::format("完成[{}]任务后开启", tasks.getTaskName(term))};
      break;
    }
    case TERM_ACTIVITY:
      a = {term != 0, fmt::format("活动[{}]未开启", ports::taskPort().getTaskName(term))};
      break;
    case TERM_COPY_CLEAR: {
      const auto& copies = ports::copyPort();
      a = {copies.checkClearance(term), fmt::format("通关[{}]副本后开启", copies.getCopyName(term))};
      break;
    }
    default:
      return {};
  }
  // The reason can be read here because each case that leaves the switch by break has set one.
  if (show && !a.open) manager::floatingTips().showError(*a.reason);
  return a;
}

OpenFuncData::OpenData OpenFuncData::getOpenData(int kind, std::uint32_t id) {
  if (kind == TYPE_BUILDING) {
    if (auto row = server::findBuilding(id)) return row;
    return {};
  }
  if (auto row = server::findOpen(id)) return row;
  return {};
}

std::vector<server::OpenPtr> OpenFuncData::getOpenDataByTerm(int openType, std::int64_t openTerm) {
  std::vector<server::OpenPtr> out;
  auto table = server::GetDataList<server::OpenTable>();
  for (const auto& [key, row] : *table) {
    // An empty cell compares as 0, so asking for term 0 also returns rows that have no term.
    if (row->open_type.value_or(0) == openType && row->open_term.value_or(0) == static_cast<double>(openTerm))
      out.push_back(row);
  }
  return out;
}

std::optional<OpenFuncData::UIData> OpenFuncData::removeUIData() {
  if (dataList.empty()) return std::nullopt;
  UIData last = std::move(dataList.back());
  dataList.pop_back();
  return last;
}

}  // namespace game
