#pragma once
// CopyOpenWait: the copy asked for ("copy open") on the session's ledger of waited requests.
// Its reply or its refusal (its keys) ends it; a refusal is answered as a refused PRCopyOpen
// is: the wait goes, the re-sending stops, the map redraws without asking for that copy
// again. The waiting overlay's time-out ends the wait only (`wait_open`): the session asks
// again every 30 s, so the open stays on the ledger for one re-send's answer, and past that
// the re-sending stops too (the map asks again when it needs the copy).
#include <string>

#include "core/EventMgr.h"
#include "game/session/WaitedRequestSlot.h"

namespace game {

class CopyOpenWait {
 public:
  // The overlay's time and one re-send period after it.
  static constexpr double kOpenLife = 40;

  CopyOpenWait();  // listens to LoadOverTime
  ~CopyOpenWait();
  CopyOpenWait(const CopyOpenWait&) = delete;
  CopyOpenWait& operator=(const CopyOpenWait&) = delete;

  // "copy open" sent: it waits on the ledger from now on (one open at a time).
  void asked();
  bool inFlight() const { return open_.waiting(); }

 private:
  void refused(const std::string& key);
  void overTime();
  void lapsed();

  core::EventMgr::EventList events_;
  WaitedRequestSlot open_;
};

}  // namespace game
