#pragma once
// Arguments of the campaign's commands (copy, trials, tomb) as the command bus hands them
// over: a missing argument reads as nil, and a whole number outside 1 to 2^32 - 1 as 0.
#include <cstddef>
#include <cstdint>

#include "core/Command.h"

namespace game::copy_args {

inline const core::Value& at(const core::Command::Args& a, std::size_t i) {
  static const core::Value nil;
  return i < a.size() ? a[i] : nil;
}

inline std::uint32_t u32(const core::Value& v) {
  const std::int64_t n = v.intOr(0);
  return n > 0 && n <= 0xFFFFFFFFll ? static_cast<std::uint32_t>(n) : 0;
}

}  // namespace game::copy_args
