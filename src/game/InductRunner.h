#pragma once
// What the features ask of the tutorial runner: the HUD whether a forced tutorial runs and
// which tutorials are recorded, the story runner the tutorial's story and the campaign
// map's replay, the game masters' tools the switch. It lives below the features, so they
// ask without including the tutorial, which provides it when it registers; the default
// runs no tutorial.
#include <cstdint>
#include <optional>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::guide {

class InductRunner {
 public:
  virtual ~InductRunner() = default;
  // A forced tutorial runs.
  virtual bool checkRun() const { GC_DEFAULT(); return false; }
  // The tutorial is recorded as done.
  virtual bool checkRunEnd(std::uint32_t /*tutorialId*/) const { GC_DEFAULT(); return false; }
  // `InductMgr.getInudctGut`: the story a starting tutorial hands to the story runner.
  virtual std::optional<trans::SGutInfo> getInductGut() const { GC_DEFAULT(); return std::nullopt; }
  // `InductMgr.replayerCopyOpen`: the map replays the reveal of the next copy.
  virtual void replayerCopyOpen() { GC_DEFAULT(); }
  // Tutorial starts on or off.
  virtual void setOpen(bool /*open*/) { GC_DEFAULT(); }
};

InductRunner& inductRunner();

}  // namespace game::guide
