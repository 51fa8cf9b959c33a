#pragma once
// The hero replies: rosters (`PRSoldierList`, `PRSoldierSet`), recruiting, the equipment
// share of one hero, and the server-computed attribute blocks (`PRFightExtAbleList`,
// `PRFightExtAbleSet`).
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class RecSoldier {
 public:
  explicit RecSoldier(ReplyTable& call);

  static void onSoldierList(const trans::PRSoldierList& r);
  static void onSoldierSet(const trans::PRSoldierSet& r);
  static void onSoldierRecruit(const trans::PRSoldierRecruit& r);
  static void onSoldierEquipExt(const trans::PRSoldierEquipExt& r);
  static void onFightExtAbleList(const trans::PRFightExtAbleList& r);
  static void onFightExtAbleSet(const trans::PRFightExtAbleSet& r);
  // `updateFightValue` over the common line-up, when the line-up is known.
  static void updateFightValue();
};

}  // namespace game
