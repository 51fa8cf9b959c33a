#pragma once
// CopyOpenWait: the end of the wait for a copy asked for ("copy open") besides its reply.
// The open's refusal (its keys, heard only while the open is in flight) answers it as a
// refused PRCopyOpen does: the wait goes, the re-sending stops, the map redraws without
// asking for that copy again. The waiting overlay's time-out ends the wait only: the
// session still asks again every 30 s, so a lost reply comes later.
#include "core/EventMgr.h"
#include "game/copy/HeardRefusals.h"

namespace game {

class CopyOpenWait {
 public:
  CopyOpenWait();  // listens to LoadOverTime and UserLogout
  ~CopyOpenWait();
  CopyOpenWait(const CopyOpenWait&) = delete;
  CopyOpenWait& operator=(const CopyOpenWait&) = delete;

  // "copy open" sent: its refusals are heard from now on.
  void asked();
  // PRCopyOpen came: the open is answered, its refusals are no longer its.
  void answered();
  bool inFlight() const { return refusals_.listening(); }

 private:
  void refused(const core::EventName& key);
  void overTime();

  core::EventMgr::EventList events_;
  HeardRefusals refusals_;
};

}  // namespace game
