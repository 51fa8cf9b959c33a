#pragma once
// The guild rules that need no server or window: job names, error texts, emblem and badge
// paths, the day key of the log, the member order and the freshness of list pages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "trans/gen/Records.h"

namespace game::guild {

inline constexpr const char* kPrePath = "image/ui/GuildUI/";
inline constexpr std::uint32_t kGuildDefault = 10;  // rows per list page
inline constexpr std::int64_t kPageFresh = 60;      // seconds of server time
inline constexpr std::uint32_t kEmblemCount = 20;
// The most entries a server list may bring into the model.
inline constexpr std::size_t kListCap = 500;

// "官员", "会长", else "副会长" (the job reply's wording); the common job has no name.
std::string jobName(std::uint32_t job);
// The text of a guild error code, and whether the code is one of ours.
std::string errText(std::uint32_t code, bool* known = nullptr);
// "image/icon/guild/<img>.png"; an emblem outside 0 to 19 shows the first one.
std::string emblemPath(std::uint32_t img);
std::string levelBadgePath(std::uint32_t level);
// The log's day key: 01:01:01 in the device's zone of the calendar day of `time`.
std::int64_t dayKey(std::int64_t time, const core::DeviceClock& clock);
// The entry of `roleId` first, the others in their order.
std::vector<trans::SGuildMember> selfFirst(std::vector<trans::SGuildMember> list,
                                           std::uint32_t roleId);
// Whether a page that arrived at `arrived` is still fresh at `now`.
inline bool pageFresh(std::int64_t arrived, std::int64_t now) { return now - arrived < kPageFresh; }

}  // namespace game::guild
