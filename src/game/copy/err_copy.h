#pragma once
// err_copy: the server's battle check and the sweep's coin shortage.
// - kErrFightFailure: the fight log cached on channel "fight" goes to the server packed
//   with zlib (PQFightErrorLog; nothing when the log is empty), then a box tells the
//   player; its button only closes it.
// - kErrCoinLack: the sweep window SaoDangUI closes if it is open.
#include "game/session/ErrorListeners.h"

namespace game {

class ErrCopy : private ErrorListeners {
 public:
  static constexpr const char* kFightFailureBox =
      "[image=alert.png][font=ZH_10]战斗校验失败，请联系技术人员。[btn=one]confirm.png";
  static constexpr const char* kSweepWindow = "SaoDangUI";

  ErrCopy();
  // Sends the cached fight log; false when there was none to send.
  static bool uploadFightLog();
};

}  // namespace game
