#pragma once
// What the arena needs of its neighbours: the server activities (one named activity adds
// challenges and a line to the rules) and the leaderboards, which claim the arena's rank
// replies that they asked for. The defaults answer nothing and claim nothing.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::arena::ports {

struct ActivityTimes {
  std::int64_t start_time = 0;
  std::int64_t end_time = 0;
};

// `ActivityData.checkIsInActivity`, `ActivityData.findActionInfo`.
class ActivityPort {
 public:
  virtual ~ActivityPort() = default;
  virtual bool checkIsInActivity(std::string_view /*name*/) const { GC_DEFAULT(); return false; }
  virtual std::optional<ActivityTimes> findActionInfo(std::string_view /*name*/) const { GC_DEFAULT(); return std::nullopt; }
};

ActivityPort& activityPort();

// `RankData.isMe`: true when the reply belongs to the leaderboards, which then keep it;
// the arena side does nothing with it.
class RankRoutePort {
 public:
  virtual ~RankRoutePort() = default;
  virtual bool takeArenaRank(const trans::PRSingleArenaRank& /*reply*/) { GC_DEFAULT(); return false; }
  virtual bool takeArenaMyRank(const trans::PRSingleArenaMyRank& /*reply*/) { GC_DEFAULT(); return false; }
};

RankRoutePort& rankRoutePort();

}  // namespace game::arena::ports
