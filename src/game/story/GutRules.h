#pragma once
// The story runner's rules as plain functions: when a story may start, what a row does,
// the end-of-story log and the pseudo record of a story built from its table rows.
#include <cstdint>
#include <string_view>
#include <vector>

#include "trans/gen/Records.h"

namespace game::story {

// Story sources (`GutType`).
enum GutType : int { kGutInfo = 1, kGutCopyInfo = 2, kGutInductInfo = 3, kGutFightInfo = 4 };

// Row kinds of the Gut table; a fight row takes a value none of the others use.
inline constexpr int kGutTypeTalk = 1;
inline constexpr int kGutTypeBox = 3;
inline constexpr int kGutTypeReward = 4;
inline constexpr int kGutTypeVideo = 5;
inline constexpr int kGutTypeSpecial = 6;
inline constexpr int kGutTypeFight = 2;

bool isGutType(int value);

// Scenes on which a story plays.
bool isStoryScene(std::string_view scene);

// `GutData.CheckCanRun`: a story scene, a record with events, the cursor below their count.
bool canRun(std::string_view scene, const trans::SGutInfo* record, std::int64_t cursor);

// `GutMgr.sceneEnter` offers a story on every scene but these two.
bool sceneOffersStory(std::string_view scene);

// What a row does beyond the common effects.
enum class RowAct { None, Talk, Box, Reward };
RowAct rowAct(double type);

// The row's `shaking_screen`: 0 nothing, 1 start, any other value stop.
enum class Shake { None, Start, Stop };
Shake shakeOf(double value);

// One entry of the end-of-story log: the event kind and its 1-based place.
struct LogEntry {
  std::uint32_t type = 0;
  std::int32_t index = 0;
  bool operator==(const LogEntry&) const = default;
};
std::vector<LogEntry> buildLog(const trans::SGutInfo& record);

// The pseudo record of a story: one event {1, 1, kind} per table step, cursor 0.
trans::SGutInfo transformGut(std::uint32_t id, const std::vector<double>& stepTypes);

}  // namespace game::story
