#include "trans/Rand.h"

namespace trans {

std::uint32_t nextSeed(std::uint32_t seed) {
  return seed * 1664525u + 1013904223u;
}

std::int32_t rand(std::int32_t low, std::int32_t high, std::uint32_t& seed) {
  seed = nextSeed(seed);
  if (high <= low) return low;
  // The high bits of the generator are its best; the span fits 32 bits.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
  auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(seed) * span) >> 32);
  return static_cast<std::int32_t>(low + offset);
}

}  // namespace trans
