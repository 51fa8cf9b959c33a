#pragma once
// The tutorial runner with its host, screen and both layers, owned together by the root
// (tests reach the runner and the touch layer through it).
#include "core/Services.h"
#include "game/guide/GuideWorld.h"
#include "game/InductCalls.h"
#include "game/guide/InductData.h"
#include "game/guide/InductMgr.h"
#include "game/guide/view/InductUI.h"

namespace game::guide {

struct GuideRun {
  explicit GuideRun(const InductData& data)
      : host(mgrRef, core::port<InductCalls>()),
        screen(host, core::port<InductCalls>()),
        mgr(data, &host),
        forced(mgr, screen),
        guide(mgr, screen) {
    mgrRef = &mgr;
    mgr.setLayers(&forced, &guide);
  }
  ~GuideRun() { mgr.setLayers(nullptr, nullptr); }
  InductMgr* mgrRef = nullptr;
  GameInductHost host;
  GameGuideScreen screen;
  InductMgr mgr;
  InductUI forced;
  GuideUI guide;
};

}  // namespace game::guide
