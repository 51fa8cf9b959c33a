#pragma once
// The equipment replies. They store what the reply carries (the suits in use, one slot
// record), show a short text for a failure or a gem merge, and announce the outcome; the
// piece and material moves arrive through the item replies. A failure dispatches its
// error number itself as the event name (the equipment error listeners hear those).
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class RecEquip {
 public:
  static inline const char* const kStoneLack = "强化石不足";
  static inline const char* const kMergeFailed = "合成失败，返还1个宝石";
  static inline const char* const kMergeDone = "宝石合成成功";

  explicit RecEquip(ReplyTable& call);

  static void onEquipMerge(const trans::PREquipMerge& r);
  static void onEquipReplace(const trans::PREquipReplace& r);
  static void onEquipSelectSuits(const trans::PREquipSelectSuits& r);
  static void onEquipIntensify(const trans::PREquipIntensify& r);
  static void onEquipStone(const trans::PREquipStone& r);
  static void onEquipSubclass(const trans::PREquipSubclass& r);
  static void onEquipStoneMerge(const trans::PREquipStoneMerge& r);
};

}  // namespace game
