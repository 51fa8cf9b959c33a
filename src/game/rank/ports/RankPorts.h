#pragma once
// What the leaderboards need of features not built yet: the server activities, which take
// the place replies the leaderboards did not ask for (`ActivityData.setRankData`), say
// when a named activity ends (`ActivityData.findActionInfo`) and select the activity
// window's family (`ActivityData.curSelectType`). The default drops the replies and knows
// no activity.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/DefaultUse.h"
#include "trans/gen/Records.h"

namespace game::rank::ports {

class ActivityRankPort {
 public:
  virtual ~ActivityRankPort() = default;
  virtual void setRankData(const trans::PRRankIndex& /*reply*/) { GC_DEFAULT(); }
  // Server seconds at which the named activity ends; none when there is no such activity.
  virtual std::optional<std::int64_t> activityEnd(std::string_view /*name*/) const { GC_DEFAULT(); return std::nullopt; }
  virtual void curSelectType(int /*family*/) { GC_DEFAULT(); }
};

ActivityRankPort& activityRankPort();

}  // namespace game::rank::ports
