#pragma once
// The scene manager's drag check as the start-up wires it: a drag cancels the tips
// manager's pending tip (TipsMgr::hideTips).
#include "manager/TipsMgr.h"
#include "manager/ports/SceneUi.h"

namespace manager {

class TipsMgrTipsHider final : public ports::TipsHider {
 public:
  void hideTips() override { tipsMgr().hideTips(); }
};

}  // namespace manager
