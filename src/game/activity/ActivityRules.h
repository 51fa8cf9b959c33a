#pragma once
// The server activities' rules that need no model: reading a reward line entry, the
// running test, the nearest end the end watch waits for, and the texts the windows show.
// Texts from the server or the tables are filled by substitution, never used as formats.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "trans/gen/Records.h"

namespace game::activity {

// One entry of `SActivityData.value_list`: "factor%reward", each part a run of ASCII
// letters or digits. The guids read as unsigned 32-bit numbers; a part with letters, or
// out of range, reads 0.
struct LineRef {
  std::uint32_t factor = 0;
  std::uint32_t reward = 0;
};
// None for an entry that is not of that form or whose factor guid is 0.
std::optional<LineRef> parseLine(std::string_view entry);

// An entry runs from its start; one with end_time 0 is permanent, else it ends at its
// end (both ends included).
bool isRunning(const trans::SActivityInfo& info, std::int64_t now);
bool isPermanent(const trans::SActivityInfo& info);

// The nearest end_time of the entries not yet ended (permanent ones never end); 0 for none.
std::int64_t nearestEnd(const std::vector<trans::SActivityInfo>& list, std::int64_t now);

// Each "%s" of the text, in order, replaced by the next value (missing ones by nothing).
std::string substitute(std::string_view text, const std::vector<std::string>& values);

// A reward amount: whole ten-thousands as the count followed by "/", else the number.
std::string amountText(std::uint32_t value);

// The rank band of a rank reward row: "1" for a first place of 1, else "first-last".
std::string rankBand(std::int64_t first, std::int64_t last);

inline constexpr const char* kPermanentText = "永久开放";

}  // namespace game::activity
