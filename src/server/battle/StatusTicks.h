#pragma once
// The round-start tick of a status instance, by its kind: damage and heals over time,
// rage, revivals, summons and statuses handed to other fighters. The round's status
// pass ticks every active instance once, dead holders included; an application whose
// row says "immediately" ticks the new instance at once.
#include "server/battle/FightTypes.h"

namespace server {

// One tick of the holder's instance; its lines go into lines.
void oddEffect(SFightSoldier& holder, const OddRef& odd, Lines& lines);

// The kinds whose tick writes the holder's own line.
constexpr bool writesHolderLine(std::uint32_t kind) {
  switch (kind) {
    case tc::kFightOddFire:
    case tc::kFightOddLightningFix:
    case tc::kFightOddDeadNow:
    case tc::kFightOddFireFix:
    case tc::kFightOddFireCount:
    case tc::kFightOddBlood:
    case tc::kFightOddPoison:
    case tc::kFightOddDisease:
    case tc::kFightOddAttackToHP:
    case tc::kFightOddRecoverCount:
    case tc::kFightOddAttackHpRecover:
    case tc::kFightOddRecoverByHP:
    case tc::kFightOddHpPerRecover:
    case tc::kFightOddRevive:
    case tc::kFightOddRevive2:
    case tc::kFightOddRecoberRage:
    case tc::kFightOddDeadFighting:
    case tc::kFightOddFireFlow:
      return true;
    default:
      return false;
  }
}

// The kinds whose tick does something beyond its log text (the cases of the tick); a
// tick of any other kind, with the log off, changes nothing and draws nothing. Asked of
// every status in every round's pass, so it stays inline.
constexpr bool tickActs(std::uint32_t kind) {
  // Keep alike with the cases of the tick (StatusTicks.cpp): the kinds that write the
  // holder's line and these.
  if (writesHolderLine(kind)) return true;
  switch (kind) {
    case tc::kFightOddTotemSkillCoolDown:
    case tc::kFightOddStayBuff:
    case tc::kFightOddTenFire:
    case tc::kFightOddStarDown:
    case tc::kFightOddScourge:
    case tc::kFightOddEvilShadow:
    case tc::kFightOddPositiveCharge:
    case tc::kFightOddDevour:
    case tc::kFightOddDeadRevive:
    case tc::kFightOddCall:
      return true;
    default:
      return false;
  }
}

}  // namespace server
