/*
 * Stateless helpers for the story runner: checks on scenes, records and row numbers, and two
 * converters. One turns a record's events into log entries, the other turns table step kinds into
 * a record that passes through the same checks.
 */
#include "game/story/GutRules.h"

namespace game::story {

bool isGutType(int value) { return value >= kGutInfo && value <= kGutFightInfo; }

bool isStoryScene(std::string_view scene) {
  return scene == "main" || scene == "copyUI" || scene == "fight" || scene == "copy";
}

bool canRun(std::string_view scene, const trans::SGutInfo* record, std::int64_t cursor) {
  if (!isStoryScene(scene) || !record || record->event.empty()) return false;
  // The count is cast to signed to match the cursor: with 3 events, cursor 2 passes and 3 fails.
  return cursor < static_cast<std::int64_t>(record->event.size());
}

bool sceneOffersStory(std::string_view scene) { return scene != "fight" && scene != "opening"; }

RowAct rowAct(double type) {
  if (type == kGutTypeTalk) return RowAct::Talk;
  if (type == kGutTypeBox) return RowAct::Box;
  if (type == kGutTypeReward) return RowAct::Reward;
  return RowAct::None;
}

Shake shakeOf(double value) {
  if (value == 0) return Shake::None;
  return value == 1 ? Shake::Start : Shake::Stop;
}

std::vector<LogEntry> buildLog(const trans::SGutInfo& record) {
  std::vector<LogEntry> log;
  log.reserve(record.event.size());
  std::int32_t i = 0;
  for (const auto& e : record.event) log.push_back({e.cate, ++i});
  return log;
}

trans::SGutInfo transformGut(std::uint32_t id, const std::vector<double>& stepTypes) {
  trans::SGutInfo info;
  info.gut_id = id;
  info.index = 0;
  for (double t : stepTypes) {
    trans::S3UInt32 e;
    // Converting a negative double to unsigned is undefined, so such kinds become 0; 2.7 becomes
    // 2.
    e.cate = t <= 0 ? 0u : static_cast<std::uint32_t>(t);
    e.objid = 1;
    e.val = 1;
    info.event.push_back(e);
  }
  return info;
}

}  // namespace game::story
