#pragma once
// Rand: the one seeded random source of the battle, the altar draw replica and the
// game server's host. The sequence is fixed by docs/protocol.md so every side that
// starts from the same seed draws the same numbers:
//
//   seed  = (seed * 1664525 + 1013904223) mod 2^32        (advanced on every call)
//   value = low + floor(seed * (high - low) / 2^32)        when high > low, else low
//
// so the value lies in [low, high): high never comes out.
#include <cstdint>

#include "trans/gen/Records.h"

namespace trans {

std::uint32_t nextSeed(std::uint32_t seed);

std::int32_t rand(std::int32_t low, std::int32_t high, std::uint32_t& seed);
inline std::int32_t rand(std::int32_t low, std::int32_t high, SInteger& seed) {
  return rand(low, high, seed.value);
}

}  // namespace trans
