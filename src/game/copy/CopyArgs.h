#pragma once
// Arguments of the campaign's commands (copy, trials, tomb) as the command bus hands them
// over: a missing argument reads as nil, and a whole number outside 1 to 2^32 - 1 as 0.
#include <cstdint>

#include "core/Command.h"
#include "game/CommandArgs.h"

namespace game::copy_args {

using command_args::at;

inline std::uint32_t u32(const core::Value& v) {
  const std::int64_t n = v.intOr(0);
  return n > 0 && n <= 0xFFFFFFFFll ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace game::copy_args
