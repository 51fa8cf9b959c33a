// The attribute effect of an effect id as a block. Ids 1 to 127 add a flat amount; an
// id above 127 is the kind id - 127 with an amount in ten-thousandths of the base block's
// attribute, so percent effects never compound.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "server/battle/FightTypes.h"

namespace server {

namespace {

using Field = std::uint32_t FightExtAble::*;

// The attributes that each effect kind changes, the kinds in id order from 1.
struct EffectKind {
  std::uint32_t id;
  std::initializer_list<Field> fields;
};

#define F(x) &FightExtAble::x
constexpr EffectKind kKinds[] = {
    {tc::kEffectHP, {F(hp)}},
    {tc::kEffectPhysicalAck, {F(physical_ack)}},
    {tc::kEffectPhysicalDef, {F(physical_def)}},
    {tc::kEffectMagicAck, {F(magic_ack)}},
    {tc::kEffectMagicDef, {F(magic_def)}},
    {tc::kEffectSpeed, {F(speed)}},
    {tc::kEffectCrit, {F(critper)}},
    {tc::kEffectCritDef, {F(critper_def)}},
    {tc::kEffectRecoverCrit, {F(recover_critper)}},
    {tc::kEffectRecoverCritDef, {F(recover_critper_def)}},
    {tc::kEffectCritHurt, {F(crithurt)}},
    {tc::kEffectCritHurtDef, {F(crithurt_def)}},
    {tc::kEffectHit, {F(hitper)}},
    {tc::kEffectDodge, {F(dodgeper)}},
    {tc::kEffectParry, {F(parryper)}},
    {tc::kEffectParryDec, {F(parryper_dec)}},
    {tc::kEffectStunDef, {F(stun_def)}},
    {tc::kEffectSilentDef, {F(silent_def)}},
    {tc::kEffectWeakDef, {F(weak_def)}},
    {tc::kEffectFireDef, {F(fire_def)}},
    {tc::kEffectRecoverAddFix, {F(recover_add_fix)}},
    {tc::kEffectRecoverDelFix, {F(recover_del_fix)}},
    {tc::kEffectRecoverAddPer, {F(recover_add_per)}},
    {tc::kEffectRecoverDelPer, {F(recover_del_per)}},
    {tc::kEffectRageAddFix, {F(rage_add_fix)}},
    {tc::kEffectRageDelFix, {F(rage_del_fix)}},
    {tc::kEffectRageAddPer, {F(rage_add_per)}},
    {tc::kEffectRageDelPer, {F(rage_del_per)}},
    {tc::kEffectAllAttr, {F(physical_ack), F(physical_def), F(magic_ack), F(magic_def), F(speed)}},
    {tc::kEffectDef, {F(physical_def), F(magic_def)}},
    {tc::kEffectAck, {F(physical_ack), F(magic_ack)}},
    {tc::kEffectPhysical, {F(physical_ack), F(magic_ack)}},
    {tc::kEffectAckSpeed, {F(physical_ack), F(magic_ack), F(speed)}},
    {tc::kEffectTrialBuff,
     {F(hp), F(physical_ack), F(physical_def), F(magic_ack), F(magic_def), F(speed), F(critper),
      F(critper_def), F(recover_critper), F(recover_critper_def), F(crithurt), F(crithurt_def),
      F(hitper), F(dodgeper), F(parryper), F(parryper_dec)}},
};
#undef F

constexpr bool kindsInIdOrder() {
  for (std::size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i].id != i + 1) return false;
  return true;
}
static_assert(kindsInIdOrder(), "a kind is found by its place in the table");

// The kind of an id (a whole number from 1 to the last kind), or null.
const EffectKind* kindOf(double id) {
  if (!(id >= 1 && id <= static_cast<double>(std::size(kKinds))) || id != whole(id)) return nullptr;
  return &kKinds[static_cast<std::size_t>(id) - 1];
}

}  // namespace

double getValue(double amount, double isPercent, double base) {
  if (isPercent == 0) return amount;
  return whole(amount * base / 10000);
}

FightExtAble ToFightExtAble(double effectId, const FightExtAble& base, double amount, double stacks,
                            CFightData* fight) {
  if (stacks == 0 || !std::isfinite(stacks)) stacks = 1;
  amount = amount * stacks;
  FightExtAble result;
  if (fight ? !fight->effectRow(effectId) : !findEffect(effectId)) return result;
  double isPercent = 0;
  double id = effectId;
  if (id > 127) {
    id = id - 127;
    isPercent = 1;
  }
  if (const EffectKind* kind = kindOf(id))
    for (Field f : kind->fields) result.*f = toWhole(getValue(amount, isPercent, base.*f));
  return result;
}

}  // namespace server
