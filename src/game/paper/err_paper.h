#pragma once
// err_paper: a gathering refused for lack of gatherings left shows "采集次数不足". The
// wrong-profession and level-limit refusals have no listener: the session logs them.
#include "game/session/ErrorListeners.h"

namespace game {

class ErrPaper : private ErrorListeners {
 public:
  ErrPaper();
};

}  // namespace game
