#pragma once
// What the arena needs of features not built yet: the server activities (one named
// activity adds challenges and a line to the rules). The default answers nothing.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game::arena::ports {

struct ActivityTimes {
  std::int64_t start_time = 0;
  std::int64_t end_time = 0;
};

// `ActivityData.checkIsInActivity`, `ActivityData.findActionInfo`.
class ActivityPort {
 public:
  virtual ~ActivityPort() = default;
  virtual bool checkIsInActivity(std::string_view /*name*/) const { return false; }
  virtual std::optional<ActivityTimes> findActionInfo(std::string_view /*name*/) const { return std::nullopt; }
};

ActivityPort& activityPort();

}  // namespace game::arena::ports
