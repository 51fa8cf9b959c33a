#pragma once
// err_copy: the server's battle check. kErrFightFailure: the fight log cached on channel
// "fight" goes to the server packed with zlib (PQFightErrorLog; nothing when the log is
// empty), then a box tells the player; its button only closes it. It ends no request: the
// end check it refuses takes the refusal on the ledger first (the fight's FightEndWait),
// and a failed check of a request no one waits for (a boss fight's commit) is told all the
// same. The sweep's coin refusal is the sweep window's own, on the ledger (SaoDangUI).
#include "game/session/ErrorListeners.h"

namespace game {

class ErrCopy : private ErrorListeners {
 public:
  static constexpr const char* kFightFailureBox =
      "[image=alert.png][font=ZH_10]战斗校验失败，请联系技术人员。[btn=one]confirm.png";

  ErrCopy();
  // Sends the cached fight log; false when there was none to send.
  static bool uploadFightLog();
};

}  // namespace game
