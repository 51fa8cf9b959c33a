#pragma once
// What the leaderboards need of features not built yet: the server activities, which take
// the place replies the leaderboards did not ask for (`ActivityData.setRankData`). The
// default drops them.
#include "trans/gen/Records.h"

namespace game::rank::ports {

class ActivityRankPort {
 public:
  virtual ~ActivityRankPort() = default;
  virtual void setRankData(const trans::PRRankIndex& /*reply*/) {}
};

ActivityRankPort& activityRankPort();

}  // namespace game::rank::ports
