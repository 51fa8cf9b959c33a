// The attribute block: field-by-field sum and a difference that stops at 0.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "server/battle/FightTypes.h"

namespace server {

namespace {

// The block is its 29 whole-number attributes in a row and nothing else (every one is
// summed or cut the same way), so the arithmetic goes over it as one array, which the
// compiler works several fields at a time.
constexpr std::size_t kAttrs = 29;
static_assert(sizeof(FightExtAble) == kAttrs * sizeof(std::uint32_t) &&
              std::is_trivially_copyable_v<FightExtAble>);

using Attrs = std::array<std::uint32_t, kAttrs>;

template <class F>
FightExtAble eachAttr(const FightExtAble& a, const FightExtAble& b, F f) {
  const Attrs x = std::bit_cast<Attrs>(a);
  const Attrs y = std::bit_cast<Attrs>(b);
  Attrs r;
  for (std::size_t i = 0; i < kAttrs; ++i) r[i] = f(x[i], y[i]);
  return std::bit_cast<FightExtAble>(r);
}

}  // namespace

// Both in whole numbers: the sum and the difference of two fields are exact, so the
// rounding through doubles that the rules describe changes nothing but the cost. A sum
// past the field's range stops at its maximum.
FightExtAble addExt(const FightExtAble& a, const FightExtAble& b) {
  return eachAttr(a, b, [](std::uint32_t x, std::uint32_t y) {
    const std::uint32_t s = x + y;
    return s < x ? std::numeric_limits<std::uint32_t>::max() : s;
  });
}

FightExtAble subExt(const FightExtAble& a, const FightExtAble& b) {
  return eachAttr(a, b, [](std::uint32_t x, std::uint32_t y) { return y < x ? x - y : 0u; });
}

double getSubExt(double a, double b) {
  return b < a ? a - b : 0.0;
}

}  // namespace server
