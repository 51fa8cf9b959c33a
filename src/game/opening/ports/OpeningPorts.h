#pragma once
// What the opening asks of the campaign and the line-ups. The defaults know no campaign
// (the opening then waits for one) and have no line-up to change; the opening feature
// installs the real answers when the campaign and line-up models are registered.
#include <cstdint>
#include <functional>

#include "core/DefaultUse.h"

namespace game::opening_ports {

class CampaignPort {
 public:
  virtual ~CampaignPort() = default;
  // `CopyData.getMaxCopyId`: the open copy, else the highest passed one; 0 with neither.
  virtual std::uint32_t getMaxCopyId() const { GC_DEFAULT(); return 0; }
  // Whether `CopyData.user.copy` is there with a non-empty chunk list.
  virtual bool hasCopyChunks() const { GC_DEFAULT(); return false; }
  // Whether the player has the stamina the direct fight asks for.
  virtual bool enoughStamina() const { GC_DEFAULT(); return false; }
  // `CopyMgr.isChange`.
  virtual void setIsChange(bool) { GC_DEFAULT(); }
  // Whether a direct fight asked for the copy's refresh and waits for it to start.
  virtual bool fightPending() const { GC_DEFAULT(); return false; }
  // Whether the copy asked for at login is still on its way: false once the server refused
  // it or its wait ran over time (no copy will come in this wait).
  virtual bool awaitsCopy() const { GC_DEFAULT(); return true; }
  // `FightBackground.setWarMap` with the current copy's war map: the first fight's backdrop
  // shows its copy, whatever the line-up rule would pick.
  virtual void fixFirstFightMap() { GC_DEFAULT(); }
};

class LineUpPort {
 public:
  virtual ~LineUpPort() = default;
  // `FormationData.setRecommendFormation`: calls back once the line-up is set.
  virtual void setRecommendFormation(std::function<void()> done) {
    GC_DEFAULT();
    if (done) done();
  }
  // `ModelMgr.loadFormationModel` for the common line-up.
  virtual void loadFormationModel() { GC_DEFAULT(); }
  // `ModelMgr.loadFirstShowModel`: the views of the opening show fight.
  virtual void loadFirstShowModel() { GC_DEFAULT(); }
};

CampaignPort& campaignPort();
LineUpPort& lineUpPort();

}  // namespace game::opening_ports
