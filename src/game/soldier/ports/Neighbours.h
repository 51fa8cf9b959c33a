#pragma once
// What the hero feature needs of the subsystems not built yet: one small interface per
// neighbour. Each default answers nothing, 0 or false and does nothing; the neighbour's
// feature installs its real one (root.provide) when it lands.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DefaultUse.h"
#include "platform/engine/Node.h"

namespace game::soldier_ports {

// Line-ups (`FormationData`).
class FormationPort {
 public:
  virtual ~FormationPort() = default;
  // `upByGuid`: places the unit on the line-up when there is room; whether it was placed.
  virtual bool upByGuid(std::uint32_t /*type*/, std::uint32_t /*guid*/, std::uint32_t /*attr*/,
                        bool /*send*/) {
    GC_DEFAULT();
    return false;
  }
  // The units (guid, unit kind) of the common line-up; none while no line-up is known, and
  // then the player's fight value is left as the server sent it.
  virtual std::optional<std::vector<std::pair<std::uint32_t, std::uint32_t>>> commonLineUp() const {
    GC_DEFAULT();
    return std::nullopt;
  }
};

// The main screen's top bar (`MainUIMgr.getRoleTop`).
class RoleTopPort {
 public:
  virtual ~RoleTopPort() = default;
  virtual void setVisible(bool) { GC_DEFAULT(); }
  virtual void reduceValue(std::string_view /*counter*/, std::uint32_t /*amount*/) { GC_DEFAULT(); }
};

// Campaign (`CopyData.getCopyLogById`, `CopyRewardData.getEatItemNum`).
class CampaignPort {
 public:
  virtual ~CampaignPort() = default;
  // The `time` of the player's log entry of that copy; none without an entry.
  virtual std::optional<std::uint32_t> copyLogTime(std::uint32_t /*copyId*/) const {
    GC_DEFAULT();
    return std::nullopt;
  }
  virtual std::int64_t getEatItemNum(std::uint32_t /*itemId*/) const { GC_DEFAULT(); return 0; }
};

// Server activities (`ActivityData.findActionInfo`).
struct ActivityTimes {
  std::int64_t start_time = 0;
  std::int64_t end_time = 0;
};
class ActivityPort {
 public:
  virtual ~ActivityPort() = default;
  virtual std::optional<ActivityTimes> findActionInfo(std::string_view /*name*/) const {
    GC_DEFAULT();
    return std::nullopt;
  }
  // `checkIsInActivity`: the activity runs now (an entry may stay listed after its end).
  virtual bool checkIsInActivity(std::string_view /*name*/) const { GC_DEFAULT(); return false; }
};

// The neighbours of the root (their defaults are installed on first use).
FormationPort& formationPort();
RoleTopPort& roleTopPort();
CampaignPort& campaignPort();
ActivityPort& activityPort();

}  // namespace game::soldier_ports

namespace game::soldier_ports {

// The unit model pool of the battle view (`ModelMgr`): a pooled animated view of a body
// style, none when the style has none.
class ModelPort {
 public:
  virtual ~ModelPort() = default;
  virtual engine::NodePtr useModel(const std::string& /*style*/) { GC_DEFAULT(); return nullptr; }
  virtual void recoverModel(const engine::NodePtr& /*view*/) { GC_DEFAULT(); }
  // `playOne`: plays the action once (not mirrored), then the idle loop.
  virtual void playOne(const engine::NodePtr& /*view*/, const std::string& /*action*/) { GC_DEFAULT(); }
  // `releaseUnFormationModel`: frees the pooled views no common line-up unit uses.
  virtual void releaseUnFormationModel() { GC_DEFAULT(); }
};

ModelPort& modelPort();

}  // namespace game::soldier_ports
