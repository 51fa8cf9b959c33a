#pragma once
// CopyOpenWait: the copy asked for ("copy open") on the session's ledger of waited requests.
// Its reply or its refusal (its keys) ends it; a refusal is answered as a refused PRCopyOpen
// is: the wait goes, the re-sending stops, the map redraws without asking for that copy
// again. Unanswered in its wait (the "copy_open" overlay's time), the overlay goes and the
// session asks again 30 s after the send: that re-send waits on the ledger in its turn, and
// its end, its time-out included, stops the re-sending (the map asks again when it needs
// the copy). Between the two the open is off the ledger, so a refusal then is none of its.
#include <string>

#include "core/EventMgr.h"
#include "game/session/WaitedRequestSlot.h"

namespace game {

class CopyOpenWait {
 public:
  // The wait of each send, as long as the waiting overlay holds.
  static constexpr double kOpenWait = 10;

  CopyOpenWait();  // listens to LoadOverTime
  ~CopyOpenWait();
  CopyOpenWait(const CopyOpenWait&) = delete;
  CopyOpenWait& operator=(const CopyOpenWait&) = delete;

  // "copy open" sent: it waits on the ledger from now on (one open at a time).
  void asked();
  bool inFlight() const { return open_.waiting(); }

 private:
  void waitFor(bool resend);
  void refused(const std::string& key);
  void overTime();
  void lapsed();

  core::EventMgr::EventList events_;
  WaitedRequestSlot open_;
};

}  // namespace game
