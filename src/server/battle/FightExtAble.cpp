// The attribute block: field-by-field sum and a difference that stops at 0.
#include <cstdint>
#include <limits>

#include "server/battle/FightTypes.h"

namespace server {

namespace {

// Every attribute of the block, in block order.
template <class F>
void eachAttr(FightExtAble& r, const FightExtAble& a, const FightExtAble& b, F f) {
#define GC_EXT(x) r.x = f(a.x, b.x);
  GC_EXT(hp)
  GC_EXT(physical_ack)
  GC_EXT(physical_def)
  GC_EXT(magic_ack)
  GC_EXT(magic_def)
  GC_EXT(speed)
  GC_EXT(critper)
  GC_EXT(critper_def)
  GC_EXT(recover_critper)
  GC_EXT(recover_critper_def)
  GC_EXT(crithurt)
  GC_EXT(crithurt_def)
  GC_EXT(hitper)
  GC_EXT(dodgeper)
  GC_EXT(parryper)
  GC_EXT(parryper_dec)
  GC_EXT(rage)
  GC_EXT(stun_def)
  GC_EXT(silent_def)
  GC_EXT(weak_def)
  GC_EXT(fire_def)
  GC_EXT(recover_add_fix)
  GC_EXT(recover_del_fix)
  GC_EXT(recover_add_per)
  GC_EXT(recover_del_per)
  GC_EXT(rage_add_fix)
  GC_EXT(rage_del_fix)
  GC_EXT(rage_add_per)
  GC_EXT(rage_del_per)
#undef GC_EXT
}

}  // namespace

// Both in whole numbers: the sum and the difference of two fields are exact, so the
// rounding through doubles that the rules describe changes nothing but the cost. A sum
// past the field's range stops at its maximum.
FightExtAble addExt(const FightExtAble& a, const FightExtAble& b) {
  FightExtAble r;
  eachAttr(r, a, b, [](std::uint32_t x, std::uint32_t y) {
    const std::uint32_t s = x + y;
    return s < x ? std::numeric_limits<std::uint32_t>::max() : s;
  });
  return r;
}

FightExtAble subExt(const FightExtAble& a, const FightExtAble& b) {
  FightExtAble r;
  eachAttr(r, a, b, [](std::uint32_t x, std::uint32_t y) { return y < x ? x - y : 0u; });
  return r;
}

double getSubExt(double a, double b) {
  return b < a ? a - b : 0.0;
}

}  // namespace server
