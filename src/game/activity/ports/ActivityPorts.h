#pragma once
// What the activity window needs of the leaderboards, which load after it: their routing
// flag (`RankData.isMe`), time mode (`RankData.time`) and the board they open on
// (`RankData.type`). The default knows no leaderboards: time mode 0, nothing changes.
#include <cstdint>

#include "core/DefaultUse.h"

namespace game::activity_ports {

class ActivityBoardPort {
 public:
  virtual ~ActivityBoardPort() = default;
  // The next rank reply is not the leaderboards' (it comes to the rank line).
  virtual void clearIsMe() { GC_DEFAULT(); }
  virtual std::uint32_t time() const { GC_DEFAULT(); return 0; }
  // The leaderboards open on this ranking type and time mode.
  virtual void setBoard(std::uint32_t /*rankingType*/, std::uint32_t /*time*/) { GC_DEFAULT(); }
};

ActivityBoardPort& activityBoardPort();

}  // namespace game::activity_ports
