#pragma once
// The copy replies: the copy record (open, data, refurbish, close), the copy log, the
// boss counters, boss fights and sweeps, area rewards, commit answers and boss records.
//
// The copy record arrives packed (SCompressData holding an SUserCopy); a stream that
// does not unpack changes nothing and is logged. A commit the server refuses is logged
// on "error" and the walk is taken again from the server: "copy open" on an open copy
// answers kErrCopyExist with the record.
#include "trans/gen/Records.h"

namespace game {

class ReplyTable;

class RecCopy {
 public:
  explicit RecCopy(ReplyTable& call);

  static void onCopyOpen(const trans::PRCopyOpen& r);
  static void onCopyData(const trans::PRCopyData& r);
  static void onCopyRefurbish(const trans::PRCopyRefurbish& r);
  static void onCopyClose(const trans::PRCopyClose& r);
  static void onCopyLog(const trans::PRCopyLog& r);
  static void onCopyLogList(const trans::PRCopyLogList& r);
  static void onCopyMopupData(const trans::PRCopyMopupData& r);
  static void onCopyBossFight(const trans::PRCopyBossFight& r);
  static void onCopyBossMopup(const trans::PRCopyBossMopup& r);
  static void onCopyAreaPresentTake(const trans::PRCopyAreaPresentTake& r);
  static void onCopyAreaData(const trans::PRCopyAreaData& r);
  static void onCopyCommitEvent(const trans::PRCopyCommitEvent& r);
  static void onCopyCommitEventFight(const trans::PRCopyCommitEventFight& r);
  static void onCopyFightLogLoad(const trans::PRCopyFightLogLoad& r);
};

}  // namespace game
